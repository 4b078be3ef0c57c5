// Output file names: destination + prefix + number + "." + file kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Beyond this many names passed over, a beginning tries one name only.
inline constexpr std::int32_t NameOffsetLimit = 100000;

// Forms the name for the beginning numbered NameOffset + ImagesFound, passing
// on to the next number while a file of that name exists (each raising
// NameOffset) until NameOffset passes NameOffsetLimit. Answers whether the
// name it ended on exists.
bool SearchFileName(std::string_view DestPath, std::string_view Prefix, std::int32_t ImagesFound,
                    std::string_view Kind, std::int32_t& NameOffset, std::string& FileName);
