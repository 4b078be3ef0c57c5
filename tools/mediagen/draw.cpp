/*
 * Draws shapes by walking a range of pixels and calling Set on those that belong to the shape.
 * FrameRect is put together from FillRect and FillCircle from FillEllipse; the others do their own
 * tests. Set drops points outside the picture, so callers may place shapes partly beyond its edge.
 * Nothing blends: a later call overwrites an earlier one, so callers must draw from back to front.
 */
#include "tools/mediagen/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace mediagen {

void FillRect(IndexedImage& image, int left, int top, int width, int height, std::uint8_t colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) image.Set(x, y, colour);
}

void FrameRect(IndexedImage& image, int left, int top, int width, int height, std::uint8_t colour) {
  FillRect(image, left, top, width, 1, colour);
  FillRect(image, left, top + height - 1, width, 1, colour);
  FillRect(image, left, top, 1, height, colour);
  FillRect(image, left + width - 1, top, 1, height, colour);
}

void FillRoundRect(IndexedImage& image, int left, int top, int width, int height, int radius,
                   std::uint8_t colour) {
  const double r = radius;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      // Distance into the corner square, if the pixel lies in one.
      const double cx = std::clamp(x + 0.5, left + r, left + width - r);
      // The centre is clamped to the rectangle inset by r, so only a corner pixel is off in both
      // directions. With left and top 0 and r 2, pixel (0,0) is 1.5 off both ways, and 4.5 > 4
      // leaves it out. std::clamp needs ordered bounds, so radius may be at most half of width and
      // of height.
      const double cy = std::clamp(y + 0.5, top + r, top + height - r);
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) image.Set(x, y, colour);
    }
  }
}

void FillEllipse(IndexedImage& image, Point centre, double radius_x, double radius_y,
                 std::uint8_t colour) {
  const int top = static_cast<int>(std::floor(centre.y - radius_y));
  const int bottom = static_cast<int>(std::ceil(centre.y + radius_y));
  const int left = static_cast<int>(std::floor(centre.x - radius_x));
  const int right = static_cast<int>(std::ceil(centre.x + radius_x));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double dx = (x + 0.5 - centre.x) / radius_x;
      const double dy = (y + 0.5 - centre.y) / radius_y;
      if (dx * dx + dy * dy <= 1.0) image.Set(x, y, colour);
    }
  }
}

void FillCircle(IndexedImage& image, Point centre, double radius, std::uint8_t colour) {
  FillEllipse(image, centre, radius, radius, colour);
}

void FillPolygon(IndexedImage& image, std::span<const Point> corners, std::uint8_t colour) {
  if (corners.size() < 3) return;
  std::vector<double> crossings;
  for (int y = 0; y < image.Height(); ++y) {
    const double scan = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point& a = corners[i];
      // The modulo joins the last corner to the first, which closes the outline.
      const Point& b = corners[(i + 1) % corners.size()];
      // Half-open in y, so a vertex shared by two edges is counted once.
      if ((a.y <= scan) != (b.y <= scan))
        crossings.push_back(a.x + (scan - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel counts when its centre lies between the crossings: 2.3 and 5.7 give from 2 and to
      // 5, centres 2.5 to 5.5.
      const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int to = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
      for (int x = from; x <= to; ++x) image.Set(x, y, colour);
    }
  }
}

void DrawLine(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    image.Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Both tests must use the error from before either step. From (0,0) to (3,1) the error starts
    // at 2, and the points are (0,0), (1,0), (2,1), (3,1).
    const int twice = 2 * error;
    if (twice >= dy) { error += dy; x0 += sx; }
    if (twice <= dx) { error += dx; y0 += sy; }
  }
}

void PaintTurnedRect(IndexedImage& image, Point centre, double width, double height,
                     double degrees, const LocalPainter& paint) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  // Half the diagonal reaches the corners at whatever angle; the extra 1 makes up for the rounding
  // of the loop bounds.
  const double reach = std::hypot(width, height) / 2 + 1;
  for (int y = static_cast<int>(centre.y - reach); y <= static_cast<int>(centre.y + reach); ++y) {
    for (int x = static_cast<int>(centre.x - reach); x <= static_cast<int>(centre.x + reach); ++x) {
      const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
      // Turn the pixel back by the rectangle's angle into its own frame.
      const double u = dx * c + dy * s + width / 2;
      const double v = -dx * s + dy * c + height / 2;
      if (u < 0 || v < 0 || u >= width || v >= height) continue;
      if (auto colour = paint(u, v)) image.Set(x, y, *colour);
    }
  }
}

}  // namespace mediagen
