/*
 * Hands the window's members to a form binder, first the component fields and then the handlers
 * for creating, resizing and destroying the window. The members are named directly, so renaming
 * one in the class means renaming it here.
 */
#include "window/main.h"

void TMainForm::Bind(TFormBinder<TMainForm>& b) {
  VCL_COMPONENT(b, PageControl);
  VCL_COMPONENT(b, TabSheetRecover);
  VCL_COMPONENT(b, LabelDrive);
  VCL_COMPONENT(b, ListBoxDrives);
  VCL_COMPONENT(b, LabelMedia);
  VCL_COMPONENT(b, LabelInfoMedia);
  VCL_COMPONENT(b, LabelBytesPerSec);
  VCL_COMPONENT(b, LabelInfoBytesPerSec);
  VCL_COMPONENT(b, LabelCapacity);
  VCL_COMPONENT(b, LabelInfoCapacity);
  VCL_COMPONENT(b, LabelStatus);
  VCL_COMPONENT(b, LabelInfoStatus);
  VCL_COMPONENT(b, LabelDestPath);
  VCL_COMPONENT(b, EditDestPath);
  VCL_COMPONENT(b, Button3);
  VCL_COMPONENT(b, LabelPrefix);
  VCL_COMPONENT(b, EditFilenamePrefix);
  VCL_COMPONENT(b, LabelRetries);
  VCL_COMPONENT(b, SpinEditRetryCount);
  VCL_COMPONENT(b, LabelSecAtOnce);
  VCL_COMPONENT(b, SpinEditSecAtOnce);
  VCL_COMPONENT(b, Animate1);
  VCL_COMPONENT(b, LabelProgress);
  VCL_COMPONENT(b, ProgressBar);
  VCL_COMPONENT(b, LabelImagesFound);
  VCL_COMPONENT(b, LabelInfoImagesFound);
  VCL_COMPONENT(b, LabelErrors);
  VCL_COMPONENT(b, LabelInfoReadErrors);
  VCL_COMPONENT(b, LabelCurrSec);
  VCL_COMPONENT(b, LabelInfoCurrentSector);
  VCL_COMPONENT(b, ButtonStart);
  VCL_COMPONENT(b, ButtonCancel);
  VCL_COMPONENT(b, TabSheetHelp);

  // FormCreate uses the buttons, edits and drive list without a null check, so those fields must
  // be filled by the time it runs.
  VCL_HANDLER(b, FormCreate);
  VCL_HANDLER(b, FormResize);
  VCL_HANDLER(b, FormDestroy);
}
