#include "platform/vcl/controls/folder_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <array>
#include <cstdint>
#include <cstring>

namespace vcl {
namespace {

// The changes of a folder's entries that the tree shows: entries made,
// removed, renamed, hidden or shown; and the folder itself going away. Not
// writes into files, which a scan into the folder makes all the time.
constexpr std::uint32_t kEntryChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What still matters when only folders are listed: an entry that is a
// folder, or the watched folder itself.
constexpr std::uint32_t kFolderEvents = IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

}  // namespace

FolderWatcher::Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

FolderWatcher::FolderWatcher(std::function<void()> changed)
    : changed_(std::move(changed)),
      receiver_(std::make_unique<QObject>()),
      inotify_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this] { Run(); }) {}

FolderWatcher::~FolderWatcher() {
  stop_ = true;
  const std::uint64_t one = 1;
  if (write(wake_.get(), &one, sizeof one) < 0) {
    // Without the wake-up the thread still sees the flag at its next event.
  }
  thread_.join();
}

void FolderWatcher::Watch(const std::string& folder, bool foldersOnly) {
  watched_ = folder;
  std::lock_guard lock(mutex_);
  foldersOnly_ = foldersOnly;
  if (watch_ >= 0) inotify_rm_watch(inotify_.get(), watch_);
  watch_ = folder.empty() || inotify_.get() < 0 ? -1 : inotify_add_watch(inotify_.get(), folder.c_str(), kEntryChanges);
}

void FolderWatcher::Run() {
  if (inotify_.get() < 0 || wake_.get() < 0) return;  // no watching on this host: the tree stays as listed
  std::array<pollfd, 2> fds{pollfd{inotify_.get(), POLLIN, 0}, pollfd{wake_.get(), POLLIN, 0}};
  while (!stop_) {
    if (poll(fds.data(), fds.size(), -1) < 0) continue;  // interrupted by a signal
    if (fds[0].revents & POLLIN) ReadEvents();
  }
}

void FolderWatcher::ReadEvents() {
  alignas(inotify_event) std::array<char, 16 * (sizeof(inotify_event) + 256)> buffer;
  bool relevant = false;
  for (;;) {
    const ssize_t length = read(inotify_.get(), buffer.data(), buffer.size());
    if (length <= 0) break;
    std::lock_guard lock(mutex_);
    for (ssize_t at = 0; at < length;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      // Events of a folder watched before are late news.
      if (event.wd == watch_ && (!foldersOnly_ || (event.mask & kFolderEvents) != 0)) relevant = true;
      if (event.wd == watch_ && (event.mask & IN_IGNORED)) watch_ = -1;  // the folder went away
      if (event.mask & IN_Q_OVERFLOW) relevant = true;  // changes were lost: list anew
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
  if (relevant) HandOver();
}

void FolderWatcher::HandOver() {
  if (handOverPending_.exchange(true)) return;
  QMetaObject::invokeMethod(
      receiver_.get(),
      [this] {
        handOverPending_ = false;
        changed_();
      },
      Qt::QueuedConnection);
}

}  // namespace vcl
