/*
 * Builds a chain of three exit procedures by hand to check the order they run in, and checks
 * ParamStr against a made-up command line.
 */
#include "platform/vcl/rtl/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ran;
TExitProc savedA = nullptr;
TExitProc savedB = nullptr;

void ExitA() {
  // savedA holds Oldest, which RunExitProcs then finds at the head.
  ExitProc = savedA;
  ran.push_back("A");
}
void ExitB() {
  ExitProc = savedB;
  ran.push_back("B");
}
void Oldest() { ran.push_back("oldest"); }

TEST(ExitProcs, RunLastRegisteredFirstAndKeepTheChainGoing) {
  ran.clear();
  ExitProc = Oldest;
  savedA = ExitProc;
  ExitProc = ExitA;
  savedB = ExitProc;
  ExitProc = ExitB;
  RunExitProcs();
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "A", "oldest"}));
  EXPECT_EQ(ExitProc, nullptr);
}

TEST(ParamStr, ZeroIsTheProgramFileAndOthersTheArguments) {
  char prog[] = "tool";
  char arg[] = "--x";
  char* argv[] = {prog, arg};
  SetProgramArguments(2, argv);
  EXPECT_EQ(ParamStr(0).front(), '/');
  // Number 0 names the running test binary, not the "tool" given as argv[0].
  EXPECT_NE(ParamStr(0).find("system_test"), std::string::npos);
  EXPECT_EQ(ParamStr(1), "--x");
  EXPECT_EQ(ParamStr(2), "");
}

}  // namespace
