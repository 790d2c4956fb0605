#pragma once
// Font codes of dialog items and font styles of list lines and pop-up entries, and a
// deterministic text measurement (no real fonts: every code point has a fixed width).
#include "base/UniString.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

namespace Font {
// Size part (low two bits) and style bits of a dialog item's font code.
enum Type : Int32 {
    Large      = 0x0000,
    Small      = 0x0001,
    ExtraSmall = 0x0002,
    Plain      = 0x0000,
    Bold       = 0x0004,
    Italic     = 0x0008,
    Underline  = 0x0010,
    Shadow     = 0x0020,
    DefaultFont = -1      // the item has no font of its own
};
}  // namespace Font

// Style of a list line or a pop-up entry: the same bits as the font code's style part.
using FontStyle = Int32;

// Width in logical units of text drawn with the given font code: 7 per code point for the
// large font, 6 for the small one, 5 for the extra small one, one more for bold text.
Int32 MeasureTextWidth (const Tavi::UniString& text, Int32 fontCode = Font::Small);
// Height of one text line with the given font code.
Int32 GetTextLineHeight (Int32 fontCode = Font::Small);

}  // namespace DG
