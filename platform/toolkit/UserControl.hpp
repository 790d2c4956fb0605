#pragma once
// User controls: items of the host's user-control library with an integer value, a range,
// user data and tracking (the user moving through the control's pop-up before choosing).
// While tracking, GetValue is the entry under the pointer; the committed value comes back
// when tracking ends without a choice.
#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/PopupItems.hpp"

namespace DG {

class UserControl : public Item {
public:
    UserControl (Panel& panel, Int16 itemId);
    UserControl (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "UserControl"; }

    void Attach (UserControlObserver& observer) { observers.Attach (observer); }
    void Detach (UserControlObserver& observer) { observers.Detach (observer); }

    // Clamped to the range.
    virtual void SetValue (Int32 newValue);
    Int32 GetValue () const { return tracking ? trackedValue : value; }
    Int32 GetCommittedValue () const { return value; }
    void SetMin (Int32 newMin);
    void SetMax (Int32 newMax);
    Int32 GetMin () const { return minValue; }
    Int32 GetMax () const { return maxValue; }

    void SetUserData (Tavi::GenericAny data) { userData = std::move (data); }
    const Tavi::GenericAny& GetUserData () const { return userData; }

    bool IsTracking () const { return tracking; }

    void Describe (SnapshotNode& node) const override;

protected:
    friend class Testing::Driver;
    friend class EventLoop;

    // User input (the driver): enter tracking, move to a value, leave with or without a choice.
    void UserTrackEnter ();
    void UserTrack (Int32 trackedValue);
    void UserTrackExit (Tavi::Optional<Int32> chosen);
    // A choice without tracking (typing, clicking a swatch).
    void UserChange (Int32 newValue);
    Int32 Clamp (Int32 v) const;

    Tavi::EventSource<UserControlObserver> observers;

private:
    Int32 value = 0;
    Int32 trackedValue = 0;
    bool tracking = false;
    Int32 minValue = INT32_MIN;
    Int32 maxValue = INT32_MAX;
    Tavi::GenericAny userData;
};

// A user control with a pop-up of entries; the value is the chosen entry (1-based, 0 for
// none). Text pop-ups, pop-up menus and icon-text pop-ups are kinds of it.
class PopupControl : public UserControl {
public:
    static constexpr Int16 BottomItem = -1;

    PopupControl (Panel& panel, Int16 itemId);
    PopupControl (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "PopupControl"; }

    // Adds an entry and returns its index.
    Int16 AppendItem (const Tavi::UniString& text = {}, const Icon& icon = {}, Int64 data = 0);
    Int16 AppendSeparator ();
    Int16 InsertItem (Int16 index, const Tavi::UniString& text = {}, const Icon& icon = {}, Int64 data = 0);
    void DeleteItem (Int16 index);
    void DeleteAllItems ();
    Int16 GetItemCount () const { return entries.GetCount (); }

    void SetItemText (Int16 index, const Tavi::UniString& text);
    Tavi::UniString GetItemText (Int16 index) const;
    void SetItemIcon (Int16 index, const Icon& icon);
    Icon GetItemIcon (Int16 index) const;
    void SetItemData (Int16 index, Int64 data);
    Int64 GetItemData (Int16 index) const;
    void SetItemFontStyle (Int16 index, FontStyle style);
    FontStyle GetItemFontStyle (Int16 index) const;
    void EnableItem (Int16 index) { SetItemStatus (index, true); }
    void DisableItem (Int16 index) { SetItemStatus (index, false); }
    void SetItemStatus (Int16 index, bool enabled);
    bool IsItemEnabled (Int16 index) const;
    bool IsSeparator (Int16 index) const;
    void CheckItem (Int16 index) { SetItemCheck (index, true); }
    void UncheckItem (Int16 index) { SetItemCheck (index, false); }
    void SetItemCheck (Int16 index, bool checked);
    bool IsItemChecked (Int16 index) const;
    const PopupEntryList& GetEntries () const { return entries; }

    // The entry shown in the control; 0 for none.
    void SelectItem (Int16 index) { SetValue (index); }
    Int16 GetSelectedItem () const { return Int16 (GetValue ()); }

    // Looks of the button and the pop-up.
    void SetButtonType (Int16 type) { buttonType = type; StateChanged (); }
    Int16 GetButtonType () const { return buttonType; }
    void SetPopupItemHeight (Int16 height) { popupItemHeight = height; StateChanged (); }
    Int16 GetPopupItemHeight () const { return popupItemHeight; }
    void SetItemHeight (Int16 height) { SetPopupItemHeight (height); }
    void SetStyle (Int32 newStyle) { style = newStyle; StateChanged (); }
    Int32 GetStyle () const { return style; }

    // Prepares the pop-up before it is filled: the text shown while no entry is chosen and
    // the number of entries to make room for.
    virtual void Prepare (const Tavi::UniString& placeholderText, Int16 expectedItemCount);
    const Tavi::UniString& GetPlaceholderText () const { return placeholderText; }

    // Opens the pop-up and lets the user track and choose (answered by the modal
    // responder; without an answer the pop-up closes with no choice).
    void ShowAndTrack ();
    Int32 GetShowAndTrackCount () const { return showAndTrackCount; }

    void SetValue (Int32 newValue) override;
    Tavi::UniString GetText () const override;
    void Describe (SnapshotNode& node) const override;

private:
    PopupEntryList entries;
    Int16 buttonType = 0;
    Int16 popupItemHeight = 0;
    Int32 style = 0;
    Tavi::UniString placeholderText;
    Int32 showAndTrackCount = 0;
};

// A pop-up of texts (operator and and/or pop-ups, list-select pop-ups).
class TextPopup : public PopupControl {
public:
    using PopupControl::PopupControl;
    const char* GetTypeName () const override { return "TextPopup"; }
};

// A menu whose entries can carry check marks; the button shows an icon or an arrow.
class PopupMenu : public PopupControl {
public:
    using PopupControl::PopupControl;
    const char* GetTypeName () const override { return "PopupMenu"; }
};

// A pop-up whose entries show an icon and a text.
class IconTextPopup : public PopupControl {
public:
    using PopupControl::PopupControl;
    const char* GetTypeName () const override { return "IconTextPopup"; }
};

}  // namespace DG
