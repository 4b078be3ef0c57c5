// Labels, buttons, edits and list boxes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/base/control.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A text. With AutoSize (the default) it takes the size of its text; else it
// keeps its box and, with WordWrap, breaks the text into lines inside it.
// "&" marks an access key and is not shown ("&&" shows one "&").
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool AutoSize);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool WordWrap);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Alignment);
  // False: the label paints its Color behind the text.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Transparent);

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  void Loaded() override;

 protected:
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void PushToWidget() override;
  bool WidgetEvent(QEvent& Event) override;

 private:
  void FitToText();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  TAlignment alignment_ = taLeftJustify;
};

// A push button. A click sets the form's ModalResult to the button's, when
// that is not mrNone. Default: Enter clicks it; Cancel: Escape clicks it.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Result) { modalResult_ = Result; }
  bool Default() const { return default_; }
  void SetDefault(bool Default);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Cancel) { cancel_ = Cancel; }
  // As if the user clicked it.
  void Click();

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  TButton(TComponent* AOwner, QWidget* widget);
  void PushToWidget() override;

 private:
  void Connect();
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

// A one-line edit. Text() is what it shows, typed text included.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool ReadOnly);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int MaxLength);

  TNotifyEvent OnChange;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  TEdit(TComponent* AOwner, QWidget* widget);
  void TextChanged() override;

 private:
  void Connect();
  bool readOnly_ = false;
  int maxLength_ = 0;
  bool settingText_ = false;
};

// A list of strings with one selected item. OnClick runs for the user's own
// changes of the selection only (mouse, arrow keys), not for ItemIndex set
// by the program.
class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  TStrings& Items();
  const TStrings& Items() const;
  // -1 when no item is selected.
  int ItemIndex() const;
  void SetItemIndex(int Index);
  // The height of each item: the text height of the list's font.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int Height);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Sorted) { sorted_ = Sorted; }

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void FontChanged() override;

 private:
  class ListItems;
  std::unique_ptr<ListItems> items_;
  int itemHeight_ = 0;
  bool sorted_ = false;
  bool programChange_ = false;
};
