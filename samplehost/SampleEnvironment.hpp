#pragma once

#include <memory>
// The sample host's editor environment: everything the library asks of its host, answered
// from a project and a few settings (the current selection, texts, the view setting and
// the user's choices in the name dialog come through the toolkit like any other dialog).
#include <functional>

#include "CriteriaSetEditorEnvironment.hpp"
#include "DummyIFCCriteriaCallbackSet.hpp"
#include "base/Ref.hpp"
#include "model/Selection.hpp"
#include "model/ToolRegistry.hpp"
#include "model/UIDataQuery.hpp"
#include "project/Project.hpp"
#include "samplehost/SampleIFCCallback.hpp"

namespace SampleHost {

struct SampleEnvironmentSettings {
    // Texts the host shows for the general layer and after font sizes.
    bool            hasGeneralLayerText = true;
    Tavi::UniString generalLayerText = "General layer";
    Tavi::UniString fontSizeUnitText = "pt";

    // Which library parts may be offered; by default every valid, loaded part.
    std::function<bool (const PRJ::LibraryPart&)> libraryPartCheck;
    // Whether a stored set may be re-indexed; by default every set.
    std::function<bool (const FindAndSelect::NamedExpression&)> reindexCheck;

    // The view setting value-selector dialogs are opened with; the host's own (not owned).
    const Property::ViewSetting* viewSetting = nullptr;
    // Value-selector dialogs of the property UI.
    Property::UIDataQuery uiDataQuery;

    // Whether the host answers IFC questions from the project's IFC data; false gives the
    // library's fallback, as a host without IFC support has. True by default.
    bool ifcSupport = true;

    // The team-project state the environment puts the project into, when given: team mode
    // on makes the project a shared team project (with a free shared container), off a
    // project of its own; rights on grants the current user the permission to store shared
    // criteria sets and reserves the shared container for the user, off takes both away.
    Tavi::Optional<bool> teamMode;
    Tavi::Optional<bool> teamRights;
};

class SampleEnvironment : public CriteriaSetEditor::ICriteriaSetEditorEnvironment, private Property::PropertyDefinitionSetObserver {
public:
    // A null tool registry gives the default one.
    explicit SampleEnvironment (Tavi::Ref<PRJ::Project> project, SampleEnvironmentSettings settings = {},
                                Tavi::Owner<MirelElem::ToolRegistry> toolRegistry = nullptr);
    ~SampleEnvironment () override;

    // What the host keeps beside the interface.
    const Tavi::Ref<PRJ::Project>& GetProjectRef () const { return project; }
    EDB::Selection&                GetSelectionForModification () { return selection; }
    void                           SetSelectionDataIndex (Tavi::UInt32 index) { selectionDataIndex = index; }
    SampleEnvironmentSettings&     GetSettings () { return settings; }
    SampleIFCCallback&             GetSampleIFCCallback () { return ifcCallback; }
    // Lists that registered themselves, in order, and the expressions handed over.
    // The registered lists that still exist, in registration order.
    Tavi::Array<CriteriaSetEditor::CriteriaList*>                    GetRegisteredLists () const;
    const Tavi::Array<Tavi::Owner<MirelEF::CriterionExpression>>&    GetHandedOverExpressions () const { return handedOver; }
    Tavi::UInt32 GetCriteriaRegistryInitCount () const { return registryInitCount; }

    // The interface, in slot order.
    Tavi::Owner<PRJ::HotlinkTextContext> CreateHotlinkTextContext () const override;
    const MirelElem::IToolRegistry& GetToolRegistry () const override;
    bool IsPlexaMode () const override;
    bool IsOwnershipTracked () const override;
    Tavi::Id& GetCurrentUserId (Tavi::Id& userId) const override;
    bool CanReindexCriteriaSet (Tavi::Ref<FindAndSelect::NamedExpression> namedExpression) const override;
    const EDB::Selection& GetSelection () const override;
    Tavi::UInt32 GetSelectionDataIndex () const override;
    Tavi::ConstRef<PRJ::Project>& GetProject (Tavi::ConstRef<PRJ::Project>& result) const override;
    Tavi::Ref<PRJ::Project>& GetProjectForModification (Tavi::Ref<PRJ::Project>& result) const override;
    Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& GetElementTypePopupLayout (
        Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& layout, MirelEF::CriteriaEnvironmentState state,
        const Tavi::Guid& subElemEditMode) const override;
    Tavi::HashSet<MirelElem::ElemType>& GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>& elemTypes) const override;
    void CreateEvaluationSettings (Tavi::Owner<MirelEF::IEvaluationSettings>& result, Tavi::Ref<EDB::GeneralElem> elem,
                                   MirelEF::CriteriaEnvironmentType environmentType) const override;
    Tavi::UniString& GetFontSizeUnitText (Tavi::UniString& text) const override;
    bool GetToolInfo (const MirelElem::Tool& tool, MirelElem::ToolInfo& info) const override;
    bool IsLibraryPartUsable (const PRJ::LibraryPart& libraryPart) const override;
    bool HasGeneralLayerText () const override;
    Tavi::ConstRef<PRJ::Project>& GetModelProject (Tavi::ConstRef<PRJ::Project>& result) const override;
    const ADB::AttributeAccess* GetAttributeAccess () const override;
    Tavi::UniString& GetGeneralLayerText (Tavi::UniString& text) const override;
    const Property::ViewSetting& GetViewSetting () const override;
    Tavi::GSErrCode InvokeNameDialog (char* textBuffer, Tavi::USize bufferSize, const Tavi::Array<MirelElem::Tool>& tools,
                                      bool inElementEditContext, bool multipleTools) const override;
    void RequestQuickRefreshFromEventLoop (CriteriaSetEditor::CriteriaList& criteriaList) const override;
    void RegisterCriteriaList (CriteriaSetEditor::CriteriaList& criteriaList) const override;
    EDB::ElemPartRef& GetLastSelectedNeig (EDB::ElemPartRef& neig) const override;
    void HandOverExpression (Tavi::Owner<MirelEF::CriterionExpression> expression) const override;
    Tavi::Int32 GetPublicContainerState (bool refresh) const override;
    bool IsSharedContainerAvailable (bool refresh) const override;
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& CreatePlexaHandler (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& handler) const override;
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& CreateCommandExecutor (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& executor) const override;
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& CreatePaletteRefresher (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& refresher) const override;
    bool GetStoryName (const PRJ::Project& project, Tavi::Int16 storyIndex, Tavi::UniString& name) const override;
    void GetToolsOfState (Tavi::Array<MirelElem::Tool>& tools, MirelEF::CriteriaEnvironmentState state,
                          const Tavi::Guid& subElemEditMode) const override;
    Tavi::UniString GetHostResourceString (Tavi::Int32 stringListId, Tavi::Int32 index) const override;
    const PRJ::PlexaUserAttributes& GetPlexaUserAttributes () const override;
    FindAndSelect::ICriteriaIFCCallbackInterface* GetIFCCallbackInterface () const override;
    void OnCriteriaRegistryInit () const override;
    Tavi::Owner<Property::UIDataQuery>& GetUIDataQuery (Tavi::Owner<Property::UIDataQuery>& query) const override;
    // Every element of the project, evaluated with the project's settings.
    CriteriaSetEditor::ElementsToCount& GetElementsToCount (CriteriaSetEditor::ElementsToCount& elements,
                                                            MirelEF::CriteriaEnvironmentType environmentType) const override;

private:
    void ApplyTeamSettings ();

    Tavi::Ref<PRJ::Project>              project;
    SampleEnvironmentSettings            settings;
    Tavi::Owner<MirelElem::ToolRegistry> toolRegistry;
    ADB::AttributeAccess                 attributeAccess;
    EDB::Selection                       selection;
    Tavi::UInt32                         selectionDataIndex = 0;
    // The interface hands out non-const IFC callbacks from const operations.
    mutable SampleIFCCallback                              ifcCallback;
    mutable FindAndSelect::DummyIFCCriteriaCallbackSet     dummyIFCCallback;

    // The interface is const throughout; what the host records of the calls is not.
    struct RegisteredList {
        CriteriaSetEditor::CriteriaList* list;
        std::weak_ptr<const void>        alive;
    };
    // The project's property definitions changed: every list rebuilds its property rows,
    // from the event loop.
    void PropertyDefinitionsChanged () override;

    mutable Tavi::Array<RegisteredList>                            registeredLists;
    mutable Tavi::Array<Tavi::Owner<MirelEF::CriterionExpression>> handedOver;
    mutable Tavi::UInt32                                           registryInitCount = 0;
};

// The host's start-up: an environment over the project, kept for the rest of the process
// (the registries and their row prototypes refer to it), and the criteria registry
// initialised with it. Returns that environment.
const SampleEnvironment& StartUpCriteriaRegistry (const Tavi::Ref<PRJ::Project>& project);

}  // namespace SampleHost
