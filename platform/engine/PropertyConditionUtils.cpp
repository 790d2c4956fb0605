/*
 * Derives the operators a property offers from its collection, value type and measure, and uses
 * that list when it builds a default condition. The first operator in the list becomes the
 * default, so the order in which the lists are written matters. Separately, it decides which
 * properties an environment may use, and it rewrites the tree of a criterion expression in place
 * into an and-root over composites. The functions keep no state between calls.
 */
#include "engine/PropertyConditionUtils.hpp"

#include <typeinfo>

namespace MirelEF {

using Property::PropertyDefinition;
using Tavi::Array;
using Tavi::Owner;

namespace {

// Decides whether integer and real properties also get the ordering operators. A measure not
// listed here falls to the default and can only be tested for equality, so a new numeric measure
// has to be added to the list.
bool IsNumericMeasure (Property::MeasureType measure)
{
    switch (measure) {
        case Property::MeasureDefault:
        case Property::MeasureAngle:
        case Property::MeasureLength:
        case Property::MeasureArea:
        case Property::MeasureVolume:
        case Property::MeasureInteger:
        case Property::MeasureHomeStory:
        case Property::MeasureAbsoluteTopLinkStory:
        case Property::MeasureRelativeTopLinkStory:
        case Property::MeasureLeading:
        case Property::MeasureFontSize:
        case Property::MeasureHomeStoryNumber:
        case Property::MeasureForce:
        case Property::MeasureMoment:
        case Property::MeasureLinearForce:
        case Property::MeasureLinearMoment:
        case Property::MeasureAreaForce:
            return true;
        default:
            return false;
    }
}

}  // namespace

Array<CriteriaOperatorEnum> PropertyConditionUtils::GetAcceptedOperators (Property::CollectionType collection,
                                                                          Property::ValueType valueType,
                                                                          Property::MeasureType measure, bool multiValue,
                                                                          bool isCustomProperty)
{
    Array<CriteriaOperatorEnum> result;
    // The collection type is decided before the value type, so a list of numbers gets the two
    // containment operators and no ordering ones. The multiple-choice flag counts only for
    // enumerations.
    if (collection == Property::ListCollectionType || (collection == Property::EnumerationCollectionType && multiValue)) {
        result = { Contains, DoesNotContain };
    } else if (collection == Property::EnumerationCollectionType) {
        result = { Equal, NotEqual };
    } else if (collection == Property::SingleValueCollectionType) {
        switch (valueType) {
            case Property::BoolValueType:
            case Property::GuidValueType:
                result = { Equal, NotEqual };
                break;
            case Property::StringValueType:
                result = { Contains, DoesNotContain, BeginsWith, EndsWith, Equal, NotEqual };
                if (measure == Property::MeasureIFCIdentifier) {
                    result.Push (HasValue);
                    result.Push (HasNoValue);
                }
                break;
            case Property::IntegerValueType:
            case Property::RealValueType:
                if (IsNumericMeasure (measure))
                    result = { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
                else
                    result = { Equal, NotEqual };
                break;
            default:
                break;
        }
    }
    // An empty list stays empty even for a custom property, because CreateDefaultWithPropertyValue
    // reads it as "no condition possible". The Contains checks prevent duplicates: a custom text
    // goes from 6 operators to 8, while a custom IFC identifier already has its 8 and gains none.
    if (isCustomProperty && !result.IsEmpty ()) {
        if (!result.Contains (HasValue))
            result.Push (HasValue);
        if (!result.Contains (HasNoValue))
            result.Push (HasNoValue);
    }
    return result;
}

// The condition keeps the property's types but not whether it is custom, so the caller has to
// supply that.
Array<CriteriaOperatorEnum> PropertyConditionUtils::GetAcceptedOperators (const PropertyCondition& condition, bool isCustomProperty)
{
    return GetAcceptedOperators (condition.GetCollectionType (), condition.GetValueType (), condition.GetMeasureType (),
                                 condition.HasMultiValue (), isCustomProperty);
}

bool PropertyConditionUtils::IsCriteriaOperatorNeedsValueForEvaluation (CriteriaOperatorEnum op)
{
    return op != HasValue && op != HasNoValue;
}

Owner<PropertyCondition> PropertyConditionFactory::Create (const PropertyDefinition& definition, CriteriaOperatorEnum op,
                                                           const Tavi::DynamicValue& value)
{
    // An undefined value passes without a type check. The operator is not compared with the
    // accepted ones here.
    if (!value.IsUndefined () && !definition.CanTakeValue (value))
        return nullptr;
    return Tavi::NewOwner<PropertyCondition> (definition, op, value);
}

Owner<PropertyCondition> PropertyConditionFactory::CreateDefaultWithPropertyValue (const PropertyDefinition& definition,
                                                                                   Owner<Tavi::DynamicValue> value)
{
    const Array<CriteriaOperatorEnum> operators = PropertyConditionUtils::GetAcceptedOperators (
        definition.GetCollectionType (), definition.GetValueType (), definition.GetMeasureType (), definition.HasMultiValue (),
        definition.IsCustom ());
    if (operators.IsEmpty ())
        return nullptr;
    // The null test must come first, since the other tests dereference the value. A value that
    // does not fit is replaced rather than refused, so from here on the value is not expected to
    // be null.
    if (value == nullptr || (!value->IsUndefined () && !definition.CanTakeValue (*value)))
        value = definition.CreateUndefinedValue ();
    return Tavi::NewOwner<PropertyCondition> (definition, operators.GetFirst (), *value);
}

bool PropertyUsesOnlyAllowedTechnologies (const PropertyDefinition& definition, CriteriaEnvironmentType type)
{
    // Relies on the numeric order of the enumerators: types below the first or above the last
    // override environment have no restriction, and neither does CriteriaEnvironmentType7 between
    // them.
    if (type < VisualOverrideEnvironment || type == CriteriaEnvironmentType7 || type > FloorPlanDisplayOverrideEnvironment)
        return true;
    if (definition.IsApproximatelyCalculated ())
        return false;
    return !(type == CollisionDetectionEnvironment && definition.IsDynamicBuiltIn ());
}

bool CheckExpressionElemTypesInSubElemEditMode (const CriterionExpression& expression, const Tavi::Guid& subElemEditMode)
{
    return expression.IsSupportedSubElemEditMode (subElemEditMode);
}

void ConvertOneCriterionExpressionOld2New (CriterionExpression& expression, const Tavi::ConstRef<PRJ::Project>&,
                                           ExpressionRefreshMode, CriteriaEnvironmentType)
{
    CompositeCriterion* root = expression.GetCriterion ();
    if (root == nullptr)
        return;
    // What the current editor stores, an and-root of composites none of which is an empty
    // and, converts to itself.
    if (root->GetOperatorType () == CompositeCriterion::And) {
        // An empty and-root has nothing to disprove this and is left alone. An empty and-composite
        // among the children clears it, so that the rebuild below can drop it.
        bool unchanged = true;
        for (Tavi::USize i = 0; i < root->GetSize () && unchanged; ++i) {
            const ICriterion* child = root->GetCriterion (i);
            // The exact class first: a type compare is cheaper than a cast that searches.
            const auto* composite = child != nullptr && typeid (*child) == typeid (CompositeCriterion)
                                        ? static_cast<const CompositeCriterion*> (child)
                                        : dynamic_cast<const CompositeCriterion*> (child);
            unchanged = composite != nullptr && (!composite->IsEmpty () || composite->GetOperatorType () != CompositeCriterion::And);
        }
        if (unchanged)
            return;
    }
    // Taken from the back: removing the first child each time would move all the others.
    Tavi::Array<Owner<ICriterion>> children;
    children.resize (root->GetSize ());
    // The index is unsigned, so it is tested before it is decremented: with 3 children it visits
    // 2, 1, 0, and with none the body never runs. Each child returns to its old index, which
    // preserves the order.
    for (Tavi::USize i = root->GetSize (); i-- > 0;)
        children[i] = root->RemoveCriterion (i);
    // Must be read before the root is switched to And, or the or-case below could no longer be
    // recognised.
    const Int32 rootType = root->GetOperatorType ();
    root->SetOperatorType (CompositeCriterion::And);

    // The converted expression matches what the old one matched. An or-root becomes the one
    // or-composite under the new and-root; under an and-root, runs of bare criteria become
    // and-composites. Empty composites that cannot change the result are dropped.
    if (rootType == CompositeCriterion::Or) {
        auto anyOf = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::Or);
        for (Owner<ICriterion>& child : children) {
            const auto* composite = dynamic_cast<const CompositeCriterion*> (child.get ());
            // Only an empty or-composite is neutral inside an or; an empty and-composite is kept.
            if (composite == nullptr || !composite->IsEmpty () || composite->GetOperatorType () != CompositeCriterion::Or)
                anyOf->AddCriterion (std::move (child));
        }
        // Added even when nothing was put into it, so an empty or-root does not turn into an empty
        // and-root. Converting the result again changes nothing, as the root then holds one
        // or-composite.
        root->AddCriterion (std::move (anyOf));
        return;
    }
    // Collects neighbouring bare criteria until a composite ends the group. Children a, b, C, d,
    // where C is a composite, become and(a, b), C, and(d).
    Owner<CompositeCriterion> run;
    for (Owner<ICriterion>& child : children) {
        if (auto* composite = dynamic_cast<CompositeCriterion*> (child.get ())) {
            // The group goes in before the composite to keep the original order. This also happens
            // when the composite is an empty and that is then dropped, so a, and(), b gives
            // and(a), and(b). The run must be null after the move, so that the next bare criterion
            // starts a new group.
            if (run != nullptr)
                root->AddCriterion (std::move (run));
            if (!composite->IsEmpty () || composite->GetOperatorType () != CompositeCriterion::And)
                root->AddCriterion (std::move (child));
        } else {
            if (run == nullptr)
                run = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
            run->AddCriterion (std::move (child));
        }
    }
    // Bare criteria at the end have no composite after them to close their group; without this
    // step they would be lost.
    if (run != nullptr)
        root->AddCriterion (std::move (run));
}

}  // namespace MirelEF
