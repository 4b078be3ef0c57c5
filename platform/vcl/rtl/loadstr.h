// The run-time library's string table and SysUtils.LoadStr.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One text of the string table: its id, the resource language it is stored
// under (a Windows language identifier) and the text in UTF-8.
struct StringTableEntry {
  int Ident;
  std::uint16_t Language;
  std::string_view Text;
};

// Makes Table the string table that LoadStr reads. The table is not copied:
// its entries and texts must outlive every later LoadStr call (the program's
// table is static). Installing again replaces the table; an empty span leaves
// none.
void InstallStringTable(std::span<const StringTableEntry> Table);

// The longest text LoadStr answers, in characters.
inline constexpr std::size_t LoadStrMaxChars = 1023;

// The text of id Ident, whatever its resource language: at most
// LoadStrMaxChars characters, cut between two UTF-8 sequences, never inside
// one. An empty text when no entry has that id.
std::string LoadStr(int Ident);
