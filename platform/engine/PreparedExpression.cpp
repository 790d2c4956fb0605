#include "engine/PreparedExpression.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/ValueTests.hpp"

namespace MirelEF {

using Property::ElemFieldSource;
using Tavi::Int32;

namespace {

bool IsNumberSource (ElemFieldSource::Source source)
{
    return source == ElemFieldSource::Geometry || source == ElemFieldSource::Pen || source == ElemFieldSource::AttributeRef ||
           source == ElemFieldSource::Layer || source == ElemFieldSource::Floor;
}

template <typename T>
bool IsExactly (const ICriterion& criterion)
{
    return typeid (criterion) == typeid (T);
}

}  // namespace

PreparedExpression::PreparedExpression (const CriterionExpression& expression, const IEvaluationSettings& settings)
    : settings (settings), environment (settings.GetPropertyEvaluationEnvironment ())
{
    if (expression.GetCriterion () != nullptr)
        Prepare (*expression.GetCriterion ());
}

PreparedExpression::PreparedExpression (const ICriterion& criterion, const IEvaluationSettings& settings)
    : settings (settings), environment (settings.GetPropertyEvaluationEnvironment ())
{
    Prepare (criterion);
}

void PreparedExpression::Prepare (const ICriterion& criterion)
{
    root = &criterion;
    entry = Compile (criterion, Accept, Reject);
    // The steps were made last first; turn them round so that they lie in the order they run.
    const Int32 last = Int32 (steps.size ()) - 1;
    const auto turn = [last] (Int32 target) { return target >= 0 ? last - target : target; };
    std::reverse (steps.begin (), steps.end ());
    for (Step& step : steps) {
        step.onTrue = turn (step.onTrue);
        step.onFalse = turn (step.onFalse);
    }
    entry = turn (entry);
}

Int32 PreparedExpression::Compile (const ICriterion& criterion, Int32 onTrue, Int32 onFalse)
{
    if (IsExactly<CompositeCriterion> (criterion)) {
        const auto& composite = static_cast<const CompositeCriterion&> (criterion);
        std::vector<std::pair<int, const ICriterion*>> children;
        for (const Tavi::Owner<ICriterion>& child : composite.GetCriteria ())
            children.emplace_back (CostClass (*child), child.get ());
        std::stable_sort (children.begin (), children.end (),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });
        // Neighbouring element type rows become one test: "is" rows joined by or, "is not"
        // rows joined by and (none of the types).
        const bool isOr = composite.GetOperatorType () == CompositeCriterion::Or;
        const Int32 joinable = isOr ? ElemTypeCriterion::Is : ElemTypeCriterion::IsNot;
        struct Item {
            const ICriterion* criterion = nullptr;   // the first row of a group
            std::vector<const CritToolType*> types;   // empty: not a group
        };
        std::vector<Item> items;
        for (const auto& [cost, child] : children) {
            const auto* typeCriterion = dynamic_cast<const ElemTypeCriterion*> (child);
            if (typeCriterion == nullptr || typeCriterion->GetOperator () != joinable) {
                items.push_back ({ child, {} });
                continue;
            }
            if (items.empty () || items.back ().types.empty ())
                items.push_back ({ child, {} });
            items.back ().types.push_back (&typeCriterion->GetTool ());
        }
        // An empty or matches nothing, an empty and everything.
        Int32 next = isOr ? onFalse : onTrue;
        for (auto item = items.rbegin (); item != items.rend (); ++item) {
            if (item->types.size () < 2) {
                next = isOr ? Compile (*item->criterion, onTrue, next) : Compile (*item->criterion, next, onFalse);
                continue;
            }
            Step step;
            step.kind = Kind::ElemTypeAny;
            step.negate = !isOr;
            step.toolsStart = Tavi::UInt32 (tools.size ());
            step.toolCount = Tavi::UInt32 (item->types.size ());
            tools.insert (tools.end (), item->types.begin (), item->types.end ());
            next = isOr ? AddStep (step, onTrue, next) : AddStep (step, next, onFalse);
        }
        return next;
    }
    Step step;
    bool fixedAnswer = false;
    if (!MakeStep (criterion, step, fixedAnswer))
        return fixedAnswer ? onTrue : onFalse;
    return AddStep (step, onTrue, onFalse);
}

Int32 PreparedExpression::AddStep (Step step, Int32 onTrue, Int32 onFalse)
{
    step.onTrue = onTrue;
    step.onFalse = onFalse;
    steps.push_back (step);
    return Int32 (steps.size ()) - 1;
}

int PreparedExpression::CostClass (const ICriterion& criterion)
{
    if (IsExactly<CompositeCriterion> (criterion)) {
        int cost = 0;
        for (const Tavi::Owner<ICriterion>& child : static_cast<const CompositeCriterion&> (criterion).GetCriteria ())
            cost = std::max (cost, CostClass (*child));
        return cost;
    }
    Step step;
    bool fixedAnswer = false;
    if (!MakeStep (criterion, step, fixedAnswer))
        return 0;
    switch (step.kind) {
        case Kind::ElemType:
        case Kind::ElemTypeAny:
        case Kind::GeometryNumber:
        case Kind::PenNumber:
        case Kind::AttributeRefNumber:
        case Kind::LayerNumber:
        case Kind::FloorNumber:
        case Kind::Pen:       return 0;
        case Kind::Criterion: return 2;
        default:              return 1;
    }
}

bool PreparedExpression::MakeStep (const ICriterion& criterion, Step& step, bool& fixedAnswer)
{
    fixedAnswer = false;
    step.subject = &criterion;
    step.kind = Kind::Criterion;

    // Its Evaluate is final, so derived classes answer alike.
    if (const auto* typeCriterion = dynamic_cast<const ElemTypeCriterion*> (&criterion)) {
        if (typeCriterion->GetOperator () != ElemTypeCriterion::Is && typeCriterion->GetOperator () != ElemTypeCriterion::IsNot)
            return false;
        step.kind = Kind::ElemType;
        step.negate = typeCriterion->GetOperator () == ElemTypeCriterion::IsNot;
        step.subject = &typeCriterion->GetTool ();
        return true;
    }

    if (IsExactly<PropertyCriterion> (criterion)) {
        const PropertyCondition* condition = static_cast<const PropertyCriterion&> (criterion).GetCondition ();
        if (condition == nullptr)
            return false;
        // A property the project does not have never matches.
        Property::ConstSharedPtr<Property::PropertyDefinition> definition =
            Property::PropertyQuery (environment.definitions).GetDefinition (condition->GetPropertyGuid ());
        if (definition == nullptr)
            return false;
        if (definition->GetCollectionType () == Property::ListCollectionType)
            return true;
        const ElemFieldSource field = definition->GetElemField ();
        step.subject = condition;
        step.definition = definition.get ();
        step.op = condition->GetOperator ();
        step.fieldSource = field.source;
        step.fieldKind = field.kind;
        if (field.source == ElemFieldSource::None)
            step.kind = Kind::PropertyValue;
        else if (IsNumberSource (field.source) && condition->IsNumberTest ()) {
            switch (field.source) {
                case ElemFieldSource::Geometry:     step.kind = Kind::GeometryNumber; break;
                case ElemFieldSource::Pen:          step.kind = Kind::PenNumber; break;
                case ElemFieldSource::AttributeRef: step.kind = Kind::AttributeRefNumber; break;
                case ElemFieldSource::Layer:        step.kind = Kind::LayerNumber; break;
                default:                            step.kind = Kind::FloorNumber; break;
            }
            step.number = condition->GetValueNumber ();
            step.numberAsRange = ValueTests::MakeNumberRange (step.op, step.number, step.range);
        } else if (field.source == ElemFieldSource::Text && condition->IsTextTest ()) {
            step.kind = Kind::FieldText;
            step.text = condition->GetValueText ();
        } else
            step.kind = Kind::FieldValue;
        definitions.push_back (std::move (definition));
        return true;
    }

    if (IsExactly<IntCriterion> (criterion)) {
        const auto& intCriterion = static_cast<const IntCriterion&> (criterion);
        const IntCondition* condition = intCriterion.GetCondition ();
        if (condition == nullptr)
            return false;
        // Only an attribute that is the same for every element type is resolved here.
        const AttributeRegistry::Entry* found = AttributeRegistry::GetInstance ().FindEntry (intCriterion.GetAttributeGuid ());
        if (found == nullptr || !found->specific.IsEmpty ())
            return true;
        const auto* attribute = dynamic_cast<const IntAttribute*> (found->common.get ());
        if (attribute == nullptr)
            return false;
        step.subject = condition;
        if (typeid (*attribute) == typeid (PenAttribute)) {
            const auto& pen = static_cast<const PenAttribute&> (*attribute);
            step.kind = Kind::Pen;
            step.fieldKind = Tavi::UInt8 (pen.GetPenKind ());
            step.classes = &pen.GetValidClasses ();
        } else {
            step.kind = Kind::IntAttribute;
            step.definition = attribute;
        }
        return true;
    }
    return true;
}

bool PreparedExpression::Evaluate (const IElemDataGetter& elemData) const
{
    const EDB::GeneralElem* elem = elemData.GetElem ();
    if (elem == nullptr)
        return root != nullptr && root->Evaluate (elemData, settings, nullptr);
    return Run (*elem, &elemData);
}

bool PreparedExpression::Run (const EDB::GeneralElem& elem, const IElemDataGetter* elemData) const
{
    using namespace ValueTests;
    // The common tests are written out here so that the loop needs no call per test; Test
    // does every kind.
    const Step* const first = steps.data ();
    Int32 at = entry;
    while (at >= 0) {
        const Step& step = first[at];
        // Conditional branches rather than a jump table: their outcome is better predicted
        // from one element to the next than an indirect jump.
        bool holds = false;
        const Kind kind = step.kind;
        if (kind == Kind::ElemTypeAny) {
            const MirelElem::ElemType& type = elem.GetElemType ();
            const CritToolType* const* tool = tools.data () + step.toolsStart;
            const CritToolType* const* end = tool + step.toolCount;
            while (tool != end && !(*tool)->Covers (type))
                ++tool;
            holds = (tool != end) != step.negate;
        } else if (kind == Kind::FloorNumber) {
            holds = MeetsNumber (step, double (elem.GetFloorIndex ()));
        } else if (kind == Kind::GeometryNumber) {
            // A field the element lacks is read as the property criterion reads it (Test).
            const Tavi::Optional<double> value = elem.GetGeometry (EDB::GeometryKind (step.fieldKind));
            holds = value ? MeetsNumber (step, *value) : Test (step, elem, elemData);
        } else if (kind == Kind::AttributeRefNumber) {
            const Tavi::Optional<Tavi::AttributeIndex> value = elem.GetAttributeRef (EDB::AttributeRefKind (step.fieldKind));
            holds = value ? MeetsNumber (step, double (value->ToInt32 ())) : Test (step, elem, elemData);
        } else if (kind == Kind::Pen) {
            const Tavi::Optional<Int32> pen = elem.GetPen (EDB::PenKind (step.fieldKind));
            holds = pen.has_value () && (step.classes->IsEmpty () || step.classes->Contains (elem.GetElemType ().GetClassGuid ())) &&
                    static_cast<const IntCondition*> (step.subject)->Meets (*pen);
        } else if (kind == Kind::ElemType) {
            holds = static_cast<const CritToolType*> (step.subject)->Covers (elem.GetElemType ()) != step.negate;
        } else
            holds = Test (step, elem, elemData);
        at = holds ? step.onTrue : step.onFalse;
    }
    return at == Accept;
}

bool PreparedExpression::Test (const Step& step, const EDB::GeneralElem& elem, const IElemDataGetter* elemData) const
{
    using namespace ValueTests;
    const auto condition = [&step] { return static_cast<const PropertyCondition*> (step.subject); };
    // What the property criterion does when the element lacks the field.
    const auto fromDefinition = [&] {
        const auto* definition = static_cast<const Property::PropertyDefinition*> (step.definition);
        return condition ()->Meets (definition->GetValueView (ElemDataPropertyOwner (&elem, environment)));
    };
    switch (step.kind) {
        case Kind::ElemType:
            return static_cast<const CritToolType*> (step.subject)->Covers (elem.GetElemType ()) != step.negate;
        case Kind::ElemTypeAny: {
            const auto begin = tools.begin () + step.toolsStart;
            const auto end = begin + step.toolCount;
            const bool any = std::any_of (begin, end, [&elem] (const CritToolType* tool) { return tool->Covers (elem.GetElemType ()); });
            return any != step.negate;
        }
        case Kind::GeometryNumber: {
            const Tavi::Optional<double> value = elem.GetGeometry (EDB::GeometryKind (step.fieldKind));
            return value ? MeetsNumber (step, *value) : fromDefinition ();
        }
        case Kind::PenNumber: {
            const Tavi::Optional<Int32> value = elem.GetPen (EDB::PenKind (step.fieldKind));
            return value ? MeetsNumber (step, double (*value)) : fromDefinition ();
        }
        case Kind::AttributeRefNumber: {
            const Tavi::Optional<Tavi::AttributeIndex> value = elem.GetAttributeRef (EDB::AttributeRefKind (step.fieldKind));
            return value ? MeetsNumber (step, double (value->ToInt32 ())) : fromDefinition ();
        }
        case Kind::LayerNumber: return MeetsNumber (step, double (elem.GetLayer ().ToInt32 ()));
        case Kind::FloorNumber: return MeetsNumber (step, double (elem.GetFloorIndex ()));
        case Kind::FieldText: {
            const Tavi::Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind (step.fieldKind));
            if (text)
                return MeetsText (step.op, text->ToUtf8 (), step.text->ToUtf8 ());
            return fromDefinition ();
        }
        case Kind::FieldValue: {
            const Property::ValueView value =
                Property::ReadElemField (elem, ElemFieldSource { ElemFieldSource::Source (step.fieldSource), step.fieldKind });
            if (value.IsPresent ())
                return condition ()->Meets (value);
            return fromDefinition ();
        }
        case Kind::PropertyValue: return fromDefinition ();
        case Kind::Pen: {
            if (!step.classes->IsEmpty () && !step.classes->Contains (elem.GetElemType ().GetClassGuid ()))
                return false;
            const Tavi::Optional<Int32> pen = elem.GetPen (EDB::PenKind (step.fieldKind));
            return pen.has_value () && static_cast<const IntCondition*> (step.subject)->Meets (*pen);
        }
        case Kind::IntAttribute: {
            const auto* attribute = static_cast<const IntAttribute*> (step.definition);
            return attribute->IsValidForElemType (elem.GetElemType ()) &&
                   attribute->Matches (elem, *static_cast<const IntCondition*> (step.subject), settings, nullptr);
        }
        case Kind::Criterion: break;
    }
    const auto* criterion = static_cast<const ICriterion*> (step.subject);
    if (elemData != nullptr)
        return criterion->Evaluate (*elemData, settings, nullptr);
    return criterion->Evaluate (ElemDataGetter (elem), settings, nullptr);
}

}  // namespace MirelEF
