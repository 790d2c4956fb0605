#pragma once
// Criteria that test an attribute of the element: AttributedCriterion<A> finds the
// attribute of class A registered under its GUID and lets it judge the element; the
// concrete criteria below own the condition they hand to the attribute.
//
// Forms: binary, a frame of the criterion class holding the attributed part (a frame of
// its own, version 1, with the attribute GUID) and the condition as a dynamic object; XML,
// an element named after the class with its version, an "AttributeCriterion" element
// (version 1, child "AttributeGuid"), then "ClassGuid" and the condition's element.
#include "engine/AttributeRegistry.hpp"
#include "engine/Criterion.hpp"
#include "engine/Evaluation.hpp"

namespace MirelEF {

// The attributed part of the criteria's forms.
const Tavi::ClassInfo& GetAttributedCriterionClassInfo ();
GSErrCode WriteAttributedCriterionPart (Tavi::MemoryOChannel& oc, const Tavi::Guid& attributeGuid);
GSErrCode ReadAttributedCriterionPart (Tavi::MemoryIChannel& ic, Tavi::Guid& attributeGuid);
GSErrCode WriteAttributedCriterionPartXML (Tavi::XMLOChannel& oc, const Tavi::Guid& attributeGuid);
GSErrCode ReadAttributedCriterionPartXML (Tavi::XMLIChannel& ic, Tavi::Guid& attributeGuid);

template <typename A>
class AttributedCriterion : public IAttributedCriterion {
public:
    using AttributeType = A;

    AttributedCriterion () = default;
    explicit AttributedCriterion (const Tavi::Guid& attributeGuid) : attributeGuid (attributeGuid) {}

    const Tavi::Guid& GetAttributeGuid () const override { return attributeGuid; }
    void SetAttributeGuid (const Tavi::Guid& guid) { attributeGuid = guid; }

    // No match without an element or without an attribute of class A that is valid for
    // the element's type.
    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                   EvaluationResults* results) const override
    {
        const EDB::GeneralElem* elem = elemData.GetElem ();
        if (elem == nullptr)
            return false;
        const A* attribute = FindAttribute (elem->GetElemType ());
        if (attribute == nullptr || !attribute->IsValidForElemType (elem->GetElemType ()))
            return false;
        return EvaluateInternal (*attribute, elemData, settings, results);
    }

    virtual bool EvaluateInternal (const A& attribute, const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                                   EvaluationResults* results) const = 0;

    // The attribute of class A registered for the element type; null when there is none.
    const A* FindAttribute (const MirelElem::ElemType& elemType) const
    {
        const IAttribute* found = lookup.Find (attributeGuid, elemType);
        // After a registry change a new attribute of another class may sit at a freed one's
        // address, so the cast is redone then.
        const Tavi::UInt64 generation = AttributeRegistry::GetInstance ().GetGeneration ();
        if (found != lastFound || generation != lastGeneration) {
            lastFound = found;
            lastGeneration = generation;
            lastCast = dynamic_cast<const A*> (found);
        }
        return lastCast;
    }

protected:
    Tavi::Guid attributeGuid;

private:
    AttributeLookupCache lookup;
    mutable const IAttribute* lastFound = nullptr;
    mutable Tavi::UInt64 lastGeneration = 0;
    mutable const A* lastCast = nullptr;
};

// An attributed criterion that owns a condition of class C (or derived from it).
template <typename A, typename C>
class ConditionedCriterion : public AttributedCriterion<A> {
public:
    using ConditionType = C;

    ConditionedCriterion () = default;
    ConditionedCriterion (const C& condition, const Tavi::Guid& attributeGuid)
        : AttributedCriterion<A> (attributeGuid), condition (CloneOwner (condition)) {}
    ConditionedCriterion (const ConditionedCriterion& other)
        : AttributedCriterion<A> (other), condition (other.condition != nullptr ? CloneOwner (*other.condition) : nullptr) {}
    ConditionedCriterion& operator= (const ConditionedCriterion& other)
    {
        if (this != &other) {
            AttributedCriterion<A>::operator= (other);
            condition = other.condition != nullptr ? CloneOwner (*other.condition) : nullptr;
        }
        return *this;
    }

    const C* GetCondition () const override { return condition.get (); }
    C* GetCondition () { return condition.get (); }
    void SetCondition (const C& newCondition) { condition = CloneOwner (newCondition); }
    void SetCondition (Tavi::Owner<C> newCondition) { condition = std::move (newCondition); }

    bool EvaluateInternal (const A& attribute, const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                           EvaluationResults* results) const override
    {
        return condition != nullptr && attribute.Matches (*elemData.GetElem (), *condition, settings, results);
    }

protected:
    // The forms, for the class given (the concrete criterion's). Writing a criterion
    // without a condition fails with Tavi::Error.
    GSErrCode WriteForm (Tavi::MemoryOChannel& oc, const Tavi::ClassInfo& info) const
    {
        if (condition == nullptr)
            return Tavi::Error;
        Tavi::OFrame frame (oc, info);
        GSErrCode err = WriteAttributedCriterionPart (oc, this->attributeGuid);
        if (err == Tavi::NoError)
            err = MirelEF::WriteCondition (oc, *condition);
        const GSErrCode end = frame.End ();
        return err != Tavi::NoError ? err : end;
    }

    GSErrCode ReadForm (Tavi::MemoryIChannel& ic, const Tavi::ClassInfo& info)
    {
        Tavi::IFrame frame (ic, info);
        if (frame.GetStatus () != Tavi::NoError)
            return frame.GetStatus ();
        Tavi::Guid guid;
        Tavi::Owner<C> newCondition;
        GSErrCode err = ReadAttributedCriterionPart (ic, guid);
        if (err == Tavi::NoError)
            err = ReadConditionAs<C> (ic, newCondition);
        const GSErrCode end = frame.End ();
        if (err == Tavi::NoError)
            err = end;
        if (err == Tavi::NoError) {
            this->attributeGuid = guid;
            condition = std::move (newCondition);
        }
        return err;
    }

    GSErrCode WriteFormXML (Tavi::XMLOChannel& oc, const Tavi::ClassInfo& info) const
    {
        if (condition == nullptr)
            return Tavi::Error;
        Tavi::XMLTag tag (oc, info.GetName ());
        GSErrCode err = tag.GetStatus ();
        if (err == Tavi::NoError)
            err = oc.WriteVersion (info);
        if (err == Tavi::NoError)
            err = WriteAttributedCriterionPartXML (oc, this->attributeGuid);
        if (err == Tavi::NoError)
            err = WriteConditionXML (oc, *condition);
        const GSErrCode end = tag.End ();
        return err != Tavi::NoError ? err : end;
    }

    GSErrCode ReadFormXML (Tavi::XMLIChannel& ic, const Tavi::ClassInfo& info)
    {
        Tavi::XMLITag tag (ic, info.GetName ());
        GSErrCode err = tag.GetStatus ();
        Tavi::ClassVersion version;
        if (err == Tavi::NoError)
            err = ic.ReadVersion (version);
        if (err == Tavi::NoError && version.major != info.GetMainVersion ())
            err = Tavi::ErrVersion;
        Tavi::Guid guid;
        Tavi::Owner<C> newCondition;
        if (err == Tavi::NoError)
            err = ReadAttributedCriterionPartXML (ic, guid);
        if (err == Tavi::NoError)
            err = ReadConditionXMLAs<C> (ic, newCondition);
        const GSErrCode end = tag.End ();
        if (err == Tavi::NoError)
            err = end;
        if (err == Tavi::NoError) {
            this->attributeGuid = guid;
            condition = std::move (newCondition);
        }
        return err;
    }

    Tavi::Owner<C> condition;
};

// Declares the class-specific part of a concrete conditioned criterion.
#define MIREL_CONDITIONED_CRITERION_BODY(Name)                                                                         \
public:                                                                                                                \
    static const Tavi::ClassInfo classInfo;                                                                            \
    using ConditionedCriterion::ConditionedCriterion;                                                                  \
    Name* Clone () const override { return new Name (*this); }                                                         \
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }                                        \
    GSErrCode Read (Tavi::MemoryIChannel& ic) override { return ReadForm (ic, classInfo); }                            \
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override { return WriteForm (oc, classInfo); }                    \
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices&) override { return ReadFormXML (ic, classInfo); }  \
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices&) const override                                   \
    {                                                                                                                  \
        return WriteFormXML (oc, classInfo);                                                                           \
    }

// Integer attributes (pens, enumerations, attribute indices, IFC entity types).
class IntCriterion : public ConditionedCriterion<IntAttribute, IntCondition> {
    MIREL_CONDITIONED_CRITERION_BODY (IntCriterion)
    void Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery) override;
};

// Real attributes: a RealSimpleCondition or a RevealAnchorCondition.
class RealCriterion : public ConditionedCriterion<RealAttribute, IRealCondition> {
    MIREL_CONDITIONED_CRITERION_BODY (RealCriterion)
};

// Text attributes: a StringSimpleCondition or its case-insensitive form.
class StringCriterion : public ConditionedCriterion<StringAttribute, IStringCondition> {
    MIREL_CONDITIONED_CRITERION_BODY (StringCriterion)
};

// Reference attributes: a HotlinkedModuleCondition, XRefCondition or OpeningAnchorCondition.
class RefCriterion : public ConditionedCriterion<RefAttribute, IRefCondition> {
    MIREL_CONDITIONED_CRITERION_BODY (RefCriterion)
};

}  // namespace MirelEF
