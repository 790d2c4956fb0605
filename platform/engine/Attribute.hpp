#pragma once
// Attributes: what the engine can read of an element, found by GUID in the attribute
// registry. An attribute tells whether an element matches a condition of its kind and can
// fill such a condition from an element (pick-up).
//
// Index: IAttribute; the typed attribute bases (integer, real, string, GUID, reference);
// CommonAttribute; availability, validity checkers and validators.
#include "base/Guid.hpp"
#include "engine/Forward.hpp"
#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/ElemPartRef.hpp"
#include "model/ElemType.hpp"

namespace MirelElem {
class IToolRegistry;
}

namespace MirelEF {

class IAttribute {
public:
    virtual ~IAttribute ();

    // A new copy; the caller owns it.
    virtual IAttribute* Clone () const = 0;
    // Whether elements of the type have this attribute.
    virtual bool IsValidForElemType (const MirelElem::ElemType& elemType) const = 0;
    // Whether the condition is of the kind the attribute tests.
    virtual bool IsCompatibleCondition (const ICondition& condition) const = 0;
    // The attribute type of indices the attribute's values are ('PTBL', 'MAT2', ...); 0 when
    // its values are no attribute indices.
    virtual UInt32 GetAttributeType () const { return 0; }

    // The GUID the registry keeps this attribute under (the null GUID before registration).
    const Tavi::Guid& GetRegisteredGuid () const { return registeredGuid; }
    // Whether the registry has an implementation of this attribute's GUID for the type.
    bool IsElemTypeRegistered (const MirelElem::ElemType& elemType) const;

private:
    friend class AttributeRegistry;
    Tavi::Guid registeredGuid;
};

// Integer attributes: pens, enumerations, attribute indices.
class IntAttribute : public IAttribute {
public:
    IntAttribute* Clone () const override = 0;
    virtual bool Matches (const EDB::GeneralElem& elem, const IntCondition& condition, const IEvaluationSettings& settings,
                          EvaluationResults* results) const = 0;
    virtual bool SetupCondition (const EDB::ElemPartRef& part, IntCondition& condition,
                                 const IEvaluationSettings& settings) const = 0;
    // Follows renumbered attribute indices; the default renumbers by GetAttributeType.
    virtual void Reindex (IntCondition& condition, const IAttributeNewIndexTable& table) const;

    bool IsCompatibleCondition (const ICondition& condition) const override;
};

class RealAttribute : public IAttribute {
public:
    RealAttribute* Clone () const override = 0;
    virtual bool Matches (const EDB::GeneralElem& elem, const IRealCondition& condition, const IEvaluationSettings& settings,
                          EvaluationResults* results) const = 0;
    virtual bool SetupCondition (const EDB::ElemPartRef& part, IRealCondition& condition,
                                 const IEvaluationSettings& settings) const = 0;

    bool IsCompatibleCondition (const ICondition& condition) const override;
};

class StringAttribute : public IAttribute {
public:
    StringAttribute* Clone () const override = 0;
    virtual bool Matches (const EDB::GeneralElem& elem, const IStringCondition& condition,
                          const IEvaluationSettings& settings, EvaluationResults* results) const = 0;
    virtual bool SetupCondition (const EDB::ElemPartRef& part, IStringCondition& condition,
                                 const IEvaluationSettings& settings) const = 0;

    bool IsCompatibleCondition (const ICondition& condition) const override;
};

// GUID attributes: the sub-element (sub-group) an element part is.
class GuidAttribute : public IAttribute {
public:
    GuidAttribute* Clone () const override = 0;
    // Whether any part of the element meets the condition; matching parts are added to
    // the results when given.
    virtual bool Matches (const EDB::GeneralElem& elem, const GuidCondition& condition, const IEvaluationSettings& settings,
                          EvaluationResults* results) const = 0;
    // The test for one part (EDB::NoSubGroupId: the whole element, as Matches).
    virtual bool MatchesPart (const EDB::GeneralElem& elem, Int32 subGroupId, const GuidCondition& condition,
                              const IEvaluationSettings& settings, EvaluationResults* results) const;
    virtual bool SetupCondition (const EDB::ElemPartRef& part, GuidCondition& condition,
                                 const IEvaluationSettings& settings) const = 0;

    bool IsCompatibleCondition (const ICondition& condition) const override;
};

// The sub-element type of an element part; a marker that the criteria list leaves out of
// the attributes it offers for sub-elements.
class SubElemTypeAttribute : public GuidAttribute {
public:
    SubElemTypeAttribute* Clone () const override = 0;
};

// Reference attributes: hotlinked module, X-ref, opening anchor. Each works with one
// reference condition class; a condition of another class never matches.
class RefAttribute : public IAttribute {
public:
    RefAttribute* Clone () const override = 0;
    virtual bool Matches (const EDB::GeneralElem& elem, const IRefCondition& condition, const IEvaluationSettings& settings,
                          EvaluationResults* results) const = 0;
    virtual bool SetupCondition (const EDB::ElemPartRef& part, IRefCondition& condition,
                                 const IEvaluationSettings& settings) const = 0;
};

// Part of every attribute that applies to all element types (an element type specific
// implementation registered for a type replaces it for that type).
class CommonAttributeBase {
public:
    virtual ~CommonAttributeBase ();
};

template <typename T>
class CommonAttribute : public T, public CommonAttributeBase {
public:
    bool IsValidForElemType (const MirelElem::ElemType&) const override { return true; }
};

// How an attribute may be used beyond plain criteria. The override-rule availability
// value 1 makes the attribute available in override rules (environment types 2 to 8).
class AttributeAvailability {
public:
    explicit AttributeAvailability (Int32 overrideRuleAvailability = 1) : overrideRuleAvailability (overrideRuleAvailability) {}

    Int32 GetOverrideRuleAvailability () const { return overrideRuleAvailability; }
    bool IsAvailableInOverrideRules () const { return overrideRuleAvailability == 1; }

    bool operator== (const AttributeAvailability&) const = default;

private:
    Int32 overrideRuleAvailability;
};

// Implemented by attributes whose use depends on the element type in a way the registry
// cannot see (the criteria list asks it before offering the attribute).
class AttributeValidityChecker {
public:
    virtual ~AttributeValidityChecker ();
    // Whether the attribute can be tested on elements of the type.
    virtual bool CheckElemTypeValidity (const MirelElem::ElemType& elemType, const MirelElem::IToolRegistry& registry) const = 0;
};

// Implemented by attributes usable only in some environments.
class IAttributeValidator {
public:
    virtual ~IAttributeValidator ();
    virtual bool IsValidIn (CriteriaEnvironmentType type) const = 0;
};

}  // namespace MirelEF
