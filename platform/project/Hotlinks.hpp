#pragma once
// Hotlinked modules: the nodes of the hotlink tree (one per placed module file and floor),
// the groups that placed instances belong to, and the hotlink elements that place them.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"

namespace PRJ {

// Opaque bytes kept with a hotlink's cache (for the sample host: a short UTF-8 note about
// the cached module, such as the source project it came from).
struct HotlinkCacheRawData {
    Tavi::Array<Tavi::UInt8> bytes;

    bool            IsEmpty () const { return bytes.IsEmpty (); }
    Tavi::UniString ToText () const { return Tavi::UniString (std::string (bytes.begin (), bytes.end ())); }
    static HotlinkCacheRawData FromText (const Tavi::UniString& text);
};

// The raw data passed when a node has no additional cache content.
const HotlinkCacheRawData& EmptyHotlinkCacheRawData ();

class HotlinkNode {
public:
    // Kind 0 modules are placed per floor and told apart by name and floor; kind 1 modules
    // by name only.
    enum : Tavi::UInt32 { FloorModule = 0, StandaloneModule = 1 };

    HotlinkNode (const Tavi::Guid& id, const Tavi::UniString& name, Tavi::Int16 floor, Tavi::UInt32 kind)
        : id (id), name (name), floor (floor), kind (kind) {}

    const Tavi::Guid&      GetId () const { return id; }
    const Tavi::UniString& GetName () const { return name; }
    Tavi::Int16            GetFloor () const { return floor; }
    Tavi::UInt32           GetHotlinkKind () const { return kind; }

    const Tavi::UniString& GetReferenceFloorName () const { return referenceFloorName; }
    void                   SetReferenceFloorName (const Tavi::UniString& value) { referenceFloorName = value; }

    // The source node (of the source reference root) the module file comes from.
    const Tavi::Guid& GetSourceGuid () const { return sourceGuid; }
    void              SetSourceGuid (const Tavi::Guid& guid) { sourceGuid = guid; }

    // The cache: null id when the module has not been cached.
    const Tavi::Guid& GetCacheId () const { return cacheId; }
    bool              HasCache () const { return !cacheId.IsNull (); }
    bool              HasAdditionalCacheContent () const { return additionalContent.has_value (); }
    const HotlinkCacheRawData* GetAdditionalCacheContent () const { return additionalContent ? &*additionalContent : nullptr; }
    void SetCache (const Tavi::Guid& id, Tavi::Optional<HotlinkCacheRawData> content);

private:
    Tavi::Guid                          id;
    Tavi::UniString                     name;
    Tavi::Int16                         floor;
    Tavi::UInt32                        kind;
    Tavi::UniString                     referenceFloorName;
    Tavi::Guid                          sourceGuid;
    Tavi::Guid                          cacheId;
    Tavi::Optional<HotlinkCacheRawData> additionalContent;
};

// The group that a placed instance of a module forms. A root group is placed in the project
// itself; a nested group is a module placed inside another module.
class HotlinkGroup {
public:
    HotlinkGroup (const Tavi::Guid& id, Tavi::ConstRef<HotlinkNode> node, Tavi::ConstRef<HotlinkGroup> parent = nullptr)
        : id (id), node (std::move (node)), parent (std::move (parent)) {}

    const Tavi::Guid&                   GetId () const { return id; }
    const Tavi::ConstRef<HotlinkNode>&  GetHotlinkNode () const { return node; }
    const Tavi::ConstRef<HotlinkGroup>& GetParentGroup () const { return parent; }
    bool                                IsRootGroup () const { return parent == nullptr; }

private:
    Tavi::Guid                   id;
    Tavi::ConstRef<HotlinkNode>  node;
    Tavi::ConstRef<HotlinkGroup> parent;
};

// The element that places a module instance.
class HotlinkElem {
public:
    HotlinkElem (const Tavi::Guid& guid, Tavi::ConstRef<HotlinkGroup> group) : guid (guid), group (std::move (group)) {}

    const Tavi::Guid&                   GetGuid () const { return guid; }
    const Tavi::ConstRef<HotlinkGroup>& GetAssociatedGroup () const { return group; }

private:
    Tavi::Guid                   guid;
    Tavi::ConstRef<HotlinkGroup> group;
};

}  // namespace PRJ
