#pragma once
// Binary and XML forms of a dynamic value: its kind, whether it is defined, and the value
// (a string list as its count and items). XML: "ValueKind", "Defined", then "Value" (or
// "Count" and one "Item" per string).
#include "base/DynamicValue.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"

namespace MirelEF {

Tavi::GSErrCode WriteDynamicValue (Tavi::MemoryOChannel& oc, const Tavi::DynamicValue& value);
// Tavi::ErrBadFormat for an unknown kind; value is left unchanged on failure.
Tavi::GSErrCode ReadDynamicValue (Tavi::MemoryIChannel& ic, Tavi::Owner<Tavi::DynamicValue>& value);
Tavi::GSErrCode WriteDynamicValueXML (Tavi::XMLOChannel& oc, const Tavi::DynamicValue& value);
Tavi::GSErrCode ReadDynamicValueXML (Tavi::XMLIChannel& ic, Tavi::Owner<Tavi::DynamicValue>& value);

// An undefined value of a kind.
Tavi::Owner<Tavi::DynamicValue> CreateUndefinedValue (Tavi::DynamicValue::Kind kind);

}  // namespace MirelEF
