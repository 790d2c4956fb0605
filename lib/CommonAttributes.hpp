#pragma once
// IFC attributes and criteria. The attributes answer the engine's questions about an
// element (does it match, what value does it have) by asking the host's IFC layer through
// the environment's IFC callback; the criteria own an IFC condition and evaluate through
// their attribute.
//
//   IFCPropertyAttribute, IFCClassificationAttribute, IFCAssignmentAttribute,
//   IFCTypeProductAttribute      string attributes over the IFC conditions
//   IFCTypeAttribute             integer attribute: the element's IFC entity type
//   IFCPropertyCriterion, IFCClassificationCriterion, IFCAssignmentCriterion,
//   IFCTypeProductCriterion      with their binary and XML forms of every version
#include "IFCConditions.hpp"
#include "engine/Attribute.hpp"
#include "engine/AttributedCriterion.hpp"

namespace CriteriaSetEditor {
class ICriteriaSetEditorEnvironment;
}

namespace FindAndSelect {

// The part every IFC attribute shares: the environment it asks for the IFC callback at
// every call, so that a host may switch its IFC layer at any time.
class IFCAttributeEnvironment {
public:
    explicit IFCAttributeEnvironment (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : environment (&environment) {}

protected:
    // Null when the host has no IFC callback.
    const ICriteriaIFCCallbackInterface* GetIFCCallback () const;

private:
    const CriteriaSetEditor::ICriteriaSetEditorEnvironment* environment;
};

class IFCPropertyAttribute : public MirelEF::CommonAttribute<MirelEF::StringAttribute>, private IFCAttributeEnvironment {
public:
    explicit IFCPropertyAttribute (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : IFCAttributeEnvironment (environment) {}
    IFCPropertyAttribute (const IFCPropertyAttribute&) = default;
    ~IFCPropertyAttribute () override;

    IFCPropertyAttribute* Clone () const override { return new IFCPropertyAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                  const MirelEF::IEvaluationSettings& settings, MirelEF::EvaluationResults* results) const override;
    // Takes the element's value of the condition's property or attribute as a "contains"
    // test; false, changing nothing, when the element has no value.
    bool SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                         const MirelEF::IEvaluationSettings& settings) const override;
};

class IFCClassificationAttribute : public MirelEF::CommonAttribute<MirelEF::StringAttribute>,
                                   private IFCAttributeEnvironment {
public:
    explicit IFCClassificationAttribute (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : IFCAttributeEnvironment (environment) {}
    IFCClassificationAttribute (const IFCClassificationAttribute&) = default;
    ~IFCClassificationAttribute () override;

    IFCClassificationAttribute* Clone () const override { return new IFCClassificationAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                  const MirelEF::IEvaluationSettings& settings, MirelEF::EvaluationResults* results) const override;
    // Takes the element's reference in the condition's classification system.
    bool SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                         const MirelEF::IEvaluationSettings& settings) const override;
};

class IFCAssignmentAttribute : public MirelEF::CommonAttribute<MirelEF::StringAttribute>, private IFCAttributeEnvironment {
public:
    explicit IFCAssignmentAttribute (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : IFCAttributeEnvironment (environment) {}
    IFCAssignmentAttribute (const IFCAssignmentAttribute&) = default;
    ~IFCAssignmentAttribute () override;

    IFCAssignmentAttribute* Clone () const override { return new IFCAssignmentAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                  const MirelEF::IEvaluationSettings& settings, MirelEF::EvaluationResults* results) const override;
    // Assignments cannot be picked up: always false.
    bool SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                         const MirelEF::IEvaluationSettings& settings) const override;
};

class IFCTypeProductAttribute : public MirelEF::CommonAttribute<MirelEF::StringAttribute>,
                                private IFCAttributeEnvironment {
public:
    explicit IFCTypeProductAttribute (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : IFCAttributeEnvironment (environment) {}
    IFCTypeProductAttribute (const IFCTypeProductAttribute&) = default;
    ~IFCTypeProductAttribute () override;

    IFCTypeProductAttribute* Clone () const override { return new IFCTypeProductAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const MirelEF::IStringCondition& condition,
                  const MirelEF::IEvaluationSettings& settings, MirelEF::EvaluationResults* results) const override;
    // Takes the element's type product (of type 2: that specific type and name).
    bool SetupCondition (const EDB::ElemPartRef& part, MirelEF::IStringCondition& condition,
                         const MirelEF::IEvaluationSettings& settings) const override;
};

// The value of an IFC type condition is the IFC entity type; operation type 1 means "is
// not the type or one of its subtypes", any other "is".
class IFCTypeAttribute : public MirelEF::CommonAttribute<MirelEF::IntAttribute>, private IFCAttributeEnvironment {
public:
    explicit IFCTypeAttribute (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
        : IFCAttributeEnvironment (environment) {}
    IFCTypeAttribute (const IFCTypeAttribute&) = default;
    ~IFCTypeAttribute () override;

    IFCTypeAttribute* Clone () const override { return new IFCTypeAttribute (*this); }
    bool Matches (const EDB::GeneralElem& elem, const MirelEF::IntCondition& condition,
                  const MirelEF::IEvaluationSettings& settings, MirelEF::EvaluationResults* results) const override;
    // IFC types are no attribute indices: nothing to renumber.
    void Reindex (MirelEF::IntCondition& condition, const MirelEF::IAttributeNewIndexTable& table) const override;
    bool SetupCondition (const EDB::ElemPartRef& part, MirelEF::IntCondition& condition,
                         const MirelEF::IEvaluationSettings& settings) const override;
};

// ---------------------------------------------------------------------------------------
// Criteria. Each owns a string condition (in practice the IFC condition of its kind); a
// default-constructed one, as the class registry makes it, has none until it is read.

class IFCPropertyCriterion : public MirelEF::ConditionedCriterion<IFCPropertyAttribute, MirelEF::IStringCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    IFCPropertyCriterion () = default;
    explicit IFCPropertyCriterion (const IFCPropertyCondition& condition);

    IFCPropertyCriterion* Clone () const override { return new IFCPropertyCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool IsCompatibleWithVersion (Tavi::UInt32 version) const override;
    bool IsUsableIn (MirelEF::CriteriaEnvironmentType type) const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices& services) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices& services) const override;
};

class IFCClassificationCriterion
    : public MirelEF::ConditionedCriterion<IFCClassificationAttribute, MirelEF::IStringCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    IFCClassificationCriterion () = default;
    explicit IFCClassificationCriterion (const IFCClassificationCondition& condition);

    IFCClassificationCriterion* Clone () const override { return new IFCClassificationCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool IsCompatibleWithVersion (Tavi::UInt32 version) const override;
    bool IsUsableIn (MirelEF::CriteriaEnvironmentType type) const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices& services) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices& services) const override;
};

class IFCAssignmentCriterion : public MirelEF::ConditionedCriterion<IFCAssignmentAttribute, MirelEF::IStringCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    IFCAssignmentCriterion () = default;
    IFCAssignmentCriterion (const IFCAssignmentCondition& condition, const Tavi::Guid& attribute);

    IFCAssignmentCriterion* Clone () const override { return new IFCAssignmentCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool IsCompatibleWithVersion (Tavi::UInt32 version) const override;
    bool IsUsableIn (MirelEF::CriteriaEnvironmentType type) const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices& services) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices& services) const override;
};

class IFCTypeProductCriterion : public MirelEF::ConditionedCriterion<IFCTypeProductAttribute, MirelEF::IStringCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    IFCTypeProductCriterion () = default;
    IFCTypeProductCriterion (const MirelEF::IStringCondition& condition, const Tavi::Guid& attribute);

    IFCTypeProductCriterion* Clone () const override { return new IFCTypeProductCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool IsCompatibleWithVersion (Tavi::UInt32 version) const override;
    bool IsUsableIn (MirelEF::CriteriaEnvironmentType type) const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic, const MirelEF::IXMLIOServices& services) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc, const MirelEF::IXMLIOServices& services) const override;
};

// Makes the IFC conditions and criteria known to the class registry. Safe to call more
// than once; the library's module load does it too.
void RegisterIFCClasses ();

}  // namespace FindAndSelect
