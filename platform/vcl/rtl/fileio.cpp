#include "platform/vcl/rtl/fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int FileCreate(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // Another holder of the lock means another program has the file: refuse it
  // before emptying it, as a file created without sharing would be refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int FileWrite(int Handle, std::span<const std::uint8_t> Buffer) {
  ssize_t n;
  do {
    n = ::write(Handle, Buffer.data(), Buffer.size());
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<int>(n);
}

void FileClose(int Handle) {
  if (Handle >= 0) ::close(Handle);
}

bool FileExists(const std::string& FileName) {
  struct stat st {};
  return ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
