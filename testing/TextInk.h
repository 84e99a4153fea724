#pragma once
// A line of text read back from the pixels it was drawn with: where its ink
// lies in a rectangle, and whether it ends in an ellipsis.

#include <QImage>
#include <QRect>

namespace testkit {

// True when the ink of the text drawn in Area ends in dots on its baseline,
// as an ellipsis does, and not in a character rising above it. The paper is
// the colour most of Area shows. False for an Area without ink.
bool EndsInEllipsis(const QImage& Image, const QRect& Area);
// The bounds of the ink in Area; empty without ink.
QRect InkBounds(const QImage& Image, const QRect& Area);

}  // namespace testkit
