#pragma once
// The built-in property definitions of the property system, in a fixed order. Every
// combination of collection, value and measure type that the editor tells apart has at
// least one of them.
#include "base/Containers.hpp"
#include "model/PropertyDefinition.hpp"

namespace Property {

const Tavi::Array<ConstSharedPtr<PropertyDefinition>>& GetBuiltInPropertyDefinitions ();
// Null for a GUID that is no built-in definition.
ConstSharedPtr<PropertyDefinition> FindBuiltInPropertyDefinition (const Guid& guid);

// Keys of the renovation status enumeration.
enum RenovationStatus : Int32 { ExistingRenovationStatus = 1, DemolishedRenovationStatus = 2, NewRenovationStatus = 3 };
// The top link story value of an element without a top link.
constexpr Int32 NotLinkedStoryValue = -31001;

// The 22-character IFC form of a GUID.
Tavi::UniString ToIfcGlobalId (const Guid& guid);

}  // namespace Property
