// The shell's folders on this host, as the folder tree shows them: the
// desktop on top, under it the home folder, the computer (the root of the
// file system and the mounted media) and the desktop folder's own folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

enum class ShellFolderKind { Desktop, Computer, FileSystem };

struct ShellFolder {
  ShellFolderKind kind = ShellFolderKind::FileSystem;
  // The shell's parsing name: the full path for a folder of the file system
  // and for the desktop (the user's desktop folder); "computer:///" for the
  // computer, which is no folder of the file system.
  std::string parsingName;
  std::string displayName;
  // Whether the user may rename it in place (a plain folder, not the root of
  // the file system or of a medium).
  bool renamable = false;
};

inline constexpr std::string_view ComputerParsingName = "computer:///";

struct ShellListing {
  bool nonFolders = false;  // list files too
  bool hidden = false;      // list entries whose names begin with a dot
};

// The user's desktop folder as the desktop names it (XDG_DESKTOP_DIR in the
// user's user-dirs.dirs, else $HOME/Desktop), read anew at every call.
std::string DesktopFolderPath();

ShellFolder DesktopShellFolder();
ShellFolder ComputerShellFolder();
// A folder of the file system by its full path.
ShellFolder FileSystemFolder(std::string path);

// A tree's Root: "rfDesktop", "rfMyComputer", "rfPersonal" (the home
// folder) or the full path of a folder; nothing for any other text.
std::optional<ShellFolder> ShellFolderForRoot(std::string_view root);

// What the folder holds, in the shell's order: the desktop's virtual
// folders first, then the entries by name, letter case ignored. A folder
// that cannot be read holds nothing.
std::vector<ShellFolder> ShellChildren(const ShellFolder& folder, ShellListing listing);
// Whether ShellChildren would answer anything; stops at the first entry.
bool HasShellChildren(const ShellFolder& folder, ShellListing listing);

// Whether the folder still exists (the computer always does).
bool ShellFolderExists(const ShellFolder& folder);

// Whether `path` lies inside the file-system folder `folder` (or is it);
// the computer holds every absolute path.
bool ShellFolderHolds(const ShellFolder& folder, std::string_view path);

}  // namespace vcl
