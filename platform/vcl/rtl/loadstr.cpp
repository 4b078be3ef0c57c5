#include "platform/vcl/rtl/loadstr.h"

#include <algorithm>

namespace {

std::span<const StringTableEntry> installed_table;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first MaxChars characters of Text, a character being a UTF-8 sequence:
// a lead byte and the continuation bytes after it.
std::string_view FirstChars(std::string_view Text, std::size_t MaxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (IsContinuationByte(Text[i])) continue;
    if (chars == MaxChars) return Text.substr(0, i);
    ++chars;
  }
  return Text;
}

}  // namespace

void InstallStringTable(std::span<const StringTableEntry> Table) {
  installed_table = Table;
}

// A linear search: the program's table holds some 600 texts and is read a
// few dozen times per run, when a language is applied.
std::string LoadStr(int Ident) {
  const auto entry = std::ranges::find(installed_table, Ident, &StringTableEntry::Ident);
  if (entry == installed_table.end()) return {};
  return std::string(FirstChars(entry->Text, LoadStrMaxChars));
}
