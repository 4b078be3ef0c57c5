// The clip played during a scan: sectors stream out of a memory card, turn
// into photographs as they pass the detector, and drop into a folder.
#include "tools/mediagen/draw.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {
namespace {

constexpr int kWidth = 146, kHeight = 34, kFrames = 17;
// Items move kStep pixels a frame and stand kSpacing apart; kFrames × kStep is
// a whole number of spacings, so the last frame leads smoothly into the first,
// and a step well under half a spacing reads as forward motion.
constexpr int kSpacing = 34, kStep = 10, kItems = 3;
constexpr int kTrackStart = 16;  // under the card
constexpr int kItemTop = 12, kItemSize = 10;
constexpr int kDetectorX = 68;  // an item whose centre has passed this is a photograph
static_assert(kFrames * kStep % kSpacing == 0 && 2 * kStep < kSpacing);

struct Colours {
  explicit Colours(Palette& p)
      : ground(p.Index({212, 208, 200})), black(p.Index({0, 0, 0})),
        white(p.Index({255, 255, 255})), card(p.Index({34, 56, 120})),
        card_light(p.Index({70, 100, 170})), gold(p.Index({222, 182, 64})),
        sector(p.Index({176, 180, 190})), data(p.Index({96, 100, 112})),
        sky(p.Index({100, 160, 235})), grass(p.Index({64, 160, 64})),
        sun(p.Index({255, 210, 40})), detector(p.Index({0, 150, 60})),
        beam(p.Index({150, 220, 160})), folder_back(p.Index({200, 150, 40})),
        folder_front(p.Index({244, 204, 90})), folder_edge(p.Index({120, 84, 20})) {}
  std::uint8_t ground, black, white, card, card_light, gold, sector, data, sky, grass, sun,
      detector, beam, folder_back, folder_front, folder_edge;
};

void DrawSector(IndexedImage& image, const Colours& c, int left) {
  FillRect(image, left, kItemTop, kItemSize, kItemSize, c.black);
  FillRect(image, left + 1, kItemTop + 1, kItemSize - 2, kItemSize - 2, c.sector);
  for (int row = 0; row < 3; ++row)  // bytes of data
    FillRect(image, left + 2 + (row % 2), kItemTop + 2 + 2 * row, 5 - (row % 2), 1, c.data);
}

void DrawPhoto(IndexedImage& image, const Colours& c, int left) {
  FillRect(image, left, kItemTop, kItemSize + 2, kItemSize, c.black);
  FillRect(image, left + 1, kItemTop + 1, kItemSize, kItemSize - 2, c.white);
  FillRect(image, left + 2, kItemTop + 2, kItemSize - 2, 4, c.sky);
  FillRect(image, left + 2, kItemTop + 6, kItemSize - 2, 2, c.grass);
  FillRect(image, left + 7, kItemTop + 3, 2, 2, c.sun);
}

void DrawCard(IndexedImage& image, const Colours& c) {
  const Point outline[] = {{3, 2}, {21, 2}, {27, 8}, {27, 32}, {3, 32}};
  const Point body[] = {{4, 3}, {20.6, 3}, {26, 8.4}, {26, 31}, {4, 31}};
  FillPolygon(image, outline, c.black);
  FillPolygon(image, body, c.card);
  for (int contact = 0; contact < 5; ++contact) FillRect(image, 6 + 3 * contact, 4, 2, 5, c.gold);
  FillRect(image, 6, 13, 18, 16, c.white);  // label with a photograph on it
  FillRect(image, 8, 15, 14, 8, c.sky);
  FillRect(image, 8, 23, 14, 4, c.grass);
  FillCircle(image, {18, 18}, 2, c.sun);
  FillRect(image, 4, 30, 22, 1, c.card_light);
}

void DrawDetector(IndexedImage& image, const Colours& c, bool lit) {
  const Point top[] = {{kDetectorX - 4.0, 3}, {kDetectorX + 4.0, 3}, {kDetectorX + 0.0, 9}};
  const Point bottom[] = {{kDetectorX - 4.0, 31}, {kDetectorX + 4.0, 31}, {kDetectorX + 0.0, 25}};
  FillPolygon(image, top, c.detector);
  FillPolygon(image, bottom, c.detector);
  if (lit)
    for (int y = 10; y < 25; y += 2) image.Set(kDetectorX, y, c.beam);
}

void DrawFolderBack(IndexedImage& image, const Colours& c) {
  FillRect(image, 117, 7, 12, 4, c.folder_edge);  // tab
  FillRect(image, 118, 8, 10, 3, c.folder_back);
  FillRect(image, 117, 10, 27, 21, c.folder_edge);
  FillRect(image, 118, 11, 25, 19, c.folder_back);
}

void DrawFolderFront(IndexedImage& image, const Colours& c) {
  const Point outline[] = {{114, 16}, {141, 16}, {144, 31}, {117, 31}};
  const Point face[] = {{115.4, 17}, {140.2, 17}, {142.8, 30}, {117.8, 30}};
  FillPolygon(image, outline, c.folder_edge);
  FillPolygon(image, face, c.folder_front);
}

IndexedImage DrawFrame(const Colours& c, int frame) {
  IndexedImage image(kWidth, kHeight, c.ground);
  DrawFolderBack(image, c);
  bool photo_at_detector = false;
  for (int item = 0; item < kItems; ++item) {
    const int left = kTrackStart + (item * kSpacing + frame * kStep) % (kItems * kSpacing);
    const int centre = left + kItemSize / 2;
    if (centre < kDetectorX) {
      DrawSector(image, c, left);
    } else {
      DrawPhoto(image, c, left);
      photo_at_detector = photo_at_detector || centre < kDetectorX + kStep;
    }
  }
  DrawCard(image, c);
  DrawFolderFront(image, c);
  DrawDetector(image, c, photo_at_detector);
  return image;
}

}  // namespace

ClipFrames MakeClipFrames() {
  Palette palette(256);
  const Colours colours(palette);
  std::vector<IndexedImage> frames;
  for (int frame = 0; frame < kFrames; ++frame) frames.push_back(DrawFrame(colours, frame));
  return {std::move(frames), palette};
}

}  // namespace mediagen
