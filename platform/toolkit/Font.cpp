/*
 * Measures text by arithmetic on a font code alone: the size bits choose a width per code point or
 * a line height.
 */
#include "toolkit/Font.hpp"

namespace DG {

namespace {

Int32 CharWidth (Int32 fontCode)
{
    // DefaultFont is -1, with all bits set, so without this swap the Bold test below would make
    // its width 7, not 6.
    if (fontCode == Font::DefaultFont)
        fontCode = Font::Small;
    Int32 width = 6;
    switch (fontCode & 0x3) {
        case Font::Large: width = 7; break;
        case Font::ExtraSmall: width = 5; break;
        default: width = 6; break;
    }
    if ((fontCode & Font::Bold) != 0)
        ++width;
    return width;
}

}  // namespace

Int32 MeasureTextWidth (const Tavi::UniString& text, Int32 fontCode)
{
    return Int32 (text.GetCodePointCount ()) * CharWidth (fontCode);
}

Int32 GetTextLineHeight (Int32 fontCode)
{
    if (fontCode == Font::DefaultFont)
        fontCode = Font::Small;
    switch (fontCode & 0x3) {
        case Font::Large: return 16;
        case Font::ExtraSmall: return 12;
        default: return 14;
    }
}

}  // namespace DG
