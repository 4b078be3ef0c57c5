// WinExec on the host: the command line is cut by the Windows rules and the
// program is started directly, never through a shell, so that no text in it
// (a link's address, a file name) can become a shell command.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/win32/machine.h"
#include "platform/win32/program_start.h"

extern char** environ;

namespace win32 {
namespace {

ProgramStarter& InstalledStarter() {
  static ProgramStarter starter;
  return starter;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The program name: up to the closing quote when it begins with one, else
// up to the first blank; backslashes are path separators there, not escapes.
std::string ProgramName(std::string_view line, std::size_t& at) {
  std::string name;
  if (line[at] == '"') {
    ++at;
    while (at < line.size() && line[at] != '"') name += line[at++];
    if (at < line.size()) ++at;
  } else {
    while (at < line.size() && !Blank(line[at])) name += line[at++];
  }
  return name;
}

std::string Argument(std::string_view line, std::size_t& at) {
  std::string arg;
  bool quoted = false;
  while (at < line.size()) {
    const char c = line[at];
    if (c == '\\') {
      std::size_t count = 0;
      while (at < line.size() && line[at] == '\\') ++count, ++at;
      if (at < line.size() && line[at] == '"') {
        arg.append(count / 2, '\\');
        if (count % 2 == 1) arg += line[at++];  // an escaped, literal quote
      } else {
        arg.append(count, '\\');
      }
    } else if (c == '"') {
      if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        arg += '"';
        at += 2;
      } else {
        quoted = !quoted;
        ++at;
      }
    } else if (!quoted && Blank(c)) {
      break;
    } else {
      arg += c;
      ++at;
    }
  }
  return arg;
}

// The program's file name without its folder, for matching the Windows
// programs by name whatever folder the command line gives.
std::string_view BaseName(std::string_view program) {
  const std::size_t slash = program.find_last_of("\\/");
  return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

bool Names(std::string_view program, std::string_view name) {
  const std::string_view base = BaseName(program);
  return SameNameIgnoringCase(base, name) ||
         (base.size() == name.size() + 4 && SameNameIgnoringCase(base.substr(0, name.size()), name) &&
          SameNameIgnoringCase(base.substr(name.size()), ".exe"));
}

// The editor takes the whole rest of its command line as one file name,
// blanks included; quotes around it are dropped.
std::string NotepadFileName(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && Blank(line[at])) ++at;
  ProgramName(line, at);
  std::string_view rest = line.substr(at);
  while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && Blank(rest.back())) rest.remove_suffix(1);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// Children that have ended are collected at each start, so that started
// programs do not linger as zombies; the window waits for none of them. Only
// the window thread starts programs.
std::vector<pid_t>& Started() {
  static std::vector<pid_t> started;
  return started;
}

void CollectEnded() {
  auto& started = Started();
  started.erase(
      std::remove_if(started.begin(), started.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
      started.end());
}

UINT AnswerFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    default:
      return 0;  // out of resources
  }
}

// Attributes of a start: a session of its own (it outlives a terminal's
// ^C to us) and no blocked signals.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// The started program gets our standard input and output, but no other open
// file of ours (a device, an output file the scan holds).
class SpawnFileActions {
 public:
  SpawnFileActions() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < commandLine.size() && Blank(commandLine[at])) ++at;
  if (at == commandLine.size()) return words;
  words.push_back(ProgramName(commandLine, at));
  for (;;) {
    while (at < commandLine.size() && Blank(commandLine[at])) ++at;
    if (at == commandLine.size()) return words;
    words.push_back(Argument(commandLine, at));
  }
}

ProgramStart HostProgramFor(std::string_view commandLine, UINT show) {
  ProgramStart start{.commandLine = std::string(commandLine), .show = show, .program = {}, .arguments = {}};
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) return start;
  start.program = std::move(words.front());
  if (Names(start.program, "notepad")) {
    start.program = "xdg-open";
    if (std::string file = NotepadFileName(commandLine); !file.empty()) start.arguments.push_back(std::move(file));
    return start;
  }
  start.arguments.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  if (Names(start.program, "explorer")) start.program = "xdg-open";
  return start;
}

UINT StartHostProgram(const ProgramStart& start) {
  if (start.program.empty()) return ERROR_FILE_NOT_FOUND;
  CollectEnded();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(start.program.c_str()));
  for (const std::string& a : start.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const SpawnAttributes attributes;
  const SpawnFileActions fileActions;
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, start.program.c_str(), fileActions.get(), attributes.get(), argv.data(), environ);
  if (error != 0) return AnswerFor(error);
  Started().push_back(pid);
  return 33;
}

ScopedProgramStarter::ScopedProgramStarter(ProgramStarter starter)
    : previous_(std::exchange(InstalledStarter(), std::move(starter))) {}

ScopedProgramStarter::~ScopedProgramStarter() { InstalledStarter() = std::move(previous_); }

}  // namespace win32

UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow) {
  const win32::ProgramStart start = win32::HostProgramFor(lpCmdLine != nullptr ? lpCmdLine : "", uCmdShow);
  if (const win32::ProgramStarter& starter = win32::InstalledStarter()) return starter(start);
  return win32::StartHostProgram(start);
}
