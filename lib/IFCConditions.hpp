/*
 * Four condition classes with one common shape: each holds an operator in type and an operand
 * beside it, and plugs into the engine through MirelEF::IStringCondition. A condition starts from
 * its defaults, is filled through the setters, and can then be compared, cloned or moved through
 * the binary and XML channels. Each class has a static ClassInfo of its own, by which a stored
 * condition is matched to its class, so the registration at the end has to run before stored
 * conditions are read.
 */
#pragma once
// What an IFC criterion tests: a property or attribute value, a classification reference,
// an assignment or a type product. The property condition compares texts itself; the
// other three are answered by the host's IFC layer, so their Meets is fixed.
#include "ICriteriaIFCCallbackInterface.hpp"
#include "base/ClassInfo.hpp"
#include "base/Ref.hpp"
#include "engine/Condition.hpp"

namespace FindAndSelect {

// The tested side is named by contentType, propertySetName, propertyName and ifcType, the wanted
// side is value, and type says how the two are compared. The setters store what they get without
// checking one field against another, so the caller has to keep them consistent: with valueType
// Logical, for example, only the equality and has-value operators fit.
class IFCPropertyCondition : public MirelEF::IStringCondition {
public:
    // The negative operators are scattered over the numbers (5, 7, 13 and 14), so pick them by
    // name and not by a range. The numbers also differ from those of IFCClassificationCondition,
    // where Contains is 3 and not 1; a cast from one enum to the other changes the meaning.
    enum Type : Tavi::Int32 {
        Contains = 1,
        BeginsWith = 2,
        EndsWith = 3,
        IsEqual = 4,
        IsNotEqual = 5,
        IsEqualValue = 6,        // what the rows build for "is"; 4 is the older text form
        IsNotEqualValue = 7,
        IsLess = 8,
        IsGreater = 9,
        IsLessOrEqual = 10,
        IsGreaterOrEqual = 11,
        HasValue = 12,
        HasNoValue = 13,
        DoesNotContain = 14
    };
    // The wanted value is kept as text whatever this says, so a condition on the number 10 and one
    // on the text "10" differ in this field alone.
    enum ValueType : Tavi::Int32 {
        Logical = 0,             // only equality and has-value tests
        Text = 1,
        Number = 2
    };
    // In IFC an attribute belongs to the entity itself, such as Name, while a property is reached
    // through a property set, such as Pset_WallCommon; a property name alone can therefore be
    // ambiguous.
    enum ContentType : Tavi::Int32 {
        IFCAttribute = 0,
        IFCProperty = 1
    };

    static const Tavi::ClassInfo classInfo;

    IFCPropertyCondition () = default;

    // Static because it takes the operator alone and needs no condition object.
    // IFCClassificationCondition has its own version, since the same number stands for another
    // operator there.
    static PropertyAttributeForIES::OperatorType ConvertOperator (Type type);

    // MirelEF::IStringCondition
    IFCPropertyCondition* Clone () const override;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    // Read has to take the fields in the order in which Write puts them, and ReadXML has to match
    // WriteXML; a stored field added to the class belongs in both pairs and in operator==.
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool Meets (const Tavi::UniString& text) const override;
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override;

    Type GetType () const { return type; }
    void SetType (Type newType) { type = newType; }
    const Tavi::UniString& GetValue () const { return value; }
    void SetValue (const Tavi::UniString& newValue) { value = newValue; }
    ValueType GetValueType () const { return valueType; }
    void SetValueType (ValueType newValueType) { valueType = newValueType; }
    ContentType GetContentType () const { return contentType; }
    void SetContentType (ContentType newContentType) { contentType = newContentType; }
    const Tavi::UniString& GetPropertyName () const { return propertyName; }
    void SetPropertyName (const Tavi::UniString& name) { propertyName = name; }
    const Tavi::UniString& GetPropertySetName () const { return propertySetName; }
    void SetPropertySetName (const Tavi::UniString& name) { propertySetName = name; }
    IFCType GetIFCType () const { return ifcType; }
    void SetIFCType (IFCType newIFCType) { ifcType = newIFCType; }

    bool operator== (const IFCPropertyCondition& other) const;

private:
    // The defaulted constructor relies on these initialisers: an enum field added without one
    // would start with an indeterminate value.
    Type type = Contains;
    Tavi::UniString value;
    ValueType valueType = Text;
    // NOTE: a new condition tests a property of a property set, of no particular entity.
    ContentType contentType = IFCProperty;
    Tavi::UniString propertyName;
    Tavi::UniString propertySetName;
    IFCType ifcType = IFCUndefinedType;
};

class IFCClassificationCondition : public MirelEF::IStringCondition {
public:
    enum Type : Tavi::Int32 {
        IsEqual = 1,
        IsNotEqual = 2,
        Contains = 3,
        DoesNotContain = 4
    };

    static const Tavi::ClassInfo classInfo;

    IFCClassificationCondition () = default;

    static PropertyAttributeForIES::OperatorType ConvertOperator (Type type);

    IFCClassificationCondition* Clone () const override;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool Meets (const Tavi::UniString& text) const override;
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override;

    Type GetType () const { return type; }
    void SetType (Type newType) { type = newType; }
    const ClassificationReferenceForIES& GetClassification () const { return classification; }
    void SetClassification (const ClassificationReferenceForIES& reference) { classification = reference; }
    // For callers that hold a reference and not a text. It replaces the operand and leaves the
    // operator alone, so a condition set to IsNotEqual stays negative.
    void Setup (const ClassificationReferenceForIES& reference) { classification = reference; }

    // The operator counts as well as the operand: IsEqual and IsNotEqual on the same reference are
    // different conditions.
    bool operator== (const IFCClassificationCondition& other) const
    {
        return type == other.type && classification == other.classification;
    }

private:
    Type type = IsEqual;
    ClassificationReferenceForIES classification;
};

// Shaped like the type product condition, with the same operator numbers; the operand's type and
// the separate ClassInfo are what tell the two apart.
class IFCAssignmentCondition : public MirelEF::IStringCondition {
public:
    // 1 the element has the assignment; any other value: it has not.
    enum Type : Tavi::Int32 {
        HasAssignment = 1,
        HasNotAssignment = 2
    };

    static const Tavi::ClassInfo classInfo;

    IFCAssignmentCondition () = default;

    IFCAssignmentCondition* Clone () const override;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool Meets (const Tavi::UniString& text) const override;
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override;

    Type GetType () const { return type; }
    void SetType (Type newType) { type = newType; }
    const IFCAssignmentForIES& GetIFCAssignment () const { return assignment; }
    void SetIFCAssignment (const IFCAssignmentForIES& newAssignment) { assignment = newAssignment; }

    bool operator== (const IFCAssignmentCondition& other) const
    {
        return type == other.type && assignment == other.assignment;
    }

private:
    Type type = HasAssignment;
    IFCAssignmentForIES assignment;
};

// In IFC a type product is the shared definition, such as an IfcWallType, that many occurrences
// can refer to; the operand here is that definition and not the entity type of the occurrence.
class IFCTypeProductCondition : public MirelEF::IStringCondition {
public:
    // 1 the element has the type product; any other value: it has not.
    enum Type : Tavi::Int32 {
        HasTypeProduct = 1,
        HasNotTypeProduct = 2
    };

    static const Tavi::ClassInfo classInfo;

    IFCTypeProductCondition () = default;

    IFCTypeProductCondition* Clone () const override;
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel& ic) override;
    Tavi::GSErrCode Write (Tavi::MemoryOChannel& oc) const override;
    bool Meets (const Tavi::UniString& text) const override;
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel& ic) override;
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override;

    Type GetType () const { return type; }
    void SetType (Type newType) { type = newType; }
    const IFCTypeProductForIES& GetIFCTypeProduct () const { return typeProduct; }
    void SetIFCTypeProduct (const IFCTypeProductForIES& newTypeProduct) { typeProduct = newTypeProduct; }

    bool operator== (const IFCTypeProductCondition& other) const
    {
        return type == other.type && typeProduct == other.typeProduct;
    }

private:
    // Starts as the positive test, so a caller that sets only the type product asks for elements
    // that have it.
    Type type = HasTypeProduct;
    IFCTypeProductForIES typeProduct;
};

// Makes the four conditions known to the class registry, so that stored conditions can be
// re-created by class GUID. Safe to call more than once.
void RegisterIFCConditionClasses ();

}  // namespace FindAndSelect
