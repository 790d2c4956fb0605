#include "ClassRegistry.hpp"

#include "MemoryChannel.hpp"

namespace Tavi {

Object::~Object () = default;

ClassRegistry& ClassRegistry::GetInstance ()
{
    static ClassRegistry instance;
    return instance;
}

GSErrCode ClassRegistry::Register (const ClassInfo& info, Constructor constructor)
{
    if (info.GetGuid ().IsNull () || !constructor || IsRegistered (info.GetGuid ()))
        return ErrParam;
    classes.emplace (info.GetGuid (), Entry { info, std::move (constructor) });
    return NoError;
}

bool ClassRegistry::Unregister (const Guid& classGuid)
{
    return classes.erase (classGuid) != 0;
}

const ClassInfo* ClassRegistry::Find (const Guid& classGuid) const
{
    const auto it = classes.find (classGuid);
    return it == classes.end () ? nullptr : &it->second.info;
}

Owner<Object> ClassRegistry::Create (const Guid& classGuid) const
{
    const auto it = classes.find (classGuid);
    if (it == classes.end ())
        return nullptr;
    return it->second.constructor ();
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
