#pragma once
// Property groups: the built-in groups in their default order, and custom groups that a
// project defines.
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "model/BuiltInPropertyIds.hpp"

namespace Property {

struct PropertyGroup {
    Guid            guid;
    Tavi::UniString name;
};

// The built-in groups in the property system's default order.
const Tavi::Array<PropertyGroup>& GetBuiltInPropertyGroups ();
const PropertyGroup* FindBuiltInPropertyGroup (const Guid& groupGuid);
const Guid& GetClassificationBuiltInPropertyGroupGuid ();

}  // namespace Property
