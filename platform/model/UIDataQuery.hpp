#pragma once
// User-interface data of the property system: value-selector dialogs that the property UI
// offers for some definitions, and the approximate-calculation data of definitions.
#include <functional>

#include "base/Containers.hpp"
#include "model/PropertyDefinition.hpp"

namespace Property {

// A dialog that lets the user choose a value for a property.
class ValueSelectorDialog {
public:
    virtual ~ValueSelectorDialog ();
    // Runs the dialog starting from the current value; true when the user confirmed.
    virtual bool Invoke (const DynamicValue& currentValue) = 0;
    // The value chosen in the last confirmed run; null before one.
    virtual Owner<DynamicValue> GetResult () const = 0;
};

// What a dialog may need from the layers above (the project, the view setting).
struct ValueSelectorContext {
    Tavi::GenericAny project;
    Tavi::GenericAny viewSetting;
};

class UIDataQuery {
public:
    using DialogFactory = std::function<Owner<ValueSelectorDialog> (const PropertyDefinition&, const ValueSelectorContext&)>;

    // A dialog for one property; registering again replaces the factory.
    void RegisterValueSelectorDialog (const Guid& propertyGuid, DialogFactory factory);
    void UnregisterValueSelectorDialog (const Guid& propertyGuid) { factories.Delete (propertyGuid); }

    bool HasValueSelectorDialog (const PropertyDefinition& definition) const;
    // Null when the property has no dialog, or the factory gives none.
    Owner<ValueSelectorDialog> GetValueSelectorDialog (const PropertyDefinition& definition,
                                                       const ValueSelectorContext& context = {}) const;

private:
    Tavi::HashTable<Guid, DialogFactory> factories;
};

class AdditionalDataQuery {
public:
    // The classes whose geometry is computed approximately: walls, slabs, roofs, shells,
    // meshes, free shapes, beams and columns.
    AdditionalDataQuery ();

    bool IsApproximatelyCalculating (const PropertyDefinition& definition) const
    {
        return definition.IsApproximatelyCalculated ();
    }
    const Tavi::HashSet<ClassId>& GetClassIdsAffectedByApproximateCalculation () const { return affectedClassIds; }
    void SetClassIdsAffectedByApproximateCalculation (Tavi::HashSet<ClassId> classIds) { affectedClassIds = std::move (classIds); }

    // Whether a definition handled the non-GUID way may be used in a context; definitions
    // handled by GUID always may.
    bool IsUsableInContext (const PropertyDefinition& definition, UsageContext context) const
    {
        return definition.IsUsableInContext (context);
    }

private:
    Tavi::HashSet<ClassId> affectedClassIds;
};

}  // namespace Property
