#include "language/dialoglan.h"

#include <string>

#include "platform/vcl/rtl/loadstr.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/win32.h"

TDialogLanguage* DialogLanguage = nullptr;

namespace {

constexpr std::int32_t EnglishBase = 200;

}  // namespace

void TDialogLanguage::Bind(TFormBinder<TDialogLanguage>& b) {
  VCL_COMPONENT(b, OKBtn);
  VCL_COMPONENT(b, CancelBtn);
  VCL_COMPONENT(b, Bevel1);
  VCL_COMPONENT(b, ListBox1);
  VCL_COMPONENT(b, Label1);
  VCL_COMPONENT(b, Label2);
  VCL_COMPONENT(b, Label3);
  VCL_COMPONENT(b, Button1);
  VCL_COMPONENT(b, Label4);
  VCL_COMPONENT(b, LabelTranslator);

  VCL_HANDLER(b, Button1Click);
  VCL_HANDLER(b, ListBox1Click);
}

bool TDialogLanguage::Execute() {
  // Selected by the program, so ListBox1Click does not run: the credit line
  // keeps what it showed, and the base is English whatever it shows.
  ListBox1->SetItemIndex(ListBox1->Items().IndexOf("English"));
  FLanguageBase = EnglishBase;
  return ShowModal() != mrCancel;
}

void TDialogLanguage::ListBox1Click(TObject* /*Sender*/) {
  const int index = ListBox1->ItemIndex();
  if (index >= 0 && index < static_cast<int>(LanguageBaseOfItem.size()))
    FLanguageBase = LanguageBaseOfItem[static_cast<std::size_t>(index)];
  // Empty for the blocks without a credit.
  LabelTranslator->SetCaption(LoadStr(FLanguageBase + TranslatorCreditOffset));
}

void TDialogLanguage::Button1Click(TObject* /*Sender*/) {
  const std::string commandLine = "notepad.exe " + ExtractFilePath(ParamStr(0)) + "TRANSL.TXT";
  // The editor runs as a program of its own; a failure to start it shows nothing.
  WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}
