// The language dialog: the user picks one of the 21 languages, sees its
// translator credit, and can open the translators' guide.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/vcl/vcl.h"

// The language base of each item of the dialog's list, by the item's index.
// The blocks were numbered in another order than the alphabetical one the
// list shows, so this is a table, not a formula.
inline constexpr std::array<std::int32_t, 21> LanguageBaseOfItem = {
    1400,  // Bahasa Indonesia
    1600,  // Chinese (simplified)
    100,   // Chinese (traditional)
    1800,  // Czech
    1200,  // Danish
    1100,  // Dutch
    200,   // English
    400,   // French
    300,   // German
    2000,  // Greek
    1900,  // Hebrew
    800,   // Hungarian
    1500,  // Icelandic
    1000,  // Italian
    600,   // Japanese
    900,   // Norwegian
    1700,  // Polish
    700,   // Portuguese (Brazil)
    1300,  // Portuguese (Portugal)
    500,   // Spanish
    2100,  // Swedish
};

// The offset of the translator credit within a language block.
inline constexpr std::int32_t TranslatorCreditOffset = 29;

class TDialogLanguage : public TForm {
 public:
  static constexpr std::string_view ClassName = "TDialogLanguage";
  using TForm::TForm;

  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TBevel* Bevel1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TButton* Button1 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* LabelTranslator = nullptr;

  // Shows the dialog modally with English selected; answers false when the
  // user cancelled. After true, FLanguageBase holds the chosen base.
  bool Execute();

  void Button1Click(TObject* Sender);
  void ListBox1Click(TObject* Sender);

  static void Bind(TFormBinder<TDialogLanguage>& b);

  // The base of the language selected in the dialog; kept after it closes.
  std::int32_t FLanguageBase = 0;
};

extern TDialogLanguage* DialogLanguage;
