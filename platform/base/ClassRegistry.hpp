#pragma once
// The class registry: serialisable classes registered by name, class GUID and version with
// a constructor function, so that stored objects can be re-created by class GUID.
#include <functional>
#include <unordered_map>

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

    // ErrParam when the GUID is null, the constructor empty or the GUID already registered;
    // the registry is then unchanged.
    GSErrCode Register (const ClassInfo& info, Constructor constructor);
    template <typename T>
    GSErrCode Register ()
    {
        return Register (T::classInfo, [] { return Owner<Object> (new T ()); });
    }
    bool Unregister (const Guid& classGuid);

    bool IsRegistered (const Guid& classGuid) const { return classes.count (classGuid) != 0; }
    // Null for an unknown GUID.
    const ClassInfo* Find (const Guid& classGuid) const;
    // A default instance of the class; null for an unknown GUID.
    Owner<Object> Create (const Guid& classGuid) const;
    // As Create, and null as well when the class is not a T.
    template <typename T>
    Owner<T> CreateAs (const Guid& classGuid) const
    {
        Owner<Object> object = Create (classGuid);
        if (dynamic_cast<T*> (object.get ()) == nullptr)
            return nullptr;
        return Owner<T> (static_cast<T*> (object.release ()));
    }

private:
    struct Entry {
        ClassInfo info;
        Constructor constructor;
    };
    std::unordered_map<Guid, Entry> classes;
};

// An object of any registered class: its class GUID, then the object with its frame.
GSErrCode WriteDynamicObject (MemoryOChannel& oc, const Object& object);
// Reads what WriteDynamicObject wrote. An unknown class GUID gives ErrVersion and the
// object's frame is skipped, so the channel stays usable; on any failure result is left
// unchanged.
GSErrCode ReadDynamicObject (MemoryIChannel& ic, Owner<Object>& result);

}  // namespace Tavi
