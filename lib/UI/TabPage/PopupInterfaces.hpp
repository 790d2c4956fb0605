#pragma once
// Filling and cleaning a pop-up without knowing its control. The 64-bit value of an entry is
// 0 (a header), a pointer to one of the constant GUIDs of the list part, or a pointer to a
// heap-allocated id that the pop-up owns and CleanPopup frees. Index -1 is the last entry.
#include "base/Types.hpp"
#include "base/UniString.hpp"
#include "toolkit/Font.hpp"
#include "toolkit/Resources.hpp"

namespace CriteriaSetEditor {

class IPopupCleaner {
public:
    virtual ~IPopupCleaner ();
    virtual void DeleteAllItems () = 0;
    virtual Tavi::Int16 GetItemCount () const = 0;
    virtual bool IsSeparatorItem (Tavi::Int16 index) const = 0;
    virtual Tavi::UInt64 GetItemData (Tavi::Int16 index) const = 0;
};

class IPopupLoader {
public:
    virtual ~IPopupLoader ();
    virtual void AppendItem () = 0;
    virtual void DeleteAllItems () = 0;
    virtual Tavi::Int16 GetItemCount () const = 0;
    virtual void AppendSeparator () = 0;
    virtual bool IsSeparator (Tavi::Int16 index) const = 0;
    virtual void SetItemText (Tavi::Int16 index, const Tavi::UniString& text) = 0;
    virtual void SetItemFontStyle (Tavi::Int16 index, DG::FontStyle style) = 0;
    virtual void SetItemIcon (Tavi::Int16 index, const DG::Icon& icon) = 0;
    virtual void SetItemStatus (Tavi::Int16 index, bool enabled) = 0;
    virtual void SetItemValue (Tavi::Int16 index, Tavi::UInt64 value) = 0;
    virtual Tavi::UInt64 GetItemValue (Tavi::Int16 index) const = 0;
    virtual void DisableDraw () = 0;
    virtual void EnableDraw () = 0;
    virtual void Redraw () = 0;
};

}  // namespace CriteriaSetEditor
