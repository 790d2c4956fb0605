#include "model/PropertyValueView.hpp"

namespace Property {

using namespace Tavi;

ValueView ValueView::Of (const DynamicValue& value)
{
    ValueView r;
    r.kind = value.GetKind ();
    r.state = State::Ref;
    r.refUndefined = value.IsUndefined ();
    r.ref = &value;
    return r;
}

ValueView ValueView::Owned (Owner<DynamicValue> value)
{
    if (value == nullptr)
        return ValueView ();
    ValueView r = Of (*value);
    r.owned = std::move (value);
    return r;
}

bool ValueView::RefToNumber (double& result) const
{
    if (state != State::Ref || refUndefined)
        return false;
    switch (kind) {
        case Kind::Integer:        result = double (static_cast<const IntValue&> (*ref).GetValue ()); return true;
        case Kind::Real:           result = static_cast<const NumValue&> (*ref).GetValue (); return true;
        case Kind::AttributeIndex: result = static_cast<const AttributeIndexValue&> (*ref).GetValue ().ToInt32 (); return true;
        case Kind::Bool:           result = static_cast<const BoolValue&> (*ref).GetValue () ? 1.0 : 0.0; return true;
        default:                   return false;
    }
}

const UniString* ValueView::RefText () const
{
    if (kind != Kind::String || state != State::Ref || refUndefined)
        return nullptr;
    return &static_cast<const StringValue&> (*ref).GetValue ();
}

const Guid* ValueView::GetGuid () const
{
    if (kind != Kind::Guid || state != State::Ref || refUndefined)
        return nullptr;
    return &static_cast<const GuidValue&> (*ref).GetValue ();
}

const std::vector<UniString>* ValueView::GetTextList () const
{
    if (kind != Kind::StringList || state != State::Ref || refUndefined)
        return nullptr;
    return &static_cast<const StringListValue&> (*ref).GetValue ();
}

Owner<DynamicValue> ValueView::ToDynamicValue () &&
{
    switch (state) {
        case State::None: return nullptr;
        case State::Text: return NewOwner<StringValue> (*text);
        case State::Ref:  return owned != nullptr ? std::move (owned) : ref->Clone ();
        case State::Inline: break;
    }
    switch (kind) {
        case Kind::Integer:        return NewOwner<IntValue> (number.i);
        case Kind::Real:           return NewOwner<NumValue> (number.d);
        case Kind::Bool:           return NewOwner<BoolValue> (number.b);
        case Kind::AttributeIndex: return NewOwner<AttributeIndexValue> (number.a);
        default:                   return nullptr;
    }
}

}  // namespace Property
