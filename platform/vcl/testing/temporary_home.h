// For tests: a home folder of the test's own, with its desktop folder, so
// that the shell's folders never come from this machine's user. $HOME and
// $XDG_CONFIG_HOME point into it while the object lives.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vcl::testing {

class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary home");
    home_ = pattern;
    Keep("HOME", home_.string());
    Keep("XDG_CONFIG_HOME", (home_ / ".config").string());
    std::filesystem::create_directories(Desktop());
  }
  ~TemporaryHome() {
    for (const auto& [name, value] : kept_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const std::filesystem::path& Home() const { return home_; }
  std::filesystem::path Desktop() const { return home_ / "Desktop"; }
  // Makes the folder (and those above it) and answers its path as a text.
  std::string Folder(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path);
    return path.string();
  }
  // Names another desktop folder, as the desktop's user-dirs.dirs does.
  void NameDesktop(const std::string& relativeToHome) const {
    std::filesystem::create_directories(home_ / ".config");
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/" << relativeToHome << "\"\n";
    std::filesystem::create_directories(home_ / relativeToHome);
  }

 private:
  void Keep(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    kept_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::filesystem::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// Waits, at most `limit`, until `condition` holds, letting `pump` handle
// the window's messages meanwhile; answers whether it came to hold.
inline bool WaitFor(const std::function<bool()>& condition, const std::function<void()>& pump,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vcl::testing
