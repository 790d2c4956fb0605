#pragma once
// Binary memory channels with class frames.
//
// Values are little endian; bool is one byte (0 or 1); double is its IEEE bit pattern;
// strings (UniString as UTF-8, std::string as 8-bit text) are a UInt32 byte count and the
// bytes. A class frame is the class GUID, the version major and minor byte and a UInt32
// payload length, followed by the payload. The length lets a reader skip what a newer minor
// version appended and skip objects of classes it does not know.
//
// Reading never runs past the data or past the frame being read: such a read fails with
// ErrEndOfData, leaves its output unchanged, and every later read on the channel fails too.
#include <string>
#include <vector>

#include "ClassInfo.hpp"
#include "Guid.hpp"
#include "Types.hpp"
#include "UniString.hpp"

namespace Tavi {

class MemoryOChannel {
public:
    MemoryOChannel () = default;

    GSErrCode Write (bool value);
    GSErrCode Write (Int8 value);
    GSErrCode Write (UInt8 value);
    GSErrCode Write (Int16 value);
    GSErrCode Write (UInt16 value);
    GSErrCode Write (Int32 value);
    GSErrCode Write (UInt32 value);
    GSErrCode Write (Int64 value);
    GSErrCode Write (UInt64 value);
    GSErrCode Write (double value);
    GSErrCode Write (const Guid& value);
    GSErrCode Write (const UniString& value);
    GSErrCode Write (const std::string& value);
    GSErrCode Write (const char* value) { return Write (UniString (value)); }
    GSErrCode WriteBytes (const void* bytes, USize count);

    // Frames nest; use OFrame rather than calling these directly.
    GSErrCode BeginFrame (const ClassInfo& info);
    GSErrCode BeginFrame (const Guid& classGuid, ClassVersion version);
    GSErrCode EndFrame ();

    GSErrCode GetStatus () const { return status; }
    const std::vector<UInt8>& GetData () const { return data; }
    USize GetSize () const { return data.size (); }

private:
    std::vector<UInt8> data;
    std::vector<USize> openFrames;   // positions of the length fields
    GSErrCode status = NoError;
};

class MemoryIChannel {
public:
    enum class VersionPolicy {
        RejectNewerMajor,   // a major above the class's own major gives ErrVersion
        AcceptAnyVersion    // the reader judges the version itself
    };

    MemoryIChannel () = default;
    explicit MemoryIChannel (std::vector<UInt8> data) : data (std::move (data)) {}
    MemoryIChannel (const UInt8* bytes, USize count) : data (bytes, bytes + count) {}

    GSErrCode Read (bool& value);
    GSErrCode Read (Int8& value);
    GSErrCode Read (UInt8& value);
    GSErrCode Read (Int16& value);
    GSErrCode Read (UInt16& value);
    GSErrCode Read (Int32& value);
    GSErrCode Read (UInt32& value);
    GSErrCode Read (Int64& value);
    GSErrCode Read (UInt64& value);
    GSErrCode Read (double& value);
    GSErrCode Read (Guid& value);
    GSErrCode Read (UniString& value);
    GSErrCode Read (std::string& value);
    GSErrCode ReadBytes (void* bytes, USize count);

    // Reads a frame header and enters the frame. A class GUID other than the expected one,
    // or a version the policy refuses, gives ErrVersion; the frame is entered all the same
    // so that EndFrame skips it and the data after it stays readable. Use IFrame.
    GSErrCode BeginFrame (const ClassInfo& expected, ClassVersion& version,
                          VersionPolicy policy = VersionPolicy::RejectNewerMajor);
    // Leaves the innermost frame, skipping what was not read of it.
    GSErrCode EndFrame ();
    // Skips a whole frame of any class.
    GSErrCode SkipFrame ();
    // The class GUID of the frame that starts at the read position, without reading it.
    GSErrCode PeekFrameClass (Guid& classGuid) const;

    GSErrCode GetStatus () const { return status; }
    USize GetPosition () const { return position; }
    USize GetSize () const { return data.size (); }
    // Bytes left in the innermost frame, or in the data outside any frame.
    USize GetAvailable () const;
    bool IsAtEnd () const { return GetAvailable () == 0; }

private:
    template <typename T>
    GSErrCode ReadLittleEndian (T& value);
    GSErrCode ReadFrameHeader (Guid& classGuid, ClassVersion& version, UInt32& length);
    GSErrCode Fail (GSErrCode err);

    std::vector<UInt8> data;
    USize position = 0;
    std::vector<USize> frameEnds;
    GSErrCode status = NoError;
};

// Scoped output frame: begins on construction, ends on End or destruction.
class OFrame {
public:
    OFrame (MemoryOChannel& oc, const ClassInfo& info);
    OFrame (MemoryOChannel& oc, const Guid& classGuid, ClassVersion version);
    ~OFrame ();
    OFrame (const OFrame&) = delete;
    OFrame& operator= (const OFrame&) = delete;

    // The channel's status after closing the frame.
    GSErrCode End ();

private:
    MemoryOChannel& oc;
    bool open = true;
};

// Scoped input frame: reads the header on construction; End or destruction skips the rest.
class IFrame {
public:
    IFrame (MemoryIChannel& ic, const ClassInfo& expected,
            MemoryIChannel::VersionPolicy policy = MemoryIChannel::VersionPolicy::RejectNewerMajor);
    ~IFrame ();
    IFrame (const IFrame&) = delete;
    IFrame& operator= (const IFrame&) = delete;

    // Result of reading the header (NoError, ErrVersion, ErrEndOfData).
    GSErrCode GetStatus () const { return status; }
    ClassVersion GetVersion () const { return version; }
    UInt8 GetMainVersion () const { return version.major; }
    UInt8 GetSubVersion () const { return version.minor; }
    // The header's status when it failed, else the channel's status after leaving the frame.
    GSErrCode End ();

private:
    MemoryIChannel& ic;
    ClassVersion version;
    GSErrCode status;
    bool entered = false;
};

}  // namespace Tavi
