// Qt's own readers accept the pictures and the icon, and the clip's frames
// decode to pictures; each is also saved as a PNG under /tmp/tessaly-media
// so that it can be looked at.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

#include "resources/media/media_resources.h"
#include "resources/media/media_test_support.h"

namespace {

using namespace media_test;

const QString kLookDir = QDir::tempPath() + "/tessaly-media";

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Saves `image` as it is and enlarged, for a look with an image viewer.
void SaveForLooking(const QImage& image, const QString& name, int zoom) {
  ASSERT_TRUE(QDir().mkpath(kLookDir));
  EXPECT_TRUE(image.save(kLookDir + "/" + name + ".png"));
  EXPECT_TRUE(image.scaled(image.size() * zoom).save(kLookDir + "/" + name + "-x" +
                                                     QString::number(zoom) + ".png"));
}

class QtLoad : public testing::Test {
 protected:
  // QIcon and QPixmap need the GUI application object.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_load_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

 private:
  static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(QtLoad, HelpPictureIsAWhiteGroundedPalettedBitmap) {
  QImageReader reader(Q(kHelpPictureResource));
  EXPECT_EQ(reader.format(), "bmp");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.size(), QSize(139, 95));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_EQ(image.colorCount(), 256);
  for (const QPoint corner : {QPoint(0, 0), QPoint(138, 0), QPoint(0, 94), QPoint(138, 94)})
    EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255));

  // Qt's reading and our own field-by-field one agree on every pixel, so the
  // rows are where both expect them.
  const Bytes bytes = ReadResource(kHelpPictureResource);
  const Dib dib = ReadDib(bytes, 14);
  int differing = 0;
  for (int y = 0; y < 95; ++y)
    for (int x = 0; x < 139; ++x) {
      const Rgb ours = dib.Colour(bytes, x, y, 95);
      differing += image.pixel(x, y) != qRgb(ours.r, ours.g, ours.b);
    }
  EXPECT_EQ(differing, 0);
  SaveForLooking(image, "help", 4);
}

TEST_F(QtLoad, BulletIsABlackDotOnDarkRed) {
  QImageReader reader(Q(kBulletResource));
  EXPECT_EQ(reader.format(), "bmp");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.size(), QSize(7, 7));
  EXPECT_EQ(image.colorCount(), 16);
  EXPECT_EQ(image.pixel(0, 6), qRgb(128, 0, 0));
  EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));
  SaveForLooking(image, "bullet", 16);
}

TEST_F(QtLoad, IconHasOne32PixelImageWithSeeThroughCorners) {
  QImageReader reader(Q(kIconResource));
  EXPECT_EQ(reader.format(), "ico");
  EXPECT_EQ(reader.imageCount(), 1);
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0);
  EXPECT_EQ(qAlpha(image.pixel(16, 19)), 255);

  const QIcon icon(Q(kIconResource));
  EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  EXPECT_FALSE(icon.pixmap(32).isNull());
  SaveForLooking(image, "icon", 8);
}

// Decodes the clip's frames from its 00db chunks with the palette of its
// stream format, and saves them all, one under the other, in one picture.
TEST_F(QtLoad, ClipFramesDecodeToPictures) {
  const Bytes clip = ReadResource(kClipResource);
  const RiffChunk riff = Chunks(clip, 0, clip.size()).at(0);
  std::vector<RiffChunk> frames;
  Dib format;
  for (const RiffChunk& top : Children(clip, riff)) {
    if (top.list_type == "hdrl") {
      for (const RiffChunk& list : Children(clip, top))
        if (list.list_type == "strl")
          for (const RiffChunk& chunk : Children(clip, list))
            if (chunk.id == "strf") format = ReadDib(clip, chunk.Data());
    }
    if (top.list_type == "movi") frames = Children(clip, top);
  }
  ASSERT_EQ(format.palette.size(), 256u);
  ASSERT_EQ(frames.size(), 17u);

  QList<QRgb> colours;
  for (const Rgb& c : format.palette) colours.push_back(qRgb(c.r, c.g, c.b));
  const int width = format.width, height = format.height_field;
  QImage sheet(width, height * 17 + 16, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  QPainter painter(&sheet);
  for (std::size_t n = 0; n < frames.size(); ++n) {
    QImage frame(width, height, QImage::Format_Indexed8);
    frame.setColorTable(colours);
    Dib rows = format;
    rows.pixels_offset = frames[n].Data();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) frame.setPixel(x, y, rows.Index(clip, x, y, height));
    painter.drawImage(0, static_cast<int>(n) * (height + 1), frame);
    if (n == 0 || n == 8) SaveForLooking(frame, "clip-frame" + QString::number(n + 1), 4);
  }
  painter.end();
  SaveForLooking(sheet, "clip-all-frames", 3);
}

}  // namespace
