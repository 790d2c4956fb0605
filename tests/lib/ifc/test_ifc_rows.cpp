// The IFC rows of the criteria list, on a real list driven as a user drives it, over the
// sample host's IFC layer.
#include <gtest/gtest.h>

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/IFCAssignmentCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCClassificationCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeProductCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/SampleIFCCallback.hpp"
#include "support/ProjectBuilder.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

using namespace CriteriaSetEditor;
using namespace Tavi;
using FindAndSelect::IFCPropertyCondition;

namespace {

// The fixture registers its panel resource under this module and id, and its panel member opens
// the same pair. ListBoxItem likewise has to match in the resource and in the list.
constexpr DG::ResModule PanelModule = 9800;
constexpr Int32 PanelId = 1;
constexpr Int16 ListBoxItem = 5;

class LoadedModule : public ::testing::Environment {
public:
    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (4712, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (4712, MirelElemFilterUI::ModuleUnload); }
};
// GoogleTest takes ownership of the environment, so nothing deletes it here. The variable exists
// for its initializer, which registers the environment during static initialization, ahead of the
// test run.
[[maybe_unused]] ::testing::Environment* const loadedModule = ::testing::AddGlobalTestEnvironment (new LoadedModule);

UniString Res (int list, int index)
{
    return MirelElemFilterUI::GetResourceString (list, index);
}

// The sample host's environment with its IFC layer switched on.
class IFCEnvironment : public SampleHost::SampleEnvironment {
public:
    // The project is copied into the base, not moved, because callback still dereferences the
    // parameter afterwards: a base is always initialized before the members.
    explicit IFCEnvironment (Ref<PRJ::Project> project) : SampleEnvironment (project), callback (*project) {}
    FindAndSelect::ICriteriaIFCCallbackInterface* GetIFCCallbackInterface () const override { return &callback; }
    SampleHost::SampleIFCCallback& GetCallback () { return callback; }

private:
    // Mutable because the interface getter is const but returns a non-const pointer to it. Tests
    // also reach it through GetCallback, for example to announce changed IFC data.
    mutable SampleHost::SampleIFCCallback callback;
};

PRJ::IFCPropertyRecord Property (const char* set, const char* name, PRJ::IFCPropertyRecord::ValueType type, const char* value)
{
    PRJ::IFCPropertyRecord p;
    p.propertySetName = set;
    p.name = name;
    p.valueType = type;
    p.value = value;
    return p;
}

// Fills both out-parameters while building, so they must already be constructed when it is called.
// The wall carries one property, one classification, one assignment and a type product. The column
// is given no IFC data, yet the IFC type test expects IfcColumn among the used types, while
// pick-ups of classification, type product and property from it must fail.
Owner<PRJ::Project> BuildProject (Ref<EDB::GeneralElem>& wall, Ref<EDB::GeneralElem>& column)
{
    TestSupport::ProjectBuilder b;
    b.Floor (0, "Ground Floor");
    auto plan = b.FloorPlan ();
    PRJ::ElemIFCData wallData;
    wallData.entityType = IfcWallStandardCase;
    wallData.properties = { Property ("Qto_WallBaseQuantities", "Layers", PRJ::IFCPropertyRecord::Integer, "12") };
    PRJ::IFCClassificationRecord uniclass;
    uniclass.classificationName = "Uniclass 2015";
    uniclass.identification = "Ss_25_10_30";
    uniclass.source = "NBS";
    wallData.classifications = { uniclass };
    // The number is not on the scale the rows use: the button test looks this name up among the
    // host's choices with type 9.
    wallData.assignments = { { 3, "Fire zone A" } };
    wallData.typeProduct = PRJ::IFCTypeProductRecord { IfcWallType, 0, "Exterior masonry" };
    wall = b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).IFC (wallData).GetElem ();
    column = b.Elem (*plan, MirelElem::Column::GetClassInfo (), 0).GetElem ();
    return b.Build ();
}

class IFCRows : public ::testing::Test {
protected:
    // Registration has to precede the construction of any fixture object, because the panel is a
    // member and opens its resource while the fixture is being constructed. SetUp would run too
    // late.
    static void SetUpTestSuite ()
    {
        DG::PanelResource resource;
        resource.title = "Criteria";
        resource.width = 700;
        resource.height = 400;
        resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 690, 390), "" });
        DG::RegisterPanelResource (PanelModule, PanelId, resource);
    }

    // The list is created in the body, after the panel and the environment it is given exist. The
    // rest fills the process-wide attribute registry with the attributes that pick-up and
    // evaluation find by GUID; the assignment GUID gets none.
    IFCRows () : project (BuildProject (wall, column)), environment (project)
    {
        list = NewOwner<CriteriaList> (panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        list->InitListBox ();
        MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
        const MirelEF::AttributeAvailability availability (1);
        registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, FindAndSelect::IFCTypeAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCTypeProductGuid, FindAndSelect::IFCTypeProductAttribute (environment),
                                          availability);
        registry.RegisterCommonAttribute (MirelEF::IFCClassificationGuid,
                                          FindAndSelect::IFCClassificationAttribute (environment), availability);
        registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, FindAndSelect::IFCPropertyAttribute (environment),
                                          availability);
        registry.RegisterElemTypeSpecificImplementationToCommonAttribute (
            MirelEF::IFCTypeGuid, MirelElem::Wall::GetClassInfo ().GetBaseElemType (), FindAndSelect::IFCTypeAttribute (environment));
    }
    // The body runs while all members are still alive: the list goes first, then the registered
    // attributes, which were made from this fixture's environment and would otherwise outlast it
    // in the process-wide registry. Clearing also lets the next test register the same GUIDs
    // afresh.
    ~IFCRows () override
    {
        list.reset ();
        MirelEF::AttributeRegistry::GetInstance ().Clear ();
    }

    // Adds the row and selects its line, as a click would.
    template <typename Row>
    Row& Add (Row* row)
    {
        // The line is looked up from the row itself, so the helper works whatever position the
        // list gives it. Selecting it is what places the shared controls on the line; tests check
        // GetOnTabItem right after Add. The same object is returned, so later changes to it are
        // changes to the row in the list.
        list->AddNewCriterion (row);
        driver.SelectListBoxLine (Lines (), list->SearchItem (*row));
        return *row;
    }
    DG::SingleSelListBox& Lines () { return list->GetListItem (); }
    OnTabItems& Controls () { return list->GetOnTabItems (); }
    UniString Cell (const SingleCriteriaItem& row, Int16 column) { return Lines ().GetTabItemText (list->SearchItem (row), column); }
    // Reads the texts drawn in the value column, while Cell reads the text stored there. The two
    // can differ: with "has no value" the cell still holds "EI 60" but nothing is drawn.
    Array<UniString> Preview (const SingleCriteriaItem& row)
    {
        return Lines ().GetTabItemDrawing (list->SearchItem (row), ValueColumn1).GetTexts ();
    }
    // Maps the operator to a pop-up entry by counting the entries that are not separators, in the
    // order of GetOperators. With a separator at entry 3, operator index 2 is entry 4: entries 1
    // and 2 take positions 0 and 1, entry 3 is skipped without counting, and entry 4 has position
    // 2. The pop-up is shared by the whole list, so the row's line must be selected first.
    void ChooseOperator (SingleCriteriaItem& row, MirelEF::CriteriaOperatorEnum op)
    {
        const USize index = row.GetOperators ().FindFirst (op);
        // FindFirst reports an absent operator as MaxUSize. A failed assertion in this helper
        // leaves the helper alone; the calling test goes on.
        ASSERT_NE (index, Array<int>::MaxUSize);
        DG::TextPopup& popup = *Controls ().operatorPopup;
        for (Int16 entry = 1, position = 0; entry <= popup.GetItemCount (); ++entry) {
            if (popup.IsSeparator (entry))
                continue;
            if (USize (position++) == index) {
                driver.ChoosePopupItem (popup, entry);
                return;
            }
        }
        FAIL () << "operator not in the pop-up";
    }
    EDB::ElemPartRef Part (const Ref<EDB::GeneralElem>& elem) const { return EDB::ElemPartRef (ConstRef<EDB::GeneralElem> (elem)); }

    // Declaration order is initialization order: BuildProject writes to wall and column while
    // project is being initialized, and environment is made from project, so these must stay in
    // this sequence.
    Ref<EDB::GeneralElem> wall, column;
    Ref<PRJ::Project> project;
    IFCEnvironment environment;
    DG::Panel panel { PanelModule, PanelId };
    DG::Testing::Driver driver;
    Owner<CriteriaList> list;
    MirelEF::EvaluationSettings settings;
};

PropertyAttributeForIES PickedProperty (Int32 contentKind, const char* set, const char* name,
                                        PropertyAttributeForIES::PropertyValueType valueType)
{
    PropertyAttributeForIES p;
    p.ContentKind = contentKind;
    p.PropertySetName = set;
    p.Name = name;
    p.ValueType = valueType;
    p.EntityType = IfcWall;
    return p;
}

// CreateCriterion hands over a raw pointer, so it goes into an owner at once. If the cast fails,
// that owner still deletes the criterion and the caller gets null, which callers assert on. An
// ASSERT macro cannot be used here because it returns without a value.
template <typename T>
Owner<T> Criterion (const SingleCriteriaItem& row)
{
    Owner<MirelEF::ICriterion> criterion (row.CreateCriterion ());
    T* typed = dynamic_cast<T*> (criterion.get ());
    EXPECT_NE (typed, nullptr);
    if (typed == nullptr)
        return nullptr;
    criterion.release ();
    return Owner<T> (typed);
}

}  // namespace

// Works on rows outside a list: Initialize alone must set up operators, selected operator, name
// and condition. Integer and Real take the number texts for operators, Text and Logical the
// default ones. A Logical property starts with its first value's text, the others with an empty
// value.
TEST_F (IFCRows, PropertyRowOffersTheOperatorsOfItsValueType)
{
    using Ops = Array<MirelEF::CriteriaOperatorEnum>;
    struct Case {
        PropertyAttributeForIES property;
        Ops operators;
        UniString value;
        UniString name;
        UniString firstOperatorText;
    };
    const Case cases[] = {
        { PickedProperty (1, "Qto_WallBaseQuantities", "Layers", PropertyAttributeForIES::Integer),
          Ops { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Less, MirelEF::Greater, MirelEF::LessOrEqual, MirelEF::GreaterOrEqual,
                MirelEF::HasValue, MirelEF::HasNoValue },
          "", "Layers (Qto_WallBaseQuantities)", GetNumberOperatorTextGetter ()->GetText (MirelEF::Equal) },
        { PickedProperty (1, "Pset_WallCommon", "ThermalTransmittance", PropertyAttributeForIES::Real),
          Ops { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Less, MirelEF::Greater, MirelEF::LessOrEqual, MirelEF::GreaterOrEqual,
                MirelEF::HasValue, MirelEF::HasNoValue },
          "", "ThermalTransmittance (Pset_WallCommon)", GetNumberOperatorTextGetter ()->GetText (MirelEF::Equal) },
        { PickedProperty (1, "Pset_WallCommon", "FireRating", PropertyAttributeForIES::Text),
          Ops { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Contains, MirelEF::BeginsWith, MirelEF::EndsWith, MirelEF::HasValue,
                MirelEF::HasNoValue },
          "", "FireRating (Pset_WallCommon)", GetDefaultOperatorTextGetter ()->GetText (MirelEF::Equal) },
        { PickedProperty (1, "Pset_WallCommon", "IsExternal", PropertyAttributeForIES::Logical),
          Ops { MirelEF::Equal, MirelEF::NotEqual, MirelEF::HasValue, MirelEF::HasNoValue }, Res (2301, 187),
          "IsExternal (Pset_WallCommon)", GetDefaultOperatorTextGetter ()->GetText (MirelEF::Equal) },
        { PickedProperty (0, "ignored", "Name", PropertyAttributeForIES::Text),
          Ops { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Contains, MirelEF::BeginsWith, MirelEF::EndsWith, MirelEF::HasValue,
                MirelEF::HasNoValue },
          "", "Name (" + Res (2301, 190) + ")", GetDefaultOperatorTextGetter ()->GetText (MirelEF::Equal) },
    };
    for (const Case& c : cases) {
        IFCPropertyCriteriaListItem row;
        row.Initialize (c.property);
        EXPECT_EQ (row.GetOperators (), c.operators) << c.name;
        EXPECT_EQ (row.GetSelectedOperator (), MirelEF::Equal);
        EXPECT_EQ (row.GetSelectedOperatorText (), c.firstOperatorText) << c.name;
        EXPECT_EQ (row.GetName (), c.name);
        EXPECT_EQ (row.GetCondition ().GetValue (), c.value);
        // A non-zero content kind gives content type 1. With kind 0 the set name is discarded, so
        // "ignored" ends up neither in the condition nor in the name, which shows a resource text
        // in its place.
        EXPECT_EQ (row.GetCondition ().GetContentType (), c.property.ContentKind != 0 ? 1 : 0);
        EXPECT_EQ (row.GetCondition ().GetPropertySetName (), c.property.ContentKind != 0 ? c.property.PropertySetName : UniString ());
        EXPECT_EQ (row.GetCondition ().GetIFCType (), IfcWall);
        EXPECT_EQ (row.GetPreviewText2 (), UniString ("IfcWall"));
    }
    // Guards the comparisons above: if both text getters returned the same text for everything,
    // the check of the operator text could not tell them apart.
    EXPECT_NE (GetNumberOperatorTextGetter ()->GetText (MirelEF::Less), GetDefaultOperatorTextGetter ()->GetText (MirelEF::Contains));
}

TEST_F (IFCRows, PropertyRowIsEditedThroughItsControlsAndTurnsIntoACriterion)
{
    auto& row = Add (new IFCPropertyCriteriaListItem ());
    row.Initialize (PickedProperty (1, "Pset_WallCommon", "FireRating", PropertyAttributeForIES::Text));
    // The row was added before it had a property, so the list has to be refreshed and the line
    // selected again to get the controls for a Text property.
    list->FullRefreshList (false);
    driver.SelectListBoxLine (Lines (), list->SearchItem (row));
    ASSERT_EQ (Lines ().GetOnTabItem (ValueColumn1), Controls ().textEdit.get ());
    EXPECT_EQ (Controls ().textEdit->GetWidth (), Lines ().GetTabFieldWidth (ValueColumn1) - 4);
    driver.TypeText (*Controls ().textEdit, "EI 60");
    EXPECT_EQ (row.GetCondition ().GetValue (), "EI 60");

    // Each row operator builds its condition type.
    struct Case {
        MirelEF::CriteriaOperatorEnum op;
        Int32 type;
    };
    // Starting with NotEqual makes the first choice a real change, as Equal is already selected
    // after Initialize. HasNoValue must stay last, because the checks after the loop rely on it
    // being selected.
    for (const Case& c : { Case { MirelEF::NotEqual, 7 }, Case { MirelEF::Equal, 6 }, Case { MirelEF::Contains, 1 },
                           Case { MirelEF::BeginsWith, 2 }, Case { MirelEF::EndsWith, 3 }, Case { MirelEF::HasValue, 12 },
                           Case { MirelEF::HasNoValue, 13 } }) {
        ChooseOperator (row, c.op);
        EXPECT_EQ (row.GetSelectedOperator (), c.op);
        // The typed value survives each change of operator, even to the two that do not use it,
        // and is stored in the criterion as well.
        EXPECT_EQ (Cell (row, ValueColumn1), "EI 60");
        EXPECT_EQ (Cell (row, OperatorColumn), GetDefaultOperatorTextGetter ()->GetText (c.op));
        const Owner<FindAndSelect::IFCPropertyCriterion> criterion = Criterion<FindAndSelect::IFCPropertyCriterion> (row);
        ASSERT_NE (criterion, nullptr);
        const auto& condition = dynamic_cast<const IFCPropertyCondition&> (*criterion->GetCondition ());
        EXPECT_EQ (condition.GetType (), c.type) << c.op;
        EXPECT_EQ (condition.GetValue (), "EI 60");
        EXPECT_EQ (condition.GetPropertyName (), "FireRating");

        // Set up again from the criterion, a fresh row ends where this one is.
        IFCPropertyCriteriaListItem again;
        again.Setup (*criterion);
        EXPECT_EQ (again.GetSelectedOperator (), c.op);
        EXPECT_EQ (again.GetName (), row.GetName ());
        EXPECT_EQ (again.GetCondition ().GetValue (), "EI 60");
        EXPECT_EQ (again.GetOperators (), row.GetOperators ());
    }
    // "Has no value" (still selected): no value control, nothing drawn.
    EXPECT_EQ (Lines ().GetOnTabItem (ValueColumn1), nullptr);
    EXPECT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), nullptr);
    EXPECT_TRUE (Preview (row).IsEmpty ());
    ChooseOperator (row, MirelEF::HasValue);
    EXPECT_EQ (Lines ().GetOnTabItem (ValueColumn1), nullptr);
    // Returning to an operator with a value brings back the edit field and the text typed before,
    // without typing again.
    ChooseOperator (row, MirelEF::BeginsWith);
    EXPECT_EQ (Lines ().GetOnTabItem (ValueColumn1), Controls ().textEdit.get ());
    EXPECT_EQ (Preview (row), Array<UniString> { "EI 60" });

    // Older criteria: the text forms of "is" and "is not" select the same operators.
    IFCPropertyCondition old = row.GetCondition ();
    // Types 4 and 5 are accepted on reading but not produced: the loop above got 6 and 7 from the
    // same operators.
    for (const Case& c : { Case { MirelEF::Equal, 4 }, Case { MirelEF::NotEqual, 5 } }) {
        old.SetType (IFCPropertyCondition::Type (c.type));
        IFCPropertyCriteriaListItem again;
        // The criterion is a temporary that is gone after this statement, so Setup has to take
        // over all the row needs.
        again.Setup (FindAndSelect::IFCPropertyCriterion (old));
        EXPECT_EQ (again.GetSelectedOperator (), c.op);
    }
}

TEST_F (IFCRows, LogicalPropertyRowChoosesBetweenTheTwoValues)
{
    auto& row = Add (new IFCPropertyCriteriaListItem ());
    row.Initialize (PickedProperty (1, "Pset_WallCommon", "IsExternal", PropertyAttributeForIES::Logical));
    list->FullRefreshList (false);
    driver.SelectListBoxLine (Lines (), list->SearchItem (row));
    DG::PopupControl& popup = *Controls ().popupControl;
    ASSERT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), &popup);
    EXPECT_EQ (Lines ().GetOnTabItem (ValueColumn1), nullptr);
    ASSERT_EQ (popup.GetItemCount (), 2);
    EXPECT_EQ (popup.GetItemText (1), Res (2301, 187));
    EXPECT_EQ (popup.GetItemText (2), Res (2301, 188));
    EXPECT_EQ (popup.GetSelectedItem (), 1);
    EXPECT_EQ (popup.GetButtonType (), 3);

    driver.ChoosePopupItem (popup, 2);
    EXPECT_FALSE (row.IsFirstValueChosen ());
    // The condition stores the text of the chosen entry, not a flag. Entry 2 therefore gives the
    // same string as the pop-up shows, and a row set up from it has to find its way back from that
    // string to entry 2.
    EXPECT_EQ (row.GetCondition ().GetValue (), Res (2301, 188));
    const Owner<FindAndSelect::IFCPropertyCriterion> criterion = Criterion<FindAndSelect::IFCPropertyCriterion> (row);
    ASSERT_NE (criterion, nullptr);

    // A row set up from it shows the value stored.
    auto& again = Add (new IFCPropertyCriteriaListItem ());
    again.Setup (*criterion);
    list->FullRefreshList (false);
    driver.SelectListBoxLine (Lines (), list->SearchItem (again));
    EXPECT_EQ (Controls ().popupControl->GetSelectedItem (), 2);
    EXPECT_EQ (again.GetOperators (), (Array<MirelEF::CriteriaOperatorEnum> { MirelEF::Equal, MirelEF::NotEqual, MirelEF::HasValue,
                                                                                MirelEF::HasNoValue }));
}

// Follows the type row from filling the pop-up, over choosing a type and an operator, to a
// criterion that is evaluated and read back. The referred GUID is set before the row is used: the
// criterion carries it, and a pick-up needs it to find the attribute.
TEST_F (IFCRows, IFCTypeRowListsUsedTypesFirstAndOnce)
{
    auto* prototype = new IFCTypeCriteriaListItem (environment, Res (2301, 186));
    prototype->SetReferredAttributeGuid (MirelEF::IFCTypeGuid);
    auto& row = Add (prototype);
    DG::PopupControl& popup = *Controls ().popupControl;
    ASSERT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), &popup);
    const Array<IFCType> used = environment.GetCallback ().GetUsedIFCTypes ();
    ASSERT_EQ (used, (Array<IFCType> { IfcColumn, IfcWallStandardCase }));
    EXPECT_EQ (popup.GetItemData (1), IfcColumn);
    EXPECT_EQ (popup.GetItemData (2), IfcWallStandardCase);
    EXPECT_TRUE (popup.IsSeparator (3));
    Int32 standardCaseEntries = 0;
    for (Int16 i = 1; i <= popup.GetItemCount (); ++i)
        if (!popup.IsSeparator (i) && popup.GetItemData (i) == IfcWallStandardCase)
            ++standardCaseEntries;
    EXPECT_EQ (standardCaseEntries, 1);
    // The separator is the one extra entry. With N types in all, the pop-up holds 2 used ones, the
    // separator and the N - 2 others, which makes N + 1; a used type repeated below the separator
    // would break the sum.
    EXPECT_EQ (popup.GetItemCount (), Int16 (environment.GetCallback ().GetAllIFCTypes ().GetSize () + 1));
    // The first entry is taken while the row has no type of its own.
    EXPECT_EQ (row.GetIFCType (), IfcColumn);
    EXPECT_EQ (Preview (row), Array<UniString> { "IfcColumn" });

    driver.ChoosePopupItem (popup, 2);
    EXPECT_EQ (row.GetIFCType (), IfcWallStandardCase);
    EXPECT_EQ (row.GetSelectedPosition (), 2);
    EXPECT_EQ (Preview (row), Array<UniString> { "IfcWallStandardCase" });
    ChooseOperator (row, MirelEF::NotEqual);
    const Owner<MirelEF::IntCriterion> criterion = Criterion<MirelEF::IntCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    EXPECT_EQ (criterion->GetAttributeGuid (), MirelEF::IFCTypeGuid);
    EXPECT_EQ (criterion->GetCondition ()->GetValue (), IfcWallStandardCase);
    EXPECT_EQ (criterion->GetCondition ()->GetOperationType (), 1);
    // The condition is "is not IfcWallStandardCase": the wall has exactly that type and fails, the
    // column has another and passes.
    EXPECT_FALSE (criterion->Evaluate (MirelEF::ElemDataGetter (*wall), settings, nullptr));
    EXPECT_TRUE (criterion->Evaluate (MirelEF::ElemDataGetter (*column), settings, nullptr));

    IFCTypeCriteriaListItem again (environment, "IFC Type");
    again.Setup (*criterion);
    EXPECT_EQ (again.GetIFCType (), IfcWallStandardCase);
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::NotEqual);
    const Array<IFCType> all = environment.GetCallback ().GetAllIFCTypes ();
    // This row has never been on a list line, so its position comes from the full list of types
    // without the used ones on top: the zero-based index plus 1. The listed row above had position
    // 2 for the same type.
    EXPECT_EQ (again.GetSelectedPosition (), Int32 (all.FindFirst (IfcWallStandardCase) + 1));
    again.Setup (FindAndSelect::IFCAssignmentCriterion (FindAndSelect::IFCAssignmentCondition (), MirelEF::IFCTypeGuid));
    EXPECT_EQ (again.GetIFCType (), IfcWallStandardCase);   // another class: unchanged

    // Pick-up from the wall.
    IFCTypeCriteriaListItem picked (environment, "IFC Type");
    picked.SetReferredAttributeGuid (MirelEF::IFCTypeGuid);
    EXPECT_TRUE (picked.Setup (Part (wall), settings));
    EXPECT_EQ (picked.GetIFCType (), IfcWallStandardCase);
    IFCTypeCriteriaListItem unregistered (environment, "IFC Type");
    EXPECT_FALSE (unregistered.Setup (Part (wall), settings));   // no attribute for its GUID
}

// A row without a type takes the first pop-up entry when its line is selected. A row that has one
// must not, even if the pop-up cannot show it, or opening a stored set would silently change it.
TEST_F (IFCRows, SelectingAnIFCTypeRowKeepsAStoredTypeTheCallbackDoesNotList)
{
    const Array<IFCType> all = environment.GetCallback ().GetAllIFCTypes ();
    ASSERT_FALSE (all.Contains (IfcWallType));
    auto* row = new IFCTypeCriteriaListItem (environment, "IFC Type");
    row->SetReferredAttributeGuid (MirelEF::IFCTypeGuid);
    // Set up before being added, so the type is already in place when Add selects the line.
    row->Setup (MirelEF::IntCriterion (MirelEF::IntCondition (IfcWallType, MirelEF::IntCondition::NotEqual), MirelEF::IFCTypeGuid));
    Add (row);
    list->FullRefreshList (false);
    driver.SelectListBoxLine (Lines (), list->SearchItem (*row));
    EXPECT_EQ (row->GetIFCType (), IfcWallType);
    EXPECT_EQ (Preview (*row), Array<UniString> { "IfcWallType" });
    const Owner<MirelEF::IntCriterion> kept = Criterion<MirelEF::IntCriterion> (*row);
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->GetCondition ()->GetValue (), IfcWallType);
    EXPECT_EQ (kept->GetCondition ()->GetOperationType (), MirelEF::IntCondition::NotEqual);

    // Until the user chooses another.
    driver.ChoosePopupItem (*Controls ().popupControl, 2);
    EXPECT_EQ (row->GetIFCType (), IFCType (Controls ().popupControl->GetItemData (2)));
    EXPECT_EQ (Preview (*row), Array<UniString> { IFCTypeToString (row->GetIFCType ()) });
}

// Bold and italic of the list font must carry over to the drawn text. In the table, Bold | 1 gives
// Bold, so the 1 is left behind, while the default font and 0 both give 0.
TEST_F (IFCRows, PreviewsFollowTheRowsStyleRuleForTheListFont)
{
    auto* property = new IFCPropertyCriteriaListItem ();
    property->Initialize (PickedProperty (1, "Pset_WallCommon", "FireRating", PropertyAttributeForIES::Text));
    Add (property);
    // Must come before the type row is added, because adding moves the selection and the edit
    // field serves the selected line.
    driver.TypeText (*Controls ().textEdit, "EI 60");
    auto* type = new IFCTypeCriteriaListItem (environment, "IFC Type");
    type->SetReferredAttributeGuid (MirelEF::IFCTypeGuid);
    Add (type);
    const struct {
        Int32 font;
        DG::FontStyle style;
    } cases[] = {
        { DG::Font::DefaultFont, 0 },
        { DG::Font::Bold | DG::Font::Italic, DG::Font::Bold | DG::Font::Italic },
        { DG::Font::Bold | 1, DG::Font::Bold },
        { 0, 0 },
    };
    for (const auto& c : cases) {
        Lines ().SetFont (c.font);
        list->FullRefreshList (false);
        for (const SingleCriteriaItem* row : std::initializer_list<const SingleCriteriaItem*> { property, type }) {
            const auto texts = Lines ().GetTabItemDrawing (list->SearchItem (*row), ValueColumn1).GetCommands (DG::DrawCommand::Kind::Text);
            ASSERT_EQ (texts.size (), 1u) << row->GetName ();
            EXPECT_EQ (texts[0].style, c.style) << "font " << c.font << " " << row->GetName ();
        }
    }
}

// The column's type changes from IfcColumn to IfcMember, but the pop-up keeps its entries until
// the callback announces the change; just writing to the project is not enough.
TEST_F (IFCRows, IFCTypeRowRefillsItsPopupWhenTheIFCDataChanged)
{
    auto* prototype = new IFCTypeCriteriaListItem (environment, "IFC Type");
    prototype->SetReferredAttributeGuid (MirelEF::IFCTypeGuid);
    Add (prototype);
    PRJ::ElemIFCData columnData;
    columnData.entityType = IfcMember;
    project->SetElemIFCData (column->GetId (), columnData);

    // Unannounced, the pop-up stays as it was filled.
    driver.TrackPopupItems (*Controls ().popupControl, { 1 });
    EXPECT_EQ (Controls ().popupControl->GetItemData (1), IfcColumn);
    environment.GetCallback ().NotifyIFCDataChanged ();
    driver.TrackPopupItems (*Controls ().popupControl, { 1 });
    ASSERT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), Controls ().popupControl.get ());
    // The column was the one element of type IfcColumn, so IfcMember replaces it among the used
    // types. There are still two of them, which keeps the separator at entry 3.
    EXPECT_EQ (Controls ().popupControl->GetItemData (1), IfcMember);
    EXPECT_TRUE (Controls ().popupControl->IsSeparator (3));
}

// Three kinds of row share one button, which opens a dialog of the host. An answer is queued
// before the press because the dialog opens and closes within the press; the row holds the
// dialog's result right after it.
TEST_F (IFCRows, ButtonRowsTakeTheDialogsResult)
{
    auto* assignmentRow = new IFCAssignmentCriteriaListItem (environment, Res (2301, 239));
    // The fixture registers no attribute for this GUID. Dialog, texts and criterion of the row
    // work without one.
    assignmentRow->SetReferredAttributeGuid (MirelEF::IFCAssignmentGuid);
    auto& assignment = Add (assignmentRow);
    ASSERT_EQ (Lines ().GetOnTabItem (ElemTypePopupColumn), Controls ().ifcDataButton.get ());
    EXPECT_EQ (Controls ().ifcDataButton->GetWidth (), Controls ().ifcDataButton->GetHeight ());
    const Array<IFCAssignmentForIES> choices = environment.GetCallback ().GetAssignmentChoices ();
    const USize fireZone = choices.FindFirst (IFCAssignmentForIES { 9, "Fire zone A" });
    // An absent choice would be MaxUSize, and adding 1 below would wrap it to 0, which is no list
    // line. The + 1 turns the zero-based index into a line counted from 1.
    ASSERT_LT (fireZone, choices.GetSize ());
    driver.AnswerNextDialog<SampleHost::IFCChoiceDialog> ([&] (SampleHost::IFCChoiceDialog& dialog) {
        driver.SelectListBoxLine (dialog.GetList (), Int16 (fireZone + 1));
        driver.PressButton (dialog.GetOKButton ());
    });
    driver.PressButton (*Controls ().ifcDataButton);
    EXPECT_EQ (assignment.GetIFCAssignment (), (IFCAssignmentForIES { 9, "Fire zone A" }));
    EXPECT_EQ (Cell (assignment, ValueColumn1), Res (2327, 4) + " - Fire zone A");   // the list was refreshed
    ChooseOperator (assignment, MirelEF::NotEqual);
    const Owner<FindAndSelect::IFCAssignmentCriterion> notInZone = Criterion<FindAndSelect::IFCAssignmentCriterion> (assignment);
    ASSERT_NE (notInZone, nullptr);
    EXPECT_EQ (notInZone->GetAttributeGuid (), MirelEF::IFCAssignmentGuid);
    EXPECT_EQ (dynamic_cast<const FindAndSelect::IFCAssignmentCondition&> (*notInZone->GetCondition ()).GetType (), 2);
    IFCAssignmentCriteriaListItem assignmentAgain (environment, "Assignment");
    assignmentAgain.Setup (*notInZone);
    EXPECT_EQ (assignmentAgain.GetIFCAssignment (), assignment.GetIFCAssignment ());
    EXPECT_EQ (assignmentAgain.GetSelectedOperator (), MirelEF::NotEqual);
    EXPECT_FALSE (assignmentAgain.Setup (Part (wall), settings));   // no pick-up of assignments

    auto* typeProductRow = new IFCTypeProductCriteriaListItem (environment, Res (2301, 240));
    typeProductRow->SetReferredAttributeGuid (MirelEF::IFCTypeProductGuid);
    auto& typeProduct = Add (typeProductRow);
    driver.AnswerNextDialog<SampleHost::IFCChoiceDialog> ([&] (SampleHost::IFCChoiceDialog& dialog) {
        driver.SelectListBoxLine (dialog.GetList (), 2);   // any IfcWallType
        driver.PressButton (dialog.GetOKButton ());
    });
    driver.PressButton (*Controls ().ifcDataButton);
    EXPECT_EQ (typeProduct.GetIFCTypeProduct (), (IFCTypeProductForIES { 1, IfcWallType, "" }));
    EXPECT_EQ (Cell (typeProduct, ValueColumn1), Res (2327, 1) + " IfcWallType");
    const Owner<FindAndSelect::IFCTypeProductCriterion> anyWallType = Criterion<FindAndSelect::IFCTypeProductCriterion> (typeProduct);
    ASSERT_NE (anyWallType, nullptr);
    // Kind 1 has no name to compare, so the wall's "Exterior masonry" matches through its
    // IfcWallType. The column has no type product and does not match.
    EXPECT_TRUE (anyWallType->Evaluate (MirelEF::ElemDataGetter (*wall), settings, nullptr));
    EXPECT_FALSE (anyWallType->Evaluate (MirelEF::ElemDataGetter (*column), settings, nullptr));
    IFCTypeProductCriteriaListItem picked (environment, "Type Product");
    picked.SetReferredAttributeGuid (MirelEF::IFCTypeProductGuid);
    EXPECT_TRUE (picked.Setup (Part (wall), settings));
    // Picking up takes the wall's particular type product, kind 2 with its name, not the kind 1
    // that was chosen in the dialog above.
    EXPECT_EQ (picked.GetIFCTypeProduct (), (IFCTypeProductForIES { 2, IfcWallType, "Exterior masonry" }));
    EXPECT_FALSE (picked.Setup (Part (column), settings));

    auto& classification = Add (new IFCClassificationCriteriaListItem (environment));
    ClassificationReferenceForIES system;
    system.ClassificationName = "Uniclass 2015";
    classification.Initialize (system);
    EXPECT_EQ (classification.GetName (), "Uniclass 2015 (" + Res (2301, 189) + ")");
    EXPECT_EQ (classification.GetOperators (),
               (Array<MirelEF::CriteriaOperatorEnum> { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Contains }));
    driver.AnswerNextDialog<SampleHost::IFCChoiceDialog> ([&] (SampleHost::IFCChoiceDialog& dialog) {
        driver.PressButton (dialog.GetOKButton ());   // the current system's reference comes first
    });
    driver.PressButton (*Controls ().ifcDataButton);
    EXPECT_EQ (classification.GetClassification ().Identification, "Ss_25_10_30");
    // Each filled part is followed by "; ", also the last, so the text ends in a separator. The
    // system's name is not repeated here, as the row's name shows it.
    EXPECT_EQ (Cell (classification, ValueColumn1), "Ss_25_10_30; NBS; ");
    ChooseOperator (classification, MirelEF::Contains);
    const Owner<FindAndSelect::IFCClassificationCriterion> contains =
        Criterion<FindAndSelect::IFCClassificationCriterion> (classification);
    ASSERT_NE (contains, nullptr);
    EXPECT_EQ (dynamic_cast<const FindAndSelect::IFCClassificationCondition&> (*contains->GetCondition ()).GetType (), 3);
    IFCClassificationCriteriaListItem classificationAgain (environment);
    classificationAgain.Setup (*contains);
    EXPECT_EQ (classificationAgain.GetSelectedOperator (), MirelEF::Contains);
    EXPECT_EQ (classificationAgain.GetName (), classification.GetName ());
    // Every queued answer must have been used, which shows that each of the three presses opened
    // its dialog.
    driver.ExpectNoPendingAnswers ();
}

TEST_F (IFCRows, ClassificationPickUpStartsFromTheRowsSystem)
{
    auto& row = Add (new IFCClassificationCriteriaListItem (environment));
    ClassificationReferenceForIES system;
    // Lower case here, "Uniclass 2015" on the wall: the pick-up below must match the system's name
    // without regard to case.
    system.ClassificationName = "uniclass 2015";
    row.Initialize (system);
    EXPECT_TRUE (row.Setup (Part (wall), settings));
    EXPECT_EQ (row.GetClassification ().Identification, "Ss_25_10_30");
    EXPECT_EQ (Cell (row, ValueColumn1), "Ss_25_10_30; NBS; ");   // the whole list was refreshed
    // A failed pick-up returns false and leaves the earlier reference in place.
    EXPECT_FALSE (row.Setup (Part (column), settings));
    EXPECT_EQ (row.GetClassification ().Identification, "Ss_25_10_30");

    IFCPropertyCriteriaListItem property;
    property.Initialize (PickedProperty (1, "Qto_WallBaseQuantities", "Layers", PropertyAttributeForIES::Integer));
    EXPECT_TRUE (property.Setup (Part (wall), settings));
    EXPECT_EQ (property.GetCondition ().GetValue (), "12");
    EXPECT_FALSE (property.Setup (Part (column), settings));
}

// A plain test without the fixture: the rows are created on their own, and their preview texts
// follow from the value set, the resources and the fallback text.
TEST (IFCRowPreviews, AssignmentAndTypeProductTexts)
{
    UC::AttributeControlSetupData setup;
    setup.fallbackText = "Undefined";
    const bool wasSetUp = UC::SetAttributeControlSetupData (setup);
    const auto R = [] (int i) { return Res (2327, i); };
    struct AssignmentCase {
        Int32 type;
        UniString expected;
    };
    // The name "Envelope" is set in all cases but appears just for types 7, 9, 12, 15 and 16.
    // Types 0, 1, 6, 13 and 14 show two resource texts instead, and 17 and -1 have no text of
    // their own and get the fallback.
    const AssignmentCase assignments[] = {
        { 0, R (1) + " " + R (8) },          { 1, R (1) + " " + R (2) },      { 6, R (1) + " " + R (7) },
        { 7, R (2) + " - Envelope" },        { 9, R (4) + " - Envelope" },    { 12, R (7) + " - Envelope" },
        { 13, R (1) + " " + R (10) },        { 14, R (1) + " " + R (11) },    { 15, R (10) + " - Envelope" },
        { 16, R (11) + " - Envelope" },      { 17, "Undefined" },             { -1, "Undefined" },
    };
    // The texts of these rows need neither a list nor an IFC layer.
    TestSupport::ProjectBuilder b;
    Ref<PRJ::Project> project (b.Build ());
    const SampleHost::SampleEnvironment environment (project);
    for (const AssignmentCase& c : assignments) {
        IFCAssignmentCriteriaListItem row (environment, "Assignment");
        row.SetIFCAssignment ({ c.type, "Envelope" });
        EXPECT_EQ (row.GetPreviewText1 (), c.expected) << c.type;
        EXPECT_EQ (row.GetPreviewText2 (), UniString ());
    }
    struct TypeProductCase {
        IFCTypeProductForIES typeProduct;
        UniString expected;
    };
    // Kind 0 shows neither type nor name, kind 1 adds the type, kind 2 shows type and name without
    // a resource text, and kind 3 falls back.
    for (const TypeProductCase& c : { TypeProductCase { { 0, 0, "" }, R (1) + " " + R (9) },
                                      TypeProductCase { { 1, IfcDoorType, "" }, R (1) + " IfcDoorType" },
                                      TypeProductCase { { 2, IfcDoorType, "Single swing" }, "IfcDoorType - Single swing" },
                                      TypeProductCase { { 3, IfcDoorType, "x" }, "Undefined" } }) {
        IFCTypeProductCriteriaListItem row (environment, "Type Product");
        row.SetIFCTypeProduct (c.typeProduct);
        EXPECT_EQ (row.GetPreviewText1 (), c.expected);
    }
    IFCClassificationCriteriaListItem classification (environment);
    // No identification is set, and the text starts directly with the location: an empty part
    // leaves neither text nor separator.
    ClassificationReferenceForIES locationAndSource;
    locationAndSource.ClassificationName = "not shown";
    locationAndSource.Location = "http://nbs/Ss_25";
    locationAndSource.Source = "NBS";
    classification.Initialize (locationAndSource);
    EXPECT_EQ (classification.GetPreviewText1 (), UniString ("http://nbs/Ss_25; NBS; "));
    IFCTypeCriteriaListItem type (environment, "IFC Type");
    EXPECT_EQ (type.GetPreviewText1 (), UniString ("Undefined"));   // no type yet
    if (!wasSetUp)
        UC::SetAttributeControlSetupData ({});
}
