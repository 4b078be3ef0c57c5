// Simple filled shapes on an indexed picture. Coordinates are pixels; shapes
// are tested at pixel centres, so a shape covers the pixels whose centre lies in it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

struct Point {
  double x = 0, y = 0;
};

void FillRect(IndexedImage& image, int left, int top, int width, int height, std::uint8_t colour);
// A one-pixel outline just inside the rectangle.
void FrameRect(IndexedImage& image, int left, int top, int width, int height, std::uint8_t colour);
// A rectangle whose corners are rounded with circles of `radius`.
void FillRoundRect(IndexedImage& image, int left, int top, int width, int height, int radius,
                   std::uint8_t colour);
void FillEllipse(IndexedImage& image, Point centre, double radius_x, double radius_y,
                 std::uint8_t colour);
void FillCircle(IndexedImage& image, Point centre, double radius, std::uint8_t colour);
// Even-odd fill of a closed polygon.
void FillPolygon(IndexedImage& image, std::span<const Point> corners, std::uint8_t colour);
// A one-pixel line from end to end, both ends included.
void DrawLine(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Asks `paint` for every pixel of a `width` × `height` rectangle turned by
// `degrees` (clockwise) about its centre; `paint` gets the pixel's position in
// the rectangle's own unturned frame (0..width, 0..height) and answers its
// colour, or nothing to leave the pixel as it is.
using LocalPainter = std::function<std::optional<std::uint8_t>(double u, double v)>;
void PaintTurnedRect(IndexedImage& image, Point centre, double width, double height,
                     double degrees, const LocalPainter& paint);

}  // namespace mediagen
