// For tests: an image file served through FUSE by faulty_image_server, with
// byte ranges that fail to read, mounted on an empty folder for as long as
// the object lives. `file()` is the served image; attach it as a loop
// device to have a volume with bad sectors. Mounting needs /dev/fuse and
// the server (built where libfuse3 is); `error()` says why it failed.
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace win32::testing {

struct ByteRange {
  std::uint64_t first, last;  // inclusive
};

class FaultyImageMount {
 public:
  FaultyImageMount(const std::string& server, const std::string& image, const std::string& folder,
                   const std::vector<ByteRange>& unreadable)
      : folder_(folder) {
    if (server.empty()) {
      error_ = "the FUSE test server was not built (libfuse3-dev missing when configuring)";
      return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      error_ = "this machine has no usable FUSE device (/dev/fuse)";
      return;
    }
    std::vector<std::string> args = {server, image, folder};
    for (const ByteRange& r : unreadable) args.push_back(std::to_string(r.first) + "-" + std::to_string(r.last));
    struct stat before{};
    if (stat(folder.c_str(), &before) != 0) {
      error_ = "no folder " + folder + " to mount on";
      return;
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    server_ = fork();
    if (server_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (server_ < 0) {
      error_ = "cannot start the FUSE test server";
      return;
    }
    // Mounted once the folder is the root of another file system.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      struct stat now{};
      if (stat(folder.c_str(), &now) == 0 && now.st_dev != before.st_dev) {
        mounted_ = true;
        return;
      }
      int status = 0;
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        error_ = "the FUSE test server ended without mounting (" +
                 (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status))) +
                 "; see its message above)";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error_ = "the FUSE test server did not mount " + folder + " within 10 s";
  }

  // The server unmounts as it ends; a mount that outlives it is taken down here.
  ~FaultyImageMount() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  FaultyImageMount(const FaultyImageMount&) = delete;
  FaultyImageMount& operator=(const FaultyImageMount&) = delete;

  bool mounted() const { return mounted_; }
  std::string file() const { return folder_ + "/image"; }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  pid_t server_ = -1;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace win32::testing
