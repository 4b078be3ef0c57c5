/*
 * Checks the AVI reader and the animation control against small clips built in memory, so no clip
 * file is needed. The writer gives each frame its own palette index and marks one corner pixel,
 * which lets the tests recognise frame order, row order and colours from single values. The
 * reader's tests work on bytes alone, while the control's tests share a fixture that prepares the
 * environment for widgets and pump events themselves to let time pass.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/controls/avi_clip.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// Writes a small AVI clip: one uncompressed 8-bit video stream with a
// palette, `frames` frames of width × height, frame k filled with index k,
// but for its bottom-left pixel, which is index 200.
class AviWriter {
 public:
  // `bits` and `compression` change only the header fields; the pixels stay plain 8-bit, so a clip
  // refused for either is refused for what its header says.
  static std::string Clip(int width, int height, int frames, std::uint32_t usPerFrame, std::uint16_t bits = 8,
                          std::uint32_t compression = 0) {
    std::string strf;
    // A 40-byte BITMAPINFOHEADER, followed by 256 palette entries of four bytes. The positive
    // height means that rows are stored bottom-up.
    U32(strf, 40), U32(strf, width), U32(strf, height), U16(strf, 1), U16(strf, bits), U32(strf, compression);
    U32(strf, 0), U32(strf, 0), U32(strf, 0), U32(strf, 256), U32(strf, 0);
    for (int i = 0; i < 256; ++i) strf += std::string{char(i), char(255 - i), char(i / 2), 0};  // blue, green, red
    std::string strh = "vidsDIB ";
    for (int i = 0; i < 12; ++i) U32(strh, 0);
    std::string avih;
    U32(avih, usPerFrame);
    for (int i = 0; i < 3; ++i) U32(avih, 0);
    // The frame count is the fifth field of the main header, after the frame time and three fields
    // left zero; nine more complete its 56 bytes.
    U32(avih, static_cast<std::uint32_t>(frames));
    for (int i = 0; i < 9; ++i) U32(avih, 0);
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8, a width of 146 takes 148.
    const int stride = (width + 3) & ~3;
    std::string movi = "movi";
    for (int k = 0; k < frames; ++k) {
      std::string pixels(static_cast<std::size_t>(stride * height), char(k + 1));
      pixels[0] = char(200);  // stored bottom-up: the first byte is the bottom-left pixel
      movi += Chunk("00db", pixels);
    }
    const std::string hdrl = "hdrl" + Chunk("avih", avih) + Chunk("LIST", "strl" + Chunk("strh", strh) + Chunk("strf", strf));
    // The three-byte JUNK body forces a padding byte, so a reader that does not skip it misses the
    // start of the movi list.
    return Chunk("RIFF", "AVI " + Chunk("LIST", hdrl) + Chunk("JUNK", "xyz") + Chunk("LIST", movi));
  }

 private:
  static void U32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  }
  static void U16(std::string& s, std::uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
  }
  // The size field leaves out the padding byte that an odd body gets: "xyz" is recorded as 3 but
  // takes 4 bytes.
  static std::string Chunk(const char* id, const std::string& body) {
    std::string c(id, 4);
    U32(c, static_cast<std::uint32_t>(body.size()));
    c += body;
    if (body.size() % 2 != 0) c += '\0';
    return c;
  }
};

TEST(AviClipReader, ReadsFramesTopRowFirstWithThePalette) {
  const AviClip clip = ReadAviClip(AviWriter::Clip(5, 3, 4, 500000));
  EXPECT_EQ(clip.width, 5);
  EXPECT_EQ(clip.height, 3);
  EXPECT_EQ(clip.microSecondsPerFrame, 500000u);
  ASSERT_EQ(clip.frames.size(), 4u);
  const auto& first = clip.frames[0];
  // 5 × 3 pixels without the row padding; the clip stores 24 bytes per frame.
  ASSERT_EQ(first.size(), 15u);
  EXPECT_EQ(first[10], 200);  // bottom-left, the last row's first pixel
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(clip.frames[3][4], 4);
  // Opaque ARGB: entry 200 has red 200 / 2 = 100, green 255 - 200 = 55 and blue 200.
  EXPECT_EQ(clip.palette[200], 0xFF000000u | (100u << 16) | (55u << 8) | 200u);
}

TEST(AviClipReader, RefusesWhatItCannotPlay) {
  const std::string good = AviWriter::Clip(4, 2, 2, 100000);
  const std::string cases[] = {
      "", "RIFF....WAVE", good.substr(0, good.size() - 4),
      AviWriter::Clip(4, 2, 2, 100000, 24),                       // not 8 bits
      AviWriter::Clip(4, 2, 2, 100000, 8, 1),                     // compressed
      AviWriter::Clip(4, 2, 0, 100000),                           // no frames
  };
  for (const std::string& bytes : cases) EXPECT_THROW(ReadAviClip(bytes), Exception) << bytes.size();
}

class Animate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
};

TEST_F(Animate, PlaysFramesOneToLastOverAndOverAtTheClipsRate) {
  const std::unique_ptr<TForm, TFree> owned(new TForm(nullptr));
  TForm& form = *owned;
  TAnimate animate(nullptr);
  animate.SetParent(&form);
  animate.OpenClip(AviWriter::Clip(146, 34, 3, 20000));
  EXPECT_EQ(animate.FrameCount(), 3);
  EXPECT_EQ(animate.CurrentFrame(), 1);
  EXPECT_EQ(animate.FrameWidth(), 146);
  EXPECT_FALSE(animate.Active());

  std::vector<int> seen;
  animate.SetActive(true);
  const auto start = std::chrono::steady_clock::now();
  // Notes the frame each time it differs from the last one noted; the five-second limit makes a
  // stalled animation fail instead of hanging the test.
  while (seen.size() < 7 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    vcl::probe::ProcessEvents();
    if (seen.empty() || seen.back() != animate.CurrentFrame()) seen.push_back(animate.CurrentFrame());
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  // Seven noted frames span six changes of 20 ms, 120 ms in all; 10 ms are allowed for timer
  // inaccuracy.
  EXPECT_GE(elapsed, std::chrono::milliseconds(6 * 20 - 10));

  animate.Stop();
  const int stoppedAt = animate.CurrentFrame();
  const auto pause = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - pause < std::chrono::milliseconds(80)) vcl::probe::ProcessEvents();
  EXPECT_EQ(animate.CurrentFrame(), stoppedAt);
  // The control lives on the stack, so it is taken off the form before the two are destroyed.
  animate.SetParent(nullptr);
}

TEST_F(Animate, TheClipsBackgroundIsDrawnInTheControlsColourUnlessOpaque) {
  const std::unique_ptr<TForm, TFree> owned(new TForm(nullptr));
  TForm& form = *owned;
  form.SetColor(clBtnFace);
  TAnimate animate(nullptr);
  animate.SetParent(&form);
  animate.SetBounds(0, 0, 146, 34);
  // The first frame's top-left pixel, index 1, gives the background colour.
  animate.OpenClip(AviWriter::Clip(146, 34, 2, 20000));
  const QColor own = QColor(240, 240, 240);  // the window's colour, clBtnFace
  const QColor background = QColor(0, 254, 1);  // index 1 of the clip's palette
  const QColor kept = QColor(100, 55, 200);  // index 200, the bottom-left pixel
  struct Case {
    bool transparent;
    QColor middle;
  };
  // The opaque case comes last, and the check after the loop relies on that. The middle pixel
  // changes with the setting, while the corner pixel, not being of the background colour, stays
  // the same in both.
  for (const Case c : {Case{true, own}, Case{false, background}}) {
    animate.SetTransparent(c.transparent);
    const QImage drawn = animate.Widget()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(73, 17), c.middle) << c.transparent;
    EXPECT_EQ(drawn.pixelColor(0, 33), kept) << c.transparent;
  }
  EXPECT_EQ(animate.Transparent(), false);
  // Another colour of the control shows at once, in later frames too.
  animate.SetTransparent(true);
  animate.SetColor(clWhite);
  EXPECT_EQ(animate.Widget()->grab().toImage().pixelColor(73, 17), QColor(255, 255, 255));
  animate.SetParent(nullptr);
}

TEST_F(Animate, AMissingOrUnreadableClipRaisesAndLeavesNoClip) {
  TAnimate animate(nullptr);
  EXPECT_THROW(animate.SetResName("NO_SUCH_CLIP"), Exception);
  EXPECT_EQ(animate.FrameCount(), 0);
  // With no clip loaded, starting raises too, and Active must still be false at the end.
  EXPECT_THROW(animate.SetActive(true), Exception);
  EXPECT_THROW(animate.OpenClip("RIFF"), Exception);
  EXPECT_FALSE(animate.Active());
}

}  // namespace
