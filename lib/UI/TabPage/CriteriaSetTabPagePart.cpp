/*
 * Ties a pop-up of stored criteria sets to an editable criteria list. A choice in the pop-up goes
 * through LoadExpression into the list; an edit of the list comes back through ListContentChanged,
 * which switches to the custom entry and copies the list into a cache. The cache table is static
 * and keyed by environment type and instance, so the custom expression and the last loaded ids
 * outlive a part. The loadingList flag tells the part's own list changes from edits, and
 * subElemEditMode picks the slot within a cache. Refilling the pop-up drops its entries, so a
 * selected id has to be read before the refill.
 */
#include "UI/TabPage/CriteriaSetTabPagePart.hpp"

#include <algorithm>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/CriteriaListTabPagePart.hpp"
#include "UI/TabPage/CriteriaSetNames.hpp"
#include "UI/TabPage/ListConversion.hpp"
#include "UI/TabPage/StoreCriteriaSetDialog.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/ToolRegistry.hpp"
#include "project/Project.hpp"
#include "project/TeamProject.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr DG::FontStyle HeaderStyle = 16;
constexpr DG::FontStyle UnusableStyle = 32;

Tavi::UniString Text (Tavi::Int32 index) { return MirelElemFilterUI::GetResourceString (5210, index); }

Tavi::Id CustomId () { return Tavi::Id (CriteriaListTabPagePart::GetCustomExpressionGuid ()); }

// A pop-up item can hold only a 64-bit value, so the id is copied to the heap and its address is
// stored; GetEntryId casts it back. Nothing else keeps that address, which is why the pop-up is
// emptied through CriteriaListTabPagePart::CleanPopup and not by a plain delete of its items.
Tavi::UInt64 NewIdValue (const Tavi::Id& id) { return Tavi::UInt64 (reinterpret_cast<std::uintptr_t> (new Tavi::Id (id))); }

// Gives CleanPopup access to the item values as well as to the raw deletion, so that it can go
// through the values while the items still exist. Holds only a reference, so the pop-up must
// outlive it.
class CriteriaSetPopupCleaner : public IPopupCleaner {
public:
    explicit CriteriaSetPopupCleaner (DG::PopUp& popUp) : popUp (popUp) {}
    void DeleteAllItems () override { popUp.DeleteItem (DG::PopUp::AllItems); }
    Tavi::Int16 GetItemCount () const override { return popUp.GetItemCount (); }
    bool IsSeparatorItem (Tavi::Int16 index) const override { return popUp.IsSeparator (index); }
    Tavi::UInt64 GetItemData (Tavi::Int16 index) const override { return popUp.GetItemValue (index); }

private:
    DG::PopUp& popUp;
};

// Lets the plexa handler append entries without knowing the pop-up class. The calls are passed
// straight on, except for DeleteAllItems. Holds only a reference, so it must not be kept longer
// than the pop-up lives.
class PopupLoader : public IPopupLoader {
public:
    explicit PopupLoader (DG::PopUp& popUp) : popUp (popUp) {}
    void AppendItem () override { popUp.AppendItem (); }
    // Goes through CleanPopup because item values may be addresses of heap ids, which a direct
    // DeleteItem would simply forget.
    void DeleteAllItems () override
    {
        CriteriaSetPopupCleaner cleaner (popUp);
        CriteriaListTabPagePart::CleanPopup (cleaner);
    }
    Tavi::Int16 GetItemCount () const override { return popUp.GetItemCount (); }
    void AppendSeparator () override { popUp.AppendSeparator (); }
    bool IsSeparator (Tavi::Int16 index) const override { return popUp.IsSeparator (index); }
    void SetItemText (Tavi::Int16 index, const Tavi::UniString& text) override { popUp.SetItemText (index, text); }
    void SetItemFontStyle (Tavi::Int16 index, DG::FontStyle style) override { popUp.SetItemFontStyle (index, style); }
    void SetItemIcon (Tavi::Int16 index, const DG::Icon& icon) override { popUp.SetItemIcon (index, icon); }
    void SetItemStatus (Tavi::Int16 index, bool enabled) override { popUp.SetItemStatus (index, enabled); }
    void SetItemValue (Tavi::Int16 index, Tavi::UInt64 value) override { popUp.SetItemValue (index, value); }
    Tavi::UInt64 GetItemValue (Tavi::Int16 index) const override { return popUp.GetItemValue (index); }
    void DisableDraw () override { popUp.DisableDraw (); }
    void EnableDraw () override { popUp.EnableDraw (); }
    void Redraw () override { popUp.Redraw (); }

private:
    DG::PopUp& popUp;
};

// Marks the part's own changes of the list, which are not the user's edits.
class LoadingGuard {
public:
    // Remembers the earlier value instead of assuming false, so that a guard ending inside another
    // one leaves the flag set until the outer one ends too.
    explicit LoadingGuard (bool& flag) : flag (flag), previous (flag) { flag = true; }
    ~LoadingGuard () { flag = previous; }
    LoadingGuard (const LoadingGuard&) = delete;
    LoadingGuard& operator= (const LoadingGuard&) = delete;

private:
    bool& flag;
    bool previous;
};

}  // namespace

// The number given to the latest part of environment type 3; 0 until the first one is built.
Tavi::Int16 CriteriaSetTabPagePart::type3Counter = 0;

Tavi::HashTable<CriteriaSetTabPagePart::CacheKey, Tavi::Owner<CriteriaSetCache>, CriteriaSetTabPagePart::CacheKeyHash>&
CriteriaSetTabPagePart::GetCacheTable ()
{
    // A function-local static is built at the first call, so the table does not depend on the
    // initialization order of other statics.
    static Tavi::HashTable<CacheKey, Tavi::Owner<CriteriaSetCache>, CacheKeyHash> table;
    return table;
}

// ---- construction -------------------------------------------------------------------------

CriteriaSetTabPagePart::CriteriaSetTabPagePart (DG::Panel& panel, const ICriteriaSetEditorEnvironment& environment,
                                                MirelEF::CriteriaEnvironmentType environmentType, CriteriaListTabPagePart& listPart)
    : panel (panel),
      environment (environment),
      label (panel, LabelId),
      criteriaSetPopUp (panel, CriteriaSetPopUpId),
      moreOptionsMenu (panel, MoreOptionsMenuId),
      listPart (listPart),
      environmentType (environmentType)
{
    environment.CreatePlexaHandler (plexaHandler);
    environment.CreateCommandExecutor (commandExecutor);
    environment.CreatePaletteRefresher (paletteRefresher);
    // A host that gives no strategy gets the default behaviour rather than a crash.
    if (plexaHandler == nullptr)
        plexaHandler = std::make_unique<BasicCriteriaSetTabPagePartPlexaHandler> ();
    if (commandExecutor == nullptr)
        commandExecutor = std::make_unique<BasicCriteriaSetTabPagePartCommandExecutor> ();
    if (paletteRefresher == nullptr)
        paletteRefresher = std::make_unique<BasicCriteriaSetTabPagePartFindAndSelectPaletteRefresher> ();

    // Has to come before the first look into the cache: GetCustomExpression below uses this mode
    // to find its slot.
    subElemEditMode = listPart.GetCriteriaList ().GetSubElemEditMode ();
    if (environmentType == 3) {
        // Successive parts of type 3 get the numbers 1, 2, 1, 2: from 0 the formula gives 0 % 2 +
        // 1 = 1, from 1 it gives 2, and from 2 it gives 1 again. Thus two such parts built in a
        // row use separate caches, and a third one takes up the cache of the first. The number
        // must be set before GetCacheKey is called.
        type3Counter = Tavi::Int16 (type3Counter % 2 + 1);
        instanceNumber = type3Counter;
    }
    Tavi::Owner<CriteriaSetCache>& cache = GetCacheTable ()[GetCacheKey ()];
    if (cache == nullptr)
        cache = std::make_unique<CriteriaSetCache> ();

    listPart.AttachObserver (*this);
    criteriaSetPopUp.Attach (*this);
    moreOptionsMenu.Attach (*this);
    Tavi::Ref<PRJ::Project> project;
    environment.GetProjectForModification (project);
    // Without a project the two references stay null and nothing is observed; the destructor tests
    // for that.
    if (project != nullptr)
        for (bool shared : { false, true }) {
            // The bool serves as the index: 0 is the private container, 1 the shared one.
            observedContainers[shared] = project->GetProjectData ().GetNamedExpressionContainer (shared);
            observedContainers[shared]->Attach (*this);
        }

    // The handler is initialized before the two fill methods, since both of them call it.
    plexaHandler->Initialize (*this);
    // Must be known before the pop-up is filled, because it decides whether entry 1 is the custom
    // entry. A custom expression left in the cache by an earlier part with the same key brings the
    // entry back here.
    hasCustomEntry = GetCustomExpression () != nullptr;
    FillCriteriaSetPopup (true);
    FillMoreOptionsPopup ();
}

CriteriaSetTabPagePart::~CriteriaSetTabPagePart ()
{
    // Comes first because it reads the selected pop-up entry and the list; once the pop-up is
    // cleaned at the end, the entry's id is gone.
    StoreActualExpression ();
    panel.Detach (*this);
    listPart.DetachObserver (*this);
    criteriaSetPopUp.Detach (*this);
    moreOptionsMenu.Detach (*this);
    // Detaches from the containers remembered at construction rather than asking the environment
    // again, which might give other ones by now.
    for (const Tavi::Ref<FindAndSelect::NamedExpressionContainer>& container : observedContainers)
        if (container != nullptr)
            container->Detach (*this);
    plexaHandler->Terminate ();
    CriteriaSetPopupCleaner cleaner (criteriaSetPopUp);
    CriteriaListTabPagePart::CleanPopup (cleaner);
}

void CriteriaSetTabPagePart::ClearCache () { GetCacheTable ().Clear (); }

void CriteriaSetTabPagePart::HideCriteriaSetElements ()
{
    label.Hide ();
    criteriaSetPopUp.Hide ();
    moreOptionsMenu.Hide ();
}

void CriteriaSetTabPagePart::ShowCriteriaSetElements ()
{
    label.Show ();
    criteriaSetPopUp.Show ();
    moreOptionsMenu.Show ();
}

Tavi::Id CriteriaSetTabPagePart::GetEntryId (Tavi::Int16 index) const
{
    // Entries count from 1, so 0, the value for no selection, ends here with a null id.
    if (index <= 0 || index > criteriaSetPopUp.GetItemCount () || criteriaSetPopUp.IsSeparator (index))
        return Tavi::NullId;
    const Tavi::UInt64 value = criteriaSetPopUp.GetItemValue (index);
    // The fixed values have to be sorted out before the last line, which treats what is left as
    // the address of an id. A header carries 0 and would otherwise be dereferenced as a null
    // pointer.
    if (value == 0 || value == CriteriaListTabPagePart::GetPublicSetHeaderEntryValue ())
        return Tavi::NullId;
    if (value == CriteriaListTabPagePart::GetCustomExpressionEntryValue ())
        return CustomId ();
    if (CriteriaListTabPagePart::IsConstantEntryValue (value))
        return Tavi::NullId;
    return *reinterpret_cast<const Tavi::Id*> (std::uintptr_t (value));
}

Tavi::Int16 CriteriaSetTabPagePart::FindMenuEntry (CriteriaEditCommands command) const
{
    for (Tavi::Int16 i = 1; i <= moreOptionsMenu.GetItemCount (); ++i)
        if (!moreOptionsMenu.IsSeparator (i) && moreOptionsMenu.GetItemData (i) == Tavi::Int64 (command))
            return i;
    return 0;
}

// The address serves as an identity only: IsOwnUserData compares it and does not dereference it.
Tavi::GenericAny CriteriaSetTabPagePart::GetUserData () const { return Tavi::GenericAny (static_cast<const void*> (this)); }

bool CriteriaSetTabPagePart::IsOwnUserData (const Tavi::GenericAny& userData) const
{
    const void* const* part = userData.GetPtr<const void*> ();
    return part != nullptr && *part == this;
}

Tavi::Id CriteriaSetTabPagePart::CurrentUserId () const
{
    Tavi::Id id;
    environment.GetCurrentUserId (id);
    return id;
}

// ---- cache --------------------------------------------------------------------------------

CriteriaSetTabPagePart::CacheKey CriteriaSetTabPagePart::GetCacheKey () const
{
    // Type 3 is the only one whose instance number counts. Type 1 is mapped to the key of type 0,
    // so both work on one cache: {1, n} becomes {0, 1}, and a custom expression kept by one shows
    // up in the other.
    if (environmentType == 3)
        return { environmentType, instanceNumber };
    if (environmentType == 1)
        return { MirelEF::CriteriaEnvironmentType (0), 1 };
    return { environmentType, 1 };
}

CriteriaSetCache& CriteriaSetTabPagePart::GetCriteriaSetCache () const
{
    // NOTE: ClearCache may have run since construction; the part then starts afresh.
    Tavi::Owner<CriteriaSetCache>& cache = GetCacheTable ()[GetCacheKey ()];
    if (cache == nullptr)
        cache = std::make_unique<CriteriaSetCache> ();
    return *cache;
}

Tavi::Id CriteriaSetTabPagePart::GetLastLoadedExpressionId () const
{
    // The slot depends on the sub-element edit mode as well as on the cache, so changing
    // subElemEditMode changes what this returns.
    return GetCriteriaSetCache ().LastLoadedId (subElemEditMode, environment.GetToolRegistry ());
}

// Keeps two ids. Loading set A writes A to both; when the user then edits the list, the custom id
// replaces only the first, and GetLastLoadedNotCustomExpId still gives A.
void CriteriaSetTabPagePart::SetLastLoadedExpressionId (const Tavi::Id& id)
{
    GetCriteriaSetCache ().LastLoadedId (subElemEditMode, environment.GetToolRegistry ()) = id;
    if (!CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ()))
        SetLastLoadedNotCustomExpId (id);
}

Tavi::Id CriteriaSetTabPagePart::GetLastLoadedNotCustomExpId () const
{
    return GetCriteriaSetCache ().LastLoadedNotCustomId (subElemEditMode, environment.GetToolRegistry ());
}

void CriteriaSetTabPagePart::SetLastLoadedNotCustomExpId (const Tavi::Id& id)
{
    GetCriteriaSetCache ().LastLoadedNotCustomId (subElemEditMode, environment.GetToolRegistry ()) = id;
}

const MirelEF::CriterionExpression* CriteriaSetTabPagePart::GetCustomExpression () const
{
    return GetCriteriaSetCache ().CustomExpression (subElemEditMode, environment.GetToolRegistry ()).GetCriterionExpression ();
}

// Takes over the expression; a null one empties the slot, after which GetCustomExpression returns
// null. The mode is a parameter, so the slot written need not be that of the current mode.
void CriteriaSetTabPagePart::SetCustomExpression (Tavi::Owner<MirelEF::CriterionExpression> expression, const Tavi::Guid& mode)
{
    GetCriteriaSetCache ().CustomExpression (mode, environment.GetToolRegistry ()).SetCriterionExpression (std::move (expression));
}

void CriteriaSetTabPagePart::SaveListAsCustomExpression (const Tavi::Guid& mode)
{
    SetCustomExpression (listPart.GetCriterionExpression (), mode);
}

// ---- pop-up -------------------------------------------------------------------------------

Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> CriteriaSetTabPagePart::CollectSets (bool shared) const
{
    Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> sets;
    const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainer (environment, shared);
    if (container == nullptr)
        return sets;
    const Tavi::Id user = CurrentUserId ();
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *container) {
        // The private container is filtered by user because it may hold sets of other users as
        // well; shared sets are listed whoever made them. The type test also has to precede the
        // next check, which dereferences the criterion expression.
        if (!set->IsCriterionExpression () || (!shared && set->GetUserId () != user))
            continue;
        // Sets whose element types do not fit the current sub-element edit mode are left out
        // altogether, so a set can exist in its container and still have no entry. ReloadList
        // allows for that.
        if (!MirelEF::CheckExpressionElemTypesInSubElemEditMode (*set->GetCriterionExpression (), subElemEditMode))
            continue;
        sets.Push (set);
    }
    return sets;
}

// Rebuilds the pop-up in a fixed order: custom entry, default sets, whatever the plexa handler
// adds for the shared sets, and the user's own sets. It does not choose an entry; that is left to
// the caller, which must have saved the selected id beforehand if it wants to restore it.
void CriteriaSetTabPagePart::FillCriteriaSetPopup (bool withDefaults)
{
    PopupLoader loader (criteriaSetPopUp);
    loader.DeleteAllItems ();
    criteriaSetPopUp.DisableDraw ();
    const auto appendSet = [&] (const FindAndSelect::NamedExpression& set, bool enabled) {
        criteriaSetPopUp.AppendItem ();
        const Tavi::Int16 index = criteriaSetPopUp.GetItemCount ();
        // The leading space sets the name in under its header. SetMoreOpPopupItemStates trims it
        // off again before it puts the name into menu texts.
        criteriaSetPopUp.SetItemText (index, " " + set.GetName ());
        criteriaSetPopUp.SetItemValue (index, NewIdValue (set.GetId ()));
        // A set that cannot be used in this environment stays visible but is disabled, whatever
        // the caller asked for.
        if (!set.IsUsableIn (environmentType)) {
            criteriaSetPopUp.SetItemFontStyle (index, UnusableStyle);
            enabled = false;
        }
        criteriaSetPopUp.SetItemStatus (index, enabled);
    };
    const auto appendHeader = [&] (const Tavi::UniString& text) {
        criteriaSetPopUp.AppendItem ();
        const Tavi::Int16 index = criteriaSetPopUp.GetItemCount ();
        criteriaSetPopUp.SetItemText (index, text);
        criteriaSetPopUp.SetItemFontStyle (index, HeaderStyle);
        // With the value 0, GetEntryId yields a null id, so SelectClosestExpression passes over
        // headers and PopUpChanged goes back to the previous entry.
        criteriaSetPopUp.SetItemValue (index, 0);
    };

    // The custom entry must stay the first one: SelectCustomExpression selects item 1 and
    // PopUpChanged takes a previous selection of 1 for it. The literal index is right because the
    // pop-up was emptied just before.
    if (hasCustomEntry) {
        criteriaSetPopUp.AppendItem ();
        criteriaSetPopUp.SetItemText (1, Text (1));
        criteriaSetPopUp.SetItemValue (1, CriteriaListTabPagePart::GetCustomExpressionEntryValue ());
    }
    if (withDefaults) {
        if (hasCustomEntry)
            criteriaSetPopUp.AppendSeparator ();
        appendHeader (Text (41));
        const Tavi::Id allElements = GetAllElementsCriteriaSetId (environment);
        // While no sub-element edit mode is on, the default sets are all offered; in such a mode
        // only the one for all elements stays enabled.
        for (const Tavi::ConstRef<FindAndSelect::NamedExpression>& set : GetDefaultCriteriaSets (environment))
            appendSet (*set, subElemEditMode.IsNull () || set->GetId () == allElements);
    }
    // Taken before the handler runs, because it tells the handler, and the block for the user's
    // own sets below, whether entries already stand above.
    const bool listedBeforePlexa = criteriaSetPopUp.GetItemCount () > 0;
    plexaHandler->FillCriteriaSetPopupPlexa (loader, listedBeforePlexa, Text (33), environmentType, CollectSets (true));

    Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> own = CollectSets (false);
    if (!own.empty ()) {
        if (listedBeforePlexa)
            criteriaSetPopUp.AppendSeparator ();
        appendHeader (Text (34));
        // Only the local array is sorted; the container keeps its order. Sets with equal names
        // stay in the order in which they were collected.
        std::stable_sort (own.begin (), own.end (), [] (const auto& a, const auto& b) { return a->GetName ().Compare (b->GetName ()) < 0; });
        for (const Tavi::ConstRef<FindAndSelect::NamedExpression>& set : own)
            appendSet (*set, true);
    }
    criteriaSetPopUp.EnableDraw ();
    criteriaSetPopUp.Redraw ();
}

// Looks among the default sets first, then in the private container, then in the shared one, so an
// id present in both containers is reported as private. The optional flag is true only for a set
// found in the shared container; it is cleared at the start, so it is also valid when nothing is
// found.
Tavi::ConstRef<FindAndSelect::NamedExpression> CriteriaSetTabPagePart::FindSet (const Tavi::Id& id, bool* inShared) const
{
    if (inShared != nullptr)
        *inShared = false;
    if (Tavi::ConstRef<FindAndSelect::NamedExpression> set = FindDefaultCriteriaSet (environment, id))
        return set;
    for (bool shared : { false, true }) {
        const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> container = GetCriteriaSetContainer (environment, shared);
        if (container == nullptr)
            continue;
        if (Tavi::ConstRef<FindAndSelect::NamedExpression> set = container->GetNamedExpression (id)) {
            if (inShared != nullptr)
                *inShared = shared;
            return set;
        }
    }
    return nullptr;
}

// Shows the expression in the list and remembers its id. The id is stored only after the list has
// accepted the expression, so a failed load leaves the last loaded id as it was.
bool CriteriaSetTabPagePart::LoadExpression (const Tavi::Id& id, bool storeCustomFirst)
{
    if (id.IsNull ())
        return false;
    // Showing an expression changes the list. Without the guard ListContentChanged would take that
    // for an edit and jump to the custom entry.
    LoadingGuard loading (loadingList);
    if (CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ())) {
        const MirelEF::CriterionExpression* custom = GetCustomExpression ();
        if (custom == nullptr || !ShowExpressionInList (listPart.GetCriteriaList (), *custom))
            return false;
        SetLastLoadedExpressionId (id);
        return true;
    }
    // The list still holds the custom criteria here and is about to be overwritten, so this is the
    // last moment to copy them. The copy stays even if the load below fails.
    if (storeCustomFirst)
        SaveListAsCustomExpression (subElemEditMode);
    const Tavi::ConstRef<FindAndSelect::NamedExpression> set = FindSet (id);
    if (set == nullptr || !set->IsCriterionExpression ())
        return false;
    if (!ShowExpressionInList (listPart.GetCriteriaList (), *set->GetCriterionExpression ()))
        return false;
    SetLastLoadedExpressionId (id);
    return true;
}

void CriteriaSetTabPagePart::ReloadList ()
{
    const Tavi::Id id = GetLastLoadedExpressionId ();
    // Nothing has been loaded yet for this cache and mode, so the first usable entry is taken.
    if (id.IsNull ()) {
        SelectClosestExpression (1);
    } else {
        bool shown = false;
        {
            LoadingGuard loading (loadingList);
            const MirelEF::CriterionExpression* expression = nullptr;
            if (CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ())) {
                expression = GetCustomExpression ();
            } else if (const Tavi::ConstRef<FindAndSelect::NamedExpression> set = FindSet (id)) {
                expression = set->GetCriterionExpression ();
            }
            // A set that was deleted in the meantime gives no expression, which leads to the
            // closest entry below, just as a missing pop-up entry does.
            shown = expression != nullptr && ShowExpressionInList (listPart.GetCriteriaList (), *expression);
        }
        Tavi::Int16 entry = 0;
        for (Tavi::Int16 i = 1; shown && entry == 0 && i <= criteriaSetPopUp.GetItemCount (); ++i)
            if (GetEntryId (i) == id)
                entry = i;
        if (entry > 0) {
            criteriaSetPopUp.SelectItem (entry);
            SetMoreOpPopupItemStates ();
        } else {
            SelectClosestExpression (1);
        }
    }
    // A list that got nothing to show still offers its element type row to start from.
    if (listPart.GetCriteriaList ().GetGroupCriteriaCount () == 0) {
        LoadingGuard loading (loadingList);
        listPart.GetCriteriaList ().InitListBox ();
    }
    paletteRefresher->OnReloadList ();
    listPart.CallSelectionChanged ();
}

// Both directions skip disabled entries: an entry the user cannot choose is not loaded on
// the user's behalf either.
void CriteriaSetTabPagePart::SelectClosestExpression (Tavi::Int16 index)
{
    const Tavi::Int16 count = criteriaSetPopUp.GetItemCount ();
    const auto usable = [&] (Tavi::Int16 i) { return !GetEntryId (i).IsNull () && criteriaSetPopUp.IsItemEnabled (i); };
    Tavi::Int16 found = 0;
    // Searches from the index to the end, then from just before the index back to 1. With 8
    // entries and index 5 the order is 5, 6, 7, 8, 4, 3, 2, 1. Index 1 gives a purely forward
    // search, and index 9 a purely backward one starting at 8.
    for (Tavi::Int16 i = std::max<Tavi::Int16> (index, 1); found == 0 && i <= count; ++i)
        if (usable (i))
            found = i;
    for (Tavi::Int16 i = std::min<Tavi::Int16> (Tavi::Int16 (index - 1), count); found == 0 && i >= 1; --i)
        if (usable (i))
            found = i;
    // With no usable entry the page turns to the custom entry; the list itself is not changed.
    if (found == 0) {
        SelectCustomExpression ();
        return;
    }
    criteriaSetPopUp.SelectItem (found);
    SetMoreOpPopupItemStates ();
    LoadExpression (GetEntryId (found), false);
}

// Marks the page as custom without touching the list or saving it. A caller that wants the
// criteria kept has to call SaveListAsCustomExpression as well, as ListContentChanged does.
void CriteriaSetTabPagePart::SelectCustomExpression ()
{
    if (!hasCustomEntry) {
        // Set before the refill, which adds the entry only when the flag is true. When the entry
        // already exists, the refill is spared.
        hasCustomEntry = true;
        FillCriteriaSetPopup (true);
    }
    criteriaSetPopUp.SelectItem (1);
    SetMoreOpPopupItemStates ();
    SetLastLoadedExpressionId (CustomId ());
}

// When the entry is found it is only selected: the list and the last loaded id stay as they are,
// and the caller loads the set if needed. When it is not found, the fallback does load another
// set, and false tells the caller so.
bool CriteriaSetTabPagePart::SetCriteriaSetAsSelected (const Tavi::Id& id)
{
    const Tavi::Int16 count = criteriaSetPopUp.GetItemCount ();
    for (Tavi::Int16 i = 1; i <= count; ++i) {
        // The null test matters because headers and separators have null ids too and would match a
        // null argument.
        if (GetEntryId (i) == id && !id.IsNull ()) {
            criteriaSetPopUp.SelectItem (i);
            SetMoreOpPopupItemStates ();
            return true;
        }
    }
    // Starting one past the end makes the search run backwards, so the last usable entry is taken.
    SelectClosestExpression (Tavi::Int16 (count + 1));
    return false;
}

void CriteriaSetTabPagePart::RefillCriteriaSetPopup (const Tavi::Id& id)
{
    FillCriteriaSetPopup (true);
    SetCriteriaSetAsSelected (id);
}

// ---- menu ---------------------------------------------------------------------------------

void CriteriaSetTabPagePart::FillMoreOptionsPopup ()
{
    moreOptionsMenu.DeleteAllItems ();
    moreOptionsMenu.SetButtonType (3);
    moreOptionsMenu.AppendItem (Text (3), DG::EmptyIcon, StoreCommand);
    moreOptionsMenu.AppendItem (Text (4), DG::EmptyIcon, RenameCommand);
    moreOptionsMenu.AppendItem (Text (5), DG::EmptyIcon, DeleteCommand);
    moreOptionsMenu.AppendItem (Text (6), DG::EmptyIcon, ExportCommand);
    // Entries the handler appends here land between export and import.
    plexaHandler->FillMoreOptionsPopup ();
    moreOptionsMenu.AppendItem (Text (7), DG::EmptyIcon, ImportCommand);
}

void CriteriaSetTabPagePart::SetMoreOpPopupItemStates ()
{
    const Tavi::Int16 selected = criteriaSetPopUp.GetSelectedItem ();
    const Tavi::Id id = GetEntryId (selected);
    // Without a real entry there is nothing to describe, so the menu keeps its former texts and
    // states.
    if (id.IsNull ())
        return;
    const Tavi::UniString text = criteriaSetPopUp.GetItemText (selected).Trimmed ();
    const Tavi::UniString suffix = " (" + text + ")";

    const bool isCustom = CriteriaListTabPagePart::IsCustomExpressionGuid (id.GetGuid ());
    const bool isDefault = !isCustom && IsDefaultCriteriaSet (environment, id);
    const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> privateContainer = GetCriteriaSetContainer (environment, false);
    const Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> sharedContainer = GetCriteriaSetContainer (environment, true);
    const bool inPrivate = privateContainer != nullptr && privateContainer->Contains (id);
    const bool inSharedContainer = sharedContainer != nullptr && sharedContainer->Contains (id);
    const bool inShared = !inPrivate && inSharedContainer;
    bool clientCreated = false;
    if (!isCustom && !isDefault)
        if (const Tavi::ConstRef<FindAndSelect::NamedExpression> set = FindSet (id))
            clientCreated = set->IsClientCreated ();

    // A command that is not in the menu is passed over, since FindMenuEntry then returns 0.
    const auto setEntry = [&] (CriteriaEditCommands command, const Tavi::UniString& entryText, bool enabled) {
        if (const Tavi::Int16 entry = FindMenuEntry (command)) {
            moreOptionsMenu.SetItemText (entry, entryText);
            moreOptionsMenu.SetItemStatus (entry, enabled);
        }
    };
    const bool named = !isCustom && !isDefault;
    // Custom and default entries cannot be renamed or deleted. A private set can; a shared one
    // needs the handler's right or must be client created. A shared set without either thus has
    // rename and delete disabled, while export stays enabled.
    const bool editable = named && (!inShared || plexaHandler->HasDeleteModifyRight () || clientCreated);
    setEntry (StoreCommand, Text (3), isCustom);
    setEntry (RenameCommand, Text (4) + (named ? suffix : Tavi::UniString ()), editable);
    setEntry (DeleteCommand, Text (5) + (named ? suffix : Tavi::UniString ()), editable);
    setEntry (ExportCommand, Text (6) + (!isCustom ? suffix : Tavi::UniString ()), !isCustom);
    if (const Tavi::Int16 move = FindMenuEntry (MoveCommand)) {
        // A set in neither container keeps the move entry's text; the other entries follow
        // the rules above all the same.
        if (inPrivate || inSharedContainer)
            moreOptionsMenu.SetItemText (move, Text (inPrivate ? 39 : 40) + (named ? suffix : Tavi::UniString ()));
        // Moving takes more than editing: the set must be in one of the containers and the public
        // container must be editable, even for a private set.
        moreOptionsMenu.SetItemStatus (move, editable && (inPrivate || inSharedContainer) && plexaHandler->IsPublicContainerEditable ());
    }
    for (Tavi::Int16 i = 1; i <= moreOptionsMenu.GetItemCount (); ++i) {
        const Tavi::Int64 command = moreOptionsMenu.GetItemData (i);
        // The range test relies on the order of the command values; what lies between the two ends
        // is left to the handler to enable or disable.
        if (command >= RequestPublicContainerCommand && command <= ReleaseAndNotifyPublicContainerCommand)
            plexaHandler->SetMoreOptionsPopupStatus (Tavi::UInt32 (i), CriteriaEditCommands (command));
    }
}

// ---- events -------------------------------------------------------------------------------

void CriteriaSetTabPagePart::PanelOpened (const DG::PanelOpenEvent&)
{
    if (environmentType != 2 && environmentType != 6 && environmentType != 7)
        ReloadList ();
}

void CriteriaSetTabPagePart::PanelResized (const DG::PanelResizeEvent& ev)
{
    // The pop-up takes up the whole change in width and the menu shifts by the same amount, so the
    // gap between them stays. Widening by 40 makes the pop-up 40 wider and moves the menu 40 to
    // the right.
    criteriaSetPopUp.Resize (ev.GetHorizontalChange (), 0);
    moreOptionsMenu.Move (ev.GetHorizontalChange (), 0);
}

void CriteriaSetTabPagePart::PopUpChanged (const DG::PopUpChangeEvent& ev)
{
    if (ev.GetSource () != &criteriaSetPopUp)
        return;
    const Tavi::Int16 previous = ev.GetPreviousSelection ();
    const Tavi::Id id = GetEntryId (criteriaSetPopUp.GetSelectedItem ());
    // The pop-up already shows the new entry, but the list still holds the old content. If the
    // custom entry was the previous one, its criteria must be saved before the load replaces them.
    const bool storeCustomFirst = hasCustomEntry && previous == 1;
    if (!id.IsNull () && LoadExpression (id, storeCustomFirst))
        SetMoreOpPopupItemStates ();
    else
        criteriaSetPopUp.SelectItem (previous);
}

void CriteriaSetTabPagePart::UserControlChanged (const DG::UserControlChangeEvent& ev)
{
    if (ev.GetSource () != &moreOptionsMenu)
        return;
    const Tavi::Int16 entry = moreOptionsMenu.GetSelectedItem ();
    // The command is read before the selection is cleared below, since it comes from the selected
    // entry.
    const Tavi::Int64 command = entry > 0 ? moreOptionsMenu.GetItemData (entry) : 0;
    // A menu keeps no choice of its own.
    moreOptionsMenu.SelectItem (0);
    switch (command) {
        case StoreCommand: StoreExpression (); break;
        case RenameCommand: RenameExpression (); break;
        case DeleteCommand: DeleteExpression (); break;
        case ExportCommand: ExportExpression (); break;
        case MoveCommand: MoveExpression (); break;
        case RequestPublicContainerCommand: plexaHandler->RequestPublicContainer (); break;
        case ReservePublicContainerCommand: plexaHandler->ReservePublicContainer (); break;
        case ReleasePublicContainerCommand: plexaHandler->ReleasePublicContainer (true, {}); break;
        case ReleaseAndNotifyPublicContainerCommand: plexaHandler->ReleasePublicContainerAndNotifyMembers (); break;
        case ImportCommand: ImportExpression (); break;
        default: break;
    }
}

// NOTE: the list resets its rows before it reports a new sub-element edit mode, and it
// reports that change with the new mode. So the custom criteria are kept in the cache as the
// user edits them, and a change that comes while the list is already in another mode than
// this part is the reset, not an edit.
void CriteriaSetTabPagePart::ListContentChanged ()
{
    // An empty pop-up means that it has not been filled yet, so there is no entry to switch to.
    if (loadingList || criteriaSetPopUp.GetItemCount () == 0)
        return;
    if (listPart.GetCriteriaList ().GetSubElemEditMode () != subElemEditMode)
        return;
    SelectCustomExpression ();
    SaveListAsCustomExpression (subElemEditMode);
}

void CriteriaSetTabPagePart::SubElemEditModeChanged (Tavi::Guid)
{
    // The mode is taken from the list, not from the argument, so it is the same value that
    // ListContentChanged compares with.
    const Tavi::Guid newMode = listPart.GetCriteriaList ().GetSubElemEditMode ();
    if (newMode == subElemEditMode)
        return;
    // Must change before the lines below: the custom expression, the last loaded id and the choice
    // of sets to list all depend on it.
    subElemEditMode = newMode;
    hasCustomEntry = GetCustomExpression () != nullptr;
    const Tavi::Id id = GetLastLoadedExpressionId ();
    FillCriteriaSetPopup (true);
    for (Tavi::Int16 i = 1; !id.IsNull () && i <= criteriaSetPopUp.GetItemCount (); ++i) {
        if (GetEntryId (i) == id) {
            criteriaSetPopUp.SelectItem (i);
            SetMoreOpPopupItemStates ();
            // The list is not saved as custom here, because it may already have been reset for the
            // new mode; saving would overwrite that mode's custom expression.
            LoadExpression (id, false);
            return;
        }
    }
    SelectClosestExpression (1);
}

void CriteriaSetTabPagePart::ExpressionAdded (const FindAndSelect::NamedExpression& expression, const Tavi::GenericAny& userData)
{
    // Only sets this part added itself are selected at once; additions with other user data leave
    // the pop-up unchanged here.
    if (expression.IsCriterionExpression () && IsOwnUserData (userData))
        RefillCriteriaSetPopup (expression.GetId ());
}

void CriteriaSetTabPagePart::ExpressionDeleted (const FindAndSelect::NamedExpression&, const Tavi::GenericAny& userData)
{
    // Read before the refill, which drops the entries and their ids.
    const Tavi::Id selected = GetEntryId (criteriaSetPopUp.GetSelectedItem ());
    FillCriteriaSetPopup (true);
    for (Tavi::Int16 i = 1; !selected.IsNull () && i <= criteriaSetPopUp.GetItemCount (); ++i)
        if (GetEntryId (i) == selected) {
            criteriaSetPopUp.SelectItem (i);
            SetMoreOpPopupItemStates ();
            return;
        }
    // Someone else deleted the set this page shows: what the list holds is now the user's
    // unsaved criteria. (This part's own deletes choose the closest entry themselves.)
    if (!IsOwnUserData (userData) && !selected.IsNull ()) {
        SelectCustomExpression ();
        SaveListAsCustomExpression (subElemEditMode);
    }
}

void CriteriaSetTabPagePart::ContainerReceived ()
{
    const Tavi::Id selected = GetEntryId (criteriaSetPopUp.GetSelectedItem ());
    FillCriteriaSetPopup (true);
    // Content may have changed along with the container, so a set that is still listed is shown in
    // the list again. If it is gone, SetCriteriaSetAsSelected has already loaded a substitute.
    if (SetCriteriaSetAsSelected (selected))
        LoadExpression (selected, false);
}

void CriteriaSetTabPagePart::ContainerSent ()
{
    RefillCriteriaSetPopup (GetEntryId (criteriaSetPopUp.GetSelectedItem ()));
}

// Brings the cached custom expression up to date. Without a custom entry the slot is emptied; with
// the custom entry selected the list is saved. If another set is selected, the list holds that
// set, so the cached custom expression is left alone.
void CriteriaSetTabPagePart::StoreActualExpression ()
{
    if (!hasCustomEntry)
        SetCustomExpression (nullptr, subElemEditMode);
    else if (CriteriaListTabPagePart::IsCustomExpressionGuid (GetEntryId (criteriaSetPopUp.GetSelectedItem ()).GetGuid ()))
        SaveListAsCustomExpression (subElemEditMode);
}

}  // namespace CriteriaSetEditor
