// Opens any bytes as an XML document and walks every element the way object readers do:
// version records, named values of every kind, nested elements.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/XMLChannel.hpp"

namespace {

void Walk (Tavi::XMLIChannel& ic, int depth)
{
    for (int guard = 0; guard < 10000; ++guard) {
        const std::string name = ic.GetNextElementName ();
        if (name.empty ())
            return;
        Tavi::ClassVersion version;
        Tavi::UniString text;
        Tavi::Int32 i32 = 0;
        Tavi::UInt32 u32 = 0;
        Tavi::Int64 i64 = 0;
        Tavi::UInt64 u64 = 0;
        double real = 0;
        bool flag = false;
        Tavi::Guid guid;
        // Reads that fail take nothing, so try the kinds in turn and fall back to entering.
        if (ic.ReadVersion (version) == Tavi::NoError || ic.Read (name, guid) == Tavi::NoError ||
            ic.Read (name, flag) == Tavi::NoError || ic.Read (name, i32) == Tavi::NoError ||
            ic.Read (name, u32) == Tavi::NoError || ic.Read (name, i64) == Tavi::NoError ||
            ic.Read (name, u64) == Tavi::NoError || ic.Read (name, real) == Tavi::NoError)
            continue;
        if (depth < 64) {
            Tavi::XMLITag tag (ic, name);
            ic.ReadAttribute ("Major", text);
            Walk (ic, depth + 1);
        } else if (ic.Read (name, text) != Tavi::NoError) {
            Tavi::XMLITag skipped (ic, name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Tavi::XMLIChannel ic;
    if (ic.OpenText (std::string_view (reinterpret_cast<const char*> (data), size)) == Tavi::NoError)
        Walk (ic, 0);
    return 0;
}
