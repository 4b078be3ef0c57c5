// The help tab's picture: a camera, a red arrow, a fan of three photographs
// and the program's name beneath, on white.
#include <cmath>
#include <numbers>

#include "tools/mediagen/draw.h"
#include "tools/mediagen/pictures.h"
#include "tools/mediagen/tiny_font.h"

namespace mediagen {
namespace {

// Members are initialised in the order of their declaration, so white takes index 0 of an empty
// palette. Reordering the fields renumbers the colours in the picture.
struct Colours {
  explicit Colours(Palette& p)
      : white(p.Index({255, 255, 255})), black(p.Index({0, 0, 0})),
        shadow(p.Index({214, 214, 218})), edge(p.Index({120, 120, 128})),
        body(p.Index({72, 74, 84})), body_light(p.Index({112, 116, 128})),
        plate(p.Index({188, 190, 198})), plate_light(p.Index({226, 228, 234})),
        glass(p.Index({28, 44, 110})), glass_light(p.Index({70, 110, 200})),
        shine(p.Index({210, 226, 255})), red(p.Index({220, 20, 20})),
        red_dark(p.Index({150, 0, 0})), sky(p.Index({96, 156, 232})),
        sky_light(p.Index({168, 208, 248})), rock(p.Index({104, 112, 140})),
        snow(p.Index({244, 246, 250})), grass(p.Index({70, 160, 60})),
        grass_dark(p.Index({40, 112, 44})), sun(p.Index({255, 206, 30})),
        dusk(p.Index({248, 150, 60})), dusk_pink(p.Index({236, 110, 120})),
        sea(p.Index({30, 70, 130})), trunk(p.Index({120, 80, 40})),
        name(p.Index({0, 0, 128})) {}
  std::uint8_t white, black, shadow, edge, body, body_light, plate, plate_light, glass,
      glass_light, shine, red, red_dark, sky, sky_light, rock, snow, grass, grass_dark, sun,
      dusk, dusk_pink, sea, trunk, name;
};

// Paints from back to front: the body covers the lower ends of the hump and the shutter button, so
// these must come first.
void DrawCamera(IndexedImage& image, const Colours& c) {
  FillRoundRect(image, 15, 21, 17, 9, 2, c.black);  // viewfinder hump
  FillRoundRect(image, 16, 22, 15, 8, 1, c.plate);
  FillRect(image, 19, 23, 9, 3, c.glass);
  FillRect(image, 35, 23, 7, 5, c.black);  // shutter button
  FillRect(image, 36, 24, 5, 4, c.red);
  // Lies 2 pixels right of and below the black body, which then hides all but a rim on those two
  // sides.
  FillRoundRect(image, 4, 29, 44, 30, 5, c.shadow);
  FillRoundRect(image, 2, 27, 44, 30, 5, c.black);
  // One pixel smaller on each side than the black shape before it, which leaves a black outline.
  FillRoundRect(image, 3, 28, 42, 28, 4, c.body);
  FillRect(image, 3, 30, 42, 7, c.plate);
  FillRect(image, 3, 30, 42, 2, c.plate_light);
  FillRect(image, 6, 31, 8, 5, c.white);  // flash window
  FrameRect(image, 6, 31, 8, 5, c.edge);
  FillRect(image, 4, 40, 5, 14, c.body_light);  // grip
  FillCircle(image, {40.5, 33.5}, 1.4, c.grass);  // power light

  const Point lens{25, 43};
  // The discs share a centre and shrink, so each leaves a ring of the one before: 12.5 against
  // 11.2 shows a black rim of about 1.3 pixels.
  FillCircle(image, lens, 12.5, c.black);
  FillCircle(image, lens, 11.2, c.plate);
  FillCircle(image, lens, 9.2, c.black);
  FillCircle(image, lens, 7.8, c.glass);
  FillCircle(image, lens, 4.5, c.glass_light);
  FillCircle(image, {22, 40}, 2.2, c.shine);
}

void DrawArrow(IndexedImage& image, const Colours& c) {
  const Point shape[] = {{50, 39}, {61, 39}, {61, 33}, {70, 42}, {61, 51}, {61, 45}, {50, 45}};
  Point shade[std::size(shape)];
  // The same outline moved one pixel right and down. Drawn first, it stays visible only as a dark
  // edge along the arrow's lower and right sides.
  for (std::size_t i = 0; i < std::size(shape); ++i) shade[i] = {shape[i].x + 1, shape[i].y + 1};
  FillPolygon(image, shade, c.red_dark);
  FillPolygon(image, shape, c.red);
}

using Scene = std::uint8_t (*)(const Colours&, double x, double y);  // x, y in 0..1

std::uint8_t Mountains(const Colours& c, double x, double y) {
  // The ridge is an upside-down V. As y grows downwards, its top is the smallest value, 0.3 at x
  // 0.55, and at x 0.25 it has dropped to 0.69.
  const double peak = 0.3 + std::abs(x - 0.55) * 1.3;
  // The tests run from front to back: grass hides the mountain, which would hide the sun.
  if (y > 0.78) return c.grass;
  if (y > peak) return y < peak + 0.12 ? c.snow : c.rock;
  if (std::hypot(x - 0.2, y - 0.25) < 0.12) return c.sun;
  return y < 0.35 ? c.sky : c.sky_light;
}

std::uint8_t Sunset(const Colours& c, double x, double y) {
  // The water is cut into bands 1/40 high, and every third one glints near the middle: y 0.68
  // gives 27, a glint, and y 0.71 gives 28, plain sea.
  if (y > 0.62) return (static_cast<int>(y * 40) % 3 == 0 && std::abs(x - 0.5) < 0.15) ? c.dusk : c.sea;
  // The sun's centre is on the horizon at 0.62, and the sea has already been answered, so only the
  // upper half shows.
  if (std::hypot(x - 0.5, y - 0.62) < 0.22) return c.sun;
  return y < 0.3 ? c.dusk_pink : c.dusk;
}

std::uint8_t Tree(const Colours& c, double x, double y) {
  const double hill = 0.7 - 0.15 * std::sin(x * 3.1);
  // The crown is tested before the trunk and so hides its top. At x 0.7 the hill begins near 0.58
  // and the trunk ends near 0.63, slightly inside the grass.
  if (std::hypot((x - 0.7) * 1.2, y - 0.38) < 0.22) return c.grass_dark;
  if (std::abs(x - 0.7) < 0.05 && y > 0.4 && y < hill + 0.05) return c.trunk;
  if (y > hill) return c.grass;
  return c.sky;
}

// A photograph with a white border, a thin grey edge and a soft shadow.
void DrawPhoto(IndexedImage& image, const Colours& c, Point centre, double degrees, Scene scene) {
  constexpr double kWidth = 29, kHeight = 22, kBorder = 2.5;
  // The offset is in picture coordinates, so the shadow falls to the lower right however the
  // photograph is tilted.
  PaintTurnedRect(image, {centre.x + 1.5, centre.y + 1.5}, kWidth, kHeight, degrees,
                  [&](double, double) { return std::optional(c.shadow); });
  PaintTurnedRect(image, centre, kWidth, kHeight, degrees, [&](double u, double v) {
    if (u < 1 || v < 1 || u >= kWidth - 1 || v >= kHeight - 1) return c.edge;
    if (u < kBorder || v < kBorder || u >= kWidth - kBorder || v >= kHeight - kBorder)
      return c.white;
    // Maps the 24 × 17 area inside the border to 0..1, as a Scene expects: u 14.5 becomes 12 / 24
    // = 0.5.
    return scene(c, (u - kBorder) / (kWidth - 2 * kBorder), (v - kBorder) / (kHeight - 2 * kBorder));
  });
}

void DrawFan(IndexedImage& image, const Colours& c) {
  // The photographs stand on a circle round a point below them, like cards in a hand.
  const Point pivot{105.5, 76};
  constexpr double kReach = 37;
  const struct {
    double degrees;
    Scene scene;
  } photos[] = {{-25, Sunset}, {25, Tree}, {0, Mountains}};  // the middle one in front
  for (const auto& photo : photos) {
    const double radians = photo.degrees * std::numbers::pi / 180;
    // Zero degrees is straight above the pivot, at (105.5, 39); 25 degrees gives about (121.1,
    // 42.5). The same angle tilts the photograph, so its lower edge faces the pivot.
    DrawPhoto(image, c, {pivot.x + kReach * std::sin(radians), pivot.y - kReach * std::cos(radians)},
              photo.degrees, photo.scene);
  }
}

}  // namespace

Picture MakeHelpPicture() {
  Palette palette(256);
  // Must come before the image, whose ground is one of these indices.
  const Colours colours(palette);
  IndexedImage image(139, 95, colours.white);
  DrawCamera(image, colours);
  DrawArrow(image, colours);
  DrawFan(image, colours);
  constexpr std::string_view kName = "Tessaly";
  // Seven letters at scale 2 are 82 pixels wide, so the name starts at (139 - 82) / 2 = 28.
  DrawText(image, (image.Width() - TextWidth(kName, 2)) / 2, 71, kName, 2, colours.name);
  return {image, palette};
}

}  // namespace mediagen
