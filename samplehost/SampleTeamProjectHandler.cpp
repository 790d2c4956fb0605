/*
 * Gates the commands on a project's shared criteria sets by its team-project state and the user's
 * store permission, and lists those sets in a popup. State is read afresh through GetState on each
 * call and nothing is cached here, so a reservation shows in the next query. The menu methods also
 * need the part handed over by Initialize and do nothing before it or after Terminate, while the
 * rights queries work without it. Reserving moves the state from Free or NotShared to
 * ReservedByMe, and releasing moves it from there to Free.
 */
#include "samplehost/SampleTeamProjectHandler.hpp"

#include <algorithm>

#include "UI/TabPage/CriteriaListTabPagePart.hpp"
#include "UI/TabPage/CriteriaSetTabPagePart.hpp"
#include "UI/TabPage/PopupInterfaces.hpp"

namespace SampleHost {

using CriteriaSetEditor::CriteriaEditCommands;

void SampleTeamProjectHandler::Initialize (CriteriaSetEditor::CriteriaSetTabPagePart& ofPart) { part = &ofPart; }

void SampleTeamProjectHandler::Terminate () { part = nullptr; }

void SampleTeamProjectHandler::FillMoreOptionsPopup ()
{
    if (part == nullptr || !GetState ().IsPlexaMode ())
        return;
    DG::PopupMenu& menu = part->GetMoreOptionsMenu ();
    menu.AppendSeparator ();
    menu.AppendItem ("Move", DG::EmptyIcon, CriteriaSetEditor::MoveCommand);
    menu.AppendItem ("Reserve Shared Criteria Sets", DG::EmptyIcon, CriteriaSetEditor::ReservePublicContainerCommand);
    menu.AppendItem ("Release Shared Criteria Sets", DG::EmptyIcon, CriteriaSetEditor::ReleasePublicContainerCommand);
    menu.AppendSeparator ();
}

void SampleTeamProjectHandler::SetMoreOptionsPopupStatus (Tavi::UInt32 entryIndex, CriteriaEditCommands command)
{
    if (part == nullptr)
        return;
    // Enabled starts false, so a command other than reserve or release ends up disabled. The
    // reserve test must match the one in ReservePublicContainer, or the menu would offer a command
    // that does nothing.
    const PRJ::PublicContainerState state = GetState ().GetPublicContainerState ();
    bool enabled = false;
    if (command == CriteriaSetEditor::ReservePublicContainerCommand)
        enabled = HasCreateRight () && (state == PRJ::PublicContainerState::Free || state == PRJ::PublicContainerState::NotShared);
    else if (command == CriteriaSetEditor::ReleasePublicContainerCommand)
        enabled = state == PRJ::PublicContainerState::ReservedByMe;
    part->GetMoreOptionsMenu ().SetItemStatus (Tavi::Int16 (entryIndex), enabled);
}

bool SampleTeamProjectHandler::HasCreateRight () const
{
    return GetState ().GetUserAttributes ().HasPermission (PRJ::StoreSharedCriteriaSetPermission);
}

bool SampleTeamProjectHandler::HasDeleteModifyRight () const
{
    // Needs permission as well as the reservation: a user who holds the container but lacks the
    // store permission gets false here, yet true from IsPublicContainerEditable.
    return HasCreateRight () && GetState ().GetPublicContainerState () == PRJ::PublicContainerState::ReservedByMe;
}

bool SampleTeamProjectHandler::IsPublicContainerEditable () const
{
    return GetState ().GetPublicContainerState () == PRJ::PublicContainerState::ReservedByMe;
}

// The sample host has no other team members to ask.
void SampleTeamProjectHandler::RequestPublicContainer () {}

void SampleTeamProjectHandler::ReservePublicContainer ()
{
    const PRJ::PublicContainerState state = GetState ().GetPublicContainerState ();
    if (HasCreateRight () && (state == PRJ::PublicContainerState::Free || state == PRJ::PublicContainerState::NotShared))
        GetState ().SetPublicContainerState (PRJ::PublicContainerState::ReservedByMe);
}

// Both arguments are ignored, so keepChanges makes no difference to the result. False means the
// user did not hold the container, and then nothing has changed.
bool SampleTeamProjectHandler::ReleasePublicContainer (bool /*keepChanges*/, const Tavi::UniString& /*comment*/)
{
    if (GetState ().GetPublicContainerState () != PRJ::PublicContainerState::ReservedByMe)
        return false;
    GetState ().SetPublicContainerState (PRJ::PublicContainerState::Free);
    // The state is already Free at this point, so code reacting to the notification that reads it
    // sees the container as released.
    project->GetProjectData ().GetNamedExpressionContainer (true)->NotifyContainerSent ();
    return true;
}

void SampleTeamProjectHandler::ReleasePublicContainerAndNotifyMembers () { ReleasePublicContainer (true, {}); }

void SampleTeamProjectHandler::FillCriteriaSetPopupPlexa (CriteriaSetEditor::IPopupLoader& loader, bool somethingListed,
                                                          const Tavi::UniString& headerText, MirelEF::CriteriaEnvironmentType environmentType,
                                                          const Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>>& sharedSets)
{
    if (!GetState ().IsPlexaMode () || sharedSets.empty ())
        return;
    if (somethingListed)
        loader.AppendSeparator ();
    loader.AppendItem ();
    loader.SetItemText (-1, headerText);
    loader.SetItemFontStyle (-1, 16);
    loader.SetItemValue (-1, CriteriaSetEditor::CriteriaListTabPagePart::GetPublicSetHeaderEntryValue ());
    // Sorts a copy of the references, leaving the caller's array in its order. Sets with equal
    // names keep their incoming order because the sort is stable.
    Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> sorted = sharedSets;
    std::stable_sort (sorted.begin (), sorted.end (), [] (const auto& a, const auto& b) { return a->GetName ().Compare (b->GetName ()) < 0; });
    for (const Tavi::ConstRef<FindAndSelect::NamedExpression>& set : sorted) {
        loader.AppendItem ();
        loader.SetItemText (-1, " " + set->GetName ());
        // The entry value is the address of a newly allocated copy of the id, not the id itself.
        // It differs from fill to fill, so a reader must cast it back to a pointer before
        // comparing ids.
        loader.SetItemValue (-1, Tavi::UInt64 (reinterpret_cast<std::uintptr_t> (new Tavi::Id (set->GetId ()))));
        if (!set->IsUsableIn (environmentType)) {
            loader.SetItemFontStyle (-1, 32);
            loader.SetItemStatus (-1, false);
        }
    }
}

}  // namespace SampleHost
