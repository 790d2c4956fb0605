/*
 * Runs the input side of storing and renaming a criteria set. In the store dialog the container
 * radios decide which sets FillList lists, and the mode radios decide whether a typed name or a
 * listed set counts. Handlers first change the selection, then the warning and the list where
 * needed, and finish with Update, which brings the name field and the OK button in line with the
 * mode. The warning state is shared by the handlers and FillList, and the layout changes are
 * relative moves, so their order and number matter.
 */
#include "UI/TabPage/StoreCriteriaSetDialog.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/CriteriaSetNames.hpp"
#include "project/TeamProject.hpp"

namespace CriteriaSetEditor {

namespace {

// The container pair and the mode pair are separate radio groups, so choosing private or shared
// does not disturb the choice between a new set and a replacement.
constexpr Tavi::Int16 ContainerGroup = 1;
constexpr Tavi::Int16 ModeGroup = 2;
constexpr DG::FontStyle ClientCreatedStyle = 32;

}  // namespace

StoreCriteriaSetDialog::StoreCriteriaSetDialog (const ICriteriaSetEditorEnvironment& environment)
    : DG::ModalDialog (MirelElemFilterUI::GetLibResModule (), ResourceId),
      environment (environment),
      okButton (*this, OKButtonId),
      cancelButton (*this, CancelButtonId),
      label (*this, LabelId),
      sharedRadio (*this, SharedRadioId, ContainerGroup),
      privateRadio (*this, PrivateRadioId, ContainerGroup),
      separator (*this, SeparatorId),
      newSetRadio (*this, NewSetRadioId, ModeGroup),
      nameEdit (*this, NameEditId),
      replaceRadio (*this, ReplaceRadioId, ModeGroup),
      existingSets (*this, ExistingSetsListId),
      warningIcon (*this, WarningIconId),
      warningText (*this, WarningTextId)
{
    // The dialog is several kinds of observer at once; the cast names the panel observer base for
    // this registration.
    Attach (static_cast<DG::PanelObserver&> (*this));
    okButton.Attach (*this);
    SetDefaultButton (okButton);
    cancelButton.Attach (*this);
    sharedRadio.Attach (*this);
    privateRadio.Attach (*this);
    newSetRadio.Attach (*this);
    replaceRadio.Attach (*this);
    nameEdit.Attach (*this);
    existingSets.Attach (*this);
    // Tab field 1 is the column FillList writes the set name to and GetSelectedSetName reads it
    // from.
    existingSets.SetTabFieldCount (1);
    existingSets.SetTabFieldProperties (1, 0, existingSets.GetWidth ());
    nameEdit.SetMaxLength (Tavi::Int32 (MaxCriteriaSetNameLength));

    newSetRadio.Select ();
    privateRadio.Select ();
    // The private radio is already selected here, so disabling the shared one never leaves a
    // disabled button as the current choice.
    if (environment.IsPlexaMode () && !environment.GetPlexaUserAttributes ().HasPermission (PRJ::StoreSharedCriteriaSetPermission))
        sharedRadio.Disable ();

    // Both offsets are measured before PanelOpened moves anything. With the private radio at 40
    // and the name field at 100, radioToNameOffset is 60.
    radioToNameOffset = Tavi::Int16 (nameEdit.GetRect ().GetTop () - privateRadio.GetRect ().GetTop ());
    warningToCancelOffset = Tavi::Int16 (cancelButton.GetRect ().GetTop () - warningIcon.GetRect ().GetTop ());
    okButton.SetText (MirelElemFilterUI::GetResourceString (5230, 1));
}

StoreCriteriaSetDialog::~StoreCriteriaSetDialog ()
{
    // Mirrors the attachments of the constructor. The controls are members and still exist while
    // this body runs.
    Detach (static_cast<DG::PanelObserver&> (*this));
    okButton.Detach (*this);
    cancelButton.Detach (*this);
    sharedRadio.Detach (*this);
    privateRadio.Detach (*this);
    newSetRadio.Detach (*this);
    replaceRadio.Detach (*this);
    nameEdit.Detach (*this);
    existingSets.Detach (*this);
}

Tavi::UniString StoreCriteriaSetDialog::GetSelectedSetName () const
{
    const Tavi::Int16 line = existingSets.GetSelectedItem ();
    // List lines count from 1, so 0 or less means that no line is selected.
    return line > 0 ? existingSets.GetTabItemText (line, 1) : Tavi::UniString ();
}

Tavi::Id StoreCriteriaSetDialog::GetSelectedSetId () const
{
    const Tavi::Int16 line = existingSets.GetSelectedItem ();
    if (line <= 0)
        return Tavi::NullId;
    // The id is the object data FillList attached to the line; a line without it yields NullId.
    const Tavi::Id* id = existingSets.GetItemObjectData (line).GetPtr<Tavi::Id> ();
    return id != nullptr ? *id : Tavi::NullId;
}

void StoreCriteriaSetDialog::PanelOpened (const DG::PanelOpenEvent&)
{
    label.Hide ();
    // Without Plexa mode there is no container to choose, so the container radios go and the
    // controls below move up into their place. An offset of 60 moves the list up by 60 and makes
    // it 60 taller, which keeps its bottom edge where it was. The moves are relative, so running
    // this twice on one dialog would shift the controls twice.
    if (!environment.IsPlexaMode ()) {
        sharedRadio.Hide ();
        privateRadio.Hide ();
        separator.Hide ();
        if (warningShown)
            HideWarning ();
        warningIcon.Hide ();
        warningText.Hide ();
        nameEdit.Move (0, -radioToNameOffset);
        replaceRadio.Move (0, -radioToNameOffset);
        existingSets.MoveAndResize (0, -radioToNameOffset, 0, radioToNameOffset);
    } else {
        sharedRadio.Show ();
        privateRadio.Show ();
        warningIcon.Hide ();
        warningText.Hide ();
        separator.Hide ();
        // The warning starts hidden, so the list takes over its space; ShowWarning gives back the
        // same amount.
        existingSets.Resize (0, warningToCancelOffset);
        replaceRadio.Enable ();
        existingSets.Enable ();
    }
    // Matches the private radio selected in the constructor. Update follows because FillList may
    // change the mode.
    FillList (false);
    Update ();
}

// Rebuilds the list from one container. Callers bring warningShown up to date first, since the end
// of this method relies on it, and call Update afterwards.
void StoreCriteriaSetDialog::FillList (bool shared)
{
    existingSets.DeleteItem (DG::ListBox::AllItems);
    const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainer (environment, shared);
    Tavi::Id userId;
    environment.GetCurrentUserId (userId);
    if (container != nullptr) {
        for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *container) {
            // The private list leaves out sets of other users, while the shared list takes sets of
            // any user. Default sets are left out of both, so they cannot be picked for
            // replacement.
            if ((!shared && set->GetUserId () != userId) || IsDefaultCriteriaSet (environment, set->GetId ()))
                continue;
            existingSets.AppendItem ();
            // The new line is the last one, so the count is also its index: after appending to
            // three lines it is 4.
            const Tavi::Int16 line = existingSets.GetItemCount ();
            existingSets.SetTabItemText (line, 1, set->GetName ());
            existingSets.SetItemObjectData (line, Tavi::GenericAny (set->GetId ()));
            if (shared && set->IsClientCreated ())
                existingSets.SetItemStyle (line, ClientCreatedStyle);
        }
    }
    // With nothing to replace, which includes a null container, the dialog falls back to a new
    // set. While the warning is shown a filled list does not enable the replace radio, because
    // ShowWarning has disabled it.
    if (existingSets.GetItemCount () == 0) {
        newSetRadio.Select ();
        replaceRadio.Disable ();
    } else if (!warningShown) {
        replaceRadio.Enable ();
    }
}

// Call it only while warningShown is false: the resize is relative, and a second call would shrink
// the list again.
void StoreCriteriaSetDialog::ShowWarning ()
{
    warningIcon.Show ();
    warningText.Show ();
    separator.Show ();
    existingSets.Resize (0, -warningToCancelOffset);
    replaceRadio.Disable ();
    existingSets.Disable ();
    warningShown = true;
}

// Undoes ShowWarning and needs warningShown to be true, or the list would grow beyond its space.
// It enables the replace radio without looking at the list; the FillList call that follows
// disables it again if the list is empty.
void StoreCriteriaSetDialog::HideWarning ()
{
    warningIcon.Hide ();
    warningText.Hide ();
    separator.Hide ();
    existingSets.Resize (0, warningToCancelOffset);
    replaceRadio.Enable ();
    existingSets.Enable ();
    warningShown = false;
}

void StoreCriteriaSetDialog::Update ()
{
    if (IsReplaceMode ()) {
        // Without this flag, a change event from clearing the field would make TextEditChanged
        // select the new set mode and drop the list selection.
        updatingName = true;
        nameEdit.SetText ({});
        updatingName = false;
        okButton.SetText (MirelElemFilterUI::GetResourceString (5230, 2));
        okButton.Enable ();
    } else {
        okButton.SetText (MirelElemFilterUI::GetResourceString (5230, 1));
        // A new set needs a name, so OK stays disabled while the field is empty.
        okButton.SetStatus (!nameEdit.GetText ().IsEmpty ());
    }
}

void StoreCriteriaSetDialog::ButtonClicked (const DG::ButtonClickEvent& ev)
{
    if (ev.GetSource () == &okButton)
        PostCloseRequest (Accept);
    else if (ev.GetSource () == &cancelButton)
        PostCloseRequest (Cancel);
}

void StoreCriteriaSetDialog::TextEditChanged (const DG::TextEditChangeEvent& ev)
{
    if (ev.GetSource () != &nameEdit || updatingName)
        return;
    // Typing a name means a new set, so the list selection is dropped and GetSelectedSetId returns
    // NullId from then on.
    newSetRadio.Select ();
    existingSets.DeselectItem (DG::ListBox::AllItems);
    Update ();
}

void StoreCriteriaSetDialog::RadioItemChanged (const DG::RadioItemChangeEvent& ev)
{
    // The IsSelected tests let the event of a radio that was just switched off pass without
    // effect. The warning is settled before FillList, which reads its state.
    if (ev.GetSource () == &privateRadio && privateRadio.IsSelected ()) {
        if (warningShown)
            HideWarning ();
        FillList (false);
        Update ();
    } else if (ev.GetSource () == &sharedRadio && sharedRadio.IsSelected ()) {
        // The warningShown test keeps a repeated event from shrinking the list twice.
        if (!environment.IsSharedContainerAvailable (false) && !warningShown)
            ShowWarning ();
        FillList (true);
        Update ();
    } else if (ev.GetSource () == &newSetRadio || ev.GetSource () == &replaceRadio) {
        Update ();
    }
}

void StoreCriteriaSetDialog::ListBoxSelectionChanged (const DG::ListBoxSelectionEvent& ev)
{
    // The test for a selected line matters because TextEditChanged clears the selection; that must
    // not switch the dialog back to replace mode.
    if (ev.GetSource () == &existingSets && existingSets.GetSelectedItem () > 0 && !IsReplaceMode ()) {
        replaceRadio.Select ();
        Update ();
    }
}

// Covers a click on a line that is already selected. If the user picks a line and then the new set
// radio, the line stays selected, and clicking it again returns to replace mode.
void StoreCriteriaSetDialog::ListBoxClicked (const DG::ListBoxClickEvent& ev)
{
    if (ev.GetSource () == &existingSets && existingSets.GetSelectedItem () > 0) {
        replaceRadio.Select ();
        Update ();
    }
}

void StoreCriteriaSetDialog::PanelResized (const DG::PanelResizeEvent& ev)
{
    const Tavi::Int32 dh = ev.GetHorizontalChange ();
    const Tavi::Int32 dv = ev.GetVerticalChange ();
    BeginMoveResizeItems ();
    // The list absorbs the height change and the buttons follow the corner. For a change of 20 by
    // 30 the list grows by both amounts and the buttons move by both. The warning icon moves down
    // 30 like the Cancel button, so warningToCancelOffset stays valid.
    okButton.Move (dh, dv);
    cancelButton.Move (dh, dv);
    for (DG::Item* item : std::initializer_list<DG::Item*> { &sharedRadio, &privateRadio, &separator, &newSetRadio, &nameEdit, &replaceRadio })
        item->Resize (dh, 0);
    existingSets.Resize (dh, dv);
    warningIcon.Move (0, dv);
    warningText.Move (0, dv);
    EndMoveResizeItems ();
}

// ---- rename ---------------------------------------------------------------------------

RenameCriteriaSetDialog::RenameCriteriaSetDialog ()
    : DG::ModalDialog (MirelElemFilterUI::GetLibResModule (), ResourceId),
      okButton (*this, OKButtonId),
      cancelButton (*this, CancelButtonId),
      label (*this, LabelId),
      nameEdit (*this, NameEditId)
{
    okButton.Attach (*this);
    SetDefaultButton (okButton);
    cancelButton.Attach (*this);
    nameEdit.Attach (*this);
    nameEdit.SetMaxLength (Tavi::Int32 (MaxCriteriaSetNameLength));
    // The field starts empty, so OK waits for SetText or typing to supply a name.
    okButton.Disable ();
}

RenameCriteriaSetDialog::~RenameCriteriaSetDialog ()
{
    okButton.Detach (*this);
    cancelButton.Detach (*this);
    nameEdit.Detach (*this);
}

void RenameCriteriaSetDialog::SetText (const Tavi::UniString& name)
{
    nameEdit.SetText (name);
    // Sets the button directly, so its state does not depend on a change event for text set by
    // code.
    okButton.SetStatus (!name.IsEmpty ());
}

void RenameCriteriaSetDialog::ButtonClicked (const DG::ButtonClickEvent& ev)
{
    if (ev.GetSource () == &okButton)
        PostCloseRequest (Accept);
    else if (ev.GetSource () == &cancelButton)
        PostCloseRequest (Cancel);
}

// The name field is the one edit this dialog observes, so the source needs no check.
void RenameCriteriaSetDialog::TextEditChanged (const DG::TextEditChangeEvent&)
{
    okButton.SetStatus (!nameEdit.GetText ().IsEmpty ());
}

}  // namespace CriteriaSetEditor
