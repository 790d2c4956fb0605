/*
 * Indexes property definitions by GUID once, at construction, and answers from that table whether
 * a criterion may use a property. Both usability queries look the GUID up first, then check the
 * environment's technologies, and only then availability by element class. An unknown GUID is
 * answered with false, like an unusable one.
 */
#include "engine/BuiltInPropertyRegistry.hpp"

#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/ElemClasses.hpp"

namespace MirelEF {

using Property::PropertyDefinition;

const BuiltInPropertyRegistry& BuiltInPropertyRegistry::GetInstance ()
{
    // Built on the first call, so the property system's definitions are read once and later calls
    // see the same table.
    static const BuiltInPropertyRegistry instance (Property::GetBuiltInPropertyDefinitions ());
    return instance;
}

BuiltInPropertyRegistry::BuiltInPropertyRegistry (const Tavi::Array<Property::ConstSharedPtr<PropertyDefinition>>& all)
{
    for (const auto& definition : all)
        if (definition != nullptr && !definition->IsObsolete () && !definition->IsHandledInNonGuidWay ())
            definitions.Add (definition->GetGuid (), definition);
}

const PropertyDefinition* BuiltInPropertyRegistry::Find (const Tavi::Guid& propertyGuid) const
{
    // The table holds shared pointers and is not changed after construction, so the raw pointer
    // returned stays valid as long as the registry.
    const auto* found = definitions.Find (propertyGuid);
    return found != nullptr ? found->get () : nullptr;
}

bool BuiltInPropertyRegistry::Contains (const Tavi::Guid& propertyGuid) const
{
    return Find (propertyGuid) != nullptr;
}

bool BuiltInPropertyRegistry::IsUsable (const Tavi::Guid& propertyGuid, CriteriaEnvironmentType type, ElemTypeSet elemTypes) const
{
    const PropertyDefinition* definition = Find (propertyGuid);
    if (definition == nullptr || !PropertyUsesOnlyAllowedTechnologies (*definition, type))
        return false;
    if (!definition->HasAvailabilityRestriction ())
        return true;
    // A restricted property does not apply to every element, so it fails here without a look at
    // the classes.
    if (elemTypes == AllElemTypes)
        return false;
    const MirelElem::ElemClassTrait trait = elemTypes == DrawingElemTypes ? MirelElem::DrawingElemTrait : MirelElem::ModelElemTrait;
    for (const MirelElem::ClassInfo* info : MirelElem::GetBuiltInClassInfos ())
        if (info->HasTrait (trait) && definition->IsAvailableFor (Property::OwnerCategory::ElemBased (info->GetClassGuid ())))
            return true;
    return false;
}

bool BuiltInPropertyRegistry::IsUsable (const Tavi::Guid& propertyGuid, const Tavi::Array<Property::ClassId>& classIds,
                                        CriteriaEnvironmentType type) const
{
    const PropertyDefinition* definition = Find (propertyGuid);
    if (definition == nullptr || !PropertyUsesOnlyAllowedTechnologies (*definition, type))
        return false;
    // One matching class is enough; an empty list gives false, even for a property without
    // restriction.
    for (const Property::ClassId& classId : classIds)
        if (definition->IsAvailableFor (Property::OwnerCategory::ElemBased (classId)))
            return true;
    return false;
}

}  // namespace MirelEF
