// The handler selection: for every row of the selection tables, a definition of those types
// gets the right row class and the right handlers in the right order.
#include <gtest/gtest.h>

#include <typeindex>

#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/AttributePickerHandlers.hpp"
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/EditHandlers.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/usercontrols/ValueSelectorDialogs.hpp"

using namespace CriteriaSetEditor;
using namespace Property;

namespace {

using Types = std::vector<std::type_index>;
// The macro takes a type name as well as an expression, which a function could not. The table
// passes handler classes and TypesOf passes objects, and both end up as comparable std::type_index
// values.
#define T(x) std::type_index (typeid (x))

// The expected outcome of the factory as RowOf reports it. None means that no row was made. CND
// and IFC each stand for one specific row class, and Plain covers a row that is neither of them.
enum class Row { None, Plain, CND, IFC };

// One line of the table: the inputs for MakeDefinition first, then what the finished row must look
// like. The cases are written as positional aggregates, so reordering these fields would shift the
// meaning of the values in Cases.
struct SelectionCase {
    CollectionType collection;
    ValueType valueType;
    MeasureType measure;
    // Matters for enumerations only, because MakeDefinition reads it just when it builds the value
    // descriptor. The other cases pass false.
    bool multi;
    Row row;
    // The order is part of the expectation, because the vectors are compared element by element.
    // Cases with Row::None leave both lists empty, and the test does not reach the comparison for
    // them.
    Types displays;
    Types edits;
};

// Builds a definition without registering it in a project. RowFor does the registering, so a test
// can also use the result as a property the project does not know.
std::shared_ptr<PropertyDefinition> MakeDefinition (const Tavi::Guid& guid, CollectionType collection, ValueType valueType,
                                                    MeasureType measure, bool multi)
{
    auto definition = std::make_shared<PropertyDefinition> (guid, "Tested", CustomDefinition, collection, valueType, measure);
    // An enumeration also needs its possible values. The descriptor holds strings, so this helper
    // suits enumeration cases of StringValueType, which is what the table uses. The choice state
    // made from multi is the only difference between the single and the multiple choice case.
    if (collection == EnumerationCollectionType) {
        auto descriptor = std::make_shared<EnumerationValueDescriptorWithStoredValues<Tavi::UniString>> (3, ChoiceState (multi));
        descriptor->Add (Tavi::StringValue ("a"), Tavi::StringValue ("A"));
        descriptor->Add (Tavi::StringValue ("b"), Tavi::StringValue ("B"));
        definition->SetValueDescriptor (descriptor);
    }
    return definition;
}

// Makes predictable GUIDs that differ by series and number. Each test uses its own series, which
// keeps its properties recognizable.
Tavi::Guid TestGuid (Tavi::UInt32 series, Tavi::UInt32 number)
{
    // The number is spread over the last two bytes: 300 gives 1 and 44, since 300 = 1 * 256 + 44.
    // Higher bits are dropped, so numbers within one series stay distinct up to 65535.
    return Tavi::Guid (series, 0x1234, 0x5678, { 1, 2, 3, 4, 5, 6, Tavi::UInt8 (number >> 8), Tavi::UInt8 (number) });
}

// Lists the concrete classes of the handlers in their stored order, so that a whole handler array
// can be compared with one expected vector and a failure covers missing, extra and swapped
// handlers alike.
Types TypesOf (const DisplayHandlerArray& handlers)
{
    Types types;
    for (const auto& handler : handlers) {
        // The handlers are polymorphic, so typeid on the dereferenced object gives the class that
        // was really created. Applied to the smart pointer itself it would give the same pointer
        // type for every handler.
        const auto& object = *handler;
        types.push_back (T (object));
    }
    return types;
}

// The same conversion for the edit side. The overload lets the tests write TypesOf for both arrays
// of a row.
Types TypesOf (const EditHandlerArray& handlers)
{
    Types types;
    for (const auto& handler : handlers) {
        const auto& object = *handler;
        types.push_back (T (object));
    }
    return types;
}

// Reduces a row to the enum value used in the table. Null is a valid argument and means that the
// factory refused the types.
Row RowOf (const PropertyCriteriaListItem* row)
{
    if (row == nullptr)
        return Row::None;
    if (dynamic_cast<const ContainsNameDecoratorPropertyCriteriaListItem*> (row) != nullptr)
        return Row::CND;
    if (dynamic_cast<const IFCIdPropertyCriteriaListItem*> (row) != nullptr)
        return Row::IFC;
    // This is the fallback, so a row of some further subclass would also be reported as Plain. A
    // new row class that the tests should tell apart needs its own check above and its own enum
    // value.
    return Row::Plain;
}

// The factory needs an environment to look up properties in and a set of on-tab items to hand to
// the handlers. The fixture supplies both, and GoogleTest builds a new fixture for each test, so
// definitions and dialogs registered through one environment object are not carried over by the
// fixture.
class HandlerSelection : public ::testing::Test {
protected:
    HandlerSelection () : panel ("List", 600, 400), items (panel) {}

    // A row for a custom property of the types, with its default condition.
    std::unique_ptr<PropertyCriteriaListItem> RowFor (const std::shared_ptr<PropertyDefinition>& definition)
    {
        // The factory receives only the GUID, so the definition has to be in the project before
        // the call. Without this step the lookup finds nothing and the result is null, as the last
        // test of this file shows.
        environment.GetProject ().GetPropertyDefinitions ().AddDefinition (definition);
        // The factory returns a raw pointer that the caller owns. A null result is kept as an
        // empty unique_ptr, which is how the Row::None cases come back.
        return std::unique_ptr<PropertyCriteriaListItem> (
            CreateNewPropertyCriteriaListItem (environment, definition->GetGuid (), MirelEF::CriteriaEnvironmentType1, items));
    }

    TestSupport::TestEnvironment environment;
    // Declared before items because items is constructed from it. Members are built in declaration
    // order and destroyed in reverse, so the panel also outlives the items.
    DG::Panel panel;
    // Rows are created with a reference to these items. The tests keep their rows in local
    // variables, which are gone before the fixture's members are destroyed.
    OnTabItems items;
    // Numbers the definitions of the table test, so that each case registers a property with a
    // GUID of its own.
    Tavi::UInt32 next = 1;
};

// The expected selection, grouped by collection and value type. The order of handlers can differ
// between groups for the same measure: a single surface expects the icon before the name, a list
// of surfaces the name before the icon. Such pairs must not be unified. Combinations that give no
// row are listed too, for example a list of layers, although a single layer does give one.
const std::vector<SelectionCase>& Cases ()
{
    // A local static is built on the first call and then shared, so the test can keep references
    // into it while it loops.
    static const std::vector<SelectionCase> cases = {
        // single integers
        { SingleValueCollectionType, IntegerValueType, MeasureDefault, false, Row::Plain, { T (IntDisplayHandler) }, { T (IntEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureInteger, false, Row::Plain, { T (IntDisplayHandler) }, { T (IntEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureFill, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (FillIconDisplayHandler) }, { T (FillPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureCutFill, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (FillIconDisplayHandler) }, { T (FillPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureSurface, false, Row::Plain,
          { T (SurfaceIconDisplayHandler), T (SurfaceNameDisplayHandler) }, { T (SurfacePopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureBuildingMaterial, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (BuildingMaterialIconDisplayHandler) }, { T (BuildingMaterialPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureComposite, false, Row::Plain,
          { T (CompositeNameDisplayHandler), T (CompositeIconDisplayHandler) }, { T (CompositePickerPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureProfile, false, Row::Plain, { T (ProfileNameDisplayHandler) },
          { T (ProfilePickerPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureLayer, false, Row::Plain,
          { T (LayerNameDisplayHandler), T (LayerIconDisplayHandler) }, { T (LayerPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureHomeStory, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureAbsoluteTopLinkStory, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureRelativeTopLinkStory, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasurePen, false, Row::Plain,
          { T (PenNameDisplayHandler), T (PenIndexDisplayHandler), T (PenIconDisplayHandler) },
          { T (PenPopupEditHandler), T (PenIndexEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasurePenSetIndex, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureRoomCategory, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (RoomCategoryIconDisplayHandler) }, { T (RoomCategoryPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureLineType, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (LineTypeIconDisplayHandler) }, { T (LineTypePopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureMEPSystem, false, Row::Plain, { T (DefaultAttributeNameDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, IntegerValueType, MeasureHomeStoryNumber, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        // single reals
        { SingleValueCollectionType, RealValueType, MeasureDefault, false, Row::Plain, { T (NumDisplayHandler) }, { T (NumEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureAngle, false, Row::Plain, { T (AngleDisplayHandler) }, { T (AngleEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureLength, false, Row::Plain, { T (LengthDisplayHandler) }, { T (LengthEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureArea, false, Row::Plain, { T (AreaDisplayHandler) }, { T (AreaEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureVolume, false, Row::Plain, { T (VolumeDisplayHandler) }, { T (VolumeEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureForce, false, Row::Plain, { T (ForceDisplayHandler) }, { T (ForceEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureMoment, false, Row::Plain, { T (MomentDisplayHandler) }, { T (MomentEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureLinearForce, false, Row::Plain, { T (ForceDisplayHandler) }, { T (ForceEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureLinearMoment, false, Row::Plain, { T (MomentDisplayHandler) },
          { T (MomentEditHandler) } },
        { SingleValueCollectionType, RealValueType, MeasureAreaForce, false, Row::Plain, { T (ForceDisplayHandler) }, { T (ForceEditHandler) } },
        // a real of a measure outside the numeric table: a plain number
        { SingleValueCollectionType, RealValueType, MeasureTextStyle, false, Row::Plain, { T (NumDisplayHandler) }, { T (NumEditHandler) } },
        // single strings
        { SingleValueCollectionType, StringValueType, MeasureDefault, false, Row::Plain, { T (StringDisplayHandler) }, { T (StringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureIdentifierText, false, Row::Plain, { T (StringDisplayHandler) },
          { T (StringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureIFCIdentifier, false, Row::IFC, { T (StringDisplayHandler) },
          { T (StringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureCWAccessory, false, Row::Plain, { T (EnumControlledStringDisplayHandler) },
          { T (SingleEnumPopupEditHandler), T (EnumControlledStringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureCWFrameType, false, Row::Plain, { T (EnumControlledStringDisplayHandler) },
          { T (SingleEnumPopupEditHandler), T (EnumControlledStringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureCWJunction, false, Row::Plain, { T (EnumControlledStringDisplayHandler) },
          { T (SingleEnumPopupEditHandler), T (EnumControlledStringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureCWPanelType, false, Row::Plain, { T (EnumControlledStringDisplayHandler) },
          { T (SingleEnumPopupEditHandler), T (EnumControlledStringEditHandler) } },
        { SingleValueCollectionType, StringValueType, MeasureLength, false, Row::None, {}, {} },
        // bool and GUID
        { SingleValueCollectionType, BoolValueType, MeasureDefault, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, BoolValueType, MeasureLength, false, Row::None, {}, {} },
        { SingleValueCollectionType, GuidValueType, MeasureClassification, false, Row::Plain, { T (ClassificationNameDisplayHandler) },
          { T (ClassificationPopupEditHandler) } },
        { SingleValueCollectionType, GuidValueType, MeasureHotlinkSource, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { SingleValueCollectionType, GuidValueType, MeasureDefault, false, Row::None, {}, {} },
        // lists of integers
        { ListCollectionType, IntegerValueType, MeasureDefault, false, Row::CND, { T (IntDisplayHandler) }, { T (IntEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureInteger, false, Row::CND, { T (IntDisplayHandler) }, { T (IntEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureFill, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (FillIconDisplayHandler) }, { T (FillPopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureSurface, false, Row::Plain,
          { T (SurfaceNameDisplayHandler), T (SurfaceIconDisplayHandler) }, { T (SurfacePopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureBuildingMaterial, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (BuildingMaterialIconDisplayHandler) }, { T (BuildingMaterialPopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureLayerCombination, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasurePen, false, Row::Plain,
          { T (PenNameDisplayHandler), T (PenIndexDisplayHandler), T (PenIconDisplayHandler) },
          { T (PenPopupEditHandler), T (PenIndexEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureFont, false, Row::Plain, { T (FontDisplayHandler) }, { T (FontEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureLeading, false, Row::Plain, { T (LeadingDisplayHandler) }, { T (LeadingEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureTextAlignment, false, Row::Plain,
          { T (TextAlignmentTextDisplayHandler), T (TextAlignmentIconDisplayHandler) }, { T (TextAlignmentPopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureTextStyle, false, Row::Plain, { T (TextStyleIconDisplayHandler) },
          { T (TextStylePopupEditHandler), T (TextStyleIconEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureLineType, false, Row::Plain,
          { T (DefaultAttributeNameDisplayHandler), T (LineTypeIconDisplayHandler) }, { T (LineTypePopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureMEPSystem, false, Row::Plain, { T (DefaultAttributeNameDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { ListCollectionType, IntegerValueType, MeasureLayer, false, Row::None, {}, {} },
        // lists of reals and strings
        { ListCollectionType, RealValueType, MeasureAngle, false, Row::CND, { T (AngleDisplayHandler) }, { T (AngleEditHandler) } },
        { ListCollectionType, RealValueType, MeasureLength, false, Row::Plain, { T (LengthDisplayHandler) }, { T (LengthEditHandler) } },
        { ListCollectionType, RealValueType, MeasureFontSize, false, Row::Plain, { T (FontSizeDisplayHandler) }, { T (FontSizeEditHandler) } },
        { ListCollectionType, RealValueType, MeasureArea, false, Row::None, {}, {} },
        { ListCollectionType, StringValueType, MeasureDefault, false, Row::Plain, { T (DefaultValueDisplayHandler) },
          { T (StringListPopupEditHandler) } },
        { ListCollectionType, StringValueType, MeasureTextContent, false, Row::Plain, { T (StringDisplayHandler) }, { T (StringEditHandler) } },
        { ListCollectionType, StringValueType, MeasureTextLines, false, Row::Plain, { T (StringDisplayHandler) }, { T (StringEditHandler) } },
        { ListCollectionType, BoolValueType, MeasureDefault, false, Row::None, {}, {} },
        // enumerations
        { EnumerationCollectionType, StringValueType, MeasureDefault, false, Row::Plain, { T (SingleEnumValueDisplayHandler) },
          { T (SingleEnumPopupEditHandler) } },
        { EnumerationCollectionType, StringValueType, MeasureDefault, true, Row::Plain, { T (MultiEnumValueDisplayHandler) },
          { T (MultiEnumPopupEditHandler) } },
        { EnumerationCollectionType, StringValueType, MeasureLength, true, Row::None, {}, {} },
    };
    return cases;
}

}  // namespace

TEST_F (HandlerSelection, EveryTableRowGivesItsRowClassAndHandlersInOrder)
{
    // All combinations run in one test against the same environment, so the definitions of earlier
    // cases are still registered when a later one is tried.
    for (const SelectionCase& c : Cases ()) {
        // The trace is attached to any failure reported in this iteration. Without it a failure
        // would show only type names and not the combination of types that caused it.
        SCOPED_TRACE (testing::Message () << "collection " << c.collection << ", value type " << c.valueType << ", measure " << c.measure
                                          << (c.multi ? ", multiple choice" : ""));
        // Taking a new number each time keeps the GUIDs apart: the first case gets 1, the second
        // 2. With a repeated GUID the lookup could not tell the current case from an earlier one.
        const auto definition = MakeDefinition (TestGuid (0x1000, next++), c.collection, c.valueType, c.measure, c.multi);
        const std::unique_ptr<PropertyCriteriaListItem> row = RowFor (definition);
        // A wrong row class ends the test here, since comparing the handlers of the wrong kind of
        // row would say little. The handler comparisons below use EXPECT, so a wrong display side
        // does not hide a wrong edit side.
        ASSERT_EQ (RowOf (row.get ()), c.row);
        // Reached with null only when the case expects Row::None, because the assertion above has
        // already compared the two. There are no handlers to look at then.
        if (row == nullptr)
            continue;
        EXPECT_EQ (TypesOf (row->GetDisplayHandlers ()), c.displays);
        EXPECT_EQ (TypesOf (row->GetEditHandlers ()), c.edits);
    }
}

// These four are built-in properties, so the test creates their rows straight from the known GUIDs
// and registers nothing. The kind tells the four dialogs apart, which the handler types alone
// would not show.
TEST_F (HandlerSelection, NameDialogFollowsTheStringEditForTheFourNameProperties)
{
    const struct {
        // A pointer to the constant, so that the table refers to the same GUID object the library
        // declares.
        const Tavi::Guid* property;
        Tavi::Int32 kind;
    } names[] = { { &IdAndCategoriesNamePropertyId, 0 }, { &IdAndCategoriesZoneStampNamePropertyId, 5 },
                  { &LayoutingDrawingIDPropertyId, 2 }, { &IdAndCategoriesMarkerNamePropertyId, 4 } };
    for (const auto& name : names) {
        const std::unique_ptr<PropertyCriteriaListItem> row (
            CreateNewPropertyCriteriaListItem (environment, *name.property, MirelEF::CriteriaEnvironmentType1, items));
        ASSERT_NE (row, nullptr);
        // The assertion also protects the next line, which indexes the second handler and casts
        // it. The string edit has to stay first and the dialog second.
        ASSERT_EQ (TypesOf (row->GetEditHandlers ()), (Types { T (StringEditHandler), T (NameDialogEditHandler) }));
        // The cast to a reference throws std::bad_cast on a wrong type instead of giving null, but
        // the types were checked just before.
        EXPECT_EQ (dynamic_cast<const NameDialogEditHandler&> (*row->GetEditHandlers ()[1]).GetKind (), name.kind);
    }
    // The counter-example: another built-in text property gets the string edit alone, so the
    // dialog depends on the property and not on its being a string.
    const std::unique_ptr<PropertyCriteriaListItem> other (
        CreateNewPropertyCriteriaListItem (environment, IdAndCategoriesElementIDPropertyId, MirelEF::CriteriaEnvironmentType1, items));
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (TypesOf (other->GetEditHandlers ()), (Types { T (StringEditHandler) }));
}

// Both measures give the same handler classes in the selection table, so comparing types cannot
// tell them apart. The difference sits in the helper inside the display handler, and this test
// reads it from there.
TEST_F (HandlerSelection, HomeStoryMeasuresDifferOnlyInTheNameMode)
{
    const auto byName = RowFor (MakeDefinition (TestGuid (0x2000, 1), SingleValueCollectionType, IntegerValueType, MeasureHomeStory, false));
    const auto byNumber =
        RowFor (MakeDefinition (TestGuid (0x2000, 2), SingleValueCollectionType, IntegerValueType, MeasureHomeStoryNumber, false));
    // Goes from the row to its first display handler and on to that handler's helper. Both casts
    // are to references, so an unexpected class throws and fails the test rather than yielding a
    // mode.
    const auto modeOf = [] (const PropertyCriteriaListItem& row) {
        const auto& display = dynamic_cast<const SingleEnumValueDisplayHandler&> (*row.GetDisplayHandlers ()[0]);
        return dynamic_cast<const HomeStorySingleEnumCriteriaHelper&> (*display.GetHelper ()).GetNameMode ();
    };
    // The story measure must give mode 1 and the story number measure mode 0. If the factory
    // treated the two measures alike, one of these lines would fail.
    EXPECT_EQ (modeOf (*byName), 1);
    EXPECT_EQ (modeOf (*byNumber), 0);
}

// Equal handler types do not prove that the two sides work on common data. The test therefore
// compares what Get returns on the display side and on the edit side of the same row, which must
// be the same object.
TEST_F (HandlerSelection, PenAndStyleDataAreSharedByTheRowsDisplayAndEditSides)
{
    const auto pens = RowFor (MakeDefinition (TestGuid (0x3000, 1), SingleValueCollectionType, IntegerValueType, MeasurePen, false));
    const auto& penName = dynamic_cast<const PenNameDisplayHandler&> (*pens->GetDisplayHandlers ()[0]);
    // Index 1, because the pen row has the pop-up edit first and the index edit second. A change
    // of that order in the factory makes this cast throw.
    const auto& penIndex = dynamic_cast<const PenIndexEditHandler&> (*pens->GetEditHandlers ()[1]);
    EXPECT_EQ (penName.GetPenControlData ().Get (), penIndex.GetPenControlData ().Get ());

    // The text style measure is defined for lists of integers in the selection table, so this row
    // needs a list definition, unlike the single pen above.
    const auto styles = RowFor (MakeDefinition (TestGuid (0x3000, 2), ListCollectionType, IntegerValueType, MeasureTextStyle, false));
    const auto& icons = dynamic_cast<const TextStyleIconDisplayHandler&> (*styles->GetDisplayHandlers ()[0]);
    const auto& popup = dynamic_cast<const TextStylePopupEditHandler&> (*styles->GetEditHandlers ()[0]);
    EXPECT_EQ (icons.GetMode ().Get (), popup.GetMode ().Get ());
}

// Without a dialog this definition would get the length display and the length edit handler, as
// the table says. Registering a dialog for its GUID must swap the edit side and leave the display
// side as it was.
TEST_F (HandlerSelection, AValueSelectorDialogReplacesTheEditHandlersOnly)
{
    const auto definition = MakeDefinition (TestGuid (0x4000, 1), SingleValueCollectionType, RealValueType, MeasureLength, false);
    // Registered before the row is created, so that the dialog is already known when the factory
    // picks the handlers. The key is the GUID of this one definition.
    environment.Get ().GetSettings ().uiDataQuery.RegisterValueSelectorDialog (
        definition->GetGuid (), [] (const PropertyDefinition&, const ValueSelectorContext& context) {
            // Checked only when the callback runs, that is when a dialog is really requested. It
            // expects the context to carry a view setting pointer.
            EXPECT_NE (context.viewSetting.GetPtr<const ViewSetting*> (), nullptr);
            Tavi::Array<UD::ValueSelectorEntry> entries;
            entries.push_back ({ "Short", Tavi::NewOwner<Tavi::NumValue> (1.0) });
            return Tavi::Owner<ValueSelectorDialog> (new UD::ValueListSelectorDialog ("Lengths", std::move (entries)));
        });
    const auto row = RowFor (definition);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (TypesOf (row->GetDisplayHandlers ()), (Types { T (LengthDisplayHandler) }));
    // The query based handler must be the only one, so the length edit is replaced and not merely
    // joined by it. The assertion makes the access to the first element below valid.
    ASSERT_EQ (TypesOf (row->GetEditHandlers ()), (Types { T (UIDataQueryBasedEditHandler) }));
    EXPECT_TRUE (dynamic_cast<const UIDataQueryBasedEditHandler&> (*row->GetEditHandlers ()[0]).HasDialog ());
}

// The two factory functions treat an unknown property differently. An existing condition must stay
// visible to the user, so it gets a row, while for a new criterion there is nothing to build from.
TEST_F (HandlerSelection, AConditionWhosePropertyIsGoneGivesAMissingRowAndAnUnknownGuidNoNewRow)
{
    // The definition is deliberately not added to the project. The local shared pointer keeps it
    // alive for building the condition, but a lookup by its GUID fails.
    const auto definition = MakeDefinition (TestGuid (0x5000, 1), SingleValueCollectionType, RealValueType, MeasureLength, false);
    const MirelEF::PropertyCondition condition (*definition, MirelEF::Equal, Tavi::NumValue (2.0));
    const std::unique_ptr<PropertyCriteriaListItem> row (
        CreatePropertyCriteriaListItem (environment, condition, MirelEF::CriteriaEnvironmentType1, items));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (TypesOf (row->GetDisplayHandlers ()), (Types { T (MissingDisplayHandler) }));
    // A missing row offers nothing to edit, and an empty edit list is a valid state of a row.
    EXPECT_TRUE (row->GetEditHandlers ().empty ());
    EXPECT_EQ (CreateNewPropertyCriteriaListItem (environment, definition->GetGuid (), MirelEF::CriteriaEnvironmentType1, items), nullptr);
}
