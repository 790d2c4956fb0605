#pragma once
// Which built-in properties criteria may use, for a set of element types and an
// environment. A built-in property is offered
//   for all element types         when it applies to every element (no availability
//                                 restriction);
//   for drawing / model elements  when it applies to at least one such class;
//   for chosen tools              when it applies to at least one of their classes;
// and only when the environment may use it (PropertyUsesOnlyAllowedTechnologies).
// Obsolete definitions and those handled the non-GUID way are not in the registry.
#include "base/Containers.hpp"
#include "model/CriteriaEnvironment.hpp"
#include "model/PropertyDefinition.hpp"

namespace MirelEF {

class BuiltInPropertyRegistry {
public:
    // Which element types a query without tools means.
    enum ElemTypeSet : Tavi::Int32 { AllElemTypes = 0, DrawingElemTypes = 1, ModelElemTypes = 2 };

    // Over the built-in definitions of the property system.
    static const BuiltInPropertyRegistry& GetInstance ();

    explicit BuiltInPropertyRegistry (const Tavi::Array<Property::ConstSharedPtr<Property::PropertyDefinition>>& definitions);

    bool Contains (const Tavi::Guid& propertyGuid) const;
    bool Contains (const Property::PropertyDefinition& definition) const { return Contains (definition.GetGuid ()); }

    bool IsUsable (const Tavi::Guid& propertyGuid, CriteriaEnvironmentType type, ElemTypeSet elemTypes) const;
    bool IsUsable (const Tavi::Guid& propertyGuid, const Tavi::Array<Property::ClassId>& classIds, CriteriaEnvironmentType type) const;

private:
    const Property::PropertyDefinition* Find (const Tavi::Guid& propertyGuid) const;

    Tavi::HashTable<Tavi::Guid, Property::ConstSharedPtr<Property::PropertyDefinition>> definitions;
};

}  // namespace MirelEF
