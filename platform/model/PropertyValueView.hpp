#pragma once
// A property value read without making a dynamic value of it: numbers, flags and indices
// are kept inline; texts, GUIDs and stored values are referenced where they live. A view is
// valid while what it references (the element, the attribute set, the definition's default)
// is unchanged. Values that could only be computed as a new dynamic value are kept owned.
#include "base/DynamicValue.hpp"

namespace Property {

class ValueView {
public:
    using Kind = Tavi::DynamicValue::Kind;

    // No value.
    ValueView () = default;

    static ValueView Integer (Tavi::Int64 v) { ValueView r (Kind::Integer); r.number.i = v; return r; }
    static ValueView Real (double v) { ValueView r (Kind::Real); r.number.d = v; return r; }
    static ValueView Bool (bool v) { ValueView r (Kind::Bool); r.number.b = v; return r; }
    static ValueView Index (Tavi::AttributeIndex v) { ValueView r (Kind::AttributeIndex); r.number.a = v; return r; }
    // The text must outlive the view.
    static ValueView Text (const Tavi::UniString& text) { ValueView r (Kind::String); r.text = &text; return r; }
    // A view of a dynamic value that outlives the view; an undefined one gives an undefined view.
    static ValueView Of (const Tavi::DynamicValue& value);
    static ValueView Owned (Tavi::Owner<Tavi::DynamicValue> value);

    // Whether the view holds something at all (possibly an undefined value of a kind).
    bool IsPresent () const { return state != State::None; }
    // Present and not undefined.
    bool IsDefined () const { return state == State::Inline || state == State::Text || (state == State::Ref && !refUndefined); }
    Kind GetKind () const { return kind; }

    // Defined integers, reals, indices and flags as a number.
    bool ToNumber (double& result) const
    {
        if (state != State::Inline)
            return RefToNumber (result);
        switch (kind) {
            case Kind::Integer:        result = double (number.i); return true;
            case Kind::Real:           result = number.d; return true;
            case Kind::AttributeIndex: result = number.a.ToInt32 (); return true;
            case Kind::Bool:           result = number.b ? 1.0 : 0.0; return true;
            default:                   return false;
        }
    }
    // The text of a defined string; null otherwise.
    const Tavi::UniString* GetText () const { return state == State::Text ? text : RefText (); }
    // The GUID of a defined GUID value; null otherwise.
    const Tavi::Guid* GetGuid () const;
    // The items of a defined string list; null otherwise.
    const std::vector<Tavi::UniString>* GetTextList () const;

    // A dynamic value of the same kind and value; null for no value.
    Tavi::Owner<Tavi::DynamicValue> ToDynamicValue () &&;

private:
    // The values referenced as dynamic values.
    bool RefToNumber (double& result) const;
    const Tavi::UniString* RefText () const;

    enum class State : Tavi::UInt8 { None, Inline, Text, Ref };
    explicit ValueView (Kind kind) : kind (kind), state (kind == Kind::String ? State::Text : State::Inline) {}

    Kind  kind = Kind::String;
    State state = State::None;
    bool  refUndefined = false;
    union {
        Tavi::Int64          i;
        double               d;
        bool                 b;
        Tavi::AttributeIndex a;
    } number { 0 };
    const Tavi::UniString*          text = nullptr;
    const Tavi::DynamicValue*       ref = nullptr;
    Tavi::Owner<Tavi::DynamicValue> owned;
};

// Inline: evaluating criteria over many elements asks for these on every element.
inline ValueView ValueView::Of (const Tavi::DynamicValue& value)
{
    ValueView r;
    r.kind = value.GetKind ();
    r.state = State::Ref;
    r.refUndefined = value.IsUndefined ();
    r.ref = &value;
    return r;
}

inline bool ValueView::RefToNumber (double& result) const
{
    if (state != State::Ref || refUndefined)
        return false;
    switch (kind) {
        case Kind::Integer:        result = double (static_cast<const Tavi::IntValue&> (*ref).GetValue ()); return true;
        case Kind::Real:           result = static_cast<const Tavi::NumValue&> (*ref).GetValue (); return true;
        case Kind::AttributeIndex: result = static_cast<const Tavi::AttributeIndexValue&> (*ref).GetValue ().ToInt32 (); return true;
        case Kind::Bool:           result = static_cast<const Tavi::BoolValue&> (*ref).GetValue () ? 1.0 : 0.0; return true;
        default:                   return false;
    }
}

inline const Tavi::UniString* ValueView::RefText () const
{
    if (kind != Kind::String || state != State::Ref || refUndefined)
        return nullptr;
    return &static_cast<const Tavi::StringValue&> (*ref).GetValue ();
}

}  // namespace Property
