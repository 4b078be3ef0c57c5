// Starting programs: how WinExec reads its command line and what it starts
// for it on this host, with the seam through which a test sees both instead
// of a program being started.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32.h"

namespace win32 {

// A command line cut into its arguments by the Windows rules: the program
// name ends at the first blank unless quoted (no escapes in it); in the
// arguments, blanks outside quotes separate, quotes group without being
// kept, 2n backslashes before a quote give n and the quote groups, 2n+1
// give n and a literal quote, other backslashes stay, and "" inside quotes
// is one literal quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// What WinExec would start: the host program and its arguments, after the
// Windows programs the window names are mapped to the host's.
struct ProgramStart {
  std::string commandLine;             // exactly as WinExec received it
  UINT show = 0;                       // the show command
  std::string program;                 // the host program, found through PATH
  std::vector<std::string> arguments;  // without the program itself
};

// The host's counterpart of a command line: `explorer` opens its argument
// with the desktop's opener (xdg-open), `notepad.exe` opens the text file
// with it too (the desktop's text editor), the file being the whole rest of
// the line as the editor reads it; other programs are run as named.
ProgramStart HostProgramFor(std::string_view commandLine, UINT show);

// Answers as WinExec: above 31 once the program was started, else an error.
using ProgramStarter = std::function<UINT(const ProgramStart&)>;

// The starter of the running program: starts the host program directly,
// without a shell, and does not wait for it.
UINT StartHostProgram(const ProgramStart& start);

// While alive, WinExec hands every start to `starter` instead; nests,
// innermost first.
class ScopedProgramStarter {
 public:
  explicit ScopedProgramStarter(ProgramStarter starter);
  ~ScopedProgramStarter();
  ScopedProgramStarter(const ScopedProgramStarter&) = delete;
  ScopedProgramStarter& operator=(const ScopedProgramStarter&) = delete;

 private:
  ProgramStarter previous_;
};

}  // namespace win32
