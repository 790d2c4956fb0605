/*
 * Drives the rows of the criteria list without the list itself: a test puts a row into a chosen
 * state, asks it for a criterion and casts the result to the kind it expects. The opposite
 * direction is covered by Setup, which reads a criterion or an element back into a row. Row
 * indices, pop-up values and stored criterion values use different numbering, and much of the
 * checking is about the conversions between them. Sub-groups and group descriptions are kept in
 * registries reached through GetInstance, so they must be registered before a row that depends on
 * them is used.
 */
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "TestEnvironment.hpp"
#include "TestRows.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItemInfo.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "AttributeUIRegistry.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemPartRef.hpp"
#include "model/GeneralElem.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

using namespace CriteriaSetEditor;
using namespace CriteriaListTests;
using MirelElem::ElemType;

namespace {

const Tavi::Guid& Class (const MirelElem::ClassInfo& info) { return info.GetClassGuid (); }

// Gives null both for an empty owner and for a criterion of another kind, which is why the tests
// assert on the result before they use it. The pointer is borrowed: it dangles once the owner is
// reset to the next criterion.
template <typename T>
const T* As (const Tavi::Owner<MirelEF::ICriterion>& criterion)
{
    return dynamic_cast<const T*> (criterion.get ());
}

}  // namespace

// The environment state decides which operators a row offers and which tool it starts with, so the
// same constructor is tried with three states and then without one.
TEST (ElemTypeCriteriaListItem, OperatorsNameAndFirstToolByState)
{
    TestEnvironment environment;
    ElemTypeCriteriaListItem plain (environment, MirelEF::CriteriaEnvironmentState0, Tavi::NullGuid);
    EXPECT_EQ (plain.GetName (), MirelElemFilterUI::GetResourceString (2301, 154));
    EXPECT_EQ (plain.GetOperators (), (Tavi::Array<MirelEF::CriteriaOperatorEnum> { MirelEF::Equal, MirelEF::NotEqual }));
    EXPECT_EQ (plain.GetReferredAttributeGuid (), MirelEF::ElemTypeGuid);
    EXPECT_TRUE (plain.GetCurrentlySelectedTool ().IsComposite ());

    ElemTypeCriteriaListItem floorPlan (environment, MirelEF::CriteriaEnvironmentState13, Tavi::NullGuid);
    // In this state a row can only say "is"; NotEqual is missing from the operators, while the
    // plain row above offers both.
    EXPECT_EQ (floorPlan.GetOperators (), Tavi::Array<MirelEF::CriteriaOperatorEnum> { MirelEF::Equal });

    // Editing stair parts starts from the first tool of the state.
    const Tavi::Guid stair = Class (MirelElem::Stair::GetClassInfo ());
    Tavi::Array<MirelElem::Tool> tools;
    environment.GetToolsOfState (tools, MirelEF::StairSubElemState, stair);
    // An assertion and not an expectation, because tools[0] is read below and an empty list would
    // make that access invalid.
    ASSERT_FALSE (tools.IsEmpty ());
    ElemTypeCriteriaListItem stairPart (environment, MirelEF::StairSubElemState, stair);
    EXPECT_EQ (stairPart.GetCurrentlySelectedTool ().GetElemType (), environment.GetToolRegistry ().GetElemType (tools[0]));
    // The filler keeps a tracked tool beside the selected one, and the two must already agree when
    // the row has just been built, before anything is chosen in the pop-up.
    EXPECT_EQ (stairPart.GetFiller ().GetTrackedTool (), stairPart.GetCurrentlySelectedTool ());

    // Built from the environment alone, the row is a prototype: it refers to no attribute, and
    // Setup from an element relies on that to refuse it.
    EXPECT_EQ (ElemTypeCriteriaListItem (environment).GetReferredAttributeGuid (), Tavi::NullGuid);
}

// Walks one row through its possible choices. The row keeps its operator and sub-element between
// the steps, so the order of the calls matters: what an earlier step selected is still in force in
// the next one.
TEST (ElemTypeCriteriaListItem, CriteriaOfCompositeChoicesToolsAndSubElements)
{
    TestEnvironment environment;
    ElemTypeCriteriaListItem row (environment, MirelEF::CriteriaEnvironmentState0, Tavi::NullGuid);
    row.SelectOperator (MirelEF::NotEqual, false);

    // The row hands over a new criterion that the caller owns. No tool has been chosen yet, so the
    // composite starting choice becomes an element type criterion with an empty tool.
    Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    ASSERT_NE (As<MirelEF::ElemTypeCriterion> (criterion), nullptr);
    EXPECT_TRUE (As<MirelEF::ElemTypeCriterion> (criterion)->GetTool ().IsEmpty ());
    // Element type criteria count their operators from 1: Equal is stored as 1 and NotEqual as 2.
    // Conditions count from 0, so the same NotEqual appears as 1 in the sub-element check further
    // down.
    EXPECT_EQ (As<MirelEF::ElemTypeCriterion> (criterion)->GetOperator (), 2);

    // The drawing and model composites have criterion classes of their own, unlike the all-types
    // choice, which is an element type criterion without a tool.
    row.SetCurrentlySelectedTool (MirelElem::ToolType::Composite (MirelElem::DrawingElemTypes));
    criterion.reset (row.CreateCriterion ());
    ASSERT_NE (As<MirelEF::DrawingElementCriterion> (criterion), nullptr);
    row.SetCurrentlySelectedTool (MirelElem::ToolType::Composite (MirelElem::ModelElemTypes));
    criterion.reset (row.CreateCriterion ());
    ASSERT_NE (As<MirelEF::ModelElementCriterion> (criterion), nullptr);
    // A composite whose kind says "single tool" names no tool and no group of types, so there is
    // nothing to build and the row returns null. Callers have to be ready for that.
    row.SetCurrentlySelectedTool (MirelElem::ToolType::Composite (MirelElem::SingleToolType));
    EXPECT_EQ (row.CreateCriterion (), nullptr);

    // A sub-element that the current tool does not have gives a plain element type criterion.
    const ElemType wall (Class (MirelElem::Wall::GetClassInfo ()));
    row.SelectOperator (MirelEF::Equal, false);
    row.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolTypeByElemType (wall));
    // This guid is not registered for the wall. The row must ignore it when it builds the
    // criterion and must not return null or a sub-element criterion.
    row.SelectSubElemGuid (Tavi::Guid ("{E5000000-0000-0000-0000-000000000001}"));
    criterion.reset (row.CreateCriterion ());
    ASSERT_NE (As<MirelEF::ElemTypeCriterion> (criterion), nullptr);
    EXPECT_EQ (As<MirelEF::ElemTypeCriterion> (criterion)->GetTool ().GetElemType (), wall);
    EXPECT_EQ (As<MirelEF::ElemTypeCriterion> (criterion)->GetOperator (), 1);

    // One it has gives a sub-element type criterion whose condition carries the operator.
    const ElemType shell (Class (MirelElem::Shell::GetClassInfo ()));
    const Tavi::Guid rim ("{E5000000-0000-0000-0000-0000000000F1}");
    // The sub-group has to be registered before the shell is selected, because the row's list of
    // sub-elements is checked right after the selection.
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterSubGroupType (rim, shell, "Rim", DG::Icon ());
    row.SetCurrentlySelectedTool (environment.GetRegistry ().CreateToolTypeByElemType (shell));
    // One registered sub-group gives three entries: the shell itself, a separator and the rim.
    ASSERT_EQ (row.GetSubElemInfos ().size (), 3u);
    row.SelectSubElemGuid (rim);
    row.SelectOperator (MirelEF::NotEqual, false);
    criterion.reset (row.CreateCriterion ());
    // Points into the criterion held by the owner above, which is not reset again in this test, so
    // it can still be passed to Setup below.
    const auto* subElem = As<MirelEF::SubElemTypeCriterion> (criterion);
    ASSERT_NE (subElem, nullptr);
    EXPECT_EQ (subElem->GetCondition ()->GetValue (), rim);
    // The operator moves into the condition here, where 1 means NotEqual.
    EXPECT_EQ (subElem->GetCondition ()->GetOperationType (), 1);
    EXPECT_EQ (subElem->GetTool ().GetElemType (), shell);
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString ("Rim"));

    // Read back from the criteria.
    ElemTypeCriteriaListItem copy (environment, MirelEF::CriteriaEnvironmentState0, Tavi::NullGuid);
    // Restores the tool, the sub-element and the operator from one criterion, turning the
    // condition's 1 back into NotEqual.
    copy.Setup (*subElem);
    EXPECT_EQ (copy.GetSelectedSubElemGuid (), rim);
    EXPECT_EQ (copy.GetSelectedOperator (), MirelEF::NotEqual);
    // Reusing the same row shows that Setup also clears old state: the rim must go and NotEqual
    // must become Equal, since neither belongs to the new criterion.
    copy.Setup (MirelEF::ElemTypeCriterion (MirelEF::CritToolType (wall), 1));
    EXPECT_EQ (copy.GetCurrentlySelectedTool ().GetElemType (), wall);
    // The criterion was given just an element type, yet the row's tool has a unique id, so Setup
    // has to complete the tool and not merely copy the type.
    EXPECT_FALSE (copy.GetCurrentlySelectedTool ().GetUniqueId ().IsNull ());
    EXPECT_TRUE (copy.GetSelectedSubElemGuid ().IsNull ());
    EXPECT_EQ (copy.GetSelectedOperator (), MirelEF::Equal);
    copy.Setup (MirelEF::ElemTypeCriterion (MirelEF::CritToolType (), 7));    // an unknown operator is left alone
    // A criterion without a tool reads back as a composite choice, the reverse of what
    // CreateCriterion did for the untouched row.
    EXPECT_TRUE (copy.GetCurrentlySelectedTool ().IsComposite ());
    EXPECT_EQ (copy.GetSelectedOperator (), MirelEF::Equal);
}

// Checks the conversion between the tool stored in a criterion and the one shown in a row. An
// empty criterion tool becomes a composite, and a real one must survive the way there and back.
TEST (OrvanToolType, FromCompositeKindsAndCriterionTools)
{
    TestEnvironment environment;
    EXPECT_EQ (OrvanToolType (MirelElem::DrawingElemTypes).GetCompositeKind (), MirelElem::DrawingElemTypes);
    EXPECT_TRUE (OrvanToolType (MirelEF::CritToolType (), environment.GetToolRegistry ()).IsComposite ());
    const ElemType slab (Class (MirelElem::Slab::GetClassInfo ()));
    const OrvanToolType tool (MirelEF::CritToolType (slab), environment.GetToolRegistry ());
    EXPECT_EQ (tool.GetCompositeKind (), MirelElem::SingleToolType);
    // The unique id is compared with the one the registry gives for the same type, so a tool built
    // from a criterion and one picked from the registry can be matched.
    EXPECT_EQ (tool.GetUniqueId (), environment.GetToolRegistry ().CreateToolTypeByElemType (slab).GetUniqueId ());
    EXPECT_EQ (tool.ToCritToolType ().GetElemType (), slab);
}

// The values 1, 3, 2 are out of order on purpose of the checks: a row that mixed up the position
// in the list with the stored value would give a different number.
TEST (ListSelectCriteriaListItem, CriterionAndSetUpByValue)
{
    const Tavi::Guid attribute ("{E5000000-0000-0000-0000-000000000010}");
    ListSelectCriteriaListItem row ("Calculation", ListSelectCriteriaListItem::SubType (0), { "A", "B", "C" }, { 1, 3, 2 });
    row.SetReferredAttributeGuid (attribute);
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString ("A"));

    // Positions count from 0, so this is entry "B", whose stored value is 3.
    row.SetSelected (1);
    row.SelectOperator (MirelEF::NotEqual, false);
    Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    const auto* intCriterion = As<MirelEF::IntCriterion> (criterion);
    ASSERT_NE (intCriterion, nullptr);
    EXPECT_EQ (intCriterion->GetAttributeGuid (), attribute);
    EXPECT_EQ (intCriterion->GetCondition ()->GetValue (), 3);
    // Conditions store NotEqual as 1 and Equal as 0.
    EXPECT_EQ (intCriterion->GetCondition ()->GetOperationType (), 1);
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString ("B"));

    ListSelectCriteriaListItem other ("Calculation", ListSelectCriteriaListItem::SubType (0), { "A", "B", "C" }, { 1, 3, 2 });
    // Value 2 stands third in the list, so the row must end on position 2; operation 0 becomes
    // Equal.
    other.Setup (MirelEF::IntCriterion (MirelEF::IntCondition (2, 0), attribute));
    EXPECT_EQ (other.GetSelected (), 2u);
    EXPECT_EQ (other.GetSelectedOperator (), MirelEF::Equal);
    // A value not in the list shows the first entry.
    other.Setup (MirelEF::IntCriterion (MirelEF::IntCondition (99, 1), attribute));
    // The selection falls back to the first entry and does not stay on position 2 from the
    // previous Setup. The operator is still taken over, even though the value was not found.
    EXPECT_EQ (other.GetSelected (), 0u);
    EXPECT_EQ (other.GetPreviewText1 (), Tavi::UniString ("A"));
    EXPECT_EQ (other.GetSelectedOperator (), MirelEF::NotEqual);

    // The pop-up's value 0 (nothing chosen) changes nothing.
    DG::Panel panel ("Row", 100, 100);
    DG::TextPopup popup (panel, DG::Rect (0, 0, 20, 20));
    popup.AppendItem ("A");
    popup.SetValue (0);
    // The row was left on position 1 above and must still be there.
    row.PopupControlChanged (DG::UserControlChangeEvent (popup, 2));
    EXPECT_EQ (row.GetSelected (), 1u);
    // Pop-up entries count from 1 and row positions from 0, so value 1 selects position 0.
    popup.SetValue (1);
    row.PopupControlChanged (DG::UserControlChangeEvent (popup, 0));
    EXPECT_EQ (row.GetSelected (), 0u);
    // Moves away from position 0, where a new row starts, so that the clone's position proves it
    // was copied.
    row.SetSelected (1);

    const Tavi::Owner<ListSelectCriteriaListItem> clone (row.Clone ());
    EXPECT_EQ (clone->GetListValues (), (Tavi::Array<unsigned> { 1, 3, 2 }));
    EXPECT_EQ (clone->GetSelected (), 1u);
}

namespace {

// A minimal group description with two choices. It writes the index and the operator straight into
// an integer condition, so a test can read back exactly what the row passed in.
class TwoChoices : public OrvanUserInterface::CriteriaSetEditor::IElemTypeGroupCriteriaListItemInfo {
public:
    Tavi::UniString GetName () const override { return "Structure"; }
    Tavi::Array<Tavi::UniString> GetItemNames () const override { return { "Load-bearing", "Non-load-bearing" }; }
    MirelEF::ICriterion* CreateCriterion (MirelEF::CriteriaOperatorEnum op, Tavi::UInt32 index) const override
    {
        // The index arrives counted from 0, and the operator enum is used directly as the
        // operation type, so NotEqual has to have the value 1 for the check below to hold. The
        // caller owns the result.
        return new MirelEF::IntCriterion (MirelEF::IntCondition (Tavi::Int32 (index), Tavi::Int32 (op)), Tavi::NullGuid);
    }
    bool AcceptsCriterion (const MirelEF::ICriterion&) const override { return false; }
    bool ReadCriterion (const MirelEF::ICriterion&, Tavi::UInt32&, MirelEF::CriteriaOperatorEnum&) const override { return false; }
    bool IsRemoveDisabledIn (MirelEF::CriteriaEnvironmentType type) const override { return type == MirelEF::GenerationRulesEnvironment; }
};

}  // namespace

// The row holds a group guid and takes its name, its texts and its criterion from the description
// registered under it. Its own selected index counts from 1, while the description is given an
// index from 0.
TEST (ElemTypeGroupCriteriaListItem, ChoicesComeFromTheRegisteredGroup)
{
    TestEnvironment environment;
    const Tavi::Guid groupGuid ("{E5000000-0000-0000-0000-000000000020}");
    auto& registry = OrvanUserInterface::CriteriaSetEditor::ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ();
    // The registry takes over ownership of the description. This comes before the row is built,
    // because the row has no texts of its own.
    registry.Register (groupGuid, Tavi::NewOwner<TwoChoices> ());

    ElemTypeGroupCriteriaListItem row (environment, groupGuid);
    EXPECT_EQ (row.GetName (), "Structure");
    EXPECT_EQ (row.GetSelectedItemIndex (), 1u);
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString ("Load-bearing"));

    row.SetSelectedItemIndex (0);    // behaves as the first entry
    Tavi::Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    ASSERT_NE (As<MirelEF::IntCriterion> (criterion), nullptr);
    // The starting index 1 would also give 0 here. Index 0 is not passed on as minus one but is
    // treated as 1.
    EXPECT_EQ (As<MirelEF::IntCriterion> (criterion)->GetCondition ()->GetValue (), 0);
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString ("Load-bearing"));

    row.SetSelectedItemIndex (2);
    row.SelectOperator (MirelEF::NotEqual, false);
    criterion.reset (row.CreateCriterion ());
    // The second entry, index 2 in the row, reaches the description as 1.
    EXPECT_EQ (As<MirelEF::IntCriterion> (criterion)->GetCondition ()->GetValue (), 1);
    EXPECT_EQ (As<MirelEF::IntCriterion> (criterion)->GetCondition ()->GetOperationType (), 1);
    row.SetSelectedItemIndex (3);
    // There are two names, so index 3 lies past the end and gives an empty text.
    EXPECT_EQ (row.GetPreviewText1 (), Tavi::UniString (""));

    // Without a registered group: no name, no preview, no criterion.
    ElemTypeGroupCriteriaListItem orphan (environment, Tavi::Guid ("{E5000000-0000-0000-0000-000000000021}"), MirelEF::CriteriaEnvironmentState0);
    EXPECT_EQ (orphan.GetName (), "");
    EXPECT_TRUE (orphan.GetOperators ().IsEmpty ());
    EXPECT_EQ (orphan.GetPreviewText1 (), Tavi::UniString (""));
    EXPECT_EQ (orphan.CreateCriterion (), nullptr);
    // The registry is reached through GetInstance and outlives this test, so the entry is taken
    // out again. The row must not be asked for texts after this.
    registry.Unregister (groupGuid);
}

// Taking over an element is a fresh choice: whatever operator and sub-element the row had before
// must not leak into the result.
TEST (ElemTypeCriteriaListItem, PickUpFromAWholeElementTakesIsAndNoSubElement)
{
    // Picking up from an element works with the engine's attributes, so their registry is set up
    // before the row and the settings are made.
    MirelEF::InitializeAttributeRegistry ();
    TestEnvironment environment;
    const MirelEF::EvaluationSettings settings (MirelEF::CriteriaEnvironmentType0, &environment.GetToolRegistry ());
    const auto wall = Tavi::NewRef<EDB::GeneralElem> (Tavi::Id (Tavi::Guid::Generate ()), ElemType (Class (MirelElem::Wall::GetClassInfo ())));
    const EDB::ElemPartRef part (wall);

    ElemTypeCriteriaListItem row (environment, MirelEF::CriteriaEnvironmentState0, Tavi::NullGuid);
    // Both values differ from what Setup should leave behind, so the checks below fail if it does
    // not touch them.
    row.SelectOperator (MirelEF::NotEqual, false);
    row.SelectSubElemGuid (Tavi::Guid ("{E5000000-0000-0000-0000-000000000030}"));
    EXPECT_TRUE (row.Setup (part, settings));
    EXPECT_EQ (row.GetSelectedOperator (), MirelEF::Equal);
    EXPECT_TRUE (row.GetSelectedSubElemGuid ().IsNull ());

    // A prototype refers to no attribute: nothing to take.
    ElemTypeCriteriaListItem prototype (environment);
    prototype.SelectOperator (MirelEF::NotEqual, false);
    EXPECT_FALSE (prototype.Setup (part, settings));
    // A refused Setup leaves the row as it was, so the operator chosen before the call is still
    // there.
    EXPECT_EQ (prototype.GetSelectedOperator (), MirelEF::NotEqual);
}
