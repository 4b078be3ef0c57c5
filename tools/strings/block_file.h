// One language block of the string table, read from its text file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A block's texts are the ids Base + 0 to Base + LastOffset.
inline constexpr int LastOffset = 29;
// Offsets 0 to LastRequiredOffset must be in every block; the last may be left out.
inline constexpr int LastRequiredOffset = 28;
// Ids from here up belong to the class library.
inline constexpr int FirstLibraryId = 65296;

struct StringBlock {
  std::string FileName;
  std::string LanguageName;
  int Base = 0;
  int ResourceLanguage = 0;
  std::map<int, std::string> Texts;  // offset -> UTF-8 text
};

// Reads one block file. Every fault found is appended to Errors as
// "FileName:line: message" (or "FileName: message" when it has no line);
// the answer is empty when there was any.
std::optional<StringBlock> ParseBlockFile(std::string_view FileName, std::string_view Content,
                                          std::vector<std::string>& Errors);
