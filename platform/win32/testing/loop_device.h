// For tests and benchmarks: an image file attached as a read-only loop
// device for as long as the object lives, so that the host machine shows
// it as one more volume. Attaching needs root and loop devices; `error()`
// says why it failed.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace win32::testing {

// Runs `command` and answers its first line of output; empty when it fails.
inline std::string FirstLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[512] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  if (!got || status != 0) return {};
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Attaching, detaching and listing the host's volumes in several test
// processes at once is done one process at a time, under this lock, so
// that a process sees only the devices it attached come and go. Within a
// process the lock nests: a test may hold several loop devices at once.
class LoopDeviceLock {
 public:
  LoopDeviceLock() {
    if (holders_++ == 0) {
      fd_ = open("/tmp/tessaly-loop-devices.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
  }
  ~LoopDeviceLock() {
    if (--holders_ == 0 && fd_ >= 0) {
      close(fd_);  // releases the lock
      fd_ = -1;
    }
  }
  LoopDeviceLock(const LoopDeviceLock&) = delete;
  LoopDeviceLock& operator=(const LoopDeviceLock&) = delete;

 private:
  static inline int holders_ = 0;
  static inline int fd_ = -1;
};

class LoopDevice {
 public:
  // On the first free loop device, or on `on` ("/dev/loop3") when given.
  explicit LoopDevice(const std::string& image, const std::string& on = {}) {
    if (geteuid() != 0) {
      error_ = "loop devices need root";
    } else if (access("/dev/loop-control", F_OK) != 0) {
      error_ = "this machine has no loop devices (/dev/loop-control is missing)";
    } else {
      const std::string where = on.empty() ? "-f" : "'" + on + "'";
      device_ = FirstLineOf("losetup -r --show " + where + " '" + image + "' 2>/dev/null");
      if (device_.empty()) error_ = "losetup -r --show " + where + " failed: no free loop device or no losetup";
    }
  }
  ~LoopDevice() {
    if (!device_.empty() && std::system(("losetup -d '" + device_ + "' 2>/dev/null").c_str()) != 0)
      std::fprintf(stderr, "could not detach %s\n", device_.c_str());
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  bool attached() const { return !device_.empty(); }
  const std::string& device() const { return device_; }  // "/dev/loop3"
  const std::string& error() const { return error_; }

 private:
  LoopDeviceLock lock_;  // held from before the attach to after the detach
  std::string device_;
  std::string error_;
};

}  // namespace win32::testing
