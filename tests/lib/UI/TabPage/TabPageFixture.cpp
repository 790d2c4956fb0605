/*
 * Sets up the shared ground for the tab page tests: a dialog hosting one criteria page, a driver
 * acting as the user, and helpers that read or operate the set pop-up. Suite setup registers a
 * wall attribute, and every test then starts with a cleared cache and ends with the host closing
 * its page. Helpers that go through the page dereference the host's pointer, so they need an Open
 * first. Those working on the set containers reach the project directly and need no page.
 */
#include "TabPageFixture.hpp"

#include "AttributeUIRegistry.hpp"
#include "ContainerUtils.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/TabPage/StoreCriteriaSetDialog.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/ElemClasses.hpp"

namespace TabPageTests {

using namespace CriteriaSetEditor;

const Tavi::Guid WallThingAttribute ("{D4170000-0000-0000-0000-000000000001}");

PageHost::PageHost (TestSupport::TestEnvironment& environment, const char* title)
    : dialog (title, 540, 420), tabs (dialog, DG::Rect (0, 0, 540, 420)), environment (environment)
{
}

CriteriaTabPage& PageHost::Open (MirelEF::CriteriaEnvironmentType type, CriteriaTabPage::ParentDialogType parent)
{
    page = std::make_unique<CriteriaTabPage> (tabs, environment.Get (), type, parent);
    DG::Testing::Driver driver;
    driver.Open (dialog);
    return *page;
}

void PageHost::ClosePage ()
{
    // Skipped without a page or with the dialog already closed, so a test may close its page early
    // and the call from TearDown does no harm.
    if (page != nullptr && dialog.IsOpen ()) {
        DG::Testing::Driver driver;
        driver.Close (dialog);
    }
    page.reset ();
}

void CriteriaTabPageTest::SetUpTestSuite ()
{
    const Tavi::Guid walls = MirelElem::Wall::GetClassInfo ().GetClassGuid ();
    // The registries are reached through GetInstance and outlive a single test, so registering
    // once for the suite is enough. The attribute is stored for walls only, which is why tests
    // call ChooseWalls before looking for it.
    MirelEF::AttributeRegistry::GetInstance ().RegisterCommonAttribute (
        WallThingAttribute, MirelEF::StoredIntAttribute (Tavi::Guid ("{D4170000-0000-0000-0000-0000000000B0}"), { walls }),
        MirelEF::AttributeAvailability (1));
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterAttributeUI (
        WallThingAttribute,
        Tavi::NewOwner<ListSelectCriteriaListItem> ("Wall Thing", ListSelectCriteriaListItem::SubType (0),
                                                    Tavi::Array<Tavi::UniString> { "One", "Two" }, Tavi::Array<unsigned> { 1, 2 }),
        MirelEF::UIGroupId (MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4170000-0000-0000-0000-0000000000C0}"))));
}

// The cache is static and would otherwise carry the last loaded set of one test into the page of
// the next.
void CriteriaTabPageTest::SetUp () { CriteriaSetTabPagePart::ClearCache (); }

void CriteriaTabPageTest::TearDown () { host.ClosePage (); }

Tavi::Id CriteriaTabPageTest::Me () const
{
    Tavi::Id id;
    environment.Get ().GetCurrentUserId (id);
    return id;
}

std::vector<std::string> CriteriaTabPageTest::SetEntries ()
{
    std::vector<std::string> entries;
    // Pop-up positions run from 1 to the item count inclusive.
    for (Tavi::Int16 i = 1; i <= Sets ().GetItemCount (); ++i)
        entries.push_back (Sets ().IsSeparator (i) ? "-" : Sets ().GetItemText (i).ToUtf8 ());
    return entries;
}

std::vector<std::string> CriteriaTabPageTest::DefaultEntries () const
{
    std::vector<std::string> entries;
    for (const auto& set : FindAndSelect::ContainerUtils::GetDefaultExpressions (environment.Get ()))
        entries.push_back (" " + set->GetName ().ToUtf8 ());
    return entries;
}

Tavi::Int16 CriteriaTabPageTest::FindSetEntry (const std::string& text)
{
    for (Tavi::Int16 i = 1; i <= Sets ().GetItemCount (); ++i)
        if (!Sets ().IsSeparator (i) && Sets ().GetItemText (i).ToUtf8 () == text)
            return i;
    // Real positions start at 1, so 0 is free to mean that no entry has the text. With duplicates
    // the first one wins.
    return 0;
}

void CriteriaTabPageTest::ChooseWalls (CriteriaTabPage& onPage)
{
    CriteriaList& list = onPage.GetCriteriaList ();
    driver.SelectListBoxLine (list.GetListItem (), 1);
    DG::PopupMenu& tools = *list.GetOnTabItems ().popupMenu;
    Tavi::Array<MirelElem::Tool> offered;
    environment.Get ().GetToolsOfState (offered, list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
    const MirelElem::Tool wallTool =
        environment.Get ().GetToolRegistry ().GetTool (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()));
    // An entry's data is the tool's index in the offered array, not its position in the menu. If
    // walls are at index 3, the entry carrying 3 is chosen, wherever separators have pushed it.
    // The array must therefore be queried with the list's own state and sub-element mode.
    for (Tavi::Int16 i = 1; i <= tools.GetItemCount (); ++i)
        if (!tools.IsSeparator (i) && tools.GetItemData (i) == Tavi::Int64 (offered.FindFirst (wallTool))) {
            driver.ChoosePopupItem (tools, i);
            return;
        }
    // FAIL leaves only this helper. The calling test carries on with the failure recorded.
    FAIL () << "no wall tool in the element type pop-up";
}

void CriteriaTabPageTest::ChooseMenuCommand (CriteriaEditCommands command)
{
    const Tavi::Int16 entry = SetPart ().FindMenuEntry (command);
    ASSERT_NE (entry, 0);
    driver.ChoosePopupItem (Menu (), entry);
}

Tavi::Ref<FindAndSelect::NamedExpression> CriteriaTabPageTest::AddSet (bool shared, const char* name, const Tavi::Id& user)
{
    auto set = Tavi::NewRef<FindAndSelect::NamedExpression> (name, std::make_unique<MirelEF::CriterionExpression> (), user);
    Container (shared).Add (set);
    return set;
}

Tavi::Ref<FindAndSelect::NamedExpression> CriteriaTabPageTest::FindByName (bool shared, const char* name)
{
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : Container (shared))
        if (set->GetName () == name)
            return set;
    return nullptr;
}

void CriteriaTabPageTest::AnswerStoreDialog (const char* name, bool shared)
{
    // The answer is only queued here and runs when the dialog opens, so call this before the step
    // that opens it. The name is copied into a string because the caller's pointer may be gone by
    // then.
    driver.AnswerNextDialog<StoreCriteriaSetDialog> ([this, name = std::string (name), shared] (StoreCriteriaSetDialog& d) {
        if (shared)
            driver.SelectRadioButton (d.GetSharedRadio ());
        driver.TypeText (d.GetNameEdit (), name);
        driver.PressButton (d.GetOKButton ());
    });
}

std::vector<Tavi::Int32> CriteriaTabPageTest::AlertIds () const
{
    std::vector<Tavi::Int32> ids;
    for (const DG::AlertRequest& alert : driver.GetAlerts ())
        ids.push_back (alert.alertId);
    return ids;
}

}  // namespace TabPageTests
