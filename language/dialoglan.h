// The language dialog.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vcl/vcl.h"

class TDialogLanguage : public TForm {
 public:
  static constexpr std::string_view ClassName = "TDialogLanguage";
  using TForm::TForm;

  static void Bind(TFormBinder<TDialogLanguage>& /*b*/) {}

  // The base of the language selected in the dialog.
  std::int32_t FLanguageBase = 0;
};

extern TDialogLanguage* DialogLanguage;
