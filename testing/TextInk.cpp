/*
 * Tells ink from paper by grey level: the most frequent colour of the area is the paper, and a
 * pixel whose grey differs from it by more than 96 is ink. InkBounds unites such pixels into a
 * rectangle, and EndsInEllipsis searches the upper part of its last columns.
 */
#include "TextInk.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace testkit {

namespace {

// Area must be non-empty and inside the image, because the maximum of an empty count cannot be
// dereferenced; callers clip it first. The mask leaves alpha out of the comparison.
QRgb Paper(const QImage& Image, const QRect& Area) {
    std::map<QRgb, int> counts;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            ++counts[Image.pixel(x, y) & 0xFFFFFF];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

bool IsInk(QRgb Pixel, QRgb Paper) { return std::abs(qGray(Pixel) - qGray(Paper)) > 96; }

}  // namespace

QRect InkBounds(const QImage& Image, const QRect& Area) {
    const QRect area = Area.intersected(Image.rect());
    if (area.isEmpty())
        return {};
    const QRgb paper = Paper(Image, area);
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(Image.pixel(x, y), paper))
                ink = ink.united(QRect(x, y, 1, 1));
    return ink;
}

bool EndsInEllipsis(const QImage& Image, const QRect& Area) {
    const QRect ink = InkBounds(Image, Area);
    if (ink.isEmpty() || ink.height() < 6)
        return false;
    const QRgb paper = Paper(Image, Area.intersected(Image.rect()));
    // The last columns of ink: the last dot and what stands before it. A
    // digit or letter there reaches well above the baseline.
    const int lowest = ink.bottom() - std::max(1, ink.height() / 4);
    // Ink 12 pixels high from row 10 has its bottom at 21 and lowest at 18, so rows 10 to 17 of
    // the last four columns must hold no ink.
    for (int x = ink.right() - 3; x <= ink.right(); ++x)
        for (int y = ink.top(); y < lowest; ++y)
            if (IsInk(Image.pixel(x, y), paper))
                return false;
    return true;
}

}  // namespace testkit
