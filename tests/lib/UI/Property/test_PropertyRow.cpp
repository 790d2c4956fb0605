// The property row itself: value changes, the first answer of its edit handlers, plain
// text, operators without a value, identifier operators, names, status, the information
// icon and pick-up.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/Evaluation.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/ElemTypeChoice.hpp"
#include "support/ListBoxPanel.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/UserControl.hpp"

using namespace CriteriaSetEditor;
using namespace Property;

namespace {

// The same module number is used to register the panel and to open it, so both places must take it
// from here.
constexpr DG::ResModule PanelModule = 9302;

// Called from the fixture's initializer list, so that the panel is registered before DG::Panel is
// constructed from it. It hands back the module for that constructor.
DG::ResModule RegisteredPanel ()
{
    return TestSupport::RegisterListBoxPanel (PanelModule, "Criteria");
}

// An edit handler that answers every pop-up change with its own value and counts the calls.
class AnsweringHandler : public EditHandler {
public:
    // Takes over the answer. A null answer is allowed and makes a handler that is asked but does
    // not reply.
    AnsweringHandler (OnTabItems& items, Tavi::Owner<Tavi::DynamicValue> answer) : EditHandler (items), answer (std::move (answer)) {}
    void InitializeOnTabItems (DG::SingleSelListBox&) override {}
    void RefreshOnTabItems (DG::SingleSelListBox&, const Tavi::DynamicValue&) override {}
    // Returns a copy, because the result passes to the caller while the handler keeps its own
    // value for later calls. The call is counted even when there is no answer, so a test can see
    // that a silent handler was asked.
    Tavi::Owner<Tavi::DynamicValue> PopupControlChanged (const DG::UserControlChangeEvent&, const Tavi::DynamicValue&) override
    {
        ++calls;
        return answer != nullptr ? answer->Clone () : nullptr;
    }
    int calls = 0;

private:
    Tavi::Owner<Tavi::DynamicValue> answer;
};

// The tests compare the counter before and after a step, so notifications from earlier setup do
// not matter.
class CountingObserver : public CriteriaListObserver {
public:
    void ListContentChanged () override { ++changes; }
    int changes = 0;
};

// Runs rows inside a real criteria list, with a driver that works the controls as a user would.
// The panel is declared before the list that is built on it.
class PropertyRow : public ::testing::Test {
protected:
    PropertyRow () : panel (RegisteredPanel (), 1), list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1)
    {
        list.InitListBox ();
        // Attached once the list box is set up. The list refers to the observer from now on, so it
        // must be detached again.
        list.Attach (observer);
    }
    // The observer is declared after the list and is therefore destroyed first. Detaching here,
    // before any member goes, keeps the list from referring to a dead observer.
    ~PropertyRow () override { list.Detach (observer); }

    // Creates a property and registers it at once, so that its GUID can be passed straight to Add.
    // The shared pointer also lets a test alter the registered definition afterwards.
    std::shared_ptr<PropertyDefinition> Define (const char* name, CollectionType collection, ValueType valueType, MeasureType measure,
                                                DefinitionKind kind = CustomDefinition)
    {
        // The first definition of a test gets 0x7000 in the first part, the next 0x7001, so no two
        // in one test share a GUID.
        const Tavi::Guid guid (0x7000 + next++, 1, 2, { 3, 4, 5, 6, 7, 8, 9, 10 });
        auto definition = std::make_shared<PropertyDefinition> (guid, name, kind, collection, valueType, measure);
        environment.GetProject ().GetPropertyDefinitions ().AddDefinition (definition);
        return definition;
    }

    void ChooseWalls ()
    {
        // The line has to be selected first, because the on-tab pop-up used below serves the
        // selected line. This also moves the selection away from a row added earlier.
        driver.SelectListBoxLine (list.GetListItem (), 1);
        // A result of zero means that there is no item for walls, and the pop-up is then left
        // alone.
        if (const Tavi::Int16 item = TestSupport::ToolItemOf (environment, list, MirelElem::Wall::GetClassInfo ()))
            driver.ChoosePopupItem (*list.GetOnTabItems ().popupMenu, item);
    }

    // Adds the criterion through the list and finds the new row by way of the selected line, so it
    // relies on the list selecting what it has just added. The list keeps the row, and callers
    // only borrow the reference.
    PropertyCriteriaListItem& Add (const Tavi::Guid& property)
    {
        list.CreateAndAddNewPropertyCriterion (property);
        auto* row = dynamic_cast<PropertyCriteriaListItem*> (list.GetRowOfLine (list.GetListItem ().GetSelectedItem ()));
        // GoogleTest's ASSERT macros need a function returning void, so a missing row is reported
        // by an exception, which fails the running test.
        if (row == nullptr)
            throw std::runtime_error ("no row");
        return *row;
    }

    TestSupport::TestEnvironment environment;
    DG::Panel panel;
    DG::Testing::Driver driver;
    CriteriaList list;
    CountingObserver observer;
    Tavi::UInt32 next = 0;
};

}  // namespace

TEST_F (PropertyRow, TheSameValueAgainChangesNothingAndANewOneIsReported)
{
    PropertyCriteriaListItem& row = Add (Define ("Cost", SingleValueCollectionType, RealValueType, MeasureDefault)->GetGuid ());
    // Sets a known starting value, so the test does not depend on the default of a new condition.
    row.SetPropertyConditionValue (Tavi::NumValue (5.0));
    const int changes = observer.changes;
    row.SetPropertyConditionValue (Tavi::NumValue (5.0));
    EXPECT_EQ (observer.changes, changes);
    row.SetPropertyConditionValue (Tavi::NumValue (6.0));
    // Going from 5 to 6 must give exactly one notification, not one for the value and another for
    // the refresh.
    EXPECT_EQ (observer.changes, changes + 1);
    EXPECT_EQ (list.GetOnTabItems ().realEdit->GetValue (), 6.0);    // the field shows the new value
}

TEST_F (PropertyRow, OnlyTheFirstAnswerOfTheEditHandlersCounts)
{
    const auto definition = Define ("Cost", SingleValueCollectionType, RealValueType, MeasureDefault);
    OnTabItems& items = list.GetOnTabItems ();
    const auto first = Tavi::NewRef<AnsweringHandler> (items, Tavi::NewOwner<Tavi::NumValue> (1.0));
    const auto second = Tavi::NewRef<AnsweringHandler> (items, Tavi::NewOwner<Tavi::NumValue> (2.0));
    const auto silent = Tavi::NewRef<AnsweringHandler> (items, nullptr);
    const MirelEF::PropertyCondition condition (*definition, MirelEF::Equal, Tavi::NumValue (0.0));
    // The row is built directly, outside the list, because the factory would choose its own
    // handlers. The silent handler comes first, so the row has to pass over a missing answer
    // before it takes 1.0 and ignores the later 2.0.
    PropertyCriteriaListItem row (environment, condition, { Tavi::NewRef<NumDisplayHandler> () },
                                  { Tavi::Ref<EditHandler> (silent), Tavi::Ref<EditHandler> (first), Tavi::Ref<EditHandler> (second) },
                                  MirelEF::CriteriaEnvironmentType1);
    row.PopupControlChanged (DG::UserControlChangeEvent (*items.popupControl, 0));
    EXPECT_EQ (Tavi::NumValue::Get (row.GetCondition ().GetValue ()), 1.0);
    EXPECT_EQ (silent->calls + first->calls + second->calls, 3);    // every handler was asked
    // The null reference is among the display handlers and the edit list is empty, so the
    // exception can only concern the display side.
    EXPECT_THROW (PropertyCriteriaListItem (environment, condition, { Tavi::Ref<DisplayHandler> () }, {}, MirelEF::CriteriaEnvironmentType1),
                  Tavi::NullReferenceException);
}

TEST_F (PropertyRow, TypedTextThatNoHandlerTakesIsThePlainText)
{
    PropertyCriteriaListItem& row = Add (Define ("Note", SingleValueCollectionType, StringValueType, MeasureDefault)->GetGuid ());
    driver.TypeText (*list.GetOnTabItems ().textEdit, "check again");
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "check again");
    // The preview may be absent. The placeholder turns that into a readable mismatch.
    EXPECT_EQ (row.GetPreviewText1 ().value_or ("<none>"), "check again");
}

TEST_F (PropertyRow, AnOperatorWithoutValueHasNoValueCellsAndDrawsNothing)
{
    PropertyCriteriaListItem& row = Add (Define ("Note", SingleValueCollectionType, StringValueType, MeasureDefault)->GetGuid ());
    ASSERT_TRUE (row.GetOperators ().Contains (MirelEF::HasValue));    // custom properties may have no value
    DG::SingleSelListBox& listBox = list.GetListItem ();
    // Shows that the cell held the text edit beforehand, which gives the null check after the
    // operator change its meaning.
    ASSERT_EQ (listBox.GetOnTabItem (ValueColumn1), list.GetOnTabItems ().textEdit.get ());
    row.SelectOperator (MirelEF::HasValue, false);
    EXPECT_EQ (row.GetCondition ().GetOperator (), MirelEF::HasValue);
    EXPECT_EQ (listBox.GetOnTabItem (ValueColumn1), nullptr);
    EXPECT_EQ (listBox.GetOnTabItem (ValueColumn2), nullptr);
    EXPECT_EQ (listBox.GetOnTabItem (ElemTypePopupColumn), nullptr);
    DG::DrawingRecord record;
    // Asks the row to draw its value cell directly and records the output, so that an empty record
    // proves nothing was painted.
    row.UpdatePreviewTab (DG::ListBoxTabItemUpdateEvent (listBox, listBox.GetSelectedItem (), ValueColumn1, 100, 22, record));
    EXPECT_TRUE (record.IsEmpty ());
}

TEST_F (PropertyRow, IdentifierOperatorsRebuildOnlyWhenMovingInOrOut)
{
    ChooseWalls ();
    PropertyCriteriaListItem& added = Add (IFCGlobalIdPropertyId);
    // The operator check below belongs to this row class. The cast also confirms that the factory
    // chose it for the built-in identifier property.
    auto* row = dynamic_cast<IFCIdPropertyCriteriaListItem*> (&added);
    ASSERT_NE (row, nullptr);
    ASSERT_TRUE (row->GetOperators ().Contains (MirelEF::HasValue));
    row->SelectOperator (MirelEF::HasNoValue, false);
    // The row now has HasNoValue and is compared with HasValue. Both belong to the operators
    // without a value, so the cells can stay.
    EXPECT_FALSE (row->RefreshOnOperatorChange (MirelEF::HasValue));
    row->SelectOperator (MirelEF::Contains, false);
    // From HasValue to Contains a value becomes necessary, so the cells have to be rebuilt.
    EXPECT_TRUE (row->RefreshOnOperatorChange (MirelEF::HasValue));
    EXPECT_TRUE (row->RefreshOnOperatorChange (MirelEF::Equal) == false);    // both need a value, neither is an identifier operator
}

TEST_F (PropertyRow, NamesStatusAndTheMissingState)
{
    PropertyCriteriaListItem& sensors = Add (Define ("Sensor Numbers", ListCollectionType, IntegerValueType, MeasureInteger)->GetGuid ());
    // A list property carries an additional text after its name. It is read from the resources, so
    // the expectation follows the loaded language.
    EXPECT_EQ (sensors.GetName (), "Sensor Numbers " + MirelElemFilterUI::GetResourceString (2303, 1));
    EXPECT_EQ (sensors.GetCompositeItem ()->GetStatus (), EnabledOnUI);

    // Built-in properties name themselves; this one is not offered for all types.
    PropertyCriteriaListItem& length = Add (PositioningRefLineOffsetPropertyId);
    EXPECT_EQ (length.GetName (), "Reference Line Offset");
    EXPECT_EQ (length.GetCompositeItem ()->GetStatus (), DisabledOnUIDropWhenStoring);
    // The same row changes its status when the element type is chosen. It was disabled without a
    // type and becomes usable for walls, without being added again.
    ChooseWalls ();
    EXPECT_EQ (length.GetCompositeItem ()->GetStatus (), EnabledOnUI);

    // Outside a composite a row that lost its property only shows it.
    const auto gone = Define ("Gone", SingleValueCollectionType, RealValueType, MeasureDefault);
    // The condition is made while the property is still registered, and the definition is removed
    // afterwards. This is the order in which a stored criterion loses its property.
    const MirelEF::PropertyCondition condition (*gone, MirelEF::Greater, Tavi::NumValue (1.0));
    environment.GetProject ().GetPropertyDefinitions ().RemoveDefinition (gone->GetGuid ());
    std::unique_ptr<PropertyCriteriaListItem> missing (
        CreatePropertyCriteriaListItem (environment, condition, MirelEF::CriteriaEnvironmentType1, list.GetOnTabItems ()));
    ASSERT_NE (missing, nullptr);
    missing->RefreshPropertyUI ({});
    EXPECT_EQ (missing->GetName (), MirelElemFilterUI::GetResourceString (2301, 248));
    // The row shows Equal as its single operator although the condition holds Greater. The display
    // must not be written back into the criterion.
    EXPECT_EQ (missing->GetOperators (), (Tavi::Array<MirelEF::CriteriaOperatorEnum> { MirelEF::Equal }));
    EXPECT_EQ (missing->GetCondition ().GetOperator (), MirelEF::Greater);    // the criterion itself is kept
}

TEST_F (PropertyRow, TheInformationIconForApproximateAndUnusableProperties)
{
    ChooseWalls ();
    const auto approximate = Define ("Net Volume", SingleValueCollectionType, RealValueType, MeasureVolume);
    // Set on the shared definition after it was registered but before the row is added, so the row
    // sees the flag from the start.
    approximate->SetApproximatelyCalculated (true);
    const SingleCriteriaItem::InfoIconDetails details = Add (approximate->GetGuid ()).GetInfoIcon ();
    EXPECT_TRUE (details.visible);
    EXPECT_EQ (details.helpTextId, 5241);

    // The same condition is shown in two environments, and only the environment type differs. The
    // icon must appear with help text 5243 for collision detection and stay hidden with 0 in the
    // other.
    const auto dynamic = Define ("Clash Group", SingleValueCollectionType, StringValueType, MeasureDefault, DynamicBuiltInDefinition);
    const MirelEF::PropertyCondition condition (*dynamic, MirelEF::Equal, Tavi::StringValue ("A"));
    const struct {
        MirelEF::CriteriaEnvironmentType type;
        bool visible;
        Tavi::Int64 help;
    } cases[] = { { MirelEF::CollisionDetectionEnvironment, true, 5243 }, { MirelEF::CriteriaEnvironmentType1, false, 0 } };
    for (const auto& c : cases) {
        std::unique_ptr<PropertyCriteriaListItem> row (CreatePropertyCriteriaListItem (environment, condition, c.type, list.GetOnTabItems ()));
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->GetInfoIcon ().visible, c.visible);
        EXPECT_EQ (row->GetInfoIcon ().helpTextId, c.help);
    }
}

TEST_F (PropertyRow, PickUpTakesTheElementsValue)
{
    ChooseWalls ();
    PropertyCriteriaListItem& row = Add (GeometryLengthPropertyId);
    Tavi::ConstRef<EDB::GeneralElem> wall;
    environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        // The null check keeps the first wall found, since the enumeration goes on after it.
        // Elements are recognized by their class GUID.
        if (wall == nullptr && elem->GetClassGuid () == MirelElem::Wall::GetClassInfo ().GetClassGuid ())
            wall = elem;
    });
    ASSERT_NE (wall, nullptr);
    // The settings use the same project and environment type as the list, so the element is
    // evaluated under the conditions the row was created for.
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    ASSERT_TRUE (row.Setup (EDB::ElemPartRef (wall), settings));
    EXPECT_EQ (Tavi::NumValue::Get (row.GetCondition ().GetValue ()), 4.0);
    // Pick-up has to update the tracked value along with the condition, so both must hold the
    // wall's length of 4.
    EXPECT_EQ (Tavi::NumValue::Get (row.GetTrackedValue ()), 4.0);
}

TEST_F (PropertyRow, TheAddPopUpOffersThePropertiesOfTheChosenElementTypes)
{
    // Asks the list anew on each call, so the answer reflects the current element types. Items
    // that are not properties are skipped by get_if, and a property that is in no group gives
    // false.
    const auto offered = [&] (const Tavi::Guid& property) {
        for (const CriteriaPopUpControlDataGroup& group : list.GetFilteredCritiriaItems ())
            for (const MirelEF::CriteriaItemId& item : group.items)
                if (const auto* id = std::get_if<MirelEF::PropertyItemId> (&item); id != nullptr && id->GetGuid () == property)
                    return true;
        return false;
    };
    const auto note = Define ("Note", SingleValueCollectionType, StringValueType, MeasureDefault);
    const auto doorsOnly = Define ("Door Hardware", SingleValueCollectionType, StringValueType, MeasureDefault);
    // This restricts the property to doors. The note above has no such entry and is offered for
    // walls, which shows that an empty availability does not exclude it.
    doorsOnly->AddAvailability (MirelElem::Door::GetClassInfo ().GetClassGuid ());
    // A single GUID value with the default measure is a combination for which the factory makes no
    // row, so the pop-up must not offer it either.
    const auto unusable = Define ("Raw Data", SingleValueCollectionType, GuidValueType, MeasureDefault);
    ChooseWalls ();
    EXPECT_TRUE (offered (GeometryLengthPropertyId));
    EXPECT_TRUE (offered (PositioningRefLineOffsetPropertyId));
    EXPECT_FALSE (offered (FloorPlanTextStylesPropertyId));    // texts and labels only
    EXPECT_FALSE (offered (MEPSystemPropertyId));              // never offered in the pop-up
    EXPECT_TRUE (offered (note->GetGuid ()));
    EXPECT_FALSE (offered (doorsOnly->GetGuid ()));
    EXPECT_FALSE (offered (unusable->GetGuid ()));              // no criterion row for it
}
