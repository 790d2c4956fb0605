#pragma once
// Element sub-groups: the parts of an element that can be picked and filtered on their own
// (the faces and edges of a free shape). An element part names one by its 32-bit id; -1
// means the whole element.
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "model/ElemType.hpp"

namespace EDB {

using Tavi::Int32;

constexpr Int32 NoSubGroupId = -1;

struct ElemSubGroup {
    Int32              id = NoSubGroupId;
    Tavi::Guid         guid;
    MirelElem::ElemType elemType;
    Tavi::UniString    name;
};

inline const Tavi::Guid FreeShapeFaceSubGroupGuid ("{85771C82-8036-4DAC-AF9E-B9B5C81308AB}");
inline const Tavi::Guid FreeShapeEdgeSubGroupGuid ("{1AF09AFF-F007-459B-A3BA-E681BC15FA7F}");
constexpr Int32 FreeShapeFaceSubGroupId = 1;
constexpr Int32 FreeShapeEdgeSubGroupId = 2;

// The built-in sub-groups, in a fixed order.
const Tavi::Array<ElemSubGroup>& GetElemSubGroups ();
// Null when the element type has no sub-group with that id.
const ElemSubGroup* FindElemSubGroup (const MirelElem::ElemType& elemType, Int32 subGroupId);
const ElemSubGroup* FindElemSubGroupByGuid (const Tavi::Guid& guid);

}  // namespace EDB
