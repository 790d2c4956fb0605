/*
 * Keeps the entries of a pop-up in an array and converts the 1-based indices of the interface to
 * array positions. Delete and Get turn BottomItem into a real index through Resolve and throw when
 * it finds none, while Insert takes BottomItem as a request to append. Describe writes the entries
 * as table rows for a snapshot.
 */
#include "toolkit/PopupItems.hpp"

#include "base/Exceptions.hpp"
#include "toolkit/Snapshot.hpp"

namespace DG {

Int16 PopupEntryList::Append (PopupEntry entry)
{
    entries.push_back (std::move (entry));
    return GetCount ();
}

Int16 PopupEntryList::Insert (Int16 index, PopupEntry entry)
{
    // With three entries, index 4 or -1 appends and returns 4, while index 2 puts the new entry
    // before the old second one and returns 2. In an empty list index 1 appends, because it equals
    // count + 1.
    if (index == BottomItem || index == GetCount () + 1)
        return Append (std::move (entry));
    if (index < 1 || index > GetCount ())
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "Pop-up: entry index out of range.");
    entries.insert (entries.begin () + (index - 1), std::move (entry));
    return index;
}

void PopupEntryList::Delete (Int16 index)
{
    const Int16 resolved = Resolve (index);
    // BottomItem in an empty list also resolves to 0, so deleting the last entry of nothing throws
    // instead of erasing before the start.
    if (resolved == 0)
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "Pop-up: entry index out of range.");
    entries.erase (entries.begin () + (resolved - 1));
}

Int16 PopupEntryList::Resolve (Int16 index) const
{
    if (index == BottomItem)
        return GetCount ();
    return index >= 1 && index <= GetCount () ? index : Int16 (0);
}

PopupEntry& PopupEntryList::Get (Int16 index)
{
    const Int16 resolved = Resolve (index);
    if (resolved == 0)
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "Pop-up: entry index out of range.");
    return entries[Tavi::USize (resolved - 1)];
}

const PopupEntry& PopupEntryList::Get (Int16 index) const
{
    // The cast only reuses the lookup and its range check; the other Get changes nothing in the
    // list.
    return const_cast<PopupEntryList*> (this)->Get (index);
}

void PopupEntryList::Describe (SnapshotNode& node, Int16 selected) const
{
    // An entry's data is the program's own (often the address of what the entry stands
    // for): what the user sees of an entry is its text, icon and state, so a snapshot shows
    // those and stays the same from run to run.
    node.table.push_back ({ "entry", "flags", "text", "icon" });
    for (Int16 i = 1; i <= GetCount (); ++i) {
        const PopupEntry& e = entries[Tavi::USize (i - 1)];
        if (e.separator) {
            node.table.push_back ({ Tavi::UniString::Printf ("%d", Int32 (i)), "separator", "", "" });
            continue;
        }
        Tavi::UniString flags;
        // The selected index is compared as given, without Resolve, so 0 or BottomItem marks no
        // row.
        if (i == selected)
            flags += "selected ";
        if (!e.enabled)
            flags += "disabled ";
        if (e.checked)
            flags += "checked ";
        if (e.fontStyle != 0)
            flags += Tavi::UniString::Printf ("style=%d ", e.fontStyle);
        flags.Trim ();
        node.table.push_back ({ Tavi::UniString::Printf ("%d", Int32 (i)), flags, e.text,
                                e.icon.IsEmpty () ? Tavi::UniString () : Tavi::UniString::Printf ("%d", e.icon.GetResourceId ()) });
    }
}

}  // namespace DG
