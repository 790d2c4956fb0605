#include "engine/PreparedExpression.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <typeinfo>

#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/EvaluationPool.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/SimpleConditions.hpp"
#include "engine/ValueTests.hpp"
#include "model/AttributeSet.hpp"
#include "model/Attributes.hpp"

namespace MirelEF {

using Property::ElemFieldSource;
using Tavi::Int32;
using Tavi::UInt8;
using Tavi::USize;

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

// The operator of property conditions for a text condition's operation type; false for an
// operation type that matches nothing.
bool TextOperator (Int32 operationType, CriteriaOperatorEnum& op)
{
    switch (operationType) {
        case StringSimpleCondition::Contains:       op = Contains; return true;
        case StringSimpleCondition::BeginsWith:     op = BeginsWith; return true;
        case StringSimpleCondition::EndsWith:       op = EndsWith; return true;
        case StringSimpleCondition::Equal:          op = Equal; return true;
        case StringSimpleCondition::NotEqual:       op = NotEqual; return true;
        case StringSimpleCondition::DoesNotContain: op = DoesNotContain; return true;
        default:                                    return false;
    }
}

// Attribute tables stop at this many entries; larger indices ask the definition.
constexpr Int32 MaxTableSize = 1 << 16;

constexpr USize DefaultChunkSize = 4096;


}  // namespace

PreparedExpression::ClassSet::ClassSet (USize count)
{
    USize size = 4;
    while (size < 2 * count)
        size *= 2;
    mask = size - 1;
    words.assign (2 * size, 0);
}

USize PreparedExpression::ClassSet::Insert (const Tavi::Guid& guid)
{
    Tavi::UInt64 key[2];
    Words (guid, key);
    if ((key[0] | key[1]) == 0)
        return None;
    USize slot = Slot (key, mask);
    while ((words[2 * slot] | words[2 * slot + 1]) != 0 && !(words[2 * slot] == key[0] && words[2 * slot + 1] == key[1]))
        slot = (slot + 1) & mask;
    words[2 * slot] = key[0];
    words[2 * slot + 1] = key[1];
    return slot;
}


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

PreparedExpression::~PreparedExpression () = default;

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
    ownState.valueHints.assign (valueHintCount, 0);
    // Every thread but the caller's runs copies of the criteria that run by themselves.
    for (const ICriterion* c : runByThemselves) {
        const Tavi::Owner<ICriterion> copy (c->Clone ());
        const ICriterion* copied = copy.get ();
        threadSafe = threadSafe && copied != nullptr && typeid (*copied) == typeid (*c);
    }
}

PreparedExpression::RunState PreparedExpression::MakeRunState () const
{
    RunState state;
    state.valueHints.assign (valueHintCount, 0);
    for (const ICriterion* c : runByThemselves)
        state.criteria.emplace_back (c->Clone ());
    return state;
}

Int32 PreparedExpression::Compile (const ICriterion& criterion, Int32 onTrue, Int32 onFalse)
{
    if (IsExactly<CompositeCriterion> (criterion)) {
        const auto& composite = static_cast<const CompositeCriterion&> (criterion);
        std::vector<std::pair<int, const ICriterion*>> children;
        for (const Tavi::Owner<ICriterion>& child : composite.GetCriteria ())
            children.emplace_back (CostClass (*child), child.get ());
        std::stable_sort (children.begin (), children.end (), [] (const auto& a, const auto& b) { return a.first < b.first; });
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
            TypeSet set;
            set.classes = ClassSet (item->types.size ());
            set.wholeClass.assign (set.classes.mask + 1, 0);
            for (const CritToolType* tool : item->types) {
                if (tool->IsEmpty ()) {
                    set.everything = true;
                    continue;
                }
                const USize slot = set.classes.Insert (tool->GetElemType ().GetClassGuid ());
                if (tool->GetElemType ().IsBaseType ())
                    set.wholeClass[slot] = 1;
                else
                    set.variations.emplace_back (slot, tool->GetElemType ().GetVariation ());
            }
            step.slot = Tavi::UInt32 (typeSets.size ());
            typeSets.push_back (std::move (set));
            next = isOr ? AddStep (step, onTrue, next) : AddStep (step, next, onFalse);
        }
        return next;
    }
    Step step;
    bool fixedAnswer = false;
    if (!MakeStep (criterion, step, fixedAnswer, false))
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
    if (!MakeStep (criterion, step, fixedAnswer, true))
        return 0;
    switch (step.kind) {
        case Kind::ElemType:
        case Kind::ElemTypeAny:
        case Kind::GeometryNumber:
        case Kind::PenNumber:
        case Kind::AttributeRefNumber:
        case Kind::LayerNumber:
        case Kind::FloorNumber:
        case Kind::AttributeTable:
        case Kind::Pen:            return 0;
        case Kind::FieldText:
        case Kind::StoredValue:    return 1;
        case Kind::ContentText:    return step.folded ? 2 : 1;
        case Kind::FieldValue:     return 2;
        case Kind::PropertyValue:
        case Kind::IntAttribute:   return 3;
        case Kind::Criterion:      return 4;
    }
    return 4;
}

bool PreparedExpression::MakeStep (const ICriterion& criterion, Step& step, bool& fixedAnswer, bool dry)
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
        return MakePropertyStep (criterion, *condition, step, dry);
    }

    if (IsExactly<StringCriterion> (criterion))
        return MakeStringStep (criterion, step, dry);

    if (IsExactly<IntCriterion> (criterion)) {
        const auto& intCriterion = static_cast<const IntCriterion&> (criterion);
        const IntCondition* condition = intCriterion.GetCondition ();
        if (condition == nullptr)
            return false;
        // Only an attribute that is the same for every element type is resolved here.
        const AttributeRegistry::Entry* found = AttributeRegistry::GetInstance ().FindEntry (intCriterion.GetAttributeGuid ());
        if (found == nullptr || !found->specific.IsEmpty ())
            return FinishCriterionStep (criterion, step, dry);
        const auto* attribute = dynamic_cast<const IntAttribute*> (found->common.get ());
        if (attribute == nullptr)
            return false;
        step.subject = condition;
        if (typeid (*attribute) == typeid (PenAttribute)) {
            const auto& pen = static_cast<const PenAttribute&> (*attribute);
            step.kind = Kind::Pen;
            step.fieldKind = Tavi::UInt8 (pen.GetPenKind ());
            step.classes = &pen.GetValidClasses ();
            if (!dry && !pen.GetValidClasses ().IsEmpty ()) {
                ClassSet set (pen.GetValidClasses ().GetSize ());
                for (const Tavi::Guid& guid : pen.GetValidClasses ())
                    set.Insert (guid);
                step.slot = Tavi::UInt32 (classSets.size ());
                classSets.push_back (std::move (set));
            }
        } else {
            step.kind = Kind::IntAttribute;
            step.definition = attribute;
        }
        return true;
    }
    return FinishCriterionStep (criterion, step, dry);
}

bool PreparedExpression::FinishCriterionStep (const ICriterion& criterion, Step& step, bool dry)
{
    step.kind = Kind::Criterion;
    step.subject = &criterion;
    if (!dry) {
        step.slot = Tavi::UInt32 (runByThemselves.size ());
        runByThemselves.push_back (&criterion);
    }
    return true;
}

bool PreparedExpression::MakePropertyStep (const ICriterion& criterion, const PropertyCondition& condition, Step& step, bool dry)
{
    // A property the project does not have never matches.
    Property::ConstSharedPtr<Property::PropertyDefinition> definition =
        Property::PropertyQuery (environment.definitions).GetDefinition (condition.GetPropertyGuid ());
    if (definition == nullptr)
        return false;
    step.subject = &condition;
    step.definition = definition.get ();
    step.op = condition.GetOperator ();
    // Lists are tested by the criterion itself.
    if (definition->GetCollectionType () == Property::ListCollectionType)
        return FinishCriterionStep (criterion, step, dry);
    const ElemFieldSource field = definition->GetElemField ();
    step.fieldSource = field.source;
    step.fieldKind = field.kind;
    if (field.source == ElemFieldSource::None) {
        if (definition->IsStoredOnly ()) {
            step.kind = Kind::StoredValue;
            step.guid = &definition->GetGuid ();
            // Without a stored value every element has the default.
            step.missingAnswer = condition.Meets (Property::ValueView::Of (definition->GetDefaultValue ()));
            if (condition.IsTextTest ()) {
                step.fastText = true;
                if (!dry) {
                    step.needle = Tavi::UInt32 (needles.size ());
                    needles.push_back (condition.GetValueText ()->ToUtf8 ());
                }
            }
            if (!dry)
                step.slot = Tavi::UInt32 (valueHintCount++);
        } else if (definition->GetAttributeEvaluator () && (definition->GetAttributeField ().source == ElemFieldSource::Layer ||
                                                             definition->GetAttributeField ().source == ElemFieldSource::AttributeRef)) {
            step.kind = Kind::AttributeTable;
            step.fieldSource = definition->GetAttributeField ().source;
            step.fieldKind = definition->GetAttributeField ().kind;
            if (!dry)
                MakeAttributeTable (*definition, condition, step);
        } else
            step.kind = Kind::PropertyValue;
    } else if (IsNumberSource (field.source) && condition.IsNumberTest ()) {
        switch (field.source) {
            case ElemFieldSource::Geometry:     step.kind = Kind::GeometryNumber; break;
            case ElemFieldSource::Pen:          step.kind = Kind::PenNumber; break;
            case ElemFieldSource::AttributeRef: step.kind = Kind::AttributeRefNumber; break;
            case ElemFieldSource::Layer:        step.kind = Kind::LayerNumber; break;
            default:                            step.kind = Kind::FloorNumber; break;
        }
        step.number = condition.GetValueNumber ();
        step.numberAsRange = ValueTests::MakeNumberRange (step.op, step.number, step.range);
    } else if (field.source == ElemFieldSource::Text && condition.IsTextTest ()) {
        step.kind = Kind::FieldText;
        if (!dry) {
            step.needle = Tavi::UInt32 (needles.size ());
            needles.push_back (condition.GetValueText ()->ToUtf8 ());
        }
    } else
        step.kind = Kind::FieldValue;
    if (!dry)
        definitions.push_back (std::move (definition));
    return true;
}

void PreparedExpression::MakeAttributeTable (const Property::PropertyDefinition& definition, const PropertyCondition& condition,
                                             Step& step)
{
    // The largest index of any attribute of the project bounds the table: the definition
    // says which attribute it reads, not of which type.
    Int32 largest = -1;
    if (environment.attributes != nullptr)
        for (Tavi::UInt16 type = 0; type <= ADB::LastAttributeTypeId; ++type) {
            const Tavi::Array<Tavi::AttributeIndex> indices = environment.attributes->GetIndices (ADB::AttributeTypeId (type));
            if (!indices.IsEmpty ())
                largest = std::max (largest, indices.GetLast ().ToInt32 ());
        }
    const Int32 size = std::min (largest + 1, MaxTableSize);
    std::vector<UInt8> table (USize (std::max (size, 0)), TableAsk);
    const Property::PropertyDefinition::AttributeEvaluator& evaluate = definition.GetAttributeEvaluator ();
    for (Int32 index = 0; index < size; ++index) {
        const Property::ValueView value = evaluate (Tavi::AttributeIndex (index), environment.attributes);
        // Without a value from the attribute the element's stored value or the default counts.
        if (value.IsPresent ())
            table[USize (index)] = condition.Meets (value) ? TableTrue : TableFalse;
    }
    step.slot = Tavi::UInt32 (tables.size ());
    tables.push_back (std::move (table));
}

bool PreparedExpression::MakeStringStep (const ICriterion& criterion, Step& step, bool dry)
{
    // The content text attribute, the same for every element type, with one of the two
    // text conditions themselves (not a class derived from them).
    const auto& stringCriterion = static_cast<const StringCriterion&> (criterion);
    const IStringCondition* condition = stringCriterion.GetCondition ();
    const AttributeRegistry::Entry* found = AttributeRegistry::GetInstance ().FindEntry (stringCriterion.GetAttributeGuid ());
    // Without a condition, or an attribute of any type, nothing matches.
    if (condition == nullptr || found == nullptr)
        return false;
    const IAttribute* common = found->common.get ();
    if (!found->specific.IsEmpty () || common == nullptr || typeid (*common) != typeid (TextContentAttribute))
        return FinishCriterionStep (criterion, step, dry);
    Int32 operationType = 0;
    const Tavi::UniString* needle = nullptr;
    if (typeid (*condition) == typeid (StringSimpleCondition)) {
        const auto& exact = static_cast<const StringSimpleCondition&> (*condition);
        operationType = exact.GetOperationType ();
        needle = &exact.GetValue ();
        step.folded = false;
    } else if (typeid (*condition) == typeid (StringSimpleCaseInsensitiveCondition)) {
        const auto& folded = static_cast<const StringSimpleCaseInsensitiveCondition&> (*condition);
        operationType = folded.GetOperationType ();
        needle = &folded.GetValue ();
        step.folded = true;
    } else
        return FinishCriterionStep (criterion, step, dry);
    if (!TextOperator (operationType, step.op))
        return false;
    step.kind = Kind::ContentText;
    step.fieldKind = UInt8 (EDB::TextKind::Content);
    if (!dry) {
        step.needle = Tavi::UInt32 (needles.size ());
        if (step.folded) {
            Tavi::CaseFoldBuffer buffer;
            needles.emplace_back (Tavi::FoldCase (needle->ToUtf8 (), buffer));
        } else
            needles.push_back (needle->ToUtf8 ());
    }
    return true;
}

bool PreparedExpression::Evaluate (const IElemDataGetter& elemData) const
{
    const EDB::GeneralElem* elem = elemData.GetElem ();
    if (elem == nullptr)
        return root != nullptr && root->Evaluate (elemData, settings, nullptr);
    return Run (*elem, &elemData, ownState);
}

bool PreparedExpression::Run (const EDB::GeneralElem& elem, const IElemDataGetter* elemData, RunState& state) const
{
    // The common tests are written out here so that the loop needs no call per test; Test
    // does every kind.
    const Step* const first = steps.data ();
    state.foldedText = nullptr;
    Int32 at = entry;
    while (at >= 0) {
        const Step& step = first[at];
        // Conditional branches rather than a jump table: their outcome is better predicted
        // from one element to the next than an indirect jump.
        bool holds = false;
        const Kind kind = step.kind;
        if (kind == Kind::ElemTypeAny) {
            holds = typeSets[step.slot].Covers (elem.GetElemType ()) != step.negate;
        } else if (kind == Kind::FloorNumber) {
            holds = MeetsNumber (step, double (elem.GetFloorIndex ()));
        } else if (kind == Kind::GeometryNumber) {
            // A field the element lacks is read as the property criterion reads it (Test).
            const Tavi::Optional<double> value = elem.GetGeometry (EDB::GeometryKind (step.fieldKind));
            holds = value ? MeetsNumber (step, *value) : FromDefinition (step, elem);
        } else if (kind == Kind::AttributeTable) {
            holds = TableAnswer (step, elem);
        } else if (kind == Kind::Pen) {
            const Tavi::Optional<Int32> pen = elem.GetPen (EDB::PenKind (step.fieldKind));
            holds = pen.has_value () && (step.classes->IsEmpty () || classSets[step.slot].Contains (elem.GetElemType ().GetClassGuid ())) &&
                    static_cast<const IntCondition*> (step.subject)->Meets (*pen);
        } else if (kind == Kind::AttributeRefNumber) {
            const Tavi::Optional<Tavi::AttributeIndex> value = elem.GetAttributeRef (EDB::AttributeRefKind (step.fieldKind));
            holds = value ? MeetsNumber (step, double (value->ToInt32 ())) : FromDefinition (step, elem);
        } else if (kind == Kind::ElemType) {
            holds = static_cast<const CritToolType*> (step.subject)->Covers (elem.GetElemType ()) != step.negate;
        } else
            holds = Test (step, elem, elemData, state);
        at = holds ? step.onTrue : step.onFalse;
    }
    return at == Accept;
}

bool PreparedExpression::FromDefinition (const Step& step, const EDB::GeneralElem& elem) const
{
    // What the property criterion does when the element lacks the field.
    const auto* definition = static_cast<const Property::PropertyDefinition*> (step.definition);
    return static_cast<const PropertyCondition*> (step.subject)->Meets (definition->GetValueView (ElemDataPropertyOwner (&elem, environment)));
}

bool PreparedExpression::Test (const Step& step, const EDB::GeneralElem& elem, const IElemDataGetter* elemData, RunState& state) const
{
    using namespace ValueTests;
    const auto condition = [&step] { return static_cast<const PropertyCondition*> (step.subject); };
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
            return value ? MeetsNumber (step, *value) : FromDefinition (step, elem);
        }
        case Kind::PenNumber: {
            const Tavi::Optional<Int32> value = elem.GetPen (EDB::PenKind (step.fieldKind));
            return value ? MeetsNumber (step, double (*value)) : FromDefinition (step, elem);
        }
        case Kind::AttributeRefNumber: {
            const Tavi::Optional<Tavi::AttributeIndex> value = elem.GetAttributeRef (EDB::AttributeRefKind (step.fieldKind));
            return value ? MeetsNumber (step, double (value->ToInt32 ())) : FromDefinition (step, elem);
        }
        case Kind::LayerNumber: return MeetsNumber (step, double (elem.GetLayer ().ToInt32 ()));
        case Kind::FloorNumber: return MeetsNumber (step, double (elem.GetFloorIndex ()));
        case Kind::FieldText: {
            const Tavi::Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind (step.fieldKind));
            if (text)
                return MeetsText (step.op, text->ToUtf8 (), needles[step.needle]);
            return FromDefinition (step, elem);
        }
        case Kind::ContentText: {
            // An element without the text does not have the attribute: no match.
            const Tavi::Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind::Content);
            if (!text)
                return false;
            if (!step.folded)
                return MeetsText (step.op, text->ToUtf8 (), needles[step.needle]);
            if (state.foldedText != &*text) {
                state.folded = Tavi::FoldCase (text->ToUtf8 (), state.fold);
                state.foldedText = &*text;
            }
            return MeetsText (step.op, state.folded, needles[step.needle]);
        }
        case Kind::StoredValue: {
            const Tavi::DynamicValue* stored = elem.GetValue (*step.guid, state.valueHints[step.slot]);
            if (stored == nullptr)
                return step.missingAnswer;
            if (step.fastText && stored->GetKind () == Tavi::DynamicValue::Kind::String && !stored->IsUndefined ())
                return MeetsText (step.op, static_cast<const Tavi::StringValue&> (*stored).GetValue ().ToUtf8 (),
                                  needles[step.needle]);
            return condition ()->Meets (Property::ValueView::Of (*stored));
        }
        case Kind::AttributeTable: return TableAnswer (step, elem);
        case Kind::FieldValue: {
            const Property::ValueView value =
                Property::ReadElemField (elem, ElemFieldSource { ElemFieldSource::Source (step.fieldSource), step.fieldKind });
            if (value.IsPresent ())
                return condition ()->Meets (value);
            return FromDefinition (step, elem);
        }
        case Kind::PropertyValue: return FromDefinition (step, elem);
        case Kind::Pen: {
            if (!step.classes->IsEmpty () && !classSets[step.slot].Contains (elem.GetElemType ().GetClassGuid ()))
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
    const ICriterion* criterion = state.criteria.empty () ? static_cast<const ICriterion*> (step.subject) : state.criteria[step.slot].get ();
    if (elemData != nullptr)
        return criterion->Evaluate (*elemData, settings, nullptr);
    return criterion->Evaluate (ElemDataGetter (elem), settings, nullptr);
}

template <typename ElemAt>
PreparedExpression::RangeResult PreparedExpression::EvaluateRangeOf (const ElemAt& elemAt, USize count, UInt8* matches,
                                                                     const RangeOptions& options) const
{
    const USize chunkSize = options.chunkSize != 0 ? options.chunkSize : DefaultChunkSize;
    const USize chunkCount = (count + chunkSize - 1) / chunkSize;
    EvaluationPool& pool = EvaluationPool::GetShared ();
    unsigned threads = options.threadCount != 0 ? std::min (options.threadCount, pool.GetConcurrency ()) : pool.GetConcurrency ();
    threads = unsigned (std::min<USize> (threads, chunkCount));
    if (!threadSafe)
        threads = 1;

    std::atomic<USize> nextChunk { 0 };
    std::atomic<USize> matchCount { 0 };
    std::atomic<bool> cancelled { false };
    const auto work = [&] (RunState& state) {
        USize found = 0;
        for (;;) {
            if (cancelled.load (std::memory_order_relaxed) || (options.isCancelled && options.isCancelled ())) {
                cancelled = true;
                break;
            }
            const USize chunk = nextChunk.fetch_add (1);
            if (chunk >= chunkCount)
                break;
            const USize end = std::min (count, (chunk + 1) * chunkSize);
            for (USize i = chunk * chunkSize; i < end; ++i) {
                const bool match = Run (elemAt (i), nullptr, state);
                if (matches != nullptr)
                    matches[i] = match ? 1 : 0;
                found += match ? 1 : 0;
            }
        }
        matchCount += found;
    };
    if (threads <= 1)
        work (ownState);
    else {
        std::vector<RunState> states;
        for (unsigned i = 0; i < threads; ++i)
            states.push_back (MakeRunState ());
        pool.Run (threads, [&] (unsigned worker) { work (states[worker]); });
    }
    return RangeResult { matchCount.load (), cancelled.load () };
}

PreparedExpression::RangeResult PreparedExpression::EvaluateRange (const EDB::GeneralElem* elems, USize count, UInt8* matches,
                                                                   const RangeOptions& options) const
{
    return EvaluateRangeOf ([elems] (USize i) -> const EDB::GeneralElem& { return elems[i]; }, count, matches, options);
}

PreparedExpression::RangeResult PreparedExpression::EvaluateRange (const EDB::GeneralElem* const* elems, USize count, UInt8* matches,
                                                                   const RangeOptions& options) const
{
    return EvaluateRangeOf ([elems] (USize i) -> const EDB::GeneralElem& { return *elems[i]; }, count, matches, options);
}

}  // namespace MirelEF
