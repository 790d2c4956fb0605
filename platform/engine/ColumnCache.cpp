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

ColumnCache::ColumnCache () = default;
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
    pointers.resize (newCount);
    for (USize i = 0; i < newCount; ++i)
        pointers[i] = elems + i;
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
}

void ColumnCache::Drop ()
{
    for (const std::unique_ptr<Column>& column : columns) {
        std::fill (column->filled.begin (), column->filled.end (), UInt8 (0));
        column->textIndex.clear ();
        column->distinctTexts.clear ();
    }
    types.clear ();
    lastType = -1;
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
    if ((key.source == Source::Text || key.source == Source::Stored) && column->arenas.size () != blocks)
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
            if (column->codes == nullptr)
                column->codes.reset (new UInt8[count]);
            if (column->texts == nullptr)
                column->texts.reset (new TextRef[count]);
            break;
    }
    return *column;
}

void ColumnCache::Fill (const std::vector<Column*>& needed, USize from, USize to)
{
    if (from >= to)
        return;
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
    if (lastType >= 0 && types[USize (lastType)] == type)
        return lastType;
    const auto found = std::find (types.begin (), types.end (), type);
    if (found == types.end ()) {
        types.push_back (type);
        lastType = Int32 (types.size () - 1);
    } else
        lastType = Int32 (found - types.begin ());
    return lastType;
}

void ColumnCache::FillBlock (Column& column, USize block)
{
    const USize begin = block * BlockSize;
    const USize end = std::min (count, begin + BlockSize);
    const Key& key = column.key;
    switch (key.source) {
        case Source::Class:
            for (USize i = begin; i < end; ++i)
                column.ints[i] = TypeIndex (GetElement (i).GetElemType ());
            break;
        case Source::Floor:
            for (USize i = begin; i < end; ++i)
                column.ints[i] = GetElement (i).GetFloorIndex ();
            break;
        case Source::Layer:
            for (USize i = begin; i < end; ++i)
                column.ints[i] = GetElement (i).GetLayer ().ToInt32 ();
            break;
        case Source::Geometry:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<double> value = GetElement (i).GetGeometry (EDB::GeometryKind (key.kind));
                column.numbers[i] = value ? *value : 0.0;
                column.codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::Pen:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Int32> value = GetElement (i).GetPen (EDB::PenKind (key.kind));
                column.ints[i] = value ? *value : 0;
                column.codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::AttributeRef:
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Tavi::AttributeIndex> value = GetElement (i).GetAttributeRef (EDB::AttributeRefKind (key.kind));
                column.ints[i] = value ? value->ToInt32 () : 0;
                column.codes[i] = UInt8 (value.has_value ());
            }
            break;
        case Source::Text: {
            // The texts of the block side by side in the column's own memory, so that tests
            // read them in order rather than from each element's text block.
            USize bytes = 0;
            for (USize i = begin; i < end; ++i)
                if (const Tavi::Optional<Tavi::UniString>& text = GetElement (i).GetText (EDB::TextKind (key.kind)))
                    bytes += text->ToUtf8 ().size ();
            std::string& arena = column.arenas[block];
            arena.clear ();
            arena.reserve (bytes + 1);   // not moved while filled: the views point into it
            for (USize i = begin; i < end; ++i) {
                const Tavi::Optional<Tavi::UniString>& text = GetElement (i).GetText (EDB::TextKind (key.kind));
                if (!text) {
                    column.texts[i] = TextRef { nullptr, 0 };
                    continue;
                }
                const USize at = arena.size ();
                arena.append (text->ToUtf8 ());
                column.texts[i] = TextRef { arena.data () + at, Tavi::UInt32 (text->ToUtf8 ().size ()) };
            }
            break;
        }
        case Source::Stored: {
            Tavi::USize hint = 0;
            // Defined texts side by side, as for text fields.
            USize bytes = 0;
            for (USize i = begin; i < end; ++i) {
                const Tavi::DynamicValue* stored = GetElement (i).GetValue (key.guid, hint);
                if (stored != nullptr && &typeid (*stored) == &typeid (Tavi::StringValue) &&
                    !static_cast<const Tavi::StringValue&> (*stored).Tavi::StringValue::IsUndefined ())
                    bytes += static_cast<const Tavi::StringValue&> (*stored).GetValue ().ToUtf8 ().size ();
            }
            std::string& arena = column.arenas[block];
            arena.clear ();
            arena.reserve (bytes + 1);
            for (USize i = begin; i < end; ++i) {
                const Tavi::DynamicValue* stored = GetElement (i).GetValue (key.guid, hint);
                column.texts[i] = TextRef { nullptr, 0 };
                column.ints[i] = -1;
                if (stored == nullptr) {
                    column.codes[i] = StoredMissing;
                    continue;
                }
                // Exact classes only, as the tests read them: a class derived from one
                // answers for itself. The type information is compared by address (GCC's
                // comparison falls back to the names when they differ); where one class has
                // two, the value counts as other and the test asks the element.
                const std::type_info* type = &typeid (*stored);
                if (type == &typeid (Tavi::BoolValue)) {
                    const auto& flag = static_cast<const Tavi::BoolValue&> (*stored);
                    column.codes[i] = flag.Tavi::BoolValue::IsUndefined () ? StoredUndefinedFlag : flag.GetValue () ? StoredTrue : StoredFalse;
                } else if (type == &typeid (Tavi::StringValue) && !static_cast<const Tavi::StringValue&> (*stored).Tavi::StringValue::IsUndefined ()) {
                    const std::string& text = static_cast<const Tavi::StringValue&> (*stored).GetValue ().ToUtf8 ();
                    column.codes[i] = StoredText;
                    const USize at = arena.size ();
                    arena.append (text);
                    column.texts[i] = TextRef { arena.data () + at, Tavi::UInt32 (text.size ()) };
                    const auto found = column.textIndex.find (text);
                    if (found != column.textIndex.end ())
                        column.ints[i] = found->second;
                    else if (column.distinctTexts.size () < MaxDistinctTexts) {
                        const auto added = column.textIndex.emplace (text, Int32 (column.distinctTexts.size ())).first;
                        column.distinctTexts.push_back (&added->first);
                        column.ints[i] = added->second;
                    }
                } else
                    column.codes[i] = StoredOther;
            }
            break;
        }
    }
}

}  // namespace MirelEF
