// Selecting a drive: its geometry, its details and the read settings it allows.
#include <algorithm>
#include <climits>
#include <string>

#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/win32.h"
#include "window/drive_details.h"
#include "window/main.h"

void TMainForm::ListBoxDrivesClick(TObject* /*Sender*/) {
  ButtonStart->SetEnabled(false);
  LabelInfoMedia->SetCaption("");
  LabelInfoBytesPerSec->SetCaption("");
  LabelInfoCapacity->SetCaption("");

  // With no item selected this raises the list-index error.
  const std::string item = ListBoxDrives->Items()[ListBoxDrives->ItemIndex()];
  FDrive = static_cast<std::uint8_t>(static_cast<unsigned char>(item.at(0)) - 65 + 1);

  if (!GetDriveGeometry(FDrive, FDriveInfo)) {
    LabelInfoStatus->SetCaption("not ready");
    return;
  }

  const std::string root = std::string(1, static_cast<char>(FDrive + 64)) + ":\\";
  LabelInfoMedia->SetCaption(MediaText(GetDriveTypeA(root.c_str())));
  LabelInfoBytesPerSec->SetCaption(IntToStr(FDriveInfo.BytesPerSector));
  LabelInfoCapacity->SetCaption(CapacityText(FDriveInfo.TotalSectors, FDriveInfo.BytesPerSector));

  // A sector larger than the scan buffer cannot be read whole: such a drive
  // shows its details but cannot be scanned.
  if (FDriveInfo.BytesPerSector > TransferBufferSize) {
    LabelInfoStatus->SetCaption("not ready");
    return;
  }

  LabelInfoStatus->SetCaption("ready");
  ButtonStart->SetEnabled(true);

  SpinEditSecAtOnce->SetMinValue(1);
  if (FDriveInfo.BytesPerSector != 0)
    SpinEditSecAtOnce->SetMaxValue(static_cast<int>(TransferBufferSize / FDriveInfo.BytesPerSector));
  // Past the spin edit's int the value is brought within bounds all the same.
  const std::uint64_t preset = FDriveInfo.TotalSectors / 100;
  SpinEditSecAtOnce->SetValue(static_cast<int>(std::min<std::uint64_t>(preset, INT_MAX)));
}
