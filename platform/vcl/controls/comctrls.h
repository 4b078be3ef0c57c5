// Progress bar, animation, page control and its tab sheets.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/base/control.h"

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return min_; }
  void SetMin(int Min);
  int Max() const { return max_; }
  void SetMax(int Max);
  // Kept within Min to Max; shown at the next frame.
  int Position() const { return position_; }
  void SetPosition(int Position);

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void PushToWidget() override;

 private:
  int min_ = 0, max_ = 100, position_ = 0;
};

struct AviClip;

// Plays an AVI clip (one uncompressed video stream of 8 bits per pixel with a
// palette) from the program's resources, frames 1 to the last over and over
// at the clip's frame rate.
class TAnimate : public TWinControl {
 public:
  explicit TAnimate(TComponent* AOwner);
  ~TAnimate() override;

  const std::string& ResName() const { return resName_; }
  // Opens the clip of that name (the resource ":/<name>") and shows its first
  // frame; throws Exception when it cannot.
  void SetResName(std::string_view Name);
  bool Active() const { return active_; }
  // Plays or stops; playing without a clip throws Exception.
  void SetActive(bool Active);
  void Stop() { SetActive(false); }
  int FrameCount() const;
  int StartFrame() const { return startFrame_; }
  int StopFrame() const { return stopFrame_; }
  // The frame shown now, 1 for the first.
  int CurrentFrame() const { return currentFrame_; }
  int FrameWidth() const;
  int FrameHeight() const;
  bool Center() const { return center_; }
  void SetCenter(bool Center) { center_ = Center; }
  // True (the default): the clip's background colour, that of the first
  // frame's top-left pixel, is drawn in the control's Color.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Transparent);

  // Opens a clip from its bytes (the resource's content).
  void OpenClip(std::string_view Bytes);

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void ColorChanged() override;

 private:
  void ShowFrame(int Frame);
  void NextFrame();

  std::string resName_;
  std::unique_ptr<AviClip> clip_;
  QObject* timer_;
  bool active_ = false;
  bool center_ = true;
  bool transparent_ = true;
  int startFrame_ = 0, stopFrame_ = 0, currentFrame_ = 0;
};

class TTabSheet;

// Tabs over pages; a page is a TTabSheet whose parent is the page control.
// The tab captions are drawn in the page control's font.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);

  int PageCount() const;
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;

  TNotifyEvent OnChange;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  TRect AlignRect() const override;

 protected:
  void ControlAdded(TControl& Control) override;
  void ControlRemoved(TControl& Control) override;
  void FontChanged() override;
  void BoundsChanged() override;

 private:
  friend class TTabSheet;
  void PageCaptionChanged(TTabSheet& Page);
};

// A page of a page control. Its bounds are the page control's page area.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);

  TPageControl* PageControl() const;
  int PageIndex() const;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  void SetBounds(int Left, int Top, int Width, int Height) override;

 protected:
  void TextChanged() override;
  void ColorChanged() override;
  void ApplyBounds() override;
  bool WidgetEvent(QEvent& Event) override;

 private:
  friend class TPageControl;
  void PlacedByPageControl();
};
