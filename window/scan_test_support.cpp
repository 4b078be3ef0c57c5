/*
 * Sets up a scan test from end to end and lets it act on the window in the middle of a read. The
 * fixture makes a temporary destination, starts the disk module and records dialogs; Insert then
 * adds the card drive and creates the form, and Scan starts the run. A read hook given to Insert
 * can call PostClick or PostClose, which queue the action and hold the read up until the window is
 * due to pump. File, Files and SameBytes then check what was written.
 */
#include "window/scan_test_support.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

#include "disk/ldiskio_state.h"
#include "platform/vcl/base/repaint.h"
#include <chrono>
#include <thread>
#include <cstdlib>

namespace scantest {
FileWriteLimit::FileWriteLimit(std::uint64_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes; the hard limit is written back as read, so the destructor can
  // raise the soft one again without privileges.
  previous_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileWriteLimit::~FileWriteLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The user acts while a read is under way; the read lasts until the window
// is due to look at its messages again, so it handles them next.
void WhileTheReadTakesItsTime() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Five seconds bound the wait if the pump never falls due. The loop only sleeps and does not
  // handle the queued action itself.
  while (!vcl::PumpDue() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void PostClick(TButton& button) {
  // The button is captured by reference, so it must outlive the queued call.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&button] { button.Click(); }, Qt::QueuedConnection);
  WhileTheReadTakesItsTime();
}

void PostClose(TForm& form) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&form] { form.Close(); }, Qt::QueuedConnection);
  WhileTheReadTakesItsTime();
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // If one string is a prefix of the other, the offset is the shorter length: 512 bytes against
  // 1024 give byte 512, sector 1.
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; first difference at byte " << at << " (sector "
                                       << at / kSector << ")";
}

void ScanFixture::SetUp() {
  char pattern[] = "/tmp/tessaly-scan-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dest_ = pattern;
  LDiskIOInit();
  answerer_ = std::make_unique<modal::ScopedAnswerer>([this](const modal::Request& r) {
    dialogs_.push_back({r.caption, r.text});
    // Only these confirmations use up an entry of answers_; other requests are recorded too but
    // get their default.
    if (r.origin == modal::Origin::MessageDialog && r.caption == "Confirm") {
      if (answers_.empty()) return static_cast<int>(mrNo);
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return r.defaultAnswer;
  });
}

void ScanFixture::TearDown() {
  LDiskIOResetForTesting();
  answerer_.reset();
  fs::remove_all(dest_);
}

TMainForm& ScanFixture::Insert(const Card& card, std::vector<win32::SectorFault> faults,
                               std::function<void(std::uint64_t)> readHook) {
  win32::DescribedDrive drive{.letter = 'E', .type = DRIVE_REMOVABLE};
  drive.medium = readHook ? std::make_shared<HookedBytes>(card.Bytes(), std::move(readHook))
                          : win32::MemoryBytes(card.Bytes());
  drive.badSectors = std::move(faults);
  machine_.AddDrive(std::move(drive));
  Application->CreateForm(MainForm);
  form_ = MainForm;
  const int index = form_->ListBoxDrives->Items().IndexOf("E:");
  EXPECT_GE(index, 0);
  form_->ListBoxDrives->SetItemIndex(index);
  form_->ListBoxDrivesClick(form_->ListBoxDrives);
  form_->EditDestPath->SetText(dest_.string());
  return *form_;
}

void ScanFixture::Scan() { form_->ButtonStart->Click(); }

std::string ScanFixture::File(const std::string& name) const {
  std::ifstream in(dest_ / name, std::ios::binary);
  // This check is not fatal: a missing file fails the test, and the caller still gets an empty
  // string.
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> ScanFixture::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dest_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace scantest
