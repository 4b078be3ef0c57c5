// The 16-colour pictures: the bullet and the program icon.
#include "tools/mediagen/draw.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {
namespace {

enum Standard : std::uint8_t {
  kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
  kGray, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite,
};

}  // namespace

Palette StandardSixteenColours() {
  return Palette(16, {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
                      {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                      {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
                      {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}});
}

Picture MakeBullet() {
  IndexedImage image(7, 7, kMaroon);
  FillCircle(image, {3.5, 3.5}, 3.6, kBlack);
  return {image, StandardSixteenColours()};
}

IconPicture MakeIcon() {
  constexpr std::uint8_t kClear = 0xFF;  // outside the 16 colours: the mask's see-through
  IndexedImage image(32, 32, kClear);
  // Viewfinder hump and shutter button, behind the body's top edge.
  FillRoundRect(image, 10, 4, 12, 8, 2, kBlack);
  FillRoundRect(image, 11, 5, 10, 6, 1, kSilver);
  FillRect(image, 13, 6, 6, 2, kNavy);
  FillRect(image, 23, 6, 5, 4, kBlack);
  FillRect(image, 24, 7, 3, 3, kRed);
  // Body: a light top plate over the dark grip.
  FillRoundRect(image, 1, 9, 30, 20, 3, kBlack);
  FillRoundRect(image, 2, 10, 28, 18, 2, kGray);
  FillRect(image, 2, 11, 28, 4, kSilver);
  FillRect(image, 4, 11, 5, 3, kWhite);  // flash window
  FrameRect(image, 4, 11, 5, 3, kBlack);
  image.Set(27, 12, kLime);  // power light
  // Lens: barrel, ring, glass, highlight.
  FillCircle(image, {16, 19}, 8.2, kBlack);
  FillCircle(image, {16, 19}, 7.0, kSilver);
  FillCircle(image, {16, 19}, 5.6, kBlack);
  FillCircle(image, {16, 19}, 4.6, kNavy);
  FillCircle(image, {16, 19}, 2.6, kBlue);
  FillCircle(image, {14.2, 17.2}, 1.3, kWhite);
  return {image, StandardSixteenColours(), kClear};
}

}  // namespace mediagen
