/*
 * Gives the criteria list and its group a host whose answers are either fixed or set by the test.
 * Questions about projects, users and layers get neutral replies right here, while the tool
 * registry, the pop-up layout, the standard types and the tools of a state can be steered from
 * outside. A test adjusts the registry through GetRegistry or fills one of the public optionals,
 * then runs the code under test against this same object. Refresh requests and list registrations
 * arrive through const methods, so what they leave behind is kept in mutable members.
 */
#pragma once
// A small editor environment over the default tool registry, with the pop-up layout, the
// standard element types and the tools of a state under the test's control, and a record
// of the calls the criteria list makes.
#include <functional>

#include "CriteriaSetEditorEnvironment.hpp"
#include "model/AttributeSet.hpp"
#include "model/Selection.hpp"
#include "model/ToolRegistry.hpp"
#include "project/TeamProject.hpp"
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"

namespace CriteriaListTests {

class TestEnvironment : public CriteriaSetEditor::ICriteriaSetEditorEnvironment {
public:
    TestEnvironment ();
    ~TestEnvironment () override;

    Tavi::Owner<PRJ::HotlinkTextContext> CreateHotlinkTextContext () const override;
    // Hands out the same object that GetRegistry exposes for writing, so whatever a test changes
    // there is what the list reads through this const view.
    const MirelElem::IToolRegistry& GetToolRegistry () const override { return *registry; }
    bool IsPlexaMode () const override { return false; }
    bool IsOwnershipTracked () const override { return false; }
    // Getters of this shape return the caller's own object. Since nothing is written to it, the
    // caller gets back the value it passed in.
    Tavi::Id& GetCurrentUserId (Tavi::Id& userId) const override { return userId; }
    bool CanReindexCriteriaSet (Tavi::Ref<FindAndSelect::NamedExpression>) const override { return true; }
    const EDB::Selection& GetSelection () const override { return selection; }
    Tavi::UInt32 GetSelectionDataIndex () const override { return 0; }
    // The ref comes back as passed: a caller that starts with an empty one finds that there is no
    // project, here and in the two similar getters below.
    Tavi::ConstRef<PRJ::Project>& GetProject (Tavi::ConstRef<PRJ::Project>& project) const override { return project; }
    Tavi::Ref<PRJ::Project>& GetProjectForModification (Tavi::Ref<PRJ::Project>& project) const override { return project; }
    Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& GetElementTypePopupLayout (
        Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>& layout, MirelEF::CriteriaEnvironmentState state,
        const Tavi::Guid& subElemEditMode) const override;
    Tavi::HashSet<MirelElem::ElemType>& GetStandardElemTypes (Tavi::HashSet<MirelElem::ElemType>& elemTypes) const override;
    // Leaves the owner untouched, so a caller that passes an empty one must cope with having no
    // evaluation settings.
    void CreateEvaluationSettings (Tavi::Owner<MirelEF::IEvaluationSettings>&, Tavi::Ref<EDB::GeneralElem>,
                                   MirelEF::CriteriaEnvironmentType) const override {}
    Tavi::UniString& GetFontSizeUnitText (Tavi::UniString& text) const override { return text = "pt"; }
    bool GetToolInfo (const MirelElem::Tool& tool, MirelElem::ToolInfo& info) const override;
    bool IsLibraryPartUsable (const PRJ::LibraryPart&) const override { return true; }
    bool HasGeneralLayerText () const override { return false; }
    Tavi::ConstRef<PRJ::Project>& GetModelProject (Tavi::ConstRef<PRJ::Project>& project) const override { return project; }
    const ADB::AttributeAccess* GetAttributeAccess () const override { return &attributeAccess; }
    Tavi::UniString& GetGeneralLayerText (Tavi::UniString& text) const override { return text; }
    const Property::ViewSetting& GetViewSetting () const override;
    // Reports an error and leaves the name buffer as it was, so a caller never gets a name from
    // this dialog.
    Tavi::GSErrCode InvokeNameDialog (char*, Tavi::USize, const Tavi::Array<MirelElem::Tool>&, bool, bool) const override { return Tavi::Error; }
    void RequestQuickRefreshFromEventLoop (CriteriaSetEditor::CriteriaList& criteriaList) const override;
    void RegisterCriteriaList (CriteriaSetEditor::CriteriaList& criteriaList) const override;
    EDB::ElemPartRef& GetLastSelectedNeig (EDB::ElemPartRef& neig) const override { return neig; }
    void HandOverExpression (Tavi::Owner<MirelEF::CriterionExpression>) const override {}
    Tavi::Int32 GetPublicContainerState (bool) const override { return 0; }
    bool IsSharedContainerAvailable (bool) const override { return true; }
    // Creates nothing, like the two factories after it: an empty owner stays empty, which puts
    // callers in the situation of having no such helper.
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& CreatePlexaHandler (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler>& handler) const override { return handler; }
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& CreateCommandExecutor (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartCommandExecutor>& executor) const override { return executor; }
    Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& CreatePaletteRefresher (
        Tavi::Owner<CriteriaSetEditor::CriteriaSetTabPagePartFindAndSelectPaletteRefresher>& refresher) const override { return refresher; }
    bool GetStoryName (const PRJ::Project&, Tavi::Int16, Tavi::UniString&) const override { return false; }
    void GetToolsOfState (Tavi::Array<MirelElem::Tool>& tools, MirelEF::CriteriaEnvironmentState state,
                          const Tavi::Guid& subElemEditMode) const override;
    Tavi::UniString GetHostResourceString (Tavi::Int32, Tavi::Int32) const override { return {}; }
    const PRJ::PlexaUserAttributes& GetPlexaUserAttributes () const override { return plexaUser; }
    FindAndSelect::ICriteriaIFCCallbackInterface* GetIFCCallbackInterface () const override { return nullptr; }
    void OnCriteriaRegistryInit () const override {}
    Tavi::Owner<Property::UIDataQuery>& GetUIDataQuery (Tavi::Owner<Property::UIDataQuery>& query) const override { return query; }

    // ---- test controls ----
    MirelElem::ToolRegistry& GetRegistry () { return *registry; }
    ADB::AttributeSet& GetAttributeSet () { return attributeSet; }
    // The tool of a built-in class's base type.
    MirelElem::Tool ToolOf (const Tavi::Guid& classGuid) const;
    MirelElem::ElemType BaseType (const Tavi::Guid& classGuid) const { return MirelElem::ElemType (classGuid, 0); }

    // Replace what the environment answers; unset means the registry's own answer.
    Tavi::Optional<Tavi::Array<CriteriaSetEditor::ElementTypePopupListItem>> layout;
    // Being optional keeps "not replaced" apart from "replaced by an empty set"; a test that wants
    // no standard types must assign an empty set, not leave this unset.
    Tavi::Optional<Tavi::HashSet<MirelElem::ElemType>> standardTypes;
    Tavi::Optional<Tavi::Array<MirelElem::Tool>> toolsOfState;
    Tavi::HashSet<MirelElem::Tool> toolsWithoutInfo;

    // Calls seen.
    mutable int quickRefreshRequests = 0;
    // Mutable because the interface declares the notifying methods const; the same holds for the
    // refresh counter and the pending list.
    mutable int registeredLists = 0;
    // Runs requested quick refreshes from the toolkit's event loop when true; otherwise they
    // wait for RunPendingQuickRefreshes.
    bool postQuickRefreshes = true;
    // Matters when postQuickRefreshes is false: the test then decides at which point the waiting
    // refreshes happen.
    void RunPendingQuickRefreshes ();

private:
    Tavi::Owner<MirelElem::ToolRegistry> registry;
    EDB::Selection selection;
    ADB::AttributeSet attributeSet;
    ADB::AttributeAccess attributeAccess;
    PRJ::PlexaUserAttributes plexaUser;
    // Bare pointers that do not keep their lists alive, so a list has to outlive any refresh still
    // waiting for it.
    mutable Tavi::Array<CriteriaSetEditor::CriteriaList*> pendingQuickRefreshes;
};

}  // namespace CriteriaListTests
