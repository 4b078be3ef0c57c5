// The destination folder chooser.
#pragma once

#include <string>
#include <string_view>

#include "platform/vcl/vcl.h"

class TDialogSelectDir : public TForm {
 public:
  static constexpr std::string_view ClassName = "TDialogSelectDir";
  using TForm::TForm;

  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TShellTreeView* ShellTreeView1 = nullptr;
  TLabel* Label1 = nullptr;

  static void Bind(TFormBinder<TDialogSelectDir>& b) {
    VCL_COMPONENT(b, OKBtn);
    VCL_COMPONENT(b, CancelBtn);
    VCL_COMPONENT(b, ShellTreeView1);
    VCL_COMPONENT(b, Label1);
  }

  // Shows the chooser modally. True when it was closed in any way but
  // Cancel, FSelectedDir then holding the tree's path as it stands (empty
  // when no folder was selected); false on Cancel, FSelectedDir unchanged.
  bool Execute();

  // The path taken at the last confirmed use; empty until the first one.
  // Read by the main window; only Execute writes it.
  std::string FSelectedDir;
};

extern TDialogSelectDir* DialogSelectDir;
