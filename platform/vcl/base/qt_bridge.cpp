#include "platform/vcl/base/qt_bridge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/vcl/base/charset_faces.h"

namespace vcl {

QColor ToQColor(TColor Color) {
  const TRgb rgb = ColorToRgb(Color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

namespace {

// The design face is a narrow one: drawn in a wide face, texts outgrow the
// boxes laid out for them. Arial's metrics come closest among free faces.
QString DesignFace() {
  static const QString face = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : {"Liberation Sans", "Arimo", "Nimbus Sans"})
      if (families.contains(candidate)) return QString(candidate);
    return QApplication::font().family();
  }();
  return face;
}

QString FaceFor(const std::string& name) {
  if (name == DefaultFontName || name == "MS Sans Serif" || name.empty()) return DesignFace();
  return ToQString(name);
}

// The largest pixel size whose character cell fits `cellHeight`: a line is
// laid out on whole pixels, so its ascent and descent together are rounded up.
int PixelSizeForCell(const QFont& base, int cellHeight) {
  static std::map<std::tuple<QString, int, bool>, int> cache;
  const auto key = std::make_tuple(base.family(), cellHeight, base.bold());
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QFont f = base;
  int size = cellHeight;
  for (; size > 1; --size) {
    f.setPixelSize(size);
    if (std::ceil(QFontMetricsF(f).height()) <= cellHeight) break;
  }
  cache[key] = size;
  return size;
}

}  // namespace

QFont ToQFont(const TFont& Font) {
  QFont f(FaceFor(Font.Name()));
  // The character set is handed on with the face. A set whose script has a
  // face of its own is drawn and measured in that face, the whole text, as the
  // system's font mapper puts a face of the set in the named one's place: a
  // cell measured on the named face would not hold the script's taller lines.
  // It goes first, since Qt keeps one list of fallbacks per first family for
  // the whole run: placed second, the first language's face would stay on.
  if (const QString charsetFace = FaceForCharset(Font.Charset()); !charsetFace.isEmpty())
    f.setFamilies({charsetFace, f.family()});
  const TFontStyles style = Font.Style();
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  if (Font.Height() < 0) f.setPixelSize(-Font.Height());
  else if (Font.Height() > 0) f.setPixelSize(PixelSizeForCell(f, Font.Height()));
  return f;
}

Qt::CursorShape ToQtCursor(TCursor Cursor) {
  switch (Cursor) {
    case crHandPoint: return Qt::PointingHandCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
  }
}

void EnsureQtApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "tessaly";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace vcl
