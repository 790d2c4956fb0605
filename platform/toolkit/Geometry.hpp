/*
 * Gives the toolkit its short integer names and small value types for positions, areas and
 * colours. A rectangle stores its four edges, and its width and height are worked out from them on
 * demand, so a setter changes edges and never a stored size. No method puts crossed edges back in
 * order.
 */
#pragma once
// Rectangles, points and colours in logical units (pixels at scale 1).
#include "base/Types.hpp"

namespace DG {

using Tavi::Int16;
using Tavi::Int32;
using Tavi::UInt8;
using Tavi::UInt16;
using Tavi::UInt32;
using Tavi::Int64;
using Tavi::UInt64;

struct Point {
    Int32 x = 0;
    Int32 y = 0;
    bool operator== (const Point&) const = default;
};

// Left and top inclusive, right and bottom exclusive; width = right - left.
class Rect {
public:
    constexpr Rect () = default;
    constexpr Rect (Int32 left, Int32 top, Int32 right, Int32 bottom) : left (left), top (top), right (right), bottom (bottom) {}
    // FromSize (10, 20, 30, 5) gives the edges 10, 20, 40, 25.
    static constexpr Rect FromSize (Int32 left, Int32 top, Int32 width, Int32 height) { return Rect (left, top, left + width, top + height); }

    constexpr Int32 GetLeft () const { return left; }
    constexpr Int32 GetTop () const { return top; }
    constexpr Int32 GetRight () const { return right; }
    constexpr Int32 GetBottom () const { return bottom; }
    // Negative when the right edge lies before the left one, which IsEmpty also reports as empty.
    constexpr Int32 GetWidth () const { return right - left; }
    constexpr Int32 GetHeight () const { return bottom - top; }
    constexpr bool IsEmpty () const { return right <= left || bottom <= top; }
    // With edges 0, 0, 10, 10 the point (9, 9) is inside and (10, 9) is not, so rectangles that
    // share an edge share no point.
    constexpr bool Contains (Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Moves one edge and so changes the width; Offset moves the whole rectangle.
    constexpr void SetLeft (Int32 v) { left = v; }
    constexpr void SetTop (Int32 v) { top = v; }
    constexpr void SetRight (Int32 v) { right = v; }
    constexpr void SetBottom (Int32 v) { bottom = v; }
    // Keeps the left edge and moves the right one, so it must follow a SetLeft that should not
    // change the final width.
    constexpr void SetWidth (Int32 w) { right = left + w; }
    constexpr void SetHeight (Int32 h) { bottom = top + h; }
    constexpr void Offset (Int32 dx, Int32 dy) { left += dx; right += dx; top += dy; bottom += dy; }
    constexpr void Resize (Int32 dw, Int32 dh) { right += dw; bottom += dh; }
    // Shrinks by d on every side (grows for negative d).
    constexpr Rect Inset (Int32 d) const { return Rect (left + d, top + d, right - d, bottom - d); }

    constexpr bool operator== (const Rect&) const = default;

private:
    Int32 left = 0;
    Int32 top = 0;
    Int32 right = 0;
    Int32 bottom = 0;
};

struct Color {
    UInt8 red = 0;
    UInt8 green = 0;
    UInt8 blue = 0;
    UInt8 alpha = 255;

    constexpr Color () = default;
    constexpr Color (UInt8 r, UInt8 g, UInt8 b, UInt8 a = 255) : red (r), green (g), blue (b), alpha (a) {}
    constexpr bool operator== (const Color&) const = default;
};

namespace Colors {
inline constexpr Color Black { 0, 0, 0 };
inline constexpr Color White { 255, 255, 255 };
// What list boxes show when a line has no colour of its own.
inline constexpr Color ListBoxText { 20, 20, 20 };
inline constexpr Color ListBoxBackground { 255, 255, 255 };
inline constexpr Color ListBoxSectionHeaderBackground { 226, 230, 236 };
inline constexpr Color DisabledText { 150, 150, 150 };
}  // namespace Colors

}  // namespace DG
