#pragma once
// A value of a class derived from a base value class: an element cannot keep it in place, so
// it goes the way of every other class (cloned onto the heap) and must come back as itself.
#include "base/DynamicValue.hpp"

namespace TestSupport {

class TaggedText : public Tavi::StringValue {
public:
    using Tavi::StringValue::StringValue;
    Tavi::Owner<Tavi::DynamicValue> Clone () const override { return Tavi::Owner<Tavi::DynamicValue> (new TaggedText (*this)); }
};

}  // namespace TestSupport
