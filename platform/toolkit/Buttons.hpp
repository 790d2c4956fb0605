/*
 * Declares the clickable items of a panel and the observer lists they report to. Plain buttons
 * hold no pressed state, check items flip between on and off, radio buttons rely on their panel to
 * find the rest of their group, and a split button keeps a list of pop-up entries. Code in the
 * program uses the public setters, which do not notify observers; the user actions are not public
 * and are opened to Testing::Driver by friendship. Each family has its own observer type, so an
 * observer attaches to the kind of item it handles.
 */
#pragma once
// Buttons, icon buttons, push-checks, check boxes, radio buttons and split buttons.
#include "base/Events.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

// Common base of the buttons that only report clicks; derived classes add a type name and, where
// needed, an icon.
class ButtonItem : public Item {
public:
    using Item::Item;
    void Attach (ButtonObserver& observer) { observers.Attach (observer); }
    void Detach (ButtonObserver& observer) { observers.Detach (observer); }

protected:
    // Friendship is not inherited, but through this base the driver can click any derived button,
    // since UserClick is declared here.
    friend class Testing::Driver;
    void UserClick ();
    Tavi::EventSource<ButtonObserver> observers;
};

class Button : public ButtonItem {
public:
    using ButtonItem::ButtonItem;
    const char* GetTypeName () const override { return "Button"; }
};

class IconButton : public ButtonItem {
public:
    using ButtonItem::ButtonItem;
    const char* GetTypeName () const override { return "IconButton"; }
    // There is no comparison with the old icon, so StateChanged runs even when the same one is set
    // again.
    void SetIcon (const Icon& newIcon) { icon = newIcon; StateChanged (); }
    const Icon& GetIcon () const { return icon; }
    void Describe (SnapshotNode& node) const override;

private:
    Icon icon;
};

// Items with an on/off state that the user toggles.
class CheckItem : public Item {
public:
    using Item::Item;
    void Attach (CheckItemObserver& observer) { observers.Attach (observer); }
    void Detach (CheckItemObserver& observer) { observers.Detach (observer); }

    // Both go through SetState, so checking an already checked item does nothing and no observer
    // hears of it.
    void Check () { SetState (true); }
    void Uncheck () { SetState (false); }
    void SetState (bool checked);
    bool IsChecked () const { return state; }
    bool GetState () const { return state; }
    void Describe (SnapshotNode& node) const override;

protected:
    friend class Testing::Driver;
    void UserToggle ();
    Tavi::EventSource<CheckItemObserver> observers;

private:
    // Private, so derived classes must change it through SetState, which keeps StateChanged in
    // step with it.
    bool state = false;
};

class CheckBox : public CheckItem {
public:
    using CheckItem::CheckItem;
    const char* GetTypeName () const override { return "CheckBox"; }
};

// A button that stays pressed; it may show an icon and a small arrow (arrow type 0: none).
class PushCheck : public CheckItem {
public:
    using CheckItem::CheckItem;
    const char* GetTypeName () const override { return "PushCheck"; }
    void SetIcon (const Icon& newIcon) { icon = newIcon; StateChanged (); }
    const Icon& GetIcon () const { return icon; }
    void SetArrowType (Int16 type) { arrowType = type; StateChanged (); }
    Int16 GetArrowType () const { return arrowType; }
    void Describe (SnapshotNode& node) const override;

private:
    Icon icon;
    // Zero is also left out of the snapshot, so a missing arrowType there means no arrow.
    Int16 arrowType = 0;
};

// Behaves just as a PushCheck; only the reported type name differs.
class IconPushCheck : public PushCheck {
public:
    using PushCheck::PushCheck;
    const char* GetTypeName () const override { return "IconPushCheck"; }
};

// Radio buttons of the same group on a panel exclude each other.
class RadioButton : public Item {
public:
    RadioButton (Panel& panel, Int16 itemId, Int16 groupId);
    RadioButton (Panel& panel, const Rect& rect, Int16 groupId);
    const char* GetTypeName () const override { return "RadioButton"; }

    void Attach (RadioItemObserver& observer) { observers.Attach (observer); }
    void Detach (RadioItemObserver& observer) { observers.Detach (observer); }

    Int16 GetGroupId () const { return groupId; }
    // Selects this one and deselects the others of its group.
    void Select ();
    bool IsSelected () const { return selected; }
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    // Does nothing when the button is already selected; otherwise it calls Select and then
    // notifies the observers.
    void UserSelect ();

    // Set by the constructor and has no setter; it has meaning only among the radio buttons of the
    // same panel.
    Int16 groupId;
    // A group starts with nothing selected, and a selected button is switched off only when
    // another of its group is selected.
    bool selected = false;
    Tavi::EventSource<RadioItemObserver> observers;
};

// A button with a main part (ButtonClicked) and a pop-up part (SplitButtonPopupChanged).
class SplitButton : public Item {
public:
    SplitButton (Panel& panel, Int16 itemId);
    SplitButton (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "SplitButton"; }

    void Attach (SplitButtonObserver& observer) { observers.Attach (observer); }
    void Detach (SplitButtonObserver& observer) { observers.Detach (observer); }

    void SetAlignment (Int32 newAlignment) { alignment = newAlignment; StateChanged (); }
    Int32 GetAlignment () const { return alignment; }
    void SetIcon (const Icon& newIcon) { icon = newIcon; StateChanged (); }
    const Icon& GetIcon () const { return icon; }

    // The data is a number for the caller's own use, handed back by GetItemData. The returned
    // index is the one the other item methods take.
    Int16 AppendItem (const Tavi::UniString& text, const Icon& icon = {}, UInt64 data = 0);
    Int16 AppendSeparator ();
    void DeleteItem (Int16 index);
    void DeleteAllItems ();
    // Separators count too, so a loop over the entries should test IsSeparator before treating one
    // as an item.
    Int16 GetItemCount () const { return entries.GetCount (); }
    Tavi::UniString GetItemText (Int16 index) const;
    void SetItemText (Int16 index, const Tavi::UniString& text);
    UInt64 GetItemData (Int16 index) const;
    void SetItemData (Int16 index, UInt64 data);
    void EnableItem (Int16 index) { SetItemStatus (index, true); }
    void DisableItem (Int16 index) { SetItemStatus (index, false); }
    void SetItemStatus (Int16 index, bool enabled);
    bool IsItemEnabled (Int16 index) const;
    bool IsSeparator (Int16 index) const;

    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    void UserClick ();
    void UserChoose (Int16 index);

    // Zero is the default and is left out of the snapshot.
    Int32 alignment = 0;
    // The icon of the button itself; each pop-up entry carries its own.
    Icon icon;
    // Text, icon, data, enabled flag and separator flag sit together in one entry, so they stay
    // matched when entries are deleted.
    PopupEntryList entries;
    Tavi::EventSource<SplitButtonObserver> observers;
};

}  // namespace DG
