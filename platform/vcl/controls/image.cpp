/*
 * Shows a picture in a label and keeps its encoded bytes as the source. Loading checks and stores
 * the bytes, and the setters change one flag each; all of them end in ApplyPicture, which builds
 * the label's content anew from the bytes and the flags. Nothing drawn is kept as state, so the
 * flags can be set in any order.
 */
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/extctrls.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner, new QLabel) { SetClicksOnRelease(true); }

void TImage::LoadPicture(std::string_view ResourceName) {
  QFile file(":/" + vcl::ToQString(ResourceName));
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Picture " + std::string(ResourceName) + " not found");
  const QByteArray bytes = file.readAll();
  LoadPictureFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TImage::LoadPictureFromBytes(std::string_view Bytes) {
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(Bytes.data()), static_cast<int>(Bytes.size()));
  // Checked before anything is stored, so bad bytes leave the old picture in place.
  if (image.isNull()) throw Exception("Bitmap image is not valid");
  picture_ = Bytes;
  pictureWidth_ = image.width();
  pictureHeight_ = image.height();
  ApplyPicture();
}

void TImage::SetAutoSize(bool AutoSize) {
  autoSize_ = AutoSize;
  ApplyPicture();
}

void TImage::SetCenter(bool Center) {
  center_ = Center;
  ApplyPicture();
}

void TImage::SetTransparent(bool Transparent) {
  transparent_ = Transparent;
  ApplyPicture();
}

void TImage::SetStretch(bool Stretch) {
  stretch_ = Stretch;
  ApplyPicture();
}

// Nothing to redo: the label itself aligns or scales its pixmap when resized.
void TImage::BoundsChanged() {}

void TImage::Loaded() {
  TGraphicControl::Loaded();
  // ApplyPicture leaves the bounds alone while Loading() holds, so AutoSize gets its turn here;
  // this relies on Loading() being false by now.
  ApplyPicture();
}

void TImage::ApplyPicture() {
  auto* label = static_cast<QLabel*>(Widget());
  label->setAlignment(center_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  label->setScaledContents(stretch_);
  if (picture_.empty()) {
    label->clear();
    return;
  }
  // Decoded afresh each time, so switching Transparent off brings the key colour back.
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(picture_.data()), static_cast<int>(picture_.size()));
  if (transparent_) {
    // The colour of the bottom-left pixel is not drawn.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Row 0 is the top one, so in a picture 16 high this reads row 15. Each pixel of exactly that
    // colour is cleared, wherever it lies.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == key) image.setPixel(x, y, qRgba(0, 0, 0, 0));
  }
  label->setPixmap(QPixmap::fromImage(image));
  if (autoSize_ && !Loading()) SetBounds(Left(), Top(), pictureWidth_, pictureHeight_);
}

bool TImage::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "Picture") LoadPicture(Value.AsString());
  else if (Name == "AutoSize") SetAutoSize(Value.AsBool());
  else if (Name == "Center") SetCenter(Value.AsBool());
  else if (Name == "Transparent") SetTransparent(Value.AsBool());
  else if (Name == "Stretch") SetStretch(Value.AsBool());
  else return TGraphicControl::SetProperty(Name, Value, Context);
  return true;
}
