/*
 * Holds the single table of sub-groups, built on the first call, and two linear lookups that
 * return pointers into it; nothing here changes the table, so those pointers stay valid.
 */
#include "model/ElemSubGroups.hpp"

#include "model/ElemClasses.hpp"

namespace EDB {

const Tavi::Array<ElemSubGroup>& GetElemSubGroups ()
{
    static const Tavi::Array<ElemSubGroup> all {
        ElemSubGroup { FreeShapeFaceSubGroupId, FreeShapeFaceSubGroupGuid, MirelElem::FreeShape::GetClassInfo ().GetBaseElemType (), "Face" },
        ElemSubGroup { FreeShapeEdgeSubGroupId, FreeShapeEdgeSubGroupGuid, MirelElem::FreeShape::GetClassInfo ().GetBaseElemType (), "Edge" },
    };
    return all;
}

const ElemSubGroup* FindElemSubGroup (const MirelElem::ElemType& elemType, Int32 subGroupId)
{
    // Compares the class GUID alone, so an element type with a nonzero variation still finds its
    // base type's sub-groups.
    for (const ElemSubGroup& g : GetElemSubGroups ())
        if (g.id == subGroupId && g.elemType.GetClassGuid () == elemType.GetClassGuid ())
            return &g;
    return nullptr;
}

const ElemSubGroup* FindElemSubGroupByGuid (const Tavi::Guid& guid)
{
    for (const ElemSubGroup& g : GetElemSubGroups ())
        if (g.guid == guid)
            return &g;
    return nullptr;
}

}  // namespace EDB
