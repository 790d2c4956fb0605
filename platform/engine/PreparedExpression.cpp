#include "engine/PreparedExpression.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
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

// Text tests the batch loops compare in line (no call in the loop), for needles up to
// this long.
enum TextOp : UInt8 { NoTextOp, EqualText, NotEqualText, BeginsWithText, EndsWithText };
constexpr USize MaxInlineNeedle = 64;

UInt8 InlineTextOp (CriteriaOperatorEnum op, USize needleSize)
{
    if (needleSize > MaxInlineNeedle)
        return NoTextOp;
    switch (op) {
        case Equal:      return EqualText;
        case NotEqual:   return NotEqualText;
        case BeginsWith: return BeginsWithText;
        case EndsWith:   return EndsWithText;
        default:         return NoTextOp;
    }
}

inline bool SameBytes (const char* a, const char* b, USize n)
{
    for (USize j = 0; j < n; ++j)
        if (a[j] != b[j])
            return false;
    return true;
}

// MeetsText for the operators of InlineTextOp.
inline bool InlineText (UInt8 op, std::string_view text, std::string_view needle)
{
    const USize n = needle.size ();
    switch (op) {
        case EqualText:      return text.size () == n && SameBytes (text.data (), needle.data (), n);
        case NotEqualText:   return !(text.size () == n && SameBytes (text.data (), needle.data (), n));
        case BeginsWithText: return text.size () >= n && SameBytes (text.data (), needle.data (), n);
        default:             return text.size () >= n && SameBytes (text.data () + (text.size () - n), needle.data (), n);
    }
}

// What a batch test's fast form gives for an element the full test must answer.
constexpr UInt8 Ask = 2;

// ValueTests::InNumberRange with both comparisons made (the same answer, NaN too): no
// branch on the value, which varies from one element to the next.
inline UInt8 InRangeFlat (const ValueTests::NumberRange& range, double elem, double value)
{
    const double difference = elem - value;
    return UInt8 ((UInt8 (range.lo <= difference) & UInt8 (difference <= range.hi)) ^ UInt8 (range.invert));
}

// InlineText for a needle of at most 8 bytes over texts of a text column, whose memory
// holds 8 more bytes before and after every text: the bytes are compared as one word, with
// no branch on them.
class ShortNeedle {
public:
    // The masks take the first bytes of a text as the low bytes of the word read.
    static constexpr bool Fits = std::endian::native == std::endian::little;

    ShortNeedle (UInt8 op, std::string_view needle) : op (op), size (Tavi::UInt32 (needle.size ()))
    {
        std::memcpy (&word, needle.data (), needle.size ());
        mask = size == 8 ? ~Tavi::UInt64 (0) : (Tavi::UInt64 (1) << (8 * size)) - 1;
        // For the end of a text: the needle in the top bytes of the word read up to it.
        endWord = size == 0 ? 0 : word << (64 - 8 * size);
        endMask = size == 0 ? 0 : mask << (64 - 8 * size);
    }
    UInt8 Meets (const char* text, Tavi::UInt32 textSize) const
    {
        Tavi::UInt64 head;
        std::memcpy (&head, text, 8);
        Tavi::UInt64 tail;
        std::memcpy (&tail, text + textSize - 8, 8);
        const UInt8 begins = UInt8 (((head ^ word) & mask) == 0);
        switch (op) {
            case EqualText:      return UInt8 (textSize == size) & begins;
            case NotEqualText:   return UInt8 ((UInt8 (textSize == size) & begins) ^ 1u);
            case BeginsWithText: return UInt8 (textSize >= size) & begins;
            default:             return UInt8 (textSize >= size) & UInt8 (((tail ^ endWord) & endMask) == 0);
        }
    }

private:
    UInt8 op;
    Tavi::UInt32 size;
    Tavi::UInt64 word = 0;
    Tavi::UInt64 mask = 0;
    Tavi::UInt64 endWord = 0;
    Tavi::UInt64 endMask = 0;
};

// Rows on one number joined by and or or, every row tested (they are few and cheap).
inline UInt8 RowsFlat (const PreparedExpression::NumberRowView* row, const PreparedExpression::NumberRowView* end, bool isOr, double value)
{
    UInt8 all = UInt8 (!isOr);
    for (; row != end; ++row) {
        const UInt8 holds = InRangeFlat (row->range, value, row->number);
        all = isOr ? UInt8 (all | holds) : UInt8 (all & holds);
    }
    return all;
}

// How many listed elements ahead a batch test asks for an element's memory, and in pieces
// of how many bytes.
constexpr Tavi::UInt32 PrefetchDistance = 8;
// The first pass over a batch's elements (FusedPass) does more for each than a test does,
// and asks further ahead (measured: 16 a little better than 8, 24 no better).
constexpr Tavi::UInt32 FirstPassPrefetchDistance = 16;
constexpr std::size_t CacheLine = 64;
// An element starting anywhere in a line spans at most this many.
constexpr std::size_t ElemLines = (sizeof (EDB::GeneralElem) + CacheLine - 1) / CacheLine + 1;

// The place in an element a prefetch of its line-th line asks for: the last asks for its last byte.
constexpr std::size_t LineOffset (std::size_t line)
{
    return line * CacheLine < sizeof (EDB::GeneralElem) ? line * CacheLine : sizeof (EDB::GeneralElem) - 1;
}

// Asks for every line of the element at elem, one prefetch each, without a loop. Inlined by
// force: the compiler takes a function that only prefetches for one without effects and may
// drop the call.
template <std::size_t Line = 0>
[[gnu::always_inline]] inline void PrefetchWhole (const char* elem)
{
    __builtin_prefetch (elem + LineOffset (Line));
    if constexpr (Line + 1 < ElemLines)
        PrefetchWhole<Line + 1> (elem);
}

// Attribute tables stop at this many entries; larger indices ask the definition.
constexpr Int32 MaxTableSize = 1 << 16;
// Integer rows take a table when their values lie no further apart than this.
constexpr USize MaxIntTableSize = 4096;

constexpr USize DefaultChunkSize = 4096;

// The SplitMix64 finaliser: well spread bits from a counter.
Tavi::UInt64 MixBits (Tavi::UInt64 z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}


}  // namespace

PreparedExpression::ClassSet::ClassSet (const std::vector<Tavi::Guid>& guids)
{
    std::vector<std::array<Tavi::UInt64, 2>> keys;
    for (const Tavi::Guid& guid : guids) {
        Tavi::UInt64 key[2];
        Words (guid, key);
        if ((key[0] | key[1]) != 0 && std::find (keys.begin (), keys.end (), std::array<Tavi::UInt64, 2> { key[0], key[1] }) == keys.end ())
            keys.push_back ({ key[0], key[1] });
    }
    if (keys.empty ())
        return;
    // Tables from twice the count up, each tried with some odd multipliers, until the keys
    // fall in slots of their own. Random GUIDs part at once; keys made to collide (or that
    // share their first word) are kept in a list instead.
    Tavi::UInt64 seed = 0x5EEDull;
    for (unsigned bits = 1; bits <= 16; ++bits) {
        if ((USize (1) << bits) < 2 * keys.size ())
            continue;
        for (int attempt = 0; attempt < 16; ++attempt) {
            multiplier = MixBits (seed += 0x9E3779B97F4A7C15ull) | 1u;
            shift = 63 - bits;
            std::vector<Tavi::UInt64> table (USize (2) << bits, 0);
            bool apart = true;
            for (const auto& key : keys) {
                const Tavi::UInt64 pair[2] = { key[0], key[1] };
                Tavi::UInt64* at = table.data () + 2 * Slot (pair);
                if ((at[0] | at[1]) != 0) {
                    apart = false;
                    break;
                }
                at[0] = key[0];
                at[1] = key[1];
            }
            if (apart) {
                words = std::move (table);
                return;
            }
        }
    }
    for (const auto& key : keys)
        unhashed.insert (unhashed.end (), key.begin (), key.end ());
    words = unhashed;
}

USize PreparedExpression::ClassSet::FindUnhashed (const Tavi::UInt64 (&key)[2]) const
{
    for (USize i = 0; i < unhashed.size (); i += 2)
        if (unhashed[i] == key[0] && unhashed[i + 1] == key[1])
            return i / 2;
    return None;
}

PreparedExpression::PreparedExpression (const CriterionExpression& expression, const IEvaluationSettings& settings)
    : settings (settings), environment (settings.GetPropertyEvaluationEnvironment ())
{
    if (expression.GetCriterion () != nullptr)
        Prepare (*expression.GetCriterion ());
    else {
        // Without criteria nothing matches.
        rootNode = AddNode (Node ());
        ReadyForBatches (ownState);
    }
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
    rootNode = Build (criterion);
    entry = Emit (rootNode, Accept, Reject);
    levels = Depth (rootNode) + 1;
    for (const Step& row : rows)
        rowViews.push_back (NumberRowView { row.range, row.number });
    for (Tavi::UInt32 id = 0; id < nodes.size (); ++id)
        if ((nodes[id].type == Node::And || nodes[id].type == Node::Or) && nodes[id].count > 1)
            groups.push_back (id);
    PrepareFused ();
    ownState.valueHints.assign (valueHintCount, 0);
    ReadyForBatches (ownState);
    // Every thread but the caller's runs copies of the criteria that run by themselves.
    for (const ICriterion* c : runByThemselves) {
        const Tavi::Owner<ICriterion> copy (c->Clone ());
        const ICriterion* copied = copy.get ();
        threadSafe = threadSafe && copied != nullptr && typeid (*copied) == typeid (*c);
    }
}

void PreparedExpression::ReadyForBatches (RunState& state) const
{
    state.batch.assign (BatchSize, nullptr);
    state.answers.assign (BatchSize, Answer::No);
    state.undecided.assign (USize (levels) * BatchSize, 0);
    state.deferred.assign (BatchSize, 0);
    state.asked.assign (fusedTests.empty () ? 0 : BatchSize, 0);
    state.found.assign (BatchSize, nullptr);
    state.foldedOf.assign (BatchSize, nullptr);
    state.foldedAt.assign (BatchSize, 0);
    state.foldedSize.assign (BatchSize, 0);
    state.order = children;
    state.tried.assign (children.size (), 0);
    state.decided.assign (children.size (), 0);
}

PreparedExpression::RunState PreparedExpression::MakeRunState () const
{
    RunState state;
    state.valueHints.assign (valueHintCount, 0);
    ReadyForBatches (state);
    for (const ICriterion* c : runByThemselves)
        state.criteria.emplace_back (c->Clone ());
    return state;
}

Tavi::UInt32 PreparedExpression::AddNode (const Node& node)
{
    nodes.push_back (node);
    return Tavi::UInt32 (nodes.size () - 1);
}

Tavi::UInt32 PreparedExpression::Build (const ICriterion& criterion)
{
    if (IsExactly<CompositeCriterion> (criterion))
        return BuildComposite (static_cast<const CompositeCriterion&> (criterion));
    Step step;
    bool fixedAnswer = false;
    Node node;
    if (!MakeStep (criterion, step, fixedAnswer)) {
        node.answer = fixedAnswer;
        return AddNode (node);
    }
    if (step.kind == Kind::ElemType) {
        // One tool is a set of one: groups of type rows join them.
        std::vector<const CritToolType*> type { static_cast<const CritToolType*> (step.subject) };
        return AddTypeStep (type, step.negate);
    }
    node.type = Node::Leaf;
    node.cost = CostClass (step);
    node.step = Tavi::UInt32 (steps.size ());
    steps.push_back (step);
    const Tavi::UInt32 id = AddNode (node);
    // A row on an integer field is answered from a table of its values.
    if (step.kind == Kind::FloorNumber || step.kind == Kind::LayerNumber || step.kind == Kind::PenNumber ||
        step.kind == Kind::AttributeRefNumber || step.kind == Kind::StoredValue)
        return AddRowsStep ({ id }, false);
    return id;
}

Tavi::UInt32 PreparedExpression::BuildComposite (const CompositeCriterion& composite)
{
    const bool isOr = composite.GetOperatorType () == CompositeCriterion::Or;
    const Node::Type type = isOr ? Node::Or : Node::And;
    // Rows with a fixed answer: the one that decides decides the group, the others drop
    // out; a group of the same operator joins its rows to this one (and/or are associative).
    std::vector<Tavi::UInt32> rows;
    for (const Tavi::Owner<ICriterion>& child : composite.GetCriteria ()) {
        const Tavi::UInt32 id = Build (*child);
        const Node built = nodes[id];
        if (built.type == Node::Constant) {
            if (built.answer == isOr) {
                Node decided;
                decided.answer = isOr;
                return AddNode (decided);
            }
        } else if (built.type == type)
            rows.insert (rows.end (), children.begin () + built.first, children.begin () + built.first + built.count);
        else
            rows.push_back (id);
    }
    // An empty or matches nothing, an empty and everything.
    if (rows.empty ()) {
        Node fixed;
        fixed.answer = !isOr;
        return AddNode (fixed);
    }
    std::stable_sort (rows.begin (), rows.end (), [this] (Tavi::UInt32 a, Tavi::UInt32 b) { return nodes[a].cost < nodes[b].cost; });
    // Neighbouring element type rows become one test: "is" rows joined by or, "is not" rows
    // joined by and (none of the types).
    std::vector<Tavi::UInt32> joined;
    std::vector<const CritToolType*> types;
    const auto isTypeRow = [this, isOr] (Tavi::UInt32 id) {
        return nodes[id].type == Node::Leaf && steps[nodes[id].step].kind == Kind::ElemTypeAny && steps[nodes[id].step].negate == !isOr;
    };
    for (USize i = 0; i < rows.size ();) {
        USize end = i + 1;
        while (isTypeRow (rows[i]) && end < rows.size () && isTypeRow (rows[end]))
            ++end;
        if (end - i < 2) {
            joined.push_back (rows[i++]);
            continue;
        }
        types.clear ();
        for (; i < end; ++i) {
            const Step& step = steps[nodes[rows[i]].step];
            types.insert (types.end (), tools.begin () + step.toolsStart, tools.begin () + step.toolsStart + step.toolCount);
        }
        joined.push_back (AddTypeStep (types, !isOr));
    }
    // Rows that read the same value (of the same cost, so neighbours once gathered) read it
    // once.
    std::vector<Tavi::UInt32> fused;
    std::vector<bool> taken (joined.size (), false);
    std::vector<Tavi::UInt32> sharing;
    const auto leafStep = [this] (Tavi::UInt32 id) { return nodes[id].type == Node::Leaf ? &steps[nodes[id].step] : nullptr; };
    for (USize i = 0; i < joined.size (); ++i) {
        if (taken[i])
            continue;
        const Step* step = leafStep (joined[i]);
        sharing.assign (1, joined[i]);
        for (USize j = i + 1; step != nullptr && j < joined.size (); ++j) {
            const Step* other = leafStep (joined[j]);
            if (!taken[j] && other != nullptr && CanShareRead (*step, *other)) {
                sharing.push_back (joined[j]);
                taken[j] = true;
            }
        }
        fused.push_back (sharing.size () < 2 ? joined[i] : AddRowsStep (sharing, isOr));
    }
    joined.swap (fused);
    if (joined.size () == 1)
        return joined.front ();
    Node group;
    group.type = type;
    group.first = Tavi::UInt32 (children.size ());
    group.count = Tavi::UInt32 (joined.size ());
    for (const Tavi::UInt32 id : joined)
        group.cost = std::max (group.cost, nodes[id].cost);
    children.insert (children.end (), joined.begin (), joined.end ());
    return AddNode (group);
}

Tavi::UInt32 PreparedExpression::AddTypeStep (const std::vector<const CritToolType*>& types, bool negate)
{
    Step step;
    step.kind = Kind::ElemTypeAny;
    step.negate = negate;
    step.toolsStart = Tavi::UInt32 (tools.size ());
    step.toolCount = Tavi::UInt32 (types.size ());
    tools.insert (tools.end (), types.begin (), types.end ());
    TypeSet set;
    std::vector<Tavi::Guid> classes;
    for (const CritToolType* tool : types)
        if (!tool->IsEmpty ())
            classes.push_back (tool->GetElemType ().GetClassGuid ());
    set.classes = ClassSet (classes);
    set.wholeClass.assign (set.classes.words.size () / 2, 0);
    for (const CritToolType* tool : types) {
        if (tool->IsEmpty ()) {
            set.everything = true;
            continue;
        }
        const USize slot = set.classes.Find (tool->GetElemType ().GetClassGuid ());
        if (slot == ClassSet::None)   // the invalid type of a composite tool: covers no element type
            continue;
        if (tool->GetElemType ().IsBaseType ())
            set.wholeClass[slot] = 1;
        else
            set.variations.emplace_back (slot, tool->GetElemType ().GetVariation ());
    }
    step.slot = Tavi::UInt32 (typeSets.size ());
    typeSets.push_back (std::move (set));
    Node node;
    node.type = Node::Leaf;
    node.cost = CostClass (step);
    node.step = Tavi::UInt32 (steps.size ());
    steps.push_back (step);
    return AddNode (node);
}

bool PreparedExpression::CanShareRead (const Step& a, const Step& b) const
{
    // One row made a table of its own joins others (several rows never do: they may be
    // joined by another operator).
    const auto isRows = [] (const Step& step) { return step.kind == Kind::NumberRows || step.kind == Kind::StoredRows; };
    if (isRows (a) || isRows (b)) {
        const bool single = (!isRows (a) || a.rowCount == 1) && (!isRows (b) || b.rowCount == 1);
        return single && CanShareRead (isRows (a) ? rows[a.rowsStart] : a, isRows (b) ? rows[b.rowsStart] : b);
    }
    switch (a.kind) {
        case Kind::FloorNumber:
        case Kind::LayerNumber:        return b.kind == a.kind;
        case Kind::GeometryNumber:
        case Kind::PenNumber:
        case Kind::AttributeRefNumber: return b.kind == a.kind && b.fieldKind == a.fieldKind;
        case Kind::StoredValue:        return b.kind == a.kind && *b.guid == *a.guid;
        default:                       return false;
    }
}

Tavi::UInt32 PreparedExpression::AddRowsStep (const std::vector<Tavi::UInt32>& leaves, bool isOr)
{
    Step step;
    const Kind first = steps[nodes[leaves.front ()].step].kind;
    step.kind = first == Kind::StoredValue || first == Kind::StoredRows ? Kind::StoredRows : Kind::NumberRows;
    step.rowsStart = Tavi::UInt32 (rows.size ());
    step.rowCount = Tavi::UInt32 (leaves.size ());
    step.rowsOr = isOr;
    for (const Tavi::UInt32 leaf : leaves) {
        const Step& row = steps[nodes[leaf].step];
        rows.push_back (row.kind == Kind::NumberRows || row.kind == Kind::StoredRows ? rows[row.rowsStart] : row);
    }
    // What the rows answer together, where it does not depend on more than the stored
    // value's presence or flag.
    const auto join = [isOr] (bool sum, bool row, bool first) { return first ? row : isOr ? sum || row : sum && row; };
    step.rowsRanges = true;
    step.rowsText = true;
    for (Tavi::UInt32 r = 0; r < step.rowCount; ++r) {
        const Step& row = rows[step.rowsStart + r];
        step.rowsRanges = step.rowsRanges && row.numberAsRange;
        step.rowsText = step.rowsText && row.fastText && row.textOp != 0;
        step.rowsMissing = join (step.rowsMissing, row.missingAnswer, r == 0);
        for (int f = 0; f < 3; ++f)
            step.rowsFlags[f] = join (step.rowsFlags[f], row.flagAnswers[f], r == 0);
    }
    if (step.kind == Kind::NumberRows)
        MakeIntTable (step);
    Node node;
    node.type = Node::Leaf;
    node.cost = CostClass (step);
    node.step = Tavi::UInt32 (steps.size ());
    steps.push_back (step);
    return AddNode (node);
}

void PreparedExpression::MakeIntTable (Step& step)
{
    const Kind kind = rows[step.rowsStart].kind;
    if (kind != Kind::FloorNumber && kind != Kind::LayerNumber && kind != Kind::PenNumber && kind != Kind::AttributeRefNumber)
        return;
    // An integer two or more below every finite value of the rows (or above) compares with
    // each as the last one in the table does, so the table spans the values and two more.
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (Tavi::UInt32 r = 0; r < step.rowCount; ++r) {
        const double value = rows[step.rowsStart + r].number;
        if (!std::isfinite (value))
            continue;
        low = any ? std::min (low, value) : value;
        high = any ? std::max (high, value) : value;
        any = true;
    }
    low = std::floor (low) - 2.0;
    high = std::ceil (high) + 2.0;
    if (high - low + 1.0 > double (MaxIntTableSize) || low < double (std::numeric_limits<Int32>::min ()) ||
        high > double (std::numeric_limits<Int32>::max ()))
        return;
    std::vector<UInt8> table (USize (high - low) + 1, 0);
    const Int32 first = Int32 (low);
    // Made once: an element's end counts as a change of the model.
    static const EDB::GeneralElem unread;
    for (USize i = 0; i < table.size (); ++i) {
        const Tavi::Optional<Int32> value (first + Int32 (i));
        table[i] = UInt8 (NumberRowsAnswer (step, unread, [&value] (const EDB::GeneralElem&) { return value; }));
    }
    step.intTable = true;
    step.tableLow = first;
    step.slot = Tavi::UInt32 (intTables.size ());
    intTables.push_back (std::move (table));
}

Int32 PreparedExpression::Emit (Tavi::UInt32 id, Int32 onTrue, Int32 onFalse)
{
    const Node& node = nodes[id];
    switch (node.type) {
        case Node::Constant: return node.answer ? onTrue : onFalse;
        case Node::Leaf:
            steps[node.step].onTrue = onTrue;
            steps[node.step].onFalse = onFalse;
            steps[node.step].runs = true;
            ++stepCount;
            return Int32 (node.step);
        default: break;
    }
    // The rows from the last: each row goes on to the one after it.
    const bool isOr = node.type == Node::Or;
    Int32 next = isOr ? onFalse : onTrue;
    for (Tavi::UInt32 i = node.count; i-- > 0;)
        next = isOr ? Emit (children[node.first + i], onTrue, next) : Emit (children[node.first + i], next, onFalse);
    return next;
}

Tavi::UInt32 PreparedExpression::Depth (Tavi::UInt32 id) const
{
    const Node& node = nodes[id];
    Tavi::UInt32 depth = 0;
    if (node.type == Node::And || node.type == Node::Or)
        for (Tavi::UInt32 i = 0; i < node.count; ++i) {
            const Tavi::UInt32 child = children[node.first + i];
            if (nodes[child].type == Node::And || nodes[child].type == Node::Or)
                depth = std::max (depth, Depth (child) + 1);
        }
    return depth;
}

int PreparedExpression::CostClass (const Step& step)
{
    switch (step.kind) {
        case Kind::ElemType:
        case Kind::ElemTypeAny:
        case Kind::GeometryNumber:
        case Kind::PenNumber:
        case Kind::AttributeRefNumber:
        case Kind::LayerNumber:
        case Kind::FloorNumber:
        case Kind::AttributeTable:
        case Kind::NumberRows:
        case Kind::Pen:            return 0;
        case Kind::FieldText:
        case Kind::StoredRows:
        case Kind::StoredValue:    return 1;
        case Kind::ContentText:    return step.folded ? 2 : 1;
        case Kind::FieldValue:     return 2;
        case Kind::PropertyValue:
        case Kind::IntAttribute:   return 3;
        case Kind::Criterion:      return 4;
    }
    return 4;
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
        return MakePropertyStep (criterion, *condition, step);
    }

    if (IsExactly<StringCriterion> (criterion))
        return MakeStringStep (criterion, step);

    if (IsExactly<IntCriterion> (criterion)) {
        const auto& intCriterion = static_cast<const IntCriterion&> (criterion);
        const IntCondition* condition = intCriterion.GetCondition ();
        if (condition == nullptr)
            return false;
        // Only an attribute that is the same for every element type is resolved here.
        const AttributeRegistry::Entry* found = AttributeRegistry::GetInstance ().FindEntry (intCriterion.GetAttributeGuid ());
        if (found == nullptr || !found->specific.IsEmpty ())
            return FinishCriterionStep (criterion, step);
        const auto* attribute = dynamic_cast<const IntAttribute*> (found->common.get ());
        if (attribute == nullptr)
            return false;
        step.subject = condition;
        if (typeid (*attribute) == typeid (PenAttribute)) {
            const auto& pen = static_cast<const PenAttribute&> (*attribute);
            step.kind = Kind::Pen;
            step.fieldKind = Tavi::UInt8 (pen.GetPenKind ());
            constexpr Tavi::Int64 lowest = std::numeric_limits<Tavi::Int64>::min ();
            constexpr Tavi::Int64 highest = std::numeric_limits<Tavi::Int64>::max ();
            const Tavi::Int64 value = condition->GetValue ();
            step.intKnown = true;
            switch (condition->GetOperationType ()) {
                case IntCondition::Equal:          step.intLow = value; step.intHigh = value; break;
                case IntCondition::NotEqual:       step.intLow = value; step.intHigh = value; step.intInvert = true; break;
                case IntCondition::Less:           step.intLow = lowest; step.intHigh = value - 1; break;
                case IntCondition::Greater:        step.intLow = value + 1; step.intHigh = highest; break;
                case IntCondition::LessOrEqual:    step.intLow = lowest; step.intHigh = value; break;
                case IntCondition::GreaterOrEqual: step.intLow = value; step.intHigh = highest; break;
                default:                           step.intKnown = false; break;
            }
            step.classes = &pen.GetValidClasses ();
            if (!pen.GetValidClasses ().IsEmpty ()) {
                std::vector<Tavi::Guid> valid;
                for (const Tavi::Guid& guid : pen.GetValidClasses ())
                    valid.push_back (guid);
                ClassSet set (valid);
                step.slot = Tavi::UInt32 (classSets.size ());
                classSets.push_back (std::move (set));
            }
        } else {
            step.kind = Kind::IntAttribute;
            step.definition = attribute;
        }
        return true;
    }
    return FinishCriterionStep (criterion, step);
}

bool PreparedExpression::FinishCriterionStep (const ICriterion& criterion, Step& step)
{
    step.kind = Kind::Criterion;
    step.subject = &criterion;
    step.slot = Tavi::UInt32 (runByThemselves.size ());
    runByThemselves.push_back (&criterion);
    return true;
}

bool PreparedExpression::MakePropertyStep (const ICriterion& criterion, const PropertyCondition& condition, Step& step)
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
        return FinishCriterionStep (criterion, step);
    const ElemFieldSource field = definition->GetElemField ();
    step.fieldSource = field.source;
    step.fieldKind = field.kind;
    if (field.source == ElemFieldSource::None) {
        if (definition->IsStoredOnly ()) {
            step.kind = Kind::StoredValue;
            step.guid = &definition->GetGuid ();
            // Without a stored value every element has the default.
            step.missingAnswer = condition.Meets (Property::ValueView::Of (definition->GetDefaultValue ()));
            // Stored flags, the commonest stored values, are answered from their value.
            step.flagAnswers[0] = condition.Meets (Property::ValueView::Of (Tavi::BoolValue ()));
            step.flagAnswers[1] = condition.Meets (Property::ValueView::Of (Tavi::BoolValue (false)));
            step.flagAnswers[2] = condition.Meets (Property::ValueView::Of (Tavi::BoolValue (true)));
            if (condition.IsTextTest ()) {
                step.fastText = true;
                step.needle = Tavi::UInt32 (needles.size ());
                needles.push_back (condition.GetValueText ()->ToUtf8 ());
                step.textOp = InlineTextOp (step.op, needles.back ().size ());
            }
            step.slot = Tavi::UInt32 (valueHintCount++);
        } else if (definition->GetAttributeEvaluator () && (definition->GetAttributeField ().source == ElemFieldSource::Layer ||
                                                             definition->GetAttributeField ().source == ElemFieldSource::AttributeRef)) {
            step.kind = Kind::AttributeTable;
            step.fieldSource = definition->GetAttributeField ().source;
            step.fieldKind = definition->GetAttributeField ().kind;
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
        step.needle = Tavi::UInt32 (needles.size ());
        needles.push_back (condition.GetValueText ()->ToUtf8 ());
        step.textOp = InlineTextOp (step.op, needles.back ().size ());
    } else
        step.kind = Kind::FieldValue;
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

bool PreparedExpression::MakeStringStep (const ICriterion& criterion, Step& step)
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
        return FinishCriterionStep (criterion, step);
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
        return FinishCriterionStep (criterion, step);
    if (!TextOperator (operationType, step.op))
        return false;
    step.kind = Kind::ContentText;
    step.fieldKind = UInt8 (EDB::TextKind::Content);
    foldsContent = foldsContent || step.folded;
    step.needle = Tavi::UInt32 (needles.size ());
    if (step.folded) {
        Tavi::CaseFoldBuffer buffer;
        needles.emplace_back (Tavi::FoldCase (needle->ToUtf8 (), buffer));
    } else {
        needles.push_back (needle->ToUtf8 ());
        step.textOp = InlineTextOp (step.op, needles.back ().size ());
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
        } else if (kind == Kind::NumberRows && step.intTable && rows[step.rowsStart].kind == Kind::FloorNumber) {
            // Stories, the commonest integer rows, from their table.
            const std::vector<UInt8>& table = intTables[step.slot];
            const Tavi::Int64 index = std::clamp<Tavi::Int64> (Tavi::Int64 (elem.GetFloorIndex ()) - step.tableLow, 0, Tavi::Int64 (table.size ()) - 1);
            holds = table[USize (index)] != 0;
        } else if (kind == Kind::NumberRows) {
            holds = NumberRowsAnswer (step, elem);
        } else if (kind == Kind::StoredRows) {
            holds = StoredRowsAnswer (step, elem, state.valueHints[rows[step.rowsStart].slot]);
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
        case Kind::StoredValue: return StoredAnswer (step, elem, state.valueHints[step.slot]);
        case Kind::StoredRows:  return StoredRowsAnswer (step, elem, state.valueHints[rows[step.rowsStart].slot]);
        case Kind::NumberRows:  return NumberRowsAnswer (step, elem);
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

template <typename Use>
auto PreparedExpression::WithNumberRead (Kind kind, UInt8 fieldKind, const Use& use)
{
    using K = Kind;
    switch (kind) {
        case K::GeometryNumber: {
            const auto field = EDB::GeometryKind (fieldKind);
            return use ([field] (const EDB::GeneralElem& elem) { return elem.GetGeometry (field); });
        }
        case K::PenNumber: {
            const auto field = EDB::PenKind (fieldKind);
            return use ([field] (const EDB::GeneralElem& elem) { return elem.GetPen (field); });
        }
        case K::AttributeRefNumber: {
            const auto field = EDB::AttributeRefKind (fieldKind);
            return use ([field] (const EDB::GeneralElem& elem) {
                const Tavi::Optional<Tavi::AttributeIndex> index = elem.GetAttributeRef (field);
                return index ? Tavi::Optional<Int32> (index->ToInt32 ()) : Tavi::Optional<Int32> ();
            });
        }
        case K::LayerNumber:
            return use ([] (const EDB::GeneralElem& elem) { return Tavi::Optional<Int32> (elem.GetLayer ().ToInt32 ()); });
        default:
            return use ([] (const EDB::GeneralElem& elem) { return Tavi::Optional<Int32> (elem.GetFloorIndex ()); });
    }
}

bool PreparedExpression::StoredValueAnswer (const Step& step, const Tavi::DynamicValue* stored) const
{
    if (stored == nullptr)
        return step.missingAnswer;
    // Exact classes only: a class derived from them may answer for itself. The type
    // information is compared by address (a name comparison would cost more than the
    // test); where the same class has two, the general test below answers.
    const std::type_info* type = &typeid (*stored);
    if (type == &typeid (Tavi::BoolValue)) {
        const auto& flag = static_cast<const Tavi::BoolValue&> (*stored);
        return step.flagAnswers[flag.Tavi::BoolValue::IsUndefined () ? 0 : flag.GetValue () ? 2 : 1];
    }
    if (step.fastText && type == &typeid (Tavi::StringValue)) {
        const auto& text = static_cast<const Tavi::StringValue&> (*stored);
        if (!text.Tavi::StringValue::IsUndefined ())
            return ValueTests::MeetsText (step.op, text.GetValue ().ToUtf8 (), needles[step.needle]);
    }
    return static_cast<const PropertyCondition*> (step.subject)->Meets (Property::ValueView::Of (*stored));
}

bool PreparedExpression::NumberRowsAnswer (const Step& step, const EDB::GeneralElem& elem) const
{
    const Step& first = rows[step.rowsStart];
    return WithNumberRead (first.kind, first.fieldKind, [&] (const auto& read) { return NumberRowsAnswer (step, elem, read); });
}

std::string_view PreparedExpression::FoldedContent (Tavi::UInt32 i, const Tavi::UniString& text, RunState& state) const
{
    if (state.foldedOf[i] != &text) {
        const std::string_view folded = Tavi::FoldCase (text.ToUtf8 (), state.fold);
        state.foldedAt[i] = Tavi::UInt32 (state.foldArena.size ());
        state.foldedSize[i] = Tavi::UInt32 (folded.size ());
        state.foldArena.append (folded);
        state.foldedOf[i] = &text;
    }
    return std::string_view (state.foldArena).substr (state.foldedAt[i], state.foldedSize[i]);
}

namespace {

// The loop every test of a batch runs: the answer of each listed element, and the list
// narrowed to those whose answer is keep. Written without a branch on the answer, which
// varies from one element to the next.
using Answer = PreparedExpression::Answer;

// The loop every test of a batch runs: the answer of each listed element, and the list
// narrowed to those whose answer is keep. fast answers 0 or 1, or 2 for an element the full
// test (full) must answer: those are answered after the loop, which so has no call in it
// and keeps its values in registers. No branch on the answer, which varies from one
// element to the next.
// An element with its answer: kept in the list when the answer is Keep; with Split, the
// others go to their own list. No branch on the answer.
template <bool Keep, bool Split>
inline void Place (Tavi::UInt32 i, UInt8 answer, Tavi::UInt32* __restrict list, Tavi::UInt32& kept, Tavi::UInt32* __restrict others,
                   Tavi::UInt32& other)
{
    const Tavi::UInt32 stays = Keep ? Tavi::UInt32 (answer) : Tavi::UInt32 (answer ^ 1u);
    list[kept] = i;
    kept += stays;
    if constexpr (Split) {
        others[other] = i;
        other += stays ^ 1u;
    }
}

template <bool Keep, bool Split, bool Dense, typename Fast, typename Full>
Tavi::UInt32 SiftByKeeping (const Fast& test, const Full& full, const EDB::GeneralElem* const* __restrict batch, Tavi::UInt32* __restrict list,
                            Tavi::UInt32 count, Answer* __restrict answers, Tavi::UInt32* __restrict deferred, Tavi::UInt32* __restrict others,
                            Tavi::UInt32& otherCount, bool bringIn)
{
    // A copy of its own, as in SiftAtKeeping.
    const Fast fast = test;
    Tavi::UInt32 kept = 0;
    Tavi::UInt32 later = 0;
    Tavi::UInt32 other = otherCount;
    for (Tavi::UInt32 k = 0; k < count; ++k) {
        const Tavi::UInt32 i = Dense ? k : list[k];
        // The first test of a batch asks for the whole of the element eight on (its fields
        // past the first line, pens, references), which the tests after it then find near:
        // the processor would not fetch those lines ahead by itself, the elements a test
        // reaches lying apart in memory. The tests after it ask for nothing again.
        if (bringIn && k + PrefetchDistance < count) {
            const char* ahead = reinterpret_cast<const char*> (batch[Dense ? k + PrefetchDistance : list[k + PrefetchDistance]]);
            PrefetchWhole (ahead);
        }
        const UInt8 answer = fast (*batch[i]);
        if (answer > 1) {
            deferred[later++] = i;
            continue;
        }
        answers[i] = Answer (answer);
        Place<Keep, Split> (i, answer, list, kept, others, other);
    }
    for (Tavi::UInt32 d = 0; d < later; ++d) {
        const Tavi::UInt32 i = deferred[d];
        const UInt8 answer = UInt8 (full (*batch[i], i));
        answers[i] = Answer (answer);
        Place<Keep, Split> (i, answer, list, kept, others, other);
    }
    otherCount = other;
    return kept;
}

// Keep known when the loop is compiled: the count of those kept is a plain sum.
// bringIn: the first test of the batch (see SiftByKeeping).
template <typename Fast, typename Full>
Tavi::UInt32 SiftBy (const Fast& fast, const Full& full, const EDB::GeneralElem* const* batch, Tavi::UInt32* list, Tavi::UInt32 count,
                     bool keep, Answer* answers, Tavi::UInt32* deferred, Tavi::UInt32* others, Tavi::UInt32* otherCount, bool dense,
                     bool bringIn)
{
    Tavi::UInt32 none = 0;
    if (others != nullptr)
        return keep ? SiftByKeeping<true, true, false> (fast, full, batch, list, count, answers, deferred, others, *otherCount, bringIn)
                    : SiftByKeeping<false, true, false> (fast, full, batch, list, count, answers, deferred, others, *otherCount, bringIn);
    if (dense)
        return keep ? SiftByKeeping<true, false, true> (fast, full, batch, list, count, answers, deferred, nullptr, none, bringIn)
                    : SiftByKeeping<false, false, true> (fast, full, batch, list, count, answers, deferred, nullptr, none, bringIn);
    return keep ? SiftByKeeping<true, false, false> (fast, full, batch, list, count, answers, deferred, nullptr, none, bringIn)
                : SiftByKeeping<false, false, false> (fast, full, batch, list, count, answers, deferred, nullptr, none, bringIn);
}

Tavi::UInt32 Narrow (Tavi::UInt32* __restrict list, Tavi::UInt32 count, bool keep, const Answer* __restrict answers)
{
    Tavi::UInt32 kept = 0;
    for (Tavi::UInt32 k = 0; k < count; ++k) {
        const Tavi::UInt32 i = list[k];
        list[kept] = i;
        kept += Tavi::UInt32 ((answers[i] == Answer::Yes) == keep);
    }
    return kept;
}

template <bool Keep, bool Split, bool Dense, bool MayAsk, typename Fast, typename Full>
Tavi::UInt32 SiftAtKeeping (const Fast& test, const Full& full, const EDB::GeneralElem* const* __restrict batch, Tavi::UInt32* __restrict list,
                            Tavi::UInt32 count, Answer* __restrict answers, Tavi::UInt32* __restrict deferred, Tavi::UInt32* __restrict others,
                            Tavi::UInt32& otherCount)
{
    // A copy of its own, so that the test's values stay in registers (the stores below could
    // otherwise change the caller's copy, as far as the compiler knows).
    const Fast fast = test;
    Tavi::UInt32 kept = 0;
    Tavi::UInt32 later = 0;
    Tavi::UInt32 other = otherCount;
    for (Tavi::UInt32 k = 0; k < count; ++k) {
        const Tavi::UInt32 i = Dense ? k : list[k];
        const UInt8 answer = fast (i);
        if (MayAsk && answer > 1) {
            deferred[later++] = i;
            continue;
        }
        answers[i] = Answer (answer);
        Place<Keep, Split> (i, answer, list, kept, others, other);
    }
    for (Tavi::UInt32 d = 0; d < later; ++d) {
        const Tavi::UInt32 i = deferred[d];
        const UInt8 answer = UInt8 (full (*batch[i]));
        answers[i] = Answer (answer);
        Place<Keep, Split> (i, answer, list, kept, others, other);
    }
    otherCount = other;
    return kept;
}

// SiftBy over columns: fast reads the column entries of the batch's element i (columns are
// read in order, so the processor fetches them ahead by itself). A test that always answers
// (MayAsk false) leaves out the look for elements to ask.
template <bool MayAsk, typename Fast, typename Full>
Tavi::UInt32 SiftAt (const Fast& fast, const Full& full, const EDB::GeneralElem* const* batch, Tavi::UInt32* list, Tavi::UInt32 count,
                     bool keep, Answer* answers, Tavi::UInt32* deferred, Tavi::UInt32* others, Tavi::UInt32* otherCount, bool dense)
{
    Tavi::UInt32 none = 0;
    if (others != nullptr)
        return keep ? SiftAtKeeping<true, true, false, MayAsk> (fast, full, batch, list, count, answers, deferred, others, *otherCount)
                    : SiftAtKeeping<false, true, false, MayAsk> (fast, full, batch, list, count, answers, deferred, others, *otherCount);
    if (dense)
        return keep ? SiftAtKeeping<true, false, true, MayAsk> (fast, full, batch, list, count, answers, deferred, nullptr, none)
                    : SiftAtKeeping<false, false, true, MayAsk> (fast, full, batch, list, count, answers, deferred, nullptr, none);
    return keep ? SiftAtKeeping<true, false, false, MayAsk> (fast, full, batch, list, count, answers, deferred, nullptr, none)
                : SiftAtKeeping<false, false, false, MayAsk> (fast, full, batch, list, count, answers, deferred, nullptr, none);
}

// Texts live apart from the elements: those of the listed elements are asked for together,
// in a loop short enough that many are on their way at once, before a test reads them.
void PrefetchTexts (const EDB::GeneralElem* const* batch, const Tavi::UInt32* list, Tavi::UInt32 count, bool dense, EDB::TextKind kind)
{
    for (Tavi::UInt32 k = 0; k < count; ++k)
        __builtin_prefetch (&batch[dense ? k : list[k]]->GetText (kind));
}

}  // namespace

// What a run over columns reads: the column of each step (null for a step that reads the
// elements) and, for steps on the element's class, their answer (or whether the class is
// one they accept) for each type the class column numbers.
struct PreparedExpression::ColumnRun {
    std::vector<const ColumnCache::Column*> of;
    std::vector<std::vector<UInt8>> typeTables;
    const ColumnCache::Column* classes = nullptr;
};

namespace {

}  // namespace

Tavi::UInt32 PreparedExpression::Sift (const Step& step, Tavi::UInt32* list, Tavi::UInt32 count, bool keep, RunState& state) const
{
    if (state.columns != nullptr)
        if (const ColumnCache::Column* column = state.columns->of[USize (&step - steps.data ())])
            return SiftColumn (step, *column, list, count, keep, state);
    // The first test of a batch takes every element: the list is not read.
    const bool dense = state.dense;
    state.dense = false;
    const bool bringIn = state.unread;
    state.unread = false;
    using ValueTests::InNumberRange;
    const EDB::GeneralElem* const* batch = state.batchElems;
    const auto full = [&] (const EDB::GeneralElem& elem, Tavi::UInt32) { return Test (step, elem, nullptr, state); };
    const auto sift = [&] (const auto& fast) {
        return SiftBy (fast, full, batch, list, count, keep, state.answers.data (), state.deferred.data (), state.others, &state.otherCount, dense,
                       bringIn);
    };
    const auto fullOnly = [] (const EDB::GeneralElem&) { return Ask; };
    // The stored value of every listed element, by its place in the batch.
    const auto findValues = [&] (const Tavi::Guid& guid, USize& hint) {
        const Tavi::DynamicValue** found = state.found.data ();
        USize at = hint;
        for (Tavi::UInt32 k = 0; k < count; ++k) {
            const Tavi::UInt32 i = dense ? k : list[k];
            found[i] = batch[i]->GetValue (guid, at);
        }
        hint = at;
        return found;
    };
    // The class's slot in a set, or None; every class asks where the set has no hash.
    const auto classSlot = [] (const ClassSet& set) {
        return [words = set.words.data (), multiplier = set.multiplier, shift = set.shift] (const EDB::GeneralElem& elem) {
            Tavi::UInt64 key[2];
            ClassSet::Words (elem.GetClassGuid (), key);
            const USize slot = USize ((key[0] * multiplier) >> shift >> 1);
            const Tavi::UInt64* at = words + 2 * slot;
            return at[0] == key[0] && at[1] == key[1] && (key[0] | key[1]) != 0 ? slot : ClassSet::None;
        };
    };
    switch (step.kind) {
        case Kind::ElemTypeAny: {
            const TypeSet& set = typeSets[step.slot];
            const UInt8 covered = UInt8 (!step.negate);
            if (set.everything)
                return sift ([covered] (const EDB::GeneralElem&) { return covered; });
            if (!set.classes.unhashed.empty ())
                return sift (fullOnly);
            // A class with variations of its own asks.
            return sift ([slotOf = classSlot (set.classes), whole = set.wholeClass.data (), covered] (const EDB::GeneralElem& elem) {
                const USize slot = slotOf (elem);
                return slot == ClassSet::None ? UInt8 (1 - covered) : whole[slot] != 0 ? covered : Ask;
            });
        }
        case Kind::GeometryNumber: {
            if (!step.numberAsRange)
                return sift (fullOnly);
            return sift ([field = EDB::GeometryKind (step.fieldKind), range = step.range, number = step.number] (const EDB::GeneralElem& elem) {
                const Tavi::Optional<double> value = elem.GetGeometry (field);
                return value ? InRangeFlat (range, *value, number) : Ask;
            });
        }
        case Kind::NumberRows: {
            const Step& first = rows[step.rowsStart];
            if (step.intTable) {
                const std::vector<UInt8>& table = intTables[step.slot];
                return WithNumberRead (first.kind, first.fieldKind, [&] (const auto& read) {
                    return sift ([read, entries = table.data (), last = Tavi::Int64 (table.size ()) - 1, low = Tavi::Int64 (step.tableLow)] (
                                     const EDB::GeneralElem& elem) {
                        const auto value = read (elem);
                        return value ? entries[std::clamp<Tavi::Int64> (Tavi::Int64 (*value) - low, 0, last)] : Ask;
                    });
                });
            }
            if (!step.rowsRanges)
                return sift (fullOnly);
            return WithNumberRead (first.kind, first.fieldKind, [&] (const auto& read) {
                return sift ([read, row0 = rowViews.data () + step.rowsStart, end = rowViews.data () + step.rowsStart + step.rowCount,
                              isOr = step.rowsOr] (const EDB::GeneralElem& elem) {
                    const auto value = read (elem);
                    return value ? RowsFlat (row0, end, isOr, double (*value)) : Ask;
                });
            });
        }
        case Kind::AttributeTable: {
            if (step.fieldSource != ElemFieldSource::Layer)
                return sift (fullOnly);
            const std::vector<UInt8>& table = tables[step.slot];
            // TableAsk is Ask: the definition answers.
            static_assert (TableAsk == 2 && TableTrue == 1 && TableFalse == 0);
            return sift ([entries = table.data (), size = table.size ()] (const EDB::GeneralElem& elem) {
                const USize index = USize (Tavi::UInt32 (elem.GetLayer ().ToInt32 ()));
                return index < size ? entries[index] : Ask;
            });
        }
        case Kind::Pen: {
            if (!step.intKnown)
                return sift (fullOnly);
            const auto test = [field = EDB::PenKind (step.fieldKind), low = step.intLow, high = step.intHigh, invert = step.intInvert] (
                                  const EDB::GeneralElem& elem) {
                const Tavi::Optional<Int32> pen = elem.GetPen (field);
                return pen && ((low <= *pen && *pen <= high) != invert);
            };
            if (step.classes->IsEmpty ())
                return sift ([test] (const EDB::GeneralElem& elem) { return UInt8 (test (elem)); });
            const ClassSet& valid = classSets[step.slot];
            if (!valid.unhashed.empty ())
                return sift (fullOnly);
            return sift ([test, slotOf = classSlot (valid)] (const EDB::GeneralElem& elem) {
                return UInt8 (slotOf (elem) != ClassSet::None && test (elem));
            });
        }
        case Kind::FieldText: {
            if (step.textOp == NoTextOp)
                return sift (fullOnly);
            PrefetchTexts (batch, list, count, dense, EDB::TextKind (step.fieldKind));
            return sift ([field = EDB::TextKind (step.fieldKind), op = step.textOp, needle = std::string_view (needles[step.needle])] (
                             const EDB::GeneralElem& elem) {
                const Tavi::Optional<Tavi::UniString>& text = elem.GetText (field);
                return text ? UInt8 (InlineText (op, text->ToUtf8 (), needle)) : Ask;
            });
        }
        case Kind::ContentText: {
            if (step.folded) {
                // The batch's texts are folded once, whichever rows read them.
                const std::string_view needle = needles[step.needle];
                const auto folded = [&] (const EDB::GeneralElem& elem, Tavi::UInt32 i) {
                    const Tavi::Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind::Content);
                    return text && ValueTests::MeetsText (step.op, FoldedContent (i, *text, state), needle);
                };
                return SiftBy (fullOnly, folded, batch, list, count, keep, state.answers.data (), state.deferred.data (), state.others,
                               &state.otherCount, dense, bringIn);
            }
            if (step.textOp == NoTextOp)
                return sift (fullOnly);
            PrefetchTexts (batch, list, count, dense, EDB::TextKind::Content);
            return sift ([op = step.textOp, needle = std::string_view (needles[step.needle])] (const EDB::GeneralElem& elem) {
                const Tavi::Optional<Tavi::UniString>& text = elem.GetText (EDB::TextKind::Content);
                return UInt8 (text && InlineText (op, text->ToUtf8 (), needle));
            });
        }
        case Kind::StoredRows: {
            const Step& first = rows[step.rowsStart];
            // The values live apart from the elements: they are looked up for the whole list
            // first, in a loop short enough that the processor has many of them on their way
            // at once (a test that reads them as it goes waits for each in turn), and the test
            // then reads what was found. Stored flags and texts are answered in the loop; other
            // values ask.
            const Tavi::DynamicValue** found = findValues (*first.guid, state.valueHints[first.slot]);
            state.unread = bringIn;   // the elements' fields past the first line are still to come
            const auto fullOf = [&] (const EDB::GeneralElem& elem) { return Test (step, elem, nullptr, state); };
            return SiftAt<true> (
                [found, missing = UInt8 (step.rowsMissing), flags = step.rowsFlags, text = step.rowsText, row0 = &first,
                 end = &first + step.rowCount, isOr = step.rowsOr, texts = needles.data ()] (Tavi::UInt32 i) {
                const Tavi::DynamicValue* stored = found[i];
                if (stored == nullptr)
                    return missing;
                const std::type_info* type = &typeid (*stored);
                if (type == &typeid (Tavi::BoolValue)) {
                    const auto& flag = static_cast<const Tavi::BoolValue&> (*stored);
                    return UInt8 (flags[flag.Tavi::BoolValue::IsUndefined () ? 0 : flag.GetValue () ? 2 : 1]);
                }
                if (!text || type != &typeid (Tavi::StringValue))
                    return Ask;
                const auto& string = static_cast<const Tavi::StringValue&> (*stored);
                if (string.Tavi::StringValue::IsUndefined ())
                    return Ask;
                const std::string_view value = string.GetValue ().ToUtf8 ();
                for (const Step* row = row0; row != end; ++row)
                    if (InlineText (row->textOp, value, texts[row->needle]) == isOr)
                        return UInt8 (isOr);
                return UInt8 (!isOr);
                },
                fullOf, batch, list, count, keep, state.answers.data (), state.deferred.data (), state.others, &state.otherCount, dense);
        }
        case Kind::StoredValue: {
            const Tavi::DynamicValue** found = findValues (*step.guid, state.valueHints[step.slot]);
            state.unread = bringIn;
            return SiftAt<false> ([this, &step, found] (Tavi::UInt32 i) { return UInt8 (StoredValueAnswer (step, found[i])); }, fullOnly, batch,
                                  list, count, keep, state.answers.data (), state.deferred.data (), state.others, &state.otherCount, dense);
        }
        default:
            return sift (fullOnly);
    }
}

bool PreparedExpression::ColumnOf (const Step& step, ColumnCache::Key& key) const
{
    using Source = ColumnCache::Source;
    const auto numberSource = [&key] (Kind kind, UInt8 fieldKind) {
        key.kind = fieldKind;
        switch (kind) {
            case Kind::GeometryNumber:     key.source = Source::Geometry; break;
            case Kind::PenNumber:          key.source = Source::Pen; break;
            case Kind::AttributeRefNumber: key.source = Source::AttributeRef; break;
            case Kind::LayerNumber:        key.source = Source::Layer; key.kind = 0; break;
            default:                       key.source = Source::Floor; key.kind = 0; break;
        }
        return true;
    };
    switch (step.kind) {
        case Kind::ElemTypeAny:
            key.source = Source::Class;
            return !typeSets[step.slot].everything;
        case Kind::GeometryNumber:
            return step.numberAsRange && numberSource (step.kind, step.fieldKind);
        case Kind::NumberRows: {
            const Step& first = rows[step.rowsStart];
            return (step.intTable || step.rowsRanges) && numberSource (first.kind, first.fieldKind);
        }
        case Kind::AttributeTable:
            key.source = step.fieldSource == ElemFieldSource::Layer ? Source::Layer : Source::AttributeRef;
            key.kind = step.fieldSource == ElemFieldSource::Layer ? UInt8 (0) : step.fieldKind;
            return true;
        case Kind::Pen:
            key.source = Source::Pen;
            key.kind = step.fieldKind;
            return step.intKnown;
        case Kind::FieldText:
            key.source = Source::Text;
            key.kind = step.fieldKind;
            return step.textOp != NoTextOp;
        case Kind::ContentText:
            key.source = Source::Text;
            key.kind = UInt8 (EDB::TextKind::Content);
            return !step.folded && step.textOp != NoTextOp;
        case Kind::StoredRows:
            key.source = Source::Stored;
            key.guid = *rows[step.rowsStart].guid;
            return true;
        default:
            return false;
    }
}

Tavi::UInt32 PreparedExpression::SiftColumn (const Step& step, const ColumnCache::Column& column, Tavi::UInt32* list, Tavi::UInt32 count,
                                             bool keep, RunState& state) const
{
    using ValueTests::InNumberRange;
    using Source = ColumnCache::Source;
    const USize base = state.columnBase;
    const USize stepIndex = USize (&step - steps.data ());
    const bool dense = state.dense;
    state.dense = false;
    const auto full = [&] (const EDB::GeneralElem& elem) { return Test (step, elem, nullptr, state); };
    const auto sift = [&] (const auto& fast) {
        return SiftAt<true> (fast, full, state.batchElems, list, count, keep, state.answers.data (), state.deferred.data (), state.others,
                             &state.otherCount, dense);
    };
    // For tests that answer every element from the column.
    const auto siftSure = [&] (const auto& fast) {
        return SiftAt<false> (fast, full, state.batchElems, list, count, keep, state.answers.data (), state.deferred.data (), state.others,
                              &state.otherCount, dense);
    };
    const Int32* ints = column.ints != nullptr ? column.ints.get () + base : nullptr;
    const UInt8* codes = column.codes != nullptr ? column.codes.get () + base : nullptr;
    const double* numbers = column.numbers != nullptr ? column.numbers.get () + base : nullptr;
    const ColumnCache::TextRef* texts = column.texts != nullptr ? column.texts.get () + base : nullptr;
    // Calls use with a read of the integer column, with or without a look at its codes.
    const auto withInts = [&] (const auto& use) {
        if (codes == nullptr)
            return use ([] (Tavi::UInt32) { return true; });
        return use ([codes] (Tavi::UInt32 i) { return codes[i] != 0; });
    };
    switch (step.kind) {
        case Kind::ElemTypeAny:
            return siftSure ([ints, answers = state.columns->typeTables[stepIndex].data ()] (Tavi::UInt32 i) { return answers[ints[i]]; });
        case Kind::GeometryNumber:
            return sift ([numbers, codes, range = step.range, number = step.number] (Tavi::UInt32 i) {
                return codes[i] != 0 ? InRangeFlat (range, numbers[i], number) : Ask;
            });
        case Kind::NumberRows: {
            if (step.intTable) {
                const std::vector<UInt8>& table = intTables[step.slot];
                const auto entry = [ints, entries = table.data (), last = Tavi::Int64 (table.size ()) - 1, low = Tavi::Int64 (step.tableLow)] (
                                       Tavi::UInt32 i) { return entries[std::clamp<Tavi::Int64> (Tavi::Int64 (ints[i]) - low, 0, last)]; };
                if (codes == nullptr)
                    return siftSure (entry);
                return sift ([entry, codes] (Tavi::UInt32 i) { return codes[i] != 0 ? entry (i) : Ask; });
            }
            const auto rowsOver = [row0 = rowViews.data () + step.rowsStart, end = rowViews.data () + step.rowsStart + step.rowCount,
                                   isOr = step.rowsOr] (double value) { return RowsFlat (row0, end, isOr, value); };
            if (column.key.source == Source::Geometry)
                return sift ([rowsOver, numbers, codes] (Tavi::UInt32 i) { return codes[i] != 0 ? rowsOver (numbers[i]) : Ask; });
            return withInts ([&] (const auto& has) {
                return sift ([rowsOver, has, ints] (Tavi::UInt32 i) { return has (i) ? rowsOver (double (ints[i])) : Ask; });
            });
        }
        case Kind::AttributeTable: {
            // TableAsk is Ask: the definition answers.
            const std::vector<UInt8>& table = tables[step.slot];
            return withInts ([&] (const auto& has) {
                return sift ([has, ints, entries = table.data (), size = table.size ()] (Tavi::UInt32 i) {
                    const USize index = USize (Tavi::UInt32 (ints[i]));
                    return has (i) && index < size ? entries[index] : Ask;
                });
            });
        }
        case Kind::Pen: {
            const auto test = [ints, codes, low = step.intLow, high = step.intHigh, invert = step.intInvert] (Tavi::UInt32 i) {
                return codes[i] != 0 && ((low <= ints[i] && ints[i] <= high) != invert);
            };
            if (step.classes->IsEmpty ())
                return siftSure ([test] (Tavi::UInt32 i) { return UInt8 (test (i)); });
            return siftSure ([test, types = state.columns->classes->ints.get () + base, valid = state.columns->typeTables[stepIndex].data ()] (
                             Tavi::UInt32 i) { return UInt8 (valid[types[i]] != 0 && test (i)); });
        }
        case Kind::FieldText:
        case Kind::ContentText: {
            // An element without the field asks (FieldText) or does not match (ContentText).
            const UInt8 missing = step.kind == Kind::FieldText ? Ask : UInt8 (0);
            const std::string_view needle = needles[step.needle];
            if (needle.size () <= 8 && ShortNeedle::Fits) {
                const ShortNeedle shortNeedle (step.textOp, needle);
                return sift ([texts, shortNeedle, missing] (Tavi::UInt32 i) {
                    const ColumnCache::TextRef text = texts[i];
                    return text.data != nullptr ? shortNeedle.Meets (text.data, text.size) : missing;
                });
            }
            return sift ([texts, op = step.textOp, needle, missing] (Tavi::UInt32 i) {
                const ColumnCache::TextRef text = texts[i];
                return text.data != nullptr ? UInt8 (InlineText (op, std::string_view (text.data, text.size), needle)) : missing;
            });
        }
        case Kind::StoredRows:
            // One look-up: the answers for no value, a flag and every distinct text of the
            // column were worked out for the run; anything else asks.
            return sift ([ints, answers = state.columns->typeTables[stepIndex].data ()] (Tavi::UInt32 i) { return answers[ints[i]]; });
        default:
            return sift ([] (Tavi::UInt32) { return Ask; });
    }
}

bool PreparedExpression::LeavesOnly (const Node& node) const
{
    for (Tavi::UInt32 c = 0; c < node.count; ++c)
        if (nodes[children[node.first + c]].type != Node::Leaf)
            return false;
    return true;
}

void PreparedExpression::RunGroup (const Node& node, Tavi::UInt32* list, Tavi::UInt32 count, Tavi::UInt32 level, RunState& state,
                                   Tavi::UInt32 from) const
{
    const Answer* answers = state.answers.data ();
    // An and keeps the elements its rows have not yet failed, an or those they have not yet
    // matched; whoever leaves has the group's answer already written, whoever stays to the
    // end has the last row's.
    const bool keep = node.type == Node::And;
    const Tavi::UInt32* const order = RowOrder (state);
    for (Tavi::UInt32 c = from; c < node.count && count != 0; ++c) {
        const Tavi::UInt32 slot = node.first + c;
        const Node& child = nodes[order[slot]];
        const Tavi::UInt32 before = count;
        // What the child decides, for the order of the next batch.
        const auto tally = [&state, slot, before] (Tavi::UInt32 after) {
            state.tried[slot] += before;
            state.decided[slot] += before - after;
            return after;
        };
        if (child.type == Node::Leaf) {
            count = tally (Sift (steps[child.step], list, count, keep, state));
            continue;
        }
        Tavi::UInt32* sub = state.undecided.data () + USize (level + 1) * BatchSize;
        if (child.type != node.type && LeavesOnly (child)) {
            // A group of tests of the other operator: those its rows decide early have the
            // answer that keeps them here, those its rows leave undecided the other one. The
            // first are gathered as the rows run; they are the list from now on.
            const bool keepChild = !keep;
            Tavi::UInt32 decided = 0;
            state.others = sub;
            for (Tavi::UInt32 g = 0; g < child.count && count != 0; ++g) {
                const Tavi::UInt32 inner = child.first + g;
                state.otherCount = decided;
                state.tried[inner] += count;
                const Tavi::UInt32 left = Sift (steps[nodes[order[inner]].step], list, count, keepChild, state);
                state.decided[inner] += count - left;
                count = left;
                decided = state.otherCount;
            }
            state.others = nullptr;
            std::copy (sub, sub + decided, list);
            count = tally (decided);
            continue;
        }
        std::copy (list, list + count, sub);
        RunGroup (child, sub, count, level + 1, state);
        count = tally (Narrow (list, count, keep, answers));
    }
}

void PreparedExpression::RunBatch (Tavi::UInt32 count, RunState& state) const
{
    const Node& node = nodes[rootNode];
    if (node.type == Node::Constant) {
        std::fill (state.answers.begin (), state.answers.begin () + count, Answer (node.answer));
        return;
    }
    if (foldsContent) {
        std::fill (state.foldedOf.begin (), state.foldedOf.begin () + count, nullptr);
        state.foldArena.clear ();
    }
    if (state.columns == nullptr && !fusedTests.empty ()) {
        RunFused (count, state);
        return;
    }
    // A first test over every element reads no list (it writes one); a group that comes
    // first copies the list, which so must be there.
    Tavi::UInt32* list = state.undecided.data ();
    state.dense = node.type == Node::Leaf || nodes[RowOrder (state)[node.first]].type == Node::Leaf;
    state.unread = true;
    if (!state.dense)
        for (Tavi::UInt32 i = 0; i < count; ++i)
            list[i] = i;
    if (node.type == Node::Leaf)
        Sift (steps[node.step], list, count, true, state);
    else {
        RunGroup (node, list, count, 0, state);
        if (state.columns != nullptr)
            Reorder (state);
    }
}

bool PreparedExpression::MakeFusedTest (const Step& step, FusedTest& test)
{
    // Each test answers as the step's loop in Sift does, asking where it asks.
    switch (step.kind) {
        case Kind::ElemTypeAny: {
            const TypeSet& set = typeSets[step.slot];
            test.flag = !step.negate;
            if (set.everything) {
                test.op = FusedTest::Constant;
                return true;
            }
            if (!set.classes.unhashed.empty ())
                return false;
            test.op = FusedTest::Types;
            test.words = set.classes.words.data ();
            test.multiplier = set.classes.multiplier;
            test.shift = set.classes.shift;
            test.entries = set.wholeClass.data ();
            return true;
        }
        case Kind::NumberRows: {
            const Step& first = rows[step.rowsStart];
            if (step.intTable) {
                switch (first.kind) {
                    case Kind::FloorNumber:        test.op = FusedTest::FloorTable; break;
                    case Kind::LayerNumber:        test.op = FusedTest::LayerNumberTable; break;
                    case Kind::PenNumber:          test.op = FusedTest::PenTable; break;
                    case Kind::AttributeRefNumber: test.op = FusedTest::RefTable; break;
                    default:                       return false;
                }
                const std::vector<UInt8>& table = intTables[step.slot];
                test.fieldKind = first.fieldKind;
                test.entries = table.data ();
                test.low = step.tableLow;
                test.high = Tavi::Int64 (table.size ()) - 1;
                return true;
            }
            if (!step.rowsRanges || first.kind != Kind::GeometryNumber)
                return false;
            test.op = FusedTest::GeometryRows;
            test.fieldKind = first.fieldKind;
            test.flag = step.rowsOr;
            test.rowsAt = Tavi::UInt32 (fusedRows.size ());
            test.rowCount = step.rowCount;
            fusedRows.insert (fusedRows.end (), rowViews.begin () + step.rowsStart, rowViews.begin () + step.rowsStart + step.rowCount);
            return true;
        }
        case Kind::GeometryNumber:
            if (!step.numberAsRange)
                return false;
            test.op = FusedTest::GeometryRows;
            test.fieldKind = step.fieldKind;
            test.flag = true;
            test.rowsAt = Tavi::UInt32 (fusedRows.size ());
            test.rowCount = 1;
            fusedRows.push_back (NumberRowView { step.range, step.number });
            return true;
        case Kind::AttributeTable:
            if (step.fieldSource != ElemFieldSource::Layer)
                return false;
            test.op = FusedTest::LayerTable;
            test.entries = tables[step.slot].data ();
            test.high = Tavi::Int64 (tables[step.slot].size ());
            return true;
        case Kind::Pen:
            if (!step.intKnown)
                return false;
            test.op = FusedTest::PenRange;
            test.fieldKind = step.fieldKind;
            test.flag = step.intInvert;
            test.low = step.intLow;
            test.high = step.intHigh;
            if (!step.classes->IsEmpty ()) {
                const ClassSet& valid = classSets[step.slot];
                if (!valid.unhashed.empty ())
                    return false;
                test.words = valid.words.data ();
                test.multiplier = valid.multiplier;
                test.shift = valid.shift;
            }
            return true;
        default:
            return false;
    }
}

bool PreparedExpression::AddFusedGroup (const Node& child)
{
    const USize start = fusedTests.size ();
    const USize rowsStart = fusedRows.size ();
    const auto addLeaf = [this] (const Node& leaf) {
        FusedTest test;
        if (leaf.type != Node::Leaf || !MakeFusedTest (steps[leaf.step], test))
            return false;
        fusedTests.push_back (test);
        return true;
    };
    bool made = true;
    if (child.type == Node::Leaf)
        made = addLeaf (child);
    else if (child.type == Node::Or)
        for (Tavi::UInt32 c = 0; c < child.count && made; ++c)
            made = addLeaf (nodes[children[child.first + c]]);
    else
        made = false;
    if (!made) {
        fusedTests.resize (start);
        fusedRows.resize (rowsStart);
        return false;
    }
    fusedTests.back ().lastOfGroup = true;
    return true;
}

void PreparedExpression::PrepareFused ()
{
    const Node& node = nodes[rootNode];
    if (node.type != Node::And)
        return;
    // The leading rows whose tests all answer in line; the first of them (cheap ones first)
    // reject most elements, which so leave after one look at their first fields.
    for (Tavi::UInt32 c = 0; c < node.count; ++c) {
        if (!AddFusedGroup (nodes[children[node.first + c]]))
            break;
        ++fusedChildren;
    }
    Tavi::UInt32 next = Tavi::UInt32 (fusedTests.size ());
    for (Tavi::UInt32 t = next; t-- > 0;) {
        FusedTest& test = fusedTests[t];
        test.next = next;
        if (t > 0 && fusedTests[t - 1].lastOfGroup)
            next = t;
        test.rows = fusedRows.data () + test.rowsAt;
    }
}

namespace {

// A class's slot in a class set (as ClassSet::Find), or ClassSet's None.
[[gnu::always_inline]] inline USize FusedSlot (const EDB::GeneralElem& elem, const Tavi::UInt64* words, Tavi::UInt64 multiplier, unsigned shift)
{
    Tavi::UInt64 key[2];
    std::memcpy (key, &elem.GetClassGuid (), sizeof key);
    const USize slot = USize ((key[0] * multiplier) >> shift >> 1);
    const Tavi::UInt64* at = words + 2 * slot;
    return at[0] == key[0] && at[1] == key[1] && (key[0] | key[1]) != 0 ? slot : USize (-1);
}

}  // namespace

// The answer of one test for the element, as FusedTest says.
[[gnu::always_inline]] inline UInt8 PreparedExpression::FusedAnswer (const FusedTest& test, const EDB::GeneralElem& elem)
{
    // An integer table's entry; values beyond the table answer as its ends.
    const auto entry = [&test] (Tavi::Int64 value) { return test.entries[std::clamp<Tavi::Int64> (value - test.low, 0, test.high)]; };
    switch (test.op) {
        case FusedTest::Constant:
            return UInt8 (test.flag);
        case FusedTest::Types: {
            const USize slot = FusedSlot (elem, test.words, test.multiplier, test.shift);
            return slot == USize (-1) ? UInt8 (!test.flag) : test.entries[slot] != 0 ? UInt8 (test.flag) : Ask;
        }
        case FusedTest::FloorTable:
            return entry (elem.GetFloorIndex ());
        case FusedTest::LayerNumberTable:
            return entry (elem.GetLayer ().ToInt32 ());
        case FusedTest::PenTable: {
            const Tavi::Optional<Int32> pen = elem.GetPen (EDB::PenKind (test.fieldKind));
            return pen ? entry (*pen) : Ask;
        }
        case FusedTest::RefTable: {
            const Tavi::Optional<Tavi::AttributeIndex> ref = elem.GetAttributeRef (EDB::AttributeRefKind (test.fieldKind));
            return ref ? entry (ref->ToInt32 ()) : Ask;
        }
        case FusedTest::GeometryRows: {
            const Tavi::Optional<double> value = elem.GetGeometry (EDB::GeometryKind (test.fieldKind));
            return value ? RowsFlat (test.rows, test.rows + test.rowCount, test.flag, *value) : Ask;
        }
        case FusedTest::LayerTable: {
            const USize index = USize (Tavi::UInt32 (elem.GetLayer ().ToInt32 ()));
            return index < USize (test.high) ? test.entries[index] : Ask;
        }
        case FusedTest::PenRange: {
            const Tavi::Optional<Int32> pen = elem.GetPen (EDB::PenKind (test.fieldKind));
            if (!pen || ((test.low <= *pen && *pen <= test.high) == test.flag))
                return 0;
            return test.words == nullptr || FusedSlot (elem, test.words, test.multiplier, test.shift) != USize (-1);
        }
    }
    return Ask;
}

Tavi::UInt32 PreparedExpression::FusedPass (Tavi::UInt32* __restrict list, Tavi::UInt32 count, Tavi::UInt32& askedCount, RunState& state) const
{
    const FusedTest* const tests = fusedTests.data ();
    const FusedTest* const end = tests + fusedTests.size ();
    const EDB::GeneralElem* const* __restrict batch = state.batchElems;
    Answer* __restrict answers = state.answers.data ();
    Tavi::UInt32* __restrict asked = state.asked.data ();
    Tavi::UInt32 kept = 0;
    Tavi::UInt32 ask = askedCount;
    for (Tavi::UInt32 i = 0; i < count; ++i) {
        // Asks for the whole of the element some on, as the first test of a batch does
        // (SiftByKeeping): the tests after this pass find it near.
        if (i + FirstPassPrefetchDistance < count)
            PrefetchWhole (reinterpret_cast<const char*> (batch[i + FirstPassPrefetchDistance]));
        const EDB::GeneralElem& elem = *batch[i];
        // 0: a group fails; 1: every group holds; 2: a group has no row that holds and one
        // that could not answer.
        UInt8 verdict = 1;
        const FusedTest* test = tests;
        while (test != end) {
            UInt8 unsure = 0;
            for (;;) {
                const UInt8 answer = FusedAnswer (*test, elem);
                if (answer == 1) {
                    test = tests + test->next;
                    break;
                }
                unsure |= answer;
                if (test->lastOfGroup) {
                    verdict = unsure;   // 0, or 2 where a row asked
                    test = end;
                    break;
                }
                ++test;
            }
        }
        answers[i] = Answer::No;
        list[kept] = i;
        kept += Tavi::UInt32 (verdict == 1);
        asked[ask] = i;
        ask += Tavi::UInt32 (verdict == 2);
    }
    askedCount = ask;
    return kept;
}

void PreparedExpression::RunFused (Tavi::UInt32 count, RunState& state) const
{
    Tavi::UInt32* list = state.undecided.data ();
    Tavi::UInt32 askedCount = 0;
    const Tavi::UInt32 left = FusedPass (list, count, askedCount, state);
    // Every later test finds the elements' lines brought in already.
    state.dense = false;
    state.unread = false;
    const Node& node = nodes[rootNode];
    if (fusedChildren == node.count) {
        Answer* answers = state.answers.data ();
        for (Tavi::UInt32 k = 0; k < left; ++k)
            answers[list[k]] = Answer::Yes;
    } else if (left != 0)
        RunGroup (node, list, left, 0, state, fusedChildren);
    // What a pass could not answer runs as without passes.
    if (askedCount != 0) {
        state.dense = false;
        state.unread = false;
        RunGroup (node, state.asked.data (), askedCount, 0, state);
    }
}

void PreparedExpression::Reorder (RunState& state) const
{
    // The rows of a group by what deciding an element costs: the rough cost of the row over
    // the share of elements it decided so far (counted with one decided and one not, so that
    // a row not yet tried keeps its place among those like it). Cheap rows that decide little
    // go after dearer ones that decide much.
    static constexpr double weights[] = { 1.0, 2.0, 4.0, 16.0, 64.0 };
    const auto rank = [&] (Tavi::UInt32 slot) {
        const Node& child = nodes[state.order[slot]];
        const double weight = weights[std::clamp (child.cost, 0, 4)] * (child.type == Node::Leaf ? 1.0 : 1.5);
        return weight * double (state.tried[slot] + 2) / double (state.decided[slot] + 1);
    };
    for (const Tavi::UInt32 id : groups) {
        const Node& node = nodes[id];
        // Halved now and then, which also lets later elements weigh more.
        for (Tavi::UInt32 i = node.first; i < node.first + node.count; ++i)
            if (state.tried[i] > (1u << 30)) {
                state.tried[i] >>= 1;
                state.decided[i] >>= 1;
            }
        // A short insertion sort: few rows, and mostly in order already.
        for (Tavi::UInt32 i = node.first + 1; i < node.first + node.count; ++i)
            for (Tavi::UInt32 j = i; j > node.first && rank (j) < rank (j - 1); --j) {
                std::swap (state.order[j], state.order[j - 1]);
                std::swap (state.tried[j], state.tried[j - 1]);
                std::swap (state.decided[j], state.decided[j - 1]);
            }
    }
}

template <typename ElemAt>
PreparedExpression::RangeResult PreparedExpression::EvaluateRangeOf (const ElemAt& elemAt, USize count, UInt8* matches,
                                                                     const RangeOptions& options, const ColumnRun* columns,
                                                                     USize columnBase) const
{
    const USize chunkSize = options.chunkSize != 0 ? options.chunkSize : DefaultChunkSize;
    const USize chunkCount = (count + chunkSize - 1) / chunkSize;
    EvaluationPool& pool = EvaluationPool::GetShared ();
    unsigned threads = options.threadCount != 0 ? std::min (options.threadCount, pool.GetConcurrency ()) : pool.GetConcurrency ();
    threads = unsigned (std::min<USize> (threads, chunkCount));
    if (!threadSafe)
        threads = 1;

    const USize batchSize = columns != nullptr ? BatchSize : ElementBatchSize;
    std::atomic<USize> nextChunk { 0 };
    std::atomic<USize> matchCount { 0 };
    std::atomic<bool> cancelled { false };
    const auto work = [&] (RunState& state) {
        state.columns = columns;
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
            for (USize begin = chunk * chunkSize; begin < end; begin += batchSize) {
                const Tavi::UInt32 n = Tavi::UInt32 (std::min<USize> (batchSize, end - begin));
                // An array of pointers is read in place.
                if constexpr (std::is_pointer_v<ElemAt>)
                    state.batchElems = elemAt + begin;
                else {
                    for (Tavi::UInt32 i = 0; i < n; ++i)
                        state.batch[i] = &elemAt (begin + i);
                    state.batchElems = state.batch.data ();
                }
                state.columnBase = columnBase + begin;
                RunBatch (n, state);
                const UInt8* answers = reinterpret_cast<const UInt8*> (state.answers.data ());
                // Answers are 0 and 1: eight at a time, the bytes of a word summed by one
                // multiplication (the sum of eight is at most 8, so it fits the top byte).
                Tavi::UInt32 yes = 0;
                Tavi::UInt32 i = 0;
                for (; i + 8 <= n; i += 8) {
                    Tavi::UInt64 word;
                    std::memcpy (&word, answers + i, sizeof word);
                    yes += Tavi::UInt32 ((word * 0x0101010101010101ull) >> 56);
                }
                for (; i < n; ++i)
                    yes += answers[i];
                found += yes;
                if (matches != nullptr)
                    std::memcpy (matches + begin, answers, n);
            }
        }
        matchCount += found;
        state.columns = nullptr;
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
    return EvaluateRangeOf (elems, count, matches, options);
}

PreparedExpression::RangeResult PreparedExpression::EvaluateRange (ColumnCache& cache, USize from, USize to, UInt8* matches,
                                                                   const RangeOptions& options) const
{
    to = std::min (to, cache.GetElementCount ());
    if (from >= to)
        return RangeResult {};
    cache.Follow ();
    if (!cache.UseColumns (from, to)) {
        if (cache.contiguous != nullptr)
            return EvaluateRange (cache.contiguous + from, to - from, matches, options);
        return EvaluateRangeOf (cache.pointers.data () + from, to - from, matches, options);
    }
    ColumnRun run;
    run.of.assign (steps.size (), nullptr);
    run.typeTables.resize (steps.size ());
    std::vector<ColumnCache::Column*> needed;
    const auto add = [&needed] (ColumnCache::Column& column) {
        if (std::find (needed.begin (), needed.end (), &column) == needed.end ())
            needed.push_back (&column);
        return &column;
    };
    // Only the steps the flat list runs: the others are in no group.
    for (USize i = 0; i < steps.size (); ++i) {
        ColumnCache::Key key;
        if (!steps[i].runs || !ColumnOf (steps[i], key))
            continue;
        run.of[i] = add (cache.Need (key));
        if (steps[i].kind == Kind::Pen && !steps[i].classes->IsEmpty ())
            run.classes = add (cache.Need (ColumnCache::Key { ColumnCache::Source::Class, 0, Tavi::Guid () }));
    }
    cache.Fill (needed, from, to);
    // The answers on the class, for every type the class column numbers; of rows on stored
    // texts, for every distinct text of the column.
    for (USize i = 0; i < steps.size (); ++i) {
        const Step& step = steps[i];
        if (run.of[i] != nullptr && step.kind == Kind::StoredRows) {
            std::vector<UInt8>& table = run.typeTables[i];
            static_assert (ColumnCache::StoredMissing == 0 && ColumnCache::StoredUndefinedFlag == 1 && ColumnCache::StoredFalse == 2 &&
                           ColumnCache::StoredTrue == 3 && ColumnCache::StoredOther == 5 && ColumnCache::StoredFirstText == 6);
            table.assign ({ UInt8 (step.rowsMissing), UInt8 (step.rowsFlags[0]), UInt8 (step.rowsFlags[1]), UInt8 (step.rowsFlags[2]), Ask, Ask });
            const Step* row0 = rows.data () + step.rowsStart;
            for (const std::string* text : run.of[i]->distinctTexts) {
                if (!step.rowsText) {
                    table.push_back (Ask);
                    continue;
                }
                bool answer = !step.rowsOr;
                for (const Step* row = row0; row != row0 + step.rowCount; ++row)
                    if (InlineText (row->textOp, *text, needles[row->needle]) == step.rowsOr) {
                        answer = step.rowsOr;
                        break;
                    }
                table.push_back (UInt8 (answer));
            }
            continue;
        }
        if (run.of[i] == nullptr || (step.kind != Kind::ElemTypeAny && !(step.kind == Kind::Pen && !step.classes->IsEmpty ())))
            continue;
        std::vector<UInt8>& table = run.typeTables[i];
        table.reserve (cache.types.size ());
        for (const MirelElem::ElemType& type : cache.types)
            if (step.kind == Kind::ElemTypeAny) {
                const auto begin = tools.begin () + step.toolsStart;
                const bool any = std::any_of (begin, begin + step.toolCount, [&type] (const CritToolType* tool) { return tool->Covers (type); });
                table.push_back (UInt8 (any != step.negate));
            } else
                table.push_back (UInt8 (classSets[step.slot].Contains (type.GetClassGuid ())));
    }
    return EvaluateRangeOf (cache.Pointers () + from, to - from, matches, options, &run, from);
}

PreparedExpression::RangeResult PreparedExpression::EvaluateRange (const EDB::GeneralElem* const* elems, USize count, UInt8* matches,
                                                                   ColumnCache& columns, const RangeOptions& options) const
{
    columns.SetElements (elems, count);
    return EvaluateRange (columns, 0, count, matches, options);
}

PreparedExpression::RangeResult PreparedExpression::EvaluateRange (const EDB::GeneralElem* elems, USize count, UInt8* matches,
                                                                   ColumnCache& columns, const RangeOptions& options) const
{
    columns.SetElements (elems, count);
    return EvaluateRange (columns, 0, count, matches, options);
}

}  // namespace MirelEF
