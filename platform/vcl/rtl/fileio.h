// The run-time library's file routines, as the scan uses them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Creates the file anew (an existing one is emptied) for reading and writing,
// held without sharing: the handle takes an exclusive lock that other
// programs asking for the file meet. A symbolic link of that name is replaced
// by the new file; what it points to is never made, emptied or written. The
// handle, or -1 when it cannot be made.
int FileCreate(const std::string& FileName);

// Writes the bytes at the file's position: the number written, or -1 when the
// system reports the write as failed. A write past the process's file-size
// limit is such a failure (EFBIG); it does not end the program.
int FileWrite(int Handle, std::span<const std::uint8_t> Buffer);

void FileClose(int Handle);

// True only for an existing file of exactly that name that is not a folder.
// A symbolic link is such a file, whatever it points to (nothing, a file or a
// folder): the name is taken, and writing to it would go elsewhere.
bool FileExists(const std::string& FileName);
