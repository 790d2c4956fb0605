/*
 * Keeps a computed dynamic value alive inside a view, reads GUIDs and string lists through a view,
 * and turns a view back into a dynamic value.
 */
#include "model/PropertyValueView.hpp"

namespace Property {

using namespace Tavi;

ValueView ValueView::Owned (Owner<DynamicValue> value)
{
    if (value == nullptr)
        return ValueView ();
    ValueView r = Of (*value);
    // The reference set by Of stays valid, because moving the owner transfers the pointer and
    // leaves the value where it is.
    r.owned = std::move (value);
    return r;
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
        // An owned value is handed over without a copy, so the view must not be read afterwards; a
        // value living elsewhere is cloned.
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
