/*
 * Defines the small value types that the other sources pass around: integer aliases, a bit set
 * over an enumeration, and points, sizes and rectangles with their helpers. TSet keeps one bit per
 * enumerator, so its operators are plain bit operations and sets compare by value. Rectangles are
 * half-open, and the containment, emptiness and size calculations all rely on that.
 */
#pragma once
// Scalar types, sets, points and rectangles of the class library.

#include "WinTypes.h"

#include <cstdint>
#include <initializer_list>

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;
using Longint = std::int32_t;

// A Pascal set over an enumeration whose values are below Bits.
template <class E, class Storage = std::uint32_t>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            bits_ |= Bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) { bits_ |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { bits_ &= ~Bit(e); return *this; }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // Difference: what this set has and o lacks. The operator * below is the intersection.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet&) const = default;
    constexpr Storage Bits() const { return bits_; }
    static constexpr TSet FromBits(Storage bits) { TSet s; s.bits_ = bits; return s; }

private:
    // The enumerator's value is the bit number, so it must be less than the width of Storage; a
    // larger shift is undefined. With ssShift = 0 and ssCtrl = 2, the set {ssShift, ssCtrl} has
    // Bits() 1 | 4 = 5.
    static constexpr Storage Bit(E e) { return Storage(1) << static_cast<unsigned>(e); }
    Storage bits_ = 0;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Right and Bottom lie just outside the rectangle, as the system counts them.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Edges in the wrong order count as empty too; Width or Height is then negative.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Rect(0, 0, 10, 10) contains (9, 9) but not (10, 9).
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(int x, int y) { return {x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
// Takes a size where Rect takes edges: Bounds(5, 5, 10, 20) gives Right 15 and Bottom 25.
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
// Each side moves, so the width grows by 2 * dx and the height by 2 * dy; negative values shrink
// the rectangle.
inline void InflateRect(TRect& r, int dx, int dy) { r.Left -= dx; r.Top -= dy; r.Right += dx; r.Bottom += dy; }
inline void OffsetRect(TRect& r, int dx, int dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; }
bool IntersectRect(TRect& result, const TRect& a, const TRect& b);

// Stored in one byte, as form files and the column-kind dictionary keep them.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
using TLeftRight = TAlignment;
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

// The order fixes the bits in TShiftState, from ssShift = 1 to ssDouble = 64; reordering changes
// what Bits() returns.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
