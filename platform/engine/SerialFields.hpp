#pragma once
// One field list, four forms. A class lists its fields once in a static template
//
//     template <typename Self, typename IO> static void Fields (Self& self, IO& io)
//     {
//         io ("Type", self.type);
//         io ("Value", self.value);
//     }
//
// and the visitors below write or read them in binary or XML form. Every visitor stops at
// the first failure and keeps that code, so a reader never goes on after a bad field.
#include <string_view>

#include "base/ClassInfo.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"

namespace MirelEF::Serial {

using Tavi::GSErrCode;
using Tavi::NoError;

struct BinaryWriter {
    Tavi::MemoryOChannel& oc;
    GSErrCode status = NoError;

    template <typename T>
    void operator() (std::string_view, const T& value)
    {
        if (status == NoError)
            status = oc.Write (value);
    }
};

struct BinaryReader {
    Tavi::MemoryIChannel& ic;
    GSErrCode status = NoError;

    template <typename T>
    void operator() (std::string_view, T& value)
    {
        if (status == NoError)
            status = ic.Read (value);
    }
};

struct XMLWriter {
    Tavi::XMLOChannel& oc;
    GSErrCode status = NoError;

    template <typename T>
    void operator() (std::string_view name, const T& value)
    {
        if (status == NoError)
            status = oc.Write (name, value);
    }
};

struct XMLReader {
    Tavi::XMLIChannel& ic;
    GSErrCode status = NoError;

    template <typename T>
    void operator() (std::string_view name, T& value)
    {
        if (status == NoError)
            status = ic.Read (name, value);
    }
};

// The binary and XML forms of an object whose whole content is its field list: a frame
// (or an element named after the class) with the class version and the fields. T provides
// the static template Fields and IsValidState; readers work on a copy and change the object
// only when everything was read and is valid. A major version other than the class's own
// is refused with Tavi::ErrVersion, invalid values with Tavi::ErrBadFormat. Writers refuse
// (Tavi::ErrParam, nothing written) what the readers would refuse, so that a stored set
// always reads back.
template <typename T>
GSErrCode WriteFields (Tavi::MemoryOChannel& oc, const T& object, const Tavi::ClassInfo& info)
{
    if (!object.IsValidState ())
        return Tavi::ErrParam;
    Tavi::OFrame frame (oc, info);
    BinaryWriter writer { oc };
    T::Fields (object, writer);
    const GSErrCode end = frame.End ();
    return writer.status != NoError ? writer.status : end;
}

template <typename T>
GSErrCode ReadFields (Tavi::MemoryIChannel& ic, T& object, const Tavi::ClassInfo& info)
{
    Tavi::IFrame frame (ic, info);
    if (frame.GetStatus () != NoError)
        return frame.GetStatus ();
    T copy (object);
    BinaryReader reader { ic };
    T::Fields (copy, reader);
    const GSErrCode end = frame.End ();
    if (reader.status != NoError)
        return reader.status;
    if (end != NoError)
        return end;
    if (!copy.IsValidState ())
        return Tavi::ErrBadFormat;
    object = copy;
    return NoError;
}

template <typename T>
GSErrCode WriteFieldsXML (Tavi::XMLOChannel& oc, const T& object, const Tavi::ClassInfo& info)
{
    if (!object.IsValidState ())
        return Tavi::ErrParam;
    Tavi::XMLTag tag (oc, info.GetName ());
    GSErrCode err = tag.GetStatus ();
    if (err == NoError)
        err = oc.WriteVersion (info);
    if (err == NoError) {
        XMLWriter writer { oc };
        T::Fields (object, writer);
        err = writer.status;
    }
    const GSErrCode end = tag.End ();
    return err != NoError ? err : end;
}

template <typename T>
GSErrCode ReadFieldsXML (Tavi::XMLIChannel& ic, T& object, const Tavi::ClassInfo& info)
{
    Tavi::XMLITag tag (ic, info.GetName ());
    GSErrCode err = tag.GetStatus ();
    Tavi::ClassVersion version;
    if (err == NoError)
        err = ic.ReadVersion (version);
    if (err == NoError && version.major != info.GetMainVersion ())
        err = Tavi::ErrVersion;
    T copy (object);
    if (err == NoError) {
        XMLReader reader { ic };
        T::Fields (copy, reader);
        err = reader.status;
    }
    if (err == NoError && !copy.IsValidState ())
        err = Tavi::ErrBadFormat;
    const GSErrCode end = tag.End ();
    if (err == NoError)
        err = end;
    if (err == NoError)
        object = copy;
    return err;
}

}  // namespace MirelEF::Serial
