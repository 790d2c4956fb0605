#pragma once
// Small helpers of the engine's stored forms: objects of any registered class, and GUIDs
// made from names (older forms of some criteria stored such GUIDs).
#include <initializer_list>

#include "base/ClassRegistry.hpp"
#include "base/Guid.hpp"
#include "base/MemoryChannel.hpp"
#include "base/UniString.hpp"

namespace MirelEF {

namespace IOUtil {

// The object's class GUID, then the object in its frame.
inline Tavi::GSErrCode WriteDynamicClass (Tavi::MemoryOChannel& oc, const Tavi::Object& object)
{
    return Tavi::WriteDynamicObject (oc, object);
}
// An unknown class gives Tavi::ErrVersion with its frame skipped; result is left empty on
// any failure.
Tavi::GSErrCode ReadDynamicClass (Tavi::MemoryIChannel& ic, Tavi::Owner<Tavi::Object>& result);

}  // namespace IOUtil

// A GUID that depends only on the texts given (and their order); equal texts give equal
// GUIDs in every run. Never the null GUID.
Tavi::Guid GenerateGuid (std::initializer_list<Tavi::UniString> parts);
Tavi::Guid GenerateGuid (const Tavi::UniString& name);
// The form older IFC property criteria were keyed by.
Tavi::Guid GenerateGuid (Tavi::Int32 contentType, const Tavi::UniString& propertyName, const Tavi::UniString& propertySetName,
                         Tavi::Int32 ifcType, Tavi::Int32 valueType);

}  // namespace MirelEF
