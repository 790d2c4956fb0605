/*
 * Serializes values into a growing byte vector and reads them back, low byte first on every
 * machine. Objects travel in frames, a header with class GUID, version and payload length before
 * the payload, so a reader can step over content it does not know. The writer keeps a stack of
 * unfilled length fields, patched as frames close; the reader keeps a stack of frame ends that
 * bounds its reads. A read past the end sticks in the input status and stops later reads. OFrame
 * and IFrame pair each begin with its end.
 */
#include "MemoryChannel.hpp"

#include <cstring>
#include <limits>

#include "Assertions.hpp"

namespace Tavi {

namespace {

// Sixteen bytes of GUID, two of version and four of payload length; the length itself does not
// count these 22 bytes.
constexpr USize FrameHeaderSize = 16 + 2 + 4;

template <typename T>
void AppendLittleEndian (std::vector<UInt8>& data, T value)
{
    using U = std::make_unsigned_t<T>;
    // Going through the unsigned type makes the shifts well defined for negative values: Int16 -2
    // becomes 0xFFFE and is stored as FE FF.
    U u = static_cast<U> (value);
    for (USize i = 0; i < sizeof (T); ++i) {
        data.push_back (static_cast<UInt8> (u & 0xFF));
        if constexpr (sizeof (T) > 1)
            u = static_cast<U> (u >> 8);
    }
}

}  // namespace

// ---- output ----------------------------------------------------------------------------

GSErrCode MemoryOChannel::Write (bool value) { return Write (UInt8 (value ? 1 : 0)); }
GSErrCode MemoryOChannel::Write (Int8 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (UInt8 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (Int16 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (UInt16 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (Int32 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (UInt32 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (Int64 value) { AppendLittleEndian (data, value); return status; }
GSErrCode MemoryOChannel::Write (UInt64 value) { AppendLittleEndian (data, value); return status; }

GSErrCode MemoryOChannel::Write (double value)
{
    // The bit pattern is stored, not a text or rounded form, so NaN payloads and negative zero
    // survive the round trip.
    UInt64 bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return Write (bits);
}

GSErrCode MemoryOChannel::Write (const Guid& value)
{
    // The three numeric fields go out low byte first and the tail in array order, so these bytes
    // differ from the order of the GUID's text.
    Write (value.GetData1 ());
    Write (value.GetData2 ());
    Write (value.GetData3 ());
    return WriteBytes (value.GetData4 ().data (), value.GetData4 ().size ());
}

GSErrCode MemoryOChannel::Write (const UniString& value)
{
    return Write (value.ToUtf8 ());
}

GSErrCode MemoryOChannel::Write (const std::string& value)
{
    // The length prefix has 32 bits. A longer string is refused before a byte is written, and the
    // error stays in the status that later writes return, although those still append.
    if (value.size () > std::numeric_limits<UInt32>::max ()) {
        status = ErrParam;
        return status;
    }
    Write (UInt32 (value.size ()));
    return WriteBytes (value.data (), value.size ());
}

GSErrCode MemoryOChannel::WriteBytes (const void* bytes, USize count)
{
    const auto* p = static_cast<const UInt8*> (bytes);
    data.insert (data.end (), p, p + count);
    return status;
}

GSErrCode MemoryOChannel::BeginFrame (const ClassInfo& info)
{
    return BeginFrame (info.GetGuid (), info.GetVersion ());
}

GSErrCode MemoryOChannel::BeginFrame (const Guid& classGuid, ClassVersion version)
{
    Write (classGuid);
    Write (version.major);
    Write (version.minor);
    // The offset has to be taken before the placeholder is written, because EndFrame patches the
    // four bytes that start here.
    openFrames.push_back (data.size ());
    return Write (UInt32 (0));
}

GSErrCode MemoryOChannel::EndFrame ()
{
    if (!DBASSERT (!openFrames.empty ())) {
        status = ErrParam;
        return status;
    }
    const USize lengthAt = openFrames.back ();
    openFrames.pop_back ();
    // Counts what follows the length field, nested frames with their headers included. For a frame
    // begun at offset 0 with 3 payload bytes, lengthAt is 18 and the size 25, which gives 3.
    const USize length = data.size () - (lengthAt + 4);
    if (length > std::numeric_limits<UInt32>::max ()) {
        status = ErrParam;
        return status;
    }
    for (USize i = 0; i < 4; ++i)
        data[lengthAt + i] = static_cast<UInt8> ((length >> (8 * i)) & 0xFF);
    return status;
}

// ---- input -----------------------------------------------------------------------------

GSErrCode MemoryIChannel::Fail (GSErrCode err)
{
    // The first error wins, so the status tells where reading went wrong rather than what followed
    // from it.
    if (status == NoError)
        status = err;
    return status;
}

USize MemoryIChannel::GetAvailable () const
{
    // Only the innermost frame needs checking: a frame is entered only if it fits into what its
    // parent has left, so its end cannot lie beyond the outer ones.
    const USize limit = frameEnds.empty () ? data.size () : frameEnds.back ();
    return limit > position ? limit - position : 0;
}

template <typename T>
GSErrCode MemoryIChannel::ReadLittleEndian (T& value)
{
    if (status != NoError)
        return status;
    // Checked before any byte is taken: a failed read leaves both the position and the caller's
    // value as they were.
    if (GetAvailable () < sizeof (T))
        return Fail (ErrEndOfData);
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (USize i = 0; i < sizeof (T); ++i)
        u = static_cast<U> (u | (U (data[position + i]) << (8 * i)));
    position += sizeof (T);
    value = static_cast<T> (u);
    return NoError;
}

GSErrCode MemoryIChannel::Read (bool& value)
{
    if (status != NoError)
        return status;
    UInt8 byte = 0;
    if (GetAvailable () < 1)
        return Fail (ErrEndOfData);
    byte = data[position];
    // Bytes other than 0 and 1 are refused as bad format, with the position still on the offending
    // byte.
    if (byte > 1)
        return Fail (ErrBadFormat);
    ++position;
    value = byte == 1;
    return NoError;
}

GSErrCode MemoryIChannel::Read (Int8& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (UInt8& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (Int16& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (UInt16& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (Int32& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (UInt32& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (Int64& value) { return ReadLittleEndian (value); }
GSErrCode MemoryIChannel::Read (UInt64& value) { return ReadLittleEndian (value); }

GSErrCode MemoryIChannel::Read (double& value)
{
    UInt64 bits = 0;
    const GSErrCode err = Read (bits);
    if (err == NoError)
        std::memcpy (&value, &bits, sizeof value);
    return err;
}

GSErrCode MemoryIChannel::Read (Guid& value)
{
    if (status != NoError)
        return status;
    // With all 16 bytes known to be there, the four reads below cannot fail, so their results need
    // no check and no half-read GUID comes out.
    if (GetAvailable () < 16)
        return Fail (ErrEndOfData);
    UInt32 d1 = 0;
    UInt16 d2 = 0;
    UInt16 d3 = 0;
    std::array<UInt8, 8> d4 {};
    Read (d1);
    Read (d2);
    Read (d3);
    ReadBytes (d4.data (), d4.size ());
    value = Guid (d1, d2, d3, d4);
    return NoError;
}

GSErrCode MemoryIChannel::Read (UniString& value)
{
    std::string text;
    const GSErrCode err = Read (text);
    if (err == NoError)
        value = UniString (std::move (text));
    return err;
}

GSErrCode MemoryIChannel::Read (std::string& value)
{
    if (status != NoError)
        return status;
    if (GetAvailable () < 4)
        return Fail (ErrEndOfData);
    const USize start = position;
    UInt32 length = 0;
    Read (length);
    // Checked before allocating: a corrupt length must not make us reserve gigabytes.
    if (GetAvailable () < length) {
        // Back to before the length field, so that a failed string read consumes nothing.
        position = start;
        return Fail (ErrEndOfData);
    }
    value.assign (reinterpret_cast<const char*> (data.data () + position), length);
    position += length;
    return NoError;
}

GSErrCode MemoryIChannel::ReadBytes (void* bytes, USize count)
{
    if (status != NoError)
        return status;
    if (GetAvailable () < count)
        return Fail (ErrEndOfData);
    // An empty read may come with a null pointer, which memcpy does not allow even for zero bytes.
    if (count > 0)
        std::memcpy (bytes, data.data () + position, count);
    position += count;
    return NoError;
}

GSErrCode MemoryIChannel::ReadFrameHeader (Guid& classGuid, ClassVersion& version, UInt32& length)
{
    if (status != NoError)
        return status;
    if (GetAvailable () < FrameHeaderSize)
        return Fail (ErrEndOfData);
    const USize start = position;
    Read (classGuid);
    Read (version.major);
    Read (version.minor);
    Read (length);
    // The payload has to fit into the enclosing frame too, since GetAvailable stops there. On
    // failure the position returns to the header's start, which IFrame relies on to tell that no
    // frame was entered.
    if (GetAvailable () < length) {
        position = start;
        return Fail (ErrEndOfData);
    }
    return NoError;
}

GSErrCode MemoryIChannel::BeginFrame (const ClassInfo& expected, ClassVersion& version, VersionPolicy policy)
{
    Guid classGuid;
    ClassVersion read;
    UInt32 length = 0;
    const GSErrCode err = ReadFrameHeader (classGuid, read, length);
    if (err != NoError)
        return err;
    // Pushed before the class and version checks: after ErrVersion the frame is still open and the
    // caller owes an EndFrame, which then skips the payload. ErrVersion is returned without
    // entering the channel status, so reading can go on behind the frame.
    frameEnds.push_back (position + length);
    version = read;
    if (classGuid != expected.GetGuid ())
        return ErrVersion;
    if (policy == VersionPolicy::RejectNewerMajor && read.major > expected.GetMainVersion ())
        return ErrVersion;
    return NoError;
}

GSErrCode MemoryIChannel::EndFrame ()
{
    if (!DBASSERT (!frameEnds.empty ()))
        return Fail (ErrParam);
    // Jumps over whatever the reader left unread, such as fields added by a newer version. This
    // happens after a failed read as well, but the sticky status is still returned.
    position = std::max (position, frameEnds.back ());
    frameEnds.pop_back ();
    return status;
}

GSErrCode MemoryIChannel::SkipFrame ()
{
    Guid classGuid;
    ClassVersion version;
    UInt32 length = 0;
    const GSErrCode err = ReadFrameHeader (classGuid, version, length);
    if (err != NoError)
        return err;
    // The length was checked against the available bytes, and nested frames lie within it, so one
    // step passes them all.
    position += length;
    return NoError;
}

GSErrCode MemoryIChannel::PeekFrameClass (Guid& classGuid) const
{
    if (status != NoError)
        return status;
    if (GetAvailable () < FrameHeaderSize)
        return ErrEndOfData;
    // A separate channel over just the GUID bytes keeps this position and status untouched; too
    // little data is likewise returned without being recorded.
    MemoryIChannel probe (data.data () + position, 16);
    return probe.Read (classGuid);
}

// ---- scoped frames ---------------------------------------------------------------------

OFrame::OFrame (MemoryOChannel& oc, const ClassInfo& info) : oc (oc)
{
    oc.BeginFrame (info);
}

OFrame::OFrame (MemoryOChannel& oc, const Guid& classGuid, ClassVersion version) : oc (oc)
{
    oc.BeginFrame (classGuid, version);
}

OFrame::~OFrame ()
{
    End ();
}

GSErrCode OFrame::End ()
{
    // Lets the destructor follow an explicit End. A second EndFrame would close the enclosing
    // frame and patch its length too early.
    if (!open)
        return oc.GetStatus ();
    open = false;
    return oc.EndFrame ();
}

IFrame::IFrame (MemoryIChannel& ic, const ClassInfo& expected, MemoryIChannel::VersionPolicy policy) : ic (ic)
{
    // Holds the read position, not a nesting depth. A header that was read moves it by 22 bytes at
    // least, even for an empty payload, so a changed position means that a frame was pushed.
    const USize depthBefore = ic.GetPosition ();
    status = ic.BeginFrame (expected, version, policy);
    // The frame is entered unless the header itself could not be read.
    entered = status == NoError || ic.GetPosition () != depthBefore;
}

IFrame::~IFrame ()
{
    End ();
}

GSErrCode IFrame::End ()
{
    if (entered) {
        entered = false;
        const GSErrCode err = ic.EndFrame ();
        // A class or version refusal from the constructor takes precedence, because the channel
        // itself does not know of it.
        return status != NoError ? status : err;
    }
    return status != NoError ? status : ic.GetStatus ();
}

}  // namespace Tavi
