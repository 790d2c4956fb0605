/*
 * Carries out state changes and user actions for the button items. Setters called by the program
 * change the state and mostly report it through StateChanged, but notify no observers. The user
 * actions do what a click would do, then pass an event to the attached observers. Describe writes
 * the base item's fields first, then its own, and leaves out some values that are still at their
 * default.
 */
#include "toolkit/Buttons.hpp"

#include "toolkit/Panel.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/StaticItems.hpp"

namespace DG {

void ButtonItem::UserClick ()
{
    // The event is a local that ends with this call, so an observer must not keep a reference to
    // it.
    ButtonClickEvent event (*this);
    observers.NotifyAll ([&] (ButtonObserver& o) { o.ButtonClicked (event); });
}

void IconButton::Describe (SnapshotNode& node) const
{
    ButtonItem::Describe (node);
    if (!icon.IsEmpty ())
        node.Set ("icon", icon.GetResourceId ());
}

// ---- check items ----------------------------------------------------------------------

void CheckItem::SetState (bool checked)
{
    // Setting the state it already has is a no-op, so StateChanged runs only on a real change.
    if (state == checked)
        return;
    state = checked;
    StateChanged ();
}

void CheckItem::UserToggle ()
{
    // The state flips before the event is built, so the event and IsChecked both give observers
    // the new value.
    SetState (!state);
    CheckItemChangeEvent event (*this, state);
    observers.NotifyAll ([&] (CheckItemObserver& o) { o.CheckItemChanged (event); });
}

void CheckItem::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("checked", state);
}

void PushCheck::Describe (SnapshotNode& node) const
{
    CheckItem::Describe (node);
    if (!icon.IsEmpty ())
        node.Set ("icon", icon.GetResourceId ());
    if (arrowType != 0)
        node.Set ("arrowType", Int32 (arrowType));
}

// ---- radio buttons --------------------------------------------------------------------

RadioButton::RadioButton (Panel& panel, Int16 itemId, Int16 groupId) : Item (panel, itemId), groupId (groupId) {}

RadioButton::RadioButton (Panel& panel, const Rect& rect, Int16 groupId) : Item (panel, rect), groupId (groupId) {}

void RadioButton::Select ()
{
    // The group is found by scanning the panel, so equal group ids on different panels do not
    // affect each other. The others are switched off first; StateChanged therefore never runs for
    // them with this button newly selected beside them.
    for (Item* item : GetPanel ().GetItems ()) {
        auto* other = dynamic_cast<RadioButton*> (item);
        if (other != nullptr && other != this && other->groupId == groupId && other->selected) {
            other->selected = false;
            other->StateChanged ();
        }
    }
    if (!selected) {
        selected = true;
        StateChanged ();
    }
}

void RadioButton::UserSelect ()
{
    // Clicking the selected button neither deselects it nor sends an event. On a real change only
    // the newly selected button's observers are notified; the one that was switched off just gets
    // StateChanged.
    if (selected)
        return;
    Select ();
    RadioItemChangeEvent event (*this, true);
    observers.NotifyAll ([&] (RadioItemObserver& o) { o.RadioItemChanged (event); });
}

void RadioButton::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("group", Int32 (groupId));
    node.Set ("selected", selected);
}

// ---- split button ---------------------------------------------------------------------

SplitButton::SplitButton (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

SplitButton::SplitButton (Panel& panel, const Rect& rect) : Item (panel, rect) {}

Int16 SplitButton::AppendItem (const Tavi::UniString& itemText, const Icon& itemIcon, UInt64 data)
{
    PopupEntry e;
    e.text = itemText;
    e.icon = itemIcon;
    // The entry stores signed data; GetItemData casts it back, so the largest UInt64 is held as -1
    // and comes out unchanged.
    e.data = Int64 (data);
    const Int16 index = entries.Append (std::move (e));
    StateChanged ();
    return index;
}

Int16 SplitButton::AppendSeparator ()
{
    PopupEntry e;
    e.separator = true;
    // A separator is an entry of the same list and takes up an index like an item.
    const Int16 index = entries.Append (std::move (e));
    StateChanged ();
    return index;
}

void SplitButton::DeleteItem (Int16 index)
{
    entries.Delete (index);
    StateChanged ();
}

void SplitButton::DeleteAllItems ()
{
    entries.Clear ();
    StateChanged ();
}

Tavi::UniString SplitButton::GetItemText (Int16 index) const
{
    return entries.Get (index).text;
}

void SplitButton::SetItemText (Int16 index, const Tavi::UniString& itemText)
{
    entries.Get (index).text = itemText;
    StateChanged ();
}

UInt64 SplitButton::GetItemData (Int16 index) const
{
    return UInt64 (entries.Get (index).data);
}

void SplitButton::SetItemData (Int16 index, UInt64 data)
{
    // Unlike the text and status setters, this one does not call StateChanged.
    entries.Get (index).data = Int64 (data);
}

void SplitButton::SetItemStatus (Int16 index, bool itemEnabled)
{
    entries.Get (index).enabled = itemEnabled;
    StateChanged ();
}

bool SplitButton::IsItemEnabled (Int16 index) const
{
    return entries.Get (index).enabled;
}

bool SplitButton::IsSeparator (Int16 index) const
{
    return entries.Get (index).separator;
}

void SplitButton::UserClick ()
{
    ButtonClickEvent event (*this);
    observers.NotifyAll ([&] (SplitButtonObserver& o) { o.ButtonClicked (event); });
}

void SplitButton::UserChoose (Int16 index)
{
    // Observers get the index as it was passed in; the button does not record the choice.
    SplitButtonChangeEvent event (*this, index);
    observers.NotifyAll ([&] (SplitButtonObserver& o) { o.SplitButtonPopupChanged (event); });
}

void SplitButton::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    if (alignment != 0)
        node.Set ("alignment", alignment);
    entries.Describe (node, 0);
}

// ---- static items -----------------------------------------------------------------------

IconItem::IconItem (Panel& panel, Int16 itemId) : Item (panel, itemId)
{
    Int32 iconId = 0;
    const std::string t = text.ToUtf8 ();
    // A text made up only of digits is taken as an icon resource id: "32500" loads icon 32500 and
    // leaves no text, while "12a" stays text. The empty check keeps stol from throwing, and the
    // limit of nine digits keeps the value, at most 999999999, within Int32.
    if (!t.empty () && t.find_first_not_of ("0123456789") == std::string::npos && t.size () < 10) {
        iconId = Int32 (std::stol (t));
        icon = Icon (panel.GetResModule (), iconId);
        text.Clear ();
    }
}

void IconItem::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    if (!icon.IsEmpty ())
        node.Set ("icon", icon.GetResourceId ());
}

}  // namespace DG
