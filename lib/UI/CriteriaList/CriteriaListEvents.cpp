// The list's event routing: every event of the list box and of the on-tab controls goes to
// the row being edited (or the row of the line the event is about), with drawing suspended.
#include "UI/CriteriaList/CriteriaList.hpp"

#include <vector>

#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "base/MemoryChannel.hpp"
#include "engine/Criterion.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

// ---- event routing --------------------------------------------------------------------------

template <typename RowEvent, typename Event>
void CriteriaList::ToSelectedRow (void (CriteriaListItem::*handler) (const RowEvent&), const Event& ev)
{
    // Drawing stays suspended until this object goes out of scope, so it also covers everything
    // the row's handler does.
    DrawSuspension suspension (*this);
    // The handler is a pointer to a virtual member of the base class, so the call still reaches
    // the row's own override. Event may be a class derived from RowEvent, which lets one row
    // handler serve several toolkit events. With no row selected the event is dropped.
    if (SingleCriteriaItem* row = GetSelectedRow ())
        (row->*handler) (ev);
}

void CriteriaList::ListBoxSelectionChanged (const DG::ListBoxSelectionEvent&)
{
    DrawSuspension suspension (*this);
    ProcessSelectionChange ();
}

// A click carries its own line, so it goes to the row of that line and does not depend on which
// row is selected. Double clicks are routed the same way.
void CriteriaList::ListBoxClicked (const DG::ListBoxClickEvent& ev)
{
    DrawSuspension suspension (*this);
    if (SingleCriteriaItem* row = GetRowOfLine (ev.GetListItem ()))
        row->ItemClicked (ev);
}

void CriteriaList::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& ev)
{
    DrawSuspension suspension (*this);
    if (SingleCriteriaItem* row = GetRowOfLine (ev.GetListItem ()))
        row->ItemDoubleClicked (ev);
}

// The update concerns one tab field of the line named in the event, so it can reach a row that is
// not being edited.
void CriteriaList::ListBoxTabFieldUpdate (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (SingleCriteriaItem* row = GetRowOfLine (ev.GetListItem ()))
        row->UpdatePreviewTab (ev);
}

namespace {

// What the row's criterion is, as bytes to compare; empty when the row builds none.
std::vector<Tavi::UInt8> CriterionForm (const SingleCriteriaItem& row)
{
    // CreateCriterion hands over a new object; the owner frees it on each return path.
    const Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    Tavi::MemoryOChannel form;
    // A row without a criterion and one whose criterion cannot be written both give an empty form,
    // so they compare as equal.
    if (criterion == nullptr || MirelEF::WriteCriterion (form, *criterion) != Tavi::NoError)
        return {};
    return form.GetData ();
}

}  // namespace

// Runs an edit on the selected row, redraws its line and announces a change when the edit altered
// the criterion the row builds. The handler returns false for an event it did not take, and then
// nothing is redrawn or announced.
template <typename Handle>
void CriteriaList::ToEditedRow (Handle handle)
{
    DrawSuspension suspension (*this);
    SingleCriteriaItem* row = GetSelectedRow ();
    if (row == nullptr)
        return;
    // The line and the criterion's form are taken before the handler runs, because the handler may
    // refresh the list or change the row.
    const short line = listBox->GetSelectedItem ();
    const std::vector<Tavi::UInt8> before = CriterionForm (*row);
    // If this count moves while the handler runs, say from 7 to 8, the change has been announced
    // already and is not announced a second time below.
    const Tavi::UInt64 announced = contentChangeCount;
    if (!handle (*row))
        return;
    // The handler may have refreshed the list; the row is shown only where it still stands.
    if (GetRowOfLine (line) != row)
        return;
    // The row is used again only after the check above found the same pointer at its line. A row
    // that has left its line is neither redrawn nor compared here.
    row->DrawListItem (*listBox, line);
    if (contentChangeCount == announced && CriterionForm (*row) != before)
        ListContentChanged ();
}

void CriteriaList::IntEditChanged (const DG::IntEditChangeEvent& ev)
{
    ToEditedRow ([&ev] (SingleCriteriaItem& row) {
        row.IntEditChanged (ev);
        return true;
    });
}

void CriteriaList::PosIntEditChanged (const DG::PosIntEditChangeEvent& ev)
{
    ToEditedRow ([&ev] (SingleCriteriaItem& row) {
        row.PosIntEditChanged (ev);
        return true;
    });
}

void CriteriaList::RealEditChanged (const DG::RealEditChangeEvent& ev)
{
    // One event type serves the real number edits of several kinds, so the source control decides
    // which row handler gets the value. Both edits of a pair share a handler, which receives the
    // event and can tell them apart by its source.
    const DG::Item* source = ev.GetSource ();
    const OnTabItems& items = *onTabItems;
    ToEditedRow ([&] (SingleCriteriaItem& row) {
        if (source == items.realEdit.get () || source == items.realEdit2.get ())
            row.RealEditChanged (ev);
        else if (source == items.lengthEdit.get () || source == items.lengthEdit2.get ())
            row.LengthEditChanged (ev);
        else if (source == items.areaEdit.get () || source == items.areaEdit2.get ())
            row.AreaEditChanged (ev);
        else if (source == items.volumeEdit.get () || source == items.volumeEdit2.get ())
            row.VolumeEditChanged (ev);
        else if (source == items.angleEdit.get () || source == items.angleEdit2.get ())
            row.AngleEditChanged (ev);
        else if (source == items.fontSizeEdit.get () || source == items.pointEdit.get ())
            row.FontSizeEditChanged (ev);
        else if (source == items.quantityEdit.get () || source == items.quantityEdit2.get ())
            row.SAMQuantityEditChanged (ev);
        else
            return false;
        // Reached when one of the branches above passed the event on; an unknown source has
        // already returned false.
        return true;
    });
}

void CriteriaList::TextEditChanged (const DG::TextEditChangeEvent& ev)
{
    ToEditedRow ([&ev] (SingleCriteriaItem& row) {
        row.TextEditChanged (ev);
        return true;
    });
}

// Unlike the edits, a pop-up change is announced without comparing the criterion before and after,
// so choosing the same entry again counts as a change too.
void CriteriaList::UserControlChanged (const DG::UserControlChangeEvent& ev)
{
    DrawSuspension suspension (*this);
    SingleCriteriaItem* row = GetSelectedRow ();
    if (row == nullptr)
        return;
    const DG::Item* source = ev.GetSource ();
    const OnTabItems& items = *onTabItems;
    const short line = listBox->GetSelectedItem ();
    if (source == items.operatorPopup.get ()) {
        row->OperatorChanged (ev, listBox.get ());
    } else if (source == items.andOrPopup.get ()) {
        // The and/or control works as a toggle: what the event selected is not read. Or becomes
        // And, and any other value becomes Or.
        row->SetLogicalOperator (row->GetLogicalOperator () == SingleCriteriaItem::Or ? SingleCriteriaItem::And : SingleCriteriaItem::Or);
    } else if (source == items.userControl257.get ()) {
        row->UC257Changed (ev);
    } else if (source == items.userControl261.get ()) {
        row->UC261Changed (ev);
    } else {
        // The remaining controls share one handler, so the row has to look at the event's source
        // itself.
        row->PopupControlChanged (ev);
    }
    // The row may have been replaced by a full refresh meanwhile; redraw what is there now.
    if (GetRowOfLine (line) == row)
        QuickRefreshLine (line, *row);
    // Sent after the redraw, and also when the row no longer stands at its line.
    ListContentChanged ();
}

// Calls the row directly instead of using ToSelectedRow, so drawing is not suspended when tracking
// starts.
void CriteriaList::UserControlTrackEntered (const DG::UserControlTrackEvent& ev)
{
    if (SingleCriteriaItem* row = GetSelectedRow ())
        row->OnTabUserControlTrackEntered (ev);
}

void CriteriaList::UserControlTrackExited (const DG::UserControlTrackEvent& ev)
{
    ToSelectedRow (&CriteriaListItem::OnTabUserControlTrackExited, ev);
}

void CriteriaList::UserControlTracked (const DG::UserControlTrackEvent& ev)
{
    ToSelectedRow (&CriteriaListItem::OnTabUserControlTracked, ev);
}

// Two buttons are told apart by their source and a click from another one is ignored. Nothing is
// redrawn or announced from here after the row's handler returns.
void CriteriaList::ButtonClicked (const DG::ButtonClickEvent& ev)
{
    DrawSuspension suspension (*this);
    SingleCriteriaItem* row = GetSelectedRow ();
    if (row == nullptr)
        return;
    if (ev.GetSource () == onTabItems->ifcDataButton.get ())
        row->IFCDataButtonClicked (ev);
    else if (ev.GetSource () == onTabItems->button.get ())
        row->ValueSelectorClicked (ev);
}

void CriteriaList::CheckItemChanged (const DG::CheckItemChangeEvent& ev)
{
    // A check item shares the handler of the value selector button, which is possible because that
    // handler takes the general item event.
    ToSelectedRow (&CriteriaListItem::ValueSelectorClicked, ev);
}

void CriteriaList::FontPopUpChanged (const DG::FontPopUpChangeEvent& ev)
{
    ToSelectedRow (&CriteriaListItem::FontPopupChanged, ev);
}

// The attribute's type and index are not looked at: creation, change and deletion each ask for the
// same quick refresh.
void CriteriaList::AttributeCreated (ADB::AttributeTypeId, Tavi::AttributeIndex) { QuickRefreshFromEventLoop (); }
void CriteriaList::AttributeChanged (ADB::AttributeTypeId, Tavi::AttributeIndex) { QuickRefreshFromEventLoop (); }
void CriteriaList::AttributeDeleted (ADB::AttributeTypeId, Tavi::AttributeIndex) { QuickRefreshFromEventLoop (); }

}  // namespace CriteriaSetEditor
