// The scan on described machines: what lands in the destination folder, what
// the window shows, and how every kind of end leaves it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "disk/ldiskio_state.h"
#include "platform/vcl/rtl/memory.h"
#include "window/scan_test_support.h"

namespace scantest {
namespace {

// Completed, cancelled and failed scans are all held to this one state, so a new way of ending the
// scan has to restore the controls too.
void ExpectControlsAfterTheScan(const TMainForm& f) {
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
  EXPECT_EQ(f.ProgressBar->Position(), 0);
  EXPECT_EQ(f.LabelInfoCurrentSector->Caption(), "");
  EXPECT_TRUE(f.ButtonStart->Enabled());
  EXPECT_FALSE(f.ButtonCancel->Enabled());
  EXPECT_TRUE(f.ListBoxDrives->Enabled());
  EXPECT_FALSE(f.Animate1->Visible());
  EXPECT_FALSE(f.Animate1->Active());
}

using CardScan = ScanFixture;

// Chunks of 7 split the 40 sectors into 0-6, 7-13 and so on, with 35-39 as a short last one. A
// file runs from its beginning up to the next beginning or the drive's end, across chunk borders:
// image3 takes 28 sectors, 11 to 38.
TEST_F(CardScan, CarvesEveryBeginningIntoANumberedFileOfWholeSectors) {
  Card card(40);
  card.Jpg(3);
  card.Png(10);
  card.Crw(11);  // two beginnings in a row: a file of one sector
  card.Jpg(39);  // a beginning in the last sector
  TMainForm& f = Insert(card);
  f.SpinEditSecAtOnce->SetValue(7);  // chunks that do not divide the drive
  Scan();

  EXPECT_EQ(Files(), (std::vector<std::string>{"image1.JPG", "image2.PNG", "image3.CRW", "image4.JPG"}));
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(3, 10)));  // sectors 0-2 are written nowhere
  EXPECT_TRUE(SameBytes(File("image2.PNG"), card.Sectors(10, 11)));
  EXPECT_TRUE(SameBytes(File("image3.CRW"), card.Sectors(11, 39)));
  EXPECT_TRUE(SameBytes(File("image4.JPG"), card.Sectors(39, 40)));
  EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "4");
  EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "0");
  EXPECT_TRUE(dialogs_.empty());
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, ReadsInChunksOfTheSettingAndNeverPastTheDrive) {
  Card card(10);
  card.Jpg(0);
  TMainForm& f = Insert(card);
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 10)));
  // 4 + 4 + 2 sectors: three reads of the volume.
  EXPECT_EQ(machine_.Count("ReadFile"), 3);

  // More sectors at once than the drive has: one chunk of the whole drive.
  std::filesystem::remove(dest_ / "image1.JPG");
  f.SpinEditSecAtOnce->SetMaxValue(4000);
  f.SpinEditSecAtOnce->SetValue(4000);
  // Without this the three reads of the first scan would be counted again and give 4.
  machine_.events.clear();
  Scan();
  EXPECT_EQ(machine_.Count("ReadFile"), 1);
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 10)));
}

// A typed count is held within 1 and what the buffer holds, at most 65,535
// (a read's count is 16 bits). Seen in the read errors: with no retries a
// chunk that holds the bad sector fails, and the scan moves on by one sector
// at a time until a chunk begins at it, so the errors are the bad sector's
// place in its chunk, plus one.
TEST_F(CardScan, ATypedSectorsAtOnceIsHeldWithinTheBufferAndTheReadsCount) {
  struct Row {
    const char* typed;
    DWORD bytesPerSector;
    std::size_t sectors;
    std::uint64_t bad;
    int errors;  // (bad % chunk) + 1
  };
  const Row rows[] = {
      {"7", 512, 12, 9, 3},                     // chunks of 7
      {"0", 512, 12, 9, 1},                     // of 1
      {"-5", 512, 12, 9, 1},                    // of 1
      {"5000", 512, 4100, 4050, 51},            // of 4000, all the buffer holds
      {"100000", 16, 70000, 65600, 66},         // of 65,535 tiny sectors
  };
  TMainForm& f = Insert(Card(1));
  win32::DescribedDrive& drive = *machine_.FindDrive('E');
  f.SpinEditRetryCount->SetValue(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    LDiskIOResetForTesting();  // a new medium: the volume's handle and its sector size go
    LDiskIOInit();
    drive.bytesPerSector = row.bytesPerSector;
    drive.medium = win32::MemoryBytes(std::vector<std::uint8_t>(row.sectors * row.bytesPerSector, 0x5A));
    drive.badSectors = {{row.bad}};
    f.ListBoxDrivesClick(f.ListBoxDrives);
    ASSERT_EQ(f.FDriveInfo.TotalSectors, row.sectors);
    f.SpinEditSecAtOnce->SetText(row.typed);  // typed: the spin edit has not bounded it yet
    Scan();
    EXPECT_EQ(f.LabelInfoReadErrors->Caption(), std::to_string(row.errors));
    ExpectControlsAfterTheScan(f);
  }
}

TEST_F(CardScan, UnreadableSectorGoesIntoItsFileAsZerosAfterEveryRetry) {
  struct Row {
    const char* retries;
    int attemptsOnTheBadChunk;
  };
  // Typed: a negative value acts as 0, and text past the 32 bits of the
  // spin edit's value is no number, which reads as its minimum, 0.
  for (const Row row : {Row{"0", 1}, Row{"1", 2}, Row{"-3", 1}, Row{"99999999999", 1}}) {
    SCOPED_TRACE(row.retries);
    std::filesystem::remove_all(dest_);
    std::filesystem::create_directory(dest_);
    Card card(12);
    card.Jpg(0);
    TMainForm& f = Insert(card, {{.sector = 4}});
    f.SpinEditSecAtOnce->SetValue(4);
    f.SpinEditRetryCount->SetValue(0);
    f.SpinEditRetryCount->SetText(row.retries);
    Scan();
    // Chunks 0-3, then 4-7 fails: only sector 4 (as zeros), then 5-8 and 9-11.
    std::string expected = card.Sectors(0, 4) + std::string(kSector, '\0') + card.Sectors(5, 12);
    EXPECT_TRUE(SameBytes(File("image1.JPG"), expected));
    EXPECT_EQ(f.LabelInfoReadErrors->Caption(), std::to_string(row.attemptsOnTheBadChunk));
    EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "1");
    machine_.events.clear();
    ExpectControlsAfterTheScan(f);
  }
}

// Sectors 4 and 8 never read. Chunk 4-7 fails three times at 4; chunks 5-8,
// 6-9 and 7-10 fail once each at 8 before their first sector reads alone;
// chunk 8-11 fails three times again: each chunk has its own retries.
TEST_F(CardScan, TheReadErrorLabelCountsEveryFailedAttempt) {
  Card card(12);
  card.Jpg(0);
  TMainForm* form = nullptr;
  std::vector<std::string> shownAtTheBadSectors;
  TMainForm& f = Insert(card, {{.sector = 4}, {.sector = 8}}, [&](std::uint64_t offset) {
    if ((offset == 4 * kSector || offset == 8 * kSector) && form)
      shownAtTheBadSectors.push_back(form->LabelInfoReadErrors->Caption());
  });
  form = &f;
  f.SpinEditSecAtOnce->SetValue(4);
  f.SpinEditRetryCount->SetValue(2);
  Scan();
  shownAtTheBadSectors.push_back(f.LabelInfoReadErrors->Caption());
  EXPECT_EQ(shownAtTheBadSectors, (std::vector<std::string>{"0", "1", "2", "6", "7", "8", "9"}));
}

TEST_F(CardScan, TheCurrentSectorAndTheBarFollowTheScan) {
  Card card(10);
  card.Jpg(0);
  TMainForm* form = nullptr;
  std::vector<std::pair<std::string, int>> shownAtEachRead;
  TMainForm& f = Insert(card, {}, [&](std::uint64_t) {
    if (form) shownAtEachRead.emplace_back(form->LabelInfoCurrentSector->Caption(), form->ProgressBar->Position());
  });
  form = &f;
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  EXPECT_EQ(shownAtEachRead, (std::vector<std::pair<std::string, int>>{{"", 0}, {"3", 30}, {"7", 70}}));
}

// The chunk is zero-filled once, before its first attempt: what a failed
// attempt brought stays for the retries that bring nothing.
TEST_F(CardScan, WhatAFailedAttemptBroughtStandsWhenTheRetriesBringNothing) {
  Card card(12);
  card.Jpg(0);
  // The chunk 4-7 reads short, ending at sector 5, so sector 4 came; from
  // then on sector 4 fails every read.
  TMainForm& f = Insert(card, {}, [this](std::uint64_t offset) {
    if (offset == 4 * kSector) machine_.FindDrive('E')->badSectors = {{4}};
  });
  machine_.FindDrive('E')->shortReadAt = 5 * kSector;
  f.SpinEditSecAtOnce->SetValue(4);
  f.SpinEditRetryCount->SetValue(2);
  Scan();
  // 4-7: short, then two failed retries of 4; 5-8: nothing, two retries; then 6-9, 10-11.
  EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "6");
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 5) + std::string(kSector, '\0') + card.Sectors(6, 12)));
}

// The fault at sector 6 clears after one failure, which the read of 4-7 uses up. The retry yields
// sector 4 alone and the scan goes on at 5, so the PNG there is found at the head of the next
// chunk and image1 ends after five sectors.
TEST_F(CardScan, ARetryThatSucceedsProcessesTheChunksFirstSectorOnly) {
  Card card(12);
  card.Jpg(0);
  card.Png(5);  // inside the chunk whose first attempt fails
  TMainForm& f = Insert(card, {{.sector = 6, .failures = 1}});
  f.SpinEditSecAtOnce->SetValue(4);
  f.SpinEditRetryCount->SetValue(1);
  Scan();
  // 0-3; 4-7 fails at 6; 4 alone succeeds; then 5-8 reads whole (6 is good now).
  EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "1");
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 5)));
  EXPECT_TRUE(SameBytes(File("image2.PNG"), card.Sectors(5, 12)));
}

// The offset gained by passing over names stays for the rest of the scan. Numbers 1 and 2 are
// taken, so the offset becomes 2 and the first beginning gets 1 + 2 = 3; the next two get 2 + 2 =
// 4 and 3 + 2 = 5, the CRW too, although image1.CRW is free.
TEST_F(CardScan, ExistingNamesArePassedOverButOnlyForTheSameKind) {
  std::ofstream(dest_ / "image1.JPG") << "older";
  std::ofstream(dest_ / "image2.JPG") << "older";
  std::ofstream(dest_ / "image1.CRW.txt") << "not a clash";
  Card card(6);
  card.Jpg(0);
  card.Jpg(2);
  card.Crw(4);
  TMainForm& f = Insert(card);
  Scan();
  EXPECT_TRUE(SameBytes(File("image1.JPG"), "older"));
  EXPECT_TRUE(SameBytes(File("image3.JPG"), card.Sectors(0, 2)));
  EXPECT_TRUE(SameBytes(File("image4.JPG"), card.Sectors(2, 4)));
  EXPECT_TRUE(SameBytes(File("image5.CRW"), card.Sectors(4, 6)));
  EXPECT_TRUE(dialogs_.empty());

  // A second scan into the same folder passes over its own earlier files; a
  // CRW takes number 1 while only JPGs hold it.
  std::filesystem::remove_all(dest_);
  std::filesystem::create_directory(dest_);
  std::ofstream(dest_ / "image1.JPG") << "older";
  Card crw(2);
  crw.Crw(0);
  machine_.FindDrive('E')->medium = win32::MemoryBytes(crw.Bytes());
  f.ListBoxDrivesClick(nullptr);
  Scan();
  EXPECT_TRUE(SameBytes(File("image1.CRW"), crw.Sectors(0, 2)));
}

TEST_F(CardScan, TheOverwriteQuestionComesOnlyWhenEveryNumberIsTaken) {
  // Numbers 1 to 100001 (100000 passed over for the first beginning) all exist;
  // 100001 is longer than what replaces it, 100005 is a link to a file elsewhere.
  const fs::path elsewhere = dest_ / "elsewhere";
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere / "kept") << "someone else's file";
  for (int n = 1; n <= 100004; ++n) std::ofstream(dest_ / ("image" + std::to_string(n) + ".JPG"));
  std::ofstream(dest_ / "image100001.JPG") << std::string(3 * kSector, 'o');
  fs::create_symlink(elsewhere / "kept", dest_ / "image100005.JPG");
  Card card(6);
  card.Jpg(0);
  card.Jpg(2);
  card.Jpg(4);
  TMainForm& f = Insert(card);
  answers_ = {mrYes, mrNo, mrYes};
  Scan();
  ASSERT_EQ(dialogs_.size(), 3u);
  EXPECT_EQ(dialogs_[0].caption, "Confirm");
  EXPECT_EQ(dialogs_[0].text,
            "File " + (dest_ / "image100001.JPG").string() + " already exists. Do you want to overwrite it?");
  EXPECT_EQ(dialogs_[1].text,
            "File " + (dest_ / "image100003.JPG").string() + " already exists. Do you want to overwrite it?");
  EXPECT_EQ(dialogs_[2].text,
            "File " + (dest_ / "image100005.JPG").string() + " already exists. Do you want to overwrite it?");
  EXPECT_TRUE(SameBytes(File("image100001.JPG"), card.Sectors(0, 2)));  // Yes replaced it, none of its longer past left
  EXPECT_TRUE(SameBytes(File("image100003.JPG"), ""));                  // No left it, and dropped sectors 2-3
  // Yes put a file in the link's place and left the file it pointed to alone.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dest_ / "image100005.JPG")));
  EXPECT_TRUE(SameBytes(File("image100005.JPG"), card.Sectors(4, 6)));
  EXPECT_TRUE(SameBytes(File("elsewhere/kept"), "someone else's file"));
  EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "3");
}

TEST_F(CardScan, LinksNamedLikeTheNextFilesArePassedOverAndNothingGoesThroughThem) {
  // Planted by another user of a folder that others can write into.
  const fs::path elsewhere = dest_ / "elsewhere";
  fs::create_directories(elsewhere / "folder");
  std::ofstream(elsewhere / "file") << "someone else's file";
  fs::create_symlink(elsewhere / "never made", dest_ / "image1.JPG");
  fs::create_symlink(elsewhere / "file", dest_ / "image2.JPG");
  fs::create_symlink(elsewhere / "folder", dest_ / "image3.JPG");
  Card card(4);
  card.Jpg(0);
  card.Jpg(2);
  TMainForm& f = Insert(card);
  Scan();
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_TRUE(SameBytes(File("image4.JPG"), card.Sectors(0, 2)));
  EXPECT_TRUE(SameBytes(File("image5.JPG"), card.Sectors(2, 4)));
  for (const char* link : {"image1.JPG", "image2.JPG", "image3.JPG"})
    EXPECT_TRUE(fs::is_symlink(dest_ / link)) << link;
  EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "never made")));
  EXPECT_TRUE(SameBytes(File("elsewhere/file"), "someone else's file"));
  EXPECT_TRUE(fs::is_empty(elsewhere / "folder"));
  EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "2");
}

TEST_F(CardScan, ADestinationThatDoesNotExistEndsTheScanAfterAWarning) {
  Card card(8);
  card.Jpg(2);
  card.Jpg(5);
  TMainForm& f = Insert(card);
  // The trailing slash must not be doubled: the expected name has one separator, as it has when
  // Insert sets the folder without a slash.
  f.EditDestPath->SetText((dest_ / "missing").string() + "/");
  Scan();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].caption, "Warning");
  EXPECT_EQ(dialogs_[0].text, "Could not create destination file: " + (dest_ / "missing" / "image1.JPG").string() + "!");
  EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "1");
  EXPECT_EQ(machine_.Count("ReadFile"), 3);  // sectors 0, 1 and 2, one at a time; nothing after
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, AnEmptyDestinationIsRefusedBeforeAnythingIsRead) {
  Card card(4);
  card.Jpg(0);
  TMainForm& f = Insert(card);
  f.EditDestPath->SetText("");
  Scan();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].text, "Please choose a destination folder.");
  EXPECT_EQ(machine_.Count("ReadFile"), 0);
  EXPECT_TRUE(f.ButtonStart->Enabled());
}

TEST_F(CardScan, AFullDiskStopsTheScanAndKeepsWhatWasWritten) {
  Card card(8);
  card.Jpg(0);
  TMainForm& f = Insert(card);
  f.SpinEditSecAtOnce->SetValue(8);
  FileWriteLimit limit(3 * kSector);  // the file system takes three sectors
  Scan();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].text, "Could not write to destination file: " + (dest_ / "image1.JPG").string() + "!");
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 3)));
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, ADriveOfNoSectorsChangesNothing) {
  TMainForm& f = Insert(Card(0));
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
  EXPECT_TRUE(f.ButtonStart->Enabled());
  // A mark that a scan would overwrite once it starts counting; finding it unchanged shows that
  // Start returned before that.
  f.LabelInfoReadErrors->SetCaption("7");
  Scan();
  EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "7");
  EXPECT_EQ(machine_.Count("ReadFile"), 0);
  EXPECT_TRUE(Files().empty());
}

// The fault lies in sector 5, so sector 4 can be read by itself: the file ends with its real
// bytes, not zeros, and the failed read of 4-7 is the only error counted. Sectors 5 to 11 are left
// out.
TEST_F(CardScan, CancelDuringRetriesFinishesTheChunksFirstSector) {
  Card card(12);
  card.Jpg(0);
  // Stays null until Insert returns, so a read made while the window is being built posts no
  // click. The hook holds the variable by reference and is armed by the later assignment.
  TMainForm* form = nullptr;
  // The click arrives while the failing read of chunk 4-7 runs.
  TMainForm& f = Insert(card, {{.sector = 5}}, [&](std::uint64_t offset) {
    if (offset == 4 * kSector && form) PostClick(*form->ButtonCancel);
  });
  form = &f;
  f.SpinEditSecAtOnce->SetValue(4);
  f.SpinEditRetryCount->SetValue(2);
  Scan();
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 5)));  // sector 4 was still written
  EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "1");
  EXPECT_TRUE(f.FCancel);
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, CancelBetweenSectorsStillWritesTheSectorInHand) {
  Card card(12);
  card.Jpg(0);
  TMainForm* form = nullptr;
  TMainForm& f = Insert(card, {}, [&](std::uint64_t offset) {
    if (offset == 4 * kSector && form) PostClick(*std::exchange(form, nullptr)->ButtonCancel);
  });
  form = &f;
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 5)));
  Scan();  // the next scan runs to the drive's end
  EXPECT_TRUE(SameBytes(File("image2.JPG"), card.Sectors(0, 12)));
}

TEST_F(CardScan, ClosingTheWindowEndsTheScanAndThenTheProgram) {
  Card card(12);
  card.Jpg(0);
  TMainForm* form = nullptr;
  TMainForm& f = Insert(card, {}, [&](std::uint64_t offset) {
    if (offset == 4 * kSector && form) PostClose(*form);
  });
  form = &f;
  // The first form an application creates becomes its main form, and closing that one ends the
  // program. After another case in the same process this form would be a later one.
  ASSERT_EQ(Application->MainForm(), &f) << "needs a process of its own, as ctest gives each case";
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  EXPECT_TRUE(f.FCancel);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 5)));  // closed by the clean-up, whole
}

TEST_F(CardScan, AnErrorInsideTheLoopEndsTheScanSilentlyAndKeepsTheFile) {
  Card card(12);
  card.Jpg(0);
  // Chunks 0-3 and 4-7 are written before the read at sector 8 throws, so eight sectors must
  // survive. The empty dialog list rules out that the exception reached the standard error box.
  TMainForm& f = Insert(card, {}, [](std::uint64_t offset) {
    if (offset == 8 * kSector) throw Exception("the card reader went away");
  });
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 8)));
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, WithoutTheClipTheScanRunsAndTheAnimationStaysHidden) {
  // Taken away before Insert, because the window is built there; the destructor puts the clip back
  // for later cases.
  WithoutTheClip lost;
  Card card(6);
  card.Jpg(1);
  TMainForm& f = Insert(card);
  // Starts as true so that the test fails if no read reaches the hook.
  bool shownDuringTheScan = true;
  TMainForm* form = &f;
  f.ProgressBar->SetPosition(0);
  machine_.FindDrive('E')->medium = std::make_shared<HookedBytes>(card.Bytes(), [&](std::uint64_t) {
    shownDuringTheScan = form->Animate1->Visible();
  });
  Scan();
  EXPECT_FALSE(shownDuringTheScan);
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(1, 6)));
  EXPECT_TRUE(dialogs_.empty());
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, TheAnimationPlaysDuringTheScan) {
  Card card(4);
  card.Jpg(0);
  TMainForm* form = nullptr;
  bool playing = false;
  TMainForm& f = Insert(card, {}, [&](std::uint64_t) {
    if (form) playing = form->Animate1->Visible() && form->Animate1->Active();
  });
  form = &f;
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
  Scan();
  EXPECT_TRUE(playing);
  ExpectControlsAfterTheScan(f);
}

TEST_F(CardScan, NoScanBufferShowsTheErrorBoxAndPutsTheControlsBack) {
  Card card(4);
  card.Jpg(0);
  TMainForm& f = Insert(card);
  // Shut only after the window is built, so the refused allocation is the scan's. It is lifted
  // again before the first ASSERT, which could otherwise leave the test with the gate still in
  // place.
  SetGetMemGate([](std::size_t) { return false; });
  Scan();
  SetGetMemGate(nullptr);
  ASSERT_EQ(dialogs_.size(), 1u);  // the class library's standard error box
  EXPECT_NE(dialogs_[0].text.find("Out of memory"), std::string::npos);
  EXPECT_EQ(machine_.Count("ReadFile"), 0);
  EXPECT_TRUE(Files().empty());
  ExpectControlsAfterTheScan(f);
}

// A card of another sector size put into the same drive between two scans:
// the second scan reads it at its own sector size, as much at once as the
// scan buffer holds, and carves it whole.
TEST_F(CardScan, ACardOfAnotherSectorSizeIsReadAtItsOwnSize) {
  TMainForm& f = Insert(Card(1));
  win32::DescribedDrive& e = *machine_.FindDrive('E');
  const auto put = [&](const Card& card, DWORD bytesPerSector) {
    e.bytesPerSector = bytesPerSector;
    e.medium = win32::MemoryBytes(card.Bytes());
    f.ListBoxDrivesClick(f.ListBoxDrives);  // the user selects the drive again
    f.SpinEditSecAtOnce->SetValue(f.SpinEditSecAtOnce->MaxValue());
  };
  struct Row {
    DWORD before, after;
  };
  for (const Row row : {Row{2048, 512}, Row{512, 2048}}) {
    SCOPED_TRACE(std::to_string(row.before) + " to " + std::to_string(row.after));
    Card first(16000);  // 8,192,000 bytes
    first.Jpg(0);
    put(first, row.before);
    Scan();
    ASSERT_TRUE(SameBytes(File("image1.JPG"), first.Sectors(0, 16000)));
    std::filesystem::remove(dest_ / "image1.JPG");

    Card second(16000);
    for (std::size_t s = 0; s < 16000; ++s) second.Fill(s, static_cast<std::uint8_t>(0x20 + s % 150));
    second.Png(0);
    put(second, row.after);
    Scan();
    EXPECT_EQ(Files(), std::vector<std::string>{"image1.PNG"});
    EXPECT_TRUE(SameBytes(File("image1.PNG"), second.Sectors(0, 16000)));
    EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "0");
    std::filesystem::remove(dest_ / "image1.PNG");
  }
}

// Sector numbers past 32 bits: a drive of exactly 2^32 sectors is scanned
// from its start (the scan's arithmetic near its end is tested apart).
TEST_F(CardScan, ADriveOf2To32SectorsIsScanned) {
  TMainForm& f = Insert(Card(1));
  TMainForm* form = &f;
  constexpr std::uint64_t kSectors = std::uint64_t{1} << 32;
  const std::vector<std::uint8_t> jpg = {0xFF, 0xD8, 0xFF, 0xE0};
  machine_.FindDrive('E')->medium = std::make_shared<HookedBytes>(
      win32::MarkedZeros(kSectors * kSector, {{0, jpg}}), [&](std::uint64_t offset) {
        if (offset == 8 * kSector && form) PostClick(*std::exchange(form, nullptr)->ButtonCancel);
      });
  f.ListBoxDrivesClick(f.ListBoxDrives);
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();
  std::string expected(9 * kSector, '\0');
  std::copy(jpg.begin(), jpg.end(), expected.begin());
  EXPECT_TRUE(SameBytes(File("image1.JPG"), expected));
}

}  // namespace
}  // namespace scantest
