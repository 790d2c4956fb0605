/*
 * Reference counting rests on std::shared_ptr, with a null dereference turned into an exception.
 * An Owner can be moved into a Ref, which counts the object from then on; no member hands it back
 * to a single owner. Copies, upcasts and the cast functions pass the shared_ptr on, so they keep
 * one common count for the object.
 */
#pragma once
// Ownership types of the host base library.
//   Owner<T>     single owner; hands over by move.
//   Ref<T>       counted reference; dereferencing a null one throws NullReferenceException.
//   ConstRef<T>  counted reference to a const object.
#include <memory>
#include <utility>

#include "Exceptions.hpp"

namespace Tavi {

template <typename T>
using Owner = std::unique_ptr<T>;

template <typename T, typename... Args>
Owner<T> NewOwner (Args&&... args)
{
    return std::make_unique<T> (std::forward<Args> (args)...);
}

template <typename T>
class Ref {
public:
    Ref () = default;
    Ref (std::nullptr_t) {}
    // Starts a new count, so a raw pointer may be given to one Ref only; a second one would delete
    // the object again. Being explicit, it does not happen by conversion.
    explicit Ref (T* object) : ptr (object) {}
    Ref (std::shared_ptr<T> object) : ptr (std::move (object)) {}
    Ref (Owner<T>&& owner) : ptr (std::move (owner)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (const Ref<U>& other) : ptr (other.GetShared ()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (Owner<U>&& owner) : ptr (std::move (owner)) {}

    T& operator* () const
    {
        if (ptr == nullptr)
            throw NullReferenceException ();
        return *ptr;
    }
    T* operator-> () const
    {
        if (ptr == nullptr)
            throw NullReferenceException ();
        return ptr.get ();
    }

    // Gives null as it is, without the exception that the operators throw.
    T* Get () const { return ptr.get (); }
    bool IsNull () const { return ptr == nullptr; }
    explicit operator bool () const { return ptr != nullptr; }
    void Clear () { ptr.reset (); }
    long GetRefCount () const { return ptr.use_count (); }

    const std::shared_ptr<T>& GetShared () const { return ptr; }

    template <typename U>
    bool operator== (const Ref<U>& other) const { return ptr.get () == other.Get (); }
    bool operator== (std::nullptr_t) const { return ptr == nullptr; }

private:
    std::shared_ptr<T> ptr;
};

template <typename T>
using ConstRef = Ref<const T>;

template <typename T, typename... Args>
Ref<T> NewRef (Args&&... args)
{
    return Ref<T> (std::make_shared<T> (std::forward<Args> (args)...));
}

// Checked down-cast of a counted reference; null when the object is of another type.
template <typename To, typename From>
Ref<To> DynamicCast (const Ref<From>& from)
{
    return Ref<To> (std::dynamic_pointer_cast<To> (from.GetShared ()));
}

template <typename To, typename From>
Ref<To> StaticCast (const Ref<From>& from)
{
    // Nothing is checked at run time: the object must really be a To, or using the result is
    // undefined.
    return Ref<To> (std::static_pointer_cast<To> (from.GetShared ()));
}

template <typename To, typename From>
Ref<To> ConstCast (const Ref<From>& from)
{
    return Ref<To> (std::const_pointer_cast<To> (from.GetShared ()));
}

}  // namespace Tavi

template <typename T>
struct std::hash<Tavi::Ref<T>> {
    // Hashes the address, which is also what operator== compares, so equal references have equal
    // hashes.
    std::size_t operator() (const Tavi::Ref<T>& r) const noexcept { return std::hash<const void*> {}(r.Get ()); }
};
