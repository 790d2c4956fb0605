// The list half of the tab page: the add pop-up and the chooser, the remove hot key, the
// external observers.
#include "TabPageFixture.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/GeneralElem.hpp"
#include "model/Selection.hpp"

using namespace CriteriaSetEditor;
using namespace TabPageTests;

namespace {

// Expands the closed groups when asked, chooses the attribute when asked,
// and records whether the group was expanded when the chooser opened.
void AnswerChooser (DG::Testing::Driver& driver, bool expand, bool choose, bool& wasExpanded, std::string chosenName = "Wall Thing")
{
    // The handler runs later, while the chooser is open, and writes through the reference. The
    // caller's flag must live until then and holds a result only after the chooser has been
    // answered.
    driver.AnswerNextDialog<UD::MultiItemSelectionDialog> ([&driver, expand, choose, &wasExpanded, chosenName] (UD::MultiItemSelectionDialog& dialog) {
        wasExpanded = false;
        // The data the dialog shows is the part's: find the wall attribute in it.
        DG::SingleSelListBox& available = dialog.GetAvailableList ();
        // Rows of a closed group are not in the list, so finding the wall attribute means that its
        // group is open. This has to run before the groups are expanded below, or the answer would
        // always be yes.
        for (Tavi::Int16 line = 1; line <= available.GetItemCount (); ++line)
            if (available.GetTabItemText (line, 1).ToUtf8 ().find ("Wall Thing") != std::string::npos)
                wasExpanded = true;
        // Opens every closed group, one double click each.
        for (Tavi::Int16 line = 1; expand && line <= available.GetItemCount (); ++line)
            if (available.GetTabItemText (line, 1).ToUtf8 ().find ("+ ") == 0)
                driver.DoubleClickListBoxCell (available, line, 1);
        if (choose) {
            // Names are trimmed before comparing, and the search stops at the first match since
            // adding may change the list. Without a match OK is still pressed and no row is added,
            // which the callers notice from their row count.
            for (Tavi::Int16 line = 1; line <= available.GetItemCount (); ++line)
                if (available.GetTabItemText (line, 1).Trimmed ().ToUtf8 () == chosenName) {
                    driver.SelectListBoxLine (available, line);
                    driver.PressButton (dialog.GetAddButton ());
                    break;
                }
            driver.PressButton (dialog.GetOKButton ());
        } else {
            driver.PressButton (dialog.GetCancelButton ());
        }
    });
}

}  // namespace

TEST_F (CriteriaTabPageTest, TheChooserAddsRowsAndRemembersExpandedGroupsAcrossPages)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (page);
    bool wasExpanded = true;
    // Expands the groups but then cancels: the expansion has to be remembered even though the
    // choice is thrown away.
    AnswerChooser (driver, true, false, wasExpanded);
    driver.ClickSplitButton (page.GetListPart ().GetAddSplitButton ());
    EXPECT_EQ (page.GetCriteriaList ().GetListItem ().GetItemCount (), 1);    // cancelled: nothing added
    // Proves that the chooser really opened. The unchanged row count alone would also hold if the
    // click had done nothing.
    driver.ExpectNoPendingAnswers ();

    // A second dialog over the same environment, while the first page is still open.
    PageHost other (environment, "Other");
    CriteriaTabPage& otherPage = other.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (otherPage);
    // Nothing is expanded this time, so the attribute can be found and added only if its group is
    // already open.
    AnswerChooser (driver, false, true, wasExpanded);
    // Uses the first entry of the button's menu, where the first page used the button itself. Both
    // lead to the chooser.
    driver.ChooseSplitButtonItem (otherPage.GetListPart ().GetAddSplitButton (), 1);
    EXPECT_TRUE (wasExpanded);    // expanded in the first page's chooser
    CriteriaList& list = otherPage.GetCriteriaList ();
    // The element type row plus the added one.
    ASSERT_EQ (list.GetListItem ().GetItemCount (), 2);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (2, NameColumn), "Wall Thing");
    EXPECT_EQ (list.GetListItem ().GetSelectedItem (), 2);
    EXPECT_TRUE (otherPage.GetListPart ().GetRemoveButton ().IsEnabled ());
    EXPECT_TRUE (otherPage.GetSetPart ().HasCustomEntry ());    // an addition is an edit
    // TearDown closes only the fixture's own host.
    other.ClosePage ();
}

TEST_F (CriteriaTabPageTest, TheChooserOffersTheProjectsPropertiesAndAddsPropertyRows)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (page);
    bool wasExpanded = false;
    // "Name" comes from the project's properties, unlike "Wall Thing", which the fixture registers
    // as an attribute.
    AnswerChooser (driver, true, true, wasExpanded, "Name");
    driver.ClickSplitButton (page.GetListPart ().GetAddSplitButton ());
    driver.ExpectNoPendingAnswers ();
    CriteriaList& list = page.GetCriteriaList ();
    ASSERT_EQ (list.GetListItem ().GetItemCount (), 2);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (2, NameColumn), "Name");
    const Tavi::Owner<MirelEF::CriterionExpression> expression = page.GetCriterionExpression ();
    ASSERT_NE (expression, nullptr);
}

TEST_F (CriteriaTabPageTest, ThePushCheckOpensTheChooserAndIsUncheckedAfterwards)
{
    CriteriaTabPageFactory factory (environment.Get ());
    // This page belongs to the test and not to the host, so host.page stays null and the fixture's
    // Page and SetPart must not be used here.
    auto page = factory.CreateVisualOverrideTabPage (host.tabs);
    driver.Open (host.dialog);
    // The cast to a reference throws if the factory returns another kind of page, which ends the
    // test at this point.
    auto& criteriaPage = dynamic_cast<CriteriaTabPage&> (*page);
    criteriaPage.GetCriteriaList ().InitListBox ();
    ChooseWalls (criteriaPage);
    bool wasExpanded = false;
    AnswerChooser (driver, true, true, wasExpanded);
    driver.Toggle (criteriaPage.GetListPart ().GetAddPushCheck ());
    EXPECT_FALSE (criteriaPage.GetListPart ().GetAddPushCheck ().IsChecked ());
    EXPECT_EQ (criteriaPage.GetCriteriaList ().GetListItem ().GetItemCount (), 2);
    driver.ExpectNoPendingAnswers ();
    // ClosePage does nothing without a page in the host, so the dialog is closed by hand while the
    // factory's page still exists.
    driver.Close (host.dialog);
}

TEST_F (CriteriaTabPageTest, TheHotKeyRemovesRowsOnlyWithFocusAndAnEnabledRemoveButton)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (page);
    bool wasExpanded = false;
    AnswerChooser (driver, true, true, wasExpanded);
    driver.ClickSplitButton (page.GetListPart ().GetAddSplitButton ());
    DG::SingleSelListBox& lines = page.GetCriteriaList ().GetListItem ();
    ASSERT_EQ (lines.GetItemCount (), 2);

    driver.SelectListBoxLine (lines, 2);
    ASSERT_TRUE (page.GetListPart ().GetRemoveButton ().IsEnabled ());
    // The removable row stays selected and the button enabled, so the missing focus is the only
    // thing that can stop the key.
    driver.SetFocus (SetPart ().GetCriteriaSetPopUp ());
    EXPECT_FALSE (driver.PressHotKey (page, DG::Key::Delete));
    EXPECT_EQ (lines.GetItemCount (), 2);

    driver.SelectListBoxLine (lines, 1);    // the element type row cannot be removed
    driver.SetFocus (lines);
    // The opposite case: the list has the focus, but the button is disabled for this row.
    ASSERT_FALSE (page.GetListPart ().GetRemoveButton ().IsEnabled ());
    EXPECT_FALSE (driver.PressHotKey (page, DG::Key::Delete));
    EXPECT_EQ (lines.GetItemCount (), 2);

    // With both conditions met the key is handled and the row goes.
    driver.SelectListBoxLine (lines, 2);
    driver.SetFocus (lines);
    EXPECT_TRUE (driver.PressHotKey (page, DG::Key::Delete));
    EXPECT_EQ (lines.GetItemCount (), 1);

    host.ClosePage ();
    // The dialog outlives its page, so a hot key left behind would still be found here.
    EXPECT_EQ (host.dialog.FindHotKey (DG::Key::Delete, DG::Key::NoModifier), 0);
}

TEST_F (CriteriaTabPageTest, TheIFCEntryNeedsARealIFCInterface)
{
    {
        SampleHost::SampleEnvironmentSettings settings;
        settings.ifcSupport = false;
        // Only this environment lacks IFC support. The fixture's own environment, used further
        // down, keeps its defaults.
        TestSupport::TestEnvironment withoutIFC (TestSupport::BuildSmallProject (), settings);
        PageHost noIFCHost (withoutIFC);
        CriteriaTabPage& page = noIFCHost.Open (MirelEF::CriteriaEnvironmentType (3));
        ChooseWalls (page);
        EXPECT_FALSE (page.GetListPart ().GetAddSplitButton ().IsItemEnabled (2));
        noIFCHost.ClosePage ();
    }
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType (3));
    ChooseWalls (page);
    // Compared with the list's own answer and not with a fixed value, so the check holds whichever
    // way the tool set decides.
    EXPECT_EQ (page.GetListPart ().GetAddSplitButton ().IsItemEnabled (2), page.GetCriteriaList ().IsIFCPropertyAvailableForToolSet ());
}

TEST_F (CriteriaTabPageTest, ExternalObserversComeOnlyFromFactoriesRegisteredBeforeThePart)
{
    struct Counting : CriteriaListTabPagePart::IExternalObserverFactory {
        struct Observer : CriteriaListTabPagePart::IExternalObserver {
            explicit Observer (int& calls) : calls (calls) {}
            void SelectionChanged () override { ++calls; }
            int& calls;
        };
        Tavi::Owner<CriteriaListTabPagePart::IExternalObserver> CreateObserver (CriteriaListTabPagePart&) override
        {
            ++created;
            return std::make_unique<Observer> (calls);
        }
        int created = 0;
        int calls = 0;
    } early, late;
    // Has to come before Open, because the part asks the registered factories for observers when
    // it is created.
    CriteriaListTabPagePart::RegisterExternalObserverFactory (early);
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType1);    // opening reloads the list
    CriteriaListTabPagePart::RegisterExternalObserverFactory (late);
    page.ReloadList ();
    EXPECT_EQ (early.created, 1);
    // One call from the reload on opening and one from ReloadList, 2 in total.
    EXPECT_EQ (early.calls, 2);
    EXPECT_EQ (late.created, 0);
    EXPECT_EQ (late.calls, 0);
    // The registration is static while both factories are locals, so they must be taken out before
    // the test returns.
    CriteriaListTabPagePart::UnregisterExternalObserverFactory (early);
    CriteriaListTabPagePart::UnregisterExternalObserverFactory (late);
}

TEST_F (CriteriaTabPageTest, ParametersFromTheSelectionFillTheRowsFromTheLastSelectedElement)
{
    CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType0);
    ChooseWalls (page);
    bool wasExpanded = false;
    AnswerChooser (driver, true, true, wasExpanded, "Name");
    driver.ClickSplitButton (page.GetListPart ().GetAddSplitButton ());
    DG::SingleSelListBox& lines = page.GetCriteriaList ().GetListItem ();
    ASSERT_EQ (lines.GetTabItemText (2, NameColumn), "Name");

    DG::IconButton& fromSelection = page.GetListPart ().GetParametersFromSelectionButton ();
    driver.PressButton (fromSelection);    // nothing selected: nothing changes
    const Tavi::UniString before = lines.GetTabItemText (2, ValueColumn1);

    Tavi::Ref<EDB::GeneralElem> wall;
    // Keeps the first wall and ignores the others. The enumeration hands out const elements, so
    // the wall is fetched again by its id to make it writable.
    environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (wall == nullptr && elem->GetElemType ().GetClassGuid () == MirelElem::Wall::GetClassInfo ().GetClassGuid ())
            wall = environment.GetProject ().FindElemForModification (elem->GetId ());
    });
    ASSERT_NE (wall, nullptr);
    wall->SetText (EDB::TextKind::Name, "Facade North");
    // With a single element selected, it is also the last selected one, whose name the row has to
    // take over.
    environment.Get ().GetSelectionForModification ().GetSelectionDataForModification (0).Add (EDB::ElemPartRef (wall));
    driver.PressButton (fromSelection);
    EXPECT_NE (lines.GetTabItemText (2, ValueColumn1), before);
    EXPECT_EQ (lines.GetTabItemText (2, ValueColumn1), "Facade North");
    // Filling rows from the selection counts as an edit, so the pop-up moves to the custom entry.
    EXPECT_EQ (SelectedSet (), "Custom");
}
