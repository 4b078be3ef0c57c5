// The "..." button of the recovery tab: the destination folder chooser.
#include "window/dialogdir.h"
#include "window/main.h"

// A folder chosen during a scan counts from the next Start: the scan took
// its destination from the edit when it began.
void TMainForm::Button3Click(TObject* /*Sender*/) {
  if (DialogSelectDir->Execute()) EditDestPath->SetText(DialogSelectDir->FSelectedDir);
}
