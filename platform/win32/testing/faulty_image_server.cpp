// For tests: serves one image file as <mountpoint>/image through FUSE, with
// byte ranges that cannot be read. A read that touches one of them fails
// with EIO as a whole, as a disk fails a command over a bad sector; every
// other read gets the image's bytes. Reads reach the server exactly as the
// kernel asks for them (no page cache of its own, nothing kept between
// opens), so a loop device attached to the served file fails just where a
// disk with those bad sectors would.
//
//   faulty_image_server IMAGE MOUNTPOINT [FIRST-LAST ...]
//
// FIRST-LAST is an inclusive range of byte offsets. The server runs in the
// foreground until the file system is unmounted or it gets SIGTERM.
#define FUSE_USE_VERSION 31

#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFile = "/image";

struct Served {
  int fd = -1;
  off_t size = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> bad;  // inclusive byte ranges
};

Served served;

bool TouchesBadBytes(std::uint64_t offset, std::uint64_t size) {
  if (size == 0) return false;
  for (const auto& [first, last] : served.bad)
    if (offset <= last && first <= offset + size - 1) return true;
  return false;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  std::memset(st, 0, sizeof *st);
  if (std::strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0555;
    st->st_nlink = 2;
    return 0;
  }
  if (std::strcmp(path, kFile) != 0) return -ENOENT;
  st->st_mode = S_IFREG | 0444;
  st->st_nlink = 1;
  st->st_size = served.size;
  return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0) return -ENOENT;
  fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
  fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
  fill(buffer, kFile + 1, nullptr, 0, fuse_fill_dir_flags{});
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  if (std::strcmp(path, kFile) != 0) return -ENOENT;
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  fi->direct_io = 1;   // each read as the kernel asks for it, not whole pages around it
  fi->keep_cache = 0;  // and nothing cached from an earlier open
  return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
  if (std::strcmp(path, kFile) != 0) return -ENOENT;
  if (TouchesBadBytes(static_cast<std::uint64_t>(offset), size)) return -EIO;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(served.fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -errno;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int>(done);
}

bool ParseRange(const char* text, std::pair<std::uint64_t, std::uint64_t>& range) {
  char* end = nullptr;
  range.first = std::strtoull(text, &end, 0);
  if (end == text || *end != '-') return false;
  const char* second = end + 1;
  range.second = std::strtoull(second, &end, 0);
  return end != second && *end == '\0' && range.first <= range.second;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IMAGE MOUNTPOINT [FIRST-LAST ...]\n", argv[0]);
    return 2;
  }
  served.fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st{};
  if (served.fd < 0 || fstat(served.fd, &st) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  served.size = st.st_size;
  for (int i = 3; i < argc; ++i) {
    std::pair<std::uint64_t, std::uint64_t> range;
    if (!ParseRange(argv[i], range)) {
      std::fprintf(stderr, "not a byte range FIRST-LAST: %s\n", argv[i]);
      return 2;
    }
    served.bad.push_back(range);
  }
  fuse_operations ops{};
  ops.getattr = GetAttr;
  ops.readdir = ReadDir;
  ops.open = Open;
  ops.read = Read;
  // Foreground, one thread; the server unmounts as it ends.
  std::string program = argv[0], foreground = "-f", single = "-s", option = "-o",
              options = "ro,fsname=faulty_image", mountpoint = argv[2];
  char* args[] = {program.data(), foreground.data(), single.data(), option.data(), options.data(), mountpoint.data()};
  return fuse_main(static_cast<int>(std::size(args)), args, &ops, nullptr);
}
