// The property part of the group: which properties its rows may use and which the add
// pop-up offers for the selected element types.
#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/BuiltInPropertyRegistry.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/UIDataQuery.hpp"

namespace CriteriaSetEditor {

using Tavi::Guid;

namespace {

// One fitting class is enough. With classes A and B and a property available for B only, the
// answer is true. An unrestricted property passes even if the list of classes is empty; a
// restricted one then fails.
bool IsAvailableForAnyClass (const Property::PropertyDefinition& definition, const Tavi::Array<Guid>& classIds)
{
    if (!definition.HasAvailabilityRestriction ())
        return true;
    for (const Guid& classId : classIds)
        if (definition.IsAvailableFor (Property::OwnerCategory::ElemBased (classId)))
            return true;
    return false;
}

}  // namespace

bool GroupCriteriaListItem::IsPropertyEnabled (const Guid& property) const
{
    // Kind 0 is a custom property. It is enabled here whatever the selected elements are; its
    // availability is tested only when the add pop-up is filled, so an existing row stays enabled
    // after the selection changes.
    switch (GetPropertyDefinitionKind (environment, property)) {
        case 0:  return true;
        case 1:  return IsBuiltInPropertyEnabled (property);
        case 2:  return IsDynamicBuiltInPropertyEnabled (property);
        default: return false;
    }
}

bool GroupCriteriaListItem::IsBuiltInPropertyEnabled (const Guid& property) const
{
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = CreatePropertyQuery (environment).GetDefinition (property);
    // The definition is null if the query does not know the property, so this test must come
    // before any use of it.
    if (definition == nullptr || !definition->IsBuiltIn ())
        return false;
    // These properties are answered before the registry is asked, and neither the element types
    // nor the environment type plays a part in the result.
    if (definition->IsHandledInNonGuidWay ())
        return Property::AdditionalDataQuery ().IsUsableInContext (*definition, Property::CriteriaUsageContext);
    const MirelEF::BuiltInPropertyRegistry& registry = MirelEF::BuiltInPropertyRegistry::GetInstance ();
    if (!registry.Contains (property))
        return false;
    const MirelEF::CriteriaEnvironmentType type = list.GetCriteriaEnvironmentType ();
    // A composite selection is looked up as a whole category instead of a list of classes. Without
    // one, the switch is left and the classes of the selected tools decide.
    switch (GetCompositeElemType ()) {
        case AllTypes:         return registry.IsUsable (property, type, MirelEF::BuiltInPropertyRegistry::AllElemTypes);
        case ModelElements:    return registry.IsUsable (property, type, MirelEF::BuiltInPropertyRegistry::ModelElemTypes);
        case DrawingElements:  return registry.IsUsable (property, type, MirelEF::BuiltInPropertyRegistry::DrawingElemTypes);
        case NoCompositeType:  break;
    }
    return registry.IsUsable (property, GetSelectedToolClassIDs (), type);
}

bool GroupCriteriaListItem::IsDynamicBuiltInPropertyEnabled (const Guid& property) const
{
    // Dynamic built-in properties come with the project; they follow the same rules as the
    // built-in ones, over the classes of the selected tools.
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = CreatePropertyQuery (environment).GetDefinition (property);
    if (definition == nullptr || !definition->IsDynamicBuiltIn () || definition->IsObsolete ())
        return false;
    // The environment can rule out a property even where the selected classes would have it, so
    // both tests must pass.
    if (!MirelEF::PropertyUsesOnlyAllowedTechnologies (*definition, list.GetCriteriaEnvironmentType ()))
        return false;
    return IsAvailableForAnyClass (*definition, GetSelectedToolClassIDs ());
}

void GroupCriteriaListItem::AddPropertyBasedCriteria ()
{
    // Collected once before the enumeration, since the callback needs the same classes for each
    // custom property.
    const Tavi::Array<Guid> classIds = GetSelectedToolClassIDs ();
    CreatePropertyQuery (environment).EnumerateDefinitions ([&] (const Property::ConstSharedPtr<Property::PropertyDefinition>& definition) {
        // A definition for which no row class exists could not be turned into a row, so it must
        // not be offered.
        if (definition == nullptr || definition->IsObsolete () || SelectPropertyRowClass (*definition) == PropertyRowClass::None)
            return;
        const Guid& property = definition->GetGuid ();
        // IsPropertyEnabled accepts every custom property, which is why the availability test
        // below is still needed for them.
        if (!CheckEnableInSpecialProperties (property) || !IsPropertyEnabled (property))
            return;
        // Custom properties are offered where the selected elements can have them.
        if (definition->IsCustom () && !IsAvailableForAnyClass (*definition, classIds))
            return;
        // The group's guid travels along so that the property is offered under its own group.
        EnableProperty (property, MirelEF::PropertyGroupId (definition->GetGroupGuid ()));
    });
}

}  // namespace CriteriaSetEditor
