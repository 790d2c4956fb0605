/*
 * Keeps its own copies of attribute objects and answers which one judges an element of a given
 * type. Common and type specific registrations share one entry per attribute GUID, while sub-group
 * registrations sit in separate lists that are scanned when the entry yields nothing. Each
 * successful registration and each clearing raises a generation counter, and the lookup cache at
 * the end compares it before reusing an entry pointer. The type-aware search and the cache choose
 * through the same helper, so they give the same answer.
 */
#include "engine/AttributeRegistry.hpp"

#include "engine/Criterion.hpp"

namespace MirelEF {

using MirelElem::ElemType;
using Tavi::Array;
using Tavi::Guid;

// --- Attributes

IAttribute::~IAttribute () = default;
CommonAttributeBase::~CommonAttributeBase () = default;
AttributeValidityChecker::~AttributeValidityChecker () = default;
IAttributeValidator::~IAttributeValidator () = default;

bool IAttribute::IsElemTypeRegistered (const ElemType& elemType) const
{
    // While registeredGuid is null the answer is false, because registration refuses the null GUID
    // and so no entry has it.
    return AttributeRegistry::GetInstance ().IsElemTypeRegistered (registeredGuid, elemType);
}

void IntAttribute::Reindex (IntCondition& condition, const IAttributeNewIndexTable& table) const
{
    const UInt32 type = GetAttributeType ();
    Int32 newIndex = 0;
    // The condition keeps its old index when the attribute has no attribute type (0) or the table
    // reports no new index.
    if (type != 0 && table.GetNewIndex (type, condition.GetValue (), newIndex))
        condition.SetValue (newIndex);
}

bool IntAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    // Casting the address gives null on a mismatch, where a reference cast would throw. Conditions
    // derived from the class pass too.
    return dynamic_cast<const IntCondition*> (&condition) != nullptr;
}

bool RealAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const IRealCondition*> (&condition) != nullptr;
}

bool StringAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const IStringCondition*> (&condition) != nullptr;
}

bool GuidAttribute::MatchesPart (const EDB::GeneralElem& elem, Int32, const GuidCondition& condition,
                                 const IEvaluationSettings& settings, EvaluationResults* results) const
{
    // The default ignores the sub-group id and judges the whole element, so an attribute that
    // tells parts apart has to override this.
    return Matches (elem, condition, settings, results);
}

bool GuidAttribute::IsCompatibleCondition (const ICondition& condition) const
{
    return dynamic_cast<const GuidCondition*> (&condition) != nullptr;
}

// --- Registry

AttributeRegistry& AttributeRegistry::GetInstance ()
{
    // Built on the first call, so code that registers attributes during static initialisation
    // already finds it constructed.
    static AttributeRegistry instance;
    return instance;
}

Tavi::Owner<IAttribute> AttributeRegistry::Copy (const IAttribute& attribute, const Guid& attributeGuid)
{
    // Only the copy is given the GUID; the caller's object stays untouched and may be destroyed
    // after registration. A null clone is passed on, and the registration functions turn it into
    // Tavi::ErrParam.
    Tavi::Owner<IAttribute> copy (attribute.Clone ());
    if (copy != nullptr)
        copy->registeredGuid = attributeGuid;
    return copy;
}

AttributeRegistry::Entry& AttributeRegistry::GetOrAddEntry (const Guid& attributeGuid)
{
    auto it = entries.find (attributeGuid);
    if (it == entries.end ()) {
        it = entries.emplace (attributeGuid, Entry ()).first;
        it->second.guid = attributeGuid;
    }
    return it->second;
}

GSErrCode AttributeRegistry::RegisterCommonAttribute (const Guid& attributeGuid, const IAttribute& attribute,
                                                      const AttributeAvailability& availability)
{
    if (attributeGuid.IsNull ())
        return Tavi::ErrParam;
    // Copying comes before the entry is created, so a failed clone leaves no empty entry behind.
    Tavi::Owner<IAttribute> copy = Copy (attribute, attributeGuid);
    if (copy == nullptr)
        return Tavi::ErrParam;
    Entry& entry = GetOrAddEntry (attributeGuid);
    // Must be tested before the assignment below. A GUID registered again is then not listed twice
    // and keeps its first place in the order.
    if (entry.common == nullptr)
        commonOrder.Push (attributeGuid);
    // Destroys the attribute held before, so pointers to it from earlier searches become invalid;
    // the raised generation makes caches look again.
    entry.common = std::move (copy);
    entry.availability = availability;
    ++generation;
    return Tavi::NoError;
}

GSErrCode AttributeRegistry::RegisterElemTypeSpecificImplementationToCommonAttribute (const Guid& attributeGuid,
                                                                                      const ElemType& elemType,
                                                                                      const IAttribute& attribute)
{
    if (attributeGuid.IsNull () || !elemType.IsValid ())
        return Tavi::ErrParam;
    Tavi::Owner<IAttribute> copy = Copy (attribute, attributeGuid);
    if (copy == nullptr)
        return Tavi::ErrParam;
    Entry& entry = GetOrAddEntry (attributeGuid);
    if (entry.specific.IsEmpty () && !specificOrder.Contains (attributeGuid))
        specificOrder.Push (attributeGuid);
    // One implementation per exact type: a second registration for the same type replaces the
    // first instead of adding a pair.
    for (auto& [type, existing] : entry.specific) {
        if (type == elemType) {
            existing = std::move (copy);
            ++generation;
            return Tavi::NoError;
        }
    }
    entry.specific.Push ({ elemType, std::move (copy) });
    ++generation;
    return Tavi::NoError;
}

GSErrCode AttributeRegistry::RegisterSubGroupAttribute (const Guid& subGroupGuid, const Guid& attributeGuid,
                                                        const IAttribute& attribute, const AttributeAvailability& availability)
{
    if (attributeGuid.IsNull ())
        return Tavi::ErrParam;
    Tavi::Owner<IAttribute> copy = Copy (attribute, attributeGuid);
    if (copy == nullptr)
        return Tavi::ErrParam;
    // Creates the list on first use. The same attribute GUID may appear under several sub-groups,
    // but once within each. No entry is made, so FindEntry does not see these attributes.
    Array<SubGroupAttribute>& list = subGroups[subGroupGuid];
    for (SubGroupAttribute& existing : list) {
        if (existing.attributeGuid == attributeGuid) {
            existing.attribute = std::move (copy);
            existing.availability = availability;
            ++generation;
            return Tavi::NoError;
        }
    }
    list.Push (SubGroupAttribute { attributeGuid, std::move (copy), availability });
    ++generation;
    return Tavi::NoError;
}

const AttributeRegistry::Entry* AttributeRegistry::FindEntry (const Guid& attributeGuid) const
{
    const auto it = entries.find (attributeGuid);
    return it == entries.end () ? nullptr : &it->second;
}

const IAttribute* AttributeRegistry::SearchAttribute (const Guid& attributeGuid) const
{
    const Entry* entry = FindEntry (attributeGuid);
    // An entry with type specific implementations alone has no common attribute, and the search
    // then goes on to the sub-groups.
    if (entry != nullptr && entry->common != nullptr)
        return entry->common.get ();
    for (const auto& [subGroup, list] : subGroups)
        for (const SubGroupAttribute& item : list)
            if (item.attributeGuid == attributeGuid)
                return item.attribute.get ();
    return nullptr;
}

namespace {

const IAttribute* FindInEntry (const AttributeRegistry::Entry& entry, const ElemType& elemType)
{
    const IAttribute* baseTypeImpl = nullptr;
    for (const auto& [type, attribute] : entry.specific) {
        if (type == elemType)
            return attribute.get ();
        // Only remembered, not returned, since an exact match may follow. With the base type
        // stored first and a variation second, a query for that variation notes the first and
        // returns the second.
        if (type.IsBaseType () && type.GetClassGuid () == elemType.GetClassGuid ())
            baseTypeImpl = attribute.get ();
    }
    return baseTypeImpl != nullptr ? baseTypeImpl : entry.common.get ();
}

}  // namespace

const IAttribute* AttributeRegistry::SearchAttribute (const Guid& attributeGuid, const ElemType& elemType) const
{
    const Entry* entry = FindEntry (attributeGuid);
    if (entry == nullptr)
        return SearchAttribute (attributeGuid);
    const IAttribute* found = FindInEntry (*entry, elemType);
    // Nothing found here means that the entry has no common attribute either, so the fallback can
    // only find a sub-group attribute.
    return found != nullptr ? found : SearchAttribute (attributeGuid);
}

const IAttributeValidator* AttributeRegistry::SearchAttributeValidator (const Guid& attributeGuid) const
{
    // Asks the common or sub-group object, not type specific ones. The cast goes sideways to an
    // unrelated base class, and a null search result stays null.
    return dynamic_cast<const IAttributeValidator*> (SearchAttribute (attributeGuid));
}

const AttributeValidityChecker* AttributeRegistry::SearchAttributeValidityChecker (const Guid& attributeGuid) const
{
    return dynamic_cast<const AttributeValidityChecker*> (SearchAttribute (attributeGuid));
}

const AttributeAvailability* AttributeRegistry::GetAttributeAvailability (const Guid& attributeGuid) const
{
    const Entry* entry = FindEntry (attributeGuid);
    // Without a common attribute the entry's availability is just the default value 1, which
    // nobody registered, so it is not reported.
    if (entry != nullptr && entry->common != nullptr)
        return &entry->availability;
    for (const auto& [subGroup, list] : subGroups)
        for (const SubGroupAttribute& item : list)
            if (item.attributeGuid == attributeGuid)
                return &item.availability;
    return nullptr;
}

Array<Guid> AttributeRegistry::GetCommonAttributeIds () const
{
    return commonOrder;
}

Array<Guid> AttributeRegistry::GetElemTypeSpecificAttributeIds (const ElemType& elemType) const
{
    Array<Guid> result;
    for (const Guid& guid : specificOrder) {
        const Entry* entry = FindEntry (guid);
        // The entry needs no null check: a GUID enters specificOrder only together with its entry,
        // and Clear empties both.
        for (const auto& [type, attribute] : entry->specific) {
            if (type == elemType) {
                result.Push (guid);
                break;
            }
        }
    }
    return result;
}

Array<Guid> AttributeRegistry::GetSubGroupAttributeGuids (const Guid& subGroupGuid) const
{
    Array<Guid> result;
    // Find adds nothing for an unknown sub-group, so the result is simply empty.
    if (const Array<SubGroupAttribute>* list = subGroups.Find (subGroupGuid))
        for (const SubGroupAttribute& item : *list)
            result.Push (item.attributeGuid);
    return result;
}

bool AttributeRegistry::IsElemTypeRegistered (const Guid& attributeGuid, const ElemType& elemType) const
{
    const Entry* entry = FindEntry (attributeGuid);
    if (entry == nullptr)
        return false;
    // A common attribute alone does not count, although the type-aware search would return it.
    for (const auto& [type, attribute] : entry->specific)
        if (type == elemType || (type.IsBaseType () && type.GetClassGuid () == elemType.GetClassGuid ()))
            return true;
    return false;
}

void AttributeRegistry::Clear ()
{
    entries.clear ();
    commonOrder.Clear ();
    specificOrder.Clear ();
    subGroups.Clear ();
    // Raised, not reset to 1, so that caches holding pointers to the destroyed entries notice: one
    // filled at generation 7 now meets 8.
    ++generation;
}

// --- Cached lookup

const IAttribute* AttributeLookupCache::Find (const Guid& attributeGuid, const ElemType& elemType) const
{
    const AttributeRegistry& registry = AttributeRegistry::GetInstance ();
    // The cache starts at generation 0 and the registry at 1, so the first call always looks up.
    // The entry is cached rather than the attribute, because the choice still depends on each
    // element's type.
    if (generation != registry.GetGeneration () || cachedGuid != attributeGuid) {
        entry = registry.FindEntry (attributeGuid);
        generation = registry.GetGeneration ();
        cachedGuid = attributeGuid;
    }
    // A null entry is cached too, but sub-group attributes are still searched for on every call.
    if (entry == nullptr)
        return registry.SearchAttribute (attributeGuid);
    // Such an entry always has a common attribute, since entries are created only when one of the
    // two kinds is stored.
    if (entry->specific.IsEmpty ())
        return entry->common.get ();
    const IAttribute* found = FindInEntry (*entry, elemType);
    return found != nullptr ? found : registry.SearchAttribute (attributeGuid);
}

}  // namespace MirelEF
