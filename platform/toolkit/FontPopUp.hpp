#pragma once
// A pop-up of font family names.
#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"

namespace DG {

// The font families the toolkit offers, in pop-up order.
const Tavi::Array<Tavi::UniString>& GetFontFamilyNames ();

// The text engine's font ids: one per font family (its position in GetFontFamilyNames, from
// 1); -1 for a family the engine does not have. The encoding does not change the id here.
Int32 FontFamilyToId (const Tavi::UniString& family, Int32 encoding = 0);
// The family of a font id; empty for an unknown id.
Tavi::UniString FontIdToFontFamily (Int32 fontId);

class FontPopUp : public Item {
public:
    FontPopUp (Panel& panel, Int16 itemId);
    FontPopUp (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "FontPopUp"; }

    void Attach (FontPopUpObserver& observer) { observers.Attach (observer); }
    void Detach (FontPopUpObserver& observer) { observers.Detach (observer); }

    const Tavi::Array<Tavi::UniString>& GetFontNames () const { return fontNames; }
    void SetFontNames (Tavi::Array<Tavi::UniString> names);

    // False (and no change) when the family is not offered; the comparison ignores case.
    bool SelectFontFamily (const Tavi::UniString& family);
    void ClearSelection ();
    // Empty when none is selected.
    Tavi::UniString GetSelectedFontFamily () const;
    Int16 GetSelectedItem () const { return selected; }

    void SetItemFontSize (Int16 size) { itemFontSize = size; StateChanged (); }
    Int16 GetItemFontSize () const { return itemFontSize; }

    Tavi::UniString GetText () const override { return GetSelectedFontFamily (); }
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    void UserChoose (const Tavi::UniString& family);

    Tavi::Array<Tavi::UniString> fontNames;
    Int16 selected = 0;
    Int16 itemFontSize = 0;
    Tavi::EventSource<FontPopUpObserver> observers;
};

}  // namespace DG
