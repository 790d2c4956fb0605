/*
 * Implements what a property definition knows about its values: which class they have, where they
 * are read from for an owner, which ones it accepts and how they are shown. Reading goes through
 * GetValueView, which asks the one source the definition is set up with, then the value stored
 * under its GUID, then the default; GetValue and GetListValue build on it. The enumeration
 * descriptor, when there is one, steers the class of the default, the check of new values and
 * their display, so it affects several methods at once.
 */
#include "model/PropertyDefinition.hpp"

#include <typeinfo>

namespace Property {

using namespace Tavi;

UniString PropertyDefinitionUserId::ToString () const
{
    // Without a group the separator goes too: group "Walls" and name "Height" give "Walls /
    // Height", an empty group gives "Height".
    if (groupName.IsEmpty ())
        return name;
    return groupName + " / " + name;
}

Owner<DynamicValue> CreateUndefinedValueOfType (ValueType valueType)
{
    switch (valueType) {
        case IntegerValueType: return NewOwner<IntValue> ();
        case RealValueType:    return NewOwner<NumValue> ();
        case BoolValueType:    return NewOwner<BoolValue> ();
        case GuidValueType:    return NewOwner<GuidValue> ();
        case StringValueType:
        case UndefinedValueType: break;
    }
    // UndefinedValueType shares the string class, so that it too gets an object.
    return NewOwner<StringValue> ();
}

// CreateUndefinedValue reads collection, valueType and valueDescriptor, so defaultValue has to be
// declared after them in the class: members are initialised in the order of their declaration, not
// of this list.
PropertyDefinition::PropertyDefinition (const Guid& guid, const UniString& name, DefinitionKind kind, CollectionType collection,
                                        ValueType valueType, MeasureType measure)
    : guid (guid),
      name (name),
      userId (UniString (), name),
      kind (kind),
      collection (collection),
      valueType (valueType),
      measure (measure),
      defaultValue (CreateUndefinedValue ())
{
}

// Written out because the default value has to be cloned for the copy to own one; the value
// descriptor is shared. A field added to the class must be added here as well, or copies silently
// lose it.
PropertyDefinition::PropertyDefinition (const PropertyDefinition& other)
    : guid (other.guid),
      name (other.name),
      description (other.description),
      groupGuid (other.groupGuid),
      userId (other.userId),
      kind (other.kind),
      collection (other.collection),
      valueType (other.valueType),
      measure (other.measure),
      valueDescriptor (other.valueDescriptor),
      defaultValue (other.defaultValue->Clone ()),
      restricted (other.restricted),
      availableClassIds (other.availableClassIds),
      obsolete (other.obsolete),
      editable (other.editable),
      nonGuidWay (other.nonGuidWay),
      usableContexts (other.usableContexts),
      approximate (other.approximate),
      elemField (other.elemField),
      attributeField (other.attributeField),
      attributeEvaluator (other.attributeEvaluator),
      evaluator (other.evaluator),
      viewEvaluator (other.viewEvaluator),
      listEvaluator (other.listEvaluator),
      displayConverter (other.displayConverter)
{
}

Owner<DynamicValue> PropertyDefinition::CreateUndefinedValue () const
{
    // Multiple choice keeps its keys as a string list.
    if (collection == EnumerationCollectionType && HasMultiValue ())
        return NewOwner<StringListValue> ();
    return CreateUndefinedValueOfType (valueType);
}

void PropertyDefinition::SetValueDescriptor (ConstSharedPtr<ValueDescriptor> descriptor)
{
    valueDescriptor = std::move (descriptor);
    // The class of an undefined default can depend on the descriptor: for a string enumeration it
    // turns from StringValue to StringListValue once the descriptor allows several keys. A default
    // that holds a value is kept and not checked against the new descriptor.
    if (defaultValue->IsUndefined ())
        defaultValue = CreateUndefinedValue ();
}

const EnumerationValueDescriptor* PropertyDefinition::GetEnumerationValueDescriptor () const
{
    // Null both when no descriptor is set and when it is of another kind.
    return dynamic_cast<const EnumerationValueDescriptor*> (valueDescriptor.get ());
}

bool PropertyDefinition::HasMultiValue () const
{
    const EnumerationValueDescriptor* e = GetEnumerationValueDescriptor ();
    return e != nullptr && e->HasMultiValue ();
}

bool PropertyDefinition::IsAvailableFor (const OwnerCategory& category) const
{
    // Restricted with no class listed means available for none, which is why the flag is kept
    // apart from the list.
    return !restricted || availableClassIds.Contains (category.GetClassId ());
}

void PropertyDefinition::SetAvailableForAll ()
{
    restricted = false;
    availableClassIds.Clear ();
}

void PropertyDefinition::AddAvailability (const ClassId& classId)
{
    // The first class added to a definition available for all narrows it to that class alone;
    // further ones widen it again.
    restricted = true;
    availableClassIds.Add (classId);
}

void PropertyDefinition::SetHandledInNonGuidWay (bool value, UInt32 contexts)
{
    nonGuidWay = value;
    usableContexts = value ? contexts : 0;
}

bool PropertyDefinition::IsUsableInContext (UsageContext context) const
{
    if (!nonGuidWay)
        return true;
    // The default context asks whether any context is set, the others whether they share a bit
    // with the set: with usableContexts 6, context 2 is usable and context 1 is not.
    return context == DefaultUsageContext ? usableContexts != 0 : (usableContexts & context) != 0;
}

Owner<DynamicValue> PropertyDefinition::GetValue (const IPropertyOwner& owner) const
{
    return GetValueView (owner).ToDynamicValue ();
}

ValueView PropertyDefinition::GetValueView (const IPropertyOwner& owner) const
{
    // Only the first source that is set gets asked. When it yields nothing, or the owner has no
    // element to read, the later ones are not tried: control goes straight to the stored value and
    // then the default.
    if (elemField.source != ElemFieldSource::None) {
        if (const EDB::GeneralElem* elem = owner.GetElem ())
            if (ValueView v = ReadElemField (*elem, elemField); v.IsPresent ())
                return v;
    } else if (attributeEvaluator) {
        if (const EDB::GeneralElem* elem = owner.GetElem ()) {
            if (const Tavi::Optional<Tavi::AttributeIndex> index = ReadElemAttributeIndex (*elem, attributeField))
                if (ValueView v = attributeEvaluator (*index, owner.GetAttributeSet ()); v.IsPresent ())
                    return v;
        }
    } else if (viewEvaluator) {
        if (ValueView v = viewEvaluator (owner); v.IsPresent ())
            return v;
    } else if (evaluator) {
        if (Owner<DynamicValue> v = evaluator (owner))
            return ValueView::Owned (std::move (v));
    } else if (listEvaluator) {
        // A single value is wanted here, so the first item stands for the list.
        Array<Owner<DynamicValue>> items = listEvaluator (owner);
        if (!items.IsEmpty ())
            return ValueView::Owned (std::move (items.GetFirst ()));
    }
    if (const DynamicValue* stored = owner.GetStoredValue (guid))
        return ValueView::Of (*stored);
    return ValueView::Of (*defaultValue);
}

Array<Owner<DynamicValue>> PropertyDefinition::GetListValue (const IPropertyOwner& owner) const
{
    Array<Owner<DynamicValue>> result;
    // An empty result is not final: control goes on to the stored value or the single value below.
    if (collection == ListCollectionType && listEvaluator) {
        result = listEvaluator (owner);
        if (!result.IsEmpty ())
            return result;
    }
    // Definitions with another source skip this step, since GetValueView asks that source before
    // the stored value.
    if (collection == ListCollectionType && !evaluator && !viewEvaluator && !attributeEvaluator &&
        elemField.source == ElemFieldSource::None) {
        // A stored string list holds the items of a text list.
        if (const DynamicValue* stored = owner.GetStoredValue (guid)) {
            // A stored list of "A" and "B" gives two string values, and a defined list without
            // items gives an empty array. An undefined list goes on to GetValue and ends up as one
            // item.
            if (const auto* list = dynamic_cast<const StringListValue*> (stored); list != nullptr && !list->IsUndefined ()) {
                for (const UniString& s : list->GetValue ())
                    result.Push (NewOwner<StringValue> (s));
                return result;
            }
        }
    }
    result.Push (GetValue (owner));
    return result;
}

Owner<DynamicValue> PropertyDefinition::ConvertToDisplayValue (const DynamicValue& value) const
{
    // A converter of the definition's own takes precedence over the descriptor. The result can be
    // null, so callers have to check it.
    if (displayConverter)
        return displayConverter (value);
    const EnumerationValueDescriptor* e = GetEnumerationValueDescriptor ();
    if (e == nullptr)
        return value.Clone ();
    if (e->HasMultiValue ()) {
        const auto* keys = dynamic_cast<const StringListValue*> (&value);
        if (keys == nullptr)
            return nullptr;
        if (keys->IsUndefined ())
            return NewOwner<StringListValue> ();
        std::vector<UniString> shown;
        for (const UniString& key : keys->GetValue ()) {
            Owner<DynamicValue> display = e->GetDisplayValue (StringValue (key));
            // One key without a display value fails the whole conversion, rather than giving a
            // list with an item short.
            if (display == nullptr)
                return nullptr;
            shown.push_back (display->ToDisplayText ());
        }
        return NewOwner<StringListValue> (std::move (shown));
    }
    return e->GetDisplayValue (value);
}

namespace {

// Of the class or derived from it; the exact class, by far the most common, without a cast.
template <typename T>
bool IsOf (const DynamicValue& value)
{
    // typeid gives the class of the object itself, so it misses derived classes; Is settles those.
    return typeid (value) == typeid (T) || value.Is<T> ();
}

}  // namespace

bool PropertyDefinition::CanTakeValue (const DynamicValue& value) const
{
    // An enumeration is judged by its descriptor alone, whatever its valueType; without an
    // enumeration descriptor it falls through to the check by type below.
    if (const EnumerationValueDescriptor* e = collection == EnumerationCollectionType ? GetEnumerationValueDescriptor () : nullptr) {
        if (e->HasMultiValue ()) {
            const auto* keys = dynamic_cast<const StringListValue*> (&value);
            if (keys == nullptr)
                return false;
            if (keys->IsUndefined ())
                return true;
            // A list without keys passes, as the undefined one does; otherwise a single unknown
            // key refuses the whole value.
            for (const UniString& key : keys->GetValue ())
                if (!e->IsValidKey (StringValue (key)))
                    return false;
            return true;
        }
        return e->IsValidKey (value);
    }
    switch (valueType) {
        case IntegerValueType: return IsOf<IntValue> (value) || IsOf<AttributeIndexValue> (value);
        case RealValueType:    return IsOf<NumValue> (value);
        // A list property also takes a whole string list, which GetListValue later splits into its
        // items.
        case StringValueType:  return IsOf<StringValue> (value) || (collection == ListCollectionType && IsOf<StringListValue> (value));
        case BoolValueType:    return IsOf<BoolValue> (value);
        case GuidValueType:    return IsOf<GuidValue> (value);
        case UndefinedValueType: break;
    }
    return false;
}

}  // namespace Property
