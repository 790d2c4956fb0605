/*
 * Reads values from building elements and compares them with the conditions of search criteria.
 * Data runs both ways: Matches fetches a value from an element and asks the condition about it,
 * while SetupCondition takes the value of a given element part and stores it in the condition,
 * returning false if there is nothing to take. Values come from the element itself, from the table
 * of sub-groups, or, for hotlinked modules and X-refs, from the evaluation settings. Attribute
 * objects hold just what their constructors were given, and testing does not change them. None of
 * them reaches the registry until InitializeAttributeRegistry runs, which ties each one to its
 * GUID, its availability and, for some, a sub-group or element type.
 */
#include "engine/EngineAttributes.hpp"

#include "engine/AttributeRegistry.hpp"
#include "engine/EngineClasses.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemSubGroups.hpp"
#include "model/ToolRegistry.hpp"

namespace MirelEF {

using EDB::GeneralElem;
using MirelElem::ElemType;
using Tavi::Array;
using Tavi::Guid;
using Tavi::Optional;

// The destructors are defined out of line so that, on ABIs that place a class's vtable and type
// information with its first non-inline virtual function, both interfaces have a single home for
// them. GetReferenceInfo needs that type information for its dynamic_cast.
IElemReferenceInfo::~IElemReferenceInfo () = default;
IElemReferenceInfoProvider::~IElemReferenceInfoProvider () = default;

namespace {

// An empty list means no restriction, so it accepts every class. Only the class GUID is compared,
// so all variations of a listed class pass.
bool IsOneOf (const ElemType& elemType, const Array<Guid>& classes)
{
    return classes.IsEmpty () || classes.Contains (elemType.GetClassGuid ());
}

// Gives the null GUID both for a whole element and for an id that the type has no sub-group for.
// Callers pass that null GUID on to the condition like any other, so the condition decides what it
// means.
Guid SubGroupGuidOf (const ElemType& elemType, Int32 subGroupId)
{
    if (subGroupId == EDB::NoSubGroupId)
        return Tavi::NullGuid;
    const EDB::ElemSubGroup* subGroup = EDB::FindElemSubGroup (elemType, subGroupId);
    return subGroup != nullptr ? subGroup->guid : Tavi::NullGuid;
}

// Whether any sub-group of the element's type meets the condition; those that do are
// added to the results.
bool AnySubGroupMeets (const GeneralElem& elem, const GuidCondition& condition, EvaluationResults* results)
{
    // The loop does not stop at the first hit, because the results must receive every sub-group
    // that meets the condition. If a type has sub-groups A and B and only B meets it, the answer
    // is true and B alone is pushed. A type without sub-groups gives false whatever the condition
    // says, negated or not.
    bool any = false;
    for (const EDB::ElemSubGroup& subGroup : EDB::GetElemSubGroups ()) {
        // A sub-group listed for the base type also counts for the variations of that type, so
        // both the exact type and its base are accepted.
        if (subGroup.elemType != elem.GetElemType () && subGroup.elemType != elem.GetElemType ().GetBaseType ())
            continue;
        if (condition.Meets (subGroup.guid)) {
            any = true;
            if (results != nullptr)
                results->Push ({ EDB::ElemPartRef (nullptr, subGroup.id), true });
        }
    }
    return any;
}

// Reduces the value kinds that can stand for an integer to an Int32. Null, undefined and values of
// other kinds give an empty result, which callers must keep apart from a real 0.
Optional<Int32> IntValueOf (const Tavi::DynamicValue* value)
{
    if (value == nullptr || value->IsUndefined ())
        return {};
    // The static_casts below rely on GetKind naming the actual class of the value, so a new case
    // must pair its kind with the matching value class.
    switch (value->GetKind ()) {
        case Tavi::DynamicValue::Kind::Integer:
            return Int32 (static_cast<const Tavi::IntValue&> (*value).GetValue ());
        case Tavi::DynamicValue::Kind::AttributeIndex:
            return static_cast<const Tavi::AttributeIndexValue&> (*value).GetValue ().ToInt32 ();
        // Booleans become 1 and 0, so an integer condition can test them as well.
        case Tavi::DynamicValue::Kind::Bool:
            return static_cast<const Tavi::BoolValue&> (*value).GetValue () ? 1 : 0;
        default:
            return {};
    }
}

// The settings type does not offer reference info itself, so the cast asks whether the same object
// also implements the provider interface. The result is null if it does not, or if the provider
// has nothing to give; callers must handle both.
const IElemReferenceInfo* GetReferenceInfo (const IEvaluationSettings& settings)
{
    const auto* provider = dynamic_cast<const IElemReferenceInfoProvider*> (&settings);
    return provider != nullptr ? provider->GetElemReferenceInfo () : nullptr;
}

const Guid& ClassGuidOf (const MirelElem::ClassInfo& info)
{
    return info.GetClassGuid ();
}

Array<Guid> DoorsAndWindows ()
{
    return { ClassGuidOf (MirelElem::Door::GetClassInfo ()), ClassGuidOf (MirelElem::Window::GetClassInfo ()) };
}

}  // namespace

// --- Element type and sub-element type

bool ElemTypeAttribute::Matches (const GeneralElem& elem, const GuidCondition& condition, const IEvaluationSettings&,
                                 EvaluationResults* results) const
{
    // For a whole element the question is whether its type has some sub-group that meets the
    // condition, not whether one particular part does.
    return AnySubGroupMeets (elem, condition, results);
}

bool ElemTypeAttribute::MatchesPart (const GeneralElem& elem, Int32 subGroupId, const GuidCondition& condition,
                                     const IEvaluationSettings& settings, EvaluationResults* results) const
{
    // Without a sub-group the test falls back to the whole element and may fill the results. With
    // one, only that part's own sub-group is judged and nothing is added to the results.
    if (subGroupId == EDB::NoSubGroupId)
        return Matches (elem, condition, settings, results);
    return condition.Meets (SubGroupGuidOf (elem.GetElemType (), subGroupId));
}

bool ElemTypeAttribute::SetupCondition (const EDB::ElemPartRef& part, GuidCondition& condition, const IEvaluationSettings&) const
{
    const EDB::ElemSubGroup* subGroup = part.GetSubGroup ();
    // On failure the condition keeps its previous contents, since Setup is reached only once there
    // is a value to store. The other SetupCondition methods that read a single value follow the
    // same order.
    if (subGroup == nullptr)
        return false;
    condition.Setup (subGroup->guid);
    return true;
}

bool FreeShapeSubElemType::IsValidForElemType (const ElemType& elemType) const
{
    return elemType.GetClassGuid () == MirelElem::FreeShape::GetClassInfo ().GetClassGuid ();
}

bool FreeShapeSubElemType::Matches (const GeneralElem& elem, const GuidCondition& condition, const IEvaluationSettings&,
                                    EvaluationResults* results) const
{
    // The type is tested first, so an element of another class neither matches nor adds anything
    // to the results.
    return IsValidForElemType (elem.GetElemType ()) && AnySubGroupMeets (elem, condition, results);
}

bool FreeShapeSubElemType::MatchesPart (const GeneralElem& elem, Int32 subGroupId, const GuidCondition& condition,
                                        const IEvaluationSettings& settings, EvaluationResults* results) const
{
    // This check stands ahead of both branches because SubGroupGuidOf yields a null GUID for ids
    // it cannot find, and a condition might accept that for an element that is no free shape.
    if (!IsValidForElemType (elem.GetElemType ()))
        return false;
    if (subGroupId == EDB::NoSubGroupId)
        return Matches (elem, condition, settings, results);
    return condition.Meets (SubGroupGuidOf (elem.GetElemType (), subGroupId));
}

bool FreeShapeSubElemType::SetupCondition (const EDB::ElemPartRef& part, GuidCondition& condition,
                                           const IEvaluationSettings&) const
{
    const EDB::ElemSubGroup* subGroup = part.GetSubGroup ();
    // HasElem must come before GetElem is dereferenced; the short circuit guarantees it.
    if (!part.HasElem () || !IsValidForElemType (part.GetElem ()->GetElemType ()) || subGroup == nullptr)
        return false;
    condition.Setup (subGroup->guid);
    return true;
}

// --- Text content

bool TextContentAttribute::Matches (const GeneralElem& elem, const IStringCondition& condition, const IEvaluationSettings&,
                                    EvaluationResults*) const
{
    const Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind::Content);
    // An element without text fails before the condition is consulted, so a negated condition does
    // not match it either. A text that is present but empty is still put to the condition.
    return text.has_value () && condition.Meets (*text);
}

bool TextContentAttribute::SetupCondition (const EDB::ElemPartRef& part, IStringCondition& condition,
                                           const IEvaluationSettings&) const
{
    if (!part.HasElem ())
        return false;
    const Optional<Tavi::UniString>& text = part.GetElem ()->GetText (EDB::TextKind::Content);
    if (!text.has_value ())
        return false;
    condition.Setup (*text);
    return true;
}

// --- Stored integers and pens

bool StoredIntAttribute::IsValidForElemType (const ElemType& elemType) const
{
    return IsOneOf (elemType, validClasses);
}

// Matches and SetupCondition both obtain the value through this virtual method, so an override
// changes testing and setup together and the two stay consistent.
Optional<Int32> StoredIntAttribute::GetValue (const GeneralElem& elem) const
{
    return IntValueOf (elem.GetValue (valueGuid));
}

bool StoredIntAttribute::Matches (const GeneralElem& elem, const IntCondition& condition, const IEvaluationSettings&,
                                  EvaluationResults*) const
{
    const Optional<Int32> value = GetValue (elem);
    return value.has_value () && condition.Meets (*value);
}

bool StoredIntAttribute::SetupCondition (const EDB::ElemPartRef& part, IntCondition& condition, const IEvaluationSettings&) const
{
    if (!part.HasElem () || !IsValidForElemType (part.GetElem ()->GetElemType ()))
        return false;
    // The stored value may be missing even on a valid class, so it needs its own check after the
    // class test.
    const Optional<Int32> value = GetValue (*part.GetElem ());
    if (!value.has_value ())
        return false;
    condition.Setup (*value);
    return true;
}

bool PenAttribute::IsValidForElemType (const ElemType& elemType) const
{
    return IsOneOf (elemType, validClasses);
}

bool PenAttribute::Matches (const GeneralElem& elem, const IntCondition& condition, const IEvaluationSettings&,
                            EvaluationResults*) const
{
    const Optional<Int32> pen = elem.GetPen (kind);
    // A missing pen is a mismatch rather than pen 0, so conditions are asked only about pens the
    // element really has.
    return pen.has_value () && condition.Meets (*pen);
}

bool PenAttribute::SetupCondition (const EDB::ElemPartRef& part, IntCondition& condition, const IEvaluationSettings&) const
{
    if (!part.HasElem ())
        return false;
    const Optional<Int32> pen = part.GetElem ()->GetPen (kind);
    if (!pen.has_value ())
        return false;
    condition.Setup (*pen);
    return true;
}

// Passes its own attribute type code to the base class; the texture mapping and the reveal anchor
// leave theirs at the default 0.
FreeShapeFaceMaterial::FreeShapeFaceMaterial ()
    : StoredIntAttribute (FreeShapeFaceMaterialGuid, { MirelElem::FreeShape::GetClassInfo ().GetClassGuid () },
                          MirelElem::FourCharCode ("MAT2"))
{
}

Optional<Int32> FreeShapeFaceMaterial::GetValue (const GeneralElem& elem) const
{
    // The stored index wins whenever it exists, even if it is 0, because the test is on the
    // optional and not on the number. With 0 stored and surface 7 the result is 0; with nothing
    // stored it is 7. The call must name the base class, or it would call this override again
    // without end.
    if (const Optional<Int32> stored = StoredIntAttribute::GetValue (elem))
        return stored;
    const Optional<Tavi::AttributeIndex> surface = elem.GetAttributeRef (EDB::AttributeRefKind::Surface);
    if (!surface.has_value ())
        return {};
    return surface->ToInt32 ();
}

FreeShapeTextureMapping::FreeShapeTextureMapping ()
    : StoredIntAttribute (FreeShapeTextureMappingGuid, { MirelElem::FreeShape::GetClassInfo ().GetClassGuid () })
{
}

WindowDoorRevealAnchor::WindowDoorRevealAnchor () : StoredIntAttribute (RevealAnchorGuid, DoorsAndWindows ())
{
}

// --- Lengths

bool GeometryLengthAttribute::IsValidForElemType (const ElemType& elemType) const
{
    return IsOneOf (elemType, validClasses);
}

bool GeometryLengthAttribute::Matches (const GeneralElem& elem, const IRealCondition& condition, const IEvaluationSettings&,
                                       EvaluationResults*) const
{
    const Optional<double> value = elem.GetGeometry (kind);
    return value.has_value () && condition.Meets (*value);
}

bool GeometryLengthAttribute::SetupCondition (const EDB::ElemPartRef& part, IRealCondition& condition,
                                              const IEvaluationSettings&) const
{
    // The class test also keeps a length from being taken from an element whose class is not in
    // the list given at construction.
    if (!part.HasElem () || !IsValidForElemType (part.GetElem ()->GetElemType ()))
        return false;
    const Optional<double> value = part.GetElem ()->GetGeometry (kind);
    if (!value.has_value ())
        return false;
    condition.Setup (*value);
    return true;
}

WallRefLineOffset::WallRefLineOffset ()
    : GeometryLengthAttribute (EDB::GeometryKind::RefLineOffset, { MirelElem::Wall::GetClassInfo ().GetClassGuid () })
{
}

WindowDoorRevealDepth::WindowDoorRevealDepth () : GeometryLengthAttribute (EDB::GeometryKind::RevealDepth, DoorsAndWindows ())
{
}

bool WindowDoorRevealDepth::Matches (const GeneralElem& elem, const IRealCondition& condition,
                                     const IEvaluationSettings& settings, EvaluationResults* results) const
{
    // Only a condition that also carries an anchor type gets this extra test; other real
    // conditions go straight to the depth. Anchor types count from 1 and stored locations from 0,
    // hence the + 1: location 1 needs type 2. A missing location counts as 0 and so needs type 1.
    if (const auto* anchored = dynamic_cast<const RevealAnchorCondition*> (&condition)) {
        const Optional<Int32> location = IntValueOf (elem.GetValue (RevealAnchorGuid));
        if (anchored->GetRevealAnchorType () != location.value_or (0) + 1)
            return false;
    }
    return GeometryLengthAttribute::Matches (elem, condition, settings, results);
}

bool WindowDoorRevealDepth::SetupCondition (const EDB::ElemPartRef& part, IRealCondition& condition,
                                            const IEvaluationSettings& settings) const
{
    // The base call comes first because it proves that the part has an element, which the anchor
    // lookup below dereferences. If it fails, the anchor type is left alone too.
    if (!GeometryLengthAttribute::SetupCondition (part, condition, settings))
        return false;
    if (auto* anchored = dynamic_cast<RevealAnchorCondition*> (&condition)) {
        const Optional<Int32> location = IntValueOf (part.GetElem ()->GetValue (RevealAnchorGuid));
        // Location 1 becomes type 2, and location 0 or a missing one becomes type 1. For these
        // cases the condition then matches the anchor of the element it was taken from.
        anchored->SetRevealAnchorType (location.value_or (0) == 1 ? 2 : 1);
    }
    return true;
}

// --- References

bool OpeningAnchor::IsValidForElemType (const ElemType& elemType) const
{
    // Knows built-in classes only: a class that is not found there is refused, since its traits
    // cannot be asked.
    const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elemType.GetClassGuid ());
    return info != nullptr && info->HasTrait (MirelElem::OpeningTrait);
}

bool OpeningAnchor::CheckElemTypeValidity (const ElemType& elemType, const MirelElem::IToolRegistry& registry) const
{
    // The registry has the first word, so a class it knows is judged by the traits registered
    // there, even if the built-in information differs. The built-in lookup serves only classes the
    // registry does not have.
    if (registry.IsElemClassRegistered (elemType.GetClassGuid ()))
        return (registry.GetElemClassTraits (elemType.GetClassGuid ()) & MirelElem::OpeningTrait) != 0;
    return IsValidForElemType (elemType);
}

// Matches and SetupCondition cast to this same condition class and return false for others, so the
// three must change together.
bool OpeningAnchor::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const OpeningAnchorCondition*> (&condition) != nullptr;
}

bool OpeningAnchor::Matches (const GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings&,
                             EvaluationResults*) const
{
    const auto* anchorCondition = dynamic_cast<const OpeningAnchorCondition*> (&condition);
    const Optional<Int32> anchor = IntValueOf (elem.GetValue (OpeningAnchorGuid));
    // Negative anchors are rejected before the conversion to unsigned below, where -1 would turn
    // into 4294967295.
    if (anchorCondition == nullptr || !anchor.has_value () || *anchor < 0)
        return false;
    // An element without a stored story gets story 0; unlike a missing anchor, this does not end
    // the test.
    const OpeningAnchorInfo info { UInt32 (*anchor), Tavi::Int16 (IntValueOf (elem.GetValue (OpeningAnchorStoryGuid)).value_or (0)) };
    return anchorCondition->Meets (info);
}

bool OpeningAnchor::SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition, const IEvaluationSettings&) const
{
    auto* anchorCondition = dynamic_cast<OpeningAnchorCondition*> (&condition);
    if (anchorCondition == nullptr || !part.HasElem ())
        return false;
    const Optional<Int32> anchor = IntValueOf (part.GetElem ()->GetValue (OpeningAnchorGuid));
    // The order matters: the value must exist and be non-negative before it is converted and
    // compared. Accepted anchors run from 0 to AnchorCount - 1.
    if (!anchor.has_value () || *anchor < 0 || UInt32 (*anchor) >= OpeningAnchorCondition::AnchorCount)
        return false;
    const Tavi::Int16 story = Tavi::Int16 (IntValueOf (part.GetElem ()->GetValue (OpeningAnchorStoryGuid)).value_or (0));
    anchorCondition->Setup (OpeningAnchorInfo { UInt32 (*anchor), story });
    return true;
}

bool HotlinkedModuleAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const HotlinkedModuleCondition*> (&condition) != nullptr;
}

bool HotlinkedModuleAttribute::Matches (const GeneralElem& elem, const IRefCondition& condition,
                                        const IEvaluationSettings& settings, EvaluationResults*) const
{
    const auto* moduleCondition = dynamic_cast<const HotlinkedModuleCondition*> (&condition);
    if (moduleCondition == nullptr)
        return false;
    const IElemReferenceInfo* info = GetReferenceInfo (settings);
    // Missing reference info is not a mismatch in itself. The condition then receives a
    // default-constructed module info and decides on that.
    return moduleCondition->Meets (info != nullptr ? info->GetHotlinkedModule (elem) : HotlinkedModuleInfo ());
}

bool HotlinkedModuleAttribute::SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition,
                                               const IEvaluationSettings& settings) const
{
    auto* moduleCondition = dynamic_cast<HotlinkedModuleCondition*> (&condition);
    if (moduleCondition == nullptr || !part.HasElem ())
        return false;
    const IElemReferenceInfo* info = GetReferenceInfo (settings);
    // Setup succeeds even without reference info, storing the default module info, so a true
    // result does not mean that a module was found.
    moduleCondition->Setup (info != nullptr ? info->GetHotlinkedModule (*part.GetElem ()) : HotlinkedModuleInfo ());
    return true;
}

bool XRefAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const XRefCondition*> (&condition) != nullptr;
}

bool XRefAttribute::Matches (const GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings& settings,
                             EvaluationResults*) const
{
    const auto* xrefCondition = dynamic_cast<const XRefCondition*> (&condition);
    if (xrefCondition == nullptr)
        return false;
    const IElemReferenceInfo* info = GetReferenceInfo (settings);
    // Works as for hotlinked modules: without reference info the condition judges a default
    // XRefInfo.
    return xrefCondition->Meets (info != nullptr ? info->GetXRef (elem) : XRefInfo ());
}

bool XRefAttribute::SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition,
                                    const IEvaluationSettings& settings) const
{
    auto* xrefCondition = dynamic_cast<XRefCondition*> (&condition);
    // Fails only for a foreign condition class or a part without an element; missing reference
    // info still leads to a successful setup with the default value.
    if (xrefCondition == nullptr || !part.HasElem ())
        return false;
    const IElemReferenceInfo* info = GetReferenceInfo (settings);
    xrefCondition->Setup (info != nullptr ? info->GetXRef (*part.GetElem ()) : XRefInfo ());
    return true;
}

// --- Registration

void InitializeAttributeRegistry ()
{
    RegisterEngineClasses ();
    AttributeRegistry& registry = AttributeRegistry::GetInstance ();
    // One availability object is shared by all the registrations below, so changing it affects
    // every attribute at once.
    const AttributeAvailability availability (1);
    const Guid room = MirelElem::Room::GetClassInfo ().GetClassGuid ();

    registry.RegisterCommonAttribute (ElemTypeGuid, ElemTypeAttribute (), availability);
    registry.RegisterCommonAttribute (TextContentGuid, TextContentAttribute (), availability);
    // The GUID appears twice with different roles: first as the key in the registry, then as the
    // key of the integer stored with the element. If the two differed, criteria on this attribute
    // would read some other value.
    registry.RegisterCommonAttribute (ZoneCalculationGuid, StoredIntAttribute (ZoneCalculationGuid, { room }), availability);
    registry.RegisterCommonAttribute (HotlinkedModuleGuid, HotlinkedModuleAttribute (), availability);
    registry.RegisterCommonAttribute (XrefGuid, XRefAttribute (), availability);
    // No class list is given, so the attribute is valid for every element class.
    registry.RegisterCommonAttribute (LineCategoryGuid, StoredIntAttribute (LineCategoryGuid), availability);
    // This pen and the four after it differ only in the pen kind and are open to every class; the
    // zone pens further down are limited to the room class.
    registry.RegisterCommonAttribute (DimLinePenGuid, PenAttribute (EDB::PenKind::DimLine), availability);
    registry.RegisterCommonAttribute (LinePenGuid, PenAttribute (EDB::PenKind::Line), availability);
    registry.RegisterCommonAttribute (SectionLinePenGuid, PenAttribute (EDB::PenKind::SectionLine), availability);
    registry.RegisterCommonAttribute (CutOutlinePenGuid, PenAttribute (EDB::PenKind::CutOutline), availability);
    registry.RegisterCommonAttribute (CutFillPenGuid, PenAttribute (EDB::PenKind::CutFill), availability);
    registry.RegisterCommonAttribute (OpeningAnchorGuid, OpeningAnchor (), availability);
    registry.RegisterCommonAttribute (RevealAnchorGuid, WindowDoorRevealAnchor (), availability);
    // The reveal depth reads the anchor value straight from the element under RevealAnchorGuid,
    // not through the anchor attribute registered just above. A change of that GUID's stored
    // values therefore affects both.
    registry.RegisterCommonAttribute (RevealDepthGuid, WindowDoorRevealDepth (), availability);
    registry.RegisterCommonAttribute (WallRefLineOffsetGuid, WallRefLineOffset (), availability);
    registry.RegisterCommonAttribute (ZonePenStampGuid, PenAttribute (EDB::PenKind::ZoneStamp, { room }), availability);
    registry.RegisterCommonAttribute (ZoneCoverFillPenGuid, PenAttribute (EDB::PenKind::ZoneCoverFill, { room }), availability);
    registry.RegisterCommonAttribute (ZoneCoverFillBackgroundPenGuid, PenAttribute (EDB::PenKind::ZoneCoverFillBackground, { room }),
                                      availability);
    registry.RegisterCommonAttribute (ZoneContourLinePenGuid, PenAttribute (EDB::PenKind::ZoneContourLine, { room }), availability);

    // The first GUID names the sub-group the attribute belongs to, the second the attribute
    // itself.
    registry.RegisterSubGroupAttribute (EDB::FreeShapeFaceSubGroupGuid, FreeShapeFaceMaterialGuid, FreeShapeFaceMaterial (),
                                        availability);
    registry.RegisterSubGroupAttribute (EDB::FreeShapeFaceSubGroupGuid, FreeShapeTextureMappingGuid, FreeShapeTextureMapping (),
                                        availability);
    // Uses the same GUID as the common element type attribute registered first, but supplies an
    // implementation of its own for the free-shape base type.
    registry.RegisterElemTypeSpecificImplementationToCommonAttribute (
        ElemTypeGuid, MirelElem::FreeShape::GetClassInfo ().GetBaseElemType (), FreeShapeSubElemType ());
}

}  // namespace MirelEF
