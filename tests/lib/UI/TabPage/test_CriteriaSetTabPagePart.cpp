// The stored criteria sets strip driven as a user drives it: the pop-up, the custom entry,
// storing, renaming, deleting, moving in a team project, other pages, the cache.
#include "TabPageFixture.hpp"

#include <filesystem>
#include <fstream>

#include "UI/TabPage/StoreCriteriaSetDialog.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/PropertyCriterion.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/PropertyQuery.hpp"
#include "model/ElemClasses.hpp"

using namespace CriteriaSetEditor;
using namespace TabPageTests;

namespace {

// Expected pop-up texts. The headers and the custom entry have no indent, while a stored set is
// listed with a leading blank, so the set "Walls" is looked up as " Walls" and the header as "My
// Criteria Sets".
const std::string Custom = "Custom";
const std::string Defaults = "Default Criteria Sets";
const std::string Mine = "My Criteria Sets";
const std::string Shared = "Shared Criteria Sets";

// The pop-up's entries: the lists given one after the other.
std::vector<std::string> Entries (std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    // Order is kept and nothing is added between the parts, so a separator has to be given as its
    // own "-". For example { { Custom, "-" }, { " Beams" } } becomes Custom, "-", " Beams".
    for (const auto& part : parts)
        all.insert (all.end (), part.begin (), part.end ());
    return all;
}

// A row whose criterion is not finished: the list cannot build its expression.
class UnfinishedRow : public SingleCriteriaItem {
public:
    UnfinishedRow () : SingleCriteriaItem ("Unfinished", GetDefaultOperatorTextGetter ())
    {
        SetReferredAttributeGuid (Tavi::Guid ("{D4170000-0000-0000-0000-0000000000F0}"));
        AddOperator (MirelEF::Equal);
    }
    UnfinishedRow* Clone () const override { return new UnfinishedRow (*this); }
    // The null criterion is the point of this class: a single such row makes the page's whole
    // expression null, even when the other rows are complete.
    MirelEF::ICriterion* CreateCriterion () const override { return nullptr; }

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override { return {}; }
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override { return {}; }
};

// An attribute that only the find-and-select context (type 1) may use.
class OnlyInType1Attribute : public MirelEF::StoredIntAttribute, public MirelEF::IAttributeValidator {
public:
    using StoredIntAttribute::StoredIntAttribute;
    OnlyInType1Attribute* Clone () const override { return new OnlyInType1Attribute (*this); }
    // A set whose criteria use this attribute can be chosen on a type 1 page but is disabled on a
    // page of type 3, which the test with the "Zones" set relies on.
    bool IsValidIn (MirelEF::CriteriaEnvironmentType type) const override { return type == 1; }
};

// The attribute is registered under this guid and the criterion below refers to it. The two must
// agree, or the validator above is not reached through the criterion.
const Tavi::Guid OnlyInType1 ("{D4170000-0000-0000-0000-0000000000E1}");

Tavi::Owner<MirelEF::CriterionExpression> OnlyInType1Expression ()
{
    // The tree is built from the inside out: the criterion goes into an Or group, the group into
    // an And root, and the root into the expression. Each move hands over ownership, so any and
    // root must not be used after they are passed on.
    auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    any->AddCriterion (Tavi::NewOwner<MirelEF::IntCriterion> (MirelEF::IntCondition (1), OnlyInType1));
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (std::move (any));
    auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
    expression->SetCriterion (std::move (root));
    return expression;
}

}  // namespace

TEST_F (CriteriaTabPageTest, PopUpListsTheUsersOwnSetsByNameAndAnEditSelectsTheCustomEntry)
{
    // Walls is added before Beams on purpose: the pop-up is expected to show Beams first, which
    // proves sorting by name and not by order of addition.
    AddSet (false, "Walls", Me ());
    AddSet (false, "Beams", Me ());
    AddSet (false, "Someone else's", Tavi::Id::Generate ());
    AddSet (true, "Shared one", Tavi::NullId);    // only a team project lists shared sets
    host.Open (MirelEF::CriteriaEnvironmentType1);
    // The other user's set and the shared one are both in their containers but must not be listed,
    // and no header appears for shared sets.
    EXPECT_EQ (SetEntries (), Entries ({ { Defaults }, DefaultEntries (), { "-", Mine, " Beams", " Walls" } }));
    EXPECT_EQ (SelectedSet (), DefaultEntries ().front ());    // the closest entry from the top
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (StoreCommand)));
    // A default set is exported only.
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (RenameCommand)));
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (DeleteCommand)));
    EXPECT_TRUE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (ExportCommand)));
    // The menu text holds the set's plain name, so substr (1) drops the indent of the pop-up
    // entry. Rename stays without a name here because it does not apply to a default set.
    EXPECT_EQ (Menu ().GetItemText (SetPart ().FindMenuEntry (ExportCommand)), "Export (" + DefaultEntries ().front ().substr (1) + ")");
    EXPECT_EQ (Menu ().GetItemText (SetPart ().FindMenuEntry (RenameCommand)), "Rename");

    driver.ChoosePopUpItem (Sets (), FindSetEntry (Mine));    // a header keeps the selection
    EXPECT_EQ (SelectedSet (), DefaultEntries ().front ());

    ChooseWalls (Page ());
    // The first edit puts the custom entry and a separator on top, so the entries below move down
    // by two: the default header goes from position 1 to 3. Positions found before an edit must be
    // looked up again.
    EXPECT_EQ (SetEntries (), Entries ({ { Custom, "-", Defaults }, DefaultEntries (), { "-", Mine, " Beams", " Walls" } }));
    EXPECT_EQ (SelectedSet (), Custom);
    EXPECT_TRUE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (StoreCommand)));
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (RenameCommand)));
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (DeleteCommand)));
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (ExportCommand)));
    // With the custom entry selected there is no set to name, so the menu text falls back to the
    // bare command.
    EXPECT_EQ (Menu ().GetItemText (SetPart ().FindMenuEntry (RenameCommand)), "Rename");
}

TEST_F (CriteriaTabPageTest, StoringRefusesTheCustomNameInAnyCaseAndReopensTheDialog)
{
    AddSet (false, "Beams", Me ());
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    // The answers are queued before the command runs and are used up in order: refused name,
    // alert, refused name, alert, accepted name. One store command therefore goes through three
    // dialogs and two alerts.
    AnswerStoreDialog ("cUSTOM");
    driver.AnswerNextAlert ();
    AnswerStoreDialog (DefaultEntries ()[1].substr (1).c_str ());    // a default set's name
    driver.AnswerNextAlert ();
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    EXPECT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1910, 1911 }));
    EXPECT_EQ (driver.GetAnsweredDialogs ().size (), 3u);
    // The set is fetched by name from the private container and checked for null first, since the
    // lines below dereference it.
    const Tavi::Ref<FindAndSelect::NamedExpression> stored = FindByName (false, "Walls");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->GetUserId (), Me ());
    ASSERT_NE (stored->GetCriterionExpression (), nullptr);
    EXPECT_NE (stored->GetCriterionExpression ()->GetCriterion (), nullptr);
    // Storing turns the unsaved criteria into a set: the custom entry and its separator are gone,
    // and the new set is sorted in after Beams.
    EXPECT_EQ (SetEntries (), Entries ({ { Defaults }, DefaultEntries (), { "-", Mine, " Beams", " Walls" } }));
    EXPECT_EQ (SelectedSet (), " Walls");
    // The selected entry is now a stored set, so there is nothing left to store, while the
    // commands that need an own set become available.
    EXPECT_FALSE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (StoreCommand)));
    EXPECT_TRUE (Menu ().IsItemEnabled (SetPart ().FindMenuEntry (RenameCommand)));
    EXPECT_EQ (Menu ().GetItemText (SetPart ().FindMenuEntry (DeleteCommand)), "Delete (Walls)");
}

TEST_F (CriteriaTabPageTest, StoringRefusesBadNamesWithTheirAlertsAndStoresNothing)
{
    AddSet (false, "Beams", Me ());
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    const struct {
        const char* name;
        // Blank names and names with a control character share one alert. The last two cases clash
        // with the stored "Beams", which shows that the comparison ignores letter case and outer
        // blanks.
        Tavi::Int32 alert;
    } cases[] = { { "   ", 1918 }, { "a\tb", 1918 }, { "Custom", 1910 }, { "beams", 1912 }, { " Beams ", 1912 } };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.name);
        // The driver's alert list grows over the whole test, so the count before the command is
        // needed to tell that this case added exactly one.
        const Tavi::USize alerts = driver.GetAlerts ().size ();
        AnswerStoreDialog (c.name);
        driver.AnswerNextAlert ();
        driver.CancelNextDialog ();    // the dialog opens again; the user gives up
        ChooseMenuCommand (StoreCommand);
        ASSERT_EQ (driver.GetAlerts ().size (), alerts + 1);
        EXPECT_EQ (driver.GetAlerts ().back ().alertId, c.alert);
        // The one set is the "Beams" added at the start; a refused name must not leave a second
        // one behind.
        EXPECT_EQ (Container (false).GetSize (), 1u);
        EXPECT_EQ (SelectedSet (), Custom);    // the unsaved criteria are still there
    }
    // Every case added one alert, as asserted in the loop, so index 3 belongs to "beams" and index
    // 4 to " Beams ". The message shows the name as typed, apart from outer blanks.
    EXPECT_EQ (driver.GetAlerts ()[3].parameters.at (0), "beams");
    EXPECT_EQ (driver.GetAlerts ()[4].parameters.at (0), "Beams");    // trimmed
}

TEST_F (CriteriaTabPageTest, StoringWhatTheListCannotBuildKeepsTheCustomCriteria)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    Page ().GetCriteriaList ().AddNewCriterion (new UnfinishedRow);
    // Checks the precondition: the walls row is complete, yet the unfinished row beside it makes
    // the expression null.
    ASSERT_EQ (Page ().GetCriterionExpression (), nullptr);
    ASSERT_EQ (SelectedSet (), Custom);
    // The name itself is valid, so the refusal must come from the criteria. One dialog answer is
    // enough, because here the dialog does not open again as it does after a bad name.
    AnswerStoreDialog ("Walls");
    driver.AnswerNextAlert ();
    ChooseMenuCommand (StoreCommand);
    EXPECT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1921 }));
    // A failed store must not leave an empty set in the container, nor lose the rows the user was
    // working on.
    EXPECT_TRUE (Container (false).IsEmpty ());
    EXPECT_TRUE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (SelectedSet (), Custom);
}

TEST_F (CriteriaTabPageTest, ReplacingAStoredSetGivesItTheListsCriteria)
{
    // This reference is read again after the command, to see that the criteria end up in the
    // existing set object.
    const auto beams = AddSet (false, "Beams", Me ());
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    driver.AnswerNextDialog<StoreCriteriaSetDialog> ([this] (StoreCriteriaSetDialog& d) {
        // Beams is the sole set, so it is in row 1. Picking it from the list means replacing it,
        // which is why no name clash is reported here although typing "beams" as a new name is
        // refused.
        driver.ClickListBoxCell (d.GetExistingSetsList (), 1, 1);
        driver.PressButton (d.GetOKButton ());
    });
    ChooseMenuCommand (StoreCommand);
    EXPECT_TRUE (AlertIds ().empty ());
    // Still one set: replacing changes the stored set in place and does not add another next to
    // it.
    EXPECT_EQ (Container (false).GetSize (), 1u);
    ASSERT_NE (beams->GetCriterionExpression (), nullptr);
    EXPECT_NE (beams->GetCriterionExpression ()->GetCriterion (), nullptr);
    EXPECT_EQ (SelectedSet (), " Beams");
    EXPECT_FALSE (SetPart ().HasCustomEntry ());
}

TEST_F (CriteriaTabPageTest, RenamingFollowsOneNameRuleAndTheSameNameChangesNothing)
{
    AddSet (false, "Beams", Me ());
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    const Tavi::Ref<FindAndSelect::NamedExpression> walls = FindByName (false, "Walls");
    ASSERT_NE (walls, nullptr);
    // The cases run in this order on one set, and expectedName is its name after the case. The
    // refused names leave "Walls" standing, "walls" then changes its letter case, and the last
    // case starts from "walls".
    const struct {
        const char* newName;
        const char* expectedName;
        std::vector<Tavi::Int32> alerts;
    } cases[] = {
        { "Walls", "Walls", {} },              // its own name: nothing to do
        { "  ", "Walls", { 1914 } },
        { "custom", "Walls", { 1914 } },
        { "BEAMS", "Walls", { 1915 } },
        { "x\ny", "Walls", { 1918 } },
        { "walls", "walls", {} },               // a change of letter case is a rename
        { " Outer Walls ", "Outer Walls", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.newName);
        // The rename command works on the selected set, so the selection has to follow it under
        // its current name before the next case can run.
        ASSERT_EQ (SelectedSet (), " " + walls->GetName ().ToUtf8 ());
        const Tavi::USize alerts = driver.GetAlerts ().size ();
        // The text is copied into the lambda, which runs later, when the command opens the dialog.
        driver.AnswerNextDialog<RenameCriteriaSetDialog> ([this, name = std::string (c.newName)] (RenameCriteriaSetDialog& d) {
            // OK is enabled before anything is typed, so accepting the set's own unchanged name is
            // a normal path and must end without an alert.
            EXPECT_TRUE (d.GetOKButton ().IsEnabled ());
            driver.TypeText (d.GetNameEdit (), name);
            driver.PressButton (d.GetOKButton ());
        });
        // Queues as many alert answers as the case expects. A refused name ends the rename, so
        // there is no second dialog to answer, unlike when storing.
        for (Tavi::USize i = 0; i < c.alerts.size (); ++i)
            driver.AnswerNextAlert ();
        ChooseMenuCommand (RenameCommand);
        std::vector<Tavi::Int32> shown;
        // Collects just the alerts this case raised, starting at the count taken before the
        // command.
        for (Tavi::USize i = alerts; i < driver.GetAlerts ().size (); ++i)
            shown.push_back (driver.GetAlerts ()[i].alertId);
        EXPECT_EQ (shown, c.alerts);
        EXPECT_EQ (walls->GetName (), c.expectedName);
        EXPECT_EQ (Container (false).GetSize (), 2u);
    }
    // Pop-up positions start at one, so the position of the last entry equals the number of
    // entries.
    EXPECT_EQ (FindSetEntry (" Outer Walls"), Tavi::Int16 (SetEntries ().size ()));    // sorted after " Beams"
}

TEST_F (CriteriaTabPageTest, TheCustomEntryAndTheDefaultSetsCannotBeRenamedNorDeleted)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ASSERT_EQ (SelectedSet (), DefaultEntries ().front ());
    // The menu disables the commands; a host that runs them anyway meets the alerts.
    Menu ().EnableItem (SetPart ().FindMenuEntry (DeleteCommand));
    // The answer has to be queued before the command, as the alert appears while the command runs.
    driver.AnswerNextAlert ();
    ChooseMenuCommand (DeleteCommand);
    ChooseWalls (Page ());
    ASSERT_EQ (SelectedSet (), Custom);
    Menu ().EnableItem (SetPart ().FindMenuEntry (RenameCommand));
    Menu ().EnableItem (SetPart ().FindMenuEntry (DeleteCommand));
    // Two answers, one for the rename and one for the delete that follow.
    driver.AnswerNextAlert ();
    driver.AnswerNextAlert ();
    ChooseMenuCommand (RenameCommand);
    ChooseMenuCommand (DeleteCommand);
    // In order: deleting a default set, renaming the custom entry, deleting the custom entry. Both
    // refused deletes share one alert, and renaming has its own.
    EXPECT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1916, 1913, 1916 }));
    // The three extra entries are the custom entry, the separator and the default header. There is
    // no own set, so its header is missing as well.
    EXPECT_EQ (SetEntries ().size (), 3u + DefaultEntries ().size ());
}

TEST_F (CriteriaTabPageTest, DeletingTheLastPrivateSetSelectsTheClosestEntryAboveItsHeader)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SetEntries (), Entries ({ { Defaults }, DefaultEntries (), { "-", Mine, " Walls" } }));
    ASSERT_EQ (SelectedSet (), " Walls");
    // No dialog or alert answer is queued: deleting an own set is expected to go ahead without
    // asking.
    ChooseMenuCommand (DeleteCommand);
    EXPECT_TRUE (Container (false).IsEmpty ());
    // The separator and the header belong to the group and disappear with its last set.
    EXPECT_EQ (SetEntries (), Entries ({ { Defaults }, DefaultEntries () }));
    // The deleted entry was the last one, so the search goes up. The separator and header above it
    // cannot be selected, which leaves the last default set.
    EXPECT_EQ (SelectedSet (), DefaultEntries ().back ());
}

TEST_F (CriteriaTabPageTest, TheClosestEntrySearchSkipsDisabledEntries)
{
    // In a sub-element edit mode only the all-elements default set can be chosen; deleting
    // the last own set must not load one of the disabled defaults above it.
    host.Open (MirelEF::CriteriaEnvironmentType0);
    CriteriaList& list = Page ().GetCriteriaList ();
    list.SetSubElemEditMode (MirelElem::Stair::GetClassInfo ().GetClassGuid ());
    for (Tavi::Int16 i = 2; i < Tavi::Int16 (1 + DefaultEntries ().size ()); ++i)
        EXPECT_EQ (Sets ().IsItemEnabled (i), i == 2) << i;    // the all-elements set comes first
    ChooseWalls (Page ());
    AnswerStoreDialog ("Stair parts");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SelectedSet (), " Stair parts");
    ChooseMenuCommand (DeleteCommand);
    // The search upwards passes the disabled defaults and ends at the first one. Without the edit
    // mode the same steps end at the last default set, as in the test above.
    EXPECT_EQ (SelectedSet (), DefaultEntries ().front ());
}

TEST_F (CriteriaTabPageTest, AfterADeleteNoDisabledEntryIsLoaded)
{
    // Registration ties the guid used in the criterion to the attribute, whose IsValidIn refuses
    // the type 3 page opened below.
    MirelEF::AttributeRegistry::GetInstance ().RegisterCommonAttribute (
        OnlyInType1, OnlyInType1Attribute (Tavi::Guid ("{D4170000-0000-0000-0000-0000000000E2}")), MirelEF::AttributeAvailability (1));
    Container (false).Add (Tavi::NewRef<FindAndSelect::NamedExpression> ("Zones", OnlyInType1Expression (), Me ()));
    host.Open (MirelEF::CriteriaEnvironmentType (3), CriteriaTabPage::FixedHeightParentDialog);
    const Tavi::Int16 zones = FindSetEntry (" Zones");
    // FindSetEntry gives 0 for a text that is not listed. An unusable set must still be shown,
    // just disabled.
    ASSERT_NE (zones, 0);
    EXPECT_FALSE (Sets ().IsItemEnabled (zones));    // not usable in collision detection
    EXPECT_EQ (Sets ().GetItemFontStyle (zones), 32);
    // The name "Walls" matters: it sorts before "Zones", so that the entry to be deleted has the
    // disabled one directly below it.
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SetEntries (), Entries ({ { Defaults }, DefaultEntries (), { "-", Mine, " Walls", " Zones" } }));
    ChooseMenuCommand (DeleteCommand);
    // The entry after the deleted one is disabled: the search goes back up instead.
    EXPECT_EQ (SelectedSet (), DefaultEntries ().back ());
}

TEST_F (CriteriaTabPageTest, AnotherPagesAdditionDoesNotRefillThisPopUp)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    PageHost other (environment, "Other");
    CriteriaTabPage& otherPage = other.Open (MirelEF::CriteriaEnvironmentType0);
    // The other page is open on the same environment before the set is stored, so it is there to
    // react to the change in the shared container.
    DG::PopUp& otherSets = otherPage.GetSetPart ().GetCriteriaSetPopUp ();
    // The redraw count is compared as well as the content, since refilling the pop-up with the
    // same entries would leave the item count and selection unchanged.
    const Tavi::Int32 redraws = otherSets.GetRedrawCount ();
    const Tavi::Int16 otherCount = otherSets.GetItemCount ();
    const Tavi::UniString otherSelected = otherSets.GetSelectedText ();
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    EXPECT_EQ (SelectedSet (), " Walls");
    EXPECT_EQ (otherSets.GetItemCount (), otherCount);
    EXPECT_EQ (otherSets.GetRedrawCount (), redraws);
    EXPECT_EQ (otherSets.GetSelectedText (), otherSelected);
    other.ClosePage ();
}

TEST_F (CriteriaTabPageTest, TheCustomCriteriaSurviveThePageAndStayApartBySubElementEditMode)
{
    host.Open (MirelEF::CriteriaEnvironmentType0);
    ChooseWalls (Page ());
    ASSERT_TRUE (SetPart ().HasCustomEntry ());

    const Tavi::Guid stair = MirelElem::Stair::GetClassInfo ().GetClassGuid ();
    CriteriaList& list = Page ().GetCriteriaList ();
    list.SetSubElemEditMode (stair);
    // Custom criteria are kept per edit mode: entering the stair mode hides those made outside it,
    // and leaving the mode with the null guid below brings them back.
    EXPECT_FALSE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (FindSetEntry (Custom), 0);

    list.SetSubElemEditMode (Tavi::NullGuid);
    EXPECT_TRUE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (SelectedSet (), Custom);

    host.ClosePage ();
    host.Open (MirelEF::CriteriaEnvironmentType1);    // type 1 shares the cache of type 0
    EXPECT_TRUE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (SetEntries ().front (), Custom);
    EXPECT_EQ (SelectedSet (), Custom);

    host.ClosePage ();
    // The cache outlives the pages. It is cleared after the page is closed, because closing a page
    // is what puts its custom criteria into the cache; clearing earlier would let them return.
    CriteriaSetTabPagePart::ClearCache ();
    host.Open (MirelEF::CriteriaEnvironmentType0);
    EXPECT_FALSE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (FindSetEntry (Custom), 0);
}

TEST_F (CriteriaTabPageTest, CollisionDetectionPagesAlternateBetweenTwoCaches)
{
    // Opens a collision detection page in the given host. The host keeps ownership through its
    // page member, so the returned reference must not be used after that page is closed.
    const auto openType3 = [this] (PageHost& on) -> CriteriaTabPage& {
        on.page = std::make_unique<CriteriaTabPage> (on.tabs, environment.Get (), MirelEF::CriteriaEnvironmentType (3),
                                                     CriteriaTabPage::FixedHeightParentDialog);
        driver.Open (on.dialog);
        return *on.page;
    };
    PageHost first (environment, "First");
    CriteriaTabPage& firstPage = openType3 (first);
    ChooseWalls (firstPage);
    // Copied as a number because firstPage is closed before the last comparison.
    const Tavi::Int16 firstInstance = firstPage.GetSetPart ().GetInstanceNumber ();
    PageHost second (environment, "Second");
    CriteriaTabPage& secondPage = openType3 (second);    // open at the same time
    // Two pages open at once must not share a cache, or closing one would overwrite the custom
    // criteria of the other. The second page therefore starts without a custom entry.
    EXPECT_NE (secondPage.GetSetPart ().GetInstanceNumber (), firstInstance);
    EXPECT_FALSE (secondPage.GetSetPart ().HasCustomEntry ());
    first.ClosePage ();    // keeps the custom criteria in the first cache

    PageHost third (environment, "Third");
    CriteriaTabPage& thirdPage = openType3 (third);
    // The third page gets the first page's number again, and with it the criteria kept when that
    // page closed, while the second page is still open under the other number.
    EXPECT_EQ (thirdPage.GetSetPart ().GetInstanceNumber (), firstInstance);
    EXPECT_TRUE (thirdPage.GetSetPart ().HasCustomEntry ());
    third.ClosePage ();
    second.ClosePage ();
}

TEST_F (CriteriaTabPageTest, TeamProjectMovesSetsBetweenTheContainersOnlyWithRights)
{
    // The settings are filled in before the environment is built from them. This test has its own
    // project and page, so its commands go through that page's menu and not through the helpers
    // for the usual one.
    SampleHost::SampleEnvironmentSettings settings;
    settings.teamMode = true;
    settings.teamRights = true;
    TestSupport::TestEnvironment team (TestSupport::BuildSmallProject (), settings);
    PRJ::Project& project = team.GetProject ();
    PageHost teamHost (team);
    CriteriaTabPage& page = teamHost.Open (MirelEF::CriteriaEnvironmentType1);
    DG::PopUp& sets = page.GetSetPart ().GetCriteriaSetPopUp ();
    DG::PopupMenu& menu = page.GetSetPart ().GetMoreOptionsMenu ();
    ChooseWalls (page);
    AnswerStoreDialog ("Walls");
    driver.ChoosePopupItem (menu, page.GetSetPart ().FindMenuEntry (StoreCommand));
    ASSERT_EQ (sets.GetSelectedText (), " Walls");
    // The value of a pop-up item is read as the address of the set's id. Finding that id in the
    // private container proves that the entry stands for the set just stored there.
    ASSERT_TRUE (project.GetProjectData ().GetNamedExpressionContainer (false)->GetNamedExpression (
        Tavi::Id (*reinterpret_cast<const Tavi::Id*> (std::uintptr_t (sets.GetItemValue (sets.GetSelectedItem ()))))) != nullptr);

    // The position is used again after the move: the same menu entry then offers the opposite
    // direction under a new text.
    const Tavi::Int16 move = page.GetSetPart ().FindMenuEntry (MoveCommand);
    ASSERT_NE (move, 0);
    EXPECT_EQ (menu.GetItemText (move), "Move to Shared (Walls)");
    ASSERT_TRUE (menu.IsItemEnabled (move));
    driver.ChoosePopupItem (menu, move);

    EXPECT_TRUE (project.GetProjectData ().GetNamedExpressionContainer (false)->IsEmpty ());
    const auto sharedContainer = project.GetProjectData ().GetNamedExpressionContainer (true);
    ASSERT_EQ (sharedContainer->GetSize (), 1u);
    // Taking the first element is enough, as the size was just asserted to be one.
    const Tavi::Ref<FindAndSelect::NamedExpression> moved = *sharedContainer->begin ();
    EXPECT_EQ (moved->GetName (), "Walls");
    // A shared set belongs to no single user, so moving it must clear the user id it got when it
    // was stored as private.
    EXPECT_TRUE (moved->GetUserId ().IsNull ());
    EXPECT_TRUE (moved->IsClientCreated ());
    std::vector<std::string> entries;
    // Reads this page's pop-up by hand, counting from one and writing "-" for a separator, so that
    // it can be compared with Entries.
    for (Tavi::Int16 i = 1; i <= sets.GetItemCount (); ++i)
        entries.push_back (sets.IsSeparator (i) ? "-" : sets.GetItemText (i).ToUtf8 ());
    // The private container is empty after the move, so its header has given way to the one for
    // shared sets.
    EXPECT_EQ (entries, Entries ({ { Defaults }, DefaultEntries (), { "-", Shared, " Walls" } }));
    EXPECT_EQ (sets.GetSelectedText (), " Walls");
    EXPECT_EQ (menu.GetItemText (move), "Move to Private (Walls)");

    // Released, the shared container's sets can no longer be moved.
    const Tavi::Int16 release = page.GetSetPart ().FindMenuEntry (ReleasePublicContainerCommand);
    ASSERT_NE (release, 0);
    driver.ChoosePopupItem (menu, release);
    EXPECT_EQ (project.GetProjectData ().GetTeamProjectState ().GetPublicContainerState (), PRJ::PublicContainerState::Free);
    EXPECT_EQ (sets.GetSelectedText (), " Walls");
    // Releasing keeps the set listed and selected, but changing the shared container is no longer
    // possible.
    EXPECT_FALSE (menu.IsItemEnabled (move));
    // The driver throws when asked to choose a disabled item, as a user could not click it either.
    EXPECT_THROW (driver.ChoosePopupItem (menu, move), DG::Testing::DriverException);
    EXPECT_EQ (sharedContainer->GetSize (), 1u);
    teamHost.ClosePage ();
}

TEST_F (CriteriaTabPageTest, WithoutTeamRightsTheSharedContainerIsOutOfReach)
{
    SampleHost::SampleEnvironmentSettings settings;
    settings.teamMode = true;
    settings.teamRights = false;
    TestSupport::TestEnvironment team (TestSupport::BuildSmallProject (), settings);
    // Put straight into the shared container, without going through the page, so that there is
    // something a user without rights could damage.
    const auto shared = Tavi::NewRef<FindAndSelect::NamedExpression> ("Theirs", std::make_unique<MirelEF::CriterionExpression> ());
    team.GetProject ().GetProjectData ().GetNamedExpressionContainer (true)->Add (shared);
    PageHost teamHost (team);
    CriteriaTabPage& page = teamHost.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (page);
    driver.AnswerNextDialog<StoreCriteriaSetDialog> ([this] (StoreCriteriaSetDialog& d) {
        // In a team project the shared choice is visible even without rights, but it cannot be
        // picked.
        EXPECT_TRUE (d.GetSharedRadio ().IsVisible ());
        EXPECT_FALSE (d.GetSharedRadio ().IsEnabled ());
        driver.PressButton (d.GetCancelButton ());
    });
    driver.ChoosePopupItem (page.GetSetPart ().GetMoreOptionsMenu (), page.GetSetPart ().FindMenuEntry (StoreCommand));
    CriteriaSetTabPagePart& part = page.GetSetPart ();
    EXPECT_FALSE (part.GetMoreOptionsMenu ().IsItemEnabled (part.FindMenuEntry (ReservePublicContainerCommand)));
    // A host that runs the commands anyway changes nothing.
    part.GetMoreOptionsMenu ().EnableItem (part.FindMenuEntry (ReservePublicContainerCommand));
    driver.ChoosePopupItem (part.GetMoreOptionsMenu (), part.FindMenuEntry (ReservePublicContainerCommand));
    // The command checks the rights itself and does not rely on the disabled menu entry: the
    // container stays free and its one set is kept.
    EXPECT_EQ (team.GetProject ().GetProjectData ().GetTeamProjectState ().GetPublicContainerState (), PRJ::PublicContainerState::Free);
    EXPECT_EQ (team.GetProject ().GetProjectData ().GetNamedExpressionContainer (true)->GetSize (), 1u);
    teamHost.ClosePage ();
}

namespace {

// A fresh folder for the files of one test, removed afterwards.
class TemporaryFolder {
public:
    // A random folder name keeps parallel or repeated runs apart. From a guid text such as
    // "{D4170000-0000-...}" substr (1, 8) skips the brace and takes "D4170000".
    TemporaryFolder ()
        : path (std::filesystem::temp_directory_path () / ("mirel-tabpage-" + Tavi::Guid::Generate ().ToString ().substr (1, 8)))
    {
        std::filesystem::create_directories (path);
    }
    // Runs at the end of the test even when an ASSERT returns early, and removes the files along
    // with the folder.
    ~TemporaryFolder () { std::filesystem::remove_all (path); }
    // Gives a path inside the folder but does not create the file, so the tests can check whether
    // a command wrote it.
    std::string File (const char* name) const { return (path / name).string (); }

private:
    std::filesystem::path path;
};

}  // namespace

TEST_F (CriteriaTabPageTest, ExportAndImportGoThroughTheFileDialogs)
{
    TemporaryFolder folder;
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SelectedSet (), " Walls");

    driver.AnswerNextFileDialog ({ folder.File ("walls.xml") });
    ChooseMenuCommand (ExportCommand);
    ASSERT_TRUE (std::filesystem::exists (folder.File ("walls.xml")));

    // The file just exported is read back into the project that still holds the original, which
    // forces the name clash checked below.
    driver.AnswerNextFileDialog ({ folder.File ("walls.xml") });
    ChooseMenuCommand (ImportCommand);
    EXPECT_TRUE (AlertIds ().empty ());
    EXPECT_EQ (driver.GetFileDialogTypes (), (Tavi::Array<DG::FileDialog::Type> { DG::FileDialog::Save, DG::FileDialog::OpenFile }));
    ASSERT_EQ (Container (false).GetSize (), 2u);
    // The imported set comes second in the container, behind the original.
    const Tavi::Ref<FindAndSelect::NamedExpression> imported = *std::next (Container (false).begin ());
    EXPECT_NE (imported->GetName (), "Walls");    // named so that it does not clash
    EXPECT_EQ (imported->GetUserId (), Me ());
    // The page that adds a set selects it, in contrast to a second page, whose selection stays as
    // it was.
    EXPECT_EQ (SelectedSet (), " " + imported->GetName ().ToUtf8 ());    // its own addition selects it
}

TEST_F (CriteriaTabPageTest, ImportReportsBrokenFilesAndWhatASetRefersToThatTheProjectLacks)
{
    TemporaryFolder folder;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before it is imported. Its elements are left open to make the XML unreadable.
    std::ofstream (folder.File ("broken.xml")) << "<NamedExpression><Name>half";
    {
        const Property::PropertyQuery builtIn;
        // The condition compares the layer property with attribute index 77, a layer the project
        // does not have; the expected message below names the same index.
        auto condition = MirelEF::PropertyConditionFactory::Create (*builtIn.GetDefinition (Property::IdAndCategoriesLayerPropertyId),
                                                                    MirelEF::Equal, Tavi::AttributeIndexValue (Tavi::AttributeIndex (77)));
        ASSERT_NE (condition, nullptr);
        auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        any->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition));
        auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
        root->AddCriterion (std::move (any));
        auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
        expression->SetCriterion (std::move (root));
        // The set is written to a file but not added to the project, so the container is still
        // empty when the imports begin.
        const FindAndSelect::NamedExpression elsewhere ("On layer 77", std::move (expression));
        Tavi::XMLOChannel oc (Tavi::IO::Location (folder.File ("elsewhere.xml")));
        ASSERT_EQ (NamedExpressionXMLIO::WriteXML (environment.Get (), elsewhere, oc), 0);
        // The flush is checked and the block then ends the channel, so the file is fully written
        // before the import reads it.
        ASSERT_EQ (oc.Flush (), 0);
    }
    host.Open (MirelEF::CriteriaEnvironmentType1);
    driver.AnswerNextFileDialog ({ folder.File ("broken.xml") });
    driver.AnswerNextAlert ();
    ChooseMenuCommand (ImportCommand);
    ASSERT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1920 }));
    // The first parameter is the path. For the second it is enough that some explanation is given,
    // as its wording depends on the parser.
    EXPECT_EQ (driver.GetAlerts ()[0].parameters.at (0), folder.File ("broken.xml"));
    EXPECT_FALSE (driver.GetAlerts ()[0].parameters.at (1).IsEmpty ());
    EXPECT_TRUE (Container (false).IsEmpty ());

    driver.AnswerNextFileDialog ({ folder.File ("elsewhere.xml") });
    driver.AnswerNextAlert ();
    ChooseMenuCommand (ImportCommand);
    // AlertIds covers the whole test, so the alert of the broken file is still in front of the new
    // one.
    ASSERT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1920, 1922 }));
    EXPECT_EQ (driver.GetAlerts ()[1].parameters.at (1), "Row 1: the layer with index 77 does not exist in this project\n");
    // Unlike a broken file, a missing layer is reported but does not stop the import: the set is
    // added all the same.
    EXPECT_EQ (Container (false).GetSize (), 1u);
}

TEST_F (CriteriaTabPageTest, ExportToAnIllegalPlaceSaysSo)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ASSERT_EQ (SelectedSet (), DefaultEntries ().front ());    // default sets export too
    // The path is relative, which the export refuses with its alert.
    driver.AnswerNextFileDialog ({ "relative/walls.xml" });
    driver.AnswerNextAlert ();
    ChooseMenuCommand (ExportCommand);
    EXPECT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1917 }));
}

TEST_F (CriteriaTabPageTest, AReadOnlyProjectRefusesChangesWithAMessageAndKeepsEverything)
{
    AddSet (false, "Beams", Me ());
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SelectedSet (), " Walls");

    // Switched on after "Walls" is stored, since storing would be refused as well. Delete, rename
    // and store then follow, with one alert queued for each.
    environment.GetProject ().SetReadOnly (true);
    driver.AnswerNextAlert ();
    ChooseMenuCommand (DeleteCommand);
    // The rename dialog still opens in a read-only project; the refusal comes after OK, so an
    // answer is needed for both the dialog and the alert.
    driver.AnswerNextDialog<RenameCriteriaSetDialog> ([this] (RenameCriteriaSetDialog& d) {
        driver.TypeText (d.GetNameEdit (), "Outer Walls");
        driver.PressButton (d.GetOKButton ());
    });
    driver.AnswerNextAlert ();
    ChooseMenuCommand (RenameCommand);
    EXPECT_EQ (SelectedSet (), " Walls");
    ASSERT_NE (FindByName (false, "Walls"), nullptr);

    // Editing the list does not change the project, so it works here too and brings back the
    // custom entry.
    ChooseWalls (Page ());    // unsaved criteria again
    AnswerStoreDialog ("Doors");
    driver.AnswerNextAlert ();
    ChooseMenuCommand (StoreCommand);
    EXPECT_EQ (AlertIds (), (std::vector<Tavi::Int32> { 1919, 1919, 1919 }));
    // The two sets are Beams and Walls: nothing was deleted and Doors was not added.
    EXPECT_EQ (Container (false).GetSize (), 2u);
    EXPECT_EQ (SelectedSet (), Custom);    // the unsaved criteria stay
    EXPECT_TRUE (SetPart ().HasCustomEntry ());
}

TEST_F (CriteriaTabPageTest, ASetDeletedByAnotherPageLeavesTheListAsCustomCriteria)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    ChooseWalls (Page ());
    AnswerStoreDialog ("Walls");
    ChooseMenuCommand (StoreCommand);
    ASSERT_EQ (SelectedSet (), " Walls");
    // The reference keeps the set alive during the delete below, whose argument is read from that
    // same set.
    const Tavi::Ref<FindAndSelect::NamedExpression> walls = FindByName (false, "Walls");
    // Deletes through the container and not through this page's menu, so the page did not start
    // the change and has to react to it.
    ASSERT_EQ (Container (false).Delete (walls->GetId ()), 0);    // another page, or the host
    // The rows in the list stay and become unsaved criteria. A delete from this page's own menu
    // instead selects and loads the closest entry.
    EXPECT_EQ (SelectedSet (), Custom);
    EXPECT_TRUE (SetPart ().HasCustomEntry ());
    EXPECT_EQ (FindSetEntry (" Walls"), 0);
}

TEST_F (CriteriaTabPageTest, ChoosingASetShowsItsRowsAndTheCustomCriteriaComeBack)
{
    host.Open (MirelEF::CriteriaEnvironmentType1);
    // This list box belongs to the current page, so the reference is of no use once the page is
    // closed; the last check fetches the list anew.
    DG::SingleSelListBox& lines = Page ().GetCriteriaList ().GetListItem ();
    const Tavi::UniString wall = MirelElem::Wall::GetClassInfo ().GetName ();
    ChooseWalls (Page ());
    ASSERT_EQ (lines.GetTabItemText (1, ValueColumn1), wall);
    ASSERT_EQ (SelectedSet (), Custom);

    // Looked up by text because the custom entry and separator on top have moved the default sets
    // down.
    driver.ChoosePopUpItem (Sets (), FindSetEntry (DefaultEntries ().front ()));    // all elements
    EXPECT_EQ (SelectedSet (), DefaultEntries ().front ());
    EXPECT_NE (lines.GetTabItemText (1, ValueColumn1), wall);
    // Choosing a stored set replaces the rows, but the custom entry must remain, as it is the
    // user's way back to the unsaved criteria.
    EXPECT_TRUE (SetPart ().HasCustomEntry ());

    // The custom entry is at the top of the pop-up, hence position 1.
    driver.ChoosePopUpItem (Sets (), 1);    // the custom criteria were kept aside
    EXPECT_EQ (SelectedSet (), Custom);
    EXPECT_EQ (lines.GetTabItemText (1, ValueColumn1), wall);

    host.ClosePage ();
    host.Open (MirelEF::CriteriaEnvironmentType1);    // and survive the page
    EXPECT_EQ (SelectedSet (), Custom);
    EXPECT_EQ (Page ().GetCriteriaList ().GetListItem ().GetTabItemText (1, ValueColumn1), wall);
    EXPECT_FALSE (Page ().GetCriterionExpressionDisplayString ().IsEmpty ());
}
