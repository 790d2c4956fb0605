#pragma once
// The engine's own attributes and their registration.
//
// Where each reads the element:
//   element type, sub-element type  the sub-group of the part being tested
//   text content                    the element's content text
//   pens                            the element's pen of the kind
//   wall reference line offset      geometry RefLineOffset (walls)
//   reveal depth                    geometry RevealDepth, with the reveal anchor (doors, windows)
//   reveal anchor, zone calculation, line category, texture mapping
//                                   an integer value stored under the attribute's GUID
//   opening anchor                  an integer value under OpeningAnchorGuid, the story of the
//                                   two story anchors under OpeningAnchorStoryGuid
//   free-shape face material        an index under the attribute's GUID, else the surface
//   hotlinked module, X-ref         the evaluation's element reference info (the project)
// An element that lacks the value never matches a criterion on the attribute, negated
// ones included: it does not have the attribute at all.
#include "engine/Attribute.hpp"
#include "engine/AttributeGuids.hpp"
#include "model/GeneralElem.hpp"

namespace MirelEF {

// {6E0E7C4B-1B8D-4D53-9A9F-3C6B6E4E2D11}: the story an opening is anchored to (anchors 2, 5)
inline constexpr Tavi::Guid OpeningAnchorStoryGuid = MakeGuid (0x6E0E7C4B, 0x1B8D, 0x4D53, 0x9A9F, 0x3C6B6E4E2D11);

// Answers where an element comes from; the project implements it. Without one, no
// element is in a hotlinked module or comes from an X-ref.
class IElemReferenceInfo {
public:
    virtual ~IElemReferenceInfo ();
    virtual HotlinkedModuleInfo GetHotlinkedModule (const EDB::GeneralElem& elem) const = 0;
    virtual XRefInfo GetXRef (const EDB::GeneralElem& elem) const = 0;
};

// Settings that also know the element references.
class IElemReferenceInfoProvider {
public:
    virtual ~IElemReferenceInfoProvider ();
    virtual const IElemReferenceInfo* GetElemReferenceInfo () const = 0;
};

// The element type attribute: the sub-element (sub-group) an element part is; the null
// GUID for a whole element.
class ElemTypeAttribute : public CommonAttribute<GuidAttribute> {
public:
    ElemTypeAttribute* Clone () const override { return new ElemTypeAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const GuidCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool MatchesPart (const EDB::GeneralElem& elem, Int32 subGroupId, const GuidCondition& condition,
                      const IEvaluationSettings& settings, EvaluationResults* results) const override;
    // False for a whole element (there is no sub-element to take).
    bool SetupCondition (const EDB::ElemPartRef& part, GuidCondition& condition, const IEvaluationSettings& settings) const override;
};

// The sub-element type of free shapes (faces, edges).
class FreeShapeSubElemType : public SubElemTypeAttribute {
public:
    FreeShapeSubElemType* Clone () const override { return new FreeShapeSubElemType (*this); }
    bool IsValidForElemType (const MirelElem::ElemType& elemType) const override;
    bool Matches (const EDB::GeneralElem& elem, const GuidCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool MatchesPart (const EDB::GeneralElem& elem, Int32 subGroupId, const GuidCondition& condition,
                      const IEvaluationSettings& settings, EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, GuidCondition& condition, const IEvaluationSettings& settings) const override;
};

// Text content; not offered in collision detection (3), which tests 3D elements only.
class TextContentAttribute : public CommonAttribute<StringAttribute>, public IAttributeValidator {
public:
    TextContentAttribute* Clone () const override { return new TextContentAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const IStringCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IStringCondition& condition,
                         const IEvaluationSettings& settings) const override;
    bool IsValidIn (CriteriaEnvironmentType type) const override { return type != CollisionDetectionEnvironment; }
};

// An integer stored with the element under a GUID; valid for the given classes only (all
// when none are given).
class StoredIntAttribute : public CommonAttribute<IntAttribute> {
public:
    StoredIntAttribute (const Tavi::Guid& valueGuid, Tavi::Array<Tavi::Guid> validClasses = {}, UInt32 attributeType = 0)
        : valueGuid (valueGuid), validClasses (std::move (validClasses)), attributeType (attributeType) {}

    StoredIntAttribute* Clone () const override { return new StoredIntAttribute (*this); }
    bool IsValidForElemType (const MirelElem::ElemType& elemType) const override;
    UInt32 GetAttributeType () const override { return attributeType; }
    bool Matches (const EDB::GeneralElem& elem, const IntCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IntCondition& condition, const IEvaluationSettings& settings) const override;

protected:
    virtual Tavi::Optional<Int32> GetValue (const EDB::GeneralElem& elem) const;

private:
    Tavi::Guid valueGuid;
    Tavi::Array<Tavi::Guid> validClasses;
    UInt32 attributeType;
};

// A pen of the element.
class PenAttribute : public CommonAttribute<IntAttribute> {
public:
    explicit PenAttribute (EDB::PenKind kind, Tavi::Array<Tavi::Guid> validClasses = {})
        : kind (kind), validClasses (std::move (validClasses)) {}

    PenAttribute* Clone () const override { return new PenAttribute (*this); }
    bool IsValidForElemType (const MirelElem::ElemType& elemType) const override;
    bool Matches (const EDB::GeneralElem& elem, const IntCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IntCondition& condition, const IEvaluationSettings& settings) const override;

    EDB::PenKind GetPenKind () const { return kind; }
    // Empty: every class.
    const Tavi::Array<Tavi::Guid>& GetValidClasses () const { return validClasses; }

private:
    EDB::PenKind kind;
    Tavi::Array<Tavi::Guid> validClasses;
};

// The material of a free-shape face: an index stored under the attribute's GUID, else the
// element's surface.
class FreeShapeFaceMaterial : public StoredIntAttribute {
public:
    FreeShapeFaceMaterial ();
    FreeShapeFaceMaterial* Clone () const override { return new FreeShapeFaceMaterial (*this); }

protected:
    Tavi::Optional<Int32> GetValue (const EDB::GeneralElem& elem) const override;
};

class FreeShapeTextureMapping : public StoredIntAttribute {
public:
    FreeShapeTextureMapping ();
    FreeShapeTextureMapping* Clone () const override { return new FreeShapeTextureMapping (*this); }
};

// The reveal anchor of doors and windows: 0 or 1.
class WindowDoorRevealAnchor : public StoredIntAttribute {
public:
    WindowDoorRevealAnchor ();
    WindowDoorRevealAnchor* Clone () const override { return new WindowDoorRevealAnchor (*this); }
};

// A length of the element's geometry; valid for the given classes only (all when none).
class GeometryLengthAttribute : public CommonAttribute<RealAttribute> {
public:
    GeometryLengthAttribute (EDB::GeometryKind kind, Tavi::Array<Tavi::Guid> validClasses)
        : kind (kind), validClasses (std::move (validClasses)) {}

    GeometryLengthAttribute* Clone () const override { return new GeometryLengthAttribute (*this); }
    bool IsValidForElemType (const MirelElem::ElemType& elemType) const override;
    bool Matches (const EDB::GeneralElem& elem, const IRealCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IRealCondition& condition, const IEvaluationSettings& settings) const override;

private:
    EDB::GeometryKind kind;
    Tavi::Array<Tavi::Guid> validClasses;
};

class WallRefLineOffset : public GeometryLengthAttribute {
public:
    WallRefLineOffset ();
    WallRefLineOffset* Clone () const override { return new WallRefLineOffset (*this); }
};

// The reveal depth; a RevealAnchorCondition also requires the element's reveal anchor to
// be its location (anchor type 1: location 0, type 2: location 1).
class WindowDoorRevealDepth : public GeometryLengthAttribute {
public:
    WindowDoorRevealDepth ();
    WindowDoorRevealDepth* Clone () const override { return new WindowDoorRevealDepth (*this); }
    bool Matches (const EDB::GeneralElem& elem, const IRealCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IRealCondition& condition, const IEvaluationSettings& settings) const override;
};

// The anchor of an opening; a validity checker, since only opening classes have one.
class OpeningAnchor : public CommonAttribute<RefAttribute>, public AttributeValidityChecker {
public:
    OpeningAnchor* Clone () const override { return new OpeningAnchor (*this); }
    bool IsValidForElemType (const MirelElem::ElemType& elemType) const override;
    bool IsCompatibleCondition (const ICondition& condition) const override;
    bool Matches (const EDB::GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition, const IEvaluationSettings& settings) const override;
    bool CheckElemTypeValidity (const MirelElem::ElemType& elemType, const MirelElem::IToolRegistry& registry) const override;
};

class HotlinkedModuleAttribute : public CommonAttribute<RefAttribute> {
public:
    HotlinkedModuleAttribute* Clone () const override { return new HotlinkedModuleAttribute (*this); }
    bool IsCompatibleCondition (const ICondition& condition) const override;
    bool Matches (const EDB::GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition, const IEvaluationSettings& settings) const override;
};

class XRefAttribute : public CommonAttribute<RefAttribute> {
public:
    XRefAttribute* Clone () const override { return new XRefAttribute (*this); }
    bool IsCompatibleCondition (const ICondition& condition) const override;
    bool Matches (const EDB::GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings& settings,
                  EvaluationResults* results) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition, const IEvaluationSettings& settings) const override;
};

// Registers the engine's attributes (all with availability 1): common attributes for the
// element type, text content, zone calculation, hotlinked module, X-ref, line category,
// the pens, opening anchor, reveal anchor and depth, wall reference line offset and the
// zone pens; the face material and texture mapping for the free-shape face sub-group; the
// free-shape sub-element type for the free-shape type. Also registers the engine's
// classes with the class registry. Safe to call again.
void InitializeAttributeRegistry ();

}  // namespace MirelEF
