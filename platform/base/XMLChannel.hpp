#pragma once
// XML channels: reading over pugixml, writing straight into text in the layout of a
// pugixml save.
//
// An object writes itself as an element holding, in order, its class-version record and
// its named values; nested objects are nested elements:
//
//     <NamedExpression>
//       <ClassVersion Major="1" Minor="0"/>
//       <Name>Walls</Name>
//       <UserId>{1835AEBC-1B32-4127-8C55-293EA116B1BC}</UserId>
//     </NamedExpression>
//
// A named value is an element whose text is the value: integers in decimal, reals in the
// shortest form that reads back exactly, bools as "true"/"false", GUIDs in upper-case brace
// form, strings verbatim (white space and line breaks are kept).
//
// Reading is sequential: each read takes the next child element of the element being read
// and fails with ErrNotFound, taking nothing, when that child has another name or there is
// none. A value that does not parse fails with ErrBadFormat and leaves the output unchanged.
// Children left unread when an element is ended are skipped, so newer minor versions that
// append values stay readable.
#include <cstring>
#include <string>
#include <string_view>

#include "ClassInfo.hpp"
#include "Guid.hpp"
#include "Location.hpp"
#include "Ref.hpp"
#include "Types.hpp"
#include "UniString.hpp"

namespace Tavi {

// An element or attribute name fixed in the program, checked when the program is compiled
// (a name that is no XML name does not compile), so that writers of large documents check
// no name per element.
class XMLName {
public:
    consteval XMLName (const char* name) : text (name), size (CheckedLength (name)) {}

    constexpr std::string_view Get () const { return std::string_view (text, size); }

private:
    static consteval bool Starts (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char> (c) >= 0x80;
    }
    static consteval bool Continues (char c) { return Starts (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    static consteval USize CheckedLength (const char* name)
    {
        USize length = 0;
        while (name[length] != '\0') {
            if (!(length == 0 ? Starts (name[length]) : Continues (name[length])))
                throw "not an XML name";
            ++length;
        }
        if (length == 0)
            throw "an empty XML name";
        return length;
    }

    const char* text;
    USize size;
};

class XMLOChannel {
public:
    // Writes into memory; ToString gives the text.
    XMLOChannel ();
    // Writes into memory and saves to the file when Flush is called (XMLDocument does).
    explicit XMLOChannel (const IO::Location& file);
    ~XMLOChannel ();
    XMLOChannel (const XMLOChannel&) = delete;
    XMLOChannel& operator= (const XMLOChannel&) = delete;

    // ErrParam for a name that is not an XML name.
    GSErrCode StartElement (std::string_view name);
    // Closes the innermost element; ErrParam when none is open or the name differs.
    GSErrCode EndElement (std::string_view name);
    // Closes the innermost element, whatever its name; ErrParam when none is open.
    GSErrCode EndElement ();
    // An attribute of the innermost element; a second value for a name replaces the first.
    GSErrCode WriteAttribute (std::string_view name, const UniString& value);
    GSErrCode WriteAttributeText (std::string_view name, std::string_view value);

    // The same for names fixed in the program, with numbers and GUIDs formatted straight
    // into the text: for writers of large documents.
    GSErrCode Start (XMLName name);
    GSErrCode AttributeText (XMLName name, std::string_view value);
    GSErrCode AttributeInt (XMLName name, Int64 value);
    GSErrCode AttributeReal (XMLName name, double value);
    GSErrCode AttributeGuid (XMLName name, const Guid& value);

    // Room for a document of about this many bytes, so that a large one is not copied as it grows.
    void Reserve (USize bytes);
    // The document's first line, e.g. <?xml version="1.0" encoding="UTF-8"?>, before
    // anything else is written (ErrParam otherwise). ToString and TakeString then give it,
    // and Flush writes it in place of its own.
    GSErrCode WriteDeclaration (std::string_view declaration);

    GSErrCode WriteVersion (ClassVersion version);
    GSErrCode WriteVersion (const ClassInfo& info) { return WriteVersion (info.GetVersion ()); }

    GSErrCode Write (std::string_view name, const UniString& value);
    GSErrCode Write (std::string_view name, const std::string& value) { return Write (name, UniString (value)); }
    GSErrCode Write (std::string_view name, const char* value) { return Write (name, UniString (value)); }
    GSErrCode Write (std::string_view name, Int32 value);
    GSErrCode Write (std::string_view name, UInt32 value);
    GSErrCode Write (std::string_view name, Int64 value);
    GSErrCode Write (std::string_view name, UInt64 value);
    GSErrCode Write (std::string_view name, double value);
    GSErrCode Write (std::string_view name, bool value);
    GSErrCode Write (std::string_view name, const Guid& value);
    // A named value from text that is not kept as a UniString (numbers formatted in place).
    GSErrCode WriteText (std::string_view name, std::string_view value);

    // The document so far, indented, without declaration unless one was written.
    std::string ToString () const;
    // The whole document, as ToString gives it, moved out of the channel, which is then
    // empty; with elements still open, the same as ToString.
    std::string TakeString ();
    // Saves the document with its declaration to the file given at construction. ErrParam
    // without a file or with open elements, ErrParam for an illegal location, ErrIO when
    // the file cannot be written; the file is then as it was.
    GSErrCode Flush ();
    // Why the last Flush failed, naming the file and the system's reason; empty after a success.
    const std::string& GetErrorText () const;

    USize GetOpenElementCount () const;
    bool HasFile () const;

private:
    friend class XMLTag;
    struct Impl;
    Owner<Impl> impl;
};

namespace XMLNameCompare {
// Whether n bytes (Word <= n <= 2 * Word) are the same, compared as two overlapping words.
template <typename Word>
inline bool SameByWords (const char* x, const char* y, USize n)
{
    Word x0, y0, x1, y1;
    std::memcpy (&x0, x, sizeof (Word));
    std::memcpy (&y0, y, sizeof (Word));
    std::memcpy (&x1, x + n - sizeof (Word), sizeof (Word));
    std::memcpy (&y1, y + n - sizeof (Word), sizeof (Word));
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}
}  // namespace XMLNameCompare

// Whether two element or attribute names are the same. Names are short, as nearly all are,
// so they are compared in a few word compares rather than by a call.
inline bool SameXMLName (std::string_view a, std::string_view b)
{
    const USize n = a.size ();
    if (n != b.size ())
        return false;
    const char* const x = a.data ();
    const char* const y = b.data ();
    if (n > 16)
        return std::memcmp (x, y, n) == 0;
    if (n >= 8)
        return XMLNameCompare::SameByWords<UInt64> (x, y, n);
    if (n >= 4)
        return XMLNameCompare::SameByWords<UInt32> (x, y, n);
    if (n >= 2)
        return XMLNameCompare::SameByWords<UInt16> (x, y, n);
    return n == 0 || *x == *y;
}

// An attribute of an element view, its value with escapes undone.
struct XMLAttributeView {
    std::string_view name;
    std::string_view value;
};

// Internal to the input channel: its parsed document, a flat table of elements. Declared
// here so that element views read it inline; readers walk many thousands of elements, and
// a call per look-up cost them more than the look-up.
namespace XMLChannelTree {

class Document;

inline constexpr UInt32 None = 0xFFFFFFFFu;

struct Element {
    std::string_view name;
    std::string_view text = "";  // all its text; only meaningful without child elements
    UInt32 firstAttribute = 0;
    UInt32 attributeCount = 0;
    UInt32 firstChild = None;    // the first child element
    UInt32 nextSibling = None;   // the next sibling element
    UInt32 offset = 0;           // of its '<' in the text
    bool hasText = false;        // text other than white space, or CDATA, among its children
    bool textFirst = false;      // such text before its first child element
};

// The document's elements and attributes, as views read them.
struct Tables {
    const Element* elementData = nullptr;
    const XMLAttributeView* attributeData = nullptr;
};

}  // namespace XMLChannelTree

// An element of the document an input channel holds, for readers that look elements up out
// of order rather than read them one after another. Valid while the channel keeps the
// document (until its next Open); a null view stands for no element.
class XMLElementView {
public:
    XMLElementView () = default;

    explicit operator bool () const { return tables != nullptr; }
    bool operator== (const XMLElementView& other) const = default;

    // Empty for the document itself.
    std::string_view GetName () const { return At ().name; }
    // Where its start tag begins in the text.
    USize GetOffset () const { return At ().offset; }
    // Text other than white space, or CDATA, among its children.
    bool HasText () const { return At ().hasText; }
    // Such text before its first child element (or without any).
    bool HasTextBeforeFirstChild () const { return At ().textFirst; }

    UInt32 GetAttributeCount () const { return At ().attributeCount; }
    // Its attributes in document order, GetAttributeCount of them.
    const XMLAttributeView* GetAttributes () const { return tables->attributeData + At ().firstAttribute; }
    std::string_view GetAttributeName (UInt32 i) const { return GetAttributes ()[i].name; }
    std::string_view GetAttributeValue (UInt32 i) const { return GetAttributes ()[i].value; }
    // The value of the first attribute of that name; false when there is none.
    bool FindAttribute (std::string_view name, std::string_view& value) const;

    XMLElementView GetFirstChild () const { return Linked (At ().firstChild); }
    XMLElementView GetNextSibling () const { return Linked (At ().nextSibling); }

private:
    friend class XMLIChannel;
    XMLElementView (const XMLChannelTree::Tables* tables, UInt32 index) : tables (tables), index (index) {}
    const XMLChannelTree::Element& At () const { return tables->elementData[index]; }
    XMLElementView Linked (UInt32 other) const { return other != XMLChannelTree::None ? XMLElementView (tables, other) : XMLElementView (); }

    const XMLChannelTree::Tables* tables = nullptr;   // of a Document
    UInt32 index = 0;
};

class XMLIChannel {
public:
    // An empty channel: every read fails with ErrNotFound until Open succeeds.
    XMLIChannel ();
    // Opens the file; see GetStatus.
    explicit XMLIChannel (const IO::Location& file);
    ~XMLIChannel ();
    XMLIChannel (const XMLIChannel&) = delete;
    XMLIChannel& operator= (const XMLIChannel&) = delete;

    // Parses the text. Malformed XML gives ErrBadFormat and leaves the channel empty.
    GSErrCode OpenText (std::string_view text);
    // The same without copying the text: the channel reads it where it is, so the caller
    // keeps it, unchanged, while the channel holds the document (until its next Open).
    // For a reader of a large text it holds anyway.
    GSErrCode OpenBorrowedText (std::string_view text);
    // ErrParam for an illegal location, ErrNotFound / ErrIO when the file cannot be read
    // (a directory, a device, a file over the read size limit),
    // ErrBadFormat for malformed XML; the channel is then empty.
    GSErrCode Open (const IO::Location& file);
    // Reads the element, an element of another channel's document, as if it were a whole
    // document holding only it: no parse, nothing copied. The other channel must keep its
    // document while this one reads. ErrParam for a null view or the document itself.
    GSErrCode OpenElement (const XMLElementView& element);
    // Result of the last Open / OpenText / OpenBorrowedText / OpenElement.
    GSErrCode GetStatus () const;
    // Plain documents are scanned by the channel itself, others parsed by pugixml; this makes
    // the next opens use pugixml always, so that tests can compare the two.
    void ParseWithPugixmlOnly (bool always);
    // Whether the last OpenText, OpenBorrowedText or Open was read by the channel's own scan
    // rather than parsed by pugixml: for tests of the scan, which would otherwise not see a
    // document that it wrongly left to pugixml.
    bool WasScanned () const;
    // What was wrong with the input, with its position; empty after a success.
    const std::string& GetErrorText () const;
    // Of malformed XML: where in the text the parser stopped, and why (without the place).
    USize GetErrorOffset () const;
    const std::string& GetErrorDescription () const;

    // Enters the next child element, which must have this name (ErrNotFound otherwise).
    // On failure the channel still enters a placeholder, so reads inside fail with the
    // same code and the matching EndElement keeps the nesting balanced.
    GSErrCode StartElement (std::string_view name);
    // Leaves the innermost element, skipping unread children. Returns the code of the
    // StartElement that entered it; ErrParam when the name differs or none is open.
    GSErrCode EndElement (std::string_view name);
    // The name of the next unread child element; empty when there is none.
    std::string GetNextElementName () const;
    // The document as a whole, whatever has been read; a null view when none is open.
    XMLElementView GetDocument () const;
    // An attribute of the innermost element; ErrNotFound when absent.
    GSErrCode ReadAttribute (std::string_view name, UniString& value) const;

    GSErrCode ReadVersion (ClassVersion& version);

    GSErrCode Read (std::string_view name, UniString& value);
    GSErrCode Read (std::string_view name, std::string& value);
    GSErrCode Read (std::string_view name, Int32& value);
    GSErrCode Read (std::string_view name, UInt32& value);
    GSErrCode Read (std::string_view name, Int64& value);
    GSErrCode Read (std::string_view name, UInt64& value);
    GSErrCode Read (std::string_view name, double& value);
    GSErrCode Read (std::string_view name, bool& value);
    GSErrCode Read (std::string_view name, Guid& value);
    // The value's text as the document holds it, valid while the channel keeps the document
    // (until its next Open): a read that copies nothing.
    GSErrCode ReadText (std::string_view name, std::string_view& value);

private:
    template <typename T, typename Parse>
    GSErrCode ReadValue (std::string_view name, T& value, Parse parse);

    friend class XMLITag;
    struct Impl;
    Owner<Impl> impl;
};

// Scoped element of an output channel: started on construction, ended on End or
// destruction, so every path out of a writer closes it.
class XMLTag {
public:
    XMLTag (XMLOChannel& channel, std::string_view name);
    ~XMLTag ();
    XMLTag (const XMLTag&) = delete;
    XMLTag& operator= (const XMLTag&) = delete;

    GSErrCode GetStatus () const { return status; }
    GSErrCode AddAttribute (std::string_view name, const UniString& value);
    GSErrCode End ();

private:
    XMLOChannel& channel;
    GSErrCode status;
    USize depth = 0;   // open elements with this one
    bool open = true;
};

// Scoped element of an input channel.
class XMLITag {
public:
    XMLITag (XMLIChannel& channel, std::string_view name);
    ~XMLITag ();
    XMLITag (const XMLITag&) = delete;
    XMLITag& operator= (const XMLITag&) = delete;

    GSErrCode GetStatus () const { return status; }
    GSErrCode End ();

private:
    XMLIChannel& channel;
    GSErrCode status;
    USize depth = 0;   // entered elements with this one (a failed start enters a placeholder)
    bool open = true;
};

// An output channel as a document: the document is written to the channel's file when it
// is closed (Close or destruction).
class XMLDocument {
public:
    explicit XMLDocument (XMLOChannel& channel) : channel (channel) {}
    ~XMLDocument ();
    XMLDocument (const XMLDocument&) = delete;
    XMLDocument& operator= (const XMLDocument&) = delete;

    GSErrCode Close ();

private:
    XMLOChannel& channel;
    bool open = true;
};

}  // namespace Tavi
