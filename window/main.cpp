#include "window/main.h"

#include <array>

#include "platform/vcl/rtl/exceptions.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/win32.h"

TMainForm* MainForm = nullptr;

namespace {

// The size of the buffer that receives the drive roots ("A:\", 0, "C:\", 0, ..., 0).
constexpr DWORD DriveStringsBufferSize = 2048;

}  // namespace

void TMainForm::FormCreate(TObject* /*Sender*/) {
  FLastWidth = Width();

  try {
    Animate1->SetResName("AVI");
  } catch (const Exception&) {
    // The window works without the animation.
  }

  ButtonCancel->SetEnabled(false);
  ButtonStart->SetEnabled(false);

  // A drive without a medium must fail quietly instead of asking the user.
  SetErrorMode(SEM_FAILCRITICALERRORS);

  std::array<char, DriveStringsBufferSize> roots{};
  const DWORD length = GetLogicalDriveStringsA(DriveStringsBufferSize, roots.data());
  if (length > 0) {
    for (const char* root = roots.data(); *root != '\0' && root < roots.data() + roots.size();
         root += std::char_traits<char>::length(root) + 1) {
      const std::string name = UpperCase(std::string_view(root).substr(0, 2));
      if (GetDriveTypeA((name + "\\").c_str()) != DRIVE_REMOTE) ListBoxDrives->Items().Add(name);
    }
  }

  EditDestPath->SetText(ExtractFilePath(ParamStr(0)));
  EditFilenamePrefix->SetText("image");
}

void TMainForm::FormResize(TObject* /*Sender*/) {
  ChangeScale(Width(), FLastWidth);
  FLastWidth = Width();
}

void TMainForm::FormDestroy(TObject* /*Sender*/) {
  // The window holds nothing of its own to release: a scan releases its buffer
  // and its file itself.
}
