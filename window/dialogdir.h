// The destination folder chooser.
#pragma once

#include <string>
#include <string_view>

#include "platform/vcl/vcl.h"

class TDialogSelectDir : public TForm {
 public:
  static constexpr std::string_view ClassName = "TDialogSelectDir";
  using TForm::TForm;

  static void Bind(TFormBinder<TDialogSelectDir>& /*b*/) {}

  // The path taken at the last confirmed use.
  std::string FSelectedDir;
};

extern TDialogSelectDir* DialogSelectDir;
