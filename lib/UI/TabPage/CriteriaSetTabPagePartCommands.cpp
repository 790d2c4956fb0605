// The commands of the more-options menu: store, rename, delete, move, export and import.
// Every refusal is an alert and changes nothing; every change goes through the command
// executor, which runs it once.
#include <string>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/CriteriaListTabPagePart.hpp"
#include "UI/TabPage/CriteriaSetFiles.hpp"
#include "UI/TabPage/CriteriaSetNames.hpp"
#include "UI/TabPage/CriteriaSetTabPagePart.hpp"
#include "UI/TabPage/StoreCriteriaSetDialog.hpp"
#include "project/Project.hpp"
#include "project/TeamProject.hpp"
#include "toolkit/StandardDialogs.hpp"

namespace CriteriaSetEditor {

namespace {

// The commands report success as 0. StoreExpression and DeleteExpression compare the executor's
// result with 0, so this value has to stay nonzero for a refusal to be noticed.
constexpr int Refused = Tavi::Error;
constexpr Tavi::Int32 BadNameAlert = 1918;
constexpr Tavi::Int32 NoRightAlert = 1919;
constexpr Tavi::Int32 ImportFailedAlert = 1920;
constexpr Tavi::Int32 NothingToStoreAlert = 1921;
constexpr Tavi::Int32 ImportReportAlert = 1922;

// Index 1 has two uses that must agree: StoreExpression proposes it as the name when no set was
// loaded last, and ImportExpression compares it with the pop-up's selected text to detect the
// custom entry.
Tavi::UniString Text (Tavi::Int32 index) { return MirelElemFilterUI::GetResourceString (5210, index); }

void Alert (Tavi::Int32 alertId, const Tavi::UniString& parameter1 = {}, const Tavi::UniString& parameter2 = {})
{
    DG::ShowAlert (MirelElemFilterUI::GetLibResModule (), alertId, parameter1, parameter2);
}

// True when the name may be given; otherwise the user was told why.
bool AcceptNameForm (const Tavi::UniString& name, Tavi::Int32 emptyAlert)
{
    // Checks only the form of the name. Whether it is taken, a default name or the custom entry's
    // name is tested by the callers, each with its own alerts. An emptyAlert of 0 refuses an empty
    // name silently.
    switch (CheckCriteriaSetName (name)) {
        case CriteriaSetNameProblem::None: return true;
        case CriteriaSetNameProblem::Empty:
            if (emptyAlert != 0)
                Alert (emptyAlert);
            return false;
        case CriteriaSetNameProblem::TooLong:
        case CriteriaSetNameProblem::ControlCharacter:
            Alert (BadNameAlert, Tavi::UniString::Printf ("%u", unsigned (MaxCriteriaSetNameLength)));
            return false;
    }
    return false;
}

}  // namespace

// Looks in the private container and then in the shared one, so a name must be free in both. In
// each, only sets of the matching owner count: the current user for private sets, the null id for
// shared ones. A container that is not available is skipped and cannot make a name taken.
bool CriteriaSetTabPagePart::IsNameTaken (const Tavi::UniString& name, const Tavi::Id& except) const
{
    const Tavi::Id user = CurrentUserId ();
    for (bool shared : { false, true }) {
        const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainer (environment, shared);
        if (container == nullptr)
            continue;
        const Tavi::Id owner = shared ? Tavi::NullId : user;
        // With nothing to exclude, the shared lookup helper is enough. With an id to exclude the
        // sets are walked by hand, because that one set must not count as its own duplicate when
        // it is renamed.
        if (except.IsNull ()) {
            if (ContainsCriteriaSetName (*container, name, owner))
                return true;
            continue;
        }
        for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *container)
            if (set->GetId () != except && set->GetUserId () == owner && IsSameCriteriaSetName (set->GetName (), name))
                return true;
    }
    return false;
}

// Works in three steps: ask until there is a usable name or the user cancels, build the expression
// from the list, then replace or add the set inside the command. The custom entry is dropped only
// after the command succeeded.
void CriteriaSetTabPagePart::StoreExpression ()
{
    Tavi::UniString name;
    Tavi::Id replacedId;
    bool shared = false;
    bool replace = false;
    // An empty name means "ask again". Each refusal below therefore leaves or makes the name
    // empty, and cancelling the dialog is the only other way out of the loop.
    while (name.IsEmpty ()) {
        Tavi::UniString proposal = Text (1);
        if (const Tavi::ConstRef<FindAndSelect::NamedExpression> last = FindSet (GetLastLoadedNotCustomExpId ()))
            proposal = last->GetName ();
        StoreCriteriaSetDialog dialog (environment);
        dialog.SetName (proposal);
        if (!dialog.Invoke ())
            return;
        shared = dialog.IsSharedSelected ();
        // Checked before the name is read, so the user returns to the dialog and can choose the
        // private container instead. Outside Plexa mode this permission is not asked.
        if (shared && environment.IsPlexaMode () &&
            !environment.GetPlexaUserAttributes ().HasPermission (PRJ::StoreSharedCriteriaSetPermission)) {
            Alert (NoRightAlert);
            continue;
        }
        // Replacing skips the name checks, since the name already belongs to the chosen set and
        // would be reported as taken. Without a selected set the name stays empty and the dialog
        // comes up again.
        if (dialog.IsReplaceMode ()) {
            replacedId = dialog.GetSelectedSetId ();
            name = replacedId.IsNull () ? Tavi::UniString () : dialog.GetSelectedSetName ();
            replace = !replacedId.IsNull ();
            continue;
        }
        name = dialog.GetName ().Trimmed ();
        if (!AcceptNameForm (name, BadNameAlert)) {
            name.Clear ();
        } else if (IsCustomEntryName (name)) {
            Alert (1910);
            name.Clear ();
        } else if (IsDefaultCriteriaSetName (environment, name)) {
            Alert (1911, name);
            name.Clear ();
        } else if (IsNameTaken (name)) {
            Alert (1912, name);
            name.Clear ();
        }
    }

    // The list builds its expression before anything is cleared: when it cannot, the
    // user's unsaved criteria stay as they are.
    Tavi::Owner<MirelEF::CriterionExpression> expression = listPart.GetCriterionExpression ();
    // This must stay ahead of the change to hasCustomEntry below, so that returning here leaves
    // the part's state untouched.
    if (expression == nullptr) {
        Alert (NothingToStoreAlert);
        return;
    }
    // The flag is cleared before the command because the pop-up may be refilled while the command
    // runs, and that refill should already work without the custom entry. The old value is kept
    // for the failure path.
    const bool hadCustomEntry = hasCustomEntry;
    hasCustomEntry = false;
    // The lambda captures by reference and moves the expression out, so it works for a single run
    // only; a second run would store an empty pointer.
    const int result = commandExecutor->ExecuteCriteriaSetEditorStoreExpressionCommand ([&] () -> int {
        const Tavi::Ref<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainerForModification (environment, shared);
        if (container == nullptr) {
            Alert (NoRightAlert);
            return Refused;
        }
        if (replace) {
            const Tavi::Ref<FindAndSelect::NamedExpression> set = container->GetNamedExpression (replacedId);
            // The set was chosen in the dialog, before the command started, so it is looked up
            // again here and may be gone by now.
            if (set == nullptr)
                return Refused;
            // Overwriting a shared set needs the edit right unless this client created the set.
            // Rename, delete and move apply the same rule.
            if (shared && !set->IsClientCreated () && !plexaHandler->HasDeleteModifyRight ()) {
                Alert (NoRightAlert);
                return Refused;
            }
            set->SetCriterionExpression (std::move (expression));
            RefillCriteriaSetPopup (replacedId);
            SetLastLoadedExpressionId (replacedId);
            return 0;
        }
        // A per-user container gets the current user as owner, any other the null id. IsNameTaken
        // and MoveExpression rely on the same convention when they compare owners.
        const Tavi::Id user = container->GetPerUser () != 0 ? CurrentUserId () : Tavi::NullId;
        const Tavi::Ref<FindAndSelect::NamedExpression> set = Tavi::NewRef<FindAndSelect::NamedExpression> (name, std::move (expression), user);
        // The mark later lets this client replace, rename or delete the set in the shared
        // container without the edit right.
        if (environment.IsPlexaMode ())
            set->SetClientCreated (true);
        const Tavi::GSErrCode added = container->Add (set, GetUserData ());
        if (added != Tavi::NoError)
            return added;
        SetLastLoadedExpressionId (set->GetId ());
        return 0;
    });
    // The command may have failed before or after the pop-up was touched, so the flag is restored
    // first and the pop-up is then refilled with the custom entry back in place.
    if (result != 0) {
        hasCustomEntry = hadCustomEntry;
        RefillCriteriaSetPopup (GetLastLoadedExpressionId ());
        return;
    }
    SetCustomExpression (nullptr, subElemEditMode);
}

void CriteriaSetTabPagePart::RenameExpression ()
{
    const Tavi::Int16 selected = criteriaSetPopUp.GetSelectedItem ();
    const Tavi::Id id = GetEntryId (selected);
    if (id.IsNull ())
        return;
    if (CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ())) {
        Alert (1913);
        return;
    }
    RenameCriteriaSetDialog dialog;
    // Pop-up texts can carry a leading space as indentation (shared sets are listed as " " +
    // name), so it is trimmed off before the user edits the name.
    dialog.SetText (criteriaSetPopUp.GetItemText (selected).Trimmed ());
    if (!dialog.Invoke ())
        return;
    const Tavi::UniString newName = dialog.GetText ().Trimmed ();
    if (!AcceptNameForm (newName, 1914))
        return;
    // The form of the name is settled before the command; everything that depends on the
    // containers is checked inside it, against their state at that moment. The result is not used,
    // because each path has already shown its alert or has nothing to undo.
    const int result = commandExecutor->ExecuteRenameFindAndSelectCriteriaExpressionCommand ([&] () -> int {
        Tavi::Ref<FindAndSelect::NamedExpression> set;
        bool inShared = false;
        for (bool shared : { false, true }) {
            const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainer (environment, shared);
            // The first hit wins and the private container is searched first; inShared then
            // decides which rights apply.
            if (set == nullptr && container != nullptr && (set = container->GetNamedExpression (id)) != nullptr)
                inShared = shared;
        }
        if (set == nullptr)
            return Refused;
        if (GetCriteriaSetContainerForModification (environment, inShared) == nullptr) {
            Alert (NoRightAlert);
            return Refused;
        }
        // An unchanged name counts as success. The test stands before the name checks and the edit
        // right, but after the container check, so an unavailable container is reported even then.
        if (set->GetName () == newName)
            return 0;    // nothing to do
        if (inShared && !set->IsClientCreated () && !plexaHandler->HasDeleteModifyRight ()) {
            Alert (NoRightAlert);
            return Refused;
        }
        // The set's own id is excluded, so a new name that differs from the old one only in ways
        // IsSameCriteriaSetName ignores is not reported as taken by the set itself.
        if (IsNameTaken (newName, id) || IsDefaultCriteriaSetName (environment, newName)) {
            Alert (1915, newName);
            return Refused;
        }
        if (IsCustomEntryName (newName)) {
            Alert (1914);
            return Refused;
        }
        set->SetName (newName);
        RefillCriteriaSetPopup (id);
        return 0;
    });
    (void) result;
}

void CriteriaSetTabPagePart::DeleteExpression ()
{
    Tavi::Int16 index = criteriaSetPopUp.GetSelectedItem ();
    const Tavi::Id id = GetEntryId (index);
    if (id.IsNull ())
        return;
    if (CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ()) || IsDefaultCriteriaSet (environment, id)) {
        Alert (1916);
        return;
    }
    bool fromShared = false;
    const int result = commandExecutor->ExecuteCriteriaSetEditorDeleteExpressionCommand ([&] () -> int {
        for (bool shared : { false, true }) {
            const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> found = GetCriteriaSetContainer (environment, shared);
            // The read-only container is asked first, so modification access is requested only for
            // the container that really holds the set.
            if (found == nullptr || !found->Contains (id))
                continue;
            const Tavi::Ref<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainerForModification (environment, shared);
            if (container == nullptr) {
                Alert (NoRightAlert);
                return Refused;
            }
            const Tavi::Ref<FindAndSelect::NamedExpression> set = container->GetNamedExpression (id);
            if (shared && !set->IsClientCreated () && !plexaHandler->HasDeleteModifyRight ()) {
                Alert (NoRightAlert);
                return Refused;
            }
            // Remembered for the selection step after the command, when the set can no longer be
            // found to tell where it was.
            fromShared = shared;
            return container->Delete (id, GetUserData ());
        }
        return Refused;
    });
    if (result != 0)
        return;
    // The index was read before the deletion. If row 6 held the last set of its group, two more
    // rows vanish with it and the search for the closest entry starts from 4; otherwise it starts
    // from 6.
    if (CollectSets (fromShared).empty ())
        index = Tavi::Int16 (index - 2);    // the header and the separator went with the set
    SelectClosestExpression (index);
}

void CriteriaSetTabPagePart::MoveExpression ()
{
    if (!environment.IsPlexaMode ())
        return;
    const Tavi::Id id = GetEntryId (criteriaSetPopUp.GetSelectedItem ());
    if (id.IsNull ())
        return;
    commandExecutor->ExecuteCriteriaSetEditorMoveExpressionCommand ([&] () -> int {
        const Tavi::Ref<FindAndSelect::NamedExpressionContainer> privateContainer = GetCriteriaSetContainerForModification (environment, false);
        const Tavi::Ref<FindAndSelect::NamedExpressionContainer> sharedContainer = GetCriteriaSetContainerForModification (environment, true);
        // Both containers must be modifiable before anything happens, because the set leaves one
        // and enters the other.
        if (privateContainer == nullptr || sharedContainer == nullptr) {
            Alert (NoRightAlert);
            return Refused;
        }
        const bool fromPrivate = privateContainer->Contains (id);
        if (!fromPrivate && !sharedContainer->Contains (id))
            return Refused;
        FindAndSelect::NamedExpressionContainer& from = fromPrivate ? *privateContainer : *sharedContainer;
        FindAndSelect::NamedExpressionContainer& to = fromPrivate ? *sharedContainer : *privateContainer;
        const Tavi::Ref<FindAndSelect::NamedExpression> set = from.GetNamedExpression (id);
        // Private sets may always leave, shared ones follow the edit rule.
        // IsPublicContainerEditable is required in both directions, since the shared container
        // changes either way.
        const bool editable = fromPrivate || set->IsClientCreated () || plexaHandler->HasDeleteModifyRight ();
        if (!editable || !plexaHandler->IsPublicContainerEditable ()) {
            Alert (NoRightAlert);
            return Refused;
        }
        const Tavi::Id newUser = fromPrivate ? Tavi::NullId : CurrentUserId ();
        // The name must be free among the sets of the container it moves to.
        if (ContainsCriteriaSetName (to, set->GetName (), newUser)) {
            Alert (1912, set->GetName ());
            return Refused;
        }
        // The move works on a clone with the new owner, so the original keeps its old owner and
        // mark and can be put back unchanged if adding fails.
        Tavi::Ref<FindAndSelect::NamedExpression> moved (set->Clone ().release ());
        moved->SetClientCreated (true);
        moved->SetUserId (newUser);
        // All checks lie before this line. From here until the Add succeeds the set is in neither
        // container; the local reference keeps the original alive meanwhile.
        const Tavi::GSErrCode deleted = from.Delete (id, GetUserData ());
        if (deleted != Tavi::NoError)
            return deleted;
        const Tavi::GSErrCode added = to.Add (moved, GetUserData ());
        if (added != Tavi::NoError) {
            from.Add (set, GetUserData ());    // put it back rather than lose it
            return added;
        }
        SetLastLoadedExpressionId (moved->GetId ());
        return 0;
    });
}

void CriteriaSetTabPagePart::ExportExpression ()
{
    const Tavi::ConstRef<FindAndSelect::NamedExpression> set = FindSet (GetEntryId (criteriaSetPopUp.GetSelectedItem ()));
    if (set == nullptr)
        return;
    DG::FileDialog dialog (DG::FileDialog::Save);
    dialog.AddFilter (DG::FileTypeFilter::XML ());
    dialog.SetSelectedFileName (set->GetName ());
    if (!dialog.Invoke ())
        return;
    const Tavi::IO::Location file (dialog.GetSelectedFile ().ToUtf8 ());
    // An illegal location short-circuits the test, so no export is tried; both cases end in the
    // same alert.
    if (!file.IsLegal () || ExportCriteriaSetToFile (environment, *set, file) != Tavi::NoError)
        Alert (1917);
}

void CriteriaSetTabPagePart::ImportExpression ()
{
    DG::FileDialog dialog (DG::FileDialog::OpenFile);
    dialog.AddFilter (DG::FileTypeFilter::XML ());
    if (!dialog.Invoke ())
        return;
    const Tavi::Array<Tavi::UniString> files = dialog.GetSelectedFiles ();
    // One command spans all the chosen files. A file that fails is reported and skipped, the
    // others are still imported, and the result is 0 even if none succeeded.
    commandExecutor->ExecuteCriteriaSetEditorImportExpressionCommand ([&] () -> int {
        for (const Tavi::UniString& path : files) {
            // Read again for each file, because LoadExpression changes the selection. With two
            // files and the custom entry selected, it is true for the first; once that set is
            // loaded and selected, it is false for the second.
            const bool storeCustomFirst = criteriaSetPopUp.GetSelectedText () == Text (1);
            const ImportCriteriaSetResult imported = ImportCriteriaSetFromXml (Tavi::IO::Location (path.ToUtf8 ()), environment, subElemEditMode, GetUserData ());
            if (!imported.IsOk ()) {
                Alert (ImportFailedAlert, path, Tavi::UniString (imported.errorText));
                continue;
            }
            // Missing references do not stop the import: the user gets a report and the set is
            // loaded all the same.
            if (!imported.missingReferences.empty ())
                Alert (ImportReportAlert, imported.namedExpression->GetName (),
                       Tavi::UniString (FormatMissingReferences (imported.missingReferences)));
            LoadExpression (imported.namedExpression->GetId (), storeCustomFirst);
        }
        return 0;
    });
}

}  // namespace CriteriaSetEditor
