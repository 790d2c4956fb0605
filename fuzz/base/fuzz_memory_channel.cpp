// Reads any bytes as nested class frames holding values of every kind, as binary object
// readers do.
#include <cstddef>
#include <cstdint>

#include "base/MemoryChannel.hpp"

namespace {

// Object frames are read from the input until the channel fails or reaches its end. Each object
// starts as an OuterClass frame, and the integer read inside it decides whether another object is
// nested in it.
const Tavi::ClassInfo OuterClass ("Outer", "{6F1B0C3E-2A4D-4E5F-8899-AABBCCDDEEFF}", Tavi::ClassVersion (2, 1));
const Tavi::ClassInfo InnerClass ("Inner", "{00000000-0000-0000-0000-0000000000AB}", Tavi::ClassVersion (1, 0));

void ReadObject (Tavi::MemoryIChannel& ic, const Tavi::ClassInfo& info, int depth)
{
    Tavi::IFrame frame (ic, info, Tavi::MemoryIChannel::VersionPolicy::AcceptAnyVersion);
    if (frame.GetStatus () != Tavi::NoError)
        return;
    Tavi::Int32 type = 0;
    Tavi::UniString name;
    bool flag = false;
    double real = 0;
    Tavi::Guid guid;
    ic.Read (type);
    ic.Read (name);
    ic.Read (flag);
    ic.Read (real);
    ic.Read (guid);
    // A type of 4 nests an Outer, 2 an Inner, 3 nothing; the depth limit bounds the recursion.
    if (depth < 32 && type % 2 == 0)
        ReadObject (ic, type % 4 == 0 ? OuterClass : InnerClass, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Tavi::MemoryIChannel ic (data, size);
    while (ic.GetStatus () == Tavi::NoError && !ic.IsAtEnd ()) {
        const std::size_t before = ic.GetPosition ();
        ReadObject (ic, OuterClass, 0);
        // A read that moved nothing would repeat forever, so the frame is skipped, or the loop
        // ends.
        if (ic.GetPosition () == before && ic.SkipFrame () != Tavi::NoError)
            break;
    }
    return 0;
}
