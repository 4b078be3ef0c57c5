// The scan: reads the selected drive chunk by chunk and carves every file
// that begins in one of its sectors into a numbered output file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "detect/common.h"
#include "detect/filedet.h"
#include "platform/vcl/rtl/fileio.h"
#include "platform/vcl/rtl/format.h"
#include "platform/vcl/rtl/memory.h"
#include "platform/vcl/rtl/sysutils.h"
#include "window/main.h"
#include "window/name_search.h"
#include "window/scan_steps.h"

namespace {

// The scan buffer keeps the detector's 262 bytes readable past its last
// sector, also when sectors are shorter than that; the slack stays zero.
constexpr std::size_t ScanBufferSize = TransferBufferSize + DetectorReadLimit;

// Puts the window back on every way out of the scan, then releases the file
// and the buffer.
class ScanCleanup {
 public:
  explicit ScanCleanup(TMainForm& form) : form_(form) {}
  ~ScanCleanup() {
    if (fileOpen) FileClose(outputFile);
    form_.LabelInfoStatus->SetCaption("ready");
    form_.Animate1->Stop();
    form_.Animate1->Hide();
    form_.ButtonStart->SetEnabled(true);
    form_.ButtonCancel->SetEnabled(false);
    form_.ListBoxDrives->SetEnabled(true);
    form_.ProgressBar->SetPosition(0);
    form_.LabelInfoCurrentSector->SetCaption("");
    buffer.reset();
  }
  ScanCleanup(const ScanCleanup&) = delete;
  ScanCleanup& operator=(const ScanCleanup&) = delete;

  std::unique_ptr<TMemBlock> buffer;
  int outputFile = -1;
  bool fileOpen = false;

 private:
  TMainForm& form_;
};

}  // namespace

void TMainForm::ButtonStartClick(TObject* /*Sender*/) {
  if (FDriveInfo.TotalSectors == 0) return;
  const std::uint32_t bytesPerSector = FDriveInfo.BytesPerSector;
  if (bytesPerSector > TransferBufferSize) return;  // no whole sector fits the buffer

  std::string DestPath = EditDestPath->Text();
  if (DestPath.empty()) {
    // With no folder at all the files would land wherever the program runs.
    MessageDlg("Please choose a destination folder.", mtWarning, {mbOK}, 0);
    return;
  }
  if (DestPath.back() != PathDelim) DestPath += PathDelim;
  const std::string Prefix = EditFilenamePrefix->Text();

  ButtonStart->SetEnabled(false);
  ButtonCancel->SetEnabled(true);
  ListBoxDrives->SetEnabled(false);
  LabelInfoReadErrors->SetCaption("0");
  std::int32_t ImagesFound = 0;
  FailedAttempts ReadErrors;
  std::int32_t NameOffset = 0;
  FCancel = false;
  LabelInfoStatus->SetCaption("busy");
  try {
    Animate1->SetActive(true);
    Animate1->Show();
  } catch (const std::exception&) {
    // The scan runs without the animation.
  }
  Application->ProcessMessages();

  const std::int32_t RetryCount = std::max(SpinEditRetryCount->Value(), 0);
  bool StopScan = false;
  // The spin edit keeps its value within bounds only once the focus leaves
  // it, so a typed value is brought within what the buffer holds here.
  const std::uint32_t fitting =
      bytesPerSector == 0 ? 65535u : std::min<std::uint32_t>(TransferBufferSize / bytesPerSector, 65535u);
  const auto SectorsAtOnce = static_cast<std::uint16_t>(
      std::clamp<std::int64_t>(SpinEditSecAtOnce->Value(), 1, fitting));

  ScanCleanup cleanup(*this);
  cleanup.buffer = std::make_unique<TMemBlock>(ScanBufferSize);  // EOutOfMemory leaves the handler
  auto* ScanBuffer = static_cast<std::uint8_t*>(cleanup.buffer->get());
  const std::uint64_t TotalSectors = FDriveInfo.TotalSectors;
  std::uint64_t Sector = 0;
  std::string FileName;
  std::string Ext;

  try {
    while (Sector < TotalSectors && !FCancel && !StopScan) {
      std::uint16_t Count = ChunkSectors(Sector, TotalSectors, SectorsAtOnce);
      std::memset(ScanBuffer, 0, std::size_t{Count} * bytesPerSector);
      ReadErrors.NewChunk();
      while (!ReadSectors(FDrive, Sector, Count, ScanBuffer)) {
        // Retry with the chunk's first sector alone; it is processed whatever
        // the retries give.
        Count = 1;
        const bool again = ReadErrors.Count(RetryCount);
        Application->ProcessMessages();
        LabelInfoReadErrors->SetCaption(IntToStr(ReadErrors.total));
        if (!again) break;
      }

      for (std::uint16_t k = 0; k < Count; ++k) {
        LabelInfoCurrentSector->SetCaption(UIntToStr(Sector));
        Application->ProcessMessages();
        ProgressBar->SetPosition(ProgressPercent(Sector, TotalSectors));
        const std::uint8_t* sector = ScanBuffer + std::size_t{k} * bytesPerSector;

        if (DetectFileType(sector, Ext)) {
          if (cleanup.fileOpen) {
            FileClose(cleanup.outputFile);
            cleanup.fileOpen = false;
          }
          ++ImagesFound;
          bool create = true;
          if (SearchFileName(DestPath, Prefix, ImagesFound, Ext, NameOffset, FileName)) {
            create = MessageDlg(Format("File %s already exists. Do you want to overwrite it?", {FileName}),
                                mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
          }
          if (create) {
            cleanup.outputFile = FileCreate(FileName);
            if (cleanup.outputFile == -1) {
              StopScan = true;
              MessageDlg(Format("Could not create destination file: %s!", {FileName}), mtWarning, {mbOK}, 0);
            } else {
              cleanup.fileOpen = true;
            }
          }
        }

        if (cleanup.fileOpen &&
            FileWrite(cleanup.outputFile, std::span<const std::uint8_t>(sector, bytesPerSector)) == -1) {
          StopScan = true;
          MessageDlg(Format("Could not write to destination file: %s!", {FileName}), mtWarning, {mbOK}, 0);
        }
        LabelInfoImagesFound->SetCaption(IntToStr(ImagesFound));
        ++Sector;
        if (FCancel || StopScan) break;
      }
    }
  } catch (const Exception&) {
    // An error inside the loop ends the scan without a message; the clean-up
    // still closes the open file, which keeps what was written to it.
  }
}

void TMainForm::ButtonCancelClick(TObject* /*Sender*/) { FCancel = true; }

void TMainForm::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) { FCancel = true; }
