#pragma once
// Containers of the host base library: Array, HashTable and HashSet (both keep insertion
// order, so iteration is deterministic), Optional, Variant, GenericAny, Pair.
#include <algorithm>
#include <any>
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
    Array () = default;
    Array (std::vector<T> v) : std::vector<T> (std::move (v)) {}

    USize GetSize () const { return this->size (); }
    bool IsEmpty () const { return this->empty (); }
    void Push (const T& v) { this->push_back (v); }
    void Push (T&& v) { this->push_back (std::move (v)); }
    void Insert (USize index, T v) { this->insert (this->begin () + std::ptrdiff_t (index), std::move (v)); }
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
        return it == this->end () ? MaxUSize : USize (it - this->begin ());
    }
    // Removes every element equal to v; returns how many.
    template <typename U>
    USize DeleteAll (const U& v)
    {
        const auto it = std::remove (this->begin (), this->end (), v);
        const USize n = USize (this->end () - it);
        this->erase (it, this->end ());
        return n;
    }

    static constexpr USize MaxUSize = USize (-1);
};

namespace ContainerDetail {

// Erases items[pos] of an insertion-ordered container and moves the positions that its
// index keeps for the items after it; the items before it keep theirs.
template <typename Item, typename Index, typename KeyOf>
void EraseOrdered (std::vector<Item>& items, Index& index, USize pos, KeyOf keyOf)
{
    items.erase (items.begin () + std::ptrdiff_t (pos));
    for (USize i = pos; i < items.size (); ++i)
        index.find (keyOf (items[i]))->second = i;
}

}  // namespace ContainerDetail

// Hash table that keeps insertion order. Deleting is O(n) in the number of entries after
// the deleted one; lookups are O(1).
template <typename K, typename V, typename Hash = std::hash<K>>
class HashTable {
public:
    using Entry = std::pair<K, V>;

    bool Add (const K& key, V value)
    {
        if (index.count (key) != 0)
            return false;
        index.emplace (key, entries.size ());
        entries.emplace_back (key, std::move (value));
        return true;
    }
    void Put (const K& key, V value)
    {
        const auto it = index.find (key);
        if (it != index.end ())
            entries[it->second].second = std::move (value);
        else
            Add (key, std::move (value));
    }
    bool ContainsKey (const K& key) const { return index.count (key) != 0; }
    V* Find (const K& key)
    {
        const auto it = index.find (key);
        return it == index.end () ? nullptr : &entries[it->second].second;
    }
    const V* Find (const K& key) const
    {
        const auto it = index.find (key);
        return it == index.end () ? nullptr : &entries[it->second].second;
    }
    V& Get (const K& key)
    {
        V* v = Find (key);
        if (v == nullptr)
            throw IllegalArgumentException (ErrParam, "No such key in hash table.");
        return *v;
    }
    const V& Get (const K& key) const { return const_cast<HashTable*> (this)->Get (key); }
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
        const USize pos = it->second;
        index.erase (it);
        ContainerDetail::EraseOrdered (entries, index, pos, [] (const Entry& e) -> const K& { return e.first; });
        return true;
    }
    void Clear ()
    {
        index.clear ();
        entries.clear ();
    }
    USize GetSize () const { return entries.size (); }
    bool IsEmpty () const { return entries.empty (); }

    auto begin () { return entries.begin (); }
    auto end () { return entries.end (); }
    auto begin () const { return entries.begin (); }
    auto end () const { return entries.end (); }

private:
    std::vector<Entry> entries;
    std::unordered_map<K, USize, Hash> index;
};

template <typename T, typename Hash = std::hash<T>>
class HashSet {
public:
    bool Add (const T& value)
    {
        if (index.count (value) != 0)
            return false;
        index.emplace (value, items.size ());
        items.push_back (value);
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
        ContainerDetail::EraseOrdered (items, index, pos, [] (const T& v) -> const T& { return v; });
        return true;
    }
    void Clear ()
    {
        index.clear ();
        items.clear ();
    }
    USize GetSize () const { return items.size (); }
    bool IsEmpty () const { return items.empty (); }
    auto begin () const { return items.begin (); }
    auto end () const { return items.end (); }

private:
    std::vector<T> items;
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
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, GenericAny>>>
    GenericAny (T&& value) : value (std::forward<T> (value)) {}

    bool IsEmpty () const { return !value.has_value (); }
    template <typename T>
    bool Is () const { return value.type () == typeid (T); }
    template <typename T>
    const T* GetPtr () const { return std::any_cast<T> (&value); }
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
