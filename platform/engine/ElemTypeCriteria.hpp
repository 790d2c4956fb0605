#pragma once
// Element type criteria: the element is (operator 1) or is not (operator 2) of a tool's
// element type, a drawing element, a model element, or a given sub-element of a type.
// All of them are attributed criteria of the element type attribute (ElemTypeGuid).
#include <cstring>
#include <type_traits>

#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "model/Tool.hpp"
#include "model/ToolRegistry.hpp"

namespace MirelEF {

// The tool of an element type criterion: the element type and the unique id of the tool
// that creates it. An empty one (the invalid element type) stands for every element type.
class CritToolType {
public:
    CritToolType () = default;
    explicit CritToolType (const MirelElem::ElemType& elemType, const MirelElem::UnID& creatorUnID = Tavi::NullGuid)
        : elemType (elemType), creatorUnID (creatorUnID) {}

    const MirelElem::ElemType& GetElemType () const { return elemType; }
    const MirelElem::UnID& GetCreatorUnID () const { return creatorUnID; }
    bool IsEmpty () const { return elemType.GetClassGuid () == Tavi::NullGuid; }

    // Whether an element of the type is of this tool's type. A base type (variation 0)
    // covers every variation of its class; an empty tool covers everything. Inline: it is
    // asked once per element and tool.
    bool Covers (const MirelElem::ElemType& type) const
    {
        if (!SameGuid (type.GetClassGuid (), elemType.GetClassGuid ()))
            return IsEmpty ();
        return elemType.IsBaseType () || type.GetVariation () == elemType.GetVariation () || IsEmpty ();
    }

    bool operator== (const CritToolType& other) const = default;

private:
    // The GUID's sixteen bytes at once; the member-wise comparison goes byte by byte.
    static bool SameGuid (const Tavi::Guid& a, const Tavi::Guid& b)
    {
        static_assert (sizeof (Tavi::Guid) == 16 && std::has_unique_object_representations_v<Tavi::Guid>);
        // Two 64-bit words each: compilers inline this where a memcmp may stay a call.
        Tavi::UInt64 wa[2];
        Tavi::UInt64 wb[2];
        std::memcpy (wa, &a, sizeof wa);
        std::memcpy (wb, &b, sizeof wb);
        return ((wa[0] ^ wb[0]) | (wa[1] ^ wb[1])) == 0;
    }

    MirelElem::ElemType elemType;
    MirelElem::UnID creatorUnID;
};

// The tool for an element type, with the unique id the registry knows for it.
CritToolType CreateCritToolTypeByElemType (const MirelElem::IToolRegistry& registry, const MirelElem::ElemType& elemType);

// Operator and attribute GUID shared by the element type criteria.
class ElemTypeCriterionBase : public IAttributedCriterion {
public:
    enum Operator : Int32 { Is = 1, IsNot = 2 };

    ElemTypeCriterionBase* Clone () const override = 0;

    Int32 GetOperator () const { return op; }
    // Values other than 1 and 2 are kept as they are; such a criterion matches nothing.
    void SetOperator (Int32 newOperator) { op = newOperator; }

    const Tavi::Guid& GetAttributeGuid () const override { return attributeGuid; }
    void SetAttributeGuid (const Tavi::Guid& guid) { attributeGuid = guid; }
    const ICondition* GetCondition () const override { return nullptr; }

    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                   EvaluationResults* results) const override;

protected:
    // The positive test, before the operator is applied.
    virtual bool IsOfType (const MirelElem::ElemType& elemType, const IEvaluationSettings& settings) const = 0;
    // Reads and writes the operator and the attribute GUID, then the extra fields.
    template <typename Self, typename IO>
    static void BaseFields (Self& self, IO& io)
    {
        io ("Operator", self.op);
        io ("AttributeGuid", self.attributeGuid);
    }
    bool IsValidOperator () const { return op == Is || op == IsNot; }

    Int32 op = Is;
    Tavi::Guid attributeGuid = ElemTypeGuid;
};

class ElemTypeCriterion : public ElemTypeCriterionBase {
public:
    static const Tavi::ClassInfo classInfo;

    ElemTypeCriterion () = default;
    explicit ElemTypeCriterion (const CritToolType& tool, Int32 op = Is) : tool (tool) { this->op = op; }

    ElemTypeCriterion* Clone () const override { return new ElemTypeCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    const CritToolType& GetTool () const { return tool; }
    void SetTool (const CritToolType& newTool) { tool = newTool; }

    // The common evaluation with the tool's test called directly.
    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings, EvaluationResults* results) const final;

    // Not editing sub-elements: any type that is no sub-element; editing: any type
    // allowed in that mode, and the empty tool (every type).
    bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const override;
    // Refreshes the tool's unique id from the registry.
    void UpdateCriterion (const IUpdateServices& services) override;

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services) override;
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const override;

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io);
    bool IsValidState () const { return IsValidOperator (); }

protected:
    bool IsOfType (const MirelElem::ElemType& elemType, const IEvaluationSettings& settings) const final;

private:
    CritToolType tool;
};

// The criteria that test a class trait of the element type (drawing element, model
// element) hold nothing but their operator; this gives them their persistence.
template <typename Derived>
class ElemClassTraitCriterion : public ElemTypeCriterionBase {
public:
    // Drawing and model element choices are not offered while editing sub-elements.
    bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const override { return subElemEditMode.IsNull (); }

    GSErrCode Read (Tavi::MemoryIChannel& ic) override { return Serial::ReadFields (ic, This (), Derived::classInfo); }
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override { return Serial::WriteFields (oc, This (), Derived::classInfo); }
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices&) override
    {
        return Serial::ReadFieldsXML (ic, This (), Derived::classInfo);
    }
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices&) const override
    {
        return Serial::WriteFieldsXML (oc, This (), Derived::classInfo);
    }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io) { BaseFields (self, io); }
    bool IsValidState () const { return IsValidOperator (); }

private:
    Derived& This () { return static_cast<Derived&> (*this); }
    const Derived& This () const { return static_cast<const Derived&> (*this); }
};

class DrawingElementCriterion : public ElemClassTraitCriterion<DrawingElementCriterion> {
public:
    static const Tavi::ClassInfo classInfo;

    DrawingElementCriterion () = default;
    explicit DrawingElementCriterion (Int32 op) { this->op = op; }

    DrawingElementCriterion* Clone () const override { return new DrawingElementCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

protected:
    bool IsOfType (const MirelElem::ElemType& elemType, const IEvaluationSettings& settings) const override;
};

class ModelElementCriterion : public ElemClassTraitCriterion<ModelElementCriterion> {
public:
    static const Tavi::ClassInfo classInfo;

    ModelElementCriterion () = default;
    explicit ModelElementCriterion (Int32 op) { this->op = op; }

    ModelElementCriterion* Clone () const override { return new ModelElementCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

protected:
    bool IsOfType (const MirelElem::ElemType& elemType, const IEvaluationSettings& settings) const override;
};

// A sub-element of a tool's element type (a face of a free shape, ...): the element is of
// the tool's type (operator 1; 2 negates) and the part's sub-element type meets the GUID
// condition (operation type 0 is, 1 is not), as the GUID attribute registered for the
// type judges it.
class SubElemTypeCriterion : public ConditionedCriterion<GuidAttribute, GuidCondition> {
public:
    enum Operator : Int32 { Is = 1, IsNot = 2 };

    static const Tavi::ClassInfo classInfo;

    SubElemTypeCriterion () { attributeGuid = ElemTypeGuid; }
    SubElemTypeCriterion (const GuidCondition& condition, const Tavi::Guid& attributeGuid, const CritToolType& tool = {})
        : ConditionedCriterion (condition, attributeGuid), tool (tool) {}

    SubElemTypeCriterion* Clone () const override { return new SubElemTypeCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    Int32 GetOperator () const { return op; }
    void SetOperator (Int32 newOperator) { op = newOperator; }
    const CritToolType& GetTool () const { return tool; }
    void SetTool (const CritToolType& newTool) { tool = newTool; }

    bool IsSupportedSubElemEditMode (const Tavi::Guid& subElemEditMode) const override;
    bool EvaluateInternal (const GuidAttribute& attribute, const IElemDataGetter& elemData,
                           const IEvaluationSettings& settings, EvaluationResults* results) const override;
    void UpdateCriterion (const IUpdateServices& services) override;

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services) override;
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const override;

private:
    Int32 op = Is;
    CritToolType tool;
};

}  // namespace MirelEF
