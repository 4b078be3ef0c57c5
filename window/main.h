// The main window: the recovery tab and the help tab.
#pragma once

#include <cstdint>
#include <string_view>

#include "disk/ldiskio.h"
#include "platform/vcl/vcl.h"

// The window leads the user from a drive to a scan, and its handlers share their state through the
// fields at the end. FormCreate fills the drive list and disables Start; ListBoxDrivesClick stores
// the drive and its geometry and enables Start if the drive can be scanned; ButtonStartClick then
// works from these fields and the edits. The component pointers start as null and the handlers use
// them unchecked, so they must be set before an event arrives.
class TMainForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TMainForm";
  using TForm::TForm;

  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetRecover = nullptr;
  TLabel* LabelDrive = nullptr;
  // Holds names such as "C:"; the first character alone gives the drive number. It is disabled
  // during a scan so that FDrive and FDriveInfo stay those of the drive being read.
  TListBox* ListBoxDrives = nullptr;
  TLabel* LabelMedia = nullptr;
  TLabel* LabelInfoMedia = nullptr;
  TLabel* LabelBytesPerSec = nullptr;
  TLabel* LabelInfoBytesPerSec = nullptr;
  TLabel* LabelCapacity = nullptr;
  TLabel* LabelInfoCapacity = nullptr;
  TLabel* LabelStatus = nullptr;
  TLabel* LabelInfoStatus = nullptr;
  TLabel* LabelDestPath = nullptr;
  TEdit* EditDestPath = nullptr;
  TButton* Button3 = nullptr;
  TLabel* LabelPrefix = nullptr;
  TEdit* EditFilenamePrefix = nullptr;
  TLabel* LabelRetries = nullptr;
  TSpinEdit* SpinEditRetryCount = nullptr;
  TLabel* LabelSecAtOnce = nullptr;
  TSpinEdit* SpinEditSecAtOnce = nullptr;
  TAnimate* Animate1 = nullptr;
  TLabel* LabelProgress = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TLabel* LabelImagesFound = nullptr;
  TLabel* LabelInfoImagesFound = nullptr;
  TLabel* LabelErrors = nullptr;
  TLabel* LabelInfoReadErrors = nullptr;
  TLabel* LabelCurrSec = nullptr;
  TLabel* LabelInfoCurrentSector = nullptr;
  TBitBtn* ButtonStart = nullptr;
  TBitBtn* ButtonCancel = nullptr;
  TTabSheet* TabSheetHelp = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* LabelTSYis = nullptr;
  TLabel* LabelDesignedFor = nullptr;
  TLabel* LabelMediaTypes = nullptr;
  TLabel* LabelSystemRequirements = nullptr;
  TImage* Image2 = nullptr;
  TLabel* LabelMemoryCardReader = nullptr;
  TImage* Image3 = nullptr;
  TLabel* LabelWindowsVersions = nullptr;
  TLabel* LabelHowToUse = nullptr;
  TLabel* LabelSelectDrive = nullptr;
  TLabel* LabelChooseDestDrive = nullptr;
  TLabel* LabelPressStart = nullptr;
  TPanel* Panel3 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* LabelVer = nullptr;
  TLabel* LabelCopyright = nullptr;
  TLabel* LabelQuestions = nullptr;
  TLabel* LabeleMail = nullptr;
  TLabel* LabelThisIsFreeware = nullptr;
  TLabel* LabelHTMLaddress = nullptr;
  TLabel* LabelThanksTo = nullptr;

  void FormCreate(TObject* Sender);
  // Scales by the new width over FLastWidth, then stores the new width, so each zoom builds on the
  // one before.
  void FormResize(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ListBoxDrivesClick(TObject* Sender);
  // Runs the whole scan before it returns and handles waiting messages between sectors, which is
  // how a click on Cancel gets through.
  void ButtonStartClick(TObject* Sender);
  void ButtonCancelClick(TObject* Sender);
  void FormActivate(TObject* Sender);

  // Runs the language dialog and applies the chosen language's texts and fonts.
  void ApplyLanguage();
  void Button3Click(TObject* Sender);
  void LabeleMailMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void TabSheetHelpMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void LabelHTMLaddressClick(TObject* Sender);
  void LabeleMailClick(TObject* Sender);

  static void Bind(TFormBinder<TMainForm>& b);

  // The window's own state.
  std::uint8_t FDrive = 0;        // selected drive, 1 = A:
  TDriveGeometry FDriveInfo{};    // its geometry
  // Cleared when a scan starts, set by Cancel or by closing the window, and tested after each
  // sector.
  bool FCancel = false;           // stop request for a running scan
  std::int32_t FLastWidth = 0;    // outer width at the last zoom
  std::uint8_t FCharset = 0;      // character set of the language applied
  bool FLanguageAsked = false;    // the language dialog has been shown
};

extern TMainForm* MainForm;
