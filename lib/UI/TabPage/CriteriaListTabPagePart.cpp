/*
 * Runs the criteria list of a tab page with the buttons around it: clicks, chooser choices and the
 * hot key become changes of the list, and list events are passed on to observers. Adding goes
 * through AddParametersAndProperties, which takes the list's offer, filters it, fills the
 * selection data and opens a dialog whose choices arrive in SelectedItemsChanged. IFC rows come
 * from a callback and are cloned from registered prototypes. The criteria themselves live in the
 * list; expressions are written into it and built from it. Observer factories and expanded chooser
 * groups are shared by the pages of the process, so a factory must be registered before a page is
 * constructed to take part in it.
 */
#include "UI/TabPage/CriteriaListTabPagePart.hpp"

#include "AttributeUIRegistry.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "ICriteriaIFCCallbackInterface.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/IFCClassificationCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/TabPage/ListConversion.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/PropertyDefinition.hpp"
#include "model/PropertyQuery.hpp"
#include "model/PropertyGroups.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemPartRef.hpp"
#include "model/GeneralElem.hpp"
#include "model/Selection.hpp"
#include "project/Project.hpp"
#include "toolkit/Key.hpp"

namespace CriteriaSetEditor {

IPopupCleaner::~IPopupCleaner () = default;
IPopupLoader::~IPopupLoader () = default;
CriteriaListTabPagePartObserver::~CriteriaListTabPagePartObserver () = default;
CriteriaListEventSource::~CriteriaListEventSource () = default;
CriteriaListTabPagePart::IExternalObserver::~IExternalObserver () = default;
CriteriaListTabPagePart::IExternalObserverFactory::~IExternalObserverFactory () = default;

namespace {

// These objects also serve by address: EntryValue turns the address into the data of a menu item.
// They must stay single objects that live as long as the program, since a copy has an equal guid
// but another entry value.
const Tavi::Guid ParametersAndPropertiesGuid ("{1835AEBC-1B32-4127-8C55-293EA116B1BC}");
const Tavi::Guid IFCEntryGuid ("{E302E7FD-0C5D-4A83-B557-2CDDE0F595C7}");
const Tavi::Guid ReservedEntryGuid ("{FE30B7DE-21BD-4EBD-BC8A-D8C877FB46A3}");
const Tavi::Guid CustomExpressionGuid ("{D6F8B287-8C05-455f-9DCB-0D73CCB0F4F4}");
const Tavi::Guid PublicSetHeaderGuid ("{192AC788-272B-467f-8ECF-6C555B6483C4}");

// One-based position in the split button's menu, where InitSplitButton appends the IFC entry
// second. Change both together.
constexpr Tavi::Int16 IFCEntry = 2;

// Kinds of the ids in the chooser.
enum ChooserIdKind : Tavi::Int32 { PropertyGroupKind = 1, NonPropertyGroupKind = 2, NonPropertyItemKind = 3, PropertyItemKind = 4 };

// The argument must be one of the constants themselves. A temporary with the same guid would yield
// an address that matches no menu item.
Tavi::UInt64 EntryValue (const Tavi::Guid& guid) { return Tavi::UInt64 (reinterpret_cast<std::uintptr_t> (&guid)); }

// A local static is built on first use, so a factory can register even while other static objects
// are still being initialised. The set holds plain pointers and owns nothing: a factory has to
// unregister before it is destroyed.
Tavi::HashSet<CriteriaListTabPagePart::IExternalObserverFactory*>& ExternalObserverFactories ()
{
    static Tavi::HashSet<CriteriaListTabPagePart::IExternalObserverFactory*> factories;
    return factories;
}

// The chooser's groups that stay expanded from one invocation to the next, in any page.
Tavi::HashSet<UD::SelectionId>& ExpandedCriteriaGroups ()
{
    // Holds ids rather than positions, because a group's index depends on which groups the current
    // offer fills.
    static Tavi::HashSet<UD::SelectionId> groups;
    return groups;
}

// The types that show the add push-check instead of the split button.
bool ShowsAddPushCheck (MirelEF::CriteriaEnvironmentType type)
{
    // Two places rely on this answer: ShowCriteriaListElements picks the visible add control with
    // it, and ActGroupChanged leaves the split button alone when it is hidden. Type 4 gives the
    // push-check, type 0 the split button.
    return type == 2 || type == 4 || type == 5 || type == 6 || type == 8;
}

// Adapts the split button to the interface CleanPopup works on, so the same clean-up can serve
// other kinds of pop-up.
class SplitPopupCleaner : public IPopupCleaner {
public:
    explicit SplitPopupCleaner (DG::SplitButton& button) : button (button) {}
    void DeleteAllItems () override { button.DeleteAllItems (); }
    Tavi::Int16 GetItemCount () const override { return button.GetItemCount (); }
    // A negative index stands for the last item: with five items, -1 is read as 5, since items are
    // numbered from one.
    bool IsSeparatorItem (Tavi::Int16 index) const override { return button.IsSeparator (index < 0 ? button.GetItemCount () : index); }
    Tavi::UInt64 GetItemData (Tavi::Int16 index) const override { return button.GetItemData (index < 0 ? button.GetItemCount () : index); }

private:
    DG::SplitButton& button;
};

// Built-in groups are looked up first and need no project; the project's own groups come second. A
// guid found in neither place yields a visible error text, so the chooser can still be shown.
Tavi::UniString GroupName (const MirelEF::UIGroupId& groupId, const PRJ::Project* project)
{
    // The explicit return type keeps the lambda from returning a copy of the guid.
    const Tavi::Guid& guid = std::visit ([] (const auto& id) -> const Tavi::Guid& { return id.GetGuid (); }, groupId);
    if (const Property::PropertyGroup* builtIn = Property::FindBuiltInPropertyGroup (guid))
        return builtIn->name;
    if (project != nullptr)
        if (const Property::PropertyGroup* own = project->GetPropertyQuery ().FindGroup (guid))
            return own->name;
    return "Error! Unexpected group!";
}

// ---- chooser glue ----
// The chooser shows the project's properties and what the list offers: the non-property
// criteria items come from NonPropertyBasedItemSource, FilterImpl admits properties and
// items, and GroupingAndUIItemDataQueryImpl puts each item into the group it came from.

class NonPropertyBasedItemSource {
public:
    // Keeps the order of the offer. Property items are passed over because FillSelectionData takes
    // properties from the project's definitions instead.
    explicit NonPropertyBasedItemSource (const Tavi::Array<CriteriaPopUpControlDataGroup>& offered)
    {
        for (const CriteriaPopUpControlDataGroup& group : offered)
            for (const MirelEF::CriteriaItemId& item : group.items)
                if (const auto* nonProperty = std::get_if<MirelEF::NonPropertyBasedItemId> (&item))
                    ids.Push (*nonProperty);
    }
    template <typename Fn>
    void Enumerate (Fn&& callback) const
    {
        for (const MirelEF::NonPropertyBasedItemId& id : ids)
            callback (id);
    }

private:
    Tavi::Array<MirelEF::NonPropertyBasedItemId> ids;
};

class FilterImpl {
public:
    FilterImpl (const Tavi::Array<CriteriaPopUpControlDataGroup>& offered, const Tavi::Array<Tavi::Guid>& selectedToolClassIds,
                MirelEF::CriteriaEnvironmentType environmentType)
        : environmentType (environmentType)
    {
        // Collects both kinds of item: the non-property ids answer the first Admits, the property
        // ids are needed for the last test of the second.
        for (const CriteriaPopUpControlDataGroup& group : offered)
            for (const MirelEF::CriteriaItemId& item : group.items)
                offeredIds.Add (std::visit ([] (const auto& id) { return ItemKey (id); }, item));
        for (const Tavi::Guid& classId : selectedToolClassIds)
            ownerCategories.Add (Property::OwnerCategory::ElemBased (classId));
    }
    bool Admits (const MirelEF::NonPropertyBasedItemId& id) const { return offeredIds.Contains (ItemKey (id)); }
    bool Admits (const Property::PropertyDefinition& definition) const
    {
        // The tests run from general to specific, and these first two refuse a property before its
        // availability is looked at.
        if (!MirelEF::PropertyUsesOnlyAllowedTechnologies (definition, environmentType) || definition.IsObsolete ())
            return false;
        if (definition.IsHandledInNonGuidWay () && !definition.IsUsableInContext (usageContext))
            return false;
        // A property without restriction is admitted even if the list's offer does not mention it.
        if (!definition.HasAvailabilityRestriction ())
            return true;
        // Such a property is judged by the selected tool classes, and one match is enough. With no
        // class selected the loop has nothing to try and the property is refused.
        if (definition.IsHandledInNonGuidWay ()) {
            for (const Property::OwnerCategory& category : ownerCategories)
                if (definition.IsAvailableFor (category))
                    return true;
            return false;
        }
        // What remains is restricted and known by guid, so the list's offer decides.
        return offeredIds.Contains (ItemKey (MirelEF::PropertyItemId (definition.GetGuid ())));
    }

private:
    // The kind is part of the key, so a property and a non-property item with the same guid would
    // still be two entries.
    static UD::SelectionId ItemKey (const MirelEF::NonPropertyBasedItemId& id) { return { id.GetGuid (), NonPropertyItemKind }; }
    static UD::SelectionId ItemKey (const MirelEF::PropertyItemId& id) { return { id.GetGuid (), PropertyItemKind }; }

    Property::UsageContext                 usageContext = Property::DefaultUsageContext;
    Tavi::HashSet<UD::SelectionId>         offeredIds;
    MirelEF::CriteriaEnvironmentType       environmentType;
    Tavi::HashSet<Property::OwnerCategory> ownerCategories;
};

class GroupingAndUIItemDataQueryImpl {
public:
    struct GroupData {
        UD::SelectionId id;
        Tavi::UniString name;
    };

    GroupingAndUIItemDataQueryImpl (const Tavi::Array<CriteriaPopUpControlDataGroup>& offered, const PRJ::Project& project)
    {
        for (const CriteriaPopUpControlDataGroup& group : offered) {
            const bool propertyGroup = std::holds_alternative<MirelEF::PropertyGroupId> (group.groupId);
            const Tavi::Guid& guid = std::visit ([] (const auto& id) -> const Tavi::Guid& { return id.GetGuid (); }, group.groupId);
            const GroupData data { { guid, propertyGroup ? PropertyGroupKind : NonPropertyGroupKind }, GroupName (group.groupId, &project) };
            // The first group wins: if an item is offered in group A and later in group B, A is
            // stored and B is skipped, so GetGroup has one answer.
            for (const MirelEF::CriteriaItemId& item : group.items)
                if (const auto* nonProperty = std::get_if<MirelEF::NonPropertyBasedItemId> (&item))
                    if (!groupOfItem.ContainsKey (nonProperty->GetGuid ()))
                        groupOfItem.Add (nonProperty->GetGuid (), data);
        }
    }
    const GroupData& GetGroup (const MirelEF::NonPropertyBasedItemId& id) const
    {
        // Source and grouping must be built from the same offer; then each enumerated item has a
        // group here. The exception catches a caller that mixes two offers.
        const GroupData* data = groupOfItem.Find (id.GetGuid ());
        if (data == nullptr)
            throw Tavi::LogicErrorException ("Item without a group in the chooser!", "CriteriaListTabPagePart", __LINE__, Tavi::Error);
        return *data;
    }
    Tavi::UniString GetItemName (const MirelEF::NonPropertyBasedItemId& id) const
    {
        const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (id.GetGuid ());
        // An attribute without a registered prototype is listed as "Error", and choosing it adds
        // nothing, because ProcessSelectedCriteriaListItem finds no prototype either.
        return prototype != nullptr ? prototype->GetName () : Tavi::UniString ("Error");
    }

private:
    Tavi::HashTable<Tavi::Guid, GroupData> groupOfItem;
};

// The selection data of the chooser from the source, admitted by the filter, in the groups
// of the grouping query; every item carries the part's tag.
void FillSelectionData (const PRJ::Project& project, const NonPropertyBasedItemSource& source, const FilterImpl& filter,
                        const GroupingAndUIItemDataQueryImpl& grouping, Tavi::UInt64 ownData, UD::ItemSelectionData& data)
{
    // Named rather than chained into the loop header, so that the query lives as long as its
    // definitions are walked.
    const Property::PropertyQuery properties = project.GetPropertyQuery ();
    for (const auto& definition : properties.GetDefinitions ()) {
        if (definition == nullptr || !filter.Admits (*definition))
            continue;
        const MirelEF::UIGroupId groupId = MirelEF::PropertyGroupId (definition->GetGroupGuid ());
        const UD::SelectionId group { definition->GetGroupGuid (), PropertyGroupKind };
        // A group is added when its first admitted item turns up, so a group whose items are all
        // refused leaves no empty heading. The index is optional because 0 is a valid one: the
        // first group has index 0 and still counts as found.
        Tavi::Optional<Tavi::USize> groupIndex = data.FindGroup (group);
        if (!groupIndex)
            groupIndex = data.AddGroup (group, GroupName (groupId, &project));
        data.AddItem ({ definition->GetGuid (), PropertyItemKind }, definition->GetName (), *groupIndex, ownData);
    }
    // Runs after the properties, so groups of non-property items are added behind the property
    // groups. Their different kind keeps the two apart in FindGroup.
    source.Enumerate ([&] (const MirelEF::NonPropertyBasedItemId& id) {
        if (!filter.Admits (id))
            return;
        const GroupingAndUIItemDataQueryImpl::GroupData& group = grouping.GetGroup (id);
        Tavi::Optional<Tavi::USize> groupIndex = data.FindGroup (group.id);
        if (!groupIndex)
            groupIndex = data.AddGroup (group.id, group.name);
        data.AddItem ({ id.GetGuid (), NonPropertyItemKind }, grouping.GetItemName (id), *groupIndex, ownData);
    });
}

}  // namespace

CriteriaListTabPagePart::CriteriaListTabPagePart (DG::Panel& panel, const ICriteriaSetEditorEnvironment& environment,
                                                  MirelEF::CriteriaEnvironmentType environmentType)
    : environment (environment),
      panel (panel),
      criteriaList (panel, ListBoxId, environment, environmentType, 16, 60),
      addSplitButton (panel, AddSplitButtonId),
      addPushCheck (panel, AddPushCheckId),
      removeButton (panel, RemoveButtonId),
      pickUpPushCheck (panel, PickUpPushCheckId),
      parametersFromSelectionButton (panel, ParametersFromSelectionButtonId),
      handOverButton (panel, HandOverButtonId),
      environmentType (environmentType)
{
    // The controls exist at this point but are not yet attached or filled, so a factory should
    // just keep the page it is given. Factories registered later do not reach this page.
    for (IExternalObserverFactory* factory : ExternalObserverFactories ())
        externalObservers.Push (factory->CreateObserver (*this));
    criteriaList.Attach (*this);
    addSplitButton.Attach (*this);
    removeButton.Attach (*this);
    parametersFromSelectionButton.Attach (*this);
    handOverButton.Attach (*this);
    addPushCheck.Attach (*this);
    pickUpPushCheck.Attach (*this);
    // The button starts disabled; later the list switches it through RemoveButtonStatusChanged.
    removeButton.Disable ();
    InitSplitButton ();
    addPushCheck.SetArrowType (1);
    // The pick-up state belongs to CriteriaList as a whole, not to one page, so a new page takes
    // over the current setting.
    pickUpPushCheck.SetState (CriteriaList::IsPickUpChecked ());
}

// Detaches while the controls still exist, so none of them can report to a page that is being
// destroyed.
CriteriaListTabPagePart::~CriteriaListTabPagePart ()
{
    panel.Detach (*this);
    criteriaList.Detach (*this);
    addSplitButton.Detach (*this);
    removeButton.Detach (*this);
    parametersFromSelectionButton.Detach (*this);
    handOverButton.Detach (*this);
    addPushCheck.Detach (*this);
    pickUpPushCheck.Detach (*this);
    // The button knows its item data just as numbers, so any ids behind them have to be freed
    // here, before the button goes.
    SplitPopupCleaner cleaner (addSplitButton);
    CleanPopup (cleaner);
}

// ---- the page's interface --------------------------------------------------------------

Tavi::Owner<MirelEF::CriterionExpression> CriteriaListTabPagePart::GetCriterionExpression () const
{
    return criteriaList.CreateCriterionExpression ();
}

// Null is a valid argument and puts the list back to what InitListBox sets up, the same state
// InitTabPagePart gives.
void CriteriaListTabPagePart::SetCriterionExpression (const MirelEF::CriterionExpression* expression)
{
    if (expression == nullptr)
        criteriaList.InitListBox ();
    else
        ShowExpressionInList (criteriaList, *expression);
}

// Reading clears the flag: after one edit the first call returns true and the next false. Two
// callers polling the same page would therefore take changes from each other.
bool CriteriaListTabPagePart::CriterionExpressionChanged ()
{
    const bool changed = listChanged;
    listChanged = false;
    return changed;
}

void CriteriaListTabPagePart::EnableTabPageItems ()
{
    addSplitButton.Enable ();
    addPushCheck.Enable ();
    removeButton.Enable ();
    criteriaList.EnableListBox ();
    DG::SingleSelListBox& listBox = criteriaList.GetListItem ();
    listBox.EnableItem (DG::ListBox::AllItems);
    // Rows count from one, and an empty list has no row to select.
    if (listBox.GetItemCount () > 0)
        listBox.SelectItem (1);
}

void CriteriaListTabPagePart::DisableTabPageItems ()
{
    addSplitButton.Disable ();
    addPushCheck.Disable ();
    removeButton.Disable ();
    criteriaList.DisableListBox ();
    DG::SingleSelListBox& listBox = criteriaList.GetListItem ();
    listBox.DisableItem (DG::ListBox::AllItems);
    // A selected item of 0 means that no row is selected.
    if (listBox.GetSelectedItem () > 0)
        listBox.DeselectItem (listBox.GetSelectedItem ());
}

// Registering the same factory twice has no further effect, as the set keeps one entry for each
// address.
void CriteriaListTabPagePart::RegisterExternalObserverFactory (IExternalObserverFactory& factory)
{
    ExternalObserverFactories ().Add (&factory);
}

void CriteriaListTabPagePart::UnregisterExternalObserverFactory (IExternalObserverFactory& factory)
{
    // Pages already built keep the observers this factory made for them.
    ExternalObserverFactories ().Delete (&factory);
}

void CriteriaListTabPagePart::CallSelectionChanged ()
{
    // A factory may return no observer, so the array can hold null entries.
    for (const Tavi::Owner<IExternalObserver>& observer : externalObservers)
        if (observer != nullptr)
            observer->SelectionChanged ();
}

// Shows exactly one of the two add controls. For type 0 these are the split button, with the
// selection and pick-up controls; for type 4 the push-check, with the selection and hand-over
// buttons but no pick-up.
void CriteriaListTabPagePart::ShowCriteriaListElements ()
{
    const bool pushCheck = ShowsAddPushCheck (environmentType);
    addPushCheck.SetVisibility (pushCheck);
    addSplitButton.SetVisibility (!pushCheck);
    handOverButton.SetVisibility (environmentType == 4);
    parametersFromSelectionButton.SetVisibility (environmentType == 0 || environmentType == 4);
    pickUpPushCheck.SetVisibility (environmentType == 0);
    removeButton.Show ();
    criteriaList.ShowListBox ();
}

// Hides both add controls whichever was visible, so the type need not be asked; showing the page
// again makes the choice anew.
void CriteriaListTabPagePart::HideCriteriaListElements ()
{
    criteriaList.HideListBox ();
    for (DG::Item* item : std::initializer_list<DG::Item*> { &addSplitButton, &addPushCheck, &removeButton, &pickUpPushCheck,
                                                              &parametersFromSelectionButton, &handOverButton })
        item->Hide ();
}

void CriteriaListTabPagePart::InitTabPagePart () { criteriaList.InitListBox (); }

Tavi::Int32 CriteriaListTabPagePart::GetPublicContainerState (bool refresh) const { return environment.GetPublicContainerState (refresh); }

const Tavi::Guid& CriteriaListTabPagePart::GetCustomExpressionGuid () { return CustomExpressionGuid; }
bool CriteriaListTabPagePart::IsCustomExpressionGuid (const Tavi::Guid& id) { return id == CustomExpressionGuid; }
bool CriteriaListTabPagePart::IsPublicSetHeaderGuid (const Tavi::Guid& id) { return id == PublicSetHeaderGuid; }
// The value is an address and means something just within the running process, so it must not be
// stored.
Tavi::UInt64 CriteriaListTabPagePart::GetPublicSetHeaderEntryValue () { return EntryValue (PublicSetHeaderGuid); }
Tavi::UInt64 CriteriaListTabPagePart::GetCustomExpressionEntryValue () { return EntryValue (CustomExpressionGuid); }

// Protects the constants from CleanPopup, which deletes what other item data points to. A guid
// newly used as an entry value has to be added to this list, or CleanPopup would try to delete a
// static object.
bool CriteriaListTabPagePart::IsConstantEntryValue (Tavi::UInt64 value)
{
    for (const Tavi::Guid* constant : { &ParametersAndPropertiesGuid, &IFCEntryGuid, &ReservedEntryGuid, &CustomExpressionGuid, &PublicSetHeaderGuid })
        if (value == EntryValue (*constant))
            return true;
    return false;
}

// Item data must be 0, one of the constant entry values, or the address of a Tavi::Id made with
// new that belongs to the pop-up. The ids are deleted before the items, since the items hold the
// pointers to them.
void CriteriaListTabPagePart::CleanPopup (IPopupCleaner& cleaner)
{
    for (Tavi::Int16 i = 1; i <= cleaner.GetItemCount (); ++i) {
        if (cleaner.IsSeparatorItem (i))
            continue;
        const Tavi::UInt64 data = cleaner.GetItemData (i);
        if (data != 0 && !IsConstantEntryValue (data))
            delete reinterpret_cast<Tavi::Id*> (std::uintptr_t (data));
    }
    cleaner.DeleteAllItems ();
}

const Tavi::HashSet<UD::SelectionId>& CriteriaListTabPagePart::GetExpandedCriteriaGroups () { return ExpandedCriteriaGroups (); }

// ---- the add controls -------------------------------------------------------------------

bool CriteriaListTabPagePart::HasRealIFCCallback () const
{
    // A callback can be present and still be a dummy, so both tests are needed before the IFC
    // entry is offered.
    const FindAndSelect::ICriteriaIFCCallbackInterface* callback = environment.GetIFCCallbackInterface ();
    return callback != nullptr && !callback->IsDummyInterface ();
}

void CriteriaListTabPagePart::InitSplitButton ()
{
    addSplitButton.SetAlignment (0);
    // Plain deletion is enough here, without CleanPopup, because this menu is filled with constant
    // entry values that own nothing.
    addSplitButton.DeleteAllItems ();
    addSplitButton.AppendItem (MirelElemFilterUI::GetResourceString (5210, 64), DG::EmptyIcon, EntryValue (ParametersAndPropertiesGuid));
    addSplitButton.AppendItem (MirelElemFilterUI::GetResourceString (5210, 52), DG::EmptyIcon, EntryValue (IFCEntryGuid));
    // Disabled first and enabled just with a real callback; ActGroupChanged adjusts the state
    // later when the tool set changes.
    addSplitButton.DisableItem (IFCEntry);
    if (HasRealIFCCallback ())
        addSplitButton.EnableItem (IFCEntry);
    addPushCheck.SetIcon (DG::EmptyIcon);
}

// One page observes several buttons, so the source's address tells which was clicked. A click on
// the split button itself acts like its first menu entry.
void CriteriaListTabPagePart::ButtonClicked (const DG::ButtonClickEvent& ev)
{
    if (ev.GetSource () == &addSplitButton)
        AddParametersAndProperties ();
    else if (ev.GetSource () == &removeButton)
        criteriaList.RemoveListItem (nullptr);
    else if (ev.GetSource () == &parametersFromSelectionButton)
        AddParametersFromSelection ();
    else if (ev.GetSource () == &handOverButton)
        HandOver ();
}

void CriteriaListTabPagePart::SplitButtonPopupChanged (const DG::SplitButtonChangeEvent& ev)
{
    // Decides by item data rather than position, so this method does not depend on the order of
    // the menu.
    const Tavi::UInt64 data = addSplitButton.GetItemData (ev.GetSelectedItem ());
    if (data == EntryValue (ParametersAndPropertiesGuid))
        AddParametersAndProperties ();
    else if (data == EntryValue (IFCEntryGuid))
        AddIFCItems ();
}

void CriteriaListTabPagePart::CheckItemChanged (const DG::CheckItemChangeEvent& ev)
{
    // Reacts to checking alone. AddParametersAndProperties unchecks the control when it ends, and
    // that must not open the chooser again.
    if (ev.GetSource () == &addPushCheck && ev.IsChecked ())
        AddParametersAndProperties ();
    else if (ev.GetSource () == &pickUpPushCheck)
        CriteriaList::SetPickUpState (ev.IsChecked ());
}

// The chooser lists the project's properties the filter admits and the non-property
// criteria the list offers, each in its group.
void CriteriaListTabPagePart::AddParametersAndProperties ()
{
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    if (project == nullptr) {
        // The push-check was pressed to get here, so it has to be released on this early way out
        // too.
        addPushCheck.Uncheck ();
        return;
    }
    // One offer feeds source, filter and grouping. Asking the list again for each could give them
    // different items, and GetGroup would throw for one that has no group.
    const Tavi::Array<CriteriaPopUpControlDataGroup> offered = criteriaList.GetFilteredCritiriaItems ();
    const NonPropertyBasedItemSource source (offered);
    const FilterImpl filter (offered, criteriaList.GetSelectedToolClassIds (), environmentType);
    const GroupingAndUIItemDataQueryImpl grouping (offered, *project);
    UD::ItemSelectionData data;
    // The page's own address is the tag on each item, by which SelectedItemsChanged recognises it.
    FillSelectionData (*project, source, filter, grouping, Tavi::UInt64 (reinterpret_cast<std::uintptr_t> (this)), data);
    data.Attach (*this);
    // Marks the data of the open chooser. It points to a local variable, so it has to be reset
    // before this method returns.
    chooserData = &data;
    {
        // The inner block ends the dialog while the selection data it refers to is still alive and
        // attached.
        UD::MultiItemSelectionDialog dialog (data, criteriaList.GetListItem ());
        // Makes the dialog at least as tall as the stretch from the top of the list to the bottom
        // of the add button.
        dialog.SetMinClientHeight (addSplitButton.GetRect ().GetBottom () - criteriaList.GetListItem ().GetRect ().GetTop ());
        for (Tavi::USize i = 0; i < data.GetGroups ().size (); ++i)
            if (ExpandedCriteriaGroups ().Contains (data.GetGroups ()[i].id))
                dialog.ExpandGroup (i);
        dialog.Invoke ();
        // Replaces the remembered groups rather than adding to them: if A and B were expanded and
        // the user closes B, A alone is left for the next chooser. The ids are read inside the
        // block because they come from the dialog's answer.
        ExpandedCriteriaGroups ().Clear ();
        for (const Tavi::USize group : dialog.GetExpandedGroups ())
            ExpandedCriteriaGroups ().Add (data.GetGroups ()[group].id);
    }
    chooserData = nullptr;
    data.Detach (*this);
    addPushCheck.Uncheck ();
}

void CriteriaListTabPagePart::SelectedItemsChanged (const UD::ItemSelectionData& data)
{
    // Accepts notices from the chooser now open and ignores those from other data or outside
    // Invoke.
    if (&data != chooserData)
        return;
    const Tavi::UInt64 ownData = Tavi::UInt64 (reinterpret_cast<std::uintptr_t> (this));
    // The selection holds positions in GetItems, not ids.
    for (const Tavi::USize index : data.GetSelectedItems ()) {
        const UD::ItemSelectionItem& item = data.GetItems ()[index];
        if (item.userData != ownData)
            continue;
        // The kind decides the way in: a property criterion is made by the list from the guid, any
        // other item is cloned from its registered prototype.
        if (item.id.kind == PropertyItemKind)
            criteriaList.CreateAndAddNewPropertyCriterion (item.id.guid);
        else if (item.id.kind == NonPropertyItemKind)
            ProcessSelectedCriteriaListItem (item.id.guid);
    }
}

// The registry's prototype stays untouched and the list gets a clone. An attribute that is not
// registered is ignored.
void CriteriaListTabPagePart::ProcessSelectedCriteriaListItem (const Tavi::Guid& attribute)
{
    const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attribute);
    if (prototype != nullptr)
        criteriaList.AddNewCriterion (prototype->Clone ());
}

void CriteriaListTabPagePart::AddIFCItems ()
{
    FindAndSelect::ICriteriaIFCCallbackInterface* callback = environment.GetIFCCallbackInterface ();
    if (callback == nullptr)
        return;
    Tavi::Array<PropertyAttributeForIES> properties;
    Tavi::Array<ClassificationReferenceForIES> classifications;
    callback->GetIFCPropertiesAndClassificationsFromDialog (properties, classifications);
    // The callback may fill one array, both or neither; rows are made for what it returned.
    if (!properties.empty ())
        ProcessSelectedPropertiesFromIFC (properties);
    if (!classifications.empty ())
        ProcessSelectedClassificationFromIFC (classifications);
}

void CriteriaListTabPagePart::ProcessSelectedPropertiesFromIFC (const Tavi::Array<PropertyAttributeForIES>& properties)
{
    // The dynamic_cast gives null both for a missing prototype and for one of another class, and
    // either way no row is added.
    const auto* prototype = dynamic_cast<const IFCPropertyCriteriaListItem*> (
        MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (MirelEF::IFCPropertyGuid));
    if (prototype == nullptr)
        return;
    for (const PropertyAttributeForIES& property : properties) {
        // Clone returns the base type; the static_cast relies on it yielding an object of the
        // prototype's own class.
        auto* row = static_cast<IFCPropertyCriteriaListItem*> (prototype->Clone ());
        // The row gets its property before it enters the list, so the list never receives a
        // half-filled row.
        row->Initialize (property);
        criteriaList.AddNewCriterion (row);
    }
}

void CriteriaListTabPagePart::ProcessSelectedClassificationFromIFC (
    const Tavi::Array<ClassificationReferenceForIES>& classifications)
{
    // Works as for the properties above, with the classification prototype and one row for each
    // reference.
    const auto* prototype = dynamic_cast<const IFCClassificationCriteriaListItem*> (
        MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (MirelEF::IFCClassificationGuid));
    if (prototype == nullptr)
        return;
    for (const ClassificationReferenceForIES& reference : classifications) {
        auto* row = static_cast<IFCClassificationCriteriaListItem*> (prototype->Clone ());
        row->Initialize (reference);
        criteriaList.AddNewCriterion (row);
    }
}

// Each step needs the one before: selection data, last selected element, project, element,
// settings. If one is missing the method returns and the list stays as it was.
void CriteriaListTabPagePart::AddParametersFromSelection ()
{
    const EDB::Selection& selection = environment.GetSelection ();
    const Tavi::UInt32 index = environment.GetSelectionDataIndex ();
    // With no selection data the count is 0 and every index is refused here.
    if (index >= selection.GetSelectionDataCount ())
        return;
    const EDB::SelectionData& data = selection.GetSelectionData (index);
    if (!data.IsValid () || data.IsEmpty ())
        return;
    // With several elements selected, the last one supplies the parameters.
    const EDB::ElemPartRef last = data.GetLastSelected ();
    Tavi::Ref<PRJ::Project> project;
    // Access for modification is requested because CreateEvaluationSettings is given a non-const
    // element reference.
    environment.GetProjectForModification (project);
    if (!last.HasElem () || project == nullptr)
        return;
    const Tavi::Ref<EDB::GeneralElem> elem = project->FindElemForModification (last.GetElemId ());
    if (elem == nullptr)
        return;
    Tavi::Owner<MirelEF::IEvaluationSettings> settings;
    environment.CreateEvaluationSettings (settings, elem, environmentType);
    if (settings != nullptr)
        criteriaList.SetParametersFrom (last, *settings, false);
}

void CriteriaListTabPagePart::HandOver ()
{
    environment.HandOverExpression (criteriaList.CreateCriterionExpression ());
}

// ---- list events --------------------------------------------------------------------------

void CriteriaListTabPagePart::ActGroupChanged (GroupCriteriaListItem&)
{
    // These types show the push-check, which has no menu, so there is no IFC entry to update.
    if (ShowsAddPushCheck (environmentType))
        return;
    // Both conditions count: the tools in the list must allow IFC properties, and there must be a
    // real callback to choose them with.
    addSplitButton.SetItemStatus (IFCEntry, criteriaList.IsIFCPropertyAvailableForToolSet () && HasRealIFCCallback ());
}

// Serves two kinds of listener: observers are called at once, while the flag waits for the next
// CriterionExpressionChanged.
void CriteriaListTabPagePart::ListContentChanged ()
{
    NotifyObservers ([] (CriteriaListTabPagePartObserver& observer) { observer.ListContentChanged (); });
    listChanged = true;
}

void CriteriaListTabPagePart::SubElemEditModeChanged (Tavi::Guid mode)
{
    NotifyObservers ([&mode] (CriteriaListTabPagePartObserver& observer) { observer.SubElemEditModeChanged (mode); });
}

// The list knows when a row can be removed. The hot key reads the button's status too, so this
// governs both ways of removing.
void CriteriaListTabPagePart::RemoveButtonStatusChanged (bool enable) { removeButton.SetStatus (enable); }

// ---- panel events ---------------------------------------------------------------------------

void CriteriaListTabPagePart::PanelOpened (const DG::PanelOpenEvent&)
{
    // For type 7 an empty list is set up on opening. A list that already has groups is left alone,
    // so its criteria survive reopening.
    if (environmentType == 7 && criteriaList.GetGroupCriteriaCount () == 0)
        criteriaList.InitListBox ();
    // Registered just while the panel is open; PanelClosed gives the key back.
    hotKeyId = panel.RegisterHotKey (DG::Key::Delete);
}

void CriteriaListTabPagePart::PanelClosed (const DG::PanelCloseEvent&)
{
    if (hotKeyId != 0)
        panel.UnregisterHotKey (hotKeyId);
    // 0 stands for no registered key, so a second close does not unregister again.
    hotKeyId = 0;
}

void CriteriaListTabPagePart::PanelHotkeyPressed (const DG::PanelHotKeyEvent& ev, bool& processed)
{
    // The second test matters when no key is registered: an event with id 0 would otherwise equal
    // hotKeyId.
    if (ev.GetKeyId () != hotKeyId || hotKeyId == 0)
        return;
    // Same conditions as for a click, plus focus in the list. Otherwise processed is left alone,
    // so Delete can still act elsewhere, for instance in a text field.
    if (removeButton.IsEnabled () && criteriaList.IsListBoxFocused ()) {
        criteriaList.RemoveListItem (nullptr);
        processed = true;
    }
}

// The list stretches both ways, the controls on the left move just down, those on the right also
// sideways. If the panel grows by 30 across and 20 down, the add button moves by (0, 20) and the
// hand-over button by (30, 20).
void CriteriaListTabPagePart::PanelResized (const DG::PanelResizeEvent& ev)
{
    const Tavi::Int32 dh = ev.GetHorizontalChange ();
    const Tavi::Int32 dv = ev.GetVerticalChange ();
    criteriaList.Resize (short (dh), short (dv));
    addSplitButton.Move (0, dv);
    addPushCheck.Move (0, dv);
    removeButton.Move (0, dv);
    pickUpPushCheck.Move (dh, dv);
    parametersFromSelectionButton.Move (dh, dv);
    handOverButton.Move (dh, dv);
}

// The tabs are laid out once the resizing ends, not at each step of the drag.
void CriteriaListTabPagePart::PanelResizeExited (const DG::PanelResizeEvent&) { criteriaList.LayoutTabs (0, 0, 0); }

void CriteriaListTabPagePart::PanelScaleChanged (const DG::PanelScaleChangeEvent&) { criteriaList.FullRefreshList (false); }

}  // namespace CriteriaSetEditor
