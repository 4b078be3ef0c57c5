// Waits on a thread of its own for changes among the entries of one folder
// and hands each change over to the window thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QObject;

namespace vcl {

class FolderWatcher {
 public:
  // `changed` runs on the thread that makes the watcher (the window thread),
  // from its event processing (also from Application->ProcessMessages).
  // Changes that come while one is still waiting to be handled are one.
  explicit FolderWatcher(std::function<void()> changed);
  // Stops the thread and waits for it; a change not yet handled is dropped.
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // From now on waits on `folder` (an empty text: on nothing). The watch is
  // in place when this returns, so no change after it is missed. With
  // `foldersOnly`, files made or removed in it are no change: a scan that
  // writes into the folder does not make the tree list it again and again.
  // Window thread only.
  void Watch(const std::string& folder, bool foldersOnly = true);
  const std::string& Watched() const { return watched_; }

 private:
  // A file descriptor that closes itself.
  class Descriptor {
   public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

   private:
    int fd_;
  };

  void Run();
  void ReadEvents();
  void HandOver();

  std::function<void()> changed_;
  std::string watched_;
  // Lives on the window thread; the changes are posted to it, and posts not
  // yet delivered go with it.
  std::unique_ptr<QObject> receiver_;
  Descriptor inotify_;
  Descriptor wake_;
  std::mutex mutex_;  // guards watch_ and foldersOnly_ between Watch and the thread
  int watch_ = -1;    // the inotify watch of the folder, -1 for none
  bool foldersOnly_ = true;
  std::atomic<bool> handOverPending_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace vcl
