/*
 * Wraps standard containers in the host library's interface and adds hash containers with a stable
 * iteration order. HashTable and HashSet keep their items in an OrderedSlots and the position of
 * each key in an unordered_map, and the two must agree after every operation. Additions append at
 * the end, deletions leave holes, and when OrderedSlots closes the holes it reports each moved
 * item so that the owner can correct its map. Pointers and iterators into the items therefore last
 * only until an addition reallocates the slots or a deletion closes the holes.
 */
#pragma once
// Containers of the host base library: Array, HashTable and HashSet (both keep insertion
// order, so iteration is deterministic), Optional, Variant, GenericAny, Pair.
#include <algorithm>
#include <any>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "Exceptions.hpp"
#include "Types.hpp"

namespace Tavi {

template <typename T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    // Needed because the converting constructor below suppresses the implicit default constructor,
    // and the using declaration does not inherit the one of std::vector.
    Array () = default;
    Array (std::vector<T> v) : std::vector<T> (std::move (v)) {}

    USize GetSize () const { return this->size (); }
    bool IsEmpty () const { return this->empty (); }
    void Push (const T& v) { this->push_back (v); }
    void Push (T&& v) { this->push_back (std::move (v)); }
    // An index equal to the size appends; a larger one is undefined behaviour. The value is taken
    // by copy, so an element of this same array may be passed.
    void Insert (USize index, T v) { this->insert (this->begin () + std::ptrdiff_t (index), std::move (v)); }
    // The index must be below the size; it is not checked here, and neither is the array being
    // non-empty in DeleteLast, GetFirst and GetLast.
    void Delete (USize index) { this->erase (this->begin () + std::ptrdiff_t (index)); }
    void DeleteLast () { this->pop_back (); }
    void Clear () { this->clear (); }

    T& GetFirst () { return this->front (); }
    const T& GetFirst () const { return this->front (); }
    T& GetLast () { return this->back (); }
    const T& GetLast () const { return this->back (); }

    template <typename U>
    bool Contains (const U& v) const { return std::find (this->begin (), this->end (), v) != this->end (); }
    template <typename U>
    USize FindFirst (const U& v) const
    {
        const auto it = std::find (this->begin (), this->end (), v);
        // MaxUSize means not found, so compare with it before using the result as an index.
        return it == this->end () ? MaxUSize : USize (it - this->begin ());
    }
    // Removes every element equal to v; returns how many.
    template <typename U>
    USize DeleteAll (const U& v)
    {
        // Kept elements move to the front in their old order. Deleting 1 from {1, 2, 1, 3} leaves
        // 2 and 3 in front with the iterator at index 2, so n is 4 - 2 = 2.
        const auto it = std::remove (this->begin (), this->end (), v);
        const USize n = USize (this->end () - it);
        this->erase (it, this->end ());
        return n;
    }

    static constexpr USize MaxUSize = USize (-1);
};

namespace ContainerDetail {

// Items in insertion order, with holes where items were deleted. A hole costs nothing to
// make; the holes are squeezed out once they are the majority, so deleting stays O(1)
// amortised and deleting every item is linear. Positions change only then.
template <typename Item>
class OrderedSlots {
public:
    // Walks the raw slots and steps over holes, so it has to know the end of the storage as well
    // as its place. One template serves both constnesses through Slot and Ref.
    template <typename Slot, typename Ref>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;

        Iterator () = default;
        // Skipping here makes begin() land on the first item even when the leading slots are
        // holes, and equal end() when there are only holes.
        Iterator (Slot* at, Slot* end) : at (at), end (end) { Skip (); }

        reference operator* () const { return **at; }
        pointer operator-> () const { return &**at; }
        Iterator& operator++ ()
        {
            ++at;
            Skip ();
            return *this;
        }
        Iterator operator++ (int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator== (const Iterator& other) const { return at == other.at; }
        bool operator!= (const Iterator& other) const { return at != other.at; }

    private:
        void Skip ()
        {
            while (at != end && !at->has_value ())
                ++at;
        }

        Slot* at = nullptr;
        Slot* end = nullptr;
    };
    using iterator = Iterator<std::optional<Item>, Item&>;
    using const_iterator = Iterator<const std::optional<Item>, const Item&>;

    void Reserve (USize count) { slots.reserve (count); }
    USize GetCount () const { return slots.size () - holes; }
    // Counts holes too, unlike GetCount. The hash containers store this position in their map just
    // before they call Push, so nothing may be appended in between.
    USize GetEnd () const { return slots.size (); }   // the position the next item gets
    // The position must hold an item: a hole is an empty optional, and dereferencing it is
    // undefined behaviour.
    Item& At (USize pos) { return *slots[pos]; }
    const Item& At (USize pos) const { return *slots[pos]; }

    template <typename... Args>
    void Push (Args&&... args) { slots.emplace_back (std::in_place, std::forward<Args> (args)...); }

    // Deletes the item at pos; when the holes are squeezed out, moved (item, new position)
    // is called for every item that moves.
    template <typename Moved>
    void Delete (USize pos, Moved moved)
    {
        slots[pos].reset ();
        ++holes;
        // Both limits must be reached. With 40 slots the holes are closed at the 20th deletion;
        // with 20 slots at the 16th, as 10 would be half but is below 16. The minimum spares small
        // containers frequent moves.
        if (holes < 16 || holes * 2 < slots.size ())
            return;
        USize to = 0;
        for (USize from = 0; from < slots.size (); ++from) {
            if (!slots[from].has_value ())
                continue;
            if (to != from) {
                // The target always lies before the source, so its old content is a hole or an
                // item already moved on. From A, hole, C, D, first C goes to 1, then D goes to 2
                // over the moved-from C. The callback runs after the move because it reads the key
                // from the new place.
                slots[to] = std::move (slots[from]);
                moved (*slots[to], to);
            }
            ++to;
        }
        // Drops the leftover moved-from items and holes at the tail.
        slots.resize (to);
        holes = 0;
    }
    void Clear ()
    {
        slots.clear ();
        holes = 0;
    }

    iterator begin () { return iterator (slots.data (), slots.data () + slots.size ()); }
    iterator end () { return iterator (slots.data () + slots.size (), slots.data () + slots.size ()); }
    const_iterator begin () const { return const_iterator (slots.data (), slots.data () + slots.size ()); }
    const_iterator end () const { return const_iterator (slots.data () + slots.size (), slots.data () + slots.size ()); }

private:
    std::vector<std::optional<Item>> slots;
    USize                            holes = 0;
};

}  // namespace ContainerDetail

// Hash table that keeps insertion order. Lookups, additions and deletions are O(1)
// (deletions amortised).
template <typename K, typename V, typename Hash = std::hash<K>>
class HashTable {
public:
    using Entry = std::pair<K, V>;

    // An existing key keeps its value, and the one passed in is discarded. The key is copied
    // twice, into the map and into the entry.
    bool Add (const K& key, V value)
    {
        // One lookup: the key is placed only where it is new.
        if (!index.try_emplace (key, entries.GetEnd ()).second)
            return false;
        entries.Push (key, std::move (value));
        return true;
    }
    // Replacing a value leaves the key at its old place in the iteration order; only a new key
    // goes to the end.
    void Put (const K& key, V value)
    {
        const auto it = index.find (key);
        if (it != index.end ())
            entries.At (it->second).second = std::move (value);
        else
            Add (key, std::move (value));
    }
    // Room for count entries in all, so that adding up to them rehashes nothing.
    void Reserve (USize count)
    {
        index.reserve (count);
        entries.Reserve (count);
    }
    bool ContainsKey (const K& key) const { return index.count (key) != 0; }
    V* Find (const K& key)
    {
        const auto it = index.find (key);
        return it == index.end () ? nullptr : &entries.At (it->second).second;
    }
    const V* Find (const K& key) const
    {
        const auto it = index.find (key);
        return it == index.end () ? nullptr : &entries.At (it->second).second;
    }
    V& Get (const K& key)
    {
        V* v = Find (key);
        if (v == nullptr)
            throw IllegalArgumentException (ErrParam, "No such key in hash table.");
        return *v;
    }
    // The cast is harmless because the non-const Get only looks up and changes nothing.
    const V& Get (const K& key) const { return const_cast<HashTable*> (this)->Get (key); }
    // A missing key is added with a default value, so even a read through this operator can grow
    // the table. Use Find to look without adding.
    V& operator[] (const K& key)
    {
        if (!ContainsKey (key))
            Add (key, V ());
        return Get (key);
    }
    bool Delete (const K& key)
    {
        const auto it = index.find (key);
        if (it == index.end ())
            return false;
        // The position is copied out because erasing invalidates the iterator. The key is not read
        // after the lookup, so a reference to the entry's own key may be passed.
        const USize pos = it->second;
        index.erase (it);
        entries.Delete (pos, [this] (const Entry& e, USize to) { index.find (e.first)->second = to; });
        return true;
    }
    void Clear ()
    {
        index.clear ();
        entries.Clear ();
    }
    USize GetSize () const { return entries.GetCount (); }
    bool IsEmpty () const { return GetSize () == 0; }

    // Entries are handed out with a writable key, but only the value may be changed. The map would
    // still hold the old key, and the lookup by key when holes are closed would fail.
    auto begin () { return entries.begin (); }
    auto end () { return entries.end (); }
    auto begin () const { return entries.begin (); }
    auto end () const { return entries.end (); }

private:
    ContainerDetail::OrderedSlots<Entry> entries;
    std::unordered_map<K, USize, Hash>   index;
};

// Hash set that keeps insertion order, with the costs of HashTable.
template <typename T, typename Hash = std::hash<T>>
class HashSet {
public:
    // The value is stored in both items and index, so T must be copyable. Iteration is const only,
    // which keeps the two copies equal.
    bool Add (const T& value)
    {
        if (!index.try_emplace (value, items.GetEnd ()).second)
            return false;
        items.Push (value);
        return true;
    }
    bool Contains (const T& value) const { return index.count (value) != 0; }
    bool Delete (const T& value)
    {
        const auto it = index.find (value);
        if (it == index.end ())
            return false;
        const USize pos = it->second;
        index.erase (it);
        items.Delete (pos, [this] (const T& v, USize to) { index.find (v)->second = to; });
        return true;
    }
    void Clear ()
    {
        index.clear ();
        items.Clear ();
    }
    USize GetSize () const { return items.GetCount (); }
    bool IsEmpty () const { return GetSize () == 0; }
    auto begin () const { return items.begin (); }
    auto end () const { return items.end (); }

private:
    ContainerDetail::OrderedSlots<T>   items;
    std::unordered_map<T, USize, Hash> index;
};

template <typename T>
using Optional = std::optional<T>;

template <typename... Ts>
using Variant = std::variant<Ts...>;

template <typename A, typename B>
using Pair = std::pair<A, B>;

// One-slot generic value, copyable; empty by default.
class GenericAny {
public:
    GenericAny () = default;
    // The condition keeps this constructor from taking over the copying of a non-const GenericAny.
    // The decayed type is what gets stored, so a string literal is held as const char* and
    // Is<std::string> () is false for it.
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, GenericAny>>>
    GenericAny (T&& value) : value (std::forward<T> (value)) {}

    bool IsEmpty () const { return !value.has_value (); }
    // Compares exact types without conversion: a stored int is not a long. An empty value has the
    // type void and so matches no value type.
    template <typename T>
    bool Is () const { return value.type () == typeid (T); }
    template <typename T>
    const T* GetPtr () const { return std::any_cast<T> (&value); }
    // Throws for an empty value as well, since GetPtr is null then too. The reference points into
    // this object and ends with its content.
    template <typename T>
    const T& Get () const
    {
        const T* p = GetPtr<T> ();
        if (p == nullptr)
            throw IllegalArgumentException (ErrParam, "GenericAny holds another type.");
        return *p;
    }

private:
    std::any value;
};

}  // namespace Tavi
