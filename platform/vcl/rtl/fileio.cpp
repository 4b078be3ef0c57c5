#include "platform/vcl/rtl/fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// A write past the process's file-size limit raises SIGXFSZ, whose default
// ends the program. Caught (rather than ignored, which programs started from
// here would inherit), the write fails with EFBIG like any failed write.
// Set up with the run-time library, before the program's own start-up, so
// that every write of the program meets it.
void OnFileSizeLimit(int) {}

struct FileSizeLimitFailsTheWrite {
  FileSizeLimitFailsTheWrite() {
    struct sigaction action {};
    action.sa_handler = OnFileSizeLimit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
  }
} const fileSizeLimitFailsTheWrite;

// Locks the new handle, then empties the file: another holder of the lock
// means another program has the file, which is refused before it is emptied,
// as a file created without sharing would be refused.
int HoldEmptied(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int FileCreate(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) return HoldEmptied(fd);
  if (errno != ELOOP) return -1;
  // The name is a symbolic link: the new file takes the link's place. O_EXCL
  // never follows a link, so one planted between the two calls makes the
  // creation fail instead of reaching where it points.
  if (::unlink(FileName.c_str()) != 0) return -1;
  const int created = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return created < 0 ? -1 : HoldEmptied(created);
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
  // The entry itself, not what a link names: a link of any kind holds the name.
  struct stat st {};
  return ::lstat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
