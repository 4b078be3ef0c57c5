#include "platform/vcl/base/qt_bridge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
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

// The largest pixel size whose character cell fits `cellHeight`.
int PixelSizeForCell(const QFont& base, int cellHeight) {
  static std::map<std::tuple<QString, int, bool>, int> cache;
  const auto key = std::make_tuple(base.family(), cellHeight, base.bold());
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QFont f = base;
  int size = cellHeight;
  for (; size > 1; --size) {
    f.setPixelSize(size);
    if (QFontMetrics(f).height() <= cellHeight) break;
  }
  cache[key] = size;
  return size;
}

}  // namespace

QFont ToQFont(const TFont& Font) {
  QFont f(FaceFor(Font.Name()));
  // A Han character set draws in its own face, the whole text, as the
  // system's font mapper draws a face that lacks the set; the named face is
  // the fallback. Qt keeps one list of fallbacks per first family for the
  // whole run, so a face placed second would be the first language's for
  // every language after it.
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
