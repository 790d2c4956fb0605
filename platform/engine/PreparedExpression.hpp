#pragma once
// A criterion expression made ready for evaluating many elements under one set of
// settings. Everything that does not depend on the element is worked out once: each
// criterion's property definition, element field, attribute and comparison; the position of
// stored values; needles of case-insensitive tests, folded; and, for properties computed
// from an attribute (a layer's name, say), the answer for every attribute of the project.
// The tree becomes a flat list of small tests, each naming the test to run next when it
// holds and when it fails, so that and/or short-circuit as in the tree. Criteria of kinds
// it does not know are run through their own Evaluate.
//
// Answers are those of CriterionExpression::Evaluate. Within a composite, cheap tests
// (element fields, types, attribute tables) run before texts and stored values, those
// before computed values, and criteria run by themselves last; tests have no effects, so
// the order changes only the speed. Evaluation results (the matching parts) are not
// collected: use the expression for them.
//
// The expression, the settings and what they refer to (project definitions, attribute set,
// attribute registry) must stay unchanged while the prepared form is used; prepare again
// after a change.
//
// Threads: what changes while an element is evaluated lives in a RunState. Evaluate
// without a state uses the prepared form's own, so one thread at a time calls it; threads
// that each hold a state of their own (MakeRunState) evaluate at once. EvaluateRange
// spreads a range of elements over the shared evaluation pool.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/Criterion.hpp"
#include "engine/Evaluation.hpp"
#include "engine/ValueTests.hpp"
#include "model/PropertyDefinition.hpp"

namespace MirelEF {

class CriterionExpression;
class CritToolType;

// How PreparedExpression::EvaluateRange runs.
struct EvaluationRangeOptions {
    // Threads to use, the caller's included; 0 for as many as the pool has. An expression
    // that is not IsThreadSafe runs on the caller's thread only.
    unsigned threadCount = 0;
    // Elements a thread takes at a time; 0 for the default (4096).
    Tavi::USize chunkSize = 0;
    // Asked before every chunk, possibly from several threads at once; true stops the
    // run (chunks not begun are left unevaluated). Empty: never.
    std::function<bool ()> isCancelled;
};
struct EvaluationRangeResult {
    Tavi::USize matchCount = 0;
    bool cancelled = false;
};

class PreparedExpression {
public:
    // What one thread changes while it evaluates: where stored values were last found, room
    // for folding texts, its own copies of the criteria run by themselves (they keep caches).
    class RunState {
    public:
        RunState () = default;

    private:
        friend class PreparedExpression;
        std::vector<Tavi::USize> valueHints;
        Tavi::CaseFoldBuffer fold;
        // The text folded last, for the element being evaluated (several rows read it).
        const Tavi::UniString* foldedText = nullptr;
        std::string_view folded;
        std::vector<Tavi::Owner<ICriterion>> criteria;   // empty: the expression's own
    };

    using RangeOptions = EvaluationRangeOptions;
    using RangeResult = EvaluationRangeResult;

    PreparedExpression (const CriterionExpression& expression, const IEvaluationSettings& settings);
    // A tree that need not be the root of an expression.
    PreparedExpression (const ICriterion& criterion, const IEvaluationSettings& settings);
    PreparedExpression (const PreparedExpression&) = delete;
    PreparedExpression& operator= (const PreparedExpression&) = delete;
    ~PreparedExpression ();

    // One element, with the prepared form's own run state.
    bool Evaluate (const EDB::GeneralElem& elem) const { return Run (elem, nullptr, ownState); }
    // The sub-group of the getter reaches the criteria that read it.
    bool Evaluate (const IElemDataGetter& elemData) const;
    // One element with a run state of the caller's thread.
    bool Evaluate (const EDB::GeneralElem& elem, RunState& state) const { return Run (elem, nullptr, state); }

    // A run state for another thread.
    RunState MakeRunState () const;
    // Whether threads with a state each may evaluate at once: false when some criterion
    // run by itself cannot be copied for a thread.
    bool IsThreadSafe () const { return threadSafe; }

    // Evaluates elems[0] to elems[count - 1] (on the caller's thread with the prepared
    // form's own state when one thread is used, so one range at a time); when matches is not null, matches[i] becomes 1
    // for a match and 0 otherwise (entries of chunks a cancellation skipped are untouched).
    // The answers are those of Evaluate, whatever the number of threads.
    RangeResult EvaluateRange (const EDB::GeneralElem* elems, Tavi::USize count, Tavi::UInt8* matches,
                               const RangeOptions& options = {}) const;
    RangeResult EvaluateRange (const EDB::GeneralElem* const* elems, Tavi::USize count, Tavi::UInt8* matches,
                               const RangeOptions& options = {}) const;

    // The number of tests the expression became.
    Tavi::USize GetStepCount () const { return steps.size (); }

private:
    enum class Kind : Tavi::UInt8 {
        ElemType,        // the tool covers the element's type
        ElemTypeAny,     // one of several tools covers it (rows of one composite)
        // A number field of the element against a number, by the field's source.
        GeometryNumber,
        PenNumber,
        AttributeRefNumber,
        LayerNumber,
        FloorNumber,
        FieldText,       // a text field of the element against a text
        ContentText,     // the content text attribute, exact or with the case folded
        StoredValue,     // a property whose value is only stored (else its default)
        AttributeTable,  // a property computed from an attribute, answered per index
        FieldValue,      // a field of the element through the condition
        PropertyValue,   // the property's value as the definition computes it
        Pen,             // a pen of the element through an integer condition
        IntAttribute,    // an integer attribute valid for every element type
        Criterion,       // the criterion's own evaluation
    };

    // Entries of an attribute table.
    static constexpr Tavi::UInt8 TableFalse = 0;
    static constexpr Tavi::UInt8 TableTrue = 1;
    static constexpr Tavi::UInt8 TableAsk = 2;   // the element's stored value or the default decides

    struct Step {
        Kind kind = Kind::Criterion;
        bool negate = false;
        bool folded = false;          // ContentText: compare with the case folded
        bool fastText = false;        // StoredValue: a text test on a text takes the needle
        bool missingAnswer = false;   // StoredValue: the answer for the default
        Tavi::UInt8 fieldSource = 0;
        Tavi::UInt8 fieldKind = 0;
        CriteriaOperatorEnum op = Equal;
        Tavi::UInt32 toolsStart = 0;   // in tools, for ElemTypeAny
        Tavi::UInt32 toolCount = 0;
        Tavi::UInt32 slot = 0;         // value hint, table or criterion copy
        Tavi::UInt32 needle = 0;       // text tests
        Tavi::Int32 onTrue = 0;
        Tavi::Int32 onFalse = 0;
        double number = 0.0;
        bool numberAsRange = false;   // range holds the number test
        ValueTests::NumberRange range;
        const void* subject = nullptr;      // tool, condition or criterion
        const void* definition = nullptr;   // property definition or attribute
        const Tavi::Guid* guid = nullptr;   // StoredValue
        const Tavi::Array<Tavi::Guid>* classes = nullptr;
    };

    // Class GUIDs as a small open-addressing set of their words, at most half full.
    struct ClassSet {
        static constexpr Tavi::USize None = Tavi::USize (-1);
        std::vector<Tavi::UInt64> words;   // two per slot; a null GUID marks a free slot
        Tavi::UInt64 mask = 0;
        explicit ClassSet (Tavi::USize count = 0);
        // The slot of the GUID; the null GUID is never in the set.
        Tavi::USize Insert (const Tavi::Guid& guid);
        bool Contains (const Tavi::Guid& guid) const { return Find (guid) != None; }
        Tavi::USize Find (const Tavi::Guid& guid) const
        {
            Tavi::UInt64 key[2];
            Words (guid, key);
            for (Tavi::USize slot = Slot (key, mask);; slot = (slot + 1) & mask) {
                const Tavi::UInt64 a = words[2 * slot];
                const Tavi::UInt64 b = words[2 * slot + 1];
                if (a == key[0] && b == key[1])
                    return (a | b) != 0 ? slot : None;
                if ((a | b) == 0)
                    return None;
            }
        }
        static void Words (const Tavi::Guid& guid, Tavi::UInt64 (&words)[2])
        {
            static_assert (sizeof (Tavi::Guid) == sizeof words);
            std::memcpy (words, &guid, sizeof words);
        }
        static Tavi::USize Slot (const Tavi::UInt64 (&words)[2], Tavi::UInt64 mask)
        {
            return Tavi::USize (((words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)) >> 17) & mask);
        }
    };
    // What several tools cover together, answered with one look-up of the class.
    struct TypeSet {
        bool everything = false;                   // one tool is empty
        ClassSet classes;
        std::vector<Tavi::UInt8> wholeClass;       // by slot: a base type covers every variation
        std::vector<std::pair<Tavi::USize, Tavi::UInt32>> variations;   // slot and variation
        bool Covers (const MirelElem::ElemType& type) const
        {
            if (everything)
                return true;
            const Tavi::USize slot = classes.Find (type.GetClassGuid ());
            if (slot == ClassSet::None)
                return false;
            if (wholeClass[slot] != 0)
                return true;
            for (const auto& [s, variation] : variations)
                if (s == slot && variation == type.GetVariation ())
                    return true;
            return false;
        }
    };

    // Targets past the steps: the whole answer.
    static constexpr Tavi::Int32 Accept = -1;
    static constexpr Tavi::Int32 Reject = -2;

    void Prepare (const ICriterion& root);
    Tavi::Int32 Compile (const ICriterion& criterion, Tavi::Int32 onTrue, Tavi::Int32 onFalse);
    Tavi::Int32 AddStep (Step step, Tavi::Int32 onTrue, Tavi::Int32 onFalse);
    // A leaf as a step without its targets; false when the leaf has a fixed answer (given in
    // fixedAnswer). Only a dry run (for the cost) when dry is set: nothing is kept.
    bool MakeStep (const ICriterion& criterion, Step& step, bool& fixedAnswer, bool dry);
    bool MakePropertyStep (const ICriterion& criterion, const PropertyCondition& condition, Step& step, bool dry);
    // The criterion runs by itself (a copy of it on threads other than the caller's).
    bool FinishCriterionStep (const ICriterion& criterion, Step& step, bool dry);
    bool MakeStringStep (const ICriterion& criterion, Step& step, bool dry);
    void MakeAttributeTable (const Property::PropertyDefinition& definition, const PropertyCondition& condition, Step& step);
    // A rough cost class of a subtree: 0 numbers, types and attribute tables, 1 exact texts
    // and stored values, 2 folded texts and fields through the condition, 3 computed values
    // and attributes, 4 criteria evaluated by themselves.
    int CostClass (const ICriterion& criterion);
    bool Run (const EDB::GeneralElem& elem, const IElemDataGetter* elemData, RunState& state) const;
    bool Test (const Step& step, const EDB::GeneralElem& elem, const IElemDataGetter* elemData, RunState& state) const;
    bool FromDefinition (const Step& step, const EDB::GeneralElem& elem) const;
    bool TableAnswer (const Step& step, const EDB::GeneralElem& elem) const
    {
        const Tavi::Optional<Tavi::AttributeIndex> index = Property::ReadElemAttributeIndex (
            elem, Property::ElemFieldSource { Property::ElemFieldSource::Source (step.fieldSource), step.fieldKind });
        const std::vector<Tavi::UInt8>& table = tables[step.slot];
        const Tavi::UInt8 answer = index && Tavi::USize (index->ToInt32 ()) < table.size () ? table[Tavi::USize (index->ToInt32 ())] : TableAsk;
        return answer == TableAsk ? FromDefinition (step, elem) : answer == TableTrue;
    }
    template <typename ElemAt>
    RangeResult EvaluateRangeOf (const ElemAt& elemAt, Tavi::USize count, Tavi::UInt8* matches, const RangeOptions& options) const;
    static bool MeetsNumber (const Step& step, double elemValue)
    {
        return step.numberAsRange ? ValueTests::InNumberRange (step.range, elemValue, step.number)
                                  : ValueTests::MeetsNumber (step.op, elemValue, step.number);
    }

    const IEvaluationSettings& settings;
    PropertyEvaluationEnvironment environment;
    const ICriterion* root = nullptr;
    std::vector<Step> steps;
    std::vector<const CritToolType*> tools;
    Tavi::Int32 entry = Reject;
    std::vector<Property::ConstSharedPtr<Property::PropertyDefinition>> definitions;
    std::vector<std::string> needles;                    // texts, folded where the test folds
    std::vector<std::vector<Tavi::UInt8>> tables;        // attribute tables
    std::vector<ClassSet> classSets;                     // Pen steps with valid classes
    std::vector<TypeSet> typeSets;                       // ElemTypeAny steps
    std::vector<const ICriterion*> runByThemselves;      // criteria of Criterion steps
    Tavi::USize valueHintCount = 0;
    bool threadSafe = true;
    mutable RunState ownState;
};

}  // namespace MirelEF
