// WinExec: how a command line is cut and mapped to the host's programs, and
// what reaches the starter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/param_name.h"
#include "platform/win32/program_start.h"
#include "platform/win32/win32.h"

namespace {

using Words = std::vector<std::string>;

// `words` is the whole expected result, program name first. An empty list means the line held
// nothing but blanks or nothing at all, whereas an element "" is an argument that was written as a
// pair of quotes.
struct SplitCase {
  const char* line;
  Words words;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheWindowsRules) {
  // Whole lists are compared, so a missing or surplus word fails as well as a wrong one.
  EXPECT_EQ(win32::SplitCommandLine(GetParam().line), GetParam().words) << GetParam().line;
}

// The program name and the arguments are cut by different rules, so a case's text matters as much
// by its position as by its characters. C:\p\"q comes first on its line and keeps both backslash
// and quote; as an argument it would give C:\p"q, since one backslash before a quote yields zero
// backslashes and a literal quote. Quotes inside an argument only switch blank splitting off and
// on, which is why mailto:"..." stays one word and loses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(
        SplitCase{"explorer http://www.example.org/tessaly/", {"explorer", "http://www.example.org/tessaly/"}},
        SplitCase{"explorer ", {"explorer"}}, SplitCase{"", {}}, SplitCase{" \t ", {}},
        SplitCase{"explorer http://a b\tc", {"explorer", "http://a", "b", "c"}},
        SplitCase{"explorer mailto:\"x@example.org?subject=Tessaly\"",
                  {"explorer", "mailto:x@example.org?subject=Tessaly"}},
        SplitCase{"explorer mailto:\"?subject=Tessaly\"", {"explorer", "mailto:?subject=Tessaly"}},
        // The program name knows no escapes: its backslashes are a path's.
        SplitCase{"\"C:\\Program Files\\p.exe\" a", {"C:\\Program Files\\p.exe", "a"}},
        SplitCase{"C:\\p\\\"q", {"C:\\p\\\"q"}},
        SplitCase{"notepad.exe C:\\Tools\\TRANSL.TXT", {"notepad.exe", "C:\\Tools\\TRANSL.TXT"}},
        SplitCase{"p a\\\\b", {"p", "a\\\\b"}},           // backslashes before no quote stay
        SplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},       // 3 before a quote: 1 and a literal quote
        SplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}},     // 2 before a quote: 1, and the quote groups
        SplitCase{"p \"a\"\"b\" c", {"p", "a\"b", "c"}},  // "" inside quotes: one quote
        SplitCase{"p \"\" x", {"p", "", "x"}},            // an empty argument
        SplitCase{"p \"open", {"p", "open"}},             // an unclosed quote runs to the end
        // Nothing in an argument is a shell's.
        SplitCase{"p \"a;rm -rf /tmp/x\" $(id) `id` |x", {"p", "a;rm -rf /tmp/x", "$(id)", "`id`", "|x"}}),
    [](const auto& info) { return testing_names::NumberedParamName(info.index, info.param.line); });

// `program` and `arguments` are what is expected after the mapping; the program name is not
// repeated among the arguments.
struct MappingCase {
  const char* line;
  const char* program;
  Words arguments;
};

class HostProgram : public ::testing::TestWithParam<MappingCase> {};

// HostProgramFor only fills in a record, so no process starts here. The command line in it must
// stay as given even when the program is replaced.
TEST_P(HostProgram, TheWindowsProgramsBecomeTheDesktopsOpener) {
  const win32::ProgramStart start = win32::HostProgramFor(GetParam().line, SW_SHOWNORMAL);
  EXPECT_EQ(start.commandLine, GetParam().line);
  EXPECT_EQ(start.program, GetParam().program);
  EXPECT_EQ(start.arguments, GetParam().arguments);
}

// A name matches bare or with exactly four more characters that spell .exe, in either case:
// EXPLORER.EXE has 8 + 4 = 12 and matches, explorers has 9 and passes through unchanged. The
// editor's file name is taken from the raw line, because the split words would break it at its
// blanks. Outer blanks are trimmed before the quotes are looked at, or the trailing ones would
// hide the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostProgram,
    ::testing::Values(MappingCase{"explorer http://h/", "xdg-open", {"http://h/"}},
                      MappingCase{"EXPLORER.EXE http://h/", "xdg-open", {"http://h/"}},
                      MappingCase{"C:\\WINDOWS\\explorer.exe x", "xdg-open", {"x"}},
                      MappingCase{"notepad.exe /opt/tessaly/TRANSL.TXT", "xdg-open", {"/opt/tessaly/TRANSL.TXT"}},
                      // The editor reads the rest of its line as one file name.
                      MappingCase{"notepad.exe /home/ann/My Programs/Tessaly 1.47/TRANSL.TXT", "xdg-open",
                                  {"/home/ann/My Programs/Tessaly 1.47/TRANSL.TXT"}},
                      MappingCase{"NOTEPAD  \"C:\\Program Files\\T\\TRANSL.TXT\"  ", "xdg-open",
                                  {"C:\\Program Files\\T\\TRANSL.TXT"}},
                      MappingCase{"notepad.exe ", "xdg-open", {}},
                      MappingCase{"explorers x", "explorers", {"x"}}, MappingCase{"explorer", "xdg-open", {}},
                      MappingCase{"", "", {}}),
    [](const auto& info) { return testing_names::NumberedParamName(info.index, info.param.line); });

TEST(WinExec, HandsTheStarterTheExactLineAndAnswersItsAnswer) {
  std::vector<win32::ProgramStart> seen;
  // The lambda holds `seen` by reference, so `seen` is declared first and outlives the starter.
  win32::ScopedProgramStarter starter([&](const win32::ProgramStart& s) {
    seen.push_back(s);
    return UINT{42};
  });
  // 42 is an answer that StartHostProgram never gives (33 on success), so it can only have come
  // from the lambda.
  EXPECT_EQ(WinExec("explorer mailto:\"a b@example.org\"", SW_SHOWNORMAL), 42u);
  // Stops the test here if nothing was recorded, before seen[0] is read.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].commandLine, "explorer mailto:\"a b@example.org\"");
  EXPECT_EQ(seen[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(seen[0].program, "xdg-open");
  EXPECT_EQ(seen[0].arguments, Words{"mailto:a b@example.org"});
}

// Each ScopedProgramStarter keeps the one it replaces and puts it back when destroyed, so they
// must end in the reverse order of their creation; the inner block ensures that.
TEST(WinExec, TheInnermostStarterAnswersAndTheOuterOneComesBack) {
  int outer = 0, inner = 0;
  win32::ScopedProgramStarter first([&](const win32::ProgramStart&) { return UINT(++outer + 32); });
  {
    win32::ScopedProgramStarter second([&](const win32::ProgramStart&) { return UINT(++inner + 32); });
    WinExec("explorer x", SW_SHOWNORMAL);
  }
  // The inner starter is gone by now, so this call must raise `outer` and leave `inner` at 1.
  WinExec("explorer x", SW_SHOWNORMAL);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 1);
}

// The host's starter, on lines that start nothing.
TEST(WinExec, AProgramThatIsNotThereOrNoProgramAtAllIsFileNotFound) {
  // With no starter installed, WinExec goes on to StartHostProgram. This line and the next fail in
  // posix_spawnp, whose ENOENT is turned into the Windows code.
  EXPECT_EQ(WinExec("tessaly-no-such-program-7f3a http://h/", SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExec("/nonexistent-folder/p", SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  // An empty line yields no program name and is answered before any spawn is tried; a null pointer
  // is treated as an empty line.
  EXPECT_EQ(WinExec("", SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
}

}  // namespace
