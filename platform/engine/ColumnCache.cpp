#include "engine/ColumnCache.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>

#include "model/ChangeStamp.hpp"

namespace MirelEF {

using Tavi::Int32;
using Tavi::UInt8;
using Tavi::USize;

ColumnCache::ColumnCache (FillWhen when) : when (when) {}
ColumnCache::~ColumnCache () = default;

void ColumnCache::SetElements (const EDB::GeneralElem* const* elems, USize newCount)
{
    const bool same = contiguous == nullptr && newCount == count &&
                      (newCount == 0 || std::memcmp (pointers.data (), elems, newCount * sizeof (*elems)) == 0);
    if (same)
        return;
    Reset (newCount);
    pointers.assign (elems, elems + newCount);
}

void ColumnCache::SetElements (const EDB::GeneralElem* elems, USize newCount)
{
    if (contiguous == elems && newCount == count && elems != nullptr)
        return;
    Reset (newCount);
    contiguous = elems;
}

const EDB::GeneralElem* const* ColumnCache::Pointers ()
{
    if (contiguous != nullptr && pointers.size () != count) {
        pointers.resize (count);
        for (USize i = 0; i < count; ++i)
            pointers[i] = contiguous + i;
    }
    return pointers.data ();
}

void ColumnCache::Reset (USize newCount)
{
    Drop ();
    contiguous = nullptr;
    pointers.clear ();
    if (newCount != count) {
        // Columns keep their keys (the next expressions likely read the same fields) but
        // not their room.
        for (const std::unique_ptr<Column>& column : columns) {
            column->ints.reset ();
            column->numbers.reset ();
            column->codes.reset ();
            column->texts.reset ();
            column->filled.clear ();
            column->arenas.clear ();
        }
        count = newCount;
    }
    reached.assign ((count + BlockSize - 1) / BlockSize, 0);
}

void ColumnCache::Drop ()
{
    for (const std::unique_ptr<Column>& column : columns) {
        std::fill (column->filled.begin (), column->filled.end (), UInt8 (0));
        column->textIndex.clear ();
        column->distinctTexts.clear ();
        column->textSlots.fill (-1);
    }
    types.clear ();
    typeSlots.fill (-1);
    std::fill (reached.begin (), reached.end (), UInt8 (0));
}

bool ColumnCache::UseColumns (USize from, USize to)
{
    if (when == FillWhen::FirstUse || from >= to)
        return true;
    bool before = true;
    for (USize block = from / BlockSize; block <= (to - 1) / BlockSize; ++block) {
        before = before && reached[block] != 0;
        reached[block] = 1;
    }
    return before;
}

void ColumnCache::Follow ()
{
    const Tavi::UInt64 now = EDB::GetChangeStamp ();
    if (now != stamp) {
        Drop ();
        stamp = now;
    }
}

ColumnCache::Column& ColumnCache::Need (const Key& key)
{
    Column* column = nullptr;
    for (const std::unique_ptr<Column>& c : columns)
        if (c->key == key)
            column = c.get ();
    if (column == nullptr) {
        columns.push_back (std::make_unique<Column> ());
        column = columns.back ().get ();
        column->key = key;
    }
    const USize blocks = (count + BlockSize - 1) / BlockSize;
    if (column->filled.size () != blocks)
        column->filled.assign (blocks, 0);
    if (key.source == Source::Text && column->arenas.size () != blocks)
        column->arenas.resize (blocks);
    // Room only for what the source holds; not set to anything, every block is filled
    // before it is read.
    switch (key.source) {
        case Source::Class:
        case Source::Floor:
        case Source::Layer:
            if (column->ints == nullptr)
                column->ints.reset (new Int32[count]);
            break;
        case Source::Pen:
        case Source::AttributeRef:
            if (column->ints == nullptr)
                column->ints.reset (new Int32[count]);
            if (column->codes == nullptr)
                column->codes.reset (new UInt8[count]);
            break;
        case Source::Geometry:
            if (column->numbers == nullptr)
                column->numbers.reset (new double[count]);
            if (column->codes == nullptr)
                column->codes.reset (new UInt8[count]);
            break;
        case Source::Text:
            if (column->texts == nullptr)
                column->texts.reset (new TextRef[count]);
            break;
        case Source::Stored:
            if (column->ints == nullptr)
                column->ints.reset (new Int32[count]);
            break;
    }
    return *column;
}

void ColumnCache::Fill (const std::vector<Column*>& needed, USize from, USize to)
{
    if (from >= to)
        return;
    Pointers ();
    // Block by block, every column of a block at once, so that each element is fetched
    // from memory once.
    for (USize block = from / BlockSize; block <= (to - 1) / BlockSize; ++block)
        for (Column* column : needed)
            if (column->filled[block] == 0) {
                FillBlock (*column, block);
                column->filled[block] = 1;
                ++filledBlocks;
            }
}

Int32 ColumnCache::TypeIndex (const MirelElem::ElemType& type)
{
    // A slot per hash of the class and variation remembers the type last found there, so
    // that most elements are told by one comparison.
    Tavi::UInt64 words[2];
    std::memcpy (words, &type.GetClassGuid (), sizeof words);
    Tavi::UInt64 mixed = words[0] * 0x9E3779B97F4A7C15ull + words[1] * 0xC2B2AE3D27D4EB4Full + type.GetVariation ();
    mixed ^= mixed >> 29;
    const USize slot = USize ((mixed * 0xBF58476D1CE4E5B9ull) >> 56);
    static_assert (std::tuple_size_v<decltype (typeSlots)> == 256);
    const Int32 cached = typeSlots[slot];
    if (cached >= 0 && types[USize (cached)] == type)
        return cached;
    const auto found = std::find (types.begin (), types.end (), type);
    Int32 index = Int32 (found - types.begin ());
    if (found == types.end ())
        types.push_back (type);
    typeSlots[slot] = index;
    return index;
}

Int32 ColumnCache::DistinctText (Column& column, const std::string& text)
{
    // As TypeIndex: a slot per hash of the text remembers the text last found there.
    // The size and the first and last four bytes (fewer for short texts) are enough to tell
    // most distinct texts apart; the comparison decides.
    const USize size = text.size ();
    Tavi::UInt64 key = size;
    if (size >= 4) {
        Tavi::UInt32 head = 0;
        Tavi::UInt32 tail = 0;
        std::memcpy (&head, text.data (), 4);
        std::memcpy (&tail, text.data () + size - 4, 4);
        key += (Tavi::UInt64 (head) << 32 | tail) * 0x9E3779B97F4A7C15ull;
    } else
        for (USize j = 0; j < size; ++j)
            key = (key << 8 | Tavi::UInt8 (text[j])) * 0x100000001B3ull;
    key ^= key >> 31;
    const USize slot = USize ((key * 0xBF58476D1CE4E5B9ull) >> 58);
    static_assert (std::tuple_size_v<decltype (column.textSlots)> == 64);
    const Int32 cached = column.textSlots[slot];
    if (cached >= 0) {
        const std::string& known = *column.distinctTexts[USize (cached)];
        if (known.size () == size && std::memcmp (known.data (), text.data (), size) == 0)
            return cached;
    }
    const auto found = column.textIndex.find (text);
    Int32 index = -1;
    if (found != column.textIndex.end ())
        index = found->second;
    else if (column.distinctTexts.size () < MaxDistinctTexts) {
        const auto added = column.textIndex.emplace (text, Int32 (column.distinctTexts.size ())).first;
        column.distinctTexts.push_back (&added->first);
        index = added->second;
    }
    if (index >= 0)
        column.textSlots[slot] = index;
    return index;
}

void ColumnCache::FillBlock (Column& column, USize block)
{
    const USize begin = block * BlockSize;
    const USize end = std::min (count, begin + BlockSize);
    const Key& key = column.key;
    // Plain pointers: a store through a byte pointer would otherwise make the compiler read
    // the column's pointers again after every store.
    const EDB::GeneralElem* const* __restrict elems = pointers.data ();
    Int32* __restrict ints = column.ints.get ();
    UInt8* __restrict codes = column.codes.get ();
    double* __restrict numbers = column.numbers.get ();
    switch (key.source) {
        case Source::Class:
            for (USize i = begin; i < end; ++i)
                ints[i] = TypeIndex (elems[i]->GetElemType ());
            break;
        case Source::Floor:
            for (USize i = begin; i < end; ++i)
                ints[i] = elems[i]->GetFloorIndex ();
            break;
        case Source::Layer:
            for (USize i = begin; i < end; ++i)
                ints[i] = elems[i]->GetLayer ().ToInt32 ();
            break;
        case Source::Geometry:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<double> value = elems[i]->GetGeometry (EDB::GeometryKind (key.kind));
                numbers[i] = value ? *value : 0.0;
                codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::Pen:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Int32> value = elems[i]->GetPen (EDB::PenKind (key.kind));
                ints[i] = value ? *value : 0;
                codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::AttributeRef:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Tavi::AttributeIndex> value = elems[i]->GetAttributeRef (EDB::AttributeRefKind (key.kind));
                ints[i] = value ? value->ToInt32 () : 0;
                codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::Text: {
            // The texts of the block side by side in the column's own memory, so that tests
            // read them in order rather than from each element's text block: their sizes and
            // where they are first, then the copies.
            USize bytes = 0;
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Tavi::UniString>& text = GetElement (i).GetText (EDB::TextKind (key.kind));
                column.texts[i] = text ? TextRef { text->ToUtf8 ().data (), Tavi::UInt32 (text->ToUtf8 ().size ()) } : TextRef { nullptr, 0 };
                bytes += column.texts[i].size;
            }
            // With room before and after, so that a test may read the eight bytes from a
            // text's start or up to its end as one word.
            std::string& arena = column.arenas[block];
            arena.assign (bytes + 2 * TextMargin, '\0');
            char* to = arena.data () + TextMargin;
            for (USize i = begin; i < end; ++i)
                if (column.texts[i].data != nullptr) {
                    std::memcpy (to, column.texts[i].data, column.texts[i].size);
                    column.texts[i].data = to;
                    to += column.texts[i].size;
                }
            break;
        }
        case Source::Stored: {
            Tavi::USize hint = 0;
            for (USize i = begin; i < end; ++i) {
                const Tavi::DynamicValue* stored = elems[i]->GetValue (key.guid, hint);
                if (stored == nullptr) {
                    ints[i] = StoredMissing;
                    continue;
                }
                // Exact classes only, as the tests read them: a class derived from one
                // answers for itself. The type information is compared by address (GCC's
                // comparison falls back to the names when they differ); where one class has
                // two, the value counts as other and the test asks the element.
                const std::type_info* type = &typeid (*stored);
                if (type == &typeid (Tavi::BoolValue)) {
                    const auto& flag = static_cast<const Tavi::BoolValue&> (*stored);
                    ints[i] = flag.Tavi::BoolValue::IsUndefined () ? StoredUndefinedFlag : flag.GetValue () ? StoredTrue : StoredFalse;
                } else if (type == &typeid (Tavi::StringValue) && !static_cast<const Tavi::StringValue&> (*stored).Tavi::StringValue::IsUndefined ()) {
                    // A distinct text is kept once in the column; one past them is read from
                    // the element by the test itself.
                    const Int32 text = DistinctText (column, static_cast<const Tavi::StringValue&> (*stored).GetValue ().ToUtf8 ());
                    ints[i] = text >= 0 ? StoredFirstText + text : StoredOther;
                } else
                    ints[i] = StoredOther;
            }
            break;
        }
    }
}

}  // namespace MirelEF
