#include "ClassRegistry.hpp"

#include "MemoryChannel.hpp"

namespace Tavi {

Object::~Object () = default;

ClassRegistry& ClassRegistry::GetInstance ()
{
    static ClassRegistry instance;
    return instance;
}

ClassRegistry::ClassRegistry () = default;
ClassRegistry::~ClassRegistry () = default;

GSErrCode ClassRegistry::Register (const ClassInfo& info, Constructor constructor)
{
    if (info.GetGuid ().IsNull () || !constructor || IsRegistered (info.GetGuid ()))
        return ErrParam;
    classes.try_emplace (info.GetGuid (), info, std::move (constructor));
    return NoError;
}

GSErrCode ClassRegistry::RegisterClass (const ClassInfo& info, Factory factory)
{
    if (info.GetGuid ().IsNull () || factory == nullptr || IsRegistered (info.GetGuid ()))
        return ErrParam;
    classes.try_emplace (info.GetGuid (), info, factory);
    return NoError;
}

bool ClassRegistry::Unregister (const Guid& classGuid)
{
    return classes.erase (classGuid) != 0;
}

const ClassInfo* ClassRegistry::Find (const Guid& classGuid) const
{
    const Entry* entry = FindEntry (classGuid);
    return entry == nullptr ? nullptr : &entry->GetInfo ();
}

Owner<Object> ClassRegistry::Create (const Guid& classGuid) const
{
    const Entry* entry = FindEntry (classGuid);
    return entry == nullptr ? nullptr : entry->Make ();
}

GSErrCode WriteDynamicObject (MemoryOChannel& oc, const Object& object)
{
    const GSErrCode err = oc.Write (object.GetClassInfo ().GetGuid ());
    if (err != NoError)
        return err;
    return object.Write (oc);
}

GSErrCode ReadDynamicObject (MemoryIChannel& ic, Owner<Object>& result)
{
    Guid classGuid;
    GSErrCode err = ic.Read (classGuid);
    if (err != NoError)
        return err;
    Owner<Object> object = ClassRegistry::GetInstance ().Create (classGuid);
    if (object == nullptr) {
        err = ic.SkipFrame ();
        return err != NoError ? err : ErrVersion;
    }
    err = object->Read (ic);
    if (err != NoError)
        return err;
    result = std::move (object);
    return NoError;
}

}  // namespace Tavi
