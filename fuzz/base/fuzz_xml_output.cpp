// Runs any bytes as a program of writes into an output channel (elements, attributes of
// every kind, given twice or after children, values, version records) and builds the same
// tree with pugixml beside it: the channel's text must be what a pugixml save of that tree
// gives, whichever calls wrote it.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/Numbers.hpp"
#include "base/XMLChannel.hpp"

namespace {

// The input is decoded one operation at a time, and each operation is applied both to the output
// channel and to a pugixml document. The stack of open nodes mirrors the channel's open elements,
// so both sides write at the same place. At the end the two texts are compared twice, before and
// after the remaining elements are closed, and a difference aborts the run.
constexpr Tavi::XMLName ElementNames[] = { "A", "Bb", "C-1", "_d.e" };
constexpr Tavi::XMLName AttributeNames[] = { "a", "id", "x.y", "_z", "value" };

// A cursor over the fuzz bytes, which it does not own. Reading past the end gives zeros, so an
// operation cut short still gets all its operands.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte ()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::string Text ()
    {
        // The first byte gives a length of 0 to 23, so 30 asks for 6 characters; fewer come back
        // when the input runs out.
        std::string text;
        for (std::size_t length = Byte () % 24; length > 0 && size > 0; --length)
            text += char (Byte ());
        return text;
    }
    Tavi::UInt64 Word ()
    {
        // The first byte ends up highest: 01 02 followed by the end of input gives
        // 0x0102000000000000.
        Tavi::UInt64 word = 0;
        for (int i = 0; i < 8; ++i)
            word = word << 8 | Byte ();
        return word;
    }
};

std::string Saved (const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save (out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str ();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Input in { data, size };
    Tavi::XMLOChannel oc;
    pugi::xml_document document;
    // Innermost element last; the nodes are handles into document, which owns the tree.
    std::vector<pugi::xml_node> open;
    // With nothing open the document itself is the parent, so values and version records can also
    // land at the top level.
    const auto current = [&] { return open.empty () ? pugi::xml_node (document) : open.back (); };
    const auto setAttribute = [&] (Tavi::XMLName name, const std::string& value) {
        // Looking the attribute up first makes a repeated name replace the value in its original
        // position instead of adding a second one. Callers must have an element open.
        pugi::xml_attribute attribute = open.back ().attribute (name.Get ().data ());
        if (!attribute)
            attribute = open.back ().append_attribute (name.Get ().data ());
        attribute.set_value (value.c_str ());
    };
    while (in.size > 0) {
        const std::uint8_t op = in.Byte ();
        // The top bit picks between two forms of the same call without changing the operation:
        // 0x01 and 0x81 both give case 1, an element end.
        const bool fixed = (op & 0x80) != 0;
        switch (op % 8) {
            case 0: {
                const Tavi::XMLName name = ElementNames[in.Byte () % std::size (ElementNames)];
                // The name byte is already consumed here, so a start refused at 40 open elements
                // still advances the input.
                if (open.size () >= 40)
                    break;
                if (fixed)
                    oc.Start (name);
                else
                    oc.StartElement (name.Get ());
                open.push_back (current ().append_child (name.Get ().data ()));
                break;
            }
            case 1:
                if (open.empty ())
                    break;
                if (fixed)
                    oc.EndElement ();
                else
                    oc.EndElement (open.back ().name ());
                open.pop_back ();
                break;
            case 2: {
                const Tavi::XMLName name = AttributeNames[in.Byte () % std::size (AttributeNames)];
                const std::string value = in.Text ();
                // Attributes need an open element; the operands are read before this check, so the
                // following operations decode the same either way.
                if (open.empty ())
                    break;
                if (fixed)
                    oc.AttributeText (name, value);
                else
                    oc.WriteAttributeText (name.Get (), value);
                setAttribute (name, value);
                break;
            }
            case 3: {
                const Tavi::XMLName name = AttributeNames[in.Byte () % std::size (AttributeNames)];
                const Tavi::Int64 value = Tavi::Int64 (in.Word ());
                if (open.empty ())
                    break;
                oc.AttributeInt (name, value);
                char buffer[24];
                // to_chars writes no terminator, so the string is cut at the returned end; the
                // longest Int64 takes 20 characters with its sign.
                setAttribute (name, std::string (buffer, std::to_chars (buffer, buffer + sizeof buffer, value).ptr));
                break;
            }
            case 4: {
                const Tavi::XMLName name = AttributeNames[in.Byte () % std::size (AttributeNames)];
                double value = 0;
                const Tavi::UInt64 bits = in.Word ();
                // Copying the raw bits lets the input reach NaN, infinities and subnormal numbers
                // too.
                std::memcpy (&value, &bits, sizeof value);
                if (open.empty ())
                    break;
                oc.AttributeReal (name, value);
                char buffer[Tavi::ShortestRealBufferSize];
                // The expected digits come from FormatShortest, not from pugixml's own conversion
                // of doubles.
                setAttribute (name, std::string (buffer, Tavi::FormatShortest (value, buffer)));
                break;
            }
            case 5: {
                const Tavi::XMLName name = AttributeNames[in.Byte () % std::size (AttributeNames)];
                const Tavi::UInt64 high = in.Word ();
                const Tavi::UInt64 low = in.Word ();
                // The high word splits into 32, 16 and 16 bits: 0x1111111122223333 gives
                // 0x11111111, 0x2222 and 0x3333. The low word supplies the eight bytes, highest
                // first.
                const Tavi::Guid value (Tavi::UInt32 (high >> 32), Tavi::UInt16 (high >> 16), Tavi::UInt16 (high),
                                        { Tavi::UInt8 (low >> 56), Tavi::UInt8 (low >> 48), Tavi::UInt8 (low >> 40), Tavi::UInt8 (low >> 32),
                                          Tavi::UInt8 (low >> 24), Tavi::UInt8 (low >> 16), Tavi::UInt8 (low >> 8), Tavi::UInt8 (low) });
                if (open.empty ())
                    break;
                oc.AttributeGuid (name, value);
                setAttribute (name, value.ToString ());
                break;
            }
            case 6: {
                const Tavi::XMLName name = ElementNames[in.Byte () % std::size (ElementNames)];
                const std::string value = in.Text ();
                oc.Write (name.Get (), Tavi::UniString (value));
                pugi::xml_node node = current ().append_child (name.Get ().data ());
                // An empty value leaves the node childless, which pugixml saves as a self-closing
                // tag.
                if (!value.empty ())
                    node.append_child (pugi::node_pcdata).set_value (value.c_str ());
                break;
            }
            case 7: {
                const Tavi::ClassVersion version (in.Byte (), in.Byte ());
                oc.WriteVersion (version);
                pugi::xml_node node = current ().append_child ("ClassVersion");
                node.append_attribute ("Major").set_value (unsigned (version.major));
                node.append_attribute ("Minor").set_value (unsigned (version.minor));
                break;
            }
        }
    }
    const std::string expected = Saved (document);
    // Elements may still be open here, yet the saved tree is always complete, so ToString must
    // give the text as if they were closed.
    if (oc.ToString () != expected)
        std::abort ();
    // Closing them for real must then lead to the same text.
    while (!open.empty ()) {
        oc.EndElement ();
        open.pop_back ();
    }
    if (oc.TakeString () != expected)
        std::abort ();
    return 0;
}
