/*
 * Builds the folders that a tree shows from the file system, the environment and the mount table.
 * ShellFolderForRoot turns a root's text into a ShellFolder, ShellChildren lists what lies under
 * one, and the folders it returns can be passed to it in turn to go deeper. HasShellChildren uses
 * the same filter, Listed, so that the two agree. No state is kept between calls, and errors in
 * reading the disk count as "nothing there", through error codes instead of exceptions.
 */
#include "platform/vcl/controls/shell_folders.h"

#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/vcl/base/qt_bridge.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

// The last part of the path, "data" for "/srv/data". "/" has no last part and stands for itself.
std::string NameOf(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return name.empty() ? path : name;
}

std::string HomePath() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

// /proc/self/mounts writes a blank in a mount point as \040.
std::string UnescapeMountPoint(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash; they are read as an octal number, so \040 is 32,
    // a blank. The extra step of 3 skips them.
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// The media mounted where the desktop mounts them: the computer's drives.
std::vector<ShellFolder> MountedMedia() {
  std::vector<ShellFolder> media;
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point;
    // Only mounts of a /dev/ device count, which leaves out kernel file systems such as proc.
    if (!(fields >> device >> point) || device.rfind("/dev/", 0) != 0) continue;
    // Unescaped first, since the path is compared and later opened under its real name.
    point = UnescapeMountPoint(point);
    const bool mediaPlace = point.rfind("/media/", 0) == 0 || point.rfind("/mnt/", 0) == 0 ||
                            point.rfind("/run/media/", 0) == 0;
    if (!mediaPlace) continue;
    ShellFolder f = FileSystemFolder(point);
    f.renamable = false;
    // A place mounted twice has two lines in the table but becomes one drive.
    if (std::none_of(media.begin(), media.end(), [&](const ShellFolder& m) { return m.parsingName == point; }))
      media.push_back(std::move(f));
  }
  return media;
}

bool Listed(const fs::directory_entry& entry, ShellListing listing) {
  const std::string name = entry.path().filename().string();
  if (!listing.hidden && !name.empty() && name.front() == '.') return false;
  std::error_code ec;
  // is_directory follows links, so a link to a folder passes as a folder; a failed check counts as
  // no folder.
  return listing.nonFolders || entry.is_directory(ec);
}

bool LessIgnoringCase(const ShellFolder& a, const ShellFolder& b) {
  // Compares byte by byte in lower case. The casts matter: tolower is undefined for negative char
  // values, which bytes beyond ASCII may have.
  return std::lexicographical_compare(
      a.displayName.begin(), a.displayName.end(), b.displayName.begin(), b.displayName.end(),
      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y)); });
}

std::vector<ShellFolder> Entries(const std::string& path, ShellListing listing) {
  std::vector<ShellFolder> entries;
  std::error_code ec;
  // A folder that can't be opened yields no entries; an error midway keeps those read so far.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (Listed(*it, listing)) entries.push_back(FileSystemFolder(it->path().string()));
  std::sort(entries.begin(), entries.end(), LessIgnoringCase);
  return entries;
}

}  // namespace

std::string DesktopFolderPath() {
  return FromQString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

ShellFolder DesktopShellFolder() {
  return {.kind = ShellFolderKind::Desktop, .parsingName = DesktopFolderPath(), .displayName = "Desktop",
          .renamable = false};
}

ShellFolder ComputerShellFolder() {
  return {.kind = ShellFolderKind::Computer, .parsingName = std::string(ComputerParsingName),
          .displayName = "Computer", .renamable = false};
}

ShellFolder FileSystemFolder(std::string path) {
  ShellFolder f{.kind = ShellFolderKind::FileSystem, .parsingName = std::move(path), .displayName = {},
                .renamable = true};
  // Read from f, as path has been moved away by now.
  f.displayName = NameOf(f.parsingName);
  f.renamable = f.parsingName != "/";
  return f;
}

std::optional<ShellFolder> ShellFolderForRoot(std::string_view root) {
  if (root == "rfDesktop") return DesktopShellFolder();
  if (root == "rfMyComputer") return ComputerShellFolder();
  if (root == "rfPersonal") return FileSystemFolder(HomePath());
  std::error_code ec;
  // Only the absolute path of an existing folder is taken; a relative one gives nullopt.
  if (!root.empty() && root.front() == '/' && fs::is_directory(root, ec)) return FileSystemFolder(std::string(root));
  return std::nullopt;
}

std::vector<ShellFolder> ShellChildren(const ShellFolder& folder, ShellListing listing) {
  switch (folder.kind) {
    case ShellFolderKind::Computer: {
      ShellFolder root = FileSystemFolder("/");
      root.displayName = "File System";
      std::vector<ShellFolder> drives{root};
      for (ShellFolder& m : MountedMedia()) drives.push_back(std::move(m));
      return drives;
    }
    case ShellFolderKind::Desktop: {
      std::vector<ShellFolder> children;
      std::error_code ec;
      if (const std::string home = HomePath(); !home.empty() && fs::is_directory(home, ec)) {
        ShellFolder h = FileSystemFolder(home);
        h.displayName = "Home";
        h.renamable = false;
        children.push_back(std::move(h));
      }
      children.push_back(ComputerShellFolder());
      for (ShellFolder& e : Entries(folder.parsingName, listing)) children.push_back(std::move(e));
      return children;
    }
    case ShellFolderKind::FileSystem: return Entries(folder.parsingName, listing);
  }
  return {};
}

bool HasShellChildren(const ShellFolder& folder, ShellListing listing) {
  // The computer holds at least "/" and the desktop at least the computer, so neither needs a look
  // at the disk.
  if (folder.kind != ShellFolderKind::FileSystem) return true;
  std::error_code ec;
  for (fs::directory_iterator it(folder.parsingName, ec), end; !ec && it != end; it.increment(ec))
    if (Listed(*it, listing)) return true;
  return false;
}

bool ShellFolderExists(const ShellFolder& folder) {
  if (folder.kind == ShellFolderKind::Computer) return true;
  std::error_code ec;
  return fs::exists(folder.parsingName, ec);
}

bool ShellFolderHolds(const ShellFolder& folder, std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (folder.kind == ShellFolderKind::Computer) return true;
  std::string_view base = folder.parsingName;
  if (base.empty()) return false;
  if (path == base) return true;
  if (base.back() == '/') return path.substr(0, base.size()) == base;
  // The next character has to be a slash: "/srv/data" holds "/srv/data/a" but not "/srv/database".
  // A base that ends in a slash, such as "/", needs only the prefix test above.
  return path.size() > base.size() && path.substr(0, base.size()) == base && path[base.size()] == '/';
}

}  // namespace vcl
