/*
 * Checks the compiled-in string table, first as raw data and then through LoadStr. An id is a
 * block's base plus an offset, so the tests walk kLanguages and look up base + offset in
 * StringTable() with the helpers Text and TextOrEmpty. Checks on characters rather than bytes
 * decode the UTF-8 with CodePoints first. The LoadStr tests share the installed table, which their
 * fixture sets before each test and empties afterwards. The last test compares the English block
 * with the installed translators' guide.
 */
#include "resources/strings/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One row of expectations per block. The base is a multiple of 100, and offsets 0 to 29 are added
// to it, so the Polish Start caption is 1700 + 27 = 1727. The name serves only in failure
// messages.
struct Language {
  int base;
  const char* name;
  std::uint16_t resource_language;
  bool has_credit;
};

// The 21 blocks: base, language, the resource language they are stored under,
// and whether offset 29 holds a translator credit.
constexpr std::array<Language, 21> kLanguages{{
    {100, "Chinese (traditional)", 3076, true}, {200, "English", 1031, false},
    {300, "German", 1031, false},              {400, "French", 1031, true},
    {500, "Spanish", 1031, true},              {600, "Japanese", 1041, true},
    {700, "Portuguese (Brazil)", 1031, true},  {800, "Hungarian", 1031, true},
    {900, "Norwegian", 1031, false},           {1000, "Italian", 1031, true},
    {1100, "Dutch", 1031, true},               {1200, "Danish", 1031, true},
    {1300, "Portuguese (Portugal)", 1031, true}, {1400, "Bahasa Indonesia", 1031, true},
    {1500, "Icelandic", 1033, true},           {1600, "Chinese (simplified)", 1033, true},
    {1700, "Polish", 1033, true},              {1800, "Czech", 1033, true},
    {1900, "Hebrew", 1033, true},              {2000, "Greek", 1033, true},
    {2100, "Swedish", 1033, true},
}};

// Base of the block the translations are compared with, and of the template in the translators'
// guide.
constexpr int kEnglish = 200;

// Looks an id up by linear search, without relying on the table's order, which is itself under
// test. A missing id gives nullopt and so stays distinct from an entry whose text is empty.
std::optional<std::string_view> Text(int base, int offset) {
  const auto table = StringTable();
  const auto entry = std::ranges::find(table, base + offset, &StringTableEntry::Ident);
  if (entry == table.end()) return std::nullopt;
  return entry->Text;
}

// Folds a missing entry into an empty text, so loops may run to offset 29 even over blocks that
// have no credit there. Use Text where absence itself matters.
std::string_view TextOrEmpty(int base, int offset) { return Text(base, offset).value_or(""); }

// The code points of well-formed UTF-8.
std::u32string CodePoints(std::string_view text) {
  // Counts and comparisons need whole characters: in bytes, a CJK ideograph of the basic plane
  // would count as three.
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the sequence length. Its validity is not examined, so the result
    // is meaningful for well-formed input only.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shifted mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for
    // three, 0x07 for four. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    // The second bound keeps a sequence cut short by the end of the text from being read past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points += point;
    i += length;
  }
  return points;
}

// Both ends of the range are included, and a single matching character is enough.
bool HasCodePointIn(std::string_view text, char32_t first, char32_t last) {
  return std::ranges::any_of(CodePoints(text), [&](char32_t c) { return c >= first && c <= last; });
}

// Looks for the unaccented letters A to Z and a to z only; accented Latin letters do not count.
bool HasLatinLetter(std::string_view text) {
  return HasCodePointIn(text, U'A', U'Z') || HasCodePointIn(text, U'a', U'z');
}

bool IsTranslated(const Language& language) { return language.base != kEnglish; }

TEST(StringTable, HoldsTheTwentyOneBlocksAloneUnderTheirResourceLanguages) {
  std::map<int, const Language*> by_base;
  for (const Language& language : kLanguages) by_base[language.base] = &language;
  const auto table = StringTable();
  // Offsets 0 to 28 exist in all 21 blocks, and 18 of them add a credit at offset 29, which makes
  // 627 entries. Changing a has_credit flag changes the 18 too.
  EXPECT_EQ(table.size(), 21u * 29u + 18u);
  // Comparing with >= catches equal neighbours as well as descending ones, so one pass proves both
  // order and uniqueness. The iterator found is the first of the offending pair.
  const auto out_of_order = std::ranges::adjacent_find(
      table, [](const StringTableEntry& a, const StringTableEntry& b) { return a.Ident >= b.Ident; });
  if (out_of_order != table.end())
    ADD_FAILURE() << "ids must be unique and ascending, see id " << out_of_order->Ident;
  for (const StringTableEntry& entry : table) {
    // Integer division drops the offset: 1627 / 100 * 100 is 1600. The lookup must be asserted
    // before block->second is used below.
    const auto block = by_base.find(entry.Ident / 100 * 100);
    ASSERT_NE(block, by_base.end()) << "id " << entry.Ident << " belongs to no block";
    EXPECT_LE(entry.Ident % 100, 29) << "id " << entry.Ident;
    EXPECT_EQ(entry.Language, block->second->resource_language) << "id " << entry.Ident;
  }
}

TEST(StringTable, EveryBlockIsCompleteAndWithin133Characters) {
  for (const Language& language : kLanguages)
    for (int offset = 0; offset <= 29; ++offset) {
      const auto text = Text(language.base, offset);
      // For blocks without a credit the entry must be absent altogether; an empty text at that id
      // would fail too.
      if (offset == 29 && !language.has_credit) {
        EXPECT_FALSE(text.has_value()) << language.name << " has a credit at id " << language.base + 29;
        continue;
      }
      ASSERT_TRUE(text.has_value()) << language.name << " lacks offset " << offset;
      EXPECT_FALSE(text->empty()) << language.name << " offset " << offset;
      EXPECT_LE(CodePoints(*text).size(), 133u) << language.name << " offset " << offset;
    }
}

TEST(StringTable, FrenchPunctuationKeepsToItsWordThroughANoBreakSpace) {
  // A wrapped line must never begin with the colon or question mark alone.
  constexpr int kFrench = 400;
  for (int offset = 0; offset <= 29; ++offset) {
    const std::u32string text = CodePoints(TextOrEmpty(kFrench, offset));
    // Starts at 1 because each mark is compared with the character before it. Only the plain space
    // is refused, so U+00A0 before a colon passes.
    for (std::size_t i = 1; i < text.size(); ++i)
      if (std::u32string_view(U":?!;").find(text[i]) != std::u32string_view::npos) {
        EXPECT_NE(text[i - 1], U' ') << "offset " << offset;
      }
  }
  EXPECT_EQ(TextOrEmpty(kFrench, 21), "Nombre de tentatives\u00A0:");
}

TEST(StringTable, EnglishBlockAsTheProgramShowsIt) {
  // Position in this array is the offset, so the order matters. Texts are compared in full, and a
  // change of wording in the table has to be repeated here.
  const std::array<const char*, 29> english{
      "Tessaly is a data recovery tool for digital images",
      "The program is designed for media used by digital cameras. Common media types are:",
      "The system requirements are:",
      "Memory card reader (the media has to be appear as a drive)",
      "How to use it:",
      "1. Select the drive of your images",
      "2. Choose destination drive of the images to be recoverd",
      "3. Press button 'Start'",
      "This program is FREEWARE!",
      "Copyright (c) the Tessaly developers",
      "Questions or suggestions?",
      "Thanks to the Tessaly test team for its testing",
      "Recover images",
      "Help",
      "Drive:",
      "Media:",
      "Bytes per sector:",
      "Capacity:",
      "Status:",
      "Destination path:",
      "File name prefix:",
      "Number of retries:",
      "Number of sectors to read at once:",
      "Recovery progress:",
      "Images found:",
      "Read errors:",
      "Current sector:",
      "&Start",
      "&Cancel",
  };
  for (int offset = 0; offset < 29; ++offset)
    EXPECT_EQ(TextOrEmpty(kEnglish, offset), english[offset]) << "offset " << offset;
}

TEST(StringTable, TabAndButtonCaptionsOfTheExampleBlocks) {
  struct Row {
    int base;
    const char* recover;
    const char* help;
    const char* start;
    const char* cancel;
  };
  // Offsets 12 and 13 are the tab captions, 27 and 28 the buttons, so the German row covers ids
  // 312, 313, 327 and 328.
  const Row rows[] = {
      {300, "Bilder wiederherstellen", "Hilfe", "&Start", "&Abbruch"},
      {1000, "Recupera immagini", "Guida", "A&vvia", "&Annulla"},
      {600, "画像復元", "ヘルプ", "&開始", "&中止"},
      {1600, "恢复图像", "帮助", "开始&S", "取消&C"},
      {2000, "Ανάκτηση φωτογραφιών", "Βοήθεια", "&Εκκίνηση", "&Άκυρο"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TextOrEmpty(row.base, 12), row.recover) << row.base;
    EXPECT_EQ(TextOrEmpty(row.base, 13), row.help) << row.base;
    EXPECT_EQ(TextOrEmpty(row.base, 27), row.start) << row.base;
    EXPECT_EQ(TextOrEmpty(row.base, 28), row.cancel) << row.base;
  }
}

// "&" marks an accelerator on the Start and Cancel buttons; on a label or a
// tab it would be swallowed the same way, so no other text carries one.
TEST(StringTable, AcceleratorsOnTheTwoButtonsAlone) {
  for (const Language& language : kLanguages) {
    // The block at 100 carries no accelerator on either button; the other blocks carry exactly one
    // on each.
    const int expected = language.base == 100 ? 0 : 1;
    std::vector<std::u32string> keys;
    for (int offset = 0; offset <= 29; ++offset) {
      const std::u32string text = CodePoints(TextOrEmpty(language.base, offset));
      const auto marks = std::ranges::count(text, U'&');
      if (offset != 27 && offset != 28) {
        EXPECT_EQ(marks, 0) << language.name << " offset " << offset;
        continue;
      }
      ASSERT_EQ(marks, expected) << language.name << " offset " << offset;
      if (marks == 0) continue;
      const auto at = text.find(U'&');
      // A mark must have a character after it, or there would be no key to collect.
      ASSERT_LT(at + 1, text.size()) << language.name << " offset " << offset << " ends in \"&\"";
      keys.push_back(text.substr(at + 1, 1));
    }
    // Stays false for the block at 100, whose buttons add no keys. Elsewhere the two keys are
    // compared as code points, such as S against C in English.
    if (keys.size() == 2) {
      EXPECT_NE(keys[0], keys[1]) << language.name << ": Start and Cancel share an accelerator";
    }
  }
}

TEST(StringTable, ProductNameInLatinLettersButInChineseAndHebrew) {
  struct OwnScript {
    int base;
    char32_t first, last;
  };
  // Blocks listed here must name the product in their own script, without a single Latin letter in
  // the intro; unlisted blocks must contain the Latin name.
  const OwnScript own_script[] = {{100, 0x4E00, 0x9FFF}, {1600, 0x4E00, 0x9FFF}, {1900, 0x05D0, 0x05EA}};
  for (const Language& language : kLanguages) {
    const std::string_view intro = TextOrEmpty(language.base, 0);
    const auto own = std::ranges::find(own_script, language.base, &OwnScript::base);
    if (own == std::end(own_script)) {
      EXPECT_NE(intro.find("Tessaly"), std::string_view::npos) << language.name;
    } else {
      EXPECT_FALSE(HasLatinLetter(intro)) << language.name << ": " << intro;
      EXPECT_TRUE(HasCodePointIn(intro, own->first, own->last)) << language.name;
    }
  }
}

TEST(StringTable, TranslatedBlocksAreInTheirOwnScript) {
  struct Script {
    int base;
    char32_t first, last;
  };
  const Script scripts[] = {
      {100, 0x4E00, 0x9FFF},   // CJK ideographs
      {600, 0x3040, 0x9FFF},   // kana and ideographs
      {1600, 0x4E00, 0x9FFF},  //
      {1900, 0x05D0, 0x05EA},  // Hebrew letters
      {2000, 0x0391, 0x03CE},  // Greek letters
  };
  // One character from the range is enough, so a text may still mix in digits or Latin words.
  for (const Script& script : scripts)
    for (int offset : {1, 2, 12, 14, 24})
      EXPECT_TRUE(HasCodePointIn(TextOrEmpty(script.base, offset), script.first, script.last))
          << script.base << " offset " << offset;
  for (const Language& language : kLanguages) {
    // The English block would otherwise be compared with itself and fail.
    if (!IsTranslated(language)) continue;
    for (int offset : {1, 3, 5, 12, 22})
      EXPECT_NE(TextOrEmpty(language.base, offset), TextOrEmpty(kEnglish, offset))
          << language.name << " offset " << offset << " is not translated";
  }
  // The two Chinese blocks are written in their own character sets.
  EXPECT_NE(TextOrEmpty(100, 12), TextOrEmpty(1600, 12));
}

TEST(StringTable, EnglishKeptWhereTheBlocksKeepIt) {
  // Counts the translated blocks whose offset 9 is identical to the English line. Translating one
  // of those lines, or reverting another to English, changes the expected total below.
  int english_author_lines = 0;
  for (const Language& language : kLanguages) {
    if (!IsTranslated(language)) continue;
    EXPECT_NE(TextOrEmpty(language.base, 9).find("(c)"), std::string_view::npos) << language.name;
    if (TextOrEmpty(language.base, 9) == TextOrEmpty(kEnglish, 9)) ++english_author_lines;
    const bool english_thanks = language.base == 600 || language.base == 1900;
    // Works in both directions: the blocks at 600 and 1900 must repeat the English thanks, and the
    // other translations must differ from it.
    EXPECT_EQ(TextOrEmpty(language.base, 11) == TextOrEmpty(kEnglish, 11), english_thanks)
        << language.name;
  }
  EXPECT_EQ(english_author_lines, 8);
  for (int offset : {16, 25, 26})
    EXPECT_EQ(TextOrEmpty(1900, offset), TextOrEmpty(kEnglish, offset)) << "Hebrew offset " << offset;
}

// The Start button's caption as the button shows it: without the "&", and
// without a Latin accelerator letter after a word in another script ("开始&S").
std::string ShownCaption(std::string_view caption) {
  std::string shown(caption);
  const auto mark = shown.find('&');
  if (mark == std::string::npos) return shown;
  // Positions are bytes. In "开始&S" the mark is at 6 of 8 bytes, one byte follows and the byte
  // before is above 0x7F, so two bytes go and "开始" remains. "&Start" and "A&vvia" lose only the
  // mark. Testing mark > 0 first keeps mark - 1 from wrapping around.
  const bool letter_after_word = mark + 2 == shown.size() && mark > 0 &&
                                 static_cast<unsigned char>(shown[mark - 1]) >= 0x80;
  shown.erase(mark, letter_after_word ? 2 : 1);
  return shown;
}

TEST(StringTable, StepsAreNumberedAndTheThirdNamesTheStartButton) {
  for (const Language& language : kLanguages) {
    EXPECT_TRUE(TextOrEmpty(language.base, 5).starts_with("1. ")) << language.name;
    EXPECT_TRUE(TextOrEmpty(language.base, 6).starts_with("2. ")) << language.name;
    const std::string_view press_start = TextOrEmpty(language.base, 7);
    EXPECT_TRUE(press_start.starts_with("3. ")) << language.name;
    const std::string start = ShownCaption(TextOrEmpty(language.base, 27));
    // The caption must appear in the step exactly as shown, case included, so renaming a Start
    // button means rewording step 3 of that block.
    EXPECT_NE(press_start.find(start), std::string_view::npos)
        << language.name << ": \"" << press_start << "\" does not name \"" << start << "\"";
  }
}

// LoadStr takes only an id and answers from whatever table was installed last. The teardown
// installs an empty one so that later tests do not inherit this table.
class LoadStrOverTheProgramTable : public testing::Test {
 protected:
  void SetUp() override { InstallStringTable(StringTable()); }
  void TearDown() override { InstallStringTable({}); }
};

TEST_F(LoadStrOverTheProgramTable, AnswersEveryTextOfTheTable) {
  for (const StringTableEntry& entry : StringTable())
    EXPECT_EQ(LoadStr(entry.Ident), entry.Text) << "id " << entry.Ident;
  // The loop compares LoadStr with the table it was given; these two literals also pin actual
  // texts, the second being 1600 + 27.
  EXPECT_EQ(LoadStr(200), "Tessaly is a data recovery tool for digital images");
  EXPECT_EQ(LoadStr(1627), "开始&S");
}

TEST_F(LoadStrOverTheProgramTable, AnswersEmptyForIdsOutsideTheBlocks) {
  // 229, 329 and 929 are the credit ids of the blocks without one. 99 lies just below the first
  // block, while 130 and 2130 lie just past offset 29 of the first and last.
  for (int missing : {229, 329, 929, 0, 99, 130, 2130, 2200, 65296})
    EXPECT_EQ(LoadStr(missing), "") << "id " << missing;
}

// The language dialog's credit line is the text of base + 29.
TEST_F(LoadStrOverTheProgramTable, CreditLinesOfTheLanguageDialog) {
  EXPECT_EQ(LoadStr(600 + 29), "Tessaly 翻訳チーム（日本）");
  EXPECT_EQ(LoadStr(300 + 29), "");
  // Holds has_credit to LoadStr's answer in both directions: a text where the flag is set, an
  // empty string where it is not.
  for (const Language& language : kLanguages)
    EXPECT_EQ(LoadStr(language.base + 29).empty(), !language.has_credit) << language.name;
}

// The translators' guide beside the program carries the English block as the
// template to start from; it must not drift from the table.
TEST(TranslatorsGuide, LiesBesideTheProgramWithTheEnglishBlockAsTemplate) {
  std::ifstream file(TESSALY_INSTALLED_GUIDE);
  ASSERT_TRUE(file) << TESSALY_INSTALLED_GUIDE;
  std::stringstream guide;
  guide << file.rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(guide, line);) lines.push_back(line);
  for (int offset = 0; offset < 29; ++offset) {
    // The guide must hold each text as a whole line with its offset in front, such as "27:
    // &Start", exactly once. A trailing space or a repeated template line fails.
    const std::string line = std::to_string(offset) + ": " + std::string(TextOrEmpty(kEnglish, offset));
    EXPECT_EQ(std::ranges::count(lines, line), 1) << line;
  }
  // Reading the lines moved only the stream's read position; str() still returns the whole guide.
  EXPECT_NE(guide.str().find("@example.org"), std::string::npos);
}

}  // namespace
