#pragma once
// Internal to the XML input channel: a parsed document as a flat array of elements, each
// with its attributes, its text and links to its first child element and next sibling
// element: what the channel reads, without walking a node tree value by value.
//
// Documents made of elements, attributes, text and the five named entities (all the output
// channel writes) are scanned here directly. Anything else (comments, CDATA, character
// references, a document type, processing instructions after the declaration, names
// outside ASCII, malformed text) is parsed by pugixml, which then also gives the error of
// malformed input, and its tree is taken over. Both give the same elements for the same text.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "Types.hpp"
#include "XMLChannel.hpp"

namespace Tavi::XMLChannelTree {

using Attribute = XMLAttributeView;

// The scan's first pass over a window of the text: marks each byte where an attribute value
// may stop (either quote, '&', '<', a control character) as a bit, 64 bytes to a word, over
// the whole groups of 64 bytes in count; gives the number of bytes marked.
using ValueStopMarker = std::size_t (*) (const char* text, std::size_t count, UInt8* bits);
// Those this processor runs, the fastest, which the scan takes, first; tests compare them.
// None without AVX2 (where a 16-byte step through each value is faster than marking).
std::vector<ValueStopMarker> ValueStopMarkers ();
// Whether the scan marks where values stop when the processor can: tests turn it off to
// read the same documents through the scan's other way.
void UseValueStopMarkers (bool use);

// Its tables, as element views read them, point into the vectors below from each parse on.
class Document : public Tables {
public:
    // Parses the text, which the document keeps and changes in place; elements[0] is then
    // the document itself. pugixml's options are those of its parse where one is needed.
    // A failure leaves the document empty.
    pugi::xml_parse_result Parse (std::string&& text, unsigned int pugiOptions);
    // The same without taking the text, which then must stay as it is while the document is
    // read: escaped pieces are undone into the document's own room, and a text the scan
    // leaves to pugixml is copied for it.
    pugi::xml_parse_result ParseBorrowed (std::string_view text, unsigned int pugiOptions);
    void Clear ();
    // Parses with pugixml whatever the text is: the channel's tests compare both ways.
    void SetAlwaysUsePugixml (bool always) { alwaysPugixml = always; }
    // Whether the last parse was the scan's.
    bool WasScanned () const { return scanned; }

    std::vector<Element> elements;
    std::vector<Attribute> attributes;

private:
    pugi::xml_parse_result ParseText (std::string_view text, bool owned, unsigned int pugiOptions);
    bool Scan (std::string_view text);
    void Publish ();
    void TakeOver (const pugi::xml_document& document);

    struct Fixup {
        UInt32 index;      // of the element (text) or the attribute (value)
        bool attribute;
    };

    std::string buffer;              // the text, where the document owns it
    std::string unescaped;           // escaped pieces of a borrowed text, undone
    std::vector<Fixup> fixups;
    std::vector<UInt32> open;        // scanning: the open elements
    std::vector<UInt32> lastChild;   // scanning: their last child element so far
    pugi::xml_document parsed;       // when pugixml parsed the text
    std::deque<std::string> joined;  // texts of several pieces, from pugixml's tree
    bool alwaysPugixml = false;
    bool scanned = false;
};

}  // namespace Tavi::XMLChannelTree
