/*
 * Reads a text file of headers and numbered texts into a StringBlock, and collects faults instead
 * of stopping at the first. ParseBlockFile splits the content and gives the lines in order to
 * BlockParser::ReadLine, then calls Finish once for the checks that need the whole file. Faults
 * are appended to the caller's list, and a block is returned only if this file added none.
 */
#include "tools/strings/block_file.h"

#include <charconv>
#include <set>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Whole-text decimal number, or nothing.
std::optional<int> ParseNumber(std::string_view s) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // "12a" fails because parsing stops before the end, and a number too large for int fails through
  // error. A leading minus is accepted, so callers check the range themselves.
  if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Well-formed UTF-8: no stray continuation byte, no truncated, overlong or
// surrogate sequence, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) { ++i; continue; }
    // The lead byte's high bits give the length, its low bits the start of the code. C3 A9 starts
    // with 3 and becomes 3 * 64 + 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; }
    else return false;
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the least code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

class BlockParser {
 public:
  // The list may already hold faults from elsewhere, so its size at the start is kept for Finish
  // to compare. It is held by reference and must outlive the parser.
  BlockParser(std::string_view file_name, std::vector<std::string>& errors)
      : errors_(errors), errors_before_(errors.size()) {
    block_.FileName = file_name;
  }

  void ReadLine(int number, std::string_view line) {
    line_ = number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    // Comments are skipped before the UTF-8 check, so their bytes are not checked.
    if (trimmed.empty() || trimmed.front() == '#') return;
    // Must come before the checks that can return, or a faulty line's offset would also be
    // reported missing.
    NoteOffsetOfLine(trimmed);
    if (!IsValidUtf8(line)) return Fault("the line is not valid UTF-8");
    // Only the first colon divides the line, so "5: Time: now" gives offset 5 the text "Time:
    // now".
    const auto colon = trimmed.find(':');
    if (colon == std::string_view::npos)
      return Fault("expected \"offset: text\" or \"key: value\"");
    const std::string_view key = Trim(trimmed.substr(0, colon));
    const std::string_view value = Trim(trimmed.substr(colon + 1));
    if (const auto offset = ParseNumber(key)) return ReadText(*offset, value);
    ReadHeader(key, value);
  }

  std::optional<StringBlock> Finish() {
    line_ = 0;
    if (!base_line_) Fault("no \"base:\" line");
    if (!language_line_) Fault("no \"resource-language:\" line");
    if (!name_line_) Fault("no \"language:\" line");
    for (int offset = 0; offset <= LastRequiredOffset; ++offset)
      if (!block_.Texts.contains(offset) && !named_offsets_.contains(offset))
        Fault("offset " + std::to_string(offset) + " is missing (every block has offsets 0 to " +
              std::to_string(LastRequiredOffset) + ")");
    if (errors_.size() != errors_before_) return std::nullopt;
    // Moves the block out, so the parser is spent after this call.
    return std::move(block_);
  }

 private:
  // A line that begins with an offset names it even when the rest of the line
  // is faulty: that fault is reported, and the offset is not called missing too.
  void NoteOffsetOfLine(std::string_view line) {
    // Takes the leading digits, even without a colon: "12 text" names offset 12. A line that
    // starts with something else leaves an empty string, which ParseNumber refuses.
    const auto digits = line.find_first_not_of("0123456789");
    if (const auto offset = ParseNumber(line.substr(0, digits))) named_offsets_.insert(*offset);
  }

  void ReadText(int offset, std::string_view text) {
    if (offset < 0 || offset > LastOffset)
      return Fault("offset " + std::to_string(offset) + " is outside 0 to " +
                   std::to_string(LastOffset));
    if (const auto seen = text_lines_.find(offset); seen != text_lines_.end())
      return Fault("offset " + std::to_string(offset) + " appears twice (first on line " +
                   std::to_string(seen->second) + ")");
    if (text.empty())
      return Fault("offset " + std::to_string(offset) +
                   " has no text (leave out the whole line instead)");
    // Recorded only once the line has passed, so an empty "7:" does not make a later "7: text" a
    // duplicate.
    text_lines_[offset] = line_;
    block_.Texts[offset] = std::string(text);
  }

  void ReadHeader(std::string_view key, std::string_view value) {
    if (key == "base") {
      // Once notes the line before the value is checked, so a bad base is not reported as missing
      // too.
      if (!Once(base_line_, key)) return;
      const auto base = ParseNumber(value);
      // Keeps the block's highest possible number, base + LastOffset, below FirstLibraryId.
      if (!base || *base < 0 || *base + LastOffset >= FirstLibraryId)
        return Fault("base must be a number from 0 to " +
                     std::to_string(FirstLibraryId - 1 - LastOffset));
      block_.Base = *base;
    } else if (key == "resource-language") {
      if (!Once(language_line_, key)) return;
      const auto language = ParseNumber(value);
      if (!language || *language < 1 || *language > 0xFFFF)
        return Fault("resource-language must be a Windows language identifier from 1 to 65535");
      block_.ResourceLanguage = *language;
    } else if (key == "language") {
      if (!Once(name_line_, key)) return;
      if (value.empty()) return Fault("language needs a name");
      block_.LanguageName = value;
    } else {
      Fault("unknown key \"" + std::string(key) +
            "\" (expected base, resource-language, language or an offset)");
    }
  }

  // Notes the line of a header that may appear once; false when it came before.
  bool Once(int& seen_on, std::string_view key) {
    // Zero means not seen yet, which works because line numbers start at 1.
    if (seen_on != 0) {
      Fault("\"" + std::string(key) + ":\" appears twice (first on line " +
            std::to_string(seen_on) + ")");
      return false;
    }
    seen_on = line_;
    return true;
  }

  void Fault(const std::string& message) {
    const std::string where =
        line_ > 0 ? block_.FileName + ":" + std::to_string(line_) : block_.FileName;
    errors_.push_back(where + ": " + message);
  }

  StringBlock block_;
  std::vector<std::string>& errors_;
  const std::size_t errors_before_;
  std::map<int, int> text_lines_;  // offset -> line
  std::set<int> named_offsets_;
  int line_ = 0;
  int base_line_ = 0;
  int language_line_ = 0;
  int name_line_ = 0;
};

}  // namespace

std::optional<StringBlock> ParseBlockFile(std::string_view FileName, std::string_view Content,
                                          std::vector<std::string>& Errors) {
  // The mark would otherwise stick to the first line's key and make it unknown.
  if (Content.starts_with(Utf8Bom)) Content.remove_prefix(Utf8Bom.size());
  BlockParser parser(FileName, Errors);
  int number = 0;
  while (!Content.empty()) {
    const auto end = Content.find('\n');
    parser.ReadLine(++number, Content.substr(0, end));
    // Without a newline the rest was the last line. A newline at the very end leaves nothing, so
    // no extra empty line is read.
    Content = end == std::string_view::npos ? std::string_view{} : Content.substr(end + 1);
  }
  return parser.Finish();
}
