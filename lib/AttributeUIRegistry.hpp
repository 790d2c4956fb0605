#pragma once
// Which row represents each engine attribute in the criteria list, and under which group
// of the add pop-up it is listed; plus the sub-groups (sub-element kinds) of element types.
// A process-wide table, filled once at start-up and read afterwards.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "model/ElemType.hpp"
#include "toolkit/Resources.hpp"

namespace CriteriaSetEditor {
class SingleCriteriaItem;
}

namespace MirelEF {

// An id wrapping a Guid, kept apart from other ids by its tag.
template <typename Tag>
class GuidBasedId {
public:
    GuidBasedId () = default;
    explicit GuidBasedId (const Tavi::Guid& guid) : guid (guid) {}
    const Tavi::Guid& GetGuid () const { return guid; }
    bool operator== (const GuidBasedId& other) const = default;

private:
    Tavi::Guid guid;
};

struct PropertyGroupIdTag;
struct NonPropertyBasedGroupIdTag;
struct PropertyItemIdTag;
struct NonPropertyBasedItemIdTag;

using PropertyGroupId = GuidBasedId<PropertyGroupIdTag>;
using NonPropertyBasedGroupId = GuidBasedId<NonPropertyBasedGroupIdTag>;
// A group of the add pop-up: a group of the property selection dialog or one of our own.
using UIGroupId = Tavi::Variant<PropertyGroupId, NonPropertyBasedGroupId>;

using PropertyItemId = GuidBasedId<PropertyItemIdTag>;
using NonPropertyBasedItemId = GuidBasedId<NonPropertyBasedItemIdTag>;
// An entry of the add pop-up: a property (by property GUID) or an attribute (by its GUID).
using CriteriaItemId = Tavi::Variant<PropertyItemId, NonPropertyBasedItemId>;

class AttributeUIRegistry {
public:
    struct SubGroupInfo {
        Tavi::Guid          id;
        MirelElem::ElemType elemType;
        Tavi::UniString     name;
        DG::Icon            icon;
    };

    static AttributeUIRegistry& GetInstance ();

    AttributeUIRegistry ();
    ~AttributeUIRegistry ();
    AttributeUIRegistry (const AttributeUIRegistry&) = delete;
    AttributeUIRegistry& operator= (const AttributeUIRegistry&) = delete;

    // The first registration of a GUID wins; a later prototype for it is destroyed.
    void RegisterAttributeUI (const Tavi::Guid& attribute, Tavi::Owner<CriteriaSetEditor::SingleCriteriaItem> prototype,
                              const UIGroupId& groupId);
    // Null when the GUID has no UI. Prototypes are never handed out: clone them.
    const CriteriaSetEditor::SingleCriteriaItem* SearchUI (const Tavi::Guid& attribute) const;
    // Throws IllegalArgumentException (-50) for a GUID without UI; test with SearchUI first.
    const UIGroupId& SearchGroupId (const Tavi::Guid& attribute) const;

    void RegisterSubGroupType (const Tavi::Guid& id, const MirelElem::ElemType& elemType, const Tavi::UniString& name,
                               const DG::Icon& icon);
    const Tavi::Array<SubGroupInfo>& EnumerateSubGroups () const { return subGroups; }
    const SubGroupInfo* FindSubGroup (const Tavi::Guid& id) const;

private:
    struct Entry {
        Tavi::Owner<CriteriaSetEditor::SingleCriteriaItem> prototype;
        UIGroupId                                          groupId;
    };

    Tavi::HashTable<Tavi::Guid, Entry> entries;
    Tavi::Array<SubGroupInfo>          subGroups;
};

// Other modules add their attribute UIs through these: every process that exists when the
// criteria registry is initialised registers itself, in construction order.
class AttributeUIRegistratorProcess {
public:
    AttributeUIRegistratorProcess ();
    virtual ~AttributeUIRegistratorProcess ();
    virtual void Register (AttributeUIRegistry& registry) = 0;

    // Every live process, in construction order.
    static const Tavi::Array<AttributeUIRegistratorProcess*>& GetProcesses ();
    // Asks every process, in construction order, to register into the singleton.
    static void RegisterAll ();
};

}  // namespace MirelEF

template <typename Tag>
struct std::hash<MirelEF::GuidBasedId<Tag>> {
    std::size_t operator() (const MirelEF::GuidBasedId<Tag>& id) const noexcept { return id.GetGuid ().GenerateHashValue (); }
};
