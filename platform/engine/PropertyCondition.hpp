#pragma once
// Property conditions and criteria: a property of the property system (by GUID), an
// operator of CriteriaOperatorEnum and a value. The condition also keeps the types of the
// property it was made for (collection, value and measure type, multiple choice), so that
// its operators are known even where the property is not.
//
// Operators evaluated: 0 equal, 1 not equal, 2 less, 3 greater, 4 less or equal,
// 5 greater or equal (numbers, texts, stories, indices), 6 contains, 7 does not contain,
// 8 begins with, 9 ends with (texts; 6 and 7 also on lists), 10 has value, 11 has no
// value. Texts compare exactly. An element without a value matches only 1, 7 and 11.
#include "base/DynamicValue.hpp"
#include "base/Ref.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/Condition.hpp"
#include "engine/Evaluation.hpp"
#include "model/PropertyDefinition.hpp"
#include "model/PropertyQuery.hpp"

namespace MirelEF {

class PropertyCondition : public ICondition {
public:
    static const Tavi::ClassInfo classInfo;

    PropertyCondition ();
    // A condition for the definition; the value must be of its type (not checked here).
    PropertyCondition (const Property::PropertyDefinition& definition, CriteriaOperatorEnum op, const Tavi::DynamicValue& value);
    PropertyCondition (const PropertyCondition& other);
    PropertyCondition& operator= (const PropertyCondition& other);
    ~PropertyCondition () override;

    PropertyCondition* Clone () const override { return new PropertyCondition (*this); }
    // A copy in a counted reference.
    virtual Tavi::Ref<PropertyCondition> CopyToRef () const;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    // The property exists in the query and the value fits it (an operator that needs no
    // value takes any value).
    virtual bool IsWellDefined (const Property::PropertyQuery& query) const;
    // The property exists in the query.
    virtual bool IsPropertyAvailable (const Property::PropertyQuery& query) const;

    virtual const Tavi::Guid& GetPropertyGuid () const { return propertyGuid; }
    virtual void SetPropertyGuid (const Tavi::Guid& guid) { propertyGuid = guid; }
    virtual CriteriaOperatorEnum GetOperator () const { return op; }
    virtual void SetOperator (CriteriaOperatorEnum newOperator)
    {
        op = newOperator;
        OperatorChanged ();
    }
    virtual const Tavi::DynamicValue& GetValue () const { return *value; }
    virtual void SetValue (const Tavi::DynamicValue& newValue)
    {
        value = newValue.Clone ();
        ValueChanged ();
    }

    // Whether the value (one evaluated on an element, at pick-up) fits the property.
    virtual bool CanTakeValue (const Tavi::DynamicValue& newValue, const Property::PropertyQuery& query) const;
    // Takes such a value; false (and no change) when it does not fit.
    virtual bool TakeValue (const Tavi::DynamicValue& newValue, const Property::PropertyQuery& query);

    // The property's types as they were when the condition was made.
    Property::CollectionType GetCollectionType () const { return collectionType; }
    Property::ValueType GetValueType () const { return valueType; }
    Property::MeasureType GetMeasureType () const { return measureType; }
    bool HasMultiValue () const { return multiValue; }
    void SetPropertyTypes (const Property::PropertyDefinition& definition);

    // The test of one value of the element; null for an element without a value.
    bool Meets (const Tavi::DynamicValue* elemValue) const;
    bool Meets (const Property::ValueView& elemValue) const;
    bool IsNegatedOperationType () const override;
    // What Meets decides first: a number test on a number value (against GetValueNumber)
    // and a text test on a text value (against GetValueText).
    bool IsNumberTest () const { return numberTest; }
    bool IsTextTest () const { return textTest; }
    double GetValueNumber () const { return valueNumber; }
    const Tavi::UniString* GetValueText () const { return valueView.GetText (); }

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    GSErrCode ReadXML (Tavi::XMLIChannel& ic) override;
    GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override;

private:
    friend class PropertyCriterion;
    // Without a value, for a reader to fill at once: Read or ReadXML gives it its value or
    // the object is dropped.
    struct Unread {};
    explicit PropertyCondition (Unread) {}

    // Keeps the view of the value (and the value as a number) in step with the value.
    void ValueChanged ();
    void OperatorChanged ();

    Tavi::Guid propertyGuid;
    CriteriaOperatorEnum op = Equal;
    Tavi::Owner<Tavi::DynamicValue> value;
    Property::CollectionType collectionType = Property::SingleValueCollectionType;
    Property::ValueType valueType = Property::StringValueType;
    Property::MeasureType measureType = Property::MeasureDefault;
    bool multiValue = false;
    Property::ValueView valueView;
    double valueNumber = 0.0;
    bool valueIsNumber = false;
    bool numberTest = false;   // a number test on a number value
    bool textTest = false;     // a text test on a text value
};

// The property criterion: evaluates its condition on the property's value for the
// element, computed with the settings' property evaluation environment.
class PropertyCriterion : public ICriterion {
public:
    static const Tavi::ClassInfo classInfo;

    PropertyCriterion ();
    explicit PropertyCriterion (const PropertyCondition& condition);
    PropertyCriterion (const PropertyCriterion& other);
    PropertyCriterion& operator= (const PropertyCriterion& other);
    ~PropertyCriterion () override;

    PropertyCriterion* Clone () const override { return new PropertyCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }

    // Null only after a default construction.
    const PropertyCondition* GetCondition () const { return condition.get (); }
    PropertyCondition* GetCondition () { return condition.get (); }
    void SetCondition (const PropertyCondition& newCondition);

    bool Evaluate (const IElemDataGetter& elemData, const IEvaluationSettings& settings,
                   EvaluationResults* results) const override;
    // Not where a built-in property may not be used (PropertyUsesOnlyAllowedTechnologies).
    bool IsUsableIn (CriteriaEnvironmentType type) const override;
    // Attribute indices held as values follow the renumbering of their attribute type.
    void Reindex (const IAttributeNewIndexTable& table, const Property::PropertyQuery& propertyQuery) override;
    void CollectUsedAttrs (Tavi::HashSet<Tavi::Guid>& attributeGuids) const override;

    GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    GSErrCode ReadXML (Tavi::XMLIChannel& ic, const IXMLIOServices& services) override;
    GSErrCode WriteXML (Tavi::XMLOChannel& oc, const IXMLIOServices& services) const override;

private:
    const Property::PropertyDefinition* FindDefinition (const IEvaluationSettings& settings) const;

    Tavi::Owner<PropertyCondition> condition;
    // The definition found for the last evaluation run.
    mutable Tavi::UInt64 cachedRunId = 0;
    mutable Property::ConstSharedPtr<Property::PropertyDefinition> cachedDefinition;
    mutable PropertyEvaluationEnvironment cachedEnvironment;
    mutable Property::ElemFieldSource cachedField;
};

// A property owner over the element of an element data getter: the property values of
// that element as the evaluation environment computes them.
class ElemDataPropertyOwner : public Property::IPropertyOwner {
public:
    ElemDataPropertyOwner (const IElemDataGetter& elemData, const PropertyEvaluationEnvironment& environment)
        : elem (elemData.GetElem ()), environment (environment) {}
    ElemDataPropertyOwner (const EDB::GeneralElem* elem, const PropertyEvaluationEnvironment& environment)
        : elem (elem), environment (environment) {}

    const EDB::GeneralElem* GetElem () const override { return elem; }
    const ADB::AttributeSet* GetAttributeSet () const override { return environment.attributes; }
    const EDB::FloorStructure* GetFloorStructure () const override { return environment.floors; }
    const Tavi::DynamicValue* GetStoredValue (const Tavi::Guid& propertyGuid) const override
    {
        return elem != nullptr ? elem->GetValue (propertyGuid) : nullptr;
    }

private:
    const EDB::GeneralElem* elem;
    PropertyEvaluationEnvironment environment;
};

Tavi::Owner<Property::IPropertyOwner> CreateOwnerFromElemDataGetter (const IElemDataGetter& elemData,
                                                                    const PropertyEvaluationEnvironment& environment);

}  // namespace MirelEF
