#include "window/dialogdir.h"

TDialogSelectDir* DialogSelectDir = nullptr;

bool TDialogSelectDir::Execute() {
  // Every showing watches afresh, from the tree's root.
  ShellTreeView1->SetAutoRefresh(true);
  if (ShowModal() == mrCancel) return false;
  FSelectedDir = ShellTreeView1->Path();
  return true;
}
