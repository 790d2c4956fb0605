/*
 * Keeps a table from class GUID to constructor and uses it to re-create stored objects whose class
 * is known only from the stream. The entries vector owns the registrations, while slots holds
 * plain pointers to them for lookup and is rebuilt whenever a class is added or removed.
 * ReadDynamicObject goes through the shared instance, so a class has to be registered there before
 * its first object is read.
 */
#include "ClassRegistry.hpp"

#include <algorithm>

#include "MemoryChannel.hpp"

namespace Tavi {

Object::~Object () = default;

ClassRegistry& ClassRegistry::GetInstance ()
{
    // Built on the first call, so classes can be registered from static initialisers of other
    // source files in whatever order these run.
    static ClassRegistry instance;
    return instance;
}

ClassRegistry::ClassRegistry () = default;
ClassRegistry::~ClassRegistry () = default;

GSErrCode ClassRegistry::Register (const ClassInfo& info, Constructor constructor)
{
    if (info.GetGuid ().IsNull () || !constructor || IsRegistered (info.GetGuid ()))
        return ErrParam;
    Add (NewOwner<Entry> (info, std::move (constructor)));
    return NoError;
}

GSErrCode ClassRegistry::RegisterClass (const ClassInfo& info, Factory factory)
{
    if (info.GetGuid ().IsNull () || factory == nullptr || IsRegistered (info.GetGuid ()))
        return ErrParam;
    Add (NewOwner<Entry> (info, factory));
    return NoError;
}

void ClassRegistry::Add (Owner<Entry> entry)
{
    // The first entry gives 4 > 0 and so 64 slots; the 17th gives 68 > 64 and so 128. The rebuild
    // at unchanged size is needed too, as it is what puts the new entry into slots.
    entries.push_back (std::move (entry));
    // A quarter full at most: probes stay short and mostly predictable.
    if (entries.size () * 4 > slots.size ())
        Rehash (slots.empty () ? 64 : slots.size () * 2);
    else
        Rehash (slots.size ());
}

// The slot count must be a power of two, because the mask replaces a modulo, and greater than the
// number of entries, or the search for an empty slot would not end.
void ClassRegistry::Rehash (USize slotCount)
{
    slots.assign (slotCount, Slot ());
    const USize mask = slotCount - 1;
    for (const Owner<Entry>& entry : entries) {
        const Guid& guid = entry->GetInfo ().GetGuid ();
        USize i = USize (guid.MixedHash ()) & mask;
        while (slots[i].entry != nullptr)
            i = (i + 1) & mask;
        slots[i] = Slot { guid, entry.get () };
    }
}

bool ClassRegistry::Unregister (const Guid& classGuid)
{
    const auto it = std::find_if (entries.begin (), entries.end (),
                                  [&] (const Owner<Entry>& entry) { return entry->GetInfo ().GetGuid () == classGuid; });
    if (it == entries.end ())
        return false;
    entries.erase (it);
    // Until this rebuild a slot still points to the destroyed entry. Emptying that slot alone
    // would not do: FindEntry stops at the first empty slot and would miss entries that were
    // pushed past it.
    Rehash (slots.size ());
    return true;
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
        // An error from the skip wins over ErrVersion, so ErrVersion also tells the caller that
        // the frame was passed.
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
