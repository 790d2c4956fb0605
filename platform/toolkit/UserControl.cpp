/*
 * Keeps an integer value within a range and, built on that, a pop-up whose value is the 1-based
 * position of the chosen entry. Program changes go through SetValue and only report a state
 * change, while user input runs through the UserTrack methods and UserChange, which also notify
 * the observers. During tracking the entry under the pointer is held apart in trackedValue, so
 * moving through the pop-up leaves the committed value alone. Inserting or deleting entries shifts
 * the committed value afterwards, so that it goes on naming the same entry.
 */
#include "toolkit/UserControl.hpp"

#include <algorithm>

#include "toolkit/EventLoop.hpp"
#include "toolkit/Snapshot.hpp"

namespace DG {

// ---- user control -----------------------------------------------------------------------

UserControl::UserControl (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

UserControl::UserControl (Panel& panel, const Rect& rect) : Item (panel, rect) {}

// The inner max keeps the bounds in order, since std::clamp is undefined when the lower bound
// exceeds the upper. With a minimum of 10 and a maximum of 5, each value becomes 10: the minimum
// wins.
Int32 UserControl::Clamp (Int32 v) const
{
    return std::clamp (v, minValue, std::max (minValue, maxValue));
}

void UserControl::SetValue (Int32 newValue)
{
    newValue = Clamp (newValue);
    if (value == newValue)
        return;
    value = newValue;
    StateChanged ();
}

// Reports a state change even when the value stays put, because the range has changed. A value
// moved by the new bound does not reach the observers as UserControlChanged.
void UserControl::SetMin (Int32 newMin)
{
    minValue = newMin;
    value = Clamp (value);
    StateChanged ();
}

void UserControl::SetMax (Int32 newMax)
{
    maxValue = newMax;
    value = Clamp (value);
    StateChanged ();
}

void UserControl::UserTrackEnter ()
{
    // Tracking starts from the committed value, so GetValue gives the same result until the first
    // move.
    tracking = true;
    trackedValue = value;
    UserControlTrackEvent event (*this, trackedValue);
    observers.NotifyAll ([&] (UserControlObserver& o) { o.UserControlTrackEntered (event); });
}

void UserControl::UserTrack (Int32 newTrackedValue)
{
    // A move without a prior enter starts tracking itself, so observers get the entered event
    // before the first tracked one.
    if (!tracking)
        UserTrackEnter ();
    trackedValue = newTrackedValue;
    UserControlTrackEvent event (*this, trackedValue);
    observers.NotifyAll ([&] (UserControlObserver& o) { o.UserControlTracked (event); });
}

void UserControl::UserTrackExit (Tavi::Optional<Int32> chosen)
{
    const Int32 lastTracked = trackedValue;
    // Tracking ends before the choice is applied, so observers of the change already read the
    // committed value from GetValue. They hear of the change first and of the exit second, and the
    // exit event carries the last tracked value even if nothing was chosen.
    tracking = false;
    if (chosen.has_value ())
        UserChange (*chosen);
    UserControlTrackEvent event (*this, lastTracked);
    observers.NotifyAll ([&] (UserControlObserver& o) { o.UserControlTrackExited (event); });
}

void UserControl::UserChange (Int32 newValue)
{
    const Int32 previous = value;
    SetValue (newValue);
    // SetValue is virtual and may clamp or refuse the new value, so the outcome is compared rather
    // than the request. Observers hear only of a real change.
    if (value == previous)
        return;
    UserControlChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (UserControlObserver& o) { o.UserControlChanged (event); });
}

void UserControl::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("value", value);
    if (tracking)
        node.Set ("tracked", trackedValue);
}

// ---- pop-up control ---------------------------------------------------------------------

PopupControl::PopupControl (Panel& panel, Int16 itemId) : UserControl (panel, itemId)
{
    // Raises the lower bound from INT32_MIN to 0, the value that stands for no entry.
    SetMin (0);
}

PopupControl::PopupControl (Panel& panel, const Rect& rect) : UserControl (panel, rect)
{
    SetMin (0);
}

Int16 PopupControl::AppendItem (const Tavi::UniString& text, const Icon& icon, Int64 data)
{
    PopupEntry e;
    e.text = text;
    e.icon = icon;
    e.data = data;
    const Int16 index = entries.Append (std::move (e));
    StateChanged ();
    return index;
}

Int16 PopupControl::AppendSeparator ()
{
    // A separator takes up an index like any other entry, so it counts when values are shifted.
    PopupEntry e;
    e.separator = true;
    const Int16 index = entries.Append (std::move (e));
    StateChanged ();
    return index;
}

Int16 PopupControl::InsertItem (Int16 index, const Tavi::UniString& text, const Icon& icon, Int64 data)
{
    PopupEntry e;
    e.text = text;
    e.icon = icon;
    e.data = data;
    const Int16 at = entries.Insert (index, std::move (e));
    // Runs after the insertion, when the count already allows the higher value. With entry 3 of 3
    // chosen, inserting at 2 makes the value 4, which SetValue would refuse while the count was
    // still 3.
    if (GetCommittedValue () >= at)
        SetValue (GetCommittedValue () + 1);
    StateChanged ();
    return at;
}

void PopupControl::DeleteItem (Int16 index)
{
    // The position is resolved while the entry still exists. With entry 3 chosen, deleting 2 makes
    // the value 2, and deleting 3 itself resets it to 0.
    const Int16 at = entries.Resolve (index);
    entries.Delete (index);
    if (GetCommittedValue () == at)
        SetValue (0);
    else if (GetCommittedValue () > at)
        SetValue (GetCommittedValue () - 1);
    StateChanged ();
}

void PopupControl::DeleteAllItems ()
{
    entries.Clear ();
    SetValue (0);
    StateChanged ();
}

void PopupControl::SetItemText (Int16 index, const Tavi::UniString& text)
{
    entries.Get (index).text = text;
    StateChanged ();
}

Tavi::UniString PopupControl::GetItemText (Int16 index) const
{
    return entries.Get (index).text;
}

void PopupControl::SetItemIcon (Int16 index, const Icon& icon)
{
    entries.Get (index).icon = icon;
    StateChanged ();
}

Icon PopupControl::GetItemIcon (Int16 index) const
{
    return entries.Get (index).icon;
}

void PopupControl::SetItemData (Int16 index, Int64 data)
{
    // Unlike the setters for text, icon and status, this reports no state change.
    entries.Get (index).data = data;
}

Int64 PopupControl::GetItemData (Int16 index) const
{
    return entries.Get (index).data;
}

void PopupControl::SetItemFontStyle (Int16 index, FontStyle style)
{
    entries.Get (index).fontStyle = style;
    StateChanged ();
}

FontStyle PopupControl::GetItemFontStyle (Int16 index) const
{
    return entries.Get (index).fontStyle;
}

void PopupControl::SetItemStatus (Int16 index, bool enabled)
{
    entries.Get (index).enabled = enabled;
    StateChanged ();
}

bool PopupControl::IsItemEnabled (Int16 index) const
{
    return entries.Get (index).enabled;
}

bool PopupControl::IsSeparator (Int16 index) const
{
    return entries.Get (index).separator;
}

void PopupControl::SetItemCheck (Int16 index, bool checked)
{
    entries.Get (index).checked = checked;
    StateChanged ();
}

bool PopupControl::IsItemChecked (Int16 index) const
{
    return entries.Get (index).checked;
}

// An out-of-range value is ignored, not clamped: with 3 entries, setting 7 keeps the present value
// instead of choosing entry 3.
void PopupControl::SetValue (Int32 newValue)
{
    // Only an entry (or 0 for none) can be the value.
    if (newValue < 0 || newValue > GetItemCount ())
        return;
    UserControl::SetValue (newValue);
}

void PopupControl::Prepare (const Tavi::UniString& placeholder, Int16 expectedItemCount)
{
    placeholderText = placeholder;
    (void) expectedItemCount;   // nothing to reserve without native menus
    StateChanged ();
}

void PopupControl::ShowAndTrack ()
{
    // Counted even when no responder is there to answer.
    ++showAndTrackCount;
    BumpUIRevision ();
    if (IModalResponder* responder = EventLoop::Get ().GetModalResponder ()) {
        // The nested scope lasts until the responder has finished with the pop-up.
        EventLoop::NestedScope nested (EventLoop::Get ());
        responder->TrackPopup (*this);
    }
}

Tavi::UniString PopupControl::GetText () const
{
    // Uses GetValue, so during tracking the text follows the entry under the pointer.
    const Int32 v = GetValue ();
    if (v >= 1 && v <= GetItemCount ())
        return entries.Get (Int16 (v)).text;
    return placeholderText;
}

void PopupControl::Describe (SnapshotNode& node) const
{
    UserControl::Describe (node);
    if (buttonType != 0)
        node.Set ("buttonType", Int32 (buttonType));
    if (style != 0)
        node.Set ("style", style);
    // Passes the committed value, not the tracked one; UserControl::Describe reports the tracked
    // value separately.
    entries.Describe (node, Int16 (GetCommittedValue ()));
}

}  // namespace DG
