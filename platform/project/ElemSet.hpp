#pragma once
// Element sets of a project: the floor plan database and the databases of sections,
// details, worksheets and layouts. Each keeps its elements and the hotlink elements placed
// in it, and a creation stamp that orders sets by age.
#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "model/GeneralElem.hpp"
#include "project/Hotlinks.hpp"

namespace PRJ {

enum class ElemSetKind : Tavi::Int32 { FloorPlan = 0, Section = 1, Elevation = 2, Detail = 3, Worksheet = 4, Layout = 5 };

// "floorplan", "section", ...: the names the project file uses.
const char* ElemSetKindName (ElemSetKind kind);
Tavi::Optional<ElemSetKind> ElemSetKindFromName (const std::string& name);

class ElemSet {
public:
    ElemSet (const Tavi::Guid& guid, ElemSetKind kind, const Tavi::UniString& name, Tavi::UInt64 creationStamp)
        : guid (guid), kind (kind), name (name), creationStamp (creationStamp) {}

    const Tavi::Guid&      GetGuid () const { return guid; }
    ElemSetKind            GetKind () const { return kind; }
    const Tavi::UniString& GetName () const { return name; }
    Tavi::UInt64           GetCreationStamp () const { return creationStamp; }

    bool IsFloorPlan () const { return kind == ElemSetKind::FloorPlan; }
    // Details and worksheets share the host's detail base class.
    bool IsDetailKind () const { return kind == ElemSetKind::Detail || kind == ElemSetKind::Worksheet; }

    const Tavi::Array<Tavi::Ref<EDB::GeneralElem>>& GetElems () const { return elems; }
    const Tavi::Array<Tavi::ConstRef<HotlinkElem>>& GetHotlinkElems () const { return hotlinkElems; }
    bool HasConnectedHotlinkElems () const { return !hotlinkElems.IsEmpty (); }

private:
    friend class Project;
    Tavi::Guid                               guid;
    ElemSetKind                              kind;
    Tavi::UniString                          name;
    Tavi::UInt64                             creationStamp;
    Tavi::Array<Tavi::Ref<EDB::GeneralElem>> elems;
    Tavi::Array<Tavi::ConstRef<HotlinkElem>> hotlinkElems;
};

}  // namespace PRJ
