/*
 * Maps font family names to ids and back, and keeps the selection of a pop-up as a 1-based
 * position in its own list of names, with 0 for none. Program code selects through
 * SelectFontFamily, which notifies nobody; UserChoose goes the same way and then tells the
 * observers. The ids refer to the built-in list, not to names set with SetFontNames.
 */
#include "toolkit/FontPopUp.hpp"

#include "toolkit/Snapshot.hpp"

namespace DG {

const Tavi::Array<Tavi::UniString>& GetFontFamilyNames ()
{
    static const Tavi::Array<Tavi::UniString> names { "Arial", "Arial Narrow", "Courier New", "DejaVu Sans", "Georgia",
                                                      "Helvetica", "Liberation Serif", "Times New Roman", "Verdana" };
    return names;
}

Int32 FontFamilyToId (const Tavi::UniString& family, Int32 /*encoding*/)
{
    const Tavi::Array<Tavi::UniString>& names = GetFontFamilyNames ();
    for (Tavi::USize i = 0; i < names.size (); ++i)
        if (names[i] == family)
            return Int32 (i) + 1;
    return -1;
}

Tavi::UniString FontIdToFontFamily (Int32 fontId)
{
    const Tavi::Array<Tavi::UniString>& names = GetFontFamilyNames ();
    // With nine names, id 1 gives Arial and 9 Verdana; 0 and 10 give an empty string.
    if (fontId < 1 || Tavi::USize (fontId) > names.size ())
        return {};
    return names[Tavi::USize (fontId) - 1];
}

FontPopUp::FontPopUp (Panel& panel, Int16 itemId) : Item (panel, itemId), fontNames (GetFontFamilyNames ()) {}

FontPopUp::FontPopUp (Panel& panel, const Rect& rect) : Item (panel, rect), fontNames (GetFontFamilyNames ()) {}

void FontPopUp::SetFontNames (Tavi::Array<Tavi::UniString> names)
{
    // Read before the names are replaced, because selected indexes the old list; a family missing
    // from the new one leaves nothing selected.
    const Tavi::UniString current = GetSelectedFontFamily ();
    fontNames = std::move (names);
    selected = 0;
    if (!current.IsEmpty ())
        SelectFontFamily (current);
    StateChanged ();
}

bool FontPopUp::SelectFontFamily (const Tavi::UniString& family)
{
    for (Tavi::USize i = 0; i < fontNames.size (); ++i) {
        if (fontNames[i].IsEqual (family, Tavi::CaseSensitivity::CaseInsensitive)) {
            if (selected != Int16 (i + 1)) {
                selected = Int16 (i + 1);
                StateChanged ();
            }
            return true;
        }
    }
    return false;
}

void FontPopUp::ClearSelection ()
{
    if (selected == 0)
        return;
    selected = 0;
    StateChanged ();
}

Tavi::UniString FontPopUp::GetSelectedFontFamily () const
{
    return selected > 0 ? fontNames[Tavi::USize (selected - 1)] : Tavi::UniString ();
}

void FontPopUp::UserChoose (const Tavi::UniString& family)
{
    const Tavi::UniString previous = GetSelectedFontFamily ();
    // SelectFontFamily also returns true for the family already selected, so the names are
    // compared to keep observers from hearing of no change.
    if (!SelectFontFamily (family) || GetSelectedFontFamily () == previous)
        return;
    FontPopUpChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (FontPopUpObserver& o) { o.FontPopUpChanged (event); });
}

void FontPopUp::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("family", GetSelectedFontFamily ());
}

}  // namespace DG
