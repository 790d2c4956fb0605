/*
 * Copies the contents of a criteria list and puts them back later. Take clones the rows composite
 * by composite and stores the selected line and a byte fingerprint with them; Restore empties the
 * list and fills it with fresh clones. CopyListRow serves both directions. The fingerprint is what
 * callers compare to learn whether a list still equals a snapshot, so anything undo should notice
 * has to be written by AppendRow or FingerprintList.
 */
#include "UI/Insight/ListSnapshot.hpp"

#include <typeinfo>

#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "base/MemoryChannel.hpp"
#include "engine/Criterion.hpp"
#include "toolkit/ListBox.hpp"

namespace CriteriaSetEditor {

namespace {

// The bytes are only compared, never read back. The class name comes first, so that two kinds of
// row with equal texts still differ.
void AppendRow (Tavi::MemoryOChannel& oc, const SingleCriteriaItem& row)
{
    oc.Write (std::string (typeid (row).name ()));
    oc.Write (row.GetName ());
    oc.Write (row.GetReferredAttributeGuid ());
    // The last row's logical operator joins nothing (building its controls resets it).
    oc.Write (Tavi::Int32 (row.IsLastInComposite () ? 0 : row.GetLogicalOperator ()));
    oc.Write (Tavi::Int32 (row.GetSelectedOperator ()));
    // Written ahead of the operators, so a longer set cannot run into the fields that follow and
    // look like another row.
    oc.Write (Tavi::UInt32 (row.GetOperators ().size ()));
    for (const MirelEF::CriteriaOperatorEnum op : row.GetOperators ())
        oc.Write (Tavi::Int32 (op));
    for (short column = NameColumn; column <= InformationColumn; ++column)
        oc.Write (row.GetColumnText (column));
    // The criterion holds what the texts may round (a length shown with fewer digits).
    const Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    if (criterion == nullptr) {
        oc.Write (false);
        return;
    }
    // The criterion goes through a channel of its own, so that its size can precede it and a
    // failed write leaves only the flag false in the fingerprint.
    Tavi::MemoryOChannel form;
    const bool written = MirelEF::WriteCriterion (form, *criterion) == Tavi::NoError;
    oc.Write (written);
    if (written) {
        oc.Write (Tavi::UInt64 (form.GetSize ()));
        oc.WriteBytes (form.GetData ().data (), form.GetSize ());
    }
}

}  // namespace

// Returns null when the row cannot be copied. Clone is tried first; a property row without a clone
// is rebuilt from the list's environment and on-tab controls, and its logical operator is carried
// over by hand. The copy is detached from any composite.
Tavi::Owner<SingleCriteriaItem> CopyListRow (const CriteriaList& list, const SingleCriteriaItem& row)
{
    Tavi::Owner<SingleCriteriaItem> copy (row.Clone ());
    if (copy == nullptr)
        if (const auto* property = dynamic_cast<const PropertyCriteriaListItem*> (&row)) {
            copy.reset (PropertyCriteriaListItem::CloneCriteriaItemDependingOnActualProperties (list.GetEnvironment (), property,
                                                                                               list.GetOnTabItems ()));
            if (copy != nullptr)
                copy->SetLogicalOperator (row.GetLogicalOperator ());
        }
    if (copy != nullptr)
        copy->SetCompositeItem (nullptr);
    return copy;
}

// Status and row count precede the rows of a composite, so moving a row across a composite
// boundary changes the bytes: composites of 2 and 1 rows differ from 1 and 2.
std::vector<Tavi::UInt8> FingerprintList (const CriteriaList& list)
{
    Tavi::MemoryOChannel oc;
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ()) {
        oc.Write (Tavi::Int32 (composite->GetStatus ()));
        oc.Write (Tavi::UInt32 (composite->GetItemsCount ()));
        for (const SingleCriteriaItem* row : composite->EnumerateItems ())
            AppendRow (oc, *row);
    }
    return oc.GetData ();
}

ListSnapshot::~ListSnapshot () = default;

Tavi::Owner<ListSnapshot> ListSnapshot::Take (const CriteriaList& list)
{
    Tavi::Owner<ListSnapshot> snapshot (new ListSnapshot ());
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ()) {
        Composite& copy = snapshot->composites.emplace_back ();
        copy.status = composite->GetStatus ();
        for (const SingleCriteriaItem* row : composite->EnumerateItems ()) {
            // The copy belongs to no composite until it is restored.
            Tavi::Owner<SingleCriteriaItem> clone = CopyListRow (list, *row);
            // One row without a copy gives up the whole snapshot, since a partial one would drop
            // rows on restoring.
            if (clone == nullptr)
                return nullptr;
            copy.rows.push_back (std::move (clone));
        }
    }
    snapshot->selectedLine = list.GetListItem ().GetSelectedItem ();
    snapshot->fingerprint = FingerprintList (list);
    return snapshot;
}

Tavi::USize ListSnapshot::GetRowCount () const
{
    Tavi::USize count = 0;
    for (const Composite& composite : composites)
        count += composite.rows.size ();
    return count;
}

// Leaves the snapshot unchanged and reusable, which the history needs: a state can be undone to,
// redone past and undone to again.
void ListSnapshot::Restore (CriteriaList& list) const
{
    const CriteriaListQuickRefreshDisablerGuard quickRefreshGuard;
    {
        // The inner block ends the suspension before ListContentChanged is called, so that whoever
        // reacts to it meets a finished list.
        CriteriaList::DrawSuspension suspension (list);
        list.ClearListItems ();
        GroupCriteriaListItem& group = list.GetGroup ();
        for (const Composite& composite : composites) {
            auto* restored = new CompositeCriteriaItem (group);
            // Copies are handed over rather than the stored rows, because release gives the
            // ownership to the composite and the snapshot keeps its own.
            for (const Tavi::Owner<SingleCriteriaItem>& row : composite.rows)
                restored->AddItem (CopyListRow (list, *row).release ());
            restored->SetStatus (composite.status);
        }
        // The selected element types and the attributes they enable follow the rows; the
        // composites keep the status they had.
        group.ElemTypeCompositeChanged ();
        list.FullRefreshList (true);
        DG::SingleSelListBox& listBox = list.GetListItem ();
        // Lines count from 1. A stored line of 0, or one beyond the rebuilt list, such as 4 of 3,
        // clears the selection instead.
        if (selectedLine > 0 && selectedLine <= listBox.GetItemCount ()) {
            listBox.SelectItem (selectedLine);
            list.ProcessSelectionChange ();
        } else {
            listBox.DeselectItem (DG::ListBox::AllItems);
        }
        list.ReFillAddPopup ();
    }
    list.ListContentChanged ();
}

// For use right after Restore, when the list stands for this snapshot; it replaces the fingerprint
// and leaves the stored rows alone.
void ListSnapshot::RefreshFingerprint (const CriteriaList& list)
{
    fingerprint = FingerprintList (list);
}

}  // namespace CriteriaSetEditor
