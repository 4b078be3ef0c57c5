// The main window's language: at its first activation the user picks one in
// the language dialog, and the window takes that block's texts with the font
// the program assigns to the language.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "language/dialoglan.h"
#include "platform/vcl/rtl/loadstr.h"
#include "window/main.h"

namespace {

struct LanguageFont {
  std::int32_t base;
  std::string_view name;
  int height;  // positive: the height of the character cell in pixels
  TFontCharset charset;
};

// The languages in a script of their own; every other language is in Latin
// script and takes LatinFont.
constexpr std::array<LanguageFont, 5> ScriptFonts = {{
    {100, DefaultFontName, 19, CHINESEBIG5_CHARSET},  // traditional Chinese
    {600, DefaultFontName, 13, SHIFTJIS_CHARSET},     // Japanese
    {1600, DefaultFontName, 19, GB2312_CHARSET},      // simplified Chinese
    {1900, DefaultFontName, 19, HEBREW_CHARSET},      // Hebrew
    {2000, DefaultFontName, 13, GREEK_CHARSET},       // Greek
}};
constexpr LanguageFont LatinFont = {0, "MS Sans Serif", 13, DEFAULT_CHARSET};

const LanguageFont& FontOfLanguage(std::int32_t base) {
  for (const LanguageFont& font : ScriptFonts)
    if (font.base == base) return font;
  return LatinFont;
}

// The two languages whose labels lose their bold style.
bool ClearsLabelStyle(std::int32_t base) { return base == 100 || base == 600; }

}  // namespace

void TMainForm::FormActivate(TObject* /*Sender*/) {
  // The dialog's own closing activates the window again, and so does a return
  // from another program: the language is chosen once per run.
  if (FLanguageAsked) return;
  FLanguageAsked = true;
  ApplyLanguage();
}

void TMainForm::ApplyLanguage() {
  PageControl->Hide();
  if (DialogLanguage->Execute()) {
    const std::int32_t base = DialogLanguage->FLanguageBase;
    const LanguageFont& font = FontOfLanguage(base);
    const std::string_view FontName = font.name;
    const int FontHeight = font.height;
    FCharset = font.charset;

    // The tab captions are drawn in the page control's font.
    PageControl->Font().SetCharset(FCharset);

    // Setting any part of a font detaches it from the parent's font; the
    // charset set on a tab sheet reaches what still follows the sheet.
    auto SetControlText = [&](TControl& control, const std::string& text) {
      if (auto* label = dynamic_cast<TLabel*>(&control)) {
        label->Font().SetCharset(FCharset);
        label->SetCaption(text);
        label->Font().SetName(FontName);
        label->Font().SetHeight(FontHeight);
        if (ClearsLabelStyle(base)) label->Font().SetStyle({});
      } else if (auto* button = dynamic_cast<TButton*>(&control)) {
        button->Font().SetCharset(FCharset);
        button->SetCaption(text);
        button->Font().SetName(FontName);
        button->Font().SetHeight(FontHeight);
      } else if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) {
        sheet->SetCaption(text);
        sheet->Font().SetCharset(FCharset);
      }
    };

    // The tab sheets come first, so that the labels and buttons on them take
    // the sheet's charset before their own fonts are set.
    const std::array<std::pair<int, TControl*>, 29> steps = {{
        {12, TabSheetRecover},
        {13, TabSheetHelp},
        {0, LabelTSYis},
        {1, LabelDesignedFor},
        {2, LabelSystemRequirements},
        {3, LabelMemoryCardReader},
        {4, LabelHowToUse},
        {5, LabelSelectDrive},
        {6, LabelChooseDestDrive},
        {7, LabelPressStart},
        {8, LabelThisIsFreeware},
        {9, LabelCopyright},
        {10, LabelQuestions},
        {11, LabelThanksTo},
        {14, LabelDrive},
        {15, LabelMedia},
        {16, LabelBytesPerSec},
        {17, LabelCapacity},
        {18, LabelStatus},
        {19, LabelDestPath},
        {20, LabelPrefix},
        {21, LabelRetries},
        {22, LabelSecAtOnce},
        {23, LabelProgress},
        {24, LabelImagesFound},
        {25, LabelErrors},
        {26, LabelCurrSec},
        {27, ButtonStart},
        {28, ButtonCancel},
    }};
    for (const auto& [offset, control] : steps) SetControlText(*control, LoadStr(base + offset));
  }
  // Not a clean-up step: an exception above leaves the page control hidden.
  PageControl->Show();
}
