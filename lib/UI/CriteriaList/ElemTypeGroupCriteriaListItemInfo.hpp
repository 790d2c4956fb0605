#pragma once
// Element type groups that the host registers: a group GUID names a set of choices (its
// item names) and knows how to build and read the criterion of a choice.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/Forward.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace OrvanUserInterface::CriteriaSetEditor {

class IElemTypeGroupCriteriaListItemInfo {
public:
    virtual ~IElemTypeGroupCriteriaListItemInfo ();

    virtual Tavi::UniString GetName () const = 0;
    virtual Tavi::Array<Tavi::UniString> GetItemNames () const = 0;
    // A new criterion for the choice at the 0-based index; caller owns; null when the index
    // has no criterion.
    virtual MirelEF::ICriterion* CreateCriterion (MirelEF::CriteriaOperatorEnum op, Tavi::UInt32 itemIndex) const = 0;
    // Whether a criterion of an expression is one of this group's.
    virtual bool AcceptsCriterion (const MirelEF::ICriterion& criterion) const = 0;
    // The choice and operator a criterion this group accepts stands for.
    virtual bool ReadCriterion (const MirelEF::ICriterion& criterion, Tavi::UInt32& itemIndex, MirelEF::CriteriaOperatorEnum& op) const = 0;
    // True where a row of this group must not be removed from the list.
    virtual bool IsRemoveDisabledIn (MirelEF::CriteriaEnvironmentType environmentType) const = 0;
};

// Process-wide: the host registers its groups once.
class ElemTypeGroupCriteriaListItemInfoRegistry {
public:
    static ElemTypeGroupCriteriaListItemInfoRegistry& GetInstance ();

    // The first registration of a GUID wins.
    bool Register (const Tavi::Guid& groupGuid, Tavi::Owner<IElemTypeGroupCriteriaListItemInfo> info);
    void Unregister (const Tavi::Guid& groupGuid);
    const IElemTypeGroupCriteriaListItemInfo* Find (const Tavi::Guid& groupGuid) const;
    // Every group GUID, in registration order.
    Tavi::Array<Tavi::Guid> GetGroupGuids () const;

private:
    Tavi::HashTable<Tavi::Guid, Tavi::Owner<IElemTypeGroupCriteriaListItemInfo>> infos;
};

}  // namespace OrvanUserInterface::CriteriaSetEditor
