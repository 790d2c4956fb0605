#pragma once
// The class registry: serialisable classes registered by name, class GUID and version with
// a constructor function, so that stored objects can be re-created by class GUID.
#include <array>
#include <atomic>
#include <functional>
#include <typeinfo>
#include <vector>

#include "ClassInfo.hpp"
#include "Object.hpp"
#include "Ref.hpp"

namespace Tavi {

class MemoryIChannel;
class MemoryOChannel;

class ClassRegistry {
public:
    using Constructor = std::function<Owner<Object> ()>;

    static ClassRegistry& GetInstance ();

    ClassRegistry ();
    ~ClassRegistry ();
    ClassRegistry (const ClassRegistry&) = delete;
    ClassRegistry& operator= (const ClassRegistry&) = delete;

    // ErrParam when the GUID is null, the constructor empty or the GUID already registered;
    // the registry is then unchanged.
    GSErrCode Register (const ClassInfo& info, Constructor constructor);
    template <typename T>
    GSErrCode Register ()
    {
        return RegisterClass (T::classInfo, [] () -> Object* { return new T (); });
    }
    bool Unregister (const Guid& classGuid);

    bool IsRegistered (const Guid& classGuid) const { return FindEntry (classGuid) != nullptr; }
    // Null for an unknown GUID.
    const ClassInfo* Find (const Guid& classGuid) const;
    // A default instance of the class; null for an unknown GUID.
    Owner<Object> Create (const Guid& classGuid) const;
    // As Create, and null as well when the class is not a T.
    template <typename T>
    Owner<T> CreateAs (const Guid& classGuid) const
    {
        const Entry* entry = FindEntry (classGuid);
        if (entry == nullptr)
            return nullptr;
        Owner<Object> object = entry->Make ();
        if (object == nullptr)
            return nullptr;
        // A class registered as itself (Register<T>) always makes objects of one type, so
        // one successful check holds for all of them and the cast needs no type test.
        if (!entry->IsKnownBase (typeid (T))) {
            if (dynamic_cast<T*> (object.get ()) == nullptr)
                return nullptr;
            entry->AddKnownBase (typeid (T));
        }
        return Owner<T> (static_cast<T*> (object.release ()));
    }

private:
    using Factory = Object* (*) ();

    class Entry {
    public:
        Entry (const ClassInfo& info, Factory factory) : info (info), factory (factory) {}
        Entry (const ClassInfo& info, Constructor constructor) : info (info), constructor (std::move (constructor)) {}

        const ClassInfo& GetInfo () const { return info; }
        Owner<Object> Make () const { return factory != nullptr ? Owner<Object> (factory ()) : constructor (); }
        bool IsKnownBase (const std::type_info& type) const
        {
            for (const std::atomic<const std::type_info*>& base : knownBases)
                if (base.load (std::memory_order_acquire) == &type)
                    return true;
            return false;
        }
        // Remembers only for classes registered as themselves: a general constructor may
        // make objects of different types.
        void AddKnownBase (const std::type_info& type) const
        {
            if (factory == nullptr)
                return;
            for (std::atomic<const std::type_info*>& base : knownBases) {
                const std::type_info* expected = nullptr;
                if (base.compare_exchange_strong (expected, &type, std::memory_order_acq_rel) || expected == &type)
                    return;
            }
        }

    private:
        ClassInfo info;
        Factory factory = nullptr;
        Constructor constructor;
        // Types every object of the class was found to be (filled on first use, never emptied).
        mutable std::array<std::atomic<const std::type_info*>, 4> knownBases {};
    };

    GSErrCode RegisterClass (const ClassInfo& info, Factory factory);
    void Add (Owner<Entry> entry);
    void Rehash (USize slotCount);
    const Entry* FindEntry (const Guid& classGuid) const
    {
        if (slots.empty ())
            return nullptr;
        const USize mask = slots.size () - 1;
        for (USize i = USize (classGuid.MixedHash ()) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.entry == nullptr)
                return nullptr;
            if (slot.guid == classGuid)
                return slot.entry;
        }
    }

    // Looked up for every object read: open addressing by the mixed hash in a power-of-two
    // table at most a quarter full, rebuilt when a class is unregistered.
    struct Slot {
        Guid guid;
        const Entry* entry = nullptr;
    };
    std::vector<Slot> slots;
    std::vector<Owner<Entry>> entries;
};

// An object of any registered class: its class GUID, then the object with its frame.
GSErrCode WriteDynamicObject (MemoryOChannel& oc, const Object& object);
// Reads what WriteDynamicObject wrote. An unknown class GUID gives ErrVersion and the
// object's frame is skipped, so the channel stays usable; on any failure result is left
// unchanged.
GSErrCode ReadDynamicObject (MemoryIChannel& ic, Owner<Object>& result);

}  // namespace Tavi
