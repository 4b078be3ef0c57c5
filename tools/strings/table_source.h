// The string table's blocks together: their ids apart, and the C++ source
// that holds them.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tools/strings/block_file.h"

// Appends an error for every two blocks whose ids (Base + 0 to Base + 29)
// overlap, so that every id belongs to one block alone.
void CheckBlocksApart(std::span<const StringBlock> Blocks, std::vector<std::string>& Errors);

// Writes the source of StringTable() (declared in resources/strings/string_table.h):
// every text of every block, ordered by id.
void WriteTableSource(std::span<const StringBlock> Blocks, std::ostream& Out);

// Text as the body of a C++ string literal: quote and backslash escaped, every
// byte outside printable ASCII as a three-digit octal escape (which, unlike a
// hex escape, cannot swallow the characters after it).
std::string CppLiteralBody(std::string_view Text);
