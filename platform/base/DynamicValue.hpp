#pragma once
// Tagged values of property conditions. Each kind can be undefined (no value yet).
#include <optional>
#include <vector>

#include "AttributeIndex.hpp"
#include "Guid.hpp"
#include "Ref.hpp"
#include "UniString.hpp"

namespace Tavi {

class DynamicValue {
public:
    enum class Kind { Integer, Real, String, Bool, Guid, AttributeIndex, StringList };

    virtual ~DynamicValue ();

    virtual Kind GetKind () const = 0;
    virtual Owner<DynamicValue> Clone () const = 0;
    virtual bool IsUndefined () const = 0;
    // Defined and, for reals, finite.
    virtual bool IsNormal () const { return !IsUndefined (); }
    // Same kind and same value; two undefined values of one kind are equal.
    virtual bool Equals (const DynamicValue& other) const = 0;
    // Plain text of the value; reals with the given number of decimals. Undefined: "".
    virtual UniString ToDisplayText (Int32 digits = 2) const = 0;

    bool operator== (const DynamicValue& other) const { return Equals (other); }
    bool operator!= (const DynamicValue& other) const { return !Equals (other); }

    template <typename T>
    bool Is () const { return dynamic_cast<const T*> (this) != nullptr; }
};

template <typename T, DynamicValue::Kind K>
class TypedDynamicValue : public DynamicValue {
public:
    using ValueType = T;
    static constexpr Kind StaticKind = K;

    TypedDynamicValue () = default;
    explicit TypedDynamicValue (T value) : value (std::move (value)) {}

    Kind GetKind () const override { return K; }
    bool IsUndefined () const override { return !value.has_value (); }
    bool Equals (const DynamicValue& other) const override
    {
        const auto* o = dynamic_cast<const TypedDynamicValue*> (&other);
        return o != nullptr && o->value == value;
    }

    // The value; throws when undefined.
    const T& GetValue () const
    {
        if (!value.has_value ())
            throw Exception ("Undefined dynamic value.");
        return *value;
    }
    void SetValue (T v) { value = std::move (v); }
    void SetUndefined () { value.reset (); }

protected:
    std::optional<T> value;
};

#define TAVI_DYNAMIC_VALUE_CLASS(Name, T, K)                                                                       \
    class Name : public TypedDynamicValue<T, DynamicValue::Kind::K> {                                              \
    public:                                                                                                        \
        using TypedDynamicValue::TypedDynamicValue;                                                                \
        Owner<DynamicValue> Clone () const override { return Owner<DynamicValue> (new Name (*this)); }             \
        UniString ToDisplayText (Int32 digits = 2) const override;                                                 \
        /* The value of a dynamic value of this kind; throws IllegalArgumentException for another kind. */         \
        static const T& Get (const DynamicValue& v);                                                               \
    };

TAVI_DYNAMIC_VALUE_CLASS (IntValue, Int64, Integer)
TAVI_DYNAMIC_VALUE_CLASS (StringValue, UniString, String)
TAVI_DYNAMIC_VALUE_CLASS (BoolValue, bool, Bool)
TAVI_DYNAMIC_VALUE_CLASS (GuidValue, Guid, Guid)
TAVI_DYNAMIC_VALUE_CLASS (AttributeIndexValue, AttributeIndex, AttributeIndex)
TAVI_DYNAMIC_VALUE_CLASS (StringListValue, std::vector<UniString>, StringList)

#undef TAVI_DYNAMIC_VALUE_CLASS

// Real value; NaN and infinities are defined but not normal.
class NumValue : public TypedDynamicValue<double, DynamicValue::Kind::Real> {
public:
    using TypedDynamicValue::TypedDynamicValue;
    Owner<DynamicValue> Clone () const override { return Owner<DynamicValue> (new NumValue (*this)); }
    bool IsNormal () const override;
    UniString ToDisplayText (Int32 digits = 2) const override;
    static const double& Get (const DynamicValue& v);
};

}  // namespace Tavi
