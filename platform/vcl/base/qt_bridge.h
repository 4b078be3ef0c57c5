// Inside the class library only: its values as Qt's.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "platform/vcl/base/control.h"
#include "platform/vcl/base/graphics.h"

namespace vcl {

QColor ToQColor(TColor Color);
// Face "Default" and "MS Sans Serif" become the default user-interface face;
// a negative height is the character height, a positive one the cell height.
QFont ToQFont(const TFont& Font);
Qt::CursorShape ToQtCursor(TCursor Cursor);

inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQString(const QString& s) { return s.toStdString(); }

// Makes the Qt application object when there is none yet (tests, the
// benchmark); VclStartup makes it with the program's own arguments.
void EnsureQtApplication();

}  // namespace vcl
