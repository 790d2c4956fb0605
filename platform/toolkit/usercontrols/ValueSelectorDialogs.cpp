/*
 * Two list dialogs in which a double click and a call from code take the same path through Choose,
 * which checks the entry, selects its line, stores the choice and posts the accept. The value
 * dialog can be run repeatedly: Invoke clears the old result and selection first, and GetResult
 * hands out copies. The classification pop-up finds its entries by GUID instead of by position,
 * and the null GUID has two uses there: the "No Classification" line and the system lines. List
 * lines count from 1, entries from 0.
 */
#include "toolkit/usercontrols/ValueSelectorDialogs.hpp"

#include <algorithm>

#include "base/Exceptions.hpp"

namespace UD {

namespace {

// Keeps the line count between 1 and 15, so an empty list still has room for one line: 0 lines
// give 26, 4 give 80 and 40 give 278.
Int32 ListHeight (Tavi::USize lines)
{
    return Int32 (std::min<Tavi::USize> (std::max<Tavi::USize> (lines, 1), 15)) * 18 + 8;
}

}  // namespace

ValueListSelectorDialog::ValueListSelectorDialog (const Tavi::UniString& title, Tavi::Array<ValueSelectorEntry> entries)
    : ModalDialog (title, 240, ListHeight (entries.size ())),
      entries (std::move (entries)),
      list (*this, DG::Rect (2, 2, 238, GetClientHeight () - 2))
{
    list.SetTabFieldCount (1);
    list.SetTabFieldProperties (1, 0, list.GetItemWidth ());
    // The parameter of the same name has been moved from by now, so the loop must read the member.
    for (const ValueSelectorEntry& entry : this->entries) {
        list.AppendItem ();
        list.SetTabItemText (list.GetItemCount (), 1, entry.text);
    }
    list.Attach (*this);
}

ValueListSelectorDialog::~ValueListSelectorDialog ()
{
    list.Detach (*this);
}

bool ValueListSelectorDialog::Invoke (const Tavi::DynamicValue& currentValue)
{
    // A result left from an earlier run would otherwise make a cancelled run look answered to
    // GetResult.
    result.reset ();
    list.DeselectItem (DG::ListBox::AllItems);
    for (Tavi::USize i = 0; i < entries.size (); ++i)
        if (entries[i].value != nullptr && entries[i].value->Equals (currentValue))
            list.SelectItem (Int16 (i + 1));
    // Only Choose stores a result, so a dialog accepted in another way still returns false.
    return ModalDialog::Invoke () && result != nullptr;
}

Tavi::Owner<Tavi::DynamicValue> ValueListSelectorDialog::GetResult () const
{
    // Each caller gets its own copy and the dialog keeps its result, so this can be called more
    // than once; without a choice the answer is null.
    return result != nullptr ? result->Clone () : nullptr;
}

void ValueListSelectorDialog::Choose (Int16 entry)
{
    // Checked before anything is touched: a position outside 1 to the entry count, or an entry
    // without a value, throws and leaves selection and result as they were.
    if (entry < 1 || Tavi::USize (entry) > entries.size () || entries[Tavi::USize (entry) - 1].value == nullptr)
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "No such value in the selector.");
    list.SelectItem (entry);
    result = entries[Tavi::USize (entry) - 1].value->Clone ();
    PostCloseRequest (Accept);
}

void ValueListSelectorDialog::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event)
{
    Choose (event.GetListItem ());
}

// The height allows for one line more than the items, the possible "No Classification" line.
ClassificationItemSelectorPopUp::ClassificationItemSelectorPopUp (const DG::Item& anchor, Tavi::Array<ClassificationSelectorEntry> items,
                                                                  const Tavi::Guid& selectedItem, bool showNoClassification)
    : ModalDialog ("Classification", 300, ListHeight (items.size () + 1)),
      anchorPanelId (anchor.GetPanelId ()),
      anchorItemId (anchor.GetId ()),
      list (*this, DG::Rect (2, 2, 298, GetClientHeight () - 2))
{
    if (showNoClassification)
        entries.push_back ({ Tavi::Guid (), "No Classification", 0 });
    for (ClassificationSelectorEntry& entry : items)
        entries.push_back (std::move (entry));
    list.SetTabFieldCount (1);
    list.SetTabFieldProperties (1, 0, list.GetItemWidth ());
    for (const ClassificationSelectorEntry& entry : entries) {
        list.AppendItem ();
        Tavi::UniString indent;
        for (Int32 i = 0; i < entry.depth; ++i)
            indent += "  ";
        list.SetTabItemText (list.GetItemCount (), 1, indent + entry.text);
        // A null GUID selects no line, as it would otherwise match the system lines too.
        if (!selectedItem.IsNull () && entry.guid == selectedItem)
            list.SelectItem (list.GetItemCount ());
    }
    list.Attach (*this);
}

ClassificationItemSelectorPopUp::~ClassificationItemSelectorPopUp ()
{
    list.Detach (*this);
}

void ClassificationItemSelectorPopUp::Choose (const Tavi::Guid& item)
{
    for (Tavi::USize i = 0; i < entries.size (); ++i) {
        // A null GUID is accepted only for the first entry and only at depth 0; later lines with a
        // null GUID are passed over. Other GUIDs take the first entry that equals them.
        const bool noClassification = entries[i].guid.IsNull () && i == 0 && entries[i].depth == 0 && item.IsNull ();
        if ((!item.IsNull () && entries[i].guid == item) || noClassification) {
            list.SelectItem (Int16 (i + 1));
            chosen = item;
            PostCloseRequest (Accept);
            return;
        }
    }
    throw Tavi::IllegalArgumentException (Tavi::ErrParam, "No such classification item in the selector.");
}

void ClassificationItemSelectorPopUp::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event)
{
    const Int16 line = event.GetListItem ();
    if (line < 1 || Tavi::USize (line) > entries.size ())
        return;
    const ClassificationSelectorEntry& entry = entries[Tavi::USize (line) - 1];
    // System lines only group their items.
    if (entry.guid.IsNull () && line != 1)
        return;
    Choose (entry.guid);
}

}  // namespace UD
