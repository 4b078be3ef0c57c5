/*
 * Installs small tables and checks what LoadStr finds in them, what it answers for unknown ids and
 * where it cuts long texts. Each table is a local array that LoadStr reads in place, so it has to
 * live until the last call of its test.
 */
#include "platform/vcl/rtl/loadstr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Counts characters as UTF-8 lead bytes.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class LoadStrTest : public testing::Test {
 protected:
  // Drops the table after each test, as the installed span would otherwise point to an array that
  // no longer exists.
  void TearDown() override { InstallStringTable({}); }
};

TEST_F(LoadStrTest, FindsAnIdWhateverItsLanguageAndPlaceInTheTable) {
  // The ids are out of order and the languages differ, so a search that relied on sorting or on
  // one language would fail.
  const std::array<StringTableEntry, 3> table{{
      {1629, 1033, "second"},
      {629, 1041, "Tessaly \xE7\xBF\xBB\xE8\xA8\xB3"},
      {200, 1031, "first"},
  }};
  InstallStringTable(table);
  EXPECT_EQ(LoadStr(200), "first");
  EXPECT_EQ(LoadStr(629), "Tessaly \xE7\xBF\xBB\xE8\xA8\xB3");
  EXPECT_EQ(LoadStr(1629), "second");
}

TEST_F(LoadStrTest, AnswersEmptyForIdsThatDoNotExist) {
  const std::array<StringTableEntry, 2> table{{{200, 1031, "a"}, {228, 1031, "b"}}};
  InstallStringTable(table);
  // 229 and 199 are next to ids that exist, so a near match would show.
  for (int missing : {229, 199, 0, -1, 65296})
    EXPECT_EQ(LoadStr(missing), "") << "id " << missing;
}

TEST_F(LoadStrTest, AnswersEmptyWithoutATable) {
  InstallStringTable({});
  EXPECT_EQ(LoadStr(200), "");
}

TEST_F(LoadStrTest, InstallingAgainReplacesTheTable) {
  const std::array<StringTableEntry, 1> first{{{200, 1031, "old"}}};
  const std::array<StringTableEntry, 1> second{{{300, 1031, "new"}}};
  InstallStringTable(first);
  InstallStringTable(second);
  EXPECT_EQ(LoadStr(200), "");
  EXPECT_EQ(LoadStr(300), "new");
}

// Long texts are cut after 1023 characters, counted as characters whatever
// their UTF-8 length, and never inside a character.
TEST_F(LoadStrTest, CutsLongTextsAfter1023Characters) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::string e_acute = "\xC3\xA9";              // 2 bytes
  const std::string kanji = "\xE7\x94\xBB";              // 3 bytes
  const std::string emoji = "\xF0\x9F\x93\xB7";          // 4 bytes
  // The counts are in characters: 1022 letters and one emoji make 1023, so the second emoji goes.
  // The mixed piece has three characters, and 341 pieces make exactly 1023.
  const Case cases[] = {
      {"ascii exactly 1023", std::string(1023, 'a'), std::string(1023, 'a')},
      {"ascii 1024", std::string(1024, 'a'), std::string(1023, 'a')},
      {"ascii 5000", std::string(5000, 'x'), std::string(1023, 'x')},
      {"two-byte 1500", Repeat(e_acute, 1500), Repeat(e_acute, 1023)},
      {"three-byte exactly 1023", Repeat(kanji, 1023), Repeat(kanji, 1023)},
      {"four-byte after ascii", std::string(1022, 'a') + emoji + emoji,
       std::string(1022, 'a') + emoji},
      {"mixed", Repeat("a" + kanji + emoji, 400), Repeat("a" + kanji + emoji, 341)},
  };
  for (const Case& c : cases) {
    // The entry only views c.text, which lives in cases and so outlasts the table.
    const std::array<StringTableEntry, 1> table{{{4000, 1033, c.text}}};
    InstallStringTable(table);
    const std::string loaded = LoadStr(4000);
    EXPECT_EQ(loaded, c.expected) << c.name;
    EXPECT_LE(CharCount(loaded), LoadStrMaxChars) << c.name;
  }
}

}  // namespace
