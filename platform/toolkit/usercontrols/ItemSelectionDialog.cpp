/*
 * Holds a tree of groups and items with a list of selected items, and the dialog that edits that
 * selection. Groups and items are addressed by their position in the data; the dialog flattens the
 * expanded part of the tree into a line table that mirrors the left list row by row, while the
 * right list shows the selected items. User actions change the data or the set of expanded groups
 * and then rebuild both lists from them. Selection changes reach the data at once, and observers
 * are told after the dialog has been accepted.
 */
#include "toolkit/usercontrols/ItemSelectionDialog.hpp"

#include <algorithm>

namespace UD {

BaseItemSelectionDataObserver::~BaseItemSelectionDataObserver () = default;

// The returned position is the handle that AddItem and child groups use to refer to this group.
Tavi::USize ItemSelectionData::AddGroup (const SelectionId& id, const Tavi::UniString& name, Tavi::Optional<Tavi::USize> parent)
{
    groups.push_back ({ id, name, parent });
    return groups.size () - 1;
}

Tavi::USize ItemSelectionData::AddItem (const SelectionId& id, const Tavi::UniString& name, Tavi::USize group, Tavi::UInt64 userData)
{
    // A group must be added before its items; checking here means that each stored item names an
    // existing group.
    if (group >= groups.size ())
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "Item selection data: no such group.");
    items.push_back ({ id, name, group, userData });
    return items.size () - 1;
}

// A linear search; if an id was added twice, the earlier entry is found.
Tavi::Optional<Tavi::USize> ItemSelectionData::FindGroup (const SelectionId& id) const
{
    for (Tavi::USize i = 0; i < groups.size (); ++i)
        if (groups[i].id == id)
            return i;
    return {};
}

Tavi::Optional<Tavi::USize> ItemSelectionData::FindItem (const SelectionId& id) const
{
    for (Tavi::USize i = 0; i < items.size (); ++i)
        if (items[i].id == id)
            return i;
    return {};
}

// Ignores unknown positions and items already selected, so the selection holds no duplicates and
// keeps the order in which items were chosen. The dialog relies on this when it looks up names by
// position.
void ItemSelectionData::SelectItem (Tavi::USize item)
{
    if (item < items.size () && !selected.Contains (item))
        selected.push_back (item);
}

void ItemSelectionData::DeselectItem (Tavi::USize item)
{
    selected.DeleteAll (item);
}

void ItemSelectionData::NotifySelectedItemsChanged ()
{
    observers.NotifyAll ([&] (BaseItemSelectionDataObserver& o) { o.SelectedItemsChanged (*this); });
}

// ---- dialog -----------------------------------------------------------------------------

MultiItemSelectionDialog::MultiItemSelectionDialog (ItemSelectionData& data, const DG::Item& anchor)
    : ModalDialog ("Select Criteria", 520, 360),
      data (data),
      anchorPanelId (anchor.GetPanelId ()),
      anchorItemId (anchor.GetId ()),
      available (*this, DG::Rect (10, 10, 240, 310)),
      chosen (*this, DG::Rect (280, 10, 510, 310)),
      addButton (*this, DG::Rect (245, 120, 275, 140)),
      removeButton (*this, DG::Rect (245, 150, 275, 170)),
      okButton (*this, DG::Rect (430, 325, 510, 350)),
      cancelButton (*this, DG::Rect (340, 325, 420, 350))
{
    (void) anchorPanelId;
    (void) anchorItemId;
    // Both lists get one text column spanning the item width and report their events to the
    // dialog.
    for (DG::SingleSelListBox* list : { &available, &chosen }) {
        list->SetTabFieldCount (1);
        list->SetTabFieldProperties (1, 0, list->GetItemWidth ());
        list->Attach (*this);
    }
    addButton.SetText ("Add");
    removeButton.SetText ("Remove");
    okButton.SetText ("OK");
    SetDefaultButton (okButton);
    cancelButton.SetText ("Cancel");
    for (DG::Button* b : { &addButton, &removeButton, &okButton, &cancelButton })
        b->Attach (*this);
    // Comes last because it fills both lists and sets the button states, which needs all of them
    // constructed.
    Refill ();
}

// Detaches while the dialog and its controls all still exist; the members are destroyed only after
// this body has run.
MultiItemSelectionDialog::~MultiItemSelectionDialog ()
{
    for (DG::Button* b : { &addButton, &removeButton, &okButton, &cancelButton })
        b->Detach (*this);
    available.Detach (*this);
    chosen.Detach (*this);
}

void MultiItemSelectionDialog::SetMinClientHeight (Int32 height)
{
    minClientHeight = height;
    // Only ever enlarges the dialog; one that is already taller keeps its height.
    if (GetClientHeight () < height)
        SetClientHeight (height);
}

void MultiItemSelectionDialog::ExpandGroup (Tavi::USize group)
{
    // The range check keeps unknown groups out of the expanded set, and the lists are rebuilt only
    // if the group was not already open.
    if (group < data.GetGroups ().size () && expanded.Add (group))
        Refill ();
}

void MultiItemSelectionDialog::CollapseGroup (Tavi::USize group)
{
    if (expanded.Delete (group))
        Refill ();
}

Tavi::Array<Tavi::USize> MultiItemSelectionDialog::GetExpandedGroups () const
{
    Tavi::Array<Tavi::USize> result (expanded.begin (), expanded.end ());
    // Sorted so that the result does not depend on the order in which the set is walked.
    std::sort (result.begin (), result.end ());
    return result;
}

// Converts a position in the line table to a list row, which counts from 1: the entry at position
// 2 is row 3. The result is 0 when the item is not listed, for example because its group is
// closed.
Int16 MultiItemSelectionDialog::FindItemLine (Tavi::USize item) const
{
    for (Tavi::USize i = 0; i < lines.size (); ++i)
        if (!lines[i].isGroup && lines[i].index == item)
            return Int16 (i + 1);
    return 0;
}

Int16 MultiItemSelectionDialog::FindGroupLine (Tavi::USize group) const
{
    for (Tavi::USize i = 0; i < lines.size (); ++i)
        if (lines[i].isGroup && lines[i].index == group)
            return Int16 (i + 1);
    return 0;
}

Tavi::Array<Tavi::USize> MultiItemSelectionDialog::ChildGroups (Tavi::Optional<Tavi::USize> parent) const
{
    Tavi::Array<Tavi::USize> result;
    const auto& groups = data.GetGroups ();
    // Parents are compared as optionals, so passing an empty one yields the top-level groups.
    for (Tavi::USize i = 0; i < groups.size (); ++i)
        if (groups[i].parent == parent)
            result.push_back (i);
    return result;
}

// Appends to the line table and the list together. They must stay in step, since row n of the list
// is always read as entry n - 1 of the table.
void MultiItemSelectionDialog::AddLine (const Line& line, Int32 depth, const Tavi::UniString& text)
{
    lines.push_back (line);
    available.AppendItem ();
    Tavi::UniString indent;
    for (Int32 i = 0; i < depth; ++i)
        indent += "  ";
    available.SetTabItemText (DG::ListBox::BottomItem, 1, indent + text);
    if (line.isGroup)
        available.SetItemStyle (DG::ListBox::BottomItem, DG::Font::Bold);
}

// Lists a group depth first: its heading, then its subgroups with their contents, then its own
// items, both one level deeper. A closed group adds only its heading, marked "+ ". At depth 2 the
// text is indented by four spaces.
void MultiItemSelectionDialog::FillGroup (Tavi::USize group, Int32 depth)
{
    const bool open = expanded.Contains (group);
    AddLine ({ true, group }, depth, Tavi::UniString (open ? "- " : "+ ") + data.GetGroups ()[group].name);
    if (!open)
        return;
    for (Tavi::USize child : ChildGroups (group))
        FillGroup (child, depth + 1);
    const auto& items = data.GetItems ();
    for (Tavi::USize i = 0; i < items.size (); ++i)
        if (items[i].group == group)
            AddLine ({ false, i }, depth + 1, items[i].name);
}

void MultiItemSelectionDialog::Refill ()
{
    // The selected entry is copied before the table is cleared and remembered by what it stands
    // for, not by row, because expanding or collapsing shifts the rows.
    const Int16 selectedLine = available.GetSelectedItem ();
    const Tavi::Optional<Line> selectedEntry = selectedLine > 0 ? Tavi::Optional<Line> (lines[Tavi::USize (selectedLine - 1)]) : Tavi::Optional<Line> ();
    available.DeleteItem (DG::ListBox::AllItems);
    lines.clear ();
    for (Tavi::USize root : ChildGroups ({}))
        FillGroup (root, 0);
    if (selectedEntry.has_value ()) {
        const Int16 line = selectedEntry->isGroup ? FindGroupLine (selectedEntry->index) : FindItemLine (selectedEntry->index);
        // An entry that is now hidden in a collapsed group has no row, so nothing is selected
        // again.
        if (line > 0)
            available.SelectItem (line);
    }
    chosen.DeleteItem (DG::ListBox::AllItems);
    for (Tavi::USize item : data.GetSelectedItems ()) {
        chosen.AppendItem ();
        // This list has no line table; each row carries the item's position as its value, which is
        // how Remove finds what to deselect.
        chosen.SetItemValue (DG::ListBox::BottomItem, item);
        chosen.SetTabItemText (DG::ListBox::BottomItem, 1, data.GetItems ()[item].name);
    }
    UpdateButtons ();
}

void MultiItemSelectionDialog::UpdateButtons ()
{
    const Int16 line = available.GetSelectedItem ();
    // Add is available only for an item line that is not yet selected; group headings cannot be
    // added.
    addButton.SetStatus (line > 0 && !lines[Tavi::USize (line - 1)].isGroup && !data.IsSelected (lines[Tavi::USize (line - 1)].index));
    removeButton.SetStatus (chosen.GetSelectedItem () > 0);
}

void MultiItemSelectionDialog::ButtonClicked (const DG::ButtonClickEvent& event)
{
    if (event.GetSource () == &addButton) {
        const Int16 line = available.GetSelectedItem ();
        if (line > 0 && !lines[Tavi::USize (line - 1)].isGroup) {
            data.SelectItem (lines[Tavi::USize (line - 1)].index);
            Refill ();
        }
    } else if (event.GetSource () == &removeButton) {
        const Int16 line = chosen.GetSelectedItem ();
        if (line > 0) {
            data.DeselectItem (Tavi::USize (chosen.GetItemValue (line)));
            Refill ();
        }
    } else if (event.GetSource () == &okButton) {
        PostCloseRequest (Accept);
        // Observers are notified only if the accept request has really closed the dialog. Cancel
        // closes without notifying.
        if (!IsOpen ())
            data.NotifySelectedItemsChanged ();
    } else if (event.GetSource () == &cancelButton) {
        PostCloseRequest (Cancel);
    }
}

void MultiItemSelectionDialog::ListBoxSelectionChanged (const DG::ListBoxSelectionEvent&)
{
    UpdateButtons ();
}

void MultiItemSelectionDialog::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event)
{
    if (event.GetSource () != &available)
        return;
    const Int16 line = event.GetListItem ();
    // Rows outside the line table are ignored, which keeps the lookup below in range.
    if (line < 1 || line > Int16 (lines.size ()))
        return;
    // Copied, not referenced: expanding, collapsing and selecting all lead to Refill, which clears
    // the table.
    const Line entry = lines[Tavi::USize (line - 1)];
    if (entry.isGroup) {
        // A double click opens or closes a group.
        if (IsGroupExpanded (entry.index))
            CollapseGroup (entry.index);
        else
            ExpandGroup (entry.index);
    } else if (!data.IsSelected (entry.index)) {
        data.SelectItem (entry.index);
        Refill ();
    }
}

}  // namespace UD
