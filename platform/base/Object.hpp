#pragma once
// Serialisable object base. A derived class keeps its class information in a static data
// member named classInfo (so that ClassRegistry::Register<T> finds it) and returns it from
// GetClassInfo. Read and Write open a class frame themselves:
//
//     GSErrCode MyCondition::Write (MemoryOChannel& oc) const
//     {
//         OFrame frame (oc, classInfo);
//         oc.Write (type);
//         return frame.End ();
//     }
//     GSErrCode MyCondition::Read (MemoryIChannel& ic)
//     {
//         IFrame frame (ic, classInfo);
//         if (frame.GetStatus () != NoError)
//             return frame.GetStatus ();
//         ic.Read (type);
//         return frame.End ();
//     }
#include "ClassInfo.hpp"
#include "Types.hpp"

namespace Tavi {

class MemoryIChannel;
class MemoryOChannel;

class Object {
public:
    virtual ~Object ();

    virtual const ClassInfo& GetClassInfo () const = 0;
    virtual GSErrCode Read (MemoryIChannel& ic) = 0;
    virtual GSErrCode Write (MemoryOChannel& oc) const = 0;
};

}  // namespace Tavi
