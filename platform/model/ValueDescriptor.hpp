#pragma once
// Value descriptors of property definitions. An enumeration descriptor holds keys with
// display values in a fixed order, which keys are offered, and whether several may be
// chosen at once.
#include <functional>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"

namespace Property {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::Int32;

class ValueDescriptor {
public:
    virtual ~ValueDescriptor ();
    virtual Owner<ValueDescriptor> Clone () const = 0;
};

// Limits of a number; for documentation in the chooser and for validation.
class RangeValueDescriptor : public ValueDescriptor {
public:
    RangeValueDescriptor (double minimum, double maximum) : minimum (minimum), maximum (maximum) {}
    Owner<ValueDescriptor> Clone () const override { return Owner<ValueDescriptor> (new RangeValueDescriptor (*this)); }
    double GetMinimum () const { return minimum; }
    double GetMaximum () const { return maximum; }

private:
    double minimum;
    double maximum;
};

class EnumerationValueDescriptor : public ValueDescriptor {
public:
    using KeyFn = std::function<void (const DynamicValue& key)>;
    using KeyAndDisplayFn = std::function<void (const DynamicValue& key, const DynamicValue& displayValue)>;

    virtual bool HasMultiValue () const = 0;
    virtual bool IsValidKey (const DynamicValue& key) const = 0;
    // Null for a key that is not there.
    virtual Owner<DynamicValue> GetDisplayValue (const DynamicValue& key) const = 0;
    // Null when no key has this display value.
    virtual Owner<DynamicValue> GetKeyForDisplayValue (const DynamicValue& displayValue) const = 0;
    virtual void EnumerateKeys (const KeyFn& fn) const = 0;
    virtual void EnumerateKeysAndDisplayValues (const KeyAndDisplayFn& fn) const = 0;
    // Whether a key is offered for choosing (stored keys of retired entries are not).
    virtual bool IsKeyShown (const DynamicValue& key) const = 0;
    virtual Tavi::USize GetKeyCount () const = 0;

    // Project storage of the entries; only a descriptor stored in a project may use these.
    virtual void WriteStoredEntries (Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& entries) const = 0;
    virtual void ReadStoredEntries (const Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& entries) = 0;

    bool ContainsDisplayValue (const DynamicValue& displayValue) const { return GetKeyForDisplayValue (displayValue) != nullptr; }
};

// Single or multiple choice of an enumeration.
class ChoiceState {
public:
    explicit ChoiceState (bool multiple = false) : multiple (multiple) {}
    bool IsMultiple () const { return multiple; }

private:
    bool multiple;
};

// An enumeration whose entries are stored in the descriptor itself. Keys are dynamic values
// of one kind (T: bool, integer, attribute index, GUID or string); display values are
// string values.
//
// Mode: which keys Add accepts. 3, the usual, accepts only normal values of the key kind;
// 1 and 2 also accept undefined keys of that kind, which are stored but never offered.
template <typename T>
class EnumerationValueDescriptorWithStoredValues : public EnumerationValueDescriptor {
public:
    explicit EnumerationValueDescriptorWithStoredValues (Int32 mode = 3, ChoiceState choice = ChoiceState ()) : mode (mode), choice (choice) {}
    EnumerationValueDescriptorWithStoredValues (const EnumerationValueDescriptorWithStoredValues& other);

    Owner<ValueDescriptor> Clone () const override { return Owner<ValueDescriptor> (new EnumerationValueDescriptorWithStoredValues (*this)); }

    // Adds an entry at a position (-1 appends). False when the key is not acceptable or
    // already there.
    bool Add (const DynamicValue& key, const DynamicValue& displayValue, Int32 position = -1, bool shown = true);
    bool Remove (const DynamicValue& key);
    // Entries stay stored but are no longer offered.
    void SetKeyShown (const DynamicValue& key, bool shown);

    bool HasMultiValue () const override { return choice.IsMultiple (); }
    bool IsValidKey (const DynamicValue& key) const override { return Find (key) != Tavi::Array<Entry>::MaxUSize; }
    Owner<DynamicValue> GetDisplayValue (const DynamicValue& key) const override;
    Owner<DynamicValue> GetKeyForDisplayValue (const DynamicValue& displayValue) const override;
    void EnumerateKeys (const KeyFn& fn) const override;
    void EnumerateKeysAndDisplayValues (const KeyAndDisplayFn& fn) const override;
    bool IsKeyShown (const DynamicValue& key) const override;
    Tavi::USize GetKeyCount () const override { return entries.GetSize (); }
    void WriteStoredEntries (Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& out) const override;
    void ReadStoredEntries (const Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& in) override;

    Int32 GetMode () const { return mode; }

protected:
    // Whether a key may be added; a subclass may exclude more.
    virtual bool IsAcceptableKey (const DynamicValue& key) const;
    virtual bool IsExcludedKey (const DynamicValue& /*key*/) const { return false; }

private:
    struct Entry {
        Owner<DynamicValue> key;
        Owner<DynamicValue> displayValue;
        bool                shown = true;
    };
    Tavi::USize Find (const DynamicValue& key) const;

    Int32             mode;
    ChoiceState       choice;
    Tavi::Array<Entry> entries;
};

// The dynamic value class of each key type.
template <typename T> struct KeyValueClass;
template <> struct KeyValueClass<bool> { using Type = Tavi::BoolValue; };
template <> struct KeyValueClass<Tavi::Int32> { using Type = Tavi::IntValue; };
template <> struct KeyValueClass<Tavi::Int64> { using Type = Tavi::IntValue; };
template <> struct KeyValueClass<Tavi::AttributeIndex> { using Type = Tavi::AttributeIndexValue; };
template <> struct KeyValueClass<Tavi::Guid> { using Type = Tavi::GuidValue; };
template <> struct KeyValueClass<Tavi::UniString> { using Type = Tavi::StringValue; };

template <typename T>
EnumerationValueDescriptorWithStoredValues<T>::EnumerationValueDescriptorWithStoredValues (const EnumerationValueDescriptorWithStoredValues& other)
    : EnumerationValueDescriptor (other), mode (other.mode), choice (other.choice)
{
    for (const Entry& e : other.entries)
        entries.Push (Entry { e.key->Clone (), e.displayValue->Clone (), e.shown });
}

template <typename T>
bool EnumerationValueDescriptorWithStoredValues<T>::IsAcceptableKey (const DynamicValue& key) const
{
    if (!key.Is<typename KeyValueClass<T>::Type> ())
        return false;
    return mode < 3 || key.IsNormal ();
}

template <typename T>
Tavi::USize EnumerationValueDescriptorWithStoredValues<T>::Find (const DynamicValue& key) const
{
    for (Tavi::USize i = 0; i < entries.GetSize (); ++i)
        if (entries[i].key->Equals (key))
            return i;
    return Tavi::Array<Entry>::MaxUSize;
}

template <typename T>
bool EnumerationValueDescriptorWithStoredValues<T>::Add (const DynamicValue& key, const DynamicValue& displayValue, Int32 position, bool shown)
{
    if (!IsAcceptableKey (key) || IsExcludedKey (key) || IsValidKey (key))
        return false;
    Entry entry { key.Clone (), displayValue.Clone (), shown && !key.IsUndefined () };
    if (position < 0 || Tavi::USize (position) >= entries.GetSize ())
        entries.Push (std::move (entry));
    else
        entries.Insert (Tavi::USize (position), std::move (entry));
    return true;
}

template <typename T>
bool EnumerationValueDescriptorWithStoredValues<T>::Remove (const DynamicValue& key)
{
    const Tavi::USize i = Find (key);
    if (i == Tavi::Array<Entry>::MaxUSize)
        return false;
    entries.Delete (i);
    return true;
}

template <typename T>
void EnumerationValueDescriptorWithStoredValues<T>::SetKeyShown (const DynamicValue& key, bool shown)
{
    const Tavi::USize i = Find (key);
    if (i != Tavi::Array<Entry>::MaxUSize)
        entries[i].shown = shown;
}

template <typename T>
Owner<DynamicValue> EnumerationValueDescriptorWithStoredValues<T>::GetDisplayValue (const DynamicValue& key) const
{
    const Tavi::USize i = Find (key);
    return i == Tavi::Array<Entry>::MaxUSize ? nullptr : entries[i].displayValue->Clone ();
}

template <typename T>
Owner<DynamicValue> EnumerationValueDescriptorWithStoredValues<T>::GetKeyForDisplayValue (const DynamicValue& displayValue) const
{
    for (const Entry& e : entries)
        if (e.displayValue->Equals (displayValue))
            return e.key->Clone ();
    return nullptr;
}

template <typename T>
void EnumerationValueDescriptorWithStoredValues<T>::EnumerateKeys (const KeyFn& fn) const
{
    for (const Entry& e : entries)
        fn (*e.key);
}

template <typename T>
void EnumerationValueDescriptorWithStoredValues<T>::EnumerateKeysAndDisplayValues (const KeyAndDisplayFn& fn) const
{
    for (const Entry& e : entries)
        fn (*e.key, *e.displayValue);
}

template <typename T>
bool EnumerationValueDescriptorWithStoredValues<T>::IsKeyShown (const DynamicValue& key) const
{
    const Tavi::USize i = Find (key);
    return i != Tavi::Array<Entry>::MaxUSize && entries[i].shown;
}

template <typename T>
void EnumerationValueDescriptorWithStoredValues<T>::WriteStoredEntries (Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& out) const
{
    out.Clear ();
    for (const Entry& e : entries)
        out.Push ({ e.key->Clone (), e.displayValue->Clone () });
}

template <typename T>
void EnumerationValueDescriptorWithStoredValues<T>::ReadStoredEntries (const Tavi::Array<Tavi::Pair<Owner<DynamicValue>, Owner<DynamicValue>>>& in)
{
    // The stored entries carry no "shown" flag: a key that was retired stays retired.
    Tavi::Array<Entry> previous = std::move (entries);
    entries.Clear ();
    for (const auto& [key, display] : in) {
        if (key == nullptr || display == nullptr)
            continue;
        bool shown = true;
        for (const Entry& e : previous)
            if (e.key->Equals (*key))
                shown = e.shown;
        Add (*key, *display, -1, shown);
    }
}

}  // namespace Property
