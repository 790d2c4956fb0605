// A stored set opened in the list over the sample host's small project, edited as a user
// edits it and stored again; values picked up from a selected element.
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/CriteriaListConversion.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace CriteriaSetEditor;
using Tavi::Owner;

namespace {

constexpr DG::ResModule PanelModule = 9310;
// The criterion and its row are found by the first id, while the second names the value stored on
// the element. StoredIntAttribute ties them together, and the fixture writes its codes under the
// second.
const Tavi::Guid CodeAttribute ("{D4200000-0000-0000-0000-000000000001}");
const Tavi::Guid CodeValue ("{D4200000-0000-0000-0000-0000000000B0}");

// Wraps one criterion in an or, because the direct children of the root are the composites that
// the list shows. With a single child, or and and mean the same.
Owner<MirelEF::CompositeCriterion> AnyOf (Owner<MirelEF::ICriterion> criterion)
{
    auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    any->AddCriterion (std::move (criterion));
    return any;
}

// Walls whose code is 1 (of the codes 1 to 3).
MirelEF::CriterionExpression WallsWithCode1 ()
{
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (AnyOf (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (
        MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ())))));
    root->AddCriterion (AnyOf (Tavi::NewOwner<MirelEF::IntCriterion> (MirelEF::IntCondition (1), CodeAttribute)));
    return MirelEF::CriterionExpression (std::move (root));
}

// Loads sets into a list over a project whose walls carry known codes, then checks both the text
// in the list and which elements the resulting expression matches. The registrations are shared by
// the suite; the project, panel and list are new for each test.
class ConversionOnTheSampleHost : public ::testing::Test {
protected:
    static void SetUpTestSuite ()
    {
        DG::PanelResource resource;
        resource.title = "Find and Select";
        resource.width = 600;
        resource.height = 400;
        // The item id 5 is the one the constructor passes to CriteriaList, so both have to change
        // together.
        resource.items.push_back (DG::ItemTemplate { 5, "ListBox", DG::Rect (10, 10, 590, 390), "" });
        DG::RegisterPanelResource (PanelModule, 1, resource);
        MirelEF::InitializeAttributeRegistry ();
        MirelEF::AttributeRegistry::GetInstance ().RegisterCommonAttribute (
            CodeAttribute, MirelEF::StoredIntAttribute (CodeValue, { MirelElem::Wall::GetClassInfo ().GetClassGuid () }),
            MirelEF::AttributeAvailability (1));
        // Labels and values are paired by position, so the value 3 is shown as "three".
        MirelEF::AttributeUIRegistry::GetInstance ().RegisterAttributeUI (
            CodeAttribute,
            Tavi::NewOwner<ListSelectCriteriaListItem> ("Code", ListSelectCriteriaListItem::SubType (0),
                                                        Tavi::Array<Tavi::UniString> { "one", "two", "three" }, Tavi::Array<unsigned> { 1, 2, 3 }),
            MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4200000-0000-0000-0000-0000000000A0}")));
    }

    ConversionOnTheSampleHost ()
    {
        // The walls have the codes 1 and 3.
        int code = 1;
        // Codes are given in the order of enumeration: walls[0] gets 1 and walls[1] gets 3. The
        // tests rely on that order, and no wall gets the code 2.
        environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            if (elem->GetElemType ().GetClassGuid () != MirelElem::Wall::GetClassInfo ().GetClassGuid ())
                return;
            // The enumeration hands out const elements, so the value is set through a modifiable
            // one looked up by id.
            environment.GetProject ().FindElemForModification (elem->GetId ())->SetValue (CodeValue, Tavi::IntValue (code));
            walls.Push (elem);
            code += 2;
        });
        list = Tavi::NewOwner<CriteriaList> (panel, 5, environment, MirelEF::CriteriaEnvironmentType1);
        list->InitListBox ();
    }
    // The pick-up state is static and would carry over into the next test. Resetting it here also
    // covers a test that an assertion ended early.
    ~ConversionOnTheSampleHost () override { CriteriaList::SetPickUpState (false); }

    // Goes over all elements of the project and not only the walls, so a set that lost its wall
    // condition could show a higher count.
    int CountMatches (const MirelEF::CriterionExpression& expression)
    {
        const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                       &environment.Get ().GetToolRegistry ());
        int matches = 0;
        environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            if (expression.Evaluate (MirelEF::ElemDataGetter (*elem), settings))
                ++matches;
        });
        return matches;
    }
    // Reads the first row of the second composite. That is the code row for sets built by
    // WallsWithCode1, and the list must hold at least two composites when this is called.
    std::string CodeCell () { return list->GetGroup ().EnumerateItems ()[1]->GetFirstItem ()->GetPreviewText1 ().value_or ("").ToUtf8 (); }

    TestSupport::TestEnvironment environment;
    DG::Panel panel { PanelModule, 1 };
    DG::Testing::Driver driver;
    Owner<CriteriaList> list;
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> walls;
};

}  // namespace

TEST_F (ConversionOnTheSampleHost, AStoredSetOpensEditsAndStoresWhatTheEditSays)
{
    const MirelEF::CriterionExpression stored = WallsWithCode1 ();
    // Confirms the starting point: with the codes 1 and 3, exactly one wall matches before the
    // edit.
    ASSERT_EQ (CountMatches (stored), 1);
    ASSERT_TRUE (list->SetupCriteriaListItems (stored));
    EXPECT_EQ (CodeCell (), "one");

    // The user picks "three" in the code row's value pop-up.
    driver.SelectListBoxLine (list->GetListItem (), 2);
    DG::TextPopup& values = *list->GetOnTabItems ().textPopup;
    // The pop-up is shared through the list's tab items, so this makes sure that it serves the
    // value column of the selected line before a choice is made in it.
    ASSERT_EQ (list->GetListItem ().GetOnTabItem (ElemTypePopupColumn), &values);
    // Pop-up items count from 1 here, so 3 is the third label.
    driver.ChoosePopupItem (values, 3);
    EXPECT_EQ (CodeCell (), "three");

    const Owner<MirelEF::CriterionExpression> edited = list->CreateCriterionExpression ();
    ASSERT_NE (edited, nullptr);
    // The count is 1 before and after the edit and cannot show a change by itself; the checks on
    // the two walls below do that.
    EXPECT_EQ (CountMatches (*edited), 1);
    // The one match is now the wall with code 3, the second wall.
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    EXPECT_FALSE (edited->Evaluate (MirelEF::ElemDataGetter (*walls[0]), settings));
    EXPECT_TRUE (edited->Evaluate (MirelEF::ElemDataGetter (*walls[1]), settings));

    // Stored and opened again, it shows the edit. The code row's line is still selected, so
    // under the sanitizers this also catches a line left naming a deleted row.
    ASSERT_TRUE (list->SetupCriteriaListItems (*edited));
    EXPECT_EQ (CodeCell (), "three");
}

TEST_F (ConversionOnTheSampleHost, PickUpTakesTheSelectedElementsValuesOnlyWhileItsControlIsOn)
{
    ASSERT_TRUE (list->SetupCriteriaListItems (WallsWithCode1 ()));
    // Selects the wall with code 3, while the loaded set asks for code 1, so a pick-up visibly
    // changes the cell from "one" to "three".
    environment.Get ().GetSelectionForModification ().GetSelectionDataForModification (0).Add (EDB::ElemPartRef (walls[1]));

    CriteriaList::SetPickUpState (false);
    list->PickUpParameters ();
    EXPECT_EQ (CodeCell (), "one");

    CriteriaList::SetPickUpState (true);
    EXPECT_TRUE (CriteriaList::IsPickUpChecked ());
    list->PickUpParameters ();
    EXPECT_EQ (CodeCell (), "three");

    // Outside pick-up the values are taken whatever the control says.
    CriteriaList::SetPickUpState (false);
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    // The element is passed in directly and the selection plays no part: walls[1] is still
    // selected, yet the cell takes the code 1 of walls[0].
    list->SetParametersFrom (EDB::ElemPartRef (walls[0]), settings, false);
    EXPECT_EQ (CodeCell (), "one");
}

namespace {

// Builds the condition from an existing property, because the factory needs a definition and the
// lookup result is dereferenced. A criterion for a missing property is made by exchanging the id
// afterwards, so the property passed in must exist even when renamedTo is given.
Owner<MirelEF::CompositeCriterion> AnyOfProperty (const Tavi::Guid& property, const Tavi::DynamicValue& value, const Tavi::Guid& renamedTo = Tavi::NullGuid)
{
    const auto definition = Property::PropertyQuery ().GetDefinition (property);
    Owner<MirelEF::PropertyCondition> condition = MirelEF::PropertyConditionFactory::Create (*definition, MirelEF::Equal, value);
    if (!renamedTo.IsNull ())
        condition->SetPropertyGuid (renamedTo);
    return AnyOf (Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition));
}

}  // namespace

// Property criteria become property rows; one whose property the project no longer has
// becomes the row that shows it as missing, and is left out when the set is stored again.
TEST_F (ConversionOnTheSampleHost, PropertyCriteriaBecomePropertyRowsAndAMissingPropertyItsOwnRow)
{
    const Tavi::Guid gone ("{0C0FFEE0-1234-4321-ABCD-000000000002}");
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (AnyOf (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (
        MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ())))));
    root->AddCriterion (AnyOfProperty (Property::IdAndCategoriesElementIDPropertyId, Tavi::StringValue ("W-02")));
    // Built from the name property but carrying the unknown id, so the list meets a complete
    // condition whose property cannot be found.
    root->AddCriterion (AnyOfProperty (Property::IdAndCategoriesNamePropertyId, Tavi::StringValue ("x"), gone));
    const MirelEF::CriterionExpression stored (std::move (root));

    CriteriaListSetupReport report;
    ASSERT_TRUE (list->SetupCriteriaListItems (stored, &report)) << report.refusal;
    // The missing property does not count as dropped, since it still has a row; it is left out
    // only when the set is stored.
    EXPECT_TRUE (report.dropped.empty ());
    const auto& composites = list->GetGroup ().EnumerateItems ();
    ASSERT_EQ (composites.size (), 3u);
    const auto* elementId = dynamic_cast<const PropertyCriteriaListItem*> (composites[1]->GetFirstItem ());
    ASSERT_NE (elementId, nullptr);
    EXPECT_EQ (elementId->GetCriteriaListItemPropertyGuid (), Property::IdAndCategoriesElementIDPropertyId);
    EXPECT_EQ (composites[1]->GetStatus (), EnabledOnUI);
    const auto* missing = dynamic_cast<const PropertyCriteriaListItem*> (composites[2]->GetFirstItem ());
    ASSERT_NE (missing, nullptr);
    EXPECT_EQ (missing->GetName (), MirelElemFilterUI::GetResourceString (2301, 248));
    EXPECT_EQ (composites[2]->GetStatus (), DisabledOnUIDropWhenStoring);
    EXPECT_EQ (list->GetListItem ().GetTabItemText (3, NameColumn), MirelElemFilterUI::GetResourceString (2301, 248));

    // Stored again: the walls whose element id is W-02, without the missing property.
    const Owner<MirelEF::CriterionExpression> again = list->CreateCriterionExpression ();
    ASSERT_NE (again, nullptr);
    // Of the three composites, the wall type and the element id remain.
    EXPECT_EQ (again->GetCriterion ()->GetSize (), 2u);
    EXPECT_EQ (CountMatches (*again), 1);
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    EXPECT_TRUE (again->Evaluate (MirelEF::ElemDataGetter (*walls[1]), settings));
}
