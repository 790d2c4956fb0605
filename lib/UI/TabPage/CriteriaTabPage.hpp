/*
 * Joins a criteria list part and a stored sets part into one page that a host dialog can hold. The
 * host passes criteria in and out through the ICriteriaPage overrides, while idle, resize and list
 * change events arrive through the two observer bases. The page holds both parts and the separator
 * as members, so they live exactly as long as it does. The factory hands one shared environment
 * reference on to its page building and gives each finished page to the caller.
 */
#pragma once
// The criteria tab page the host puts into its dialogs: the stored criteria sets strip
// (shown on the first idle event for the types that have it) above a separator, and the
// criteria list with its controls. CriteriaTabPageFactory builds the pages of the six
// dialogs the host names.
#include "UI/TabPage/CriteriaListTabPagePart.hpp"
#include "UI/TabPage/CriteriaSetTabPagePart.hpp"
#include "UI/TabPage/ICriteriaPage.hpp"
#include "toolkit/StaticItems.hpp"

namespace CriteriaSetEditor {

class CriteriaTabPage : public OrvanUserInterface::ICriteriaPage, public DG::PanelObserver, public CriteriaListTabPagePartObserver {
public:
    // 1 keeps the page's height when the strip is shown or hidden.
    enum ParentDialogType : Tavi::Int32 { GrowingParentDialog = 0, FixedHeightParentDialog = 1 };
    static constexpr Tavi::Int32 ResourceId = 5205;
    static constexpr Tavi::Int16 SeparatorId = 4;
    static constexpr Tavi::Int32 StripHeight = 40;

    CriteriaTabPage (const DG::TabControl& tabControl, const ICriteriaSetEditorEnvironment& environment,
                     MirelEF::CriteriaEnvironmentType environmentType, ParentDialogType parentDialogType);
    ~CriteriaTabPage () override;

    Tavi::Owner<MirelEF::CriterionExpression> GetCriterionExpression () const override;
    void SetCriterionExpression (const MirelEF::CriterionExpression* expression) override;
    void ClearCriterionExpression () override;
    bool CriterionExpressionChanged () override;
    Tavi::UniString GetCriterionExpressionDisplayString () const override;
    void EnableTabPageItems () override;
    void DisableTabPageItems () override;

    // This accessor and the three below return references into the page's own members, so they
    // must not be kept after the page is destroyed.
    CriteriaList& GetCriteriaList () { return listPart.GetCriteriaList (); }
    CriteriaListTabPagePart& GetListPart () { return listPart; }
    CriteriaSetTabPagePart& GetSetPart () { return setPart; }
    DG::Separator& GetSeparator () { return separator; }
    bool NeedToShowCriteriaSet () const;
    // Reads the stored flag and does not consult NeedToShowCriteriaSet, so for a type that has the
    // strip the two differ until the strip is actually shown.
    bool IsCriteriaSetShown () const { return criteriaSetShown; }
    void ShowCriteriaSet ();
    void HideCriteriaSet ();
    void ReloadList () { setPart.ReloadList (); }
    void StoreActualExpression () { setPart.StoreActualExpression (); }

    void PanelIdle (const DG::PanelIdleEvent& ev) override;
    void PanelResized (const DG::PanelResizeEvent& ev) override;
    void ListContentChanged () override;

private:
    ParentDialogType                 parentDialogType;
    // Starts false, so the strip counts as hidden right after construction, whatever the
    // environment type.
    bool                             criteriaSetShown = false;
    MirelEF::CriteriaEnvironmentType environmentType;
    // Members are built in the order declared and destroyed in reverse, so the list part exists
    // before the set part is built and outlives it.
    CriteriaListTabPagePart          listPart;
    DG::Separator                    separator;
    CriteriaSetTabPagePart           setPart;
};

class CriteriaTabPageFactory : public OrvanUserInterface::ICriteriaPageFactory {
public:
    explicit CriteriaTabPageFactory (const ICriteriaSetEditorEnvironment& environment) : environment (environment) {}
    ~CriteriaTabPageFactory () override;

    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateVisualOverrideTabPage (const DG::TabControl& tabControl) override;
    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateCollisionDetectionTabPage (const DG::TabControl& tabControl) override;
    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateNotificationTabPage (const DG::TabControl& tabControl) override;
    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateCompare3DTabPage (const DG::TabControl& tabControl) override;
    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateAMGenerationRulesTabPage (const DG::TabControl& tabControl) override;
    Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateFloorPlanDisplayOverrideTabPage (const DG::TabControl& tabControl) override;

private:
    // Held by reference and not owned, so the environment has to outlive the factory.
    const ICriteriaSetEditorEnvironment& environment;
};

}  // namespace CriteriaSetEditor
