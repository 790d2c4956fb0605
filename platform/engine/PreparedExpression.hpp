#pragma once
// A criterion expression made ready for evaluating many elements under one set of
// settings. Everything that does not depend on the element is worked out once: each
// criterion's property definition, element field, attribute and comparison; the position of
// stored values; needles of case-insensitive tests, folded; and, for properties computed
// from an attribute (a layer's name, say), the answer for every attribute of the project.
// The tree becomes small typed tests (a direct read of an element field, a stored-value
// slot, an attribute table, a folded text, ...) under and/or groups with constant rows
// folded away; rows of one group that read the same field or stored value read it once,
// and rows on an integer field (stories, pens, attribute indices) are answered from a table
// of their values. One element runs the tests as a flat list, each naming the test to run next
// when it holds and when it fails, so that and/or short-circuit as in the tree. Many
// elements (EvaluateRange) run in batches: each test runs once over the batch's elements
// still undecided at that row, in a loop specialised for its kind, which leaves only the
// elements its group has not decided for the next row; every element runs the tests it
// would run alone. The loop answers the common cases in line and leaves the others (a
// missing field, a value of another kind, ...) to the test's full form after it. Over
// elements, the leading groups of an and at the root whose rows read fields in the element
// (types, stories, pens, geometry, attribute indices, layer tables) are answered in the
// batch's first pass instead, element by element, each group's rows until one holds: most
// elements leave there after one look, while the pass brings the elements in; the tests of
// the later groups run over those left, and elements a row of that pass cannot answer in
// line run every test as without it. Stored
// values and texts, which live apart from the element, are looked up (texts asked for) for
// the whole list before its test runs, so that their memory comes in at once. Criteria
// of kinds it does not know are run through their own Evaluate.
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
//
// Columns: EvaluateRange with a ColumnCache reads the fields its tests read from columns of
// the cache, which it fills (on the caller's thread, before any other starts) where they are
// missing and which later runs over the same elements use again while nothing changed (a
// cache that fills on second use runs a first range over elements without columns). Each
// test then runs over the positions of the batch still undecided, as without columns, and
// reads a column entry instead of the element; entries it cannot answer from ask the
// element. The rows of a group run in the order that decided most elements for their cost
// in the batches before (each run state learns its own). The answers are the same.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/ColumnCache.hpp"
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
    // What a run over columns reads.
    struct ColumnRun;

public:
    // An answer for one element of a batch: a type of its own, so that storing one tells
    // the compiler no other value changed (a store through a byte pointer could change any).
    enum class Answer : Tavi::UInt8 { No = 0, Yes = 1 };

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
        // Batches: the elements, the answers, a list of undecided elements per group level,
        // and each element's content text folded once (offsets into foldArena).
        std::vector<const EDB::GeneralElem*> batch;
        std::vector<Answer> answers;
        std::vector<Tavi::UInt32> undecided;
        std::vector<Tavi::UInt32> deferred;   // elements a test sends to its full form
        std::vector<Tavi::UInt32> asked;      // elements the first pass could not answer
        std::vector<const Tavi::DynamicValue*> found;   // a stored value of each listed element
        std::vector<const Tavi::UniString*> foldedOf;
        std::vector<Tavi::UInt32> foldedAt;
        std::vector<Tavi::UInt32> foldedSize;
        std::string foldArena;
        // A run over columns: what each step reads, and where the batch starts in them.
        const ColumnRun* columns = nullptr;
        // Where a test puts the elements it does not keep, when a group gathers them (else
        // null), and how many are there.
        Tavi::UInt32* others = nullptr;
        Tavi::UInt32 otherCount = 0;
        // The next test is the first of the batch: it takes every element in order.
        bool dense = false;
        // No test of the batch has read its elements yet.
        bool unread = false;
        // The order the rows of each group run in (laid out as children), and how many
        // elements each row was asked and decided: the rows that decide most for their cost
        // go first from one batch to the next.
        std::vector<Tavi::UInt32> order;
        std::vector<Tavi::UInt32> tried;
        std::vector<Tavi::UInt32> decided;
        // The batch's elements: batch, or in place in the array evaluated.
        const EDB::GeneralElem* const* batchElems = nullptr;
        Tavi::USize columnBase = 0;
    };

    // A number row of a NumberRows step as its range test reads it, packed.
    struct NumberRowView {
        ValueTests::NumberRange range;
        double number = 0.0;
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
    // The same over the cache's elements from to to - 1, reading their fields from the cache's
    // columns (filled first where missing); matches[i] is the answer for element from + i.
    RangeResult EvaluateRange (ColumnCache& columns, Tavi::USize from, Tavi::USize to, Tavi::UInt8* matches,
                               const RangeOptions& options = {}) const;
    // Every element of the array, with columns kept in the cache.
    RangeResult EvaluateRange (const EDB::GeneralElem* const* elems, Tavi::USize count, Tavi::UInt8* matches, ColumnCache& columns,
                               const RangeOptions& options = {}) const;
    RangeResult EvaluateRange (const EDB::GeneralElem* elems, Tavi::USize count, Tavi::UInt8* matches, ColumnCache& columns,
                               const RangeOptions& options = {}) const;

    // The number of tests the expression became.
    Tavi::USize GetStepCount () const { return stepCount; }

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
        // Rows of one group that read the same value, which is read once: number rows on
        // one field, rows on one stored value. The rows are rows[rowsStart] on.
        NumberRows,
        StoredRows,
    };

    // Entries of an attribute table.
    static constexpr Tavi::UInt8 TableFalse = 0;
    static constexpr Tavi::UInt8 TableTrue = 1;
    static constexpr Tavi::UInt8 TableAsk = 2;   // the element's stored value or the default decides

    struct Step {
        Kind kind = Kind::Criterion;
        bool runs = false;            // in the flat list (else joined into another or never reached)
        bool negate = false;
        bool folded = false;          // ContentText: compare with the case folded
        bool fastText = false;        // StoredValue: a text test on a text takes the needle
        bool missingAnswer = false;   // StoredValue: the answer for the default
        // StoredValue: the answers for a stored undefined, false and true flag.
        bool flagAnswers[3] = { false, false, false };
        Tavi::UInt8 fieldSource = 0;
        Tavi::UInt8 fieldKind = 0;
        CriteriaOperatorEnum op = Equal;
        Tavi::UInt32 toolsStart = 0;   // in tools, for ElemTypeAny
        Tavi::UInt32 toolCount = 0;
        Tavi::UInt32 rowsStart = 0;    // NumberRows, StoredRows
        Tavi::UInt32 rowCount = 0;
        bool rowsOr = false;           // the rows are joined by or (else by and)
        // NumberRows on an integer field: the answer for every value from tableLow on is in
        // intTables[slot] (the first and last entries hold below and above it).
        bool intTable = false;
        Tavi::Int32 tableLow = 0;
        bool rowsRanges = false;       // NumberRows: every row is a range test
        // StoredRows: the rows' answer without a stored value and for a stored flag
        // (undefined, false, true); whether every row compares texts in line.
        bool rowsMissing = false;
        bool rowsFlags[3] = { false, false, false };
        bool rowsText = false;
        // Text tests compared in line: 0 none, else one of the TextOp values.
        Tavi::UInt8 textOp = 0;
        // Pen: the condition as a range of pens (outside it when inverted); intKnown when
        // the condition is one.
        bool intKnown = false;
        bool intInvert = false;
        Tavi::Int64 intLow = 0;
        Tavi::Int64 intHigh = 0;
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

    // Class GUIDs as a small set with a slot of its own for each (the hash is chosen when
    // the set is made so that no two share one), so that a look-up reads one slot.
    struct ClassSet {
        static constexpr Tavi::USize None = Tavi::USize (-1);
        std::vector<Tavi::UInt64> words { 0, 0 };   // two per slot; a null GUID marks a free slot
        Tavi::UInt64 multiplier = 0;
        unsigned shift = 63;
        // The keys one by one, where no hash kept them apart (never for GUIDs that were made
        // at random).
        std::vector<Tavi::UInt64> unhashed;
        ClassSet () = default;
        // The null GUID is never in the set.
        explicit ClassSet (const std::vector<Tavi::Guid>& guids);
        bool Contains (const Tavi::Guid& guid) const { return Find (guid) != None; }
        Tavi::USize Find (const Tavi::Guid& guid) const
        {
            Tavi::UInt64 key[2];
            Words (guid, key);
            if (!unhashed.empty ())
                return FindUnhashed (key);
            const Tavi::USize slot = Slot (key);
            const Tavi::UInt64* at = words.data () + 2 * slot;
            return at[0] == key[0] && at[1] == key[1] && (key[0] | key[1]) != 0 ? slot : None;
        }
        Tavi::USize FindUnhashed (const Tavi::UInt64 (&key)[2]) const;
        static void Words (const Tavi::Guid& guid, Tavi::UInt64 (&words)[2])
        {
            static_assert (sizeof (Tavi::Guid) == sizeof words);
            std::memcpy (words, &guid, sizeof words);
        }
        Tavi::USize Slot (const Tavi::UInt64 (&key)[2]) const
        {
            // The top bits of the first word's product (shift is 63 - bits for 2^bits slots):
            // the first words of random GUIDs differ already.
            return Tavi::USize ((key[0] * multiplier) >> shift >> 1);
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

    // A test of a batch's first pass, answered from fields in the element, in line: 0 or 1,
    // or 2 where the step's full form must answer (as the step's loop in Sift answers).
    struct FusedTest {
        enum Op : Tavi::UInt8 { Constant, Types, FloorTable, LayerNumberTable, PenTable, RefTable, GeometryRows, LayerTable, PenRange };
        Op op = Constant;
        Tavi::UInt8 fieldKind = 0;
        // Types: the answer for a covered class; GeometryRows: the rows are joined by or;
        // PenRange: outside the range; Constant: the answer.
        bool flag = false;
        bool lastOfGroup = false;      // the last row of its group
        Tavi::UInt32 next = 0;         // the first test of the next group (the end after the last)
        Tavi::UInt32 rowCount = 0;     // GeometryRows
        Tavi::UInt32 rowsAt = 0;       // GeometryRows: in fusedRows
        const Tavi::UInt64* words = nullptr;   // Types, PenRange: a class set (PenRange: null for any class)
        Tavi::UInt64 multiplier = 0;
        unsigned shift = 0;
        const Tavi::UInt8* entries = nullptr;   // Types: by slot, whether every variation is covered; tables
        Tavi::Int64 low = 0;           // tables: the value of entries[0]; PenRange: the range
        Tavi::Int64 high = 0;          // tables: the last index; LayerTable: the size
        const NumberRowView* rows = nullptr;
    };

    // Elements run together in EvaluateRange, at most. Over elements a batch is smaller, so
    // that the elements' memory, which its first test brings in, stays near for the tests
    // after it; over columns, whose entries are small, a larger batch spreads the work each
    // batch costs (the order of rows, a test's set-up) over more elements.
    static constexpr Tavi::UInt32 BatchSize = 4096;
    static constexpr Tavi::UInt32 ElementBatchSize = 1024;

    // Targets past the steps: the whole answer.
    static constexpr Tavi::Int32 Accept = -1;
    static constexpr Tavi::Int32 Reject = -2;

    // The expression as groups over tests: a group's children are children[first] to
    // children[first + count - 1], in the order they run.
    struct Node {
        enum Type : Tavi::UInt8 { Leaf, And, Or, Constant };
        Type type = Constant;
        bool answer = false;         // Constant
        int cost = 0;                // CostClass of the subtree
        Tavi::UInt32 step = 0;       // Leaf
        Tavi::UInt32 first = 0;
        Tavi::UInt32 count = 0;
    };

    void Prepare (const ICriterion& root);
    Tavi::UInt32 AddNode (const Node& node);
    Tavi::UInt32 Build (const ICriterion& criterion);
    Tavi::UInt32 BuildComposite (const CompositeCriterion& composite);
    // One ElemTypeAny step over the tools.
    Tavi::UInt32 AddTypeStep (const std::vector<const CritToolType*>& types, bool negate);
    // The flat list: sets the targets of the node's steps; the step the node starts at.
    Tavi::Int32 Emit (Tavi::UInt32 node, Tavi::Int32 onTrue, Tavi::Int32 onFalse);
    // Group levels below the node.
    Tavi::UInt32 Depth (Tavi::UInt32 node) const;
    // A leaf as a step without its targets; false when the leaf has a fixed answer (given in
    // fixedAnswer).
    bool MakeStep (const ICriterion& criterion, Step& step, bool& fixedAnswer);
    bool MakePropertyStep (const ICriterion& criterion, const PropertyCondition& condition, Step& step);
    // The criterion runs by itself (a copy of it on threads other than the caller's).
    bool FinishCriterionStep (const ICriterion& criterion, Step& step);
    bool MakeStringStep (const ICriterion& criterion, Step& step);
    void MakeAttributeTable (const Property::PropertyDefinition& definition, const PropertyCondition& condition, Step& step);
    // A rough cost class of a test: 0 numbers, types and attribute tables, 1 exact texts
    // and stored values, 2 folded texts and fields through the condition, 3 computed values
    // and attributes, 4 criteria evaluated by themselves.
    static int CostClass (const Step& step);
    bool Run (const EDB::GeneralElem& elem, const IElemDataGetter* elemData, RunState& state) const;
    // Batches: state.answers[i] for state.batch[0] to state.batch[count - 1].
    void RunBatch (Tavi::UInt32 count, RunState& state) const;
    // Whether every row of the group is a test.
    bool LeavesOnly (const Node& node) const;
    // The order of the rows of every group for the next batch. Only runs over columns
    // follow it: over elements, a row read early brings the element's memory for the next
    // ones, which the cost classes order for.
    void Reorder (RunState& state) const;
    const Tavi::UInt32* RowOrder (const RunState& state) const { return state.columns != nullptr ? state.order.data () : children.data (); }
    // The group's answer for the elements of the list (which it reorders), from its row from
    // on (the rows before it hold for every listed element).
    void RunGroup (const Node& node, Tavi::UInt32* list, Tavi::UInt32 count, Tavi::UInt32 level, RunState& state,
                   Tavi::UInt32 from = 0) const;
    // The leading groups of an and at the root, answered in the batch's first pass
    // (FusedTest); the rest as RunGroup does.
    void RunFused (Tavi::UInt32 count, RunState& state) const;
    // The first pass: element by element, the groups in turn and their rows until one holds;
    // keeps in the list those every group holds for, writes No for those a group fails, and
    // puts in asked those a test could not answer in line. Their number.
    Tavi::UInt32 FusedPass (Tavi::UInt32* list, Tavi::UInt32 count, Tavi::UInt32& askedCount, RunState& state) const;
    // The root's child as tests of a pass, or false when one of its rows cannot be one.
    bool AddFusedGroup (const Node& child);
    bool MakeFusedTest (const Step& step, FusedTest& test);
    static Tavi::UInt8 FusedAnswer (const FusedTest& test, const EDB::GeneralElem& elem);
    void PrepareFused ();
    // The step's answer for the elements of the list; keeps in the list (in order) those
    // whose answer is keep and gives their number.
    Tavi::UInt32 Sift (const Step& step, Tavi::UInt32* list, Tavi::UInt32 count, bool keep, RunState& state) const;
    // The content text of the batch's element folded, once per batch.
    std::string_view FoldedContent (Tavi::UInt32 i, const Tavi::UniString& text, RunState& state) const;
    bool StoredAnswer (const Step& step, const EDB::GeneralElem& elem, Tavi::USize& hint) const
    {
        return StoredValueAnswer (step, elem.GetValue (*step.guid, hint));
    }
    bool StoredValueAnswer (const Step& step, const Tavi::DynamicValue* stored) const;
    bool StoredRowsAnswer (const Step& step, const EDB::GeneralElem& elem, Tavi::USize& hint) const
    {
        const Tavi::DynamicValue* stored = elem.GetValue (*rows[step.rowsStart].guid, hint);
        const Step* row = rows.data () + step.rowsStart;
        for (const Step* end = row + step.rowCount; row != end; ++row)
            if (StoredValueAnswer (*row, stored) == step.rowsOr)
                return step.rowsOr;
        return !step.rowsOr;
    }
    // The number rows over the value read gives (an optional number).
    template <typename Read>
    bool NumberRowsAnswer (const Step& step, const EDB::GeneralElem& elem, const Read& read) const
    {
        const auto value = read (elem);
        if (step.intTable && value) {
            const std::vector<Tavi::UInt8>& table = intTables[step.slot];
            const Tavi::Int64 at = std::clamp<Tavi::Int64> (Tavi::Int64 (*value) - step.tableLow, 0, Tavi::Int64 (table.size ()) - 1);
            return table[std::size_t (at)] != 0;
        }
        const Step* row = rows.data () + step.rowsStart;
        for (const Step* end = row + step.rowCount; row != end; ++row)
            if ((value ? MeetsNumber (*row, double (*value)) : FromDefinition (*row, elem)) == step.rowsOr)
                return step.rowsOr;
        return !step.rowsOr;
    }
    bool NumberRowsAnswer (const Step& step, const EDB::GeneralElem& elem) const;
    // Calls use with the read of the number field of a number step's kind.
    template <typename Use>
    static auto WithNumberRead (Kind kind, Tavi::UInt8 fieldKind, const Use& use);
    // Rows that can join a NumberRows or StoredRows step, when they read the same value.
    bool CanShareRead (const Step& a, const Step& b) const;
    Tavi::UInt32 AddRowsStep (const std::vector<Tavi::UInt32>& leaves, bool isOr);
    // Fills the integer table of a NumberRows step whose field holds integers.
    void MakeIntTable (Step& step);
    void ReadyForBatches (RunState& state) const;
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
    RangeResult EvaluateRangeOf (const ElemAt& elemAt, Tavi::USize count, Tavi::UInt8* matches, const RangeOptions& options,
                                 const ColumnRun* columns = nullptr, Tavi::USize columnBase = 0) const;
    // The column a step reads its value from in a run over columns; false for a step that
    // reads the elements.
    bool ColumnOf (const Step& step, ColumnCache::Key& key) const;
    // Sift over the step's column.
    Tavi::UInt32 SiftColumn (const Step& step, const ColumnCache::Column& column, Tavi::UInt32* list, Tavi::UInt32 count, bool keep,
                             RunState& state) const;
    static bool MeetsNumber (const Step& step, double elemValue)
    {
        return step.numberAsRange ? ValueTests::InNumberRange (step.range, elemValue, step.number)
                                  : ValueTests::MeetsNumber (step.op, elemValue, step.number);
    }

    const IEvaluationSettings& settings;
    PropertyEvaluationEnvironment environment;
    const ICriterion* root = nullptr;
    std::vector<Step> steps;
    std::vector<Step> rows;        // of NumberRows and StoredRows steps
    std::vector<NumberRowView> rowViews;   // rows as range tests, by the same index
    std::vector<std::vector<Tavi::UInt8>> intTables;
    bool foldsContent = false;     // some step folds the content text
    std::vector<Node> nodes;
    std::vector<Tavi::UInt32> children;
    std::vector<Tavi::UInt32> groups;   // nodes with rows to order
    // The first pass of a batch over elements: the tests of the root's first fusedChildren
    // rows, group after group.
    std::vector<FusedTest> fusedTests;
    std::vector<NumberRowView> fusedRows;
    Tavi::UInt32 fusedChildren = 0;
    Tavi::UInt32 rootNode = 0;
    Tavi::UInt32 levels = 1;       // lists a batch needs
    Tavi::USize stepCount = 0;     // steps the flat list runs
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
