// Panels, images and bevels.
#pragma once

#include <string>
#include <string_view>

#include "platform/vcl/base/control.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A box with a bevel, holding other controls; the bevels' width lies inside
// its bounds, so aligned controls fill what is within them.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);

  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel Bevel);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel Bevel);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int Width);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Width);

  TRect AlignRect() const override;
  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void TextChanged() override;
  void ColorChanged() override;

 private:
  void ApplyBevel();
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
};

// A bitmap from the program's resources (":/<name>"). AutoSize: the control
// takes the picture's size; Center: the picture stands in the middle of the
// control; Transparent: the colour of the picture's bottom-left pixel is not
// drawn, so what lies behind shows through.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);

  // Throws Exception when there is no such picture.
  void LoadPicture(std::string_view ResourceName);
  void LoadPictureFromBytes(std::string_view Bytes);
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool AutoSize);
  bool Center() const { return center_; }
  void SetCenter(bool Center);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Transparent);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Stretch);

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  void Loaded() override;

 protected:
  void BoundsChanged() override;

 private:
  void ApplyPicture();
  std::string picture_;  // the bitmap file's bytes
  int pictureWidth_ = 0, pictureHeight_ = 0;
  bool autoSize_ = false, center_ = false, transparent_ = false, stretch_ = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape Shape);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Style);

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 private:
  void Apply();
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};
