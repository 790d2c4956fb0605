#pragma once
// A property definition: identity, name, kind, collection, value and measure types, value
// descriptor, default value, availability, and how its value is found for an owner.
#include <functional>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "model/PropertyOwner.hpp"
#include "model/PropertyValueView.hpp"
#include "model/PropertyTypes.hpp"
#include "model/ValueDescriptor.hpp"

namespace Property {

using Tavi::UniString;

// How a custom property is known to users: its group and its name.
class PropertyDefinitionUserId {
public:
    PropertyDefinitionUserId () = default;
    PropertyDefinitionUserId (const UniString& groupName, const UniString& name) : groupName (groupName), name (name) {}
    const UniString& GetGroupName () const { return groupName; }
    const UniString& GetName () const { return name; }
    // "Group / Name"; only the name when there is no group.
    UniString ToString () const;
    bool operator== (const PropertyDefinitionUserId& other) const = default;

private:
    UniString groupName;
    UniString name;
};

// Where a property's value is kept in the element itself, so that it is read in place
// without calling out.
struct ElemFieldSource {
    enum Source : Tavi::UInt8 { None, Text, Geometry, Pen, AttributeRef, Layer, Floor };
    Source      source = None;
    Tavi::UInt8 kind = 0;   // the text, geometry, pen or attribute reference kind
};

// The field's value; no value when the element has none.
inline ValueView ReadElemField (const EDB::GeneralElem& elem, ElemFieldSource field)
{
    switch (field.source) {
        case ElemFieldSource::Text: {
            const Tavi::Optional<UniString>& text = elem.GetText (EDB::TextKind (field.kind));
            return text ? ValueView::Text (*text) : ValueView ();
        }
        case ElemFieldSource::Geometry: {
            const Tavi::Optional<double> value = elem.GetGeometry (EDB::GeometryKind (field.kind));
            return value ? ValueView::Real (*value) : ValueView ();
        }
        case ElemFieldSource::Pen: {
            const Tavi::Optional<Tavi::Int32> pen = elem.GetPen (EDB::PenKind (field.kind));
            return pen ? ValueView::Integer (*pen) : ValueView ();
        }
        case ElemFieldSource::AttributeRef: {
            const Tavi::Optional<Tavi::AttributeIndex> index = elem.GetAttributeRef (EDB::AttributeRefKind (field.kind));
            return index ? ValueView::Index (*index) : ValueView ();
        }
        case ElemFieldSource::Layer: return ValueView::Index (elem.GetLayer ());
        case ElemFieldSource::Floor: return ValueView::Integer (elem.GetFloorIndex ());
        case ElemFieldSource::None:  break;
    }
    return ValueView ();
}

// The attribute index a Layer or AttributeRef field holds; none for other fields and for a
// reference the element lacks.
inline Tavi::Optional<Tavi::AttributeIndex> ReadElemAttributeIndex (const EDB::GeneralElem& elem, ElemFieldSource field)
{
    if (field.source == ElemFieldSource::Layer)
        return elem.GetLayer ();
    if (field.source == ElemFieldSource::AttributeRef)
        return elem.GetAttributeRef (EDB::AttributeRefKind (field.kind));
    return {};
}

class PropertyDefinition {
public:
    // Computes the value for an owner; null when it has none (the default is used then).
    using Evaluator = std::function<Owner<DynamicValue> (const IPropertyOwner&)>;
    // Computes the value as a view, without making a dynamic value where it can; no value
    // (a view that is not present) when the owner has none. Used instead of the evaluator.
    using ViewEvaluator = std::function<ValueView (const IPropertyOwner&)>;
    // Computes every item of a list value.
    using ListEvaluator = std::function<Tavi::Array<Owner<DynamicValue>> (const IPropertyOwner&)>;
    // Computes the value from the attribute at an index (the element's layer, or an attribute
    // the element refers to) in the owner's attribute set, which may be null; no value when the
    // attribute gives none. Evaluations over many elements compute it once per attribute.
    using AttributeEvaluator = std::function<ValueView (Tavi::AttributeIndex, const ADB::AttributeSet*)>;
    // Turns a stored value into the value shown to users; null when it has none.
    using DisplayConverter = std::function<Owner<DynamicValue> (const DynamicValue&)>;

    PropertyDefinition (const Guid& guid, const UniString& name, DefinitionKind kind, CollectionType collection,
                        ValueType valueType, MeasureType measure);
    PropertyDefinition (const PropertyDefinition& other);
    PropertyDefinition& operator= (const PropertyDefinition&) = delete;

    const Guid& GetGuid () const { return guid; }
    const UniString& GetName () const { return name; }
    void SetName (const UniString& value) { name = value; }
    const UniString& GetDescription () const { return description; }
    void SetDescription (const UniString& value) { description = value; }
    const Guid& GetGroupGuid () const { return groupGuid; }
    void SetGroupGuid (const Guid& value) { groupGuid = value; }
    const PropertyDefinitionUserId& GetUserId () const { return userId; }
    void SetUserId (const PropertyDefinitionUserId& value) { userId = value; }

    DefinitionKind GetDefinitionKind () const { return kind; }
    bool IsCustom () const { return kind == CustomDefinition; }
    bool IsBuiltIn () const { return kind == BuiltInDefinition; }
    bool IsDynamicBuiltIn () const { return kind == DynamicBuiltInDefinition; }

    CollectionType GetCollectionType () const { return collection; }
    ValueType GetValueType () const { return valueType; }
    const Measure& GetMeasure () const { return measure; }
    MeasureType GetMeasureType () const { return measure.GetMeasureType (); }

    // Null when the definition has no descriptor.
    ConstSharedPtr<ValueDescriptor> GetValueDescriptor () const { return valueDescriptor; }
    // Null unless the descriptor is an enumeration.
    const EnumerationValueDescriptor* GetEnumerationValueDescriptor () const;
    // An undefined default takes the value kind the descriptor asks for (string lists for
    // multiple choice).
    void SetValueDescriptor (ConstSharedPtr<ValueDescriptor> descriptor);
    // An enumeration that allows several keys at once.
    bool HasMultiValue () const;

    // The default value is an undefined value of the value type until one is set.
    const DynamicValue& GetDefaultValue () const { return *defaultValue; }
    bool HasDefaultValue () const { return !defaultValue->IsUndefined (); }
    void SetDefaultValue (const DynamicValue& value) { defaultValue = value.Clone (); }

    // No restriction means available for every owner.
    bool HasAvailabilityRestriction () const { return restricted; }
    bool IsAvailableFor (const OwnerCategory& category) const;
    void SetAvailableForAll ();
    void AddAvailability (const ClassId& classId);
    const Tavi::HashSet<ClassId>& GetAvailableClassIds () const { return availableClassIds; }

    bool IsObsolete () const { return obsolete; }
    void SetObsolete (bool value) { obsolete = value; }
    bool IsEditable () const { return editable; }
    void SetEditable (bool value) { editable = value; }

    // Some built-in properties are identified by their owner's data rather than by GUID;
    // they may be used only in the contexts given here.
    bool IsHandledInNonGuidWay () const { return nonGuidWay; }
    void SetHandledInNonGuidWay (bool value, UInt32 usableContexts = CriteriaUsageContext);
    bool IsUsableInContext (UsageContext context) const;
    // Computed by an approximation for some element classes.
    bool IsApproximatelyCalculated () const { return approximate; }
    void SetApproximatelyCalculated (bool value) { approximate = value; }

    void SetEvaluator (Evaluator fn) { evaluator = std::move (fn); }
    void SetViewEvaluator (ViewEvaluator fn) { viewEvaluator = std::move (fn); }
    // The value is an element field; used before any evaluator.
    void SetElemField (ElemFieldSource field) { elemField = field; }
    ElemFieldSource GetElemField () const { return elemField; }
    // The value comes from the attribute whose index is the field (Layer or AttributeRef); an
    // element without that reference has the stored value or the default.
    void SetAttributeEvaluator (ElemFieldSource field, AttributeEvaluator fn)
    {
        attributeField = field;
        attributeEvaluator = std::move (fn);
    }
    ElemFieldSource GetAttributeField () const { return attributeField; }
    // Empty unless set.
    const AttributeEvaluator& GetAttributeEvaluator () const { return attributeEvaluator; }
    // The value is only what the owner stores, else the default: no field, nothing computed.
    bool IsStoredOnly () const
    {
        return elemField.source == ElemFieldSource::None && !evaluator && !viewEvaluator && !listEvaluator && !attributeEvaluator;
    }
    void SetListEvaluator (ListEvaluator fn) { listEvaluator = std::move (fn); }
    void SetDisplayConverter (DisplayConverter fn) { displayConverter = std::move (fn); }

    // The value for an owner: computed, else what the owner stores for this GUID, else a
    // copy of the default. For lists: the first item, or the default when there is none.
    Owner<DynamicValue> GetValue (const IPropertyOwner& owner) const;
    // The same value as a view; valid while the owner's data and the definition are unchanged.
    ValueView GetValueView (const IPropertyOwner& owner) const;
    // Every item for list collections; the single value otherwise.
    Tavi::Array<Owner<DynamicValue>> GetListValue (const IPropertyOwner& owner) const;
    // Display value of a stored value: enumeration keys become their display values (a
    // string list of them for multiple choice); other values are copied. Null when a key is
    // not in the enumeration.
    Owner<DynamicValue> ConvertToDisplayValue (const DynamicValue& value) const;
    // Whether a value has the definition's value type (keys of the enumeration for
    // enumerations, string lists for multiple choice).
    bool CanTakeValue (const DynamicValue& value) const;

    // An undefined value of the definition's value type.
    Owner<DynamicValue> CreateUndefinedValue () const;

private:
    Guid                            guid;
    UniString                       name;
    UniString                       description;
    Guid                            groupGuid;
    PropertyDefinitionUserId        userId;
    DefinitionKind                  kind;
    CollectionType                  collection;
    ValueType                       valueType;
    Measure                         measure;
    ConstSharedPtr<ValueDescriptor> valueDescriptor;
    Owner<DynamicValue>             defaultValue;
    bool                            restricted = false;
    Tavi::HashSet<ClassId>          availableClassIds;
    bool                            obsolete = false;
    bool                            editable = true;
    bool                            nonGuidWay = false;
    UInt32                          usableContexts = 0;
    bool                            approximate = false;
    ElemFieldSource                 elemField;
    ElemFieldSource                 attributeField;
    AttributeEvaluator              attributeEvaluator;
    Evaluator                       evaluator;
    ViewEvaluator                   viewEvaluator;
    ListEvaluator                   listEvaluator;
    DisplayConverter                displayConverter;
};

// An undefined dynamic value of a value type (a string value for unknown types).
Owner<DynamicValue> CreateUndefinedValueOfType (ValueType valueType);

}  // namespace Property
