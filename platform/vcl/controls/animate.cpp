/*
 * Decodes a clip into memory and plays it in a QLabel, one pixmap per timer tick. Opening a clip
 * stops play, resets the frame range and shows frame 1; starting play needs an open clip. Ticks,
 * colour changes and transparency changes meet in ShowFrame, which builds the picture anew from
 * the stored palette indexes.
 */
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/avi_clip.h"
#include "platform/vcl/controls/comctrls.h"

TAnimate::TAnimate(TComponent* AOwner) : TWinControl(AOwner, new QLabel) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setAlignment(Qt::AlignCenter);
  SetTabStop(false);
  // Must follow SetTabStop, which sets Qt::ClickFocus when given false.
  Widget()->setFocusPolicy(Qt::NoFocus);  // it takes no focus, not even by a click
  auto* timer = new QTimer(label);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, [this] { NextFrame(); });
  timer_ = timer;
}

// Defined here, where AviClip is a complete type, as the unique_ptr needs to delete it.
TAnimate::~TAnimate() = default;

void TAnimate::SetResName(std::string_view Name) {
  QFile file(":/" + vcl::ToQString(Name));
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot open AVI");
  const QByteArray bytes = file.readAll();
  OpenClip(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // Set last, so a failed open keeps the former name.
  resName_ = Name;
}

void TAnimate::OpenClip(std::string_view Bytes) {
  SetActive(false);
  clip_ = std::make_unique<AviClip>(ReadAviClip(Bytes));
  startFrame_ = 1;
  stopFrame_ = FrameCount();
  ShowFrame(1);
}

int TAnimate::FrameCount() const { return clip_ ? static_cast<int>(clip_->frames.size()) : 0; }
int TAnimate::FrameWidth() const { return clip_ ? clip_->width : 0; }
int TAnimate::FrameHeight() const { return clip_ ? clip_->height : 0; }

void TAnimate::SetActive(bool Active) {
  auto* timer = static_cast<QTimer*>(timer_);
  if (!Active) {
    timer->stop();
    active_ = false;
    return;
  }
  if (!clip_) throw Exception("Cannot open AVI");
  ShowFrame(startFrame_);
  // Whole milliseconds, the fraction dropped: 66667 microseconds give 66 ms.
  timer->start(static_cast<int>(clip_->microSecondsPerFrame / 1000));
  active_ = true;
}

// Wraps after the stop frame: with frames 1 to 3 the order is 1, 2, 3, 1.
void TAnimate::NextFrame() { ShowFrame(currentFrame_ >= stopFrame_ ? startFrame_ : currentFrame_ + 1); }

void TAnimate::ShowFrame(int Frame) {
  currentFrame_ = Frame;
  const auto& pixels = clip_->frames[static_cast<std::size_t>(Frame - 1)];
  // The image borrows the frame's bytes; rows are unpadded, so the line stride equals the width.
  QImage image(pixels.data(), clip_->width, clip_->height, clip_->width, QImage::Format_Indexed8);
  // A copy: recolouring it leaves the clip's palette intact for the next change of Color.
  QList<QRgb> table(clip_->palette.begin(), clip_->palette.end());
  if (transparent_ && !clip_->frames.front().empty()) {
    // The clip's background is the colour of the first frame's top-left
    // pixel; wherever that colour stands, the control's own colour shows.
    const QRgb background = table[clip_->frames.front().front()];
    const QRgb own = vcl::ToQColor(Color()).rgb();
    for (QRgb& entry : table)
      if (entry == background) entry = own;
  }
  image.setColorTable(table);
  static_cast<QLabel*>(Widget())->setPixmap(QPixmap::fromImage(image));
}

void TAnimate::SetTransparent(bool Transparent) {
  transparent_ = Transparent;
  if (clip_) ShowFrame(currentFrame_);
}

void TAnimate::ColorChanged() {
  TWinControl::ColorChanged();
  if (clip_) ShowFrame(currentFrame_);
}

bool TAnimate::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  // ResName has to be set before a true Active, which throws without a clip; setting it later
  // stops play.
  if (Name == "ResName") SetResName(Value.AsString());
  else if (Name == "Transparent") SetTransparent(Value.AsBool());
  else if (Name == "Active") SetActive(Value.AsBool());
  else if (Name == "Center") {
    SetCenter(Value.AsBool());
    static_cast<QLabel*>(Widget())->setAlignment(Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  }
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
