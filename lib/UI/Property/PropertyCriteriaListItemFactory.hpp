#pragma once
// The handler selection of property criteria: from a property's definition (collection,
// value and measure type, single or multiple choice, a value-selector dialog of the property
// UI) it chooses the row class and the ordered display and edit handlers, or decides that
// the property cannot be a criterion.
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/ListItemHandler.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;
class PropertyCriteriaListItem;

// What the display and the edit handlers of one row share: the pen-control data (the
// pseudo pens the edit side offers) and the text-style mode flag (three or six styles).
struct PropertyRowSharedData {
    PenControlDataRef penControlData;
    TextStyleModeRef  textStyleMode;
};
PropertyRowSharedData CreatePropertyRowSharedData (const ICriteriaSetEditorEnvironment& environment);

// A new row for the condition, caller owns; null when the property cannot be a criterion.
// A property the project does not have gives a row that shows it as missing.
PropertyCriteriaListItem* CreatePropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                          const MirelEF::PropertyCondition& condition,
                                                          MirelEF::CriteriaEnvironmentType environmentType, OnTabItems& onTabItems);
// A new row with the property's default condition; null for an unknown property.
PropertyCriteriaListItem* CreateNewPropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& propertyGuid,
                                                             MirelEF::CriteriaEnvironmentType environmentType, OnTabItems& onTabItems);

// Without shared data the handlers of the array get their own.
DisplayHandlerArray CreateDisplayHandlers (const Property::ConstSharedPtr<Property::PropertyDefinition>& definition,
                                           const ICriteriaSetEditorEnvironment& environment, const PropertyRowSharedData* shared = nullptr);
EditHandlerArray CreateEditHandlers (const Property::ConstSharedPtr<Property::PropertyDefinition>& definition,
                                     const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems,
                                     const PropertyRowSharedData* shared = nullptr);

// The numeric handlers of single real values; empty for a measure outside their table.
Tavi::Ref<DisplayHandler> CreateMeasureDisplayHandler (const Property::Measure& measure);
Tavi::Ref<EditHandler> CreateMeasureEditHandler (const Property::Measure& measure, OnTabItems& onTabItems);

enum class PropertyRowClass { None, Plain, ContainsNameDecorator, IFCId };
// The row class of a definition's types; None when they make no criterion.
PropertyRowClass SelectPropertyRowClass (const Property::PropertyDefinition& definition);

}  // namespace CriteriaSetEditor
