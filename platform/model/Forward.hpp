#pragma once
// Forward declarations of the model layer, for headers that only point to its types.

namespace MirelElem {
class ClassInfo;
class ElemType;
class Tool;
class ToolType;
struct ToolInfo;
class IToolRegistry;
class ToolRegistry;
}  // namespace MirelElem

namespace EDB {
class GeneralElem;
class ElemPartRef;
class SelectionData;
class Selection;
class FloorStructure;
struct Floor;
struct ElemSubGroup;
}  // namespace EDB

namespace ADB {
class Attribute;
class AttributeSet;
class AttributeSetObserver;
class AttributeAccess;
}  // namespace ADB

namespace Property {
class PropertyDefinition;
class PropertyDefinitionSet;
class PropertyQuery;
class PropertyQueryWithAvailability;
class UIDataQuery;
class AdditionalDataQuery;
class ValueDescriptor;
class EnumerationValueDescriptor;
class IPropertyOwner;
class ValueSelectorDialog;
}  // namespace Property
