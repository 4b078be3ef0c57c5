/*
 * Builds language blocks as text in memory and takes them through the parser, the overlap check
 * and the source writer, comparing exact error texts and generated entries. BlockFile makes a
 * well-formed file and Replace alters it at one spot, so the line numbers in the expected errors
 * follow from the layout BlockFile writes. Blocks turns such files into parsed blocks for the
 * tests of CheckBlocksApart and WriteTableSource. Errors collect in vectors local to a test, so
 * the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/strings/block_file.h"
#include "tools/strings/table_source.h"

namespace {

// A well-formed block file: the header, then offsets 0 to 28 (and 29 if asked).
std::string BlockFile(int base, bool with_credit = false) {
  std::string text = "# comment\nlanguage: Test\nbase: " + std::to_string(base) +
                     "\nresource-language: 1033\n\n";
  for (int offset = 0; offset <= (with_credit ? 29 : 28); ++offset)
    text += std::to_string(offset) + ": text " + std::to_string(offset) + "\n";
  return text;
}

// Changes the first occurrence only, so the pattern must be specific: "5: text 5\n" with its line
// end cannot match inside "15: text 15\n". A pattern that is absent fails the expectation, and
// replace then throws std::out_of_range.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// The altered line covers several allowances at once: a leading zero in the offset, spaces around
// the text, a carriage return before the line feed, and a second colon, which belongs to the text
// because only the first one separates.
TEST(BlockFile, ReadsHeaderAndTexts) {
  std::vector<std::string> errors;
  const std::string content = "\xEF\xBB\xBF" +  // a byte-order mark, as some editors write
                              Replace(BlockFile(600, true), "7: text 7\n",
                                      "07:   3. \xE3\x80\x8C\xE9\x96\x8B\xE5\xA7\x8B\xE3\x80\x8D: 'x'  \r\n");
  const auto block = ParseBlockFile("0600-japanese.txt", content, errors);
  ASSERT_TRUE(block.has_value()) << (errors.empty() ? "" : errors.front());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(block->LanguageName, "Test");
  EXPECT_EQ(block->Base, 600);
  EXPECT_EQ(block->ResourceLanguage, 1033);
  EXPECT_EQ(block->Texts.size(), 30u);
  EXPECT_EQ(block->Texts.at(0), "text 0");
  EXPECT_EQ(block->Texts.at(7), "3. \xE3\x80\x8C\xE9\x96\x8B\xE5\xA7\x8B\xE3\x80\x8D: 'x'");
  EXPECT_EQ(block->Texts.at(29), "text 29");
}

TEST(BlockFile, OffsetTwentyNineMayBeLeftOut) {
  std::vector<std::string> errors;
  const auto block = ParseBlockFile("b.txt", BlockFile(200), errors);
  ASSERT_TRUE(block.has_value());
  EXPECT_FALSE(block->Texts.contains(29));
}

TEST(BlockFile, RefusesMalformedFilesNamingLineAndFault) {
  struct Case {
    const char* name;
    std::string content;
    std::string expected_error;
  };
  const std::string good = BlockFile(600);
  // The upper limit for base comes from the library's ids: 65266 + 29 = 65295 still lies below
  // FirstLibraryId (65296), while 65267 + 29 reaches it.
  const Case cases[] = {
      {"missing offset", Replace(good, "13: text 13\n", ""),
       "b.txt: offset 13 is missing (every block has offsets 0 to 28)"},
      {"duplicate offset", Replace(good, "5: text 5\n", "5: text 5\n5: again\n"),
       "b.txt:12: offset 5 appears twice (first on line 11)"},
      {"offset above 29", good + "30: thirty\n", "b.txt:35: offset 30 is outside 0 to 29"},
      {"negative offset", good + "-1: minus\n", "b.txt:35: offset -1 is outside 0 to 29"},
      {"empty text", Replace(good, "3: text 3", "3:   "),
       "b.txt:9: offset 3 has no text (leave out the whole line instead)"},
      {"no colon", Replace(good, "4: text 4", "4 text 4"),
       "b.txt:10: expected \"offset: text\" or \"key: value\""},
      {"unknown key", Replace(good, "language: Test\n", "language: Test\nlangauge: Test\n"),
       "b.txt:3: unknown key \"langauge\" (expected base, resource-language, language or an "
       "offset)"},
      {"no base", Replace(good, "base: 600\n", ""), "b.txt: no \"base:\" line"},
      {"base twice", Replace(good, "base: 600\n", "base: 600\nbase: 700\n"),
       "b.txt:4: \"base:\" appears twice (first on line 3)"},
      {"base not a number", Replace(good, "base: 600", "base: six"),
       "b.txt:3: base must be a number from 0 to 65266"},
      {"base into the library's ids", Replace(good, "base: 600", "base: 65267"),
       "b.txt:3: base must be a number from 0 to 65266"},
      {"no resource language", Replace(good, "resource-language: 1033\n", ""),
       "b.txt: no \"resource-language:\" line"},
      {"resource language too large", Replace(good, "resource-language: 1033", "resource-language: 70000"),
       "b.txt:4: resource-language must be a Windows language identifier from 1 to 65535"},
      {"not UTF-8", Replace(good, "6: text 6", "6: caf\xE9"), "b.txt:12: the line is not valid UTF-8"},
      {"truncated UTF-8", Replace(good, "6: text 6", "6: \xE7\x94"), "b.txt:12: the line is not valid UTF-8"},
      {"overlong UTF-8", Replace(good, "6: text 6", "6: \xC0\xAF"), "b.txt:12: the line is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseBlockFile("b.txt", c.content, errors).has_value()) << c.name;
    // Comparing the whole list also demands that one fault gives one error. The line "4 text 4",
    // for instance, must not be reported a second time as a missing offset 4.
    EXPECT_EQ(errors, std::vector<std::string>{c.expected_error}) << c.name;
  }
}

// Errors is appended to, not cleared, and the block is refused for its own faults. Faults tied to
// a line come first, then the missing offsets in ascending order.
TEST(BlockFile, ReportsEveryFaultOfAFile) {
  std::vector<std::string> errors{"an earlier file's error"};
  const std::string content = Replace(Replace(BlockFile(600), "2: text 2\n", ""), "9: text 9", "31: x");
  EXPECT_FALSE(ParseBlockFile("b.txt", content, errors).has_value());
  EXPECT_EQ(errors, (std::vector<std::string>{"an earlier file's error",
                                              "b.txt:14: offset 31 is outside 0 to 29",
                                              "b.txt: offset 2 is missing (every block has offsets 0 to 28)",
                                              "b.txt: offset 9 is missing (every block has offsets 0 to 28)"}));
}

std::vector<StringBlock> Blocks(std::initializer_list<std::pair<const char*, int>> names_and_bases) {
  std::vector<StringBlock> blocks;
  for (const auto& [name, base] : names_and_bases) {
    std::vector<std::string> errors;
    // Dereferenced without a check, since BlockFile's output is well formed for a base from 0 to
    // 65266; other bases must not be passed in.
    blocks.push_back(*ParseBlockFile(name, BlockFile(base), errors));
  }
  return blocks;
}

TEST(BlockTable, RefusesBlocksWhoseIdsClash) {
  std::vector<std::string> errors;
  // Sorted by base, a.txt holds 600 to 629 and c.txt starts at 629, so they share one id. c.txt
  // ends at 658, just before d.txt at 659, which therefore does not clash.
  CheckBlocksApart(Blocks({{"a.txt", 600}, {"b.txt", 100}, {"c.txt", 629}, {"d.txt", 659}}), errors);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "c.txt: ids 629 to 629 clash with the block of a.txt (base 600); bases must "
                        "lie at least 30 apart"});

  errors.clear();
  // With equal bases the sort may put either file first, so only the number of errors is checked,
  // not which file is named.
  CheckBlocksApart(Blocks({{"a.txt", 600}, {"same.txt", 600}}), errors);
  EXPECT_EQ(errors.size(), 1u);

  errors.clear();
  // Bases 100 and 130 lie exactly 30 apart, the smallest distance allowed, and are given out of
  // order.
  CheckBlocksApart(Blocks({{"a.txt", 100}, {"b.txt", 200}, {"c.txt", 130}}), errors);
  EXPECT_TRUE(errors.empty());
}

TEST(BlockTable, WritesEveryTextOrderedById) {
  // The higher base comes first, so the ascending ids expected below depend on the writer's own
  // sorting.
  std::vector<StringBlock> blocks = Blocks({{"0300-b.txt", 300}, {"0100-a.txt", 100}});
  // The literal is split before "0" because a hex escape would take that digit in. The generated
  // \251 has its full three octal digits, so the 0 after it stays a character of its own.
  blocks[0].Texts[29] = "say \"hi\" \\ \xC3\xA9t\xC3\xA9" "0";
  std::ostringstream source;
  WriteTableSource(blocks, source);
  const std::string text = source.str();
  EXPECT_LT(text.find("{100, 1033, \"text 0\"}"), text.find("{128, 1033, \"text 28\"}"));
  EXPECT_LT(text.find("{128, 1033, \"text 28\"}"), text.find("{300, 1033, \"text 0\"}"));
  EXPECT_NE(text.find("{329, 1033, \"say \\\"hi\\\" \\\\ \\303\\251t\\303\\2510\"}"), std::string::npos);
  // Offset 29 was left out of the block with base 100, so no entry with id 129 may be written.
  EXPECT_EQ(text.find("{129,"), std::string::npos);
}

}  // namespace
