/*
 * Implements typed access to dynamic values and their plain display text. The static Get functions
 * share one checked downcast and hand out references into the value itself. The text functions
 * test for an undefined value before they touch the optional, and only reals make use of the
 * digits argument.
 */
#include "DynamicValue.hpp"
#include "Numbers.hpp"

#include <cmath>

namespace Tavi {

DynamicValue::~DynamicValue () = default;

namespace {

// Fails in two ways: another kind throws IllegalArgumentException here, while the right kind
// without a value throws from GetValue. The result refers into v, so v must outlive it.
template <typename V>
const typename V::ValueType& GetTyped (const DynamicValue& v, const char* kindName)
{
    const auto* typed = dynamic_cast<const V*> (&v);
    if (typed == nullptr)
        throw IllegalArgumentException (ErrParam, std::string ("Dynamic value is not of kind ") + kindName + ".");
    return typed->GetValue ();
}

}  // namespace

const Int64& IntValue::Get (const DynamicValue& v) { return GetTyped<IntValue> (v, "integer"); }
const UniString& StringValue::Get (const DynamicValue& v) { return GetTyped<StringValue> (v, "string"); }
const bool& BoolValue::Get (const DynamicValue& v) { return GetTyped<BoolValue> (v, "bool"); }
const Guid& GuidValue::Get (const DynamicValue& v) { return GetTyped<GuidValue> (v, "GUID"); }
const AttributeIndex& AttributeIndexValue::Get (const DynamicValue& v)
{
    return GetTyped<AttributeIndexValue> (v, "attribute index");
}
const std::vector<UniString>& StringListValue::Get (const DynamicValue& v)
{
    return GetTyped<StringListValue> (v, "string list");
}
const double& NumValue::Get (const DynamicValue& v) { return GetTyped<NumValue> (v, "real"); }

UniString IntValue::ToDisplayText (Int32) const
{
    return IsUndefined () ? UniString () : UniString::Printf ("%lld", *value);
}

UniString StringValue::ToDisplayText (Int32) const
{
    return IsUndefined () ? UniString () : *value;
}

UniString BoolValue::ToDisplayText (Int32) const
{
    return IsUndefined () ? UniString () : UniString (*value ? "true" : "false");
}

UniString GuidValue::ToDisplayText (Int32) const
{
    return IsUndefined () ? UniString () : value->ToUniString ();
}

UniString AttributeIndexValue::ToDisplayText (Int32) const
{
    return IsUndefined () ? UniString () : UniString::Printf ("%d", value->ToInt32 ());
}

// Items are joined without quoting, so the text cannot be split back reliably: {"a, b", "c"} gives
// "a, b, c". An empty list gives the same empty text as an undefined one.
UniString StringListValue::ToDisplayText (Int32) const
{
    if (IsUndefined ())
        return UniString ();
    UniString text;
    for (USize i = 0; i < value->size (); ++i) {
        if (i > 0)
            text += ", ";
        text += (*value)[i];
    }
    return text;
}

bool NumValue::IsNormal () const
{
    // The undefined test must come first, as it guards the dereference.
    return !IsUndefined () && std::isfinite (*value);
}

UniString NumValue::ToDisplayText (Int32 digits) const
{
    if (IsUndefined ())
        return UniString ();
    // Clamps the decimals to 0..15, so -3 acts as 0 and 20 as 15.
    if (digits < 0)
        digits = 0;
    if (digits > 15)
        digits = 15;
    const double v = *value == 0.0 ? 0.0 : *value;   // no "-0.00"
    std::string text = FormatFixed (v, int (digits));
    double shown = 0.0;
    // A small negative number can round to zero and keep its sign: -0.001 with two decimals
    // becomes "-0.00". The digits after the sign are parsed back, and the sign is dropped only if
    // they amount to zero, so "-0.50" stays as it is.
    if (text[0] == '-' && ParseReal (std::string_view (text).substr (1), shown) && shown == 0.0)
        text.erase (0, 1);
    return UniString (text);
}

}  // namespace Tavi
