/*
 * Holds the process-wide table from attribute GUID to criteria row prototype and pop-up group,
 * together with the list of sub-groups. Registrator objects enter a shared list when constructed
 * and leave it when destroyed; RegisterAll walks that list and lets each one fill the table. The
 * tables themselves are not locked, so registration has to be over before other threads read them.
 */
#include "AttributeUIRegistry.hpp"

#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "base/Exceptions.hpp"

namespace MirelEF {

namespace {

Tavi::Array<AttributeUIRegistratorProcess*>& Processes ()
{
    // A function-local static is created by the first call, so a registrator constructed during
    // the static initialisation of another source file finds the array ready.
    static Tavi::Array<AttributeUIRegistratorProcess*> processes;
    return processes;
}

}  // namespace

AttributeUIRegistry& AttributeUIRegistry::GetInstance ()
{
    static AttributeUIRegistry instance;    // one-time initialisation is thread-safe
    return instance;
}

AttributeUIRegistry::AttributeUIRegistry () = default;
AttributeUIRegistry::~AttributeUIRegistry () = default;

void AttributeUIRegistry::RegisterAttributeUI (const Tavi::Guid& attribute, Tavi::Owner<CriteriaSetEditor::SingleCriteriaItem> prototype,
                                               const UIGroupId& groupId)
{
    if (prototype == nullptr)
        return;
    prototype->SetReferredAttributeGuid (attribute);
    if (entries.ContainsKey (attribute))
        return;
    entries.Add (attribute, Entry { std::move (prototype), groupId });
}

const CriteriaSetEditor::SingleCriteriaItem* AttributeUIRegistry::SearchUI (const Tavi::Guid& attribute) const
{
    const Entry* entry = entries.Find (attribute);
    // The entry keeps ownership; the caller only borrows the pointer.
    return entry == nullptr ? nullptr : entry->prototype.get ();
}

const UIGroupId& AttributeUIRegistry::SearchGroupId (const Tavi::Guid& attribute) const
{
    const Entry* entry = entries.Find (attribute);
    if (entry == nullptr)
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "No attribute UI is registered for " + attribute.ToString () + ".");
    return entry->groupId;
}

void AttributeUIRegistry::RegisterSubGroupType (const Tavi::Guid& id, const MirelElem::ElemType& elemType, const Tavi::UniString& name,
                                                const DG::Icon& icon)
{
    // As with prototypes, the first registration wins, so that registering again (a second
    // start-up) does not list a sub-group twice.
    for (const SubGroupInfo& info : subGroups)
        if (info.id == id && info.elemType == elemType)
            return;
    subGroups.Push (SubGroupInfo { id, elemType, name, icon });
}

const AttributeUIRegistry::SubGroupInfo* AttributeUIRegistry::FindSubGroup (const Tavi::Guid& id) const
{
    // Looks at the id alone, while registration compares id and element type. If one id was
    // registered for two element types, the earlier one is returned.
    for (const SubGroupInfo& info : subGroups)
        if (info.id == id)
            return &info;
    return nullptr;
}

AttributeUIRegistratorProcess::AttributeUIRegistratorProcess ()
{
    Processes ().Push (this);
}

// NOTE: processes normally live as long as the module; one that goes away earlier must not
// be called through a dangling pointer, so it leaves the list.
AttributeUIRegistratorProcess::~AttributeUIRegistratorProcess ()
{
    Processes ().DeleteAll (this);
}

const Tavi::Array<AttributeUIRegistratorProcess*>& AttributeUIRegistratorProcess::GetProcesses ()
{
    return Processes ();
}

void AttributeUIRegistratorProcess::RegisterAll ()
{
    AttributeUIRegistry& registry = AttributeUIRegistry::GetInstance ();
    // The loop walks a copy because Register may construct another registrator, which would grow
    // the list during the walk. One added that way is not called in this pass.
    const Tavi::Array<AttributeUIRegistratorProcess*> snapshot = Processes ();
    for (AttributeUIRegistratorProcess* process : snapshot)
        process->Register (registry);
}

}  // namespace MirelEF
