// Controls: the visible components. Each owns one Qt widget.
//
// A control's properties are stored here and shown through its widget.
// Writes that may come in a tight loop (captions, positions) are stored at
// once and shown at most once a frame (see repaint.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/base/classes.h"
#include "platform/vcl/base/events.h"
#include "platform/vcl/base/graphics.h"

class QObject;
class QWidget;
class QEvent;
class TWinControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// What a control's class fixes about it.
enum TControlStyleFlag { csFixedWidth, csFixedHeight };
using TControlStyle = TSet<TControlStyleFlag>;

class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* Parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Left) { SetBounds(Left, top_, width_, height_); }
  void SetTop(int Top) { SetBounds(left_, Top, width_, height_); }
  void SetWidth(int Width) { SetBounds(left_, top_, Width, height_); }
  void SetHeight(int Height) { SetBounds(left_, top_, width_, Height); }
  virtual void SetBounds(int Left, int Top, int Width, int Height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Enabled);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents.
  bool Showing() const;

  // The caption of labels, buttons, panels, tab sheets, forms; an edit's text.
  const std::string& Caption() const { return text_; }
  void SetCaption(std::string_view Caption) { SetText(Caption); }
  const std::string& Text() const { return text_; }
  void SetText(std::string_view Text);

  // Changing any part of the font makes it the control's own (ParentFont
  // false); until then the control follows its parent's font.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& Font) { font_.Assign(Font); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool ParentFont);

  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool ParentColor);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Align);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Cursor);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string_view Hint);

  TControlStyle ControlStyle() const { return controlStyle_; }

  TNotifyEvent OnClick;
  TMouseMoveEvent OnMouseMove;

  // Zooms bounds by M/D (left, top, right and bottom edges each by MulDiv),
  // and the font when it is the control's own; controls within follow.
  virtual void ChangeScale(int M, int D);

  // Shows every stored value that is not shown yet, now.
  void Update();

  // The Qt widget, for tests that click or type on it.
  QWidget* Widget() const { return widget_; }

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

  // Called by the repaint queue: shows the stored state on the widget.
  void FlushToWidget();

 protected:
  // `widget` is made by the derived class; the control owns it.
  TControl(TComponent* AOwner, QWidget* widget);

  // Stored values have changed; show them at the next frame.
  void MarkDirty();
  // Show the stored values that MarkDirty deferred.
  virtual void PushToWidget() {}
  // An event of the widget; answer true when handled.
  virtual bool WidgetEvent(QEvent& Event);
  virtual void TextChanged() { MarkDirty(); }
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void BoundsChanged() {}
  // The widget's geometry from the stored bounds.
  virtual void ApplyBounds();
  void SetControlStyle(TControlStyle Style) { controlStyle_ = Style; }
  // A left click on the widget raises OnClick (controls that have no click
  // of their own in Qt: labels, images, panels).
  void SetClicksOnRelease(bool Clicks) { clicksOnRelease_ = Clicks; }
  // Sets the stored text without telling the widget (the widget told us).
  void StoreTextFromWidget(std::string_view Text) { text_ = Text; }
  // The stored bounds, without moving the widget (its parent placed it).
  void StoreBounds(int Left, int Top, int Width, int Height);
  // Shows or hides the widget as Visible and the parent say.
  virtual void ApplyVisible();

 private:
  friend class TWinControl;
  friend class ControlEventFilter;
  void AdoptParentFont(const TFont& ParentFontValue);
  void AdoptParentColor(TColor ParentColorValue);

  QWidget* widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  bool dirty_ = false;
  bool clicksOnRelease_ = false;
  std::string text_;
  TFont font_;
  bool parentFont_ = true;
  bool adoptingFont_ = false;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  TAlign align_ = alNone;
  TCursor cursor_ = crDefault;
  std::string hint_;
  TControlStyle controlStyle_;
  QObject* eventFilter_ = nullptr;
};

// A control without a window of its own in the class library (labels,
// images, bevels); here it has a widget like every control, but takes no focus.
class TGraphicControl : public TControl {
 protected:
  using TControl::TControl;
};

// A control that can hold other controls and take the input focus.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const;

  bool Focused() const;
  virtual void SetFocus();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool TabStop);
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int TabOrder);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void ChangeScale(int M, int D) override;
  // Where controls with an alignment are placed, in client coordinates.
  virtual TRect AlignRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Places the aligned controls anew.
  void Realign();

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  void Loaded() override;

  // The widget that the children's widgets sit in.
  virtual QWidget* ClientWidget() const { return Widget(); }

 protected:
  TWinControl(TComponent* AOwner, QWidget* widget);
  void FontChanged() override;
  void ColorChanged() override;
  void BoundsChanged() override;
  bool WidgetEvent(QEvent& Event) override;
  // A child joined or left; its widget is already placed.
  virtual void ControlAdded(TControl&) {}
  virtual void ControlRemoved(TControl&) {}
  // The content of the client area changed its extent (scrolling forms).
  virtual void ContentChanged() {}

 private:
  friend class TControl;
  void AddControl(TControl& Control);
  void RemoveControl(TControl& Control);
  void StackInPaintOrder(TControl& Control);
  void ApplyTabOrder();

  std::vector<TControl*> controls_;
  bool tabStop_ = true;
  int tabOrder_ = -1;
};

// Answers of a modal form or a message dialog.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;

// What a control needs of the form it sits on (TForm is the whole of it).
class TCustomForm : public TWinControl {
 public:
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Result) { modalResult_ = Result; }

 protected:
  using TWinControl::TWinControl;

 private:
  TModalResult modalResult_ = mrNone;
};

// The form that holds Control (Control itself when it is one), or nullptr.
TCustomForm* GetParentForm(const TControl& Control);
