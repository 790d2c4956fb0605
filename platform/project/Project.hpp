#pragma once
// A project: its stories, element sets with their elements, hotlinked modules, the origin
// and IFC data of elements, and the project data. Changes that the user would undo go
// through RequestModification first, as with the host's project.
//
// Index: identity; floors; attribute set; property definitions; element sets and elements; hotlinks; element origin and IFC
// data; project data; modification.
#include "base/Location.hpp"
#include "model/AttributeSet.hpp"
#include "model/FloorStructure.hpp"
#include "model/PropertyQuery.hpp"
#include "project/ElemArena.hpp"
#include "project/ElemIFCData.hpp"
#include "project/ElemIndex.hpp"
#include "project/ElemSet.hpp"
#include "project/ProjectData.hpp"

namespace PRJ {

class Project {
public:
    Project ();
    ~Project ();
    Project (const Project&) = delete;
    Project& operator= (const Project&) = delete;

    // Identity.
    const Tavi::UniString&   GetName () const { return name; }
    void                     SetName (const Tavi::UniString& value) { name = value; }
    const Tavi::IO::Location& GetLocation () const { return location; }
    void                     SetLocation (const Tavi::IO::Location& value) { location = value; }

    // Floors.
    EDB::FloorStructure&       GetFloorStructure () { return floors; }
    const EDB::FloorStructure& GetFloorStructure () const { return floors; }

    // The current attribute set: pens, layers, fills, materials, composites, ...
    ADB::AttributeSet&       GetAttributeSet () { return attributeSet; }
    const ADB::AttributeSet& GetAttributeSet () const { return attributeSet; }

    // The project's own property definitions (custom and dynamic built-in) and groups;
    // queries combine them with the built-in definitions.
    Property::PropertyDefinitionSet&       GetPropertyDefinitions () { return propertyDefinitions; }
    const Property::PropertyDefinitionSet& GetPropertyDefinitions () const { return propertyDefinitions; }
    Property::PropertyQuery                GetPropertyQuery () const { return Property::PropertyQuery (&propertyDefinitions); }

    // Element sets, in creation order; each gets the next creation stamp. Null when the GUID
    // is taken.
    Tavi::Ref<ElemSet> AddElemSet (ElemSetKind kind, const Tavi::UniString& setName, const Tavi::Guid& guid = Tavi::Guid::Generate ());
    const Tavi::Array<Tavi::Ref<ElemSet>>& GetElemSets () const { return elemSets; }
    // The first floor plan set; null when there is none.
    Tavi::ConstRef<ElemSet> GetFloorPlanElemSet () const;
    Tavi::Ref<ElemSet>      FindElemSet (const Tavi::Guid& guid) const;

    // A new element, made in storage the project keeps for its elements (see ElemArena.hpp):
    // for a reader that makes many. It is added with AddElem, like any other element.
    Tavi::Ref<EDB::GeneralElem> MakeElem (const Tavi::Id& id, const MirelElem::ElemType& type);
    // Adds an element to a set of this project. ErrParam for a null or duplicate id, a set of
    // another project, and a floor index the floor structure does not have.
    Tavi::GSErrCode AddElem (ElemSet& set, Tavi::Ref<EDB::GeneralElem> elem);
    // The same without noting the change (EDB::NoteElemChange), for a reader that adds many
    // elements to a project no one evaluates yet and notes the change once when done.
    Tavi::GSErrCode AddElemNotingLater (ElemSet& set, Tavi::Ref<EDB::GeneralElem> elem);
    // Room for count more elements in the project and in the set, for a reader that knows
    // how many come.
    void ReserveElems (ElemSet& set, Tavi::USize count);
    // Whether an element of this id is in the project, without handing out a reference.
    bool                             ContainsElem (const Tavi::Id& id) const;
    // A hint for a reader that will add (or look for) an element of this id soon: the
    // index's slot for it is asked into the cache. Changes nothing.
    void                             PrefetchElem (const Tavi::Id& id) const { elemIndex.Prefetch (id); }
    Tavi::ConstRef<EDB::GeneralElem> FindElem (const Tavi::Id& id) const;
    Tavi::Ref<EDB::GeneralElem>      FindElemForModification (const Tavi::Id& id) const;
    Tavi::ConstRef<ElemSet>          FindElemSetOfElem (const Tavi::Id& id) const;
    Tavi::USize                      GetElemCount () const { return elemIndex.GetSize (); }
    // Every element of every set, sets in creation order.
    template <typename Fn>
    void EnumerateElems (Fn&& fn) const
    {
        for (const Tavi::Ref<ElemSet>& set : elemSets)
            for (const Tavi::Ref<EDB::GeneralElem>& elem : set->GetElems ())
                fn (*set, Tavi::ConstRef<EDB::GeneralElem> (elem));
    }

    // Hotlinks. Nodes and groups are refused (false) with a null or taken id; a group must
    // name a node of this project, and its parent a group of this project. A hotlink element
    // must name a group of this project and a new GUID.
    bool AddHotlinkNode (Tavi::Ref<HotlinkNode> node);
    bool AddHotlinkGroup (Tavi::Ref<HotlinkGroup> group);
    bool AddHotlinkElem (ElemSet& set, Tavi::Ref<HotlinkElem> hotlink);
    Tavi::ConstRef<HotlinkNode>  FindHotlinkNode (const Tavi::Guid& id) const;
    Tavi::ConstRef<HotlinkGroup> FindHotlinkGroup (const Tavi::Guid& id) const;
    const Tavi::Array<Tavi::Ref<HotlinkNode>>&  GetHotlinkNodes () const { return hotlinkNodes; }
    const Tavi::Array<Tavi::Ref<HotlinkGroup>>& GetHotlinkGroups () const { return hotlinkGroups; }
    Tavi::USize GetHotlinkElemCount () const;

    // Where an element comes from: the module instance (hotlink group) it was placed with,
    // and the X-ref source node it was read from. Both refuse an unknown element.
    bool SetElemHotlinkGroup (const Tavi::Id& elem, Tavi::ConstRef<HotlinkGroup> group);
    Tavi::ConstRef<HotlinkGroup> GetElemHotlinkGroup (const Tavi::Id& elem) const;
    bool SetElemXRefSource (const Tavi::Id& elem, const Tavi::Guid& sourceNodeGuid);
    Tavi::Guid GetElemXRefSource (const Tavi::Id& elem) const;

    // IFC data of an element; null when it has none.
    bool               SetElemIFCData (const Tavi::Id& elem, const ElemIFCData& data);
    const ElemIFCData* GetElemIFCData (const Tavi::Id& elem) const { return ifcData.Find (elem); }
    Tavi::USize        GetIFCDataCount () const { return ifcData.GetSize (); }

    // Project data.
    ProjectData&       GetProjectData () { return *projectData; }
    const ProjectData& GetProjectData () const { return *projectData; }

    // Modification: callers ask before changing the project; a read-only project (opened
    // for viewing, or a team project whose data is not reserved) refuses with Error.
    Tavi::GSErrCode RequestModification ();
    bool            IsReadOnly () const { return readOnly; }
    void            SetReadOnly (bool value) { readOnly = value; }
    Tavi::UInt32    GetModificationRequestCount () const { return modificationRequests; }

private:
    Tavi::UniString                      name;
    Tavi::IO::Location                   location;
    EDB::FloorStructure                  floors;
    ADB::AttributeSet                    attributeSet;
    Property::PropertyDefinitionSet      propertyDefinitions;
    Tavi::Array<Tavi::Ref<ElemSet>>      elemSets;
    Tavi::UInt64                         lastCreationStamp = 0;
    ElemIndex                            elemIndex;
    ElemArenaHold                        elemArena;
    Tavi::Array<Tavi::Ref<HotlinkNode>>  hotlinkNodes;
    Tavi::Array<Tavi::Ref<HotlinkGroup>> hotlinkGroups;
    Tavi::HashTable<Tavi::Guid, Tavi::USize> hotlinkNodeIndex;
    Tavi::HashTable<Tavi::Guid, Tavi::USize> hotlinkGroupIndex;
    Tavi::HashSet<Tavi::Guid>            hotlinkElemGuids;
    Tavi::HashTable<Tavi::Id, Tavi::ConstRef<HotlinkGroup>> elemGroups;
    Tavi::HashTable<Tavi::Id, Tavi::Guid>  elemXRefSources;
    Tavi::HashTable<Tavi::Id, ElemIFCData> ifcData;
    Tavi::Owner<ProjectData>             projectData;
    bool                                 readOnly = false;
    Tavi::UInt32                         modificationRequests = 0;
};

}  // namespace PRJ
