/*
 * Sets up a criteria list over the sample building, edits it as a user would and reads the result
 * back as text or as a count. Constructing the fixture registers the panel and the rows; Create
 * must follow before an edit or a read, as the list is null until then. Edits of a line select it
 * first, because the pop-ups are shared by the lines and work on the selected one. PlainCount
 * evaluates a criterion element by element, as a yardstick for counts obtained otherwise.
 */
#include "InsightFixture.hpp"

#include "AttributeUIRegistry.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/EngineAttributes.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"

using namespace CriteriaSetEditor;

namespace InsightTests {

namespace {

constexpr DG::ResModule PanelModule = 9318;
constexpr Tavi::Int32 PanelId = 1;
constexpr short ListBoxItem = 5;
const MirelEF::UIGroupId TestGroup = MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4000000-0000-0000-0000-0000000018A1}"));

// Runs for each test, since the constructor calls it, while the attribute registry is one instance
// shared by the tests of the process. A row is therefore registered only if SearchUI finds none
// for its attribute; one already there is kept.
void RegisterRows ()
{
    DG::PanelResource resource;
    resource.title = "Find and Select";
    resource.width = 700;
    resource.height = 500;
    resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 690, 490), "" });
    DG::RegisterPanelResource (PanelModule, PanelId, resource);
    MirelEF::InitializeAttributeRegistry ();
    MirelEF::AttributeUIRegistry& registry = MirelEF::AttributeUIRegistry::GetInstance ();
    const auto listSelect = [] (const char* name, Tavi::Array<Tavi::UniString> texts, Tavi::Array<unsigned> values) {
        auto row = Tavi::NewOwner<ListSelectCriteriaListItem> (name, ListSelectCriteriaListItem::SubType (0), texts, values);
        return row;
    };
    if (registry.SearchUI (PenRow) == nullptr)
        registry.RegisterAttributeUI (PenRow, listSelect ("Cut Fill Pen", { "Grey fill", "Thin black", "Contours" }, { 91, 1, 3 }), TestGroup);
    if (registry.SearchUI (CategoryRow) == nullptr)
        registry.RegisterAttributeUI (CategoryRow, listSelect ("Line Category", { "Drafting", "Skin" }, { 1, 2 }), TestGroup);
    if (registry.SearchUI (ZoneRow) == nullptr)
        registry.RegisterAttributeUI (ZoneRow, listSelect ("Zone Calculation", { "Gross", "Net" }, { 1, 2 }), TestGroup);
}

// Gives the 1-based position of the first entry with this data, or 0 if there is none. Separators
// take up positions too, so they are passed over before their data is compared.
Tavi::Int16 EntryWithData (const DG::PopupControl& popup, Tavi::Int64 data)
{
    for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
        if (!popup.IsSeparator (i) && popup.GetItemData (i) == data)
            return i;
    return 0;
}

// Composites print their parts in order and can nest: two integer criteria of operation type 0
// with values 91 and 1, joined by or, give or(IntCriterion0:91,IntCriterion0:1). An integer
// criterion without a condition falls through to its class name, as do other kinds.
std::string Print (const MirelEF::ICriterion* criterion)
{
    if (criterion == nullptr)
        return "null";
    if (const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (criterion)) {
        std::string text = composite->GetOperatorType () == MirelEF::CompositeCriterion::Or ? "or(" : "and(";
        for (Tavi::USize i = 0; i < composite->GetSize (); ++i)
            text += (i > 0 ? "," : "") + Print (composite->GetCriterion (i));
        return text + ")";
    }
    // Integer criteria show their value and test: what a row's text may not.
    if (const auto* integer = dynamic_cast<const MirelEF::IntCriterion*> (criterion); integer != nullptr && integer->GetCondition () != nullptr)
        return "IntCriterion" + std::to_string (integer->GetCondition ()->GetOperationType ()) + ":" + std::to_string (integer->GetCondition ()->GetValue ());
    return criterion->GetClassInfo ().GetName ();
}

}  // namespace

// The comma expression runs RegisterRows before the panel is opened, as the panel needs the
// resource registered there. It cannot wait for the constructor body, which runs after the members
// are built.
InsightTest::InsightTest ()
    : environment (SampleHost::BuildSampleBuilding ()), panel ((RegisterRows (), PanelModule), PanelId)
{
    settings = Tavi::NewOwner<PRJ::ProjectEvaluationSettings> (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                              &environment.Get ().GetToolRegistry ());
}

InsightTest::~InsightTest () = default;

void InsightTest::Create ()
{
    Create (environment);
}

void InsightTest::Create (const ICriteriaSetEditorEnvironment& over)
{
    list = Tavi::NewOwner<CriteriaList> (panel, ListBoxItem, over, MirelEF::CriteriaEnvironmentType1);
    list->InitListBox ();
}

void InsightTest::ChooseTool (short line, const Tavi::Guid& classGuid)
{
    driver.SelectListBoxLine (Lines (), line);
    Tavi::Array<MirelElem::Tool> tools;
    environment.Get ().GetToolsOfState (tools, list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode ());
    const MirelElem::Tool tool = environment.Get ().GetToolRegistry ().GetTool (MirelElem::ElemType (classGuid));
    // Menu entries carry the index of their tool in the array for the list's current state, so the
    // tool is turned into its index and the index into an entry. If no entry carries it, the
    // assertion leaves this method but not the calling test.
    const Tavi::Int16 entry = EntryWithData (*Controls ().popupMenu, Tavi::Int64 (tools.FindFirst (tool)));
    ASSERT_NE (entry, 0);
    driver.ChoosePopupItem (*Controls ().popupMenu, entry);
}

void InsightTest::ChooseOperator (short line, Tavi::Int16 entry)
{
    driver.SelectListBoxLine (Lines (), line);
    driver.ChoosePopupItem (*Controls ().operatorPopup, entry);
}

void InsightTest::FlipAndOr (short line)
{
    driver.SelectListBoxLine (Lines (), line);
    DG::PopupControl& andOr = *Controls ().andOrPopup;
    driver.ChoosePopupItem (andOr, andOr.GetSelectedItem () == 1 ? 2 : 1);
}

void InsightTest::ChooseValue (short line, Tavi::Int16 entry)
{
    driver.SelectListBoxLine (Lines (), line);
    driver.ChoosePopupItem (*Controls ().textPopup, entry);
}

void InsightTest::AddRow (const Tavi::Guid& attribute)
{
    DG::EventLoop::Get ().Dispatch ([&] { list->ActivateOrAddCriteriaItem (attribute); });
}

void InsightTest::AddAnotherRow (const Tavi::Guid& attribute)
{
    const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attribute);
    ASSERT_NE (prototype, nullptr);
    DG::EventLoop::Get ().Dispatch ([&] { list->AddNewCriterion (prototype->Clone ()); });
}

void InsightTest::RemoveRow (short line)
{
    driver.SelectListBoxLine (Lines (), line);
    // The call names no line, so it is the selection made just before that tells which row goes.
    DG::EventLoop::Get ().Dispatch ([&] { list->RemoveListItem (nullptr); });
}

std::string InsightTest::Expression () const
{
    const Tavi::Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ();
    return expression == nullptr ? "null" : Print (expression->GetCriterion ());
}

std::string InsightTest::Rows () const
{
    std::string text;
    const DG::SingleSelListBox& lines = list->GetListItem ();
    for (short line = 1; line <= lines.GetItemCount (); ++line) {
        // The two marks are equally long, so lines can be compared with the selection blanked out.
        text += line == lines.GetSelectedItem () ? "> " : "  ";
        for (short column = 1; column <= 6; ++column)
            text += lines.GetTabItemText (line, column).ToUtf8 () + "|";
        text += "\n";
    }
    return text;
}

Tavi::USize InsightTest::PlainCount (const MirelEF::ICriterion& criterion) const
{
    Tavi::USize count = 0;
    environment.Get ().GetProjectRef ()->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        // Elements are evaluated anew at each call and no result is kept, so a change to an
        // element shows in the next count.
        if (criterion.Evaluate (MirelEF::ElemDataGetter (*elem), *settings, nullptr))
            ++count;
    });
    return count;
}

}  // namespace InsightTests
