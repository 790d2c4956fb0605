/*
 * Checks the property system from definitions to values. Built-in definitions are found by guid,
 * project definitions are collected in a PropertyDefinitionSet, and PropertyQuery searches both. A
 * definition works out its value from an ElemPropertyOwner, which joins an element with an
 * optional attribute set, and falls back to a stored value and then to the default. Further tests
 * cover enumeration descriptors, value selector dialogs and limits on where a property can be
 * used. Elements, attribute sets and project definitions are made per test, while the built-in
 * definitions are shared and only read here.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "model/AttributeSet.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyQuery.hpp"
#include "model/UIDataQuery.hpp"

using namespace Property;
using namespace Tavi;

namespace {

// Each call generates a new guid, so definitions of the same name stay distinct and a test reaches
// its own through the returned pointer. The user id puts a fixed group text before the name, which
// gives "Acoustics / Sound Insulation" for the fixture's definition.
std::shared_ptr<PropertyDefinition> MakeCustom (const char* name, ValueType type, MeasureType measure = MeasureDefault)
{
    auto def = std::make_shared<PropertyDefinition> (Guid::Generate (), name, CustomDefinition, SingleValueCollectionType, type, measure);
    def->SetUserId (PropertyDefinitionUserId ("Acoustics", name));
    return def;
}

// The element starts without geometry or stored values, so a test sees undefined values and
// defaults until it sets something.
Ref<EDB::GeneralElem> MakeElem (const MirelElem::ClassInfo& cls)
{
    return NewRef<EDB::GeneralElem> (Id::Generate (), cls.GetBaseElemType ());
}

}  // namespace

// Every combination that the editor's handler selection tells apart has a built-in definition.
TEST (BuiltInProperties, CoverEveryCombinationTheEditorDistinguishes)
{
    // The measure is a plain Int32 so that the lists below can be written as numbers and compared
    // with the definition's measure type.
    struct Combination {
        CollectionType collection;
        ValueType      value;
        Int32          measure;
        int            multiChoice;   // -1 not an enumeration, 0 single, 1 multiple
    };
    // An entry is matched as a whole, so the same measure can appear under several types: measure
    // 2 as a single integer, real, string and bool asks for four different definitions.
    std::vector<Combination> wanted;
    for (Int32 m : { 2, 7, 8, 20, 9, 10, 11, 12, 13, 15, 16, 17, 21, 23, 25, 39, 42, 50 })
        wanted.push_back ({ SingleValueCollectionType, IntegerValueType, m, -1 });
    for (Int32 m : { 2, 3, 4, 5, 6, 52, 53, 54, 55, 56 })
        wanted.push_back ({ SingleValueCollectionType, RealValueType, m, -1 });
    for (Int32 m : { 2, 38, 19, 32, 33, 34, 35 })
        wanted.push_back ({ SingleValueCollectionType, StringValueType, m, -1 });
    wanted.push_back ({ SingleValueCollectionType, BoolValueType, 2, -1 });
    for (Int32 m : { 36, 40 })
        wanted.push_back ({ SingleValueCollectionType, GuidValueType, m, -1 });
    for (Int32 m : { 2, 7, 8, 9, 10, 14, 21, 27, 28, 29, 30, 39, 42 })
        wanted.push_back ({ ListCollectionType, IntegerValueType, m, -1 });
    for (Int32 m : { 3, 4, 31 })
        wanted.push_back ({ ListCollectionType, RealValueType, m, -1 });
    for (Int32 m : { 2, 24, 26 })
        wanted.push_back ({ ListCollectionType, StringValueType, m, -1 });
    // For enumerations the collection type is not enough, as the entries also differ in whether
    // several values can be chosen at once.
    wanted.push_back ({ EnumerationCollectionType, IntegerValueType, 2, 0 });
    wanted.push_back ({ EnumerationCollectionType, StringValueType, 2, 1 });
    wanted.push_back ({ EnumerationCollectionType, StringValueType, 7, 1 });   // multiple choice outside measure 2

    for (const Combination& c : wanted) {
        // One matching definition is enough. Several definitions may share a combination, and
        // built-ins with a combination that is not listed do not fail the test.
        bool found = false;
        for (const auto& def : GetBuiltInPropertyDefinitions ()) {
            // The descriptor decides, not the collection type: an enumeration collection without a
            // descriptor would count as -1 and match none of the enumeration entries.
            const bool isEnum = def->GetEnumerationValueDescriptor () != nullptr;
            const int multi = isEnum ? (def->HasMultiValue () ? 1 : 0) : -1;
            if (def->GetCollectionType () == c.collection && def->GetValueType () == c.value && def->GetMeasureType () == c.measure &&
                multi == c.multiChoice)
                found = true;
        }
        // An expectation and not an assertion, so one run reports each missing combination.
        EXPECT_TRUE (found) << "collection " << c.collection << " value " << c.value << " measure " << c.measure;
    }
}

TEST (BuiltInProperties, NamedIdsHaveTheirTypes)
{
    // The ids are held by address and dereferenced in the loop, so an entry needs a named id
    // object and not a temporary.
    const std::tuple<const Guid*, CollectionType, ValueType, MeasureType> cases[] = {
        { &ModelViewIsLayerVisiblePropertyId, SingleValueCollectionType, BoolValueType, MeasureDefault },
        { &ModelViewIsLayerLockedPropertyId, SingleValueCollectionType, BoolValueType, MeasureDefault },
        { &GeometryInvertedHeightPropertyId, SingleValueCollectionType, BoolValueType, MeasureDefault },
        { &GeometryStairInvalidHeightPropertyId, SingleValueCollectionType, BoolValueType, MeasureDefault },
        { &IdAndCategoriesNamePropertyId, SingleValueCollectionType, StringValueType, MeasureDefault },
        { &IdAndCategoriesZoneStampNamePropertyId, SingleValueCollectionType, StringValueType, MeasureDefault },
        { &LayoutingDrawingIDPropertyId, SingleValueCollectionType, StringValueType, MeasureIdentifierText },
        { &IdAndCategoriesMarkerNamePropertyId, SingleValueCollectionType, StringValueType, MeasureDefault },
        { &MEPSystemPropertyId, SingleValueCollectionType, IntegerValueType, MeasureMEPSystem },
    };
    for (const auto& [id, collection, value, measure] : cases) {
        const auto def = FindBuiltInPropertyDefinition (*id);
        // Asserted because the following lines dereference def. The id is printed here, as there
        // is no definition to take a name from.
        ASSERT_NE (def, nullptr) << id->ToString ();
        EXPECT_EQ (def->GetCollectionType (), collection) << def->GetName ();
        EXPECT_EQ (def->GetValueType (), value) << def->GetName ();
        EXPECT_EQ (def->GetMeasureType (), measure) << def->GetName ();
        // A definition refers to its group by guid alone, so this checks that the guid leads to a
        // group.
        EXPECT_NE (FindBuiltInPropertyGroup (def->GetGroupGuid ()), nullptr) << def->GetName ();
    }
    // A new built-in group changes this count, and the order matters too: the main group has to
    // stay first.
    EXPECT_EQ (GetBuiltInPropertyGroups ().GetSize (), 13u);
    EXPECT_EQ (GetBuiltInPropertyGroups ().GetFirst ().guid, MainBuiltInPropertyGroupGuid);
    EXPECT_EQ (GetClassificationBuiltInPropertyGroupGuid (), ClassificationBuiltInPropertyGroupGuid);
}

// Gives each test a project with one custom definition and one dynamic built-in definition.
// GoogleTest makes a new fixture object per test, so a definition removed or restricted in one
// test is back to its initial state in the next.
class PropertyQueryTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        acoustic = MakeCustom ("Sound Insulation", RealValueType);
        acoustic->SetDefaultValue (NumValue (42.0));
        project.AddDefinition (acoustic);
        // Belongs to the project although its kind is dynamic built-in, so a lookup for that kind
        // has to search the project as well as the built-ins.
        libraryParam = std::make_shared<PropertyDefinition> (Guid::Generate (), "Sash Width", DynamicBuiltInDefinition,
                                                             SingleValueCollectionType, RealValueType, MeasureLength);
        project.AddDefinition (libraryParam);
    }
    PropertyDefinitionSet project;
    // Shared with the project: a change made through this pointer shows in queries, and the
    // definition stays alive after the project has removed it.
    std::shared_ptr<PropertyDefinition> acoustic;
    std::shared_ptr<PropertyDefinition> libraryParam;
};

TEST_F (PropertyQueryTest, FindsBuiltInAndProjectDefinitionsAndClassifiesThem)
{
    const PropertyQuery query (&project);
    // Each entry holds a guid, the expected kind and whether the query knows it. Kind 0 stands for
    // custom and for unknown alike, so the kind alone does not tell whether a definition exists;
    // Contains does.
    const std::tuple<Guid, Int32, bool> cases[] = {
        { Guid::Generate (), 0, false },                      // unknown
        { acoustic->GetGuid (), 0, true },                    // custom
        { GeometryHeightPropertyId, 1, true },                // built-in
        { GeometryRevealDepthPropertyId, 2, true },           // dynamic built-in, built into the system
        { libraryParam->GetGuid (), 2, true },                // dynamic built-in of the project
    };
    for (const auto& [guid, kind, known] : cases) {
        EXPECT_EQ (query.GetDefinitionKind (guid), kind) << guid.ToString ();
        EXPECT_EQ (query.Contains (guid), known) << guid.ToString ();
    }
    // A query without the project knows only the built-ins.
    EXPECT_FALSE (PropertyQuery ().Contains (acoustic->GetGuid ()));
    EXPECT_TRUE (PropertyQuery ().Contains (GeometryHeightPropertyId));

    // The flags limit the kinds that are searched and can be combined. Both definitions exist, but
    // each is of a kind its flags leave out, so the result is null.
    EXPECT_EQ (query.GetDefinition (acoustic->GetGuid (), LookupBuiltIn), nullptr);
    EXPECT_EQ (query.GetDefinition (GeometryHeightPropertyId, LookupCustom | LookupDynamicBuiltIn), nullptr);
    EXPECT_NE (query.GetDefinition (libraryParam->GetGuid (), LookupDynamicBuiltIn), nullptr);

    const auto all = query.GetDefinitions ();
    // The two extra definitions are those from SetUp. They follow the built-ins in the order they
    // were added, which puts libraryParam last.
    EXPECT_EQ (all.GetSize (), GetBuiltInPropertyDefinitions ().GetSize () + 2);
    EXPECT_EQ (all.GetLast (), libraryParam);
    EXPECT_EQ (acoustic->GetUserId ().ToString (), "Acoustics / Sound Insulation");
}

TEST_F (PropertyQueryTest, ProjectDefinitionsCannotShadowBuiltInsAndNotifyChanges)
{
    // Counts the notifications, to tell calls that changed the project from calls that were
    // refused.
    struct Counter : PropertyDefinitionSetObserver {
        int changes = 0;
        void PropertyDefinitionsChanged () override { ++changes; }
    } counter;
    project.Attach (counter);
    // Has the guid of a built-in but a string type, so the type found at the end of the test shows
    // which of the two definitions the lookup returned.
    auto shadow = std::make_shared<PropertyDefinition> (GeometryHeightPropertyId, "Fake Height", CustomDefinition,
                                                        SingleValueCollectionType, StringValueType, MeasureDefault);
    // The first is refused because its guid belongs to a built-in, the second because the project
    // already holds it. A refused call must not notify, so the count stays 0.
    EXPECT_FALSE (project.AddDefinition (shadow));
    EXPECT_FALSE (project.AddDefinition (acoustic));
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (project.RemoveDefinition (acoustic->GetGuid ()));
    EXPECT_FALSE (project.RemoveDefinition (acoustic->GetGuid ()));
    EXPECT_TRUE (project.AddGroup ({ Guid::Generate (), "Acoustics" }));
    EXPECT_FALSE (project.AddGroup ({ MainBuiltInPropertyGroupGuid, "Main again" }));
    // Two of the four calls above took effect: the first removal and the first group. The repeated
    // removal and the group with a built-in guid changed nothing and sent no notification.
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (PropertyQuery (&project).GetDefinition (GeometryHeightPropertyId)->GetValueType (), RealValueType);
    // The counter ends with this scope while the project, a member of the fixture, lives on. It is
    // detached first so that the project keeps no reference to a destroyed observer.
    project.Detach (counter);
}

TEST_F (PropertyQueryTest, AvailabilityFollowsTheOwnerCategory)
{
    // Made once and used throughout: the restriction put on acoustic further down is seen without
    // building a new query.
    const PropertyQueryWithAvailability query (&project);
    // The category is built from the class guid, the same guid that AddAvailability takes, so the
    // two can be compared.
    const auto wall = OwnerCategory::ElemBased (MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    const auto slab = OwnerCategory::ElemBased (MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    const auto room = OwnerCategory::ElemBased (MirelElem::Room::GetClassInfo ().GetClassGuid ());

    // This built-in is restricted to certain classes, with walls and rooms among them and slabs
    // not.
    EXPECT_NE (query.GetAvailableDefinition (GeometryInvertedHeightPropertyId, wall), nullptr);
    EXPECT_NE (query.GetAvailableDefinition (GeometryInvertedHeightPropertyId, room), nullptr);
    EXPECT_EQ (query.GetAvailableDefinition (GeometryInvertedHeightPropertyId, slab), nullptr);
    EXPECT_EQ (query.GetAvailableDefinition (IdAndCategoriesZoneStampNamePropertyId, wall), nullptr);
    EXPECT_NE (query.GetAvailableDefinition (GeometryHeightPropertyId, slab), nullptr);   // no restriction
    EXPECT_NE (query.GetAvailableDefinition (acoustic->GetGuid (), slab), nullptr);

    // The first class added turns a definition that is open to all into a restricted one. Slabs
    // lose it although nothing was said about slabs.
    acoustic->AddAvailability (MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    EXPECT_TRUE (acoustic->HasAvailabilityRestriction ());
    EXPECT_EQ (query.GetAvailableDefinition (acoustic->GetGuid (), slab), nullptr);
    EXPECT_NE (query.GetAvailableDefinition (acoustic->GetGuid (), wall), nullptr);

    const auto forSlab = query.GetAvailableDefinitions (slab);
    const auto forWall = query.GetAvailableDefinitions (wall);
    // The restricted acoustic definition and the inverted height are open to walls and closed to
    // slabs, which leaves the slab list shorter.
    EXPECT_LT (forSlab.GetSize (), forWall.GetSize ());
    for (const auto& d : forSlab)
        EXPECT_TRUE (!d->HasAvailabilityRestriction () || d->IsAvailableFor (slab)) << d->GetName ();

    // Lifts the restriction again, so the slab gets the definition back.
    acoustic->SetAvailableForAll ();
    EXPECT_NE (query.GetAvailableDefinition (acoustic->GetGuid (), slab), nullptr);
}

TEST (PropertyEvaluation, ComputesFromTheElementOrFallsBackToStoredAndDefault)
{
    ADB::AttributeSet attributes;
    const AttributeIndex visible = attributes.AddAttribute (NewOwner<ADB::Layer> ("Visible"));
    // The two flags make this layer hidden and locked, as the visibility and lock checks below
    // read it.
    const AttributeIndex hidden = attributes.AddAttribute (NewOwner<ADB::Layer> ("Hidden", true, true));

    auto wall = MakeElem (MirelElem::Wall::GetClassInfo ());
    // A negative height is returned with its sign and also makes the inverted height property
    // true.
    wall->SetGeometry (EDB::GeometryKind::Height, -0.5);
    wall->SetLayer (hidden);
    wall->SetFloorIndex (2);
    wall->SetText (EDB::TextKind::Name, "Partition");
    // The owner refers to the wall and takes no snapshot: the pen, attribute reference, stored
    // value and layer set later are seen through it.
    const Property::ElemPropertyOwner owner (wall, &attributes);

    // The query has no project, so only built-in ids can be passed. The definition is dereferenced
    // without a check, and an unknown id would end in a null pointer.
    auto Evaluate = [&] (const Guid& id) { return PropertyQuery ().GetDefinition (id)->GetValue (owner); };
    EXPECT_DOUBLE_EQ (NumValue::Get (*Evaluate (GeometryHeightPropertyId)), -0.5);
    EXPECT_TRUE (BoolValue::Get (*Evaluate (GeometryInvertedHeightPropertyId)));
    EXPECT_FALSE (BoolValue::Get (*Evaluate (ModelViewIsLayerVisiblePropertyId)));
    EXPECT_TRUE (BoolValue::Get (*Evaluate (ModelViewIsLayerLockedPropertyId)));
    EXPECT_EQ (IntValue::Get (*Evaluate (PositioningHomeStoryPropertyId)), 2);
    EXPECT_EQ (StringValue::Get (*Evaluate (IdAndCategoriesNamePropertyId)), "Partition");
    EXPECT_EQ (AttributeIndexValue::Get (*Evaluate (IdAndCategoriesLayerPropertyId)), hidden);
    wall->SetPen (EDB::PenKind::Contour, 12);
    wall->SetAttributeRef (EDB::AttributeRefKind::Composite, CreateAttributeIndex (4));
    EXPECT_EQ (IntValue::Get (*Evaluate (FloorPlanContourPenPropertyId)), 12);
    EXPECT_EQ (AttributeIndexValue::Get (*Evaluate (ConstructionCompositePropertyId)), CreateAttributeIndex (4));
    // Only the composite reference was set on the wall, so the profile has nothing to read and
    // comes back undefined.
    EXPECT_TRUE (Evaluate (ConstructionProfilePropertyId)->IsUndefined ());
    // The element does have a generated Id, but this property is not filled from it.
    EXPECT_TRUE (Evaluate (IdAndCategoriesElementIDPropertyId)->IsUndefined ());

    // Missing data: the default, which is undefined unless one is set.
    EXPECT_TRUE (Evaluate (GeometryLengthPropertyId)->IsUndefined ());
    // An undefined value still has the type of its property, so code that looks at the type works
    // without a special case.
    EXPECT_TRUE (Evaluate (GeometryLengthPropertyId)->Is<NumValue> ());
    // These two properties have a default of their own, so missing data gives a usable number and
    // not an undefined value.
    EXPECT_EQ (IntValue::Get (*Evaluate (PositioningTopLinkStoryPropertyId)), NotLinkedStoryValue);
    EXPECT_EQ (IntValue::Get (*Evaluate (ConstructionRenovationStatusPropertyId)), ExistingRenovationStatus);

    // A stored value wins over the default.
    wall->SetValue (ConstructionRenovationStatusPropertyId, IntValue (NewRenovationStatus));
    EXPECT_EQ (IntValue::Get (*Evaluate (ConstructionRenovationStatusPropertyId)), NewRenovationStatus);

    wall->SetLayer (visible);
    EXPECT_TRUE (BoolValue::Get (*Evaluate (ModelViewIsLayerVisiblePropertyId)));
    // Without attributes the layer state is unknown.
    const Property::ElemPropertyOwner bare (wall);
    // The wall still has its layer index, but its state can only be looked up in an attribute set.
    // The answer is therefore undefined and not false.
    EXPECT_TRUE (PropertyQuery ().GetDefinition (ModelViewIsLayerVisiblePropertyId)->GetValue (bare)->IsUndefined ());

    auto stair = MakeElem (MirelElem::Stair::GetClassInfo ());
    const Property::ElemPropertyOwner stairOwner (stair);
    const auto invalidHeight = PropertyQuery ().GetDefinition (GeometryStairInvalidHeightPropertyId);
    // No height has been set yet, and a missing height counts as invalid. Setting 3.1 clears the
    // flag.
    EXPECT_TRUE (BoolValue::Get (*invalidHeight->GetValue (stairOwner)));
    stair->SetGeometry (EDB::GeometryKind::Height, 3.1);
    EXPECT_FALSE (BoolValue::Get (*invalidHeight->GetValue (stairOwner)));
}

TEST (PropertyEvaluation, CustomPropertiesReadTheElementsStoredValue)
{
    auto def = MakeCustom ("Fire Rating", StringValueType);
    def->SetDefaultValue (StringValue ("none"));
    auto slab = MakeElem (MirelElem::Slab::GetClassInfo ());
    const Property::ElemPropertyOwner owner (slab);
    // Nothing is stored under the definition's guid yet, so the default is returned; the same call
    // gives REI 90 once a value is stored.
    EXPECT_EQ (StringValue::Get (*def->GetValue (owner)), "none");
    slab->SetValue (def->GetGuid (), StringValue ("REI 90"));
    EXPECT_EQ (StringValue::Get (*def->GetValue (owner)), "REI 90");
    // An owner without element gives the default.
    const Property::ElemPropertyOwner missing (nullptr);
    EXPECT_EQ (StringValue::Get (*def->GetValue (missing)), "none");
    // The category must cope with the missing element as well and equals a default-made one.
    EXPECT_EQ (missing.GetOwnerCategory (), OwnerCategory ());
}

TEST (PropertyEvaluation, ListsHaveOneItemPerSkinOrLine)
{
    ADB::AttributeSet attributes;
    // The checks below read the second index, 2, as the surface and 800 as the priority.
    const AttributeIndex concrete = attributes.AddAttribute (NewOwner<ADB::BuildingMaterial> ("Concrete", CreateAttributeIndex (4), CreateAttributeIndex (2), 800));
    const AttributeIndex insulation = attributes.AddAttribute (NewOwner<ADB::BuildingMaterial> ("Insulation", CreateAttributeIndex (5), CreateAttributeIndex (3), 100));
    // A skin refers to its material by index, so the materials have to be added first to have one.
    const AttributeIndex composite = attributes.AddAttribute (NewOwner<ADB::Composite> (
        "Outer Wall", Array<ADB::CompositeSkin> { { concrete, 0.2, true }, { insulation, 0.1, false } }));
    auto wall = MakeElem (MirelElem::Wall::GetClassInfo ());
    wall->SetAttributeRef (EDB::AttributeRefKind::Composite, composite);
    const Property::ElemPropertyOwner owner (wall, &attributes);

    // The value is reached from the wall's composite reference through the attribute set to the
    // skins. The thickness belongs to the skin itself, the priority to the material it refers to.
    const auto thicknesses = FindBuiltInPropertyDefinition (ConstructionSkinThicknessesPropertyId)->GetListValue (owner);
    ASSERT_EQ (thicknesses.GetSize (), 2u);
    EXPECT_DOUBLE_EQ (NumValue::Get (*thicknesses[1]), 0.1);
    const auto priorities = FindBuiltInPropertyDefinition (ConstructionSkinPrioritiesPropertyId)->GetListValue (owner);
    ASSERT_EQ (priorities.GetSize (), 2u);
    EXPECT_EQ (IntValue::Get (*priorities[0]), 800);
    // The single value of a list is its first item.
    EXPECT_EQ (AttributeIndexValue::Get (*FindBuiltInPropertyDefinition (SurfacesSkinSurfacesPropertyId)->GetValue (owner)), CreateAttributeIndex (2));

    auto text = MakeElem (MirelElem::Text::GetClassInfo ());
    // The line break separates two items and is not part of either.
    text->SetText (EDB::TextKind::Content, "Level 1\nStorage");
    const auto lines = FindBuiltInPropertyDefinition (FloorPlanTextLinesPropertyId)->GetListValue (Property::ElemPropertyOwner (text));
    ASSERT_EQ (lines.GetSize (), 2u);
    EXPECT_EQ (StringValue::Get (*lines[1]), "Storage");

    // A stored string list gives the items of a text list.
    text->SetValue (IdAndCategoriesKeywordsPropertyId, StringListValue ({ "a", "b", "c" }));
    // The three strings are stored as one value and come back as three items.
    EXPECT_EQ (FindBuiltInPropertyDefinition (IdAndCategoriesKeywordsPropertyId)->GetListValue (Property::ElemPropertyOwner (text)).GetSize (), 3u);
}

TEST (PropertyEvaluation, IfcGlobalIdIsTheCompressedGuid)
{
    // Each character stands for 6 bits, so 22 characters have room for 132 bits while a guid has
    // 128. The first one carries only the top 2 bits and cannot exceed 3, which is why a guid of
    // all ones begins with 3 and goes on with $, the digit for 63. In the last case 0x41 is 65, or
    // 1 x 64 + 1, hence the two ones at the end.
    EXPECT_EQ (ToIfcGlobalId (Guid ()), "0000000000000000000000");
    EXPECT_EQ (ToIfcGlobalId (Guid ("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")), "3$$$$$$$$$$$$$$$$$$$$$");
    // 0x41 in the last byte: the last group of three bytes is 0x000041, the characters 0, 0, 1, 1.
    EXPECT_EQ (ToIfcGlobalId (Guid ("{00000000-0000-0000-0000-000000000041}")), "0000000000000000000011");
}

TEST (EnumerationValueDescriptor, KeepsKeysInOrderAndRefusesBadOnes)
{
    EnumerationValueDescriptorWithStoredValues<Int32> descriptor;
    EXPECT_TRUE (descriptor.Add (IntValue (3), StringValue ("Three")));
    EXPECT_TRUE (descriptor.Add (IntValue (1), StringValue ("One")));
    // The third argument is the position. With 3 and 1 already there, position 1 puts key 2
    // between them, giving 3, 2, 1.
    EXPECT_TRUE (descriptor.Add (IntValue (2), StringValue ("Two"), 1));
    // Refused in turn: a key already present, an undefined key, and a key of another type. The key
    // order checked below shows that none of them left an entry behind.
    EXPECT_FALSE (descriptor.Add (IntValue (1), StringValue ("Again")));
    EXPECT_FALSE (descriptor.Add (IntValue (), StringValue ("Undefined")));
    EXPECT_FALSE (descriptor.Add (StringValue ("4"), StringValue ("Wrong kind")));

    std::vector<Int64> keys;
    descriptor.EnumerateKeys ([&] (const DynamicValue& k) { keys.push_back (IntValue::Get (k)); });
    EXPECT_EQ (keys, (std::vector<Int64> { 3, 2, 1 }));
    EXPECT_EQ (StringValue::Get (*descriptor.GetDisplayValue (IntValue (2))), "Two");
    // An unknown key gives a null pointer, not an undefined value.
    EXPECT_EQ (descriptor.GetDisplayValue (IntValue (9)), nullptr);
    EXPECT_EQ (IntValue::Get (*descriptor.GetKeyForDisplayValue (StringValue ("One"))), 1);
    EXPECT_FALSE (descriptor.ContainsDisplayValue (StringValue ("Nine")));

    // Hiding a key takes it out of what is offered but keeps it valid, so a value already stored
    // with it remains acceptable. Key 9, which was not added, counts as not shown.
    descriptor.SetKeyShown (IntValue (2), false);
    EXPECT_TRUE (descriptor.IsValidKey (IntValue (2)));
    EXPECT_FALSE (descriptor.IsKeyShown (IntValue (2)));
    EXPECT_FALSE (descriptor.IsKeyShown (IntValue (9)));

    // Lower modes store undefined keys but never offer them.
    EnumerationValueDescriptorWithStoredValues<Int32> lenient (1);
    // The same undefined key was refused by the descriptor above, which was made without a mode
    // argument.
    EXPECT_TRUE (lenient.Add (IntValue (), StringValue ("Unset")));
    EXPECT_FALSE (lenient.IsKeyShown (IntValue ()));

    Array<Pair<Owner<DynamicValue>, Owner<DynamicValue>>> stored;
    // The hidden key 2 is written like the others, so the restored descriptor has three keys.
    descriptor.WriteStoredEntries (stored);
    EnumerationValueDescriptorWithStoredValues<Int32> restored;
    restored.ReadStoredEntries (stored);
    EXPECT_EQ (restored.GetKeyCount (), 3u);
    EXPECT_EQ (StringValue::Get (*restored.GetDisplayValue (IntValue (3))), "Three");
}

TEST (PropertyDefinition, ConvertsAndChecksEnumerationValues)
{
    const auto tags = FindBuiltInPropertyDefinition (RulesAndStandardsFireSafetyTagsPropertyId);
    ASSERT_TRUE (tags->HasMultiValue ());
    // The keys are converted one by one and stay in order: FireExit becomes "Fire Exit". A key
    // without an entry makes the result null, so the raw key is not passed off as display text.
    const auto display = tags->ConvertToDisplayValue (StringListValue ({ "FireExit", "Sprinklered" }));
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (StringListValue::Get (*display), (std::vector<UniString> { "Fire Exit", "Sprinklered" }));
    EXPECT_EQ (tags->ConvertToDisplayValue (StringListValue ({ "Unknown" })), nullptr);
    EXPECT_TRUE (tags->CanTakeValue (StringListValue ({ "FireExit" })));
    EXPECT_FALSE (tags->CanTakeValue (StringListValue ({ "Unknown" })));
    // A property with several values takes only a list. A single string is refused even if it is
    // one of the keys.
    EXPECT_FALSE (tags->CanTakeValue (StringValue ("FireExit")));
    EXPECT_TRUE (tags->GetDefaultValue ().Is<StringListValue> ());

    const auto status = FindBuiltInPropertyDefinition (ConstructionRenovationStatusPropertyId);
    EXPECT_FALSE (status->HasMultiValue ());
    EXPECT_EQ (StringValue::Get (*status->ConvertToDisplayValue (IntValue (DemolishedRenovationStatus))), "To Be Demolished");
    EXPECT_TRUE (status->CanTakeValue (IntValue (NewRenovationStatus)));
    // The type is right, but 17 is not a key of this enumeration.
    EXPECT_FALSE (status->CanTakeValue (IntValue (17)));

    const auto layer = FindBuiltInPropertyDefinition (IdAndCategoriesLayerPropertyId);
    EXPECT_TRUE (layer->CanTakeValue (AttributeIndexValue (CreateAttributeIndex (3))));
    // A layer can be given as an attribute index or as a plain integer. A real number is refused
    // even when it is whole, as with 3.0.
    EXPECT_TRUE (layer->CanTakeValue (IntValue (3)));
    EXPECT_FALSE (layer->CanTakeValue (NumValue (3.0)));
    // Without an enumeration there is nothing to translate, and the value comes back as it is.
    EXPECT_EQ (NumValue::Get (*FindBuiltInPropertyDefinition (GeometryHeightPropertyId)->ConvertToDisplayValue (NumValue (2.5))), 2.5);
}

TEST (UIDataQuery, OffersTheRegisteredValueSelectorDialogs)
{
    // Plays a user who accepts at once: Invoke ignores the current value and returns true.
    // GetResult gives null until Invoke has run and then makes a new value on each call, which the
    // caller owns.
    struct FixedDialog : ValueSelectorDialog {
        bool Invoke (const DynamicValue&) override
        {
            chosen = true;
            return true;
        }
        Owner<DynamicValue> GetResult () const override { return chosen ? NewOwner<StringValue> ("Chosen") : nullptr; }
        bool chosen = false;
    };
    UIDataQuery query;
    const auto name = FindBuiltInPropertyDefinition (IdAndCategoriesNamePropertyId);
    const auto height = FindBuiltInPropertyDefinition (GeometryHeightPropertyId);
    // What is registered is a function that makes a dialog, stored under the property's guid. The
    // caller owns the dialog it gets from the query.
    query.RegisterValueSelectorDialog (name->GetGuid (), [] (const PropertyDefinition&, const ValueSelectorContext&) {
        return Owner<ValueSelectorDialog> (new FixedDialog);
    });
    EXPECT_TRUE (query.HasValueSelectorDialog (*name));
    EXPECT_FALSE (query.HasValueSelectorDialog (*height));
    // Asking for a dialog that is not registered gives null, so a caller may skip the Has check
    // and test the result.
    EXPECT_EQ (query.GetValueSelectorDialog (*height), nullptr);
    auto dialog = query.GetValueSelectorDialog (*name);
    ASSERT_NE (dialog, nullptr);
    // The dialog has been made but not yet invoked, so it has no result.
    EXPECT_EQ (dialog->GetResult (), nullptr);
    EXPECT_TRUE (dialog->Invoke (StringValue ("Old")));
    EXPECT_EQ (StringValue::Get (*dialog->GetResult ()), "Chosen");
    query.UnregisterValueSelectorDialog (name->GetGuid ());
    EXPECT_FALSE (query.HasValueSelectorDialog (*name));
}

TEST (AdditionalDataQuery, TellsApproximateCalculationAndNonGuidUsage)
{
    const AdditionalDataQuery query;
    // Whether a property is approximate depends on the property, and which classes are affected is
    // a separate list: walls are in it, texts are not.
    EXPECT_TRUE (query.IsApproximatelyCalculating (*FindBuiltInPropertyDefinition (GeometryVolumePropertyId)));
    EXPECT_FALSE (query.IsApproximatelyCalculating (*FindBuiltInPropertyDefinition (GeometryHeightPropertyId)));
    EXPECT_TRUE (query.GetClassIdsAffectedByApproximateCalculation ().Contains (MirelElem::Wall::GetClassInfo ().GetClassGuid ()));
    EXPECT_FALSE (query.GetClassIdsAffectedByApproximateCalculation ().Contains (MirelElem::Text::GetClassInfo ().GetClassGuid ()));

    const auto surfaceArea = FindBuiltInPropertyDefinition (GeometrySurfaceAreaPropertyId);
    ASSERT_TRUE (surfaceArea->IsHandledInNonGuidWay ());
    // Surface area can be used in criteria but not in labels. Height is accepted in labels, so it
    // is the property and not the label context that sets the limit.
    EXPECT_TRUE (query.IsUsableInContext (*surfaceArea, CriteriaUsageContext));
    EXPECT_FALSE (query.IsUsableInContext (*surfaceArea, LabelUsageContext));
    EXPECT_TRUE (query.IsUsableInContext (*FindBuiltInPropertyDefinition (GeometryHeightPropertyId), LabelUsageContext));
    EXPECT_TRUE (FindBuiltInPropertyDefinition (IdAndCategoriesLegacyIDPropertyId)->IsObsolete ());
}
