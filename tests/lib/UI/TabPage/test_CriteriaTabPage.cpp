// The criteria tab page as the host shows it: which types show the stored sets strip and
// when, how the page's height follows the parent dialog, which controls each type offers.
#include "TabPageFixture.hpp"

#include "toolkit/Snapshot.hpp"

using namespace CriteriaSetEditor;
using namespace TabPageTests;

// The page is built with type 3 and opened twice, once per parent dialog type. The strip needs 40
// units of height in both cases; a growing parent adds them to the page, while a fixed-height
// parent leaves the client height alone and the list starts 40 lower inside the same space.
TEST_F (CriteriaTabPageTest, StripComesOnTheFirstIdleEventAndGrowsThePageOnlyForParentType0)
{
    const struct {
        CriteriaTabPage::ParentDialogType parent;
        Tavi::Int32 growth;
    } cases[] = { { CriteriaTabPage::GrowingParentDialog, 40 }, { CriteriaTabPage::FixedHeightParentDialog, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.parent);
        PageHost other (environment);
        other.page = std::make_unique<CriteriaTabPage> (other.tabs, environment.Get (), MirelEF::CriteriaEnvironmentType (3), c.parent);
        CriteriaTabPage& page = *other.page;
        // The baselines are taken before the dialog opens, because opening already runs the idle
        // round that brings up the strip. Measured later, they would contain the 40 units and the
        // differences checked below would be zero.
        const Tavi::Int32 height = page.GetClientHeight ();
        const Tavi::Int32 listTop = page.GetCriteriaList ().GetListItem ().GetRect ().GetTop ();
        const Tavi::Int32 listHeight = page.GetCriteriaList ().GetListItem ().GetHeight ();
        EXPECT_FALSE (page.GetSetPart ().GetCriteriaSetPopUp ().IsVisible ());
        EXPECT_FALSE (page.GetListPart ().GetAddSplitButton ().IsVisible ());   // type 3 waits for the idle event

        driver.Open (other.dialog);    // opening is followed by an idle round
        EXPECT_TRUE (page.IsCriteriaSetShown ());
        EXPECT_TRUE (page.GetSetPart ().GetCriteriaSetPopUp ().IsVisible ());
        EXPECT_TRUE (page.GetSetPart ().GetMoreOptionsMenu ().IsVisible ());
        EXPECT_TRUE (page.GetSeparator ().IsVisible ());
        EXPECT_EQ (page.GetClientHeight (), height + c.growth);
        EXPECT_EQ (page.GetCriteriaList ().GetListItem ().GetRect ().GetTop (), listTop + 40);
        EXPECT_EQ (page.GetCriteriaList ().GetListItem ().GetHeight (), listHeight - 40);
        EXPECT_TRUE (page.GetListPart ().GetAddSplitButton ().IsVisible ());
        EXPECT_FALSE (page.GetListPart ().GetAddPushCheck ().IsVisible ());
        EXPECT_TRUE (page.GetCriteriaList ().IsListBoxFocused ());

        // The strip must be laid out once only. If a later idle event applied the shift again, the
        // growing page would stand at height + 80 and the list at listTop + 80.
        driver.Idle ();    // later idle events change nothing
        EXPECT_EQ (page.GetClientHeight (), height + c.growth);
        EXPECT_EQ (page.GetCriteriaList ().GetListItem ().GetRect ().GetTop (), listTop + 40);
        driver.Close (other.dialog);
    }
}

// Five factory methods are run through the same checks. Their pages keep their height after the
// idle round, which ties the missing strip to the missing growth: no space is reserved for a strip
// that stays hidden.
TEST_F (CriteriaTabPageTest, FactoryPagesOfListOnlyTypesShowThePushCheckAndNoStrip)
{
    CriteriaTabPageFactory factory (environment.Get ());
    using Create = Tavi::Owner<OrvanUserInterface::ICriteriaPage> (CriteriaTabPageFactory::*) (const DG::TabControl&);
    // Pointers to member functions let one loop call different factory methods. The number is the
    // environment type that the created page's list has to report; the two flags say whether the
    // hand-over and the parameters-from-selection buttons are visible. Only type 4 has both.
    const struct {
        Create create;
        int type;
        bool handOver;
        bool fromSelection;
    } cases[] = {
        { &CriteriaTabPageFactory::CreateVisualOverrideTabPage, 2, false, false },
        { &CriteriaTabPageFactory::CreateNotificationTabPage, 4, true, true },
        { &CriteriaTabPageFactory::CreateCompare3DTabPage, 5, false, false },
        { &CriteriaTabPageFactory::CreateAMGenerationRulesTabPage, 6, false, false },
        { &CriteriaTabPageFactory::CreateFloorPlanDisplayOverrideTabPage, 8, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.type);
        PageHost other (environment);
        Tavi::Owner<OrvanUserInterface::ICriteriaPage> created = (factory.*c.create) (other.tabs);
        // The factory returns the interface, but the checks need the concrete page. A cast to a
        // reference throws std::bad_cast when the class is another one, so no null check follows.
        auto& page = dynamic_cast<CriteriaTabPage&> (*created);
        EXPECT_EQ (page.GetCriteriaList ().GetCriteriaEnvironmentType (), c.type);
        const Tavi::Int32 height = page.GetClientHeight ();
        driver.Open (other.dialog);
        EXPECT_FALSE (page.NeedToShowCriteriaSet ());
        EXPECT_FALSE (page.IsCriteriaSetShown ());
        EXPECT_FALSE (page.GetSetPart ().GetCriteriaSetPopUp ().IsVisible ());
        EXPECT_FALSE (page.GetSeparator ().IsVisible ());
        EXPECT_EQ (page.GetClientHeight (), height);
        CriteriaListTabPagePart& part = page.GetListPart ();
        EXPECT_TRUE (part.GetAddPushCheck ().IsVisible ());
        EXPECT_FALSE (part.GetAddSplitButton ().IsVisible ());
        EXPECT_TRUE (part.GetRemoveButton ().IsVisible ());
        EXPECT_EQ (part.GetHandOverButton ().IsVisible (), c.handOver);
        EXPECT_EQ (part.GetParametersFromSelectionButton ().IsVisible (), c.fromSelection);
        EXPECT_FALSE (part.GetPickUpPushCheck ().IsVisible ());
        driver.Close (other.dialog);
        // The reference `page` points into the object released here, so nothing may use it after
        // this line.
        created.reset ();
    }
    // The counterpart to the loop: a page from the same factory that does want the strip. This
    // shows that the answer depends on the page's type and not on being built by the factory. The
    // question needs no opened dialog.
    PageHost collision (environment);
    auto page = factory.CreateCollisionDetectionTabPage (collision.tabs);
    EXPECT_TRUE (dynamic_cast<CriteriaTabPage&> (*page).NeedToShowCriteriaSet ());
}

TEST_F (CriteriaTabPageTest, TheSubElementContextOffersPickUpAndParametersFromTheSelection)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType0);
    CriteriaListTabPagePart& part = page.GetListPart ();
    EXPECT_TRUE (page.IsCriteriaSetShown ());
    EXPECT_TRUE (part.GetPickUpPushCheck ().IsVisible ());
    EXPECT_TRUE (part.GetParametersFromSelectionButton ().IsVisible ());
    EXPECT_FALSE (part.GetHandOverButton ().IsVisible ());
    EXPECT_TRUE (part.GetAddSplitButton ().IsVisible ());

    // The pick-up state is read through the class, not through this list, so it outlives the page.
    // Toggling twice checks that it follows the button in both directions and leaves the button as
    // it was found, so that later tests do not inherit a changed state.
    driver.Toggle (part.GetPickUpPushCheck ());
    EXPECT_EQ (CriteriaList::IsPickUpChecked (), part.GetPickUpPushCheck ().IsChecked ());
    driver.Toggle (part.GetPickUpPushCheck ());
    EXPECT_EQ (CriteriaList::IsPickUpChecked (), part.GetPickUpPushCheck ().IsChecked ());
}

// Two ways of learning about a change are checked side by side: the observer is called when the
// content changes, while CriterionExpressionChanged is polled and resets itself when it answers.
TEST_F (CriteriaTabPageTest, ContentChangesReachThePagesObserversAndAreAnsweredOnce)
{
    struct Recorder : OrvanUserInterface::ICriteriaPageObserver {
        int changes = 0;
        void CriteriaPageContentChanged () override { ++changes; }
    } recorder;
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    page.AttachPageObserver (recorder);
    EXPECT_FALSE (page.CriterionExpressionChanged ());
    ChooseWalls (page);
    // One choice by the user may raise more than one notification, so only a lower bound is
    // checked.
    EXPECT_GE (recorder.changes, 1);
    // Asking consumes the answer: the first call after the change gives true, the second false. A
    // caller that needs the result twice has to keep it.
    EXPECT_TRUE (page.CriterionExpressionChanged ());
    EXPECT_FALSE (page.CriterionExpressionChanged ());
    const Tavi::Owner<MirelEF::CriterionExpression> expression = page.GetCriterionExpression ();
    EXPECT_NE (expression, nullptr);
    // The recorder is a local object while the page belongs to the fixture's host, so it must be
    // detached before the test body ends; otherwise the page would keep a reference to a destroyed
    // observer.
    page.DetachPageObserver (recorder);
}

TEST_F (CriteriaTabPageTest, HandOverGivesTheListsExpressionToTheHost)
{
    CriteriaTabPageFactory factory (environment.Get ());
    // A notification page is used because its type is one that shows the hand-over button.
    auto page = factory.CreateNotificationTabPage (host.tabs);
    driver.Open (host.dialog);
    auto& criteriaPage = dynamic_cast<CriteriaTabPage&> (*page);
    // This page comes straight from the factory and not through host.Open, so the test sets up the
    // list box itself before it chooses anything.
    criteriaPage.GetCriteriaList ().InitListBox ();
    ChooseWalls (criteriaPage);
    driver.PressButton (criteriaPage.GetListPart ().GetHandOverButton ());
    ASSERT_EQ (environment.Get ().GetHandedOverExpressions ().size (), 1u);
    // The page still has an expression of its own after the hand-over, so giving one to the host
    // does not empty the list.
    const Tavi::Owner<MirelEF::CriterionExpression> own = criteriaPage.GetCriterionExpression ();
    ASSERT_NE (own, nullptr);
    EXPECT_NE (environment.Get ().GetHandedOverExpressions ()[0]->GetCriterion (), nullptr);
    driver.Close (host.dialog);
}

TEST_F (CriteriaTabPageTest, SnapshotShowsTheStripAndTheList)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    const DG::SnapshotNode snapshot = driver.Snapshot (host.dialog);
    const DG::SnapshotNode* popUp = snapshot.Find ("PopUp", CriteriaSetTabPagePart::CriteriaSetPopUpId);
    ASSERT_NE (popUp, nullptr);
    EXPECT_FALSE (popUp->Get ("visible").has_value ());    // only hidden items say so
    EXPECT_NE (snapshot.Find ("SplitButton", CriteriaListTabPagePart::AddSplitButtonId), nullptr);
}

TEST_F (CriteriaTabPageTest, ResizingMovesAndWidensEachPartsItems)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    struct Watched {
        const char* name;
        DG::Item& item;
        DG::Rect before;
        Tavi::Int32 dx, dy, dw, dh;
    };
    // The rectangle is copied when the entry is built, while the item is held by reference. The
    // table therefore has to be filled before the resize; afterwards w.item gives the new position
    // and w.before the old one.
    const auto watch = [] (const char* name, DG::Item& item, Tavi::Int32 dx, Tavi::Int32 dy, Tavi::Int32 dw, Tavi::Int32 dh) {
        return Watched { name, item, item.GetRect (), dx, dy, dw, dh };
    };
    CriteriaListTabPagePart& list = page.GetListPart ();
    // The four numbers are the expected changes of left, top, width and height for a resize by 30
    // and 20. The list takes up both and becomes 30 wider and 20 higher; the buttons keep their
    // size and move, the split button by (0, 20) and the pick-up button by (30, 20).
    const Watched watched[] = {
        watch ("separator", page.GetSeparator (), 0, 0, 30, 0),
        watch ("pop-up", SetPart ().GetCriteriaSetPopUp (), 0, 0, 30, 0),
        watch ("menu", SetPart ().GetMoreOptionsMenu (), 30, 0, 0, 0),
        watch ("list", page.GetCriteriaList ().GetListItem (), 0, 0, 30, 20),
        watch ("split button", list.GetAddSplitButton (), 0, 20, 0, 0),
        watch ("remove", list.GetRemoveButton (), 0, 20, 0, 0),
        watch ("pick-up", list.GetPickUpPushCheck (), 30, 20, 0, 0),
        watch ("hand-over", list.GetHandOverButton (), 30, 20, 0, 0),
    };
    driver.Resize (page, 30, 20);
    for (const Watched& w : watched) {
        SCOPED_TRACE (w.name);
        const DG::Rect now = w.item.GetRect ();
        EXPECT_EQ (now.GetLeft (), w.before.GetLeft () + w.dx);
        EXPECT_EQ (now.GetTop (), w.before.GetTop () + w.dy);
        EXPECT_EQ (now.GetWidth (), w.before.GetWidth () + w.dw);
        EXPECT_EQ (now.GetHeight (), w.before.GetHeight () + w.dh);
    }
}

TEST_F (CriteriaTabPageTest, AHostPageOfType7StartsWithItsElementTypeRowAndLoadsNoSet)
{
    // The set is stored before the page opens, so the pop-up could have loaded it. The last check
    // finds its entry in the pop-up, which shows that the empty selection does not come from an
    // empty list.
    AddSet (false, "Walls", Me ());
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType7);
    EXPECT_TRUE (page.IsCriteriaSetShown ());
    ASSERT_EQ (page.GetCriteriaList ().GetListItem ().GetItemCount (), 1);
    EXPECT_EQ (page.GetCriteriaList ().GetListItem ().GetTabItemText (1, 1), "Element Type");
    EXPECT_EQ (SetPart ().GetCriteriaSetPopUp ().GetSelectedItem (), 0);    // no reload on opening
    EXPECT_NE (FindSetEntry (" Walls"), 0);
}

TEST_F (CriteriaTabPageTest, DisablingThePageItemsStopsTheUserAndEnablingSelectsTheFirstRow)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    DG::SingleSelListBox& lines = page.GetCriteriaList ().GetListItem ();
    // A line is selected first so that the loss of the selection is visible: disabling takes it
    // from 1 to 0, which means no line, and enabling brings it back to 1.
    driver.SelectListBoxLine (lines, 1);
    page.DisableTabPageItems ();
    EXPECT_FALSE (lines.IsEnabled ());
    EXPECT_FALSE (page.GetListPart ().GetAddSplitButton ().IsEnabled ());
    EXPECT_FALSE (page.GetListPart ().GetRemoveButton ().IsEnabled ());
    EXPECT_EQ (lines.GetSelectedItem (), 0);
    // The driver acts as the user would and refuses a disabled control by throwing, so the click
    // does not reach the page.
    EXPECT_THROW (driver.ClickSplitButton (page.GetListPart ().GetAddSplitButton ()), DG::Testing::DriverException);
    page.EnableTabPageItems ();
    EXPECT_TRUE (lines.IsEnabled ());
    EXPECT_TRUE (page.GetListPart ().GetAddSplitButton ().IsEnabled ());
    EXPECT_EQ (lines.GetSelectedItem (), 1);
}
