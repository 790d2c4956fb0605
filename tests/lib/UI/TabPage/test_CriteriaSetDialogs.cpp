// The store and rename dialogs as the user meets them: modes, the list of existing sets,
// the shared container's warning and permission, and when OK can be pressed.
#include <gtest/gtest.h>

#include "UI/TabPage/StoreCriteriaSetDialog.hpp"
#include "engine/NamedExpression.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace CriteriaSetEditor;

namespace {

// Puts an empty set straight into the project's private or shared container, without any dialog.
// The user given here decides whether the private list shows it.
Tavi::Ref<FindAndSelect::NamedExpression> AddSet (PRJ::Project& project, bool shared, const char* name, const Tavi::Id& user)
{
    auto set = std::make_shared<FindAndSelect::NamedExpression> (name, std::make_unique<MirelEF::CriterionExpression> (), user);
    project.GetProjectData ().GetNamedExpressionContainer (shared)->Add (set);
    return set;
}

Tavi::Id CurrentUser (const TestSupport::TestEnvironment& environment)
{
    Tavi::Id id;
    environment.Get ().GetCurrentUserId (id);
    return id;
}

}  // namespace

TEST (StoreCriteriaSetDialog, WithoutOwnSetsOpensInNewSetModeWithReplaceDisabled)
{
    TestSupport::TestEnvironment environment;
    // The container is not empty, but its only set belongs to a random user. The list must come up
    // empty and replacing must stay disabled.
    AddSet (environment.GetProject (), false, "Someone else's", Tavi::Id::Generate ());
    DG::Testing::Driver driver;
    StoreCriteriaSetDialog dialog (environment);
    // Queued now and run inside Invoke, while the dialog is open. The results are read from the
    // same dialog object after it has closed.
    driver.AnswerNextDialog<StoreCriteriaSetDialog> ([&] (StoreCriteriaSetDialog& d) {
        EXPECT_FALSE (d.IsReplaceMode ());
        EXPECT_FALSE (d.GetReplaceRadio ().IsEnabled ());
        EXPECT_EQ (d.GetExistingSetsList ().GetItemCount (), 0);
        EXPECT_FALSE (d.GetOKButton ().IsEnabled ());    // empty name
        EXPECT_FALSE (d.GetSharedRadio ().IsVisible ());  // not a team project
        driver.TypeText (d.GetNameEdit (), "Walls");
        EXPECT_TRUE (d.GetOKButton ().IsEnabled ());
        // The button's text follows the mode: "Store" for a new set, "Replace" for an existing
        // one.
        EXPECT_EQ (d.GetOKButton ().GetText (), "Store");
        driver.PressButton (d.GetOKButton ());
    });
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_EQ (dialog.GetName (), "Walls");
    EXPECT_FALSE (dialog.IsSharedSelected ());
}

TEST (StoreCriteriaSetDialog, ChoosingASetReplacesAndTypingSwitchesBack)
{
    TestSupport::TestEnvironment environment;
    const Tavi::Id me = CurrentUser (environment);
    AddSet (environment.GetProject (), false, "First", me);
    const auto second = AddSet (environment.GetProject (), false, "Second", me);
    // Left out of the list because of its owner, so the count below is 2 and not 3.
    AddSet (environment.GetProject (), false, "Not mine", Tavi::Id::Generate ());
    DG::Testing::Driver driver;
    StoreCriteriaSetDialog dialog (environment);
    dialog.SetName ("Proposal");
    driver.AnswerNextDialog<StoreCriteriaSetDialog> ([&] (StoreCriteriaSetDialog& d) {
        DG::ListBox& list = d.GetExistingSetsList ();
        ASSERT_EQ (list.GetItemCount (), 2);    // the current user's, in container order
        EXPECT_EQ (list.GetTabItemText (1, 1), "First");
        EXPECT_EQ (list.GetTabItemText (2, 1), "Second");
        EXPECT_TRUE (d.GetReplaceRadio ().IsEnabled ());

        // Choosing a row switches to replace mode and empties the name. OK stays enabled all the
        // same, since in this mode the chosen set matters and not the name.
        driver.ClickListBoxCell (list, 2, 1);
        EXPECT_TRUE (d.IsReplaceMode ());
        EXPECT_EQ (d.GetName (), "");               // emptied, and still replace mode
        EXPECT_EQ (d.GetOKButton ().GetText (), "Replace");
        EXPECT_TRUE (d.GetOKButton ().IsEnabled ());

        // Typing is the way back: it returns to new set mode and clears the selection. The
        // emptying of the field by the click above did not have this effect.
        driver.TypeText (d.GetNameEdit (), "Third");
        EXPECT_FALSE (d.IsReplaceMode ());
        EXPECT_EQ (list.GetSelectedItem (), 0);
        EXPECT_EQ (d.GetOKButton ().GetText (), "Store");

        // Chosen again so that the dialog closes in replace mode and the checks after Invoke have
        // a selected set to report.
        driver.ClickListBoxCell (list, 2, 1);
        driver.PressButton (d.GetOKButton ());
    });
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_TRUE (dialog.IsReplaceMode ());
    EXPECT_EQ (dialog.GetSelectedSetName (), "Second");
    EXPECT_EQ (dialog.GetSelectedSetId (), second->GetId ());
}

TEST (StoreCriteriaSetDialog, TeamProjectRightsAndTheSharedContainersWarning)
{
    TestSupport::TestEnvironment environment;
    // Held by reference, so the changes made between the blocks apply to the project itself. Each
    // block then builds a new dialog to meet the new state.
    PRJ::TeamProjectState& team = environment.GetProject ().GetProjectData ().GetTeamProjectState ();
    // Team mode is what makes the shared radio button visible. In the plain project of the first
    // test it is hidden.
    team.SetPlexaMode (true);
    // The set has no owner and is still listed below once the shared container is chosen.
    const auto shared = AddSet (environment.GetProject (), true, "Shared one", Tavi::NullId);
    shared->SetClientCreated (true);
    DG::Testing::Driver driver;
    {
        StoreCriteriaSetDialog dialog (environment);
        driver.AnswerNextDialog<StoreCriteriaSetDialog> ([&] (StoreCriteriaSetDialog& d) {
            ASSERT_TRUE (d.GetSharedRadio ().IsVisible ());
            ASSERT_TRUE (d.GetSharedRadio ().IsEnabled ());
            driver.SelectRadioButton (d.GetSharedRadio ());
            ASSERT_EQ (d.GetExistingSetsList ().GetItemCount (), 1);
            EXPECT_EQ (d.GetExistingSetsList ().GetItemStyle (1), 32);   // client created
            EXPECT_FALSE (d.IsWarningShown ());
            driver.PressButton (d.GetCancelButton ());
        });
        EXPECT_FALSE (dialog.Invoke ());
    }
    team.SetSharedContainerAvailable (false);
    {
        StoreCriteriaSetDialog dialog (environment);
        driver.AnswerNextDialog<StoreCriteriaSetDialog> ([&] (StoreCriteriaSetDialog& d) {
            // Measured before the warning appears. The list shrinks while the warning is shown and
            // must return to exactly this height when the private container is chosen.
            const Tavi::Int32 listHeight = d.GetExistingSetsList ().GetHeight ();
            driver.SelectRadioButton (d.GetSharedRadio ());
            EXPECT_TRUE (d.IsWarningShown ());
            // The shared set still exists, but with its container unavailable there is nothing the
            // user may replace.
            EXPECT_FALSE (d.GetReplaceRadio ().IsEnabled ());
            EXPECT_FALSE (d.GetExistingSetsList ().IsEnabled ());
            EXPECT_LT (d.GetExistingSetsList ().GetHeight (), listHeight);
            driver.SelectRadioButton (d.GetPrivateRadio ());
            EXPECT_FALSE (d.IsWarningShown ());
            EXPECT_EQ (d.GetExistingSetsList ().GetHeight (), listHeight);
            driver.PressButton (d.GetCancelButton ());
        });
        dialog.Invoke ();
    }
    // A missing permission acts differently from a missing container: the shared radio button
    // could still be chosen in the block above, but now it is disabled.
    team.GetUserAttributes ().RevokePermission (PRJ::StoreSharedCriteriaSetPermission);
    // Never invoked, because the constructor alone already settles the state of the radio button.
    StoreCriteriaSetDialog withoutRight (environment);
    EXPECT_FALSE (withoutRight.GetSharedRadio ().IsEnabled ());
}

TEST (RenameCriteriaSetDialog, OKOnlyWithANameAndTheNameComesBack)
{
    DG::Testing::Driver driver;
    RenameCriteriaSetDialog dialog;
    dialog.SetText ("Walls");
    driver.AnswerNextDialog<RenameCriteriaSetDialog> ([&] (RenameCriteriaSetDialog& d) {
        EXPECT_TRUE (d.GetOKButton ().IsEnabled ());
        // Emptying the field must disable OK again, even though the dialog opened with a valid
        // name.
        driver.TypeText (d.GetNameEdit (), "");
        EXPECT_FALSE (d.GetOKButton ().IsEnabled ());
        driver.TypeText (d.GetNameEdit (), "Outer walls");
        driver.PressButton (d.GetOKButton ());
    });
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_EQ (dialog.GetText (), "Outer walls");
}
