#pragma once
// Element fields as columns, for evaluating prepared expressions over the same elements
// again and again (a live count after every edit of a criteria list, say). The caller owns
// the cache and gives it to PreparedExpression::EvaluateRange with the elements; each
// expression adds the columns of the fields its tests read (class, story, layer, a geometry
// value, a pen, an attribute reference, a text, a stored value), filled in blocks as ranges
// reach them, and reads them instead of the elements. A test whose value is not in a column
// in a form it answers from (a missing field, a stored value of another kind) asks the
// element itself, so the answers are those of an evaluation without columns.
//
// The columns stay while the elements are the same and nothing changed: the same elements
// in the same order (for a contiguous array: the same first element and count), and the
// model's change stamp (model/ChangeStamp.hpp) as it was when they were filled. Otherwise they
// are filled again. The elements must stay where they are while the cache is used with them
// (columns may point into them, and tests a column cannot answer read them).
//
// Filling a column costs several times what reading it saves in one run, so by default a
// cache fills columns only for elements a range reaches a second time (the same elements,
// nothing changed since): a first range over them runs as without columns and only marks
// them. A caller that knows it will come back (a live count) asks for columns at once.
//
// One range at a time uses a cache; the threads of that range only read it.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Guid.hpp"
#include "base/Types.hpp"
#include "model/ElemType.hpp"
#include "model/GeneralElem.hpp"

namespace MirelEF {

class PreparedExpression;

class ColumnCache {
public:
    enum class FillWhen : Tavi::UInt8 {
        SecondUse,   // the first range over elements reads them as without columns
        FirstUse,
    };
    explicit ColumnCache (FillWhen when = FillWhen::SecondUse);
    ColumnCache (const ColumnCache&) = delete;
    ColumnCache& operator= (const ColumnCache&) = delete;
    ~ColumnCache ();

    // The elements the next ranges evaluate: elems[0] to elems[count - 1].
    void SetElements (const EDB::GeneralElem* const* elems, Tavi::USize count);
    void SetElements (const EDB::GeneralElem* elems, Tavi::USize count);

    Tavi::USize GetElementCount () const { return count; }
    const EDB::GeneralElem& GetElement (Tavi::USize i) const { return contiguous != nullptr ? contiguous[i] : *pointers[i]; }

    // Columns held, and blocks of elements read into columns since the cache was made (a
    // block is BlockSize elements of one column): what tests look at to see reuse.
    Tavi::USize GetColumnCount () const { return columns.size (); }
    Tavi::USize GetFilledBlockCount () const { return filledBlocks; }

    static constexpr Tavi::USize BlockSize = 1024;

private:
    friend class PreparedExpression;

    enum class Source : Tavi::UInt8 { Class, Floor, Layer, Geometry, Pen, AttributeRef, Text, Stored };
    struct Key {
        Source source = Source::Class;
        Tavi::UInt8 kind = 0;
        Tavi::Guid guid;   // Stored
        bool operator== (const Key&) const = default;
    };
    // A text of a text column: data is null where the element has none. The column's memory
    // holds TextMargin bytes before and after every text.
    static constexpr Tavi::USize TextMargin = 8;
    struct TextRef {
        const char* data;
        Tavi::UInt32 size;
    };
    // What a stored-value column holds of each element's value: one of these, or
    // StoredFirstText + d for the column's distinct text d.
    enum StoredKey : Tavi::Int32 {
        StoredMissing = 0,
        StoredUndefinedFlag = 1,   // then false and true: 1 + the flag's answer index
        StoredFalse = 2,
        StoredTrue = 3,
        StoredOther = 5,           // anything else (a text past the distinct ones too): the test asks the element
        StoredFirstText = 6,
    };
    template <std::size_t N = 64>
    static std::array<Tavi::Int32, N> Unset ()
    {
        std::array<Tavi::Int32, N> slots;
        slots.fill (-1);
        return slots;
    }
    struct Column {
        Key key;
        // Class: the index of the element's type in types; Floor, Layer, Pen, AttributeRef:
        // the value; Stored: a StoredKey.
        std::unique_ptr<Tavi::Int32[]> ints;
        std::unique_ptr<double[]> numbers;     // Geometry
        // Geometry, Pen, AttributeRef: 1 where the element has the field.
        std::unique_ptr<Tavi::UInt8[]> codes;
        std::unique_ptr<TextRef[]> texts;      // Text: views into arenas
        std::vector<std::string> arenas;       // by block: the block's texts (copies)
        std::vector<Tavi::UInt8> filled;       // by block
        // Stored: the distinct texts met, up to MaxDistinctTexts, so that a test answers each
        // distinct text once per run rather than once per element.
        std::unordered_map<std::string, Tavi::Int32> textIndex;
        std::vector<const std::string*> distinctTexts;
        std::array<Tavi::Int32, 64> textSlots = Unset ();   // by hash: a distinct text met there
    };
    static constexpr Tavi::USize MaxDistinctTexts = 256;

    // Drops what no longer holds: every column, when the model changed since they were
    // filled.
    void Follow ();
    // The column of the key (added empty when new); stays where it is while the cache lives.
    Column& Need (const Key& key);
    // Fills the columns' blocks that elements from to to - 1 lie in.
    void Fill (const std::vector<Column*>& needed, Tavi::USize from, Tavi::USize to);
    void FillBlock (Column& column, Tavi::USize block);
    // Whether a range over elements from to to - 1 reads columns: always when filling at
    // once; else when every block of it was reached before (the blocks are marked reached).
    bool UseColumns (Tavi::USize from, Tavi::USize to);
    void Drop ();
    void Reset (Tavi::USize newCount);
    Tavi::Int32 TypeIndex (const MirelElem::ElemType& type);
    // The index of a stored text among the column's distinct ones; -1 past their limit.
    static Tavi::Int32 DistinctText (Column& column, const std::string& text);

    // Pointers to the elements: of a contiguous array made on the first range that reads
    // columns (a range without columns reads the array itself).
    const EDB::GeneralElem* const* Pointers ();

    // The elements (also of a contiguous array, so that ranges over columns read them in place).
    const EDB::GeneralElem* contiguous = nullptr;
    std::vector<const EDB::GeneralElem*> pointers;
    Tavi::USize count = 0;
    Tavi::UInt64 stamp = 0;
    std::vector<std::unique_ptr<Column>> columns;
    // The element types met, in the order met (the class column holds indices).
    std::vector<MirelElem::ElemType> types;
    std::array<Tavi::Int32, 256> typeSlots = Unset<256> ();   // by hash: a type met there
    Tavi::USize filledBlocks = 0;
    FillWhen when;
    std::vector<Tavi::UInt8> reached;   // by block, since the columns were last dropped
};

}  // namespace MirelEF
