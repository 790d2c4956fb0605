#pragma once
// A map from non-null object ids to values, for the indices that every stored set goes
// through on reading: open addressing by the mixed hash in a power-of-two table at most
// half full, so that a lookup is a multiplication and a probe or two, and an insertion
// allocates nothing until the table grows. Deletion moves the following entries back
// instead of leaving markers. It has no order; nothing iterates it.
#include <utility>
#include <vector>

#include "base/Guid.hpp"
#include "base/Types.hpp"

namespace MirelEF {

template <typename V>
class IdMap {
public:
    // False, and nothing changed, when the id is null or already there.
    bool Add (const Tavi::Id& id, V value)
    {
        if (id.IsNull () || Find (id) != nullptr)
            return false;
        if ((count + 1) * 2 > slots.size ())
            Resize (slots.empty () ? 16 : slots.size () * 2);
        Place (id, std::move (value));
        ++count;
        return true;
    }
    V* Find (const Tavi::Id& id) { return const_cast<V*> (std::as_const (*this).Find (id)); }
    const V* Find (const Tavi::Id& id) const
    {
        if (count == 0 || id.IsNull ())
            return nullptr;
        for (Tavi::USize i = Home (id);; i = Next (i)) {
            const Slot& slot = slots[i];
            if (slot.id.IsNull ())
                return nullptr;
            if (slot.id == id)
                return &slot.value;
        }
    }
    bool Contains (const Tavi::Id& id) const { return Find (id) != nullptr; }
    bool Delete (const Tavi::Id& id)
    {
        if (count == 0 || id.IsNull ())
            return false;
        Tavi::USize hole = Home (id);
        while (!(slots[hole].id == id)) {
            if (slots[hole].id.IsNull ())
                return false;
            hole = Next (hole);
        }
        // Every entry after the hole up to the next free slot moves into it unless its home
        // lies cyclically after the hole, where a lookup still reaches it.
        for (Tavi::USize i = Next (hole); !slots[i].id.IsNull (); i = Next (i)) {
            const Tavi::USize home = Home (slots[i].id);
            const bool reachable = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (reachable)
                continue;
            slots[hole] = std::move (slots[i]);
            hole = i;
        }
        slots[hole] = Slot ();
        --count;
        return true;
    }
    void Clear ()
    {
        slots.clear ();
        count = 0;
    }
    // Room for this many entries in all without growing.
    void Reserve (Tavi::USize entries)
    {
        Tavi::USize size = slots.empty () ? 16 : slots.size ();
        while (entries * 2 > size)
            size *= 2;
        if (size != slots.size ())
            Resize (size);
    }
    Tavi::USize GetSize () const { return count; }

private:
    struct Slot {
        Tavi::Id id;
        V value {};
    };

    Tavi::USize Home (const Tavi::Id& id) const { return Tavi::USize (id.MixedHash ()) & (slots.size () - 1); }
    Tavi::USize Next (Tavi::USize i) const { return (i + 1) & (slots.size () - 1); }
    void Place (const Tavi::Id& id, V value)
    {
        Tavi::USize i = Home (id);
        while (!slots[i].id.IsNull ())
            i = Next (i);
        slots[i] = Slot { id, std::move (value) };
    }
    void Resize (Tavi::USize size)
    {
        std::vector<Slot> old (size);
        old.swap (slots);
        for (Slot& slot : old)
            if (!slot.id.IsNull ())
                Place (slot.id, std::move (slot.value));
    }

    std::vector<Slot> slots;
    Tavi::USize count = 0;
};

}  // namespace MirelEF
