#pragma once
// How the editor asks the host's IFC layer about elements: the records in which IFC data
// travels, and the callback interface the host implements (DummyIFCCriteriaCallbackSet
// stands in for hosts without IFC support).
#include <array>

#include "IFCEntityType.hpp"
#include "base/Assertions.hpp"
#include "base/Containers.hpp"
#include "base/Types.hpp"
#include "base/UniString.hpp"

namespace EDB {
class GeneralElem;
}

// A classification reference of an element, as the host's IFC layer describes it.
struct ClassificationReferenceForIES {
    Tavi::UniString ClassificationName;
    Tavi::UniString Location;
    Tavi::UniString Identification;
    Tavi::UniString ReferenceName;
    Tavi::UniString Source;
    Tavi::UniString Edition;
    Tavi::UniString EditionDate;
    Tavi::UniString SourceName;
    Tavi::UniString SourceDescription;
    Tavi::UniString SourceLocation;
    // Kept for the host's IFC layer: compared, but never stored by the conditions. False by default.
    bool HostFlag = false;

    bool operator== (const ClassificationReferenceForIES& other) const = default;
};

// One IFC assignment (group, system, zone, ...) of an element.
struct IFCAssignmentForIES {
    Tavi::Int32 AssignmentType = 0;
    Tavi::UniString AssignmentName;

    bool operator== (const IFCAssignmentForIES& other) const = default;
    bool operator< (const IFCAssignmentForIES& other) const { return AssignmentName < other.AssignmentName; }
};

// The IFC type product of an element.
struct IFCTypeProductForIES {
    Tavi::Int32 TypeProductType = 0;
    Tavi::Int32 TypeProductSpecificType = 0;
    Tavi::UniString TypeProductName;

    bool operator== (const IFCTypeProductForIES& other) const = default;
    bool operator< (const IFCTypeProductForIES& other) const { return TypeProductName < other.TypeProductName; }
};

// An IFC property or attribute picked in the host's IFC dialog.
struct PropertyAttributeForIES {
    enum OperatorType : Tavi::Int32 {
        IsEqual = 0,
        IsNotEqual = 1,
        Contains = 2,
        BeginsWith = 3,
        EndsWith = 4,
        IsEqualValue = 5,       // the equality the rows build; 0 is the older text form
        IsNotEqualValue = 6,
        IsLess = 7,
        IsGreater = 8,
        IsLessOrEqual = 9,
        IsGreaterOrEqual = 10,
        HasValue = 11,
        HasNoValue = 12,
        DoesNotContain = 13
    };

    enum PropertyValueType : Tavi::Int32 {
        Logical = 0,            // rows offer only equality and has-value tests
        Integer = 1,
        Real = 2,
        Text = 3
    };

    // 0: an IFC attribute of the element; non-zero: a property of a property set.
    Tavi::Int32 ContentKind = 0;
    IFCType EntityType = IFCUndefinedType;    // the IFC entity the attribute or property belongs to
    Tavi::UniString Name;
    Tavi::UniString PropertySetName;   // empty for attributes
    // The fields below belong to the host's IFC layer; the editor carries them only.
    Tavi::UniString HostText;
    PropertyValueType ValueType = Text;
    Tavi::Int32 HostValue = 0;
    bool HostFlag = false;
    Tavi::UniString HostSecondText;
    std::array<Tavi::UInt8, 32> HostData {};

    bool operator== (const PropertyAttributeForIES& other) const
    {
        return ContentKind == other.ContentKind && PropertySetName == other.PropertySetName && Name == other.Name &&
               EntityType == other.EntityType;
    }
    bool operator!= (const PropertyAttributeForIES& other) const { return !(*this == other); }
    bool operator< (const PropertyAttributeForIES& other) const
    {
        if (PropertySetName != other.PropertySetName)
            return PropertySetName < other.PropertySetName;
        return Name < other.Name;
    }
};

// A value the host reports for an IFC property.
class IFCPropertyValue {
public:
    using Value = Tavi::Variant<Tavi::Int32, double, Tavi::UniString>;

    IFCPropertyValue () = default;
    IFCPropertyValue (const Tavi::UniString& text, PropertyAttributeForIES::PropertyValueType valueType)
        : m_value (text), m_explicitValueType (valueType), m_hasExplicitValueType (true) {}
    explicit IFCPropertyValue (Tavi::Int32 value) : m_value (value) {}
    explicit IFCPropertyValue (double value) : m_value (value) {}
    explicit IFCPropertyValue (const Tavi::UniString& text) : m_value (text) {}

    // The explicit type when one was given, else the kind of the value held.
    PropertyAttributeForIES::PropertyValueType GetValueType () const
    {
        if (m_hasExplicitValueType) {
            if (!Is<Tavi::UniString> ())
                Tavi::ReportAssertion ("ICriteriaIFCCallbackInterface", "IFCPropertyValue::GetValueType", __LINE__,
                                       "m_value.Is<Tavi::UniString> ()");
            return m_explicitValueType;
        }
        if (Is<Tavi::Int32> ())
            return PropertyAttributeForIES::Integer;
        if (Is<double> ())
            return PropertyAttributeForIES::Real;
        return PropertyAttributeForIES::Text;
    }

    template <typename T>
    bool Is () const { return std::holds_alternative<T> (m_value); }
    template <typename T>
    const T& Get () const { return std::get<T> (m_value); }
    const Value& GetValue () const { return m_value; }

private:
    Value m_value { Tavi::UniString () };
    PropertyAttributeForIES::PropertyValueType m_explicitValueType = PropertyAttributeForIES::Text;
    bool m_hasExplicitValueType = false;
};

namespace FindAndSelect {

// Everything the editor needs to know about the IFC data of elements, and the host dialogs
// in which the user picks IFC data. Statuses are 0 on success.
class ICriteriaIFCCallbackInterface {
public:
    virtual ~ICriteriaIFCCallbackInterface () = default;

    // True only for the fallback of hosts without IFC support; test it before offering IFC features.
    virtual bool IsDummyInterface () const = 0;

    virtual Tavi::GSErrCode GetIFCType (const EDB::GeneralElem& elem, IFCType& ifcType) const = 0;
    // Whether elemType is criterionType or one of its subtypes.
    virtual bool IsIFCTypeSubtypeOf (IFCType elemType, IFCType criterionType) const = 0;
    // The types that elements of the model have; the rest of the known types.
    virtual Tavi::Array<IFCType> GetUsedIFCTypes () const = 0;
    virtual Tavi::Array<IFCType> GetAllIFCTypes () const = 0;
    // Whether the IFC data changed since the last call.
    virtual bool GetChangeState () const = 0;

    virtual Tavi::GSErrCode GetIFCTypeProductTypeAndName (const EDB::GeneralElem& elem, IFCType& ifcType,
                                                          Tavi::UniString& name) const = 0;
    virtual bool IsIFCTypeProductCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                          const IFCTypeProductForIES& typeProduct) const = 0;
    virtual IFCTypeProductForIES GetIFCTypeProductFromDialog () const = 0;

    virtual bool IsIFCAssignmentCriteriaValidForElement (const EDB::GeneralElem& elem,
                                                         const IFCAssignmentForIES& assignment) const = 0;
    virtual IFCAssignmentForIES GetIFCAssignmentFromDialog () const = 0;

    virtual bool ElementHasIFCClassification (const EDB::GeneralElem& elem, const ClassificationReferenceForIES& reference,
                                              PropertyAttributeForIES::OperatorType operatorType) const = 0;
    virtual Tavi::Optional<ClassificationReferenceForIES> GetIFCClassificationOf (const EDB::GeneralElem& elem,
                                                                                  const Tavi::UniString& classificationName) const = 0;
    virtual ClassificationReferenceForIES GetIFCClassificationFromDialog (const ClassificationReferenceForIES& current) const = 0;

    virtual bool ElementHasIFCPropertyWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                                 const Tavi::UniString& propertyName, const Tavi::UniString& propertySetName,
                                                 IFCType ifcType, PropertyAttributeForIES::OperatorType operatorType) const = 0;
    virtual bool ElementHasIFCAttributeWithValue (const EDB::GeneralElem& elem, const Tavi::UniString& value,
                                                  const Tavi::UniString& attributeName, IFCType ifcType,
                                                  PropertyAttributeForIES::OperatorType operatorType) const = 0;
    virtual Tavi::GSErrCode GetIFCPropertyValue (const EDB::GeneralElem& elem, const Tavi::UniString& propertySetName,
                                                 const Tavi::UniString& propertyName, IFCType ifcType,
                                                 IFCPropertyValue& value) const = 0;
    virtual Tavi::GSErrCode GetIFCAttributeValue (const EDB::GeneralElem& elem, const Tavi::UniString& attributeName,
                                                  IFCType ifcType, Tavi::UniString& value) const = 0;

    virtual Tavi::GSErrCode GetIFCPropertiesAndClassificationsFromDialog (
        Tavi::Array<PropertyAttributeForIES>& properties, Tavi::Array<ClassificationReferenceForIES>& classifications) const = 0;
};

}  // namespace FindAndSelect

// Hosts know the interface by its plain name.
using FindAndSelect::ICriteriaIFCCallbackInterface;
