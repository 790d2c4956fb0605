/*
 * Declares a pop-up control that combines an entry list, one selected position and a source of
 * change events. Entries are addressed by 1-based position, and callers append or insert an empty
 * entry first, then fill in its text, icon, value or style by index.
 */
#pragma once
// The toolkit's own pop-up (a drop-down list of texts); the user's choice is a PopUpChanged.
#include "base/Events.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/PopupItems.hpp"

namespace DG {

class PopUp : public Item {
public:
    static constexpr Int16 TopItem = 1;
    static constexpr Int16 BottomItem = -1;
    // Shares the value 0 with "no selection": DeleteItem (0) empties the list, while SelectItem
    // (0) only clears the selection. Check GetSelectedItem for 0 before passing it to DeleteItem.
    static constexpr Int16 AllItems = 0;

    PopUp (Panel& panel, Int16 itemId);
    PopUp (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "PopUp"; }

    void Attach (PopUpObserver& observer) { observers.Attach (observer); }
    void Detach (PopUpObserver& observer) { observers.Detach (observer); }

    void AppendItem ();
    void AppendSeparator ();
    void InsertItem (Int16 index);
    void InsertSeparator (Int16 index);
    void DeleteItem (Int16 index);         // AllItems deletes every entry
    Int16 GetItemCount () const { return entries.GetCount (); }

    void SetItemText (Int16 index, const Tavi::UniString& text);
    Tavi::UniString GetItemText (Int16 index) const;
    void SetItemIcon (Int16 index, const Icon& icon);
    Icon GetItemIcon (Int16 index) const;
    void SetItemValue (Int16 index, UInt64 value);
    UInt64 GetItemValue (Int16 index) const;
    void SetItemFontStyle (Int16 index, FontStyle style);
    FontStyle GetItemFontStyle (Int16 index) const;
    void EnableItem (Int16 index) { SetItemStatus (index, true); }
    void DisableItem (Int16 index) { SetItemStatus (index, false); }
    void SetItemStatus (Int16 index, bool enabled);
    bool IsItemEnabled (Int16 index) const;
    bool IsSeparator (Int16 index) const;

    // 0 clears the selection.
    void SelectItem (Int16 index);
    Int16 GetSelectedItem () const { return selected; }
    Tavi::UniString GetSelectedText () const;

    Tavi::UniString GetText () const override { return GetSelectedText (); }
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    // The user's path to a choice, kept private for the driver because it notifies observers,
    // which SelectItem does not.
    void UserSelect (Int16 index);

    PopupEntryList entries;
    // Position of the selected entry, 0 for none; it must be shifted whenever entries before it
    // come or go.
    Int16 selected = 0;
    Tavi::EventSource<PopUpObserver> observers;
};

}  // namespace DG
