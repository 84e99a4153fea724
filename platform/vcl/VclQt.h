#pragma once
// Conversions between the layer's types and Qt's; for the layer's own sources
// and its tests only.

#include "Graphics.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <string>

// Windows-1250 to Qt and back; a character Windows-1250 lacks becomes "?".
QString ToQ(const std::string& cp1250);
std::string FromQ(const QString& text);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);
// The same from the fonts used last, with their metrics; the application
// forgets them when it stops.
QFont CachedQFont(const TFont& font);
QFontMetrics FontMetricsOf(const TFont& font);
void VclForgetFonts();
// Loads the faces of the Windows fonts the forms name, where the machine has
// them; once for each application object.
void VclLoadFonts();
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }
