// The sample host's environment. Operations are in the interface's slot order.
#include "samplehost/SampleEnvironment.hpp"

#include "AttributeUIRegistry.hpp"
#include "CommonAttributes.hpp"
#include "CriteriaRegistry.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"
#include "UI/Insight/ElementsToCount.hpp"
#include "UI/TabPage/CriteriaSetTabPagePartStrategies.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/NamedExpression.hpp"
#include "project/HotlinkTextContext.hpp"
#include "model/ViewSetting.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/NameDialog.hpp"
#include "samplehost/SampleTeamProjectHandler.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace SampleHost {

namespace {

// Texts of the host's own string lists that the library asks for.
struct HostText {
    Tavi::Int32 list;
    Tavi::Int32 index;
    const char* text;
};
// Entries are found by the pair of list and index, not by their place in the table, so list 13001
// can begin at 13. The first match wins; a second entry with the same pair would never be
// returned.
constexpr HostText HostTexts[] = {
    { 101, 1, "Home + " },             // relative top link: "Home + 2"
    { 101, 2, "Not Linked" },
    { 13001, 13, "Invisible" },        // built-in curtain wall frame types
    { 13001, 14, "Generic" },
    { 13001, 15, "Butt-Glazed" },
    { 13001, 16, "Generic Panel" },    // the built-in curtain wall panel type
};

}  // namespace

// The parameters hide the members of the same name, and by the time the body runs they have been
// moved from, so the body must say this->project. A null tool registry is replaced by the default
// one, which is why the other methods use toolRegistry without a test.
SampleEnvironment::SampleEnvironment (Tavi::Ref<PRJ::Project> project, SampleEnvironmentSettings settings,
                                      Tavi::Owner<MirelElem::ToolRegistry> toolRegistry)
    : project (std::move (project)),
      settings (std::move (settings)),
      toolRegistry (toolRegistry != nullptr ? std::move (toolRegistry) : MirelElem::ToolRegistry::CreateDefault ()),
      ifcCallback (*this->project)
{
    if (this->project == nullptr)
        throw Tavi::NullReferenceException ();
    // The attribute access gets a pointer into the project, which the environment's own reference
    // to the project keeps alive.
    attributeAccess.SetAttributeSet (&this->project->GetAttributeSet ());
    // The host sets its attribute-control library up before any editor opens.
    if (UC::GetAttributeControlSetupData () == nullptr)
        UC::SetAttributeControlSetupData (UC::AttributeControlSetupData {});
    ApplyTeamSettings ();
    // Attached as the last step: a constructor that throws gets no destructor call, so an earlier
    // attachment would leave the definitions pointing at a dead observer.
    this->project->GetPropertyDefinitions ().Attach (*this);
}

// Both settings are optional, and an unset one leaves that part of the project's state as it is.
// The mode comes first because the rights step reads it. With both set to true on a container that
// is NotShared, the state goes to Free and then to ReservedByMe.
void SampleEnvironment::ApplyTeamSettings ()
{
    PRJ::TeamProjectState& team = project->GetProjectData ().GetTeamProjectState ();
    if (settings.teamMode) {
        team.SetPlexaMode (*settings.teamMode);
        // Leaving team mode always ends in NotShared. Entering it changes the state just when it
        // was NotShared, so a reservation that already exists is kept.
        if (!*settings.teamMode)
            team.SetPublicContainerState (PRJ::PublicContainerState::NotShared);
        else if (team.GetPublicContainerState () == PRJ::PublicContainerState::NotShared)
            team.SetPublicContainerState (PRJ::PublicContainerState::Free);
    }
    if (settings.teamRights) {
        if (*settings.teamRights) {
            team.GetUserAttributes ().GrantPermission (PRJ::StoreSharedCriteriaSetPermission);
            // Outside team mode the permission is still granted, but the container is not
            // reserved.
            if (team.IsPlexaMode ())
                team.SetPublicContainerState (PRJ::PublicContainerState::ReservedByMe);
        } else {
            team.GetUserAttributes ().RevokePermission (PRJ::StoreSharedCriteriaSetPermission);
            // Taking the rights away gives up our own reservation; a container in another state is
            // left alone.
            if (team.GetPublicContainerState () == PRJ::PublicContainerState::ReservedByMe)
                team.SetPublicContainerState (PRJ::PublicContainerState::Free);
        }
    }
}

// Undoes the constructor's Attach while the members are still whole, so no notice can reach a
// half-destroyed environment.
SampleEnvironment::~SampleEnvironment ()
{
    project->GetPropertyDefinitions ().Detach (*this);
}

// Refreshes are posted rather than run here, so the lists update after the code that changed the
// definitions has returned to the event loop.
void SampleEnvironment::PropertyDefinitionsChanged ()
{
    // The token is tested when the posted call runs, not now, since a list may close in between.
    // The lambda holds copies of the pointer and the token and does not use this, so it can also
    // outlive the environment.
    for (const RegisteredList& entry : registeredLists)
        DG::EventLoop::Get ().Post ([list = entry.list, alive = entry.alive] {
            if (!alive.expired ())
                list->RefreshAfterPropertyChange ();
        });
}

// 1.
Tavi::Owner<PRJ::HotlinkTextContext> SampleEnvironment::CreateHotlinkTextContext () const
{
    return Tavi::NewOwner<PRJ::HotlinkTextContext> (*project);
}

// 2.
const MirelElem::IToolRegistry& SampleEnvironment::GetToolRegistry () const
{
    return *toolRegistry;
}

// 3., 4.
bool SampleEnvironment::IsPlexaMode () const
{
    return project->GetProjectData ().GetTeamProjectState ().IsPlexaMode ();
}

bool SampleEnvironment::IsOwnershipTracked () const
{
    return project->GetProjectData ().GetTeamProjectState ().IsOwnershipTracked ();
}

// 5., 6.
Tavi::Id& SampleEnvironment::GetCurrentUserId (Tavi::Id& userId) const
{
    // Fills the caller's object and returns a reference to that same object, not to a member. The
    // other getters with a result parameter work the same way.
    userId = project->GetProjectData ().GetTeamProjectState ().GetCurrentUserId ();
    return userId;
}

bool SampleEnvironment::CanReindexCriteriaSet (Tavi::Ref<FindAndSelect::NamedExpression> namedExpression) const
{
    // A null expression is refused before the host's check, which takes a reference, is called.
    // Without a check, every expression that is not null may be reindexed.
    if (namedExpression == nullptr)
        return false;
    return !settings.reindexCheck || settings.reindexCheck (*namedExpression);
}

// 7., 8.
const EDB::Selection& SampleEnvironment::GetSelection () const
{
    return selection;
}

Tavi::UInt32 SampleEnvironment::GetSelectionDataIndex () const
{
    return selectionDataIndex;
}

// 9., 10.
Tavi::ConstRef<PRJ::Project>& SampleEnvironment::GetProject (Tavi::ConstRef<PRJ::Project>& result) const
{
    result = project;
    return result;
}

Tavi::Ref<PRJ::Project>& SampleEnvironment::GetProjectForModification (Tavi::Ref<PRJ::Project>& result) const
{
    result = project;
    return result;
}

// 11. Tools of a state grouped as their tool information groups them; a group is set off by
// a standard separator when it holds a standard tool, else by one shown only with all tools.
Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& SampleEnvironment::GetElementTypePopupLayout (
    Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& layout, MirelEF::CriteriaEnvironmentState state,
    const Tavi::Guid& subElemEditMode) const
{
    using CriteriaSetEditor::ElementTypePopupListItem;
    layout.Clear ();
    // Collects the tools of one popup group; hasStandard later picks the kind of separator placed
    // before the group.
    struct Group {
        Tavi::Int32 id;
        bool hasStandard = false;
        Tavi::Array<MirelElem::Tool> tools;
    };
    Tavi::Array<Group> groups;
    // Taken before the first query and held until the method returns, so the tool list and the
    // tool information are read under one lock.
    MirelElem::ToolRegistryLock lock (*toolRegistry);
    for (const MirelElem::Tool& tool : toolRegistry->GetToolsOfState (state, subElemEditMode)) {
        const Tavi::Optional<MirelElem::ToolInfo> info = toolRegistry->GetToolInfo (tool);
        // A tool without information goes to group 0, together with the tools whose information
        // names group 0.
        const Tavi::Int32 groupId = info ? info->popupGroup : 0;
        // Groups keep the order in which they first appear, even if their tools are not adjacent.
        // Tools A, B, C in groups 2, 1, 2 give the layout A, C, separator, B.
        auto it = std::find_if (groups.begin (), groups.end (), [&] (const Group& g) { return g.id == groupId; });
        if (it == groups.end ()) {
            Group group;
            group.id = groupId;
            groups.Push (std::move (group));
            // Push may move the array's storage, so the iterator is taken again instead of reusing
            // the old one.
            it = groups.end () - 1;
        }
        it->tools.Push (tool);
        // One standard tool is enough to mark the whole group; later tools cannot clear the mark.
        it->hasStandard = it->hasStandard || (info && info->standard);
    }
    for (const Group& group : groups) {
        // The separator goes before each group but the first, so the popup neither starts nor ends
        // with one. Its kind depends on the group that follows it.
        if (!layout.IsEmpty ())
            layout.Push (group.hasStandard ? ElementTypePopupListItem::CreateStandardSeperatorItem ()
                                           : ElementTypePopupListItem::CreateNotStandardSeperatorItem ());
        for (const MirelElem::Tool& tool : group.tools)
            layout.Push (ElementTypePopupListItem::CreateElementTypeItem (tool));
    }
    return layout;
}

// 12.
Tavi::HashSet<MirelElem::ElemType>& SampleEnvironment::GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>& elemTypes) const
{
    elemTypes = toolRegistry->GetStandardElemTypes ();
    return elemTypes;
}

// 13. Settings only for an element of this project.
void SampleEnvironment::CreateEvaluationSettings (Tavi::Owner<MirelEF::IEvaluationSettings>& result, Tavi::Ref<EDB::GeneralElem> elem,
                                                  MirelEF::CriteriaEnvironmentType environmentType) const
{
    // Cleared first, so that a refused element leaves the caller with null and not with settings
    // from an earlier call.
    result.reset ();
    // The lookup goes by id but the comparison by object, so an element of another project that
    // happens to share the id is refused too.
    if (elem == nullptr || project->FindElem (elem->GetId ()).Get () != elem.Get ())
        return;
    // The tool registry is passed as a plain pointer; the environment stays its owner.
    result = Tavi::NewOwner<PRJ::ProjectEvaluationSettings> (*project, environmentType, toolRegistry.get ());
}

// 14., 15., 16., 17.
Tavi::UniString& SampleEnvironment::GetFontSizeUnitText (Tavi::UniString& text) const
{
    text = settings.fontSizeUnitText;
    return text;
}

bool SampleEnvironment::GetToolInfo (const MirelElem::Tool& tool, MirelElem::ToolInfo& info) const
{
    const Tavi::Optional<MirelElem::ToolInfo> found = toolRegistry->GetToolInfo (tool);
    // For an unknown tool the result is false and info keeps what the caller had in it.
    if (!found)
        return false;
    info = *found;
    return true;
}

bool SampleEnvironment::IsLibraryPartUsable (const PRJ::LibraryPart& libraryPart) const
{
    // A check supplied by the host replaces the library lookup altogether; it is not an extra
    // condition.
    if (settings.libraryPartCheck)
        return settings.libraryPartCheck (libraryPart);
    // Parts of the project's loaded library, nothing else.
    return project->GetProjectData ().GetDefaultLibrarySet ().FindPart (libraryPart.GetId ()) != nullptr;
}

bool SampleEnvironment::HasGeneralLayerText () const
{
    return settings.hasGeneralLayerText;
}

// 18., 19., 20.
Tavi::ConstRef<PRJ::Project>& SampleEnvironment::GetModelProject (Tavi::ConstRef<PRJ::Project>& result) const
{
    result = project;
    return result;
}

const ADB::AttributeAccess* SampleEnvironment::GetAttributeAccess () const
{
    return &attributeAccess;
}

Tavi::UniString& SampleEnvironment::GetGeneralLayerText (Tavi::UniString& text) const
{
    text = settings.generalLayerText;
    return text;
}

// 21.
const Property::ViewSetting& SampleEnvironment::GetViewSetting () const
{
    // The host may hand in its own; otherwise the sample host's model view.
    static const Property::ViewSetting modelView;
    // The result is a reference. The fallback is a static that lives until the program ends, but a
    // view setting handed in by pointer must be kept alive by whoever supplied it.
    return settings.viewSetting != nullptr ? *settings.viewSetting : modelView;
}

// 22. A cancelled dialog leaves the buffer as the caller filled it.
Tavi::GSErrCode SampleEnvironment::InvokeNameDialog (char* textBuffer, Tavi::USize bufferSize, const Tavi::Array<MirelElem::Tool>& tools,
                                                     bool inElementEditContext, bool multipleTools) const
{
    // A size of zero must be turned away here, because bufferSize - 1 below would wrap round to a
    // huge value.
    if (textBuffer == nullptr || bufferSize == 0)
        return Tavi::ErrParam;
    // multipleTools takes precedence: when both flags are set, the prompt speaks of the tools and
    // not of the element.
    const Tavi::UniString prompt = multipleTools ? "Choose a name used by elements of these tools:"
                                   : inElementEditContext ? "Choose a name for the element:"
                                                          : "Choose a name:";
    NameDialog dialog (CollectElemNames (*project, *toolRegistry, tools), prompt);
    if (!dialog.Invoke ())
        return Tavi::Error;
    const std::string name = dialog.GetName ().ToUtf8 ();
    // Lengths are in UTF-8 bytes, with one byte kept for the terminator. For "aé", bytes 61 C3 A9,
    // and a buffer of 3, the length starts at 2; byte 2 is A9, a continuation byte, so it drops to
    // 1 and the buffer receives "a". A name that fits skips the loop. A shortened name still
    // returns NoError.
    Tavi::USize length = std::min (name.size (), bufferSize - 1);
    // Never cut a character in half.
    while (length > 0 && length < name.size () && (Tavi::UInt8 (name[length]) & 0xC0) == 0x80)
        --length;
    std::copy (name.begin (), name.begin () + std::ptrdiff_t (length), textBuffer);
    textBuffer[length] = '\0';
    return Tavi::NoError;
}

// 23., 24.
void SampleEnvironment::RequestQuickRefreshFromEventLoop (CriteriaSetEditor::CriteriaList& criteriaList) const
{
    // The list may be gone by the time the loop gets here.
    DG::EventLoop::Get ().Post ([&criteriaList, alive = criteriaList.GetLifetimeToken ()] {
        // The lambda holds the list by reference, so this test has to come before any use of it.
        // Requests are not merged: each call posts a refresh of its own.
        if (!alive.expired ())
            criteriaList.QuickRefreshAllItems ();
    });
}

void SampleEnvironment::RegisterCriteriaList (CriteriaSetEditor::CriteriaList& criteriaList) const
{
    // Entries of closed lists are dropped at each registration, which keeps the array from growing
    // as editors open and close. A list registered twice has two entries and is refreshed twice.
    std::erase_if (registeredLists, [] (const RegisteredList& entry) { return entry.alive.expired (); });
    registeredLists.Push ({ &criteriaList, criteriaList.GetLifetimeToken () });
}

// Returns plain pointers to the lists alive at this moment. Use them at once; they carry no token
// to tell when a list closes.
Tavi::Array<CriteriaSetEditor::CriteriaList*> SampleEnvironment::GetRegisteredLists () const
{
    Tavi::Array<CriteriaSetEditor::CriteriaList*> lists;
    for (const RegisteredList& entry : registeredLists)
        if (!entry.alive.expired ())
            lists.Push (entry.list);
    return lists;
}

// 25., 26.
EDB::ElemPartRef& SampleEnvironment::GetLastSelectedNeig (EDB::ElemPartRef& neig) const
{
    neig = selection.GetSelectionData (selectionDataIndex).GetLastSelected ();
    return neig;
}

void SampleEnvironment::HandOverExpression (Tavi::Owner<MirelEF::CriterionExpression> expression) const
{
    // Takes ownership and appends, so expressions stay in the order they were handed over. Null is
    // ignored.
    if (expression != nullptr)
        handedOver.Push (std::move (expression));
}

// 27., 28.
Tavi::Int32 SampleEnvironment::GetPublicContainerState (bool /*refresh*/) const
{
    // The refresh flag has no effect, as the state is read from the project's data at each call.
    return Tavi::Int32 (project->GetProjectData ().GetTeamProjectState ().GetPublicContainerState ());
}

bool SampleEnvironment::IsSharedContainerAvailable (bool forModification) const
{
    return project->GetProjectData ().GetTeamProjectState ().IsSharedContainerAvailable (forModification);
}

// 29.-31. The criteria set part's strategies: the library's defaults, and in a team project
// the sample host's handler of the shared container.
Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& SampleEnvironment::CreatePlexaHandler (
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& handler) const
{
    // The mode is read when the handler is created, so a handler made earlier does not change its
    // kind if the project later enters or leaves team mode.
    if (IsPlexaMode ())
        handler = std::make_unique<SampleTeamProjectHandler> (project);
    else
        handler = std::make_unique<CriteriaSetEditor::BasicCriteriaSetTabPagePartPlexaHandler> ();
    return handler;
}

Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& SampleEnvironment::CreateCommandExecutor (
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& executor) const
{
    executor = std::make_unique<CriteriaSetEditor::BasicCriteriaSetTabPagePartCommandExecutor> ();
    return executor;
}

Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& SampleEnvironment::CreatePaletteRefresher (
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& refresher) const
{
    refresher = std::make_unique<CriteriaSetEditor::BasicCriteriaSetTabPagePartFindAndSelectPaletteRefresher> ();
    return refresher;
}

// 32. A story without a name of its own is shown as "Story 3".
bool SampleEnvironment::GetStoryName (const PRJ::Project& ofProject, Tavi::Int16 storyIndex, Tavi::UniString& name) const
{
    // The floors come from the project passed in, which need not be the environment's own. The
    // name is filled in either way; the result tells whether it is the story's own name. A story
    // that does not exist gets the numbered form as well.
    const EDB::FloorStructure& floors = ofProject.GetFloorStructure ();
    const EDB::Floor* floor = floors.FindFloor (storyIndex);
    if (floor != nullptr && !floor->name.IsEmpty ()) {
        name = floor->name;
        return true;
    }
    name = Tavi::UniString::Printf ("Story %d", floors.FloorNumberToDisplayNumber (storyIndex));
    return false;
}

// 33., 34.
void SampleEnvironment::GetToolsOfState (Tavi::Array<MirelElem::Tool>& tools, MirelEF::CriteriaEnvironmentState state,
                                         const Tavi::Guid& subElemEditMode) const
{
    tools = toolRegistry->GetToolsOfState (state, subElemEditMode);
}

Tavi::UniString SampleEnvironment::GetHostResourceString (Tavi::Int32 stringListId, Tavi::Int32 index) const
{
    // For example, list 13001 with index 14 gives "Generic". An unknown pair gives an empty
    // string, not an error.
    for (const HostText& entry : HostTexts)
        if (entry.list == stringListId && entry.index == index)
            return entry.text;
    return {};
}

// 35., 36.
const PRJ::PlexaUserAttributes& SampleEnvironment::GetPlexaUserAttributes () const
{
    return project->GetProjectData ().GetTeamProjectState ().GetUserAttributes ();
}

FindAndSelect::ICriteriaIFCCallbackInterface* SampleEnvironment::GetIFCCallbackInterface () const
{
    if (!settings.ifcSupport)
        return &dummyIFCCallback;
    return &ifcCallback;
}

// 37., 38.
void SampleEnvironment::OnCriteriaRegistryInit () const
{
    ++registryInitCount;
}

Tavi::Owner<Property::UIDataQuery>& SampleEnvironment::GetUIDataQuery (Tavi::Owner<Property::UIDataQuery>& query) const
{
    query = Tavi::NewOwner<Property::UIDataQuery> (settings.uiDataQuery);
    return query;
}

const SampleEnvironment& StartUpCriteriaRegistry (const Tavi::Ref<PRJ::Project>& project)
{
    // The registries are made first, so that they also go first at exit.
    MirelEF::AttributeRegistry::GetInstance ();
    MirelEF::AttributeUIRegistry::GetInstance ();
    // NOTE: the first environment stays, since the UI registry keeps the prototypes of the
    // first start-up. A later start-up registers the engine's attributes with its own
    // environment again, so the one before it is no longer referred to and can go.
    static Tavi::Owner<SampleEnvironment> first;
    static Tavi::Owner<SampleEnvironment> latest;
    Tavi::Owner<SampleEnvironment> environment = Tavi::NewOwner<SampleEnvironment> (project);
    // Init runs before the environment is moved into its static owner. The move passes on the
    // pointer and not the object, so the address given to Init stays right. If Init throws, the
    // environments kept so far are untouched.
    CriteriaSetEditor::CriteriaRegistry::Init (*environment);
    // The first call fills first, the second fills latest, and the third replaces latest,
    // destroying the second environment. That must come after Init has registered the new one. A
    // reference returned from a later start-up therefore lasts until the next start-up.
    Tavi::Owner<SampleEnvironment>& kept = first == nullptr ? first : latest;
    kept = std::move (environment);
    return *kept;
}

CriteriaSetEditor::ElementsToCount& SampleEnvironment::GetElementsToCount (CriteriaSetEditor::ElementsToCount& result,
                                                                           MirelEF::CriteriaEnvironmentType environmentType) const
{
    // Elements from an earlier call are dropped, so the same result object can be filled again
    // without counting anything twice.
    result.elements.clear ();
    result.elements.reserve (project->GetElemCount ());
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) { result.elements.push_back (elem); });
    // One settings object serves the whole element list, unlike CreateEvaluationSettings, which
    // first checks a single element.
    result.settings = Tavi::NewOwner<PRJ::ProjectEvaluationSettings> (*project, environmentType, toolRegistry.get ());
    return result;
}

}  // namespace SampleHost
