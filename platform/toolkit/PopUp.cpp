/*
 * Implements a pop-up whose entries live in a PopupEntryList while the control tracks the selected
 * position. Inserting and deleting adjust that position so the same entry stays selected. Changes
 * made through the public methods send no event to observers; only UserSelect does, after going
 * through SelectItem.
 */
#include "toolkit/PopUp.hpp"

#include "toolkit/Snapshot.hpp"

namespace DG {

PopUp::PopUp (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

PopUp::PopUp (Panel& panel, const Rect& rect) : Item (panel, rect) {}

void PopUp::AppendItem ()
{
    entries.Append ({});
    StateChanged ();
}

void PopUp::AppendSeparator ()
{
    PopupEntry e;
    e.separator = true;
    entries.Append (e);
    StateChanged ();
}

void PopUp::InsertItem (Int16 index)
{
    // The position returned by Insert is compared, not index, which may be BottomItem (-1) and
    // would match every selection. With 2 selected, inserting at 2 moves it to 3, while inserting
    // at 3 leaves it.
    const Int16 at = entries.Insert (index, {});
    if (selected >= at)
        ++selected;
    StateChanged ();
}

void PopUp::InsertSeparator (Int16 index)
{
    PopupEntry e;
    e.separator = true;
    const Int16 at = entries.Insert (index, e);
    if (selected >= at)
        ++selected;
    StateChanged ();
}

void PopUp::DeleteItem (Int16 index)
{
    if (index == AllItems) {
        entries.Clear ();
        selected = 0;
    } else {
        // The position is resolved before the entry goes, while the index still refers to it. With
        // 4 selected, deleting 4 clears the selection, deleting 2 makes it 3, and deleting 5
        // changes nothing.
        const Int16 at = entries.Resolve (index);
        entries.Delete (index);
        if (selected == at)
            selected = 0;
        else if (selected > at)
            --selected;
    }
    StateChanged ();
}

void PopUp::SetItemText (Int16 index, const Tavi::UniString& text)
{
    entries.Get (index).text = text;
    StateChanged ();
}

Tavi::UniString PopUp::GetItemText (Int16 index) const
{
    return entries.Get (index).text;
}

void PopUp::SetItemIcon (Int16 index, const Icon& icon)
{
    entries.Get (index).icon = icon;
    StateChanged ();
}

Icon PopUp::GetItemIcon (Int16 index) const
{
    return entries.Get (index).icon;
}

void PopUp::SetItemValue (Int16 index, UInt64 value)
{
    // Kept as a signed number; the cast back in GetItemValue restores the full unsigned range.
    entries.Get (index).data = Int64 (value);
}

UInt64 PopUp::GetItemValue (Int16 index) const
{
    return UInt64 (entries.Get (index).data);
}

void PopUp::SetItemFontStyle (Int16 index, FontStyle style)
{
    entries.Get (index).fontStyle = style;
    StateChanged ();
}

FontStyle PopUp::GetItemFontStyle (Int16 index) const
{
    return entries.Get (index).fontStyle;
}

void PopUp::SetItemStatus (Int16 index, bool enabled)
{
    entries.Get (index).enabled = enabled;
    StateChanged ();
}

bool PopUp::IsItemEnabled (Int16 index) const
{
    return entries.Get (index).enabled;
}

bool PopUp::IsSeparator (Int16 index) const
{
    return entries.Get (index).separator;
}

void PopUp::SelectItem (Int16 index)
{
    const Int16 resolved = index == 0 ? Int16 (0) : entries.Resolve (index);
    // A missing entry or a separator is ignored and the old selection stays.
    if (index != 0 && (resolved == 0 || entries.Get (resolved).separator))
        return;
    if (selected == resolved)
        return;
    selected = resolved;
    StateChanged ();
}

Tavi::UniString PopUp::GetSelectedText () const
{
    return selected > 0 ? entries.Get (selected).text : Tavi::UniString ();
}

void PopUp::UserSelect (Int16 index)
{
    const Int16 previous = selected;
    SelectItem (index);
    // An unchanged selection means the choice was ignored or repeated, so no event is sent.
    // Otherwise observers get the previous position and already read the new one from the control.
    if (selected == previous)
        return;
    PopUpChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (PopUpObserver& o) { o.PopUpChanged (event); });
}

void PopUp::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("selected", Int32 (selected));
    entries.Describe (node, selected);
}

}  // namespace DG
