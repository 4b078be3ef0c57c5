/*
 * Runs the chain of exit procedures, and keeps the program's parameters in one list that
 * SetProgramArguments fills and ParamStr reads.
 */
#include "platform/vcl/rtl/system.h"

#include <unistd.h>

#include <climits>
#include <vector>

TExitProc ExitProc = nullptr;

void RunExitProcs() {
  while (ExitProc != nullptr) {
    TExitProc proc = ExitProc;
    // Cleared before the call, so a procedure that puts nothing back ends the loop.
    ExitProc = nullptr;
    proc();
  }
}

namespace {
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The program file's full path, as the system knows it.
std::string ProgramFile(const char* argv0) {
  char path[PATH_MAX];
  // readlink writes no closing zero, so the text's length comes from its result.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<std::size_t>(n));
  return argv0 ? argv0 : "";
}
}  // namespace

void SetProgramArguments(int argc, char** argv) {
  auto& args = Arguments();
  args.clear();
  args.push_back(ProgramFile(argc > 0 ? argv[0] : nullptr));
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
}

std::string ParamStr(int Index) {
  auto& args = Arguments();
  // Number 0 has an answer even before SetProgramArguments has run.
  if (Index == 0 && args.empty()) return ProgramFile(nullptr);
  if (Index < 0 || static_cast<std::size_t>(Index) >= args.size()) return {};
  return args[static_cast<std::size_t>(Index)];
}
