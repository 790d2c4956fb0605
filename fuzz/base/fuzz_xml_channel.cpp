// Opens any bytes as an XML document and walks every element the way object readers do:
// version records, named values of every kind, nested elements. The channel scans plain
// documents itself and leaves the rest to pugixml: what a walk reads must not depend on which,
// nor on whether the channel reads a copy of the text or the text where it lies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/XMLChannel.hpp"
#include "base/XMLChannelTree.hpp"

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

// What a walk reads: names, values as text, a few attributes, the error of a failed open.
void Describe (Tavi::XMLIChannel& ic, std::string& out, int depth)
{
    for (int guard = 0; guard < 10000; ++guard) {
        const std::string name = ic.GetNextElementName ();
        if (name.empty ())
            return;
        out += "<" + name;
        Tavi::ClassVersion version;
        std::string text;
        if (ic.ReadVersion (version) == Tavi::NoError) {
            out += "v" + std::to_string (version.major) + "." + std::to_string (version.minor);
            continue;
        }
        if (ic.Read (name, text) == Tavi::NoError) {
            out += "=" + text + ">";
            continue;
        }
        Tavi::XMLITag tag (ic, name);
        for (const char* attribute : { "Major", "Minor", "a", "id", "name" }) {
            Tavi::UniString value;
            if (ic.ReadAttribute (attribute, value) == Tavi::NoError)
                out += std::string (" ") + attribute + "=" + value.ToUtf8 ();
        }
        out += ">";
        if (depth < 64)
            Describe (ic, out, depth + 1);
        out += "</>";
    }
}

enum class Opening { Scan, Pugixml, Borrowed };

std::string Describe (std::string_view text, Opening opening)
{
    Tavi::XMLIChannel ic;
    ic.ParseWithPugixmlOnly (opening == Opening::Pugixml);
    const Tavi::GSErrCode opened = opening == Opening::Borrowed ? ic.OpenBorrowedText (text) : ic.OpenText (text);
    if (opened != Tavi::NoError)
        return "error " + ic.GetErrorText ();
    std::string out;
    Describe (ic, out, 0);
    // The element views of the whole document, with places, text marks and attributes.
    std::vector<Tavi::XMLElementView> pending { ic.GetDocument () };
    while (!pending.empty () && out.size () < 1000000) {
        const Tavi::XMLElementView element = pending.back ();
        pending.pop_back ();
        out += "<" + std::string (element.GetName ()) + "@" + std::to_string (element.GetOffset ()) + (element.HasText () ? "t" : "") +
               (element.HasTextBeforeFirstChild () ? "f" : "");
        for (Tavi::UInt32 i = 0; i < element.GetAttributeCount (); ++i)
            out += " " + std::string (element.GetAttributeName (i)) + "=" + std::string (element.GetAttributeValue (i));
        for (Tavi::XMLElementView child = element.GetFirstChild (); child; child = child.GetNextSibling ())
            pending.push_back (child);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);
    Tavi::XMLIChannel ic;
    if (ic.OpenText (text) == Tavi::NoError)
        Walk (ic, 0);
    // Read where it lies (the input's own bytes, so that a read past them is caught), the
    // same as a copy.
    const std::string scanned = Describe (text, Opening::Scan);
    if (scanned != Describe (text, Opening::Pugixml) || scanned != Describe (text, Opening::Borrowed))
        std::abort ();
    // And the same where the scan steps through values rather than taking their ends from
    // the marks of its first pass.
    Tavi::XMLChannelTree::UseValueStopMarkers (false);
    const bool steppedTheSame = Describe (text, Opening::Borrowed) == scanned;
    Tavi::XMLChannelTree::UseValueStopMarkers (true);
    if (!steppedTheSame)
        std::abort ();
    return 0;
}
