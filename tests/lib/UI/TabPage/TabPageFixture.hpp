#pragma once
// A host dialog with a tab control over the small test project, the toolkit driver, and
// the steps a user takes on a criteria tab page.
#include <gtest/gtest.h>

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/TabPage/CriteriaTabPage.hpp"
#include "engine/NamedExpression.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace TabPageTests {

// An attribute of walls that the chooser offers once walls are chosen.
extern const Tavi::Guid WallThingAttribute;

class PageHost {
public:
    explicit PageHost (TestSupport::TestEnvironment& environment, const char* title = "Find and Select");

    // A page built with the constructor (types 0, 1, 3, 7), opened; the first idle event
    // follows the opening.
    CriteriaSetEditor::CriteriaTabPage& Open (MirelEF::CriteriaEnvironmentType type,
                                              CriteriaSetEditor::CriteriaTabPage::ParentDialogType parent =
                                                  CriteriaSetEditor::CriteriaTabPage::GrowingParentDialog);
    // Closes and destroys the page, as the host does with its dialog.
    void ClosePage ();

    DG::ModelessDialog dialog;
    DG::TabControl     tabs;
    Tavi::Owner<CriteriaSetEditor::CriteriaTabPage> page;

private:
    TestSupport::TestEnvironment& environment;
};

class CriteriaTabPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite ();
    void SetUp () override;
    void TearDown () override;

    CriteriaSetEditor::CriteriaTabPage& Page () { return *host.page; }
    CriteriaSetEditor::CriteriaSetTabPagePart& SetPart () { return host.page->GetSetPart (); }
    DG::PopUp& Sets () { return SetPart ().GetCriteriaSetPopUp (); }
    DG::PopupMenu& Menu () { return SetPart ().GetMoreOptionsMenu (); }
    FindAndSelect::NamedExpressionContainer& Container (bool shared)
    {
        return *environment.GetProject ().GetProjectData ().GetNamedExpressionContainer (shared);
    }
    Tavi::Id Me () const;

    // The texts of the pop-up's entries, separators as "-".
    std::vector<std::string> SetEntries ();
    Tavi::Int16 FindSetEntry (const std::string& text);
    std::string SelectedSet () { return Sets ().GetSelectedText ().ToUtf8 (); }
    // The entries of the default sets: " " + name, in pop-up order.
    std::vector<std::string> DefaultEntries () const;
    // Chooses a tool in the element type row of the first line: an edit of the list.
    void ChooseWalls (CriteriaSetEditor::CriteriaTabPage& onPage);
    void ChooseMenuCommand (CriteriaSetEditor::CriteriaEditCommands command);
    Tavi::Ref<FindAndSelect::NamedExpression> AddSet (bool shared, const char* name, const Tavi::Id& user);
    Tavi::Ref<FindAndSelect::NamedExpression> FindByName (bool shared, const char* name);
    // Answers the next store dialog with a name (new-set mode) and OK.
    void AnswerStoreDialog (const char* name, bool shared = false);
    std::vector<Tavi::Int32> AlertIds () const;

    TestSupport::TestEnvironment environment;
    DG::Testing::Driver          driver;
    PageHost                     host { environment };
};

}  // namespace TabPageTests
