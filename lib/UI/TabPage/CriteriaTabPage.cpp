/*
 * Implements the tab page that hosts a criteria list and, for some environment types, a strip
 * above it for choosing stored criteria sets. The page forwards expression calls to the list part
 * and passes the list's change notices on to its own observers. List-only types show their list
 * from construction on; for the others everything stays hidden until the first idle event, which
 * makes room for the strip and shows both. The factory at the end fixes the environment type and
 * the parent dialog's height behaviour for each kind of page.
 */
#include "UI/TabPage/CriteriaTabPage.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/ListConversion.hpp"
#include "engine/CriterionExpression.hpp"

namespace OrvanUserInterface {

ICriteriaPageObserver::~ICriteriaPageObserver () = default;
ICriteriaPageFactory::~ICriteriaPageFactory () = default;

ICriteriaPage::ICriteriaPage (const DG::TabControl& tabControl, DG::Int16 tabIndex, DG::ResModule module, DG::Int32 resourceId)
    : DG::TabPage (tabControl, tabIndex, module, resourceId)
{
}

ICriteriaPage::~ICriteriaPage () = default;

void ICriteriaPage::NotifyContentChanged ()
{
    pageObservers.NotifyAll ([] (ICriteriaPageObserver& observer) { observer.CriteriaPageContentChanged (); });
}

}  // namespace OrvanUserInterface

namespace CriteriaSetEditor {

namespace {

// The types that show only the list and its controls.
bool IsListOnlyType (MirelEF::CriteriaEnvironmentType type)
{
    // Of the types the factory uses, only 3 is not in this list and gets the strip. A new type
    // counts as one with a strip unless it is added here.
    return type == 2 || type == 4 || type == 5 || type == 6 || type == 8;
}

}  // namespace

// The set part is given the list part, so the class must declare listPart before setPart: members
// are built in declaration order, not in the order written here.
CriteriaTabPage::CriteriaTabPage (const DG::TabControl& tabControl, const ICriteriaSetEditorEnvironment& environment,
                                  MirelEF::CriteriaEnvironmentType environmentType, ParentDialogType parentDialogType)
    : ICriteriaPage (tabControl, 1, MirelElemFilterUI::GetLibResModule (), ResourceId),
      parentDialogType (parentDialogType),
      environmentType (environmentType),
      listPart (*this, environment, environmentType),
      separator (*this, SeparatorId),
      setPart (*this, environment, environmentType, listPart)
{
    Attach (static_cast<DG::PanelObserver&> (setPart));
    Attach (static_cast<DG::PanelObserver&> (listPart));
    Attach (static_cast<DG::PanelObserver&> (*this));
    // List changes arrive in ListContentChanged, which notifies the page's own observers.
    listPart.AttachObserver (*this);

    separator.Hide ();
    // The strip starts hidden for every type. For types that will get it the list is hidden as
    // well, so that it does not appear at one place and then jump when PanelIdle lays out the
    // page.
    setPart.HideCriteriaSetElements ();
    if (IsListOnlyType (environmentType))
        listPart.ShowCriteriaListElements ();
    else
        listPart.HideCriteriaListElements ();
    if (GetParentDialog () != nullptr)
        EnableIdleEvent (false);
}

CriteriaTabPage::~CriteriaTabPage ()
{
    // The destructor body runs before the members are destroyed, so both parts still exist while
    // they are detached. Every Attach in the constructor needs its counterpart here.
    Detach (static_cast<DG::PanelObserver&> (setPart));
    Detach (static_cast<DG::PanelObserver&> (listPart));
    Detach (static_cast<DG::PanelObserver&> (*this));
    listPart.DetachObserver (*this);
}

Tavi::Owner<MirelEF::CriterionExpression> CriteriaTabPage::GetCriterionExpression () const { return listPart.GetCriterionExpression (); }
void CriteriaTabPage::SetCriterionExpression (const MirelEF::CriterionExpression* expression) { listPart.SetCriterionExpression (expression); }
void CriteriaTabPage::ClearCriterionExpression () { listPart.GetCriteriaList ().ClearListItems (); }
bool CriteriaTabPage::CriterionExpressionChanged () { return listPart.CriterionExpressionChanged (); }
Tavi::UniString CriteriaTabPage::GetCriterionExpressionDisplayString () const { return GetListDisplayString (listPart.GetCriteriaList ()); }
void CriteriaTabPage::EnableTabPageItems () { listPart.EnableTabPageItems (); }
void CriteriaTabPage::DisableTabPageItems () { listPart.DisableTabPageItems (); }

bool CriteriaTabPage::NeedToShowCriteriaSet () const { return !IsListOnlyType (environmentType); }

// The changes are relative and not guarded, so a second call without HideCriteriaSet in between
// would shift the list again. A page in a fixed-height dialog keeps its height, and the strip's
// room comes out of the list.
void CriteriaTabPage::ShowCriteriaSet ()
{
    if (parentDialogType != FixedHeightParentDialog)
        SetClientHeight (GetClientHeight () + StripHeight);
    CriteriaList& list = listPart.GetCriteriaList ();
    // Shrinking and moving by the same amount keeps the bottom edge in place. With a strip of 30,
    // a list at top 10 and height 200 goes to top 40 and height 170, and still ends at 210.
    list.Resize (0, -StripHeight);
    separator.Show ();
    setPart.ShowCriteriaSetElements ();
    list.Move (0, StripHeight);
}

// Undoes ShowCriteriaSet step by step. It leaves criteriaSetShown alone, so a later idle event
// does not bring the strip back.
void CriteriaTabPage::HideCriteriaSet ()
{
    separator.Hide ();
    setPart.HideCriteriaSetElements ();
    CriteriaList& list = listPart.GetCriteriaList ();
    list.Resize (0, StripHeight);
    list.Move (0, -StripHeight);
    if (parentDialogType != FixedHeightParentDialog)
        SetClientHeight (GetClientHeight () - StripHeight);
}

void CriteriaTabPage::PanelIdle (const DG::PanelIdleEvent&)
{
    // Idle events keep coming, so the flag limits the relative layout change below to one run.
    if (criteriaSetShown || IsListOnlyType (environmentType))
        return;
    ShowCriteriaSet ();
    listPart.ShowCriteriaListElements ();
    listPart.GetCriteriaList ().SetFocusOnListBox ();
    criteriaSetShown = true;
}

// Only the width follows the page; the separator's height is fixed.
void CriteriaTabPage::PanelResized (const DG::PanelResizeEvent& ev) { separator.Resize (ev.GetHorizontalChange (), 0); }

void CriteriaTabPage::ListContentChanged () { NotifyContentChanged (); }

// ---- factory --------------------------------------------------------------------------------

CriteriaTabPageFactory::~CriteriaTabPageFactory () = default;

namespace {

Tavi::Owner<OrvanUserInterface::ICriteriaPage> MakePage (const DG::TabControl& tabControl, const ICriteriaSetEditorEnvironment& environment,
                                                         Tavi::Int32 type, CriteriaTabPage::ParentDialogType parent)
{
    // The plain number becomes the environment type here, and the page is handed over as its
    // interface, owned by the caller.
    return std::make_unique<CriteriaTabPage> (tabControl, environment, MirelEF::CriteriaEnvironmentType (type), parent);
}

}  // namespace

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateVisualOverrideTabPage (const DG::TabControl& tabControl)
{
    return MakePage (tabControl, environment, 2, CriteriaTabPage::FixedHeightParentDialog);
}

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateCollisionDetectionTabPage (const DG::TabControl& tabControl)
{
    // The only page made here with a set strip. Its dialog has a fixed height, so the list gives
    // up the room when the strip appears.
    return MakePage (tabControl, environment, 3, CriteriaTabPage::FixedHeightParentDialog);
}

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateNotificationTabPage (const DG::TabControl& tabControl)
{
    return MakePage (tabControl, environment, 4, CriteriaTabPage::FixedHeightParentDialog);
}

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateCompare3DTabPage (const DG::TabControl& tabControl)
{
    // Type 5 is list-only, so PanelIdle never adds the strip; the growing parent matters only if
    // ShowCriteriaSet or HideCriteriaSet is called directly.
    return MakePage (tabControl, environment, 5, CriteriaTabPage::GrowingParentDialog);
}

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateAMGenerationRulesTabPage (const DG::TabControl& tabControl)
{
    return MakePage (tabControl, environment, 6, CriteriaTabPage::GrowingParentDialog);
}

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CriteriaTabPageFactory::CreateFloorPlanDisplayOverrideTabPage (const DG::TabControl& tabControl)
{
    return MakePage (tabControl, environment, 8, CriteriaTabPage::FixedHeightParentDialog);
}

}  // namespace CriteriaSetEditor
