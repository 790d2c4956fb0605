#pragma once
// The project's elements by id: an open-addressing table (linear probing) over entries kept
// in the order they were added. A slot holds the upper half of the id's hash beside the
// entry's place, so a probe compares ids only where the hashes agree, and adding an element
// allocates nothing but the table's occasional growth. An entry names where the element
// sits (its set's place among the project's sets, its own place in the set's array)
// rather than holding a reference: adding and dropping elements copies no counted pointer.
// Elements are never taken out.
#include <algorithm>
#include <vector>

#include "base/Guid.hpp"

namespace PRJ {

class ElemIndex {
public:
    struct Entry {
        Tavi::Id     id;
        Tavi::UInt32 set;    // the set's place among the project's sets
        Tavi::UInt32 place;  // the element's place in the set's array
    };

    const Entry* Find (const Tavi::Id& id) const
    {
        if (slots.empty ())
            return nullptr;
        const Tavi::UInt64 hash = id.MixedHash ();
        const Tavi::UInt32 tag = Tavi::UInt32 (hash >> 32);
        for (std::size_t i = std::size_t (hash) & mask;; i = (i + 1) & mask) {
            const Slot slot = slots[i];
            if (slot.place == 0)
                return nullptr;
            if (slot.tag == tag && entries[slot.place - 1].id == id)
                return &entries[slot.place - 1];
        }
    }
    bool Contains (const Tavi::Id& id) const { return Find (id) != nullptr; }

    // Asks for the slot where a probe for id starts to be brought into the cache; changes
    // nothing. For a caller that will look the id up a while later.
    void Prefetch (const Tavi::Id& id) const
    {
        if (slots.empty ())
            return;
        const Slot* const slot = &slots[std::size_t (id.MixedHash ()) & mask];
#if defined(__x86_64__) || defined(__i386__)
        // Written out: GCC drops a __builtin_prefetch here as having no effect.
        asm volatile ("prefetcht0 %0" : : "m" (*slot));
#else
        __builtin_prefetch (slot);
#endif
    }

    // False, adding nothing, when the id is taken.
    bool Add (const Tavi::Id& id, Tavi::UInt32 set, Tavi::UInt32 place)
    {
        if ((entries.size () + 1) * 2 > slots.size ())
            Rehash (std::max<std::size_t> (16, slots.size () * 2));
        const Tavi::UInt64 hash = id.MixedHash ();
        const Tavi::UInt32 tag = Tavi::UInt32 (hash >> 32);
        std::size_t i = std::size_t (hash) & mask;
        for (; slots[i].place != 0; i = (i + 1) & mask)
            if (slots[i].tag == tag && entries[slots[i].place - 1].id == id)
                return false;
        // Each field stored on its own: built as one record, the two numbers went through the
        // stack as halves of one word, and the word's load waited for both stores.
        Entry& entry = entries.emplace_back ();
        entry.id = id;
        entry.set = set;
        entry.place = place;
        slots[i] = Slot { tag, Tavi::UInt32 (entries.size ()) };
        return true;
    }

    // Room for count entries in all, so that adding up to them grows nothing.
    void Reserve (std::size_t count)
    {
        entries.reserve (count);
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        if (size > slots.size ())
            Rehash (size);
    }

    std::size_t GetSize () const { return entries.size (); }

private:
    struct Slot {
        Tavi::UInt32 tag;
        Tavi::UInt32 place;   // the entry's place plus one; 0 for an empty slot
    };

    void Rehash (std::size_t size)
    {
        slots.assign (size, Slot { 0, 0 });
        mask = size - 1;
        for (std::size_t e = 0; e < entries.size (); ++e) {
            const Tavi::UInt64 hash = entries[e].id.MixedHash ();
            std::size_t i = std::size_t (hash) & mask;
            while (slots[i].place != 0)
                i = (i + 1) & mask;
            slots[i] = Slot { Tavi::UInt32 (hash >> 32), Tavi::UInt32 (e + 1) };
        }
    }

    std::vector<Slot>  slots;   // a power of two long, at most half full
    std::size_t        mask = 0;
    std::vector<Entry> entries;
};

}  // namespace PRJ
