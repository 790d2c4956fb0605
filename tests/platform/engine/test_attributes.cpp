/*
 * Tests how criteria reach element data through the attribute registry: a criterion pairs a
 * condition with an attribute GUID, the registry turns the GUID, and where given the element type,
 * into an attribute, and the attribute answers for the element. The fixture's tests share one
 * process-wide registry, which is initialized before their first lookup and keeps what a test
 * registers, so registrations there go under newly generated GUIDs. The registration rules are
 * checked on a separate, empty registry. Helper classes supply element references, an index table
 * and attributes that land at chosen addresses.
 */
#include <cstddef>
#include <new>

#include <gtest/gtest.h>

#include "EngineTestSupport.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/ElemSubGroups.hpp"
#include "model/PropertyQuery.hpp"

using namespace MirelEF;
using EngineTest::MakeElem;
using MirelElem::ElemType;
using Tavi::Guid;

namespace {

// GoogleTest builds a new fixture object for each test, so the settings start fresh every time,
// while the registry behind GetInstance lives on from test to test.
class EngineAttributes : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Without it the lookups through GetInstance
    // would have no built-in attributes to rely on.
    static void SetUpTestSuite () { InitializeAttributeRegistry (); }

    // Asks only for the yes or no answer: the null results pointer means that no matching parts
    // are collected. With the default sub-group the question is put to the whole element,
    // otherwise to one sub-group of it.
    bool Matches (const ICriterion& criterion, const EDB::GeneralElem& elem, Int32 subGroupId = EDB::NoSubGroupId) const
    {
        return criterion.Evaluate (ElemDataGetter (elem, subGroupId), settings, nullptr);
    }

    // These settings carry a tool registry but no element reference info, and the hotlink test
    // uses them for exactly that case. The tool registry is held by address, which works because
    // DefaultToolRegistry returns one that is made once and kept.
    EvaluationSettings settings { CriteriaEnvironmentType0, &EngineTest::DefaultToolRegistry () };
};

// Element references as a project would answer them.
class ReferenceSettings : public EvaluationSettings, public IElemReferenceInfoProvider, public IElemReferenceInfo {
public:
    // The settings object is its own provider and its own info, so the returned pointer is valid
    // only as long as the settings themselves.
    const IElemReferenceInfo* GetElemReferenceInfo () const override { return this; }
    HotlinkedModuleInfo GetHotlinkedModule (const EDB::GeneralElem& elem) const override
    {
        // Only the element whose id equals inModule gets a filled answer; for every other element
        // the default-constructed info means that it is in no module.
        return elem.GetId () == inModule ? HotlinkedModuleInfo { true, 1, "Core.mod" } : HotlinkedModuleInfo {};
    }
    XRefInfo GetXRef (const EDB::GeneralElem& elem) const override { return elem.GetId () == inModule ? XRefInfo { xref } : XRefInfo {}; }

    // To be set to the id of the placed element before anything is evaluated with these settings.
    Tavi::Id inModule;
    // A new value for each object. The tests ask only whether there is any reference at all, so
    // the value itself does not matter.
    Guid xref = Guid::Generate ();
};

// An index table with a single entry: index 3 of type MAT2 becomes 5. It lets a test see a
// condition's index change while every other index stays as it is.
class RenumberMaterials : public IAttributeNewIndexTable {
public:
    bool GetNewIndex (UInt32 type, Int32 oldIndex, Int32& newIndex) const override
    {
        // Both type and index have to fit. On a miss newIndex is left unwritten, so a caller may
        // use it only after a true return.
        if (type != MirelElem::FourCharCode ("MAT2") || oldIndex != 3)
            return false;
        newIndex = 5;
        return true;
    }
};

// The copies the registry makes of these attributes land in two fixed slots in turn, so
// that a new attribute takes the address of one freed before it.
class TwoSlotStorage {
public:
    // Hands out slot 0, slot 1, slot 0 and so on, without looking whether a slot is still in use.
    // At most two objects may therefore live at a time; a third would be built over the first.
    static void* operator new (std::size_t size)
    {
        // The size passed in is that of the derived class being created, so a class that grows
        // past the slot fails here instead of writing into its neighbour.
        if (size > SlotSize)
            throw std::bad_alloc ();
        void* slot = slots[next];
        // Flips between 0 and 1.
        next ^= 1;
        return slot;
    }
    // The storage is static, so there is nothing to give back. The destructor has already run by
    // now, and the slot is simply written over when its turn comes again.
    static void operator delete (void*) {}

private:
    // Upper bound for the size of a pooled attribute. Keep it a multiple of the strictest
    // alignment: alignas fixes only the start of the array, and the second slot begins SlotSize
    // bytes after it.
    static constexpr std::size_t SlotSize = 256;
    alignas (std::max_align_t) static inline unsigned char slots[2][SlotSize];
    // Slots and counter belong to this common base and not to each derived class, so a text
    // attribute and an integer attribute take turns in the same two slots. That is what allows one
    // to appear at the other's former address.
    static inline int next = 0;
};

// A text attribute that matches everything it is asked about. When an integer criterion on its
// GUID answers false, the reason can only be the kind of the attribute and not the element.
class PooledTextAttribute : public CommonAttribute<StringAttribute>, public TwoSlotStorage {
public:
    // The new expression finds the operator new inherited from TwoSlotStorage, so clones land in
    // the slots. The temporaries that the test passes to the registry are ordinary objects outside
    // them.
    PooledTextAttribute* Clone () const override { return new PooledTextAttribute (*this); }
    bool Matches (const EDB::GeneralElem&, const IStringCondition&, const IEvaluationSettings&, EvaluationResults*) const override
    {
        return true;
    }
    bool SetupCondition (const EDB::ElemPartRef&, IStringCondition&, const IEvaluationSettings&) const override { return false; }
};

// The integer counterpart, also matching everything: a true answer shows that the lookup really
// arrived at this attribute, whatever pens or values the element has.
class PooledIntAttribute : public CommonAttribute<IntAttribute>, public TwoSlotStorage {
public:
    PooledIntAttribute* Clone () const override { return new PooledIntAttribute (*this); }
    bool Matches (const EDB::GeneralElem&, const IntCondition&, const IEvaluationSettings&, EvaluationResults*) const override
    {
        return true;
    }
    bool SetupCondition (const EDB::ElemPartRef&, IntCondition&, const IEvaluationSettings&) const override { return false; }
};

}  // namespace

TEST_F (EngineAttributes, RegistryAnswersCommonTypeSpecificAndSubGroupAttributes)
{
    // This is the shared instance that the fixture has filled, so the test checks the built-in
    // registrations and adds none of its own.
    const AttributeRegistry& registry = AttributeRegistry::GetInstance ();
    const Tavi::Array<Guid> common = registry.GetCommonAttributeIds ();
    for (const Guid& guid : { ElemTypeGuid, TextContentGuid, ZoneCalculationGuid, HotlinkedModuleGuid, XrefGuid, LineCategoryGuid,
                              DimLinePenGuid, LinePenGuid, SectionLinePenGuid, CutOutlinePenGuid, CutFillPenGuid, OpeningAnchorGuid,
                              RevealAnchorGuid, RevealDepthGuid, WallRefLineOffsetGuid, ZonePenStampGuid, ZoneCoverFillPenGuid,
                              ZoneCoverFillBackgroundPenGuid, ZoneContourLinePenGuid }) {
        EXPECT_TRUE (common.Contains (guid)) << guid.ToString ();
        // An assertion that ends the test, because the next line dereferences the same pointer.
        ASSERT_NE (registry.GetAttributeAvailability (guid), nullptr);
        EXPECT_TRUE (registry.GetAttributeAvailability (guid)->IsAvailableInOverrideRules ());
    }
    // Face material is registered for a sub-group and is therefore missing from the common list,
    // although SearchAttribute finds it by GUID alone further down.
    EXPECT_FALSE (common.Contains (FreeShapeFaceMaterialGuid));

    const ElemType freeShape = MirelElem::FreeShape::GetClassInfo ().GetBaseElemType ();
    // Free shapes bring one implementation of their own, under the same GUID as the common element
    // type attribute. Walls have none and get an empty list.
    EXPECT_EQ (registry.GetElemTypeSpecificAttributeIds (freeShape), Tavi::Array<Guid> { ElemTypeGuid });
    EXPECT_TRUE (registry.GetElemTypeSpecificAttributeIds (MirelElem::Wall::GetClassInfo ().GetBaseElemType ()).IsEmpty ());
    EXPECT_EQ (registry.GetSubGroupAttributeGuids (EDB::FreeShapeFaceSubGroupGuid),
               (Tavi::Array<Guid> { FreeShapeFaceMaterialGuid, FreeShapeTextureMappingGuid }));
    EXPECT_TRUE (registry.GetSubGroupAttributeGuids (EDB::FreeShapeEdgeSubGroupGuid).IsEmpty ());

    // The element type attribute is a GUID attribute; free shapes have their own.
    EXPECT_NE (registry.SearchAttributeAs<GuidAttribute> (ElemTypeGuid), nullptr);
    // The same GUID leads to two different objects: without an element type the common attribute
    // is found, with the free shape type the one that knows sub-elements.
    EXPECT_EQ (dynamic_cast<const SubElemTypeAttribute*> (registry.SearchAttribute (ElemTypeGuid)), nullptr);
    EXPECT_NE (dynamic_cast<const SubElemTypeAttribute*> (registry.SearchAttribute (ElemTypeGuid, freeShape)), nullptr);
    EXPECT_NE (registry.SearchAttribute (FreeShapeFaceMaterialGuid), nullptr);   // found among the sub-group attributes

    ASSERT_NE (registry.SearchAttributeValidator (TextContentGuid), nullptr);
    EXPECT_FALSE (registry.SearchAttributeValidator (TextContentGuid)->IsValidIn (CollisionDetectionEnvironment));
    EXPECT_TRUE (registry.SearchAttributeValidator (TextContentGuid)->IsValidIn (VisualOverrideEnvironment));
    // A null validator is a normal answer and means that no environment is ruled out: a line pen
    // criterion is usable in collision detection, as AttributedCriteriaReadTheElement checks.
    EXPECT_EQ (registry.SearchAttributeValidator (LinePenGuid), nullptr);
    const AttributeValidityChecker* checker = registry.SearchAttributeValidityChecker (OpeningAnchorGuid);
    ASSERT_NE (checker, nullptr);
    // The checker judges by element type and needs no element: an opening anchor makes sense for a
    // door but not for a wall.
    EXPECT_TRUE (checker->CheckElemTypeValidity (MirelElem::Door::GetClassInfo ().GetBaseElemType (), EngineTest::DefaultToolRegistry ()));
    EXPECT_FALSE (checker->CheckElemTypeValidity (MirelElem::Wall::GetClassInfo ().GetBaseElemType (), EngineTest::DefaultToolRegistry ()));
}

// Uses a registry of its own, so it starts empty, the counts below are exact and the shared
// instance stays untouched.
TEST (AttributeRegistryInstance, RegistrationRulesAndTypeSpecificLookup)
{
    AttributeRegistry registry;
    const Guid attribute = Guid::Generate ();
    const ElemType door = MirelElem::Door::GetClassInfo ().GetBaseElemType ();
    // Same class GUID as the base door type but another variation, which makes it a type nobody
    // registers anything for directly.
    const ElemType garageDoor (door.GetClassGuid (), MirelElem::DoorGarageVariation);

    // The null GUID is refused with an error code, and the list checked next shows that the failed
    // call left nothing behind.
    EXPECT_EQ (registry.RegisterCommonAttribute (Tavi::NullGuid, PenAttribute (EDB::PenKind::Line), AttributeAvailability ()), Tavi::ErrParam);
    EXPECT_TRUE (registry.GetCommonAttributeIds ().IsEmpty ());

    ASSERT_EQ (registry.RegisterCommonAttribute (attribute, PenAttribute (EDB::PenKind::Line), AttributeAvailability (0)), Tavi::NoError);
    // Adds a second implementation under a GUID that is already registered as common; the two are
    // told apart below by their addresses.
    ASSERT_EQ (registry.RegisterElemTypeSpecificImplementationToCommonAttribute (attribute, door, PenAttribute (EDB::PenKind::Contour)),
               Tavi::NoError);
    const IAttribute* common = registry.SearchAttribute (attribute);
    const IAttribute* forDoors = registry.SearchAttribute (attribute, door);
    EXPECT_NE (common, forDoors);
    EXPECT_EQ (registry.SearchAttribute (attribute, garageDoor), forDoors);   // the base type's serves its variations
    EXPECT_EQ (registry.SearchAttribute (attribute, MirelElem::Wall::GetClassInfo ().GetBaseElemType ()), common);
    EXPECT_TRUE (registry.IsElemTypeRegistered (attribute, garageDoor));
    // For walls SearchAttribute falls back to the common attribute, but IsElemTypeRegistered
    // counts only type-specific implementations and so answers false.
    EXPECT_FALSE (registry.IsElemTypeRegistered (attribute, MirelElem::Wall::GetClassInfo ().GetBaseElemType ()));
    EXPECT_FALSE (registry.GetAttributeAvailability (attribute)->IsAvailableInOverrideRules ());
    // The pen attribute was constructed without a GUID; the registry's copy knows the one it was
    // registered under.
    EXPECT_EQ (common->GetRegisteredGuid (), attribute);

    // Registering again replaces, and keeps one id.
    ASSERT_EQ (registry.RegisterCommonAttribute (attribute, PenAttribute (EDB::PenKind::CutFill), AttributeAvailability (1)), Tavi::NoError);
    EXPECT_EQ (registry.GetCommonAttributeIds ().GetSize (), 1u);
    // The availability is replaced together with the attribute: it was made with 0 and refused
    // override rules, and made with 1 it allows them.
    EXPECT_TRUE (registry.GetAttributeAvailability (attribute)->IsAvailableInOverrideRules ());
}

TEST_F (EngineAttributes, AttributedCriteriaReadTheElement)
{
    // Wall and slab get the same offset but different pens, 7 and 12, so each criterion below
    // separates them for one reason only.
    EDB::GeneralElem wall = MakeElem (MirelElem::Wall::GetClassInfo ());
    wall.SetPen (EDB::PenKind::Line, 7);
    wall.SetGeometry (EDB::GeometryKind::RefLineOffset, -0.1);
    EDB::GeneralElem slab = MakeElem (MirelElem::Slab::GetClassInfo ());
    slab.SetPen (EDB::PenKind::Line, 12);
    slab.SetGeometry (EDB::GeometryKind::RefLineOffset, -0.1);
    const EDB::GeneralElem noPen = MakeElem (MirelElem::Column::GetClassInfo ());
    EDB::GeneralElem text = MakeElem (MirelElem::Text::GetClassInfo ());
    text.SetText (EDB::TextKind::Content, "Étage 2 — Bureaux");

    // Pen 7 on the wall fails the NotEqual condition and pen 12 on the slab passes it. The column
    // has no pen set, so there is no value to compare.
    const IntCriterion notPen7 (IntCondition (7, IntCondition::NotEqual), LinePenGuid);
    EXPECT_FALSE (Matches (notPen7, wall));
    EXPECT_TRUE (Matches (notPen7, slab));
    EXPECT_FALSE (Matches (notPen7, noPen));   // no pen of that kind: no match, even negated

    const RealCriterion offset (RealSimpleCondition (-0.1, RealSimpleCondition::Equal), WallRefLineOffsetGuid);
    EXPECT_TRUE (Matches (offset, wall));
    // The slab carries the same stored offset of -0.1 as the wall, so its element type alone
    // causes the refusal.
    EXPECT_FALSE (Matches (offset, slab));     // walls only

    // Both criteria use the same text and operator. Only the case-insensitive one finds ÉTAGE in
    // "Étage 2 — Bureaux", which requires folding É as well as the ASCII letters.
    EXPECT_TRUE (Matches (StringCriterion (StringSimpleCaseInsensitiveCondition ("ÉTAGE", 1), TextContentGuid), text));
    EXPECT_FALSE (Matches (StringCriterion (StringSimpleCondition ("ÉTAGE", 1), TextContentGuid), text));
    EXPECT_FALSE (Matches (StringCriterion (StringSimpleCondition ("x", 6), TextContentGuid), wall));

    // The text attribute's validator keeps its criteria out of collision detection.
    EXPECT_FALSE (StringCriterion (StringSimpleCondition ("x", 1), TextContentGuid).IsUsableIn (CollisionDetectionEnvironment));
    EXPECT_TRUE (notPen7.IsUsableIn (CollisionDetectionEnvironment));

    // A criterion on a GUID without attribute never matches.
    EXPECT_FALSE (Matches (IntCriterion (IntCondition (7), Guid::Generate ()), wall));
    // A condition of the wrong kind for the attribute never matches either.
    EXPECT_FALSE (Matches (IntCriterion (IntCondition (7), TextContentGuid), text));
}

TEST_F (EngineAttributes, OpeningsRevealsAndStoredValues)
{
    EDB::GeneralElem window = MakeElem (MirelElem::Window::GetClassInfo ());
    // An opening anchor is kept as two stored values, the anchor 5 and, under a GUID of its own,
    // the story 2. One condition on OpeningAnchorGuid compares both.
    window.SetValue (OpeningAnchorGuid, Tavi::IntValue (5));
    window.SetValue (OpeningAnchorStoryGuid, Tavi::IntValue (2));
    window.SetValue (RevealAnchorGuid, Tavi::IntValue (1));
    window.SetGeometry (EDB::GeometryKind::RevealDepth, 0.12);

    EXPECT_TRUE (Matches (RefCriterion (OpeningAnchorCondition (5, 2), OpeningAnchorGuid), window));
    EXPECT_FALSE (Matches (RefCriterion (OpeningAnchorCondition (5, 3), OpeningAnchorGuid), window));
    // The third argument turns the answer round: story 3 differs from the stored 2, so the plain
    // condition fails and this one matches.
    EXPECT_TRUE (Matches (RefCriterion (OpeningAnchorCondition (5, 3, 1), OpeningAnchorGuid), window));
    EXPECT_TRUE (Matches (IntCriterion (IntCondition (1), RevealAnchorGuid), window));
    // Depth from location 1 (anchor type 2) matches; from location 0 it does not.
    EXPECT_TRUE (Matches (RealCriterion (RevealAnchorCondition (0.12, 1, 2), RevealDepthGuid), window));
    EXPECT_FALSE (Matches (RealCriterion (RevealAnchorCondition (0.12, 1, 1), RevealDepthGuid), window));
    // A simple condition carries no anchor type, so only the depth of 0.12 is compared with 0.1.
    EXPECT_TRUE (Matches (RealCriterion (RealSimpleCondition (0.1, 3), RevealDepthGuid), window));

    // Pick-up fills the condition from the element.
    const auto part = EDB::ElemPartRef (Tavi::NewRef<EDB::GeneralElem> (window));
    // The part refers to a copy of the window made by NewRef. The default-constructed condition is
    // the output that SetupCondition fills.
    OpeningAnchorCondition anchor;
    EXPECT_TRUE (AttributeRegistry::GetInstance ().SearchAttributeAs<RefAttribute> (OpeningAnchorGuid)->SetupCondition (part, anchor, settings));
    EXPECT_EQ (anchor.GetAnchor (), 5u);
    EXPECT_EQ (anchor.GetStory (), 2);
    RevealAnchorCondition reveal;
    EXPECT_TRUE (AttributeRegistry::GetInstance ().SearchAttributeAs<RealAttribute> (RevealDepthGuid)->SetupCondition (part, reveal, settings));
    EXPECT_DOUBLE_EQ (reveal.GetValue (), 0.12);
    // The stored anchor location 1 comes back as anchor type 2, the same pairing that made the
    // depth criterion above match.
    EXPECT_EQ (reveal.GetRevealAnchorType (), 2);
    // A reference attribute can be handed any class of reference condition. One that belongs to
    // another attribute is refused with false.
    HotlinkedModuleCondition wrongClass;
    EXPECT_FALSE (AttributeRegistry::GetInstance ().SearchAttributeAs<RefAttribute> (OpeningAnchorGuid)->SetupCondition (part, wrongClass, settings));
}

TEST_F (EngineAttributes, HotlinkAndXRefComeFromTheElementReferenceInfo)
{
    // Two walls of the same type that differ only in their generated ids, which is all that
    // ReferenceSettings looks at.
    const EDB::GeneralElem placed = MakeElem (MirelElem::Wall::GetClassInfo ());
    const EDB::GeneralElem own = MakeElem (MirelElem::Wall::GetClassInfo ());
    ReferenceSettings references;
    references.inModule = placed.GetId ();

    // The name is written in another case than the "Core.mod" of the reference info and still
    // matches, so module names compare without regard to case.
    const RefCriterion inCore (HotlinkedModuleCondition (SpecificReference, 1, "core.MOD"), HotlinkedModuleGuid);
    // Evaluate is called directly because the fixture's Matches would use its own settings, which
    // have no reference info.
    EXPECT_TRUE (inCore.Evaluate (ElemDataGetter (placed), references, nullptr));
    EXPECT_FALSE (inCore.Evaluate (ElemDataGetter (own), references, nullptr));
    // The last argument negates: the criterion asks for elements that come from no external
    // reference, so the placed wall fails and the other one passes.
    const RefCriterion notFromXRef (XRefCondition (AnyReference, {}, 1), XrefGuid);
    EXPECT_FALSE (notFromXRef.Evaluate (ElemDataGetter (placed), references, nullptr));
    EXPECT_TRUE (notFromXRef.Evaluate (ElemDataGetter (own), references, nullptr));
    // Without reference info nothing is in a module.
    EXPECT_FALSE (inCore.Evaluate (ElemDataGetter (placed), settings, nullptr));

    HotlinkedModuleCondition picked;
    const auto* attribute = AttributeRegistry::GetInstance ().SearchAttributeAs<RefAttribute> (HotlinkedModuleGuid);
    ASSERT_TRUE (attribute->SetupCondition (EDB::ElemPartRef (Tavi::NewRef<EDB::GeneralElem> (own)), picked, references));
    // Picking up from an element outside any module succeeds and yields a usable condition, one
    // that asks for no reference.
    EXPECT_EQ (picked.GetRelation (), NoReference);
}

TEST_F (EngineAttributes, ElementTypeCriteria)
{
    const EDB::GeneralElem garageDoor = MakeElem (MirelElem::Door::GetClassInfo (), MirelElem::DoorGarageVariation);
    const EDB::GeneralElem label = MakeElem (MirelElem::Label::GetClassInfo ());
    const ElemType door = MirelElem::Door::GetClassInfo ().GetBaseElemType ();

    EXPECT_TRUE (Matches (ElemTypeCriterion (CritToolType (door)), garageDoor));    // a base type covers its variations
    EXPECT_FALSE (Matches (ElemTypeCriterion (CritToolType (ElemType (door.GetClassGuid (), MirelElem::DoorWallEndVariation))), garageDoor));
    EXPECT_TRUE (Matches (ElemTypeCriterion (CritToolType (door), ElemTypeCriterion::IsNot), label));
    EXPECT_TRUE (Matches (ElemTypeCriterion (), label));                           // no tool: every type
    // The label counts as a drawing element and the garage door as a model element. Operator 1
    // asks for that kind, and the model criterion with operator 2 accepts the label.
    EXPECT_TRUE (Matches (DrawingElementCriterion (1), label));
    EXPECT_FALSE (Matches (DrawingElementCriterion (1), garageDoor));
    EXPECT_TRUE (Matches (ModelElementCriterion (1), garageDoor));
    EXPECT_TRUE (Matches (ModelElementCriterion (2), label));
    EXPECT_FALSE (Matches (ModelElementCriterion (3), garageDoor));                 // an unknown operator matches nothing

    // Sub-element type: faces of free shapes.
    const EDB::GeneralElem freeShape = MakeElem (MirelElem::FreeShape::GetClassInfo ());
    // Free shapes have their own implementation under ElemTypeGuid, and the tool type given here
    // is what distinguishes it from the common one. It also keeps other elements out, as the
    // garage door shows.
    const SubElemTypeCriterion faces (GuidCondition (EDB::FreeShapeFaceSubGroupGuid), ElemTypeGuid,
                                      CritToolType (MirelElem::FreeShape::GetClassInfo ().GetBaseElemType ()));
    EXPECT_TRUE (Matches (faces, freeShape, EDB::FreeShapeFaceSubGroupId));
    EXPECT_FALSE (Matches (faces, freeShape, EDB::FreeShapeEdgeSubGroupId));
    EXPECT_FALSE (Matches (faces, garageDoor));
    EvaluationResults results;
    EXPECT_TRUE (faces.Evaluate (ElemDataGetter (freeShape), settings, &results));   // the whole element: its face part
    // Has to hold before results[0] is read.
    ASSERT_EQ (results.GetSize (), 1u);
    EXPECT_EQ (results[0].first.GetSubGroupId (), EDB::FreeShapeFaceSubGroupId);

    // Sub-element edit modes: curtain wall parts only while editing curtain walls.
    const Guid curtainWall = MirelElem::CurtainWall::GetClassInfo ().GetClassGuid ();
    const ElemTypeCriterion panel (CritToolType (MirelElem::CWPanel::GetClassInfo ().GetBaseElemType ()));
    EXPECT_TRUE (panel.IsSupportedSubElemEditMode (curtainWall));
    EXPECT_FALSE (panel.IsSupportedSubElemEditMode (Tavi::NullGuid));
    EXPECT_FALSE (ElemTypeCriterion (CritToolType (door)).IsSupportedSubElemEditMode (curtainWall));
    // A criterion without a tool restricts nothing and fits the edit mode too, whereas a door
    // criterion or a model element criterion does not.
    EXPECT_TRUE (ElemTypeCriterion ().IsSupportedSubElemEditMode (curtainWall));
    EXPECT_FALSE (ModelElementCriterion (1).IsSupportedSubElemEditMode (curtainWall));
}

TEST_F (EngineAttributes, LookupsFollowReRegistrationAndReindexing)
{
    const Guid custom = Guid::Generate ();
    EDB::GeneralElem wall = MakeElem (MirelElem::Wall::GetClassInfo ());
    // Line pen 3 and cut fill pen 9 differ, so the answer tells which pen attribute a lookup has
    // reached.
    wall.SetPen (EDB::PenKind::Line, 3);
    wall.SetPen (EDB::PenKind::CutFill, 9);
    // One criterion object serves for all registrations below, since a new one would start without
    // a remembered lookup and prove nothing.
    const IntCriterion criterion (IntCondition (3), custom);

    AttributeRegistry& registry = AttributeRegistry::GetInstance ();
    ASSERT_EQ (registry.RegisterCommonAttribute (custom, PenAttribute (EDB::PenKind::Line), AttributeAvailability ()), Tavi::NoError);
    EXPECT_TRUE (Matches (criterion, wall));
    ASSERT_EQ (registry.RegisterCommonAttribute (custom, PenAttribute (EDB::PenKind::CutFill), AttributeAvailability ()), Tavi::NoError);
    EXPECT_FALSE (Matches (criterion, wall));   // the cached lookup saw the change

    // A criterion moved to another attribute looks that one up, not the one it found before.
    IntCriterion moved (IntCondition (9), LinePenGuid);
    // This evaluation is needed for more than its answer: it makes the criterion remember the line
    // pen attribute, which the new GUID then has to displace.
    EXPECT_FALSE (Matches (moved, wall));
    moved.SetAttributeGuid (CutFillPenGuid);
    EXPECT_TRUE (Matches (moved, wall));

    // An integer attribute registered at the address a text attribute had is found as one.
    const Guid reused = Guid::Generate ();
    const IntCriterion onReused (IntCondition (1), reused);
    // The first text copy takes one slot, the second text copy the other, and the integer copy the
    // first slot again. The evaluation in between lets the criterion remember that the attribute
    // at that address is no integer attribute, so remembering the address alone would give a wrong
    // false at the end.
    ASSERT_EQ (registry.RegisterCommonAttribute (reused, PooledTextAttribute (), AttributeAvailability ()), Tavi::NoError);
    EXPECT_FALSE (Matches (onReused, wall));   // no integer attribute
    ASSERT_EQ (registry.RegisterCommonAttribute (reused, PooledTextAttribute (), AttributeAvailability ()), Tavi::NoError);
    ASSERT_EQ (registry.RegisterCommonAttribute (reused, PooledIntAttribute (), AttributeAvailability ()), Tavi::NoError);
    EXPECT_TRUE (Matches (onReused, wall));
    // Puts an ordinary pen attribute in place of the pooled one, so that the shared registry does
    // not go on using the slots after the test.
    ASSERT_EQ (registry.RegisterCommonAttribute (reused, PenAttribute (EDB::PenKind::Line), AttributeAvailability ()), Tavi::NoError);

    EDB::GeneralElem freeShape = MakeElem (MirelElem::FreeShape::GetClassInfo ());
    // The element already has the new index 5 while the criterion still asks for 3, so it can
    // match only after Reindex has rewritten its condition.
    freeShape.SetValue (FreeShapeFaceMaterialGuid, Tavi::AttributeIndexValue (Tavi::AttributeIndex (5)));
    IntCriterion material (IntCondition (3), FreeShapeFaceMaterialGuid);
    EXPECT_FALSE (Matches (material, freeShape));
    const Property::PropertyQuery query;
    material.Reindex (RenumberMaterials (), query);
    EXPECT_EQ (material.GetCondition ()->GetValue (), 5);
    EXPECT_TRUE (Matches (material, freeShape));
}
