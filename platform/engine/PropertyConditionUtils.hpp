#pragma once
// Helpers around property conditions: the operators a property offers, which operators
// need a value, which properties an environment may use, the condition factory, and the
// checks and conversions applied to whole expressions.
#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PropertyCondition.hpp"

namespace MirelEF {

namespace PropertyConditionUtils {

// Operators offered for a property of these types, the default first:
//   bool, GUID, single-choice enumerations, attribute indices     0, 1
//   numbers and stories                                           0 to 5
//   texts                                                         6, 7, 8, 9, 0, 1
//   IFC identifiers                                               texts' and 10, 11
//   lists and multiple-choice enumerations                        6, 7
// Custom properties may have no value at all: they add 10 and 11.
Tavi::Array<CriteriaOperatorEnum> GetAcceptedOperators (Property::CollectionType collection, Property::ValueType valueType,
                                                        Property::MeasureType measure, bool multiValue, bool isCustomProperty);
// The same for the property types the condition keeps.
Tavi::Array<CriteriaOperatorEnum> GetAcceptedOperators (const PropertyCondition& condition, bool isCustomProperty);

// False for has value (10) and has no value (11), true for every other operator.
bool IsCriteriaOperatorNeedsValueForEvaluation (CriteriaOperatorEnum op);

}  // namespace PropertyConditionUtils

using PropertyConditionUtils::IsCriteriaOperatorNeedsValueForEvaluation;

class PropertyConditionFactory {
public:
    // Null when the value is of no type the property takes.
    static Tavi::Owner<PropertyCondition> Create (const Property::PropertyDefinition& definition, CriteriaOperatorEnum op,
                                                  const Tavi::DynamicValue& value);
    // A condition with the property's first accepted operator and the value (an undefined
    // value of the property's type when there is none or it does not fit). Null when the
    // property offers no operator.
    static Tavi::Owner<PropertyCondition> CreateDefaultWithPropertyValue (const Property::PropertyDefinition& definition,
                                                                         Tavi::Owner<Tavi::DynamicValue> value);
};

// Whether an environment may use the property. Override rules and the other checking
// environments (types 2 to 8) cannot use approximately calculated properties; collision
// detection (3) neither uses dynamic built-in ones.
bool PropertyUsesOnlyAllowedTechnologies (const Property::PropertyDefinition& definition, CriteriaEnvironmentType type);

// Whether every criterion of the expression is allowed in the sub-element edit mode.
bool CheckExpressionElemTypesInSubElemEditMode (const CriterionExpression& expression, const Tavi::Guid& subElemEditMode);

// How much of the expression ConvertOneCriterionExpressionOld2New brings up to date.
enum ExpressionRefreshMode : Int32 {
    RefreshStructure = 0,        // the composite structure only
    RefreshStructureAndTools = 1
};

// Brings an expression read from an older form to the current one (an and-root holding
// composites only) without changing what it matches: an or-root's children go into one
// or-composite; under an and-root, runs of bare criteria are gathered into and-composites.
// Empty composites that do not change the result are dropped. The current form is kept.
void ConvertOneCriterionExpressionOld2New (CriterionExpression& expression, const Tavi::ConstRef<PRJ::Project>& project,
                                           ExpressionRefreshMode refreshMode, CriteriaEnvironmentType type);

}  // namespace MirelEF
