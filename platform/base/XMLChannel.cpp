#include "XMLChannel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "Assertions.hpp"
#include "FileAccess.hpp"
#include "Numbers.hpp"
#include "XMLChannelTree.hpp"

namespace Tavi {

namespace {

constexpr std::string_view VersionElement = "ClassVersion";

// Element and attribute names are written by our own code only; a bad one is a
// programming error, so the check is simple rather than the full XML name grammar.
// Per byte: 1 may start a name, 2 may continue one; 4 is escaped in text, 8 in attribute values.
struct CharTable {
    UInt8 flags[256];
    constexpr CharTable () : flags ()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
            const bool rest = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            const bool control = c < 32;
            const bool text = c == '&' || c == '<' || c == '>' || (control && c != '\t' && c != '\n' && c != '\r');
            const bool attribute = c == '&' || c == '<' || c == '"' || control;
            flags[c] = UInt8 ((start ? 1 : 0) | (rest ? 2 : 0) | (text ? 4 : 0) | (attribute ? 8 : 0));
        }
    }
    bool Has (char c, UInt8 flag) const { return (flags[static_cast<unsigned char> (c)] & flag) != 0; }
};
constexpr CharTable Chars;
constexpr UInt8 NameStart = 1, NameRest = 2, EscapedInText = 4, EscapedInAttribute = 8;

bool IsXMLName (std::string_view name)
{
    if (name.empty () || !Chars.Has (name.front (), NameStart))
        return false;
    for (const char ch : name)
        if (!Chars.Has (ch, NameRest))
            return false;
    return true;
}

// The length of the start of the text that is written as it stands.
USize CleanPrefix (std::string_view value, UInt8 escapedFlag)
{
    USize i = 0;
    while (i < value.size () && !Chars.Has (value[i], escapedFlag))
        ++i;
    return i;
}

bool IsAsciiSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline std::string_view TrimAscii (std::string_view s)
{
    if (s.empty () || (!IsAsciiSpace (s.front ()) && !IsAsciiSpace (s.back ())))
        return s;
    while (!s.empty () && IsAsciiSpace (s.front ()))
        s.remove_prefix (1);
    while (!s.empty () && IsAsciiSpace (s.back ()))
        s.remove_suffix (1);
    return s;
}

// Surrounding ASCII white space, then an optional '+', then what std::from_chars takes for
// the type (a '-' for signed types), to the end of the text.
template <typename T>
bool ParseInteger (std::string_view text, T& value)
{
    text = TrimAscii (text);
    if (!text.empty () && text.front () == '+')
        text.remove_prefix (1);
    const char* p = text.data ();
    const char* const end = p + text.size ();
    bool negative = false;
    if constexpr (std::is_signed_v<T>) {
        negative = p != end && *p == '-';
        if (negative)
            ++p;
    }
    if (p == end)
        return false;
    using U = std::make_unsigned_t<T>;
    const U limit = negative ? U (U (std::numeric_limits<T>::max ()) + 1u) : U (std::numeric_limits<T>::max ());
    U magnitude = 0;
    if (end - p <= std::numeric_limits<U>::digits10) {
        // Too few digits to overflow.
        for (; p != end; ++p) {
            const unsigned digit = unsigned (static_cast<unsigned char> (*p)) - unsigned ('0');
            if (digit > 9)
                return false;
            magnitude = U (magnitude * 10 + digit);
        }
    } else {
        for (; p != end; ++p) {
            const unsigned digit = unsigned (static_cast<unsigned char> (*p)) - unsigned ('0');
            if (digit > 9 || __builtin_mul_overflow (magnitude, U (10), &magnitude) || __builtin_add_overflow (magnitude, U (digit), &magnitude))
                return false;
        }
    }
    if (magnitude > limit)
        return false;
    value = negative ? T (U (0) - magnitude) : T (magnitude);
    return true;
}

bool ParseTrimmedReal (std::string_view text, double& value)
{
    return FromCharsReal (TrimAscii (text), value);
}

template <typename T>
std::string IntegerText (T value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars (buffer, buffer + sizeof buffer, value);
    return std::string (buffer, ec == std::errc () ? end : buffer);
}

// Keep white space exactly: whitespace-only values survive and "\r\n" stays as written. A
// value's text is kept in its element rather than in a text node of its own: half the nodes.
constexpr unsigned int ParseOptions =
    ((pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol) | pugi::parse_embed_pcdata;

}  // namespace

// ---- output ----------------------------------------------------------------------------

// The text is written as it comes, in the layout a pugixml save with two-space indentation
// gives (an element of one text child on one line, an empty one as "<Name />"), rather than
// built as a tree first: that costs several times the save. An attribute added after an
// element's first child is put into the start tag written already.
//
// Pieces are composed in place: the text string is kept longer than the document, grown in
// chunks, and only the part before `used` is written.
struct XMLOChannel::Impl {
    struct Frame {
        const char* fixedName = nullptr;   // a name of static storage, or null: it is in names
        USize nameBegin = 0;               // in names, for a name given at run time
        USize nameSize = 0;
        bool startOpen = true;   // the start tag is not closed yet: the text ends inside it
        USize tagBegin = 0;      // where its start tag's "<" is
        USize tagEnd = 0;        // where the start tag's ">" is, once written
        UInt64 attributeNames = 0;   // a bit per attribute name written (see NameBit)
    };

    static constexpr USize Chunk = 64 * 1024;

    std::string text;   // the document is [0, used); the rest is room
    USize used = 0;
    std::vector<Frame> open;   // innermost last
    std::string names;         // the run-time names of the open elements, outermost first
    std::optional<IO::Location> file;
    std::string errorText;
    bool declared = false;

    std::string_view NameOf (const Frame& frame) const
    {
        return std::string_view (frame.fixedName != nullptr ? frame.fixedName : names.data () + frame.nameBegin, frame.nameSize);
    }

    // Room for at least `size` more bytes at the end of the document; valid until the next call.
    char* Room (USize size)
    {
        if (text.size () - used < size)
            Grow (size);
        return text.data () + used;
    }

    void Grow (USize size)
    {
        const USize needed = used + size;
        if (needed > text.capacity ())
            text.reserve (std::max (needed, 2 * text.capacity ()));
        // resize clears the new bytes: a chunk at a time, they are written over while cached.
        text.resize (std::min (text.capacity (), std::max (needed, used + Chunk)));
    }

    // Ends a piece composed at Room ().
    void Commit (const char* end) { used = USize (end - text.data ()); }

    void Append (std::string_view piece)
    {
        Commit (Put (Room (piece.size ()), piece));
    }

    static char* Put (char* p, std::string_view piece)
    {
        if (!piece.empty ())
            std::memcpy (p, piece.data (), piece.size ());
        return p + piece.size ();
    }

    // The indentation of an element `depth` deep at p, whose room holds IndentSlack bytes
    // more: the spaces are written eight at a time.
    static constexpr USize IndentSlack = 8;
    static char* PutIndent (char* p, USize depth)
    {
        for (USize k = 0; k < 2 * depth; k += 8)
            std::memcpy (p + k, "        ", 8);
        return p + 2 * depth;
    }

    // The escaped value at p, which has room for 6 bytes per byte of it. As pugixml
    // escapes: texts keep tabs and line breaks, attribute values do not; other control
    // characters become character references; the text ends at a NUL.
    static char* PutEscaped (char* p, std::string_view value, bool attribute)
    {
        // Runs of characters that need no escaping are copied whole.
        const UInt8 flag = attribute ? EscapedInAttribute : EscapedInText;
        while (!value.empty ()) {
            const USize run = CleanPrefix (value, flag);
            p = Put (p, value.substr (0, run));
            if (run == value.size ())
                break;
            const auto c = static_cast<unsigned char> (value[run]);
            value.remove_prefix (run + 1);
            switch (c) {
                case 0: return p;
                case '&': p = Put (p, "&amp;"); continue;
                case '<': p = Put (p, "&lt;"); continue;
                case '>': p = Put (p, "&gt;"); continue;
                case '"': p = Put (p, "&quot;"); continue;
                default: break;
            }
            const char reference[] = { '&', '#', char ('0' + c / 10), char ('0' + c % 10), ';' };
            p = Put (p, std::string_view (reference, sizeof reference));
        }
        return p;
    }

    static std::string Escaped (std::string_view value)
    {
        std::string out (6 * value.size (), '\0');
        out.resize (USize (PutEscaped (out.data (), value, true) - out.data ()));
        return out;
    }

    // One of 64 bits for a name: a name whose bit is not set was not written yet.
    static UInt64 NameBit (std::string_view name)
    {
        return UInt64 (1) << ((static_cast<unsigned char> (name.front ()) * 7u + static_cast<unsigned char> (name.back ()) + name.size ()) & 63u);
    }

    // Where a new attribute's value goes, behind ` name="`, with room for `valueSize`
    // bytes and the closing quote; null when the attribute cannot be appended at the end of
    // the text (the start tag is closed, or the name was written already): SetAttribute
    // then puts it in place. The caller ends the value with EndAttribute.
    char* BeginNewAttribute (std::string_view name, USize valueSize)
    {
        Frame& frame = open.back ();
        const UInt64 bit = NameBit (name);
        if (!frame.startOpen || (frame.attributeNames & bit) != 0)
            return nullptr;
        frame.attributeNames |= bit;
        char* p = Room (name.size () + valueSize + 4);
        *p++ = ' ';
        p = Put (p, name);
        *p++ = '=';
        *p++ = '"';
        return p;
    }

    void EndAttribute (char* p)
    {
        *p++ = '"';
        Commit (p);
    }

    // Closes the innermost start tag before its first child.
    void OpenForChild ()
    {
        if (open.empty () || !open.back ().startOpen)
            return;
        Frame& frame = open.back ();
        frame.tagEnd = used;
        Append (">\n");
        frame.startOpen = false;
    }

    // Replaces text [begin, end) and moves the positions of the open elements behind it.
    void Splice (USize begin, USize end, const std::string& with)
    {
        text.resize (used);
        text.replace (begin, end - begin, with);
        used = text.size ();
        const auto shift = [&] (USize& position) {
            if (position >= end)
                position = position + with.size () - (end - begin);
        };
        for (Frame& frame : open) {
            shift (frame.tagBegin);
            shift (frame.tagEnd);
        }
    }

    // Where the value of the attribute of that name is in the innermost start tag, between
    // its quotes; false when the tag has none. Values are escaped, so a '"' ends each.
    bool FindWrittenAttribute (std::string_view name, USize& valueBegin, USize& valueEnd) const
    {
        const Frame& frame = open.back ();
        const std::string_view tag (text.data (), frame.startOpen ? used : frame.tagEnd);
        USize at = frame.tagBegin + 1 + frame.nameSize;
        while (at < tag.size () && tag[at] == ' ') {
            const USize nameBegin = at + 1;
            const USize equals = tag.find ('=', nameBegin);
            if (equals == std::string_view::npos)
                return false;
            const USize begin = equals + 2;
            const USize end = tag.find ('"', begin);
            if (end == std::string_view::npos)
                return false;
            if (tag.substr (nameBegin, equals - nameBegin) == name) {
                valueBegin = begin;
                valueEnd = end;
                return true;
            }
            at = end + 1;
        }
        return false;
    }

    void SetAttribute (std::string_view name, std::string_view value)
    {
        if (CleanPrefix (value, EscapedInAttribute) == value.size ()) {
            if (char* p = BeginNewAttribute (name, value.size ())) {
                EndAttribute (Put (p, value));
                return;
            }
        } else if (char* p = BeginNewAttribute (name, 6 * value.size ())) {
            EndAttribute (PutEscaped (p, value, true));
            return;
        }
        Frame& frame = open.back ();
        // A second value for a name replaces the first where it stands.
        USize valueBegin = 0;
        USize valueEnd = 0;
        if ((frame.attributeNames & NameBit (name)) != 0 && FindWrittenAttribute (name, valueBegin, valueEnd)) {
            Splice (valueBegin, valueEnd, Escaped (value));
            return;
        }
        frame.attributeNames |= NameBit (name);
        if (frame.startOpen) {
            // (Its bit stood for another name.)
            Append (" ");
            Append (name);
            Append ("=\"");
            char* p = Room (6 * value.size () + 1);
            EndAttribute (PutEscaped (p, value, true));
            return;
        }
        // After the first child: into the start tag written already. Splicing at the start
        // tag's end moves that end behind the new attribute.
        Splice (frame.tagEnd, frame.tagEnd, " " + std::string (name) + "=\"" + Escaped (value) + "\"");
    }

    void StartElement (std::string_view name, const char* fixedName)
    {
        OpenForChild ();
        const USize depth = open.size ();
        char* p = PutIndent (Room (2 * depth + IndentSlack + 1 + name.size ()), depth);
        Frame& frame = open.emplace_back ();
        frame.tagBegin = USize (p - text.data ());
        *p++ = '<';
        Commit (Put (p, name));
        frame.fixedName = fixedName;
        frame.nameSize = name.size ();
        if (fixedName == nullptr) {
            frame.nameBegin = names.size ();
            names.append (name);
        }
    }

    void EndElement ()
    {
        const Frame& frame = open.back ();
        if (frame.startOpen) {
            Append (" />\n");
        } else {
            const USize depth = open.size () - 1;
            char* p = PutIndent (Room (2 * depth + IndentSlack + frame.nameSize + 4), depth);
            *p++ = '<';
            *p++ = '/';
            p = Put (p, NameOf (frame));
            *p++ = '>';
            *p++ = '\n';
            Commit (p);
        }
        if (frame.fixedName == nullptr)
            names.resize (frame.nameBegin);
        open.pop_back ();
    }

    void WriteLeaf (std::string_view name, std::string_view value)
    {
        OpenForChild ();
        // "  <Name>value</Name>\n"; a text that starts with a NUL keeps its empty text node:
        // "<Name></Name>".
        char* p = PutIndent (Room (2 * open.size () + IndentSlack + 2 * name.size () + 6 * value.size () + 6), open.size ());
        *p++ = '<';
        p = Put (p, name);
        if (value.empty ()) {
            Commit (Put (p, " />\n"));
            return;
        }
        *p++ = '>';
        p = CleanPrefix (value, EscapedInText) == value.size () ? Put (p, value) : PutEscaped (p, value, false);
        *p++ = '<';
        *p++ = '/';
        p = Put (p, name);
        *p++ = '>';
        *p++ = '\n';
        Commit (p);
    }

    // The document with the elements still open shown closed, as a save of the tree so far would.
    std::string Closed () const
    {
        std::string out (text, 0, used);
        for (USize depth = open.size (); depth-- > 0;) {
            const Frame& frame = open[depth];
            if (frame.startOpen) {
                out += " />\n";
                continue;
            }
            out.append (2 * depth, ' ');
            out += "</";
            out += NameOf (frame);
            out += ">\n";
        }
        return out;
    }
};

namespace {

// The upper-case hex digits of v, most significant first, as eight bytes in memory order:
// each nibble spread to a byte, then offset to '0' or to 'A'.
inline UInt64 HexDigits (UInt32 v)
{
    UInt64 x = v;
    x = ((x & 0xFFFF0000u) << 16) | (x & 0xFFFFu);
    x = ((x & 0x0000FF000000FF00u) << 8) | (x & 0x000000FF000000FFu);
    x = ((x & 0x00F000F000F000F0u) << 4) | (x & 0x000F000F000F000Fu);
    const UInt64 letters = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    x += 0x3030303030303030u + 7 * letters;
    if constexpr (std::endian::native == std::endian::little)
        x = __builtin_bswap64 (x);
    return x;
}

// Bytes [from, from + count) of the digits.
inline char* PutDigits (char* p, const UInt64& digits, USize from, USize count)
{
    std::memcpy (p, reinterpret_cast<const char*> (&digits) + from, count);
    return p + count;
}

// The upper-case brace form, as Guid::ToChars writes it.
char* PutGuid (char* p, const Guid& guid)
{
    const std::array<UInt8, 8>& d4 = guid.GetData4 ();
    const UInt64 middle = HexDigits ((UInt32 (guid.GetData2 ()) << 16) | guid.GetData3 ());
    const UInt64 fourth = HexDigits ((UInt32 (d4[0]) << 24) | (UInt32 (d4[1]) << 16) | (UInt32 (d4[2]) << 8) | d4[3]);
    const UInt64 last = HexDigits ((UInt32 (d4[4]) << 24) | (UInt32 (d4[5]) << 16) | (UInt32 (d4[6]) << 8) | d4[7]);
    *p++ = '{';
    p = PutDigits (p, HexDigits (guid.GetData1 ()), 0, 8);
    *p++ = '-';
    p = PutDigits (p, middle, 0, 4);
    *p++ = '-';
    p = PutDigits (p, middle, 4, 4);
    *p++ = '-';
    p = PutDigits (p, fourth, 0, 4);
    *p++ = '-';
    p = PutDigits (p, fourth, 4, 4);
    p = PutDigits (p, last, 0, 8);
    *p++ = '}';
    return p;
}

}  // namespace

XMLOChannel::XMLOChannel () : impl (NewOwner<Impl> ()) {}

XMLOChannel::XMLOChannel (const IO::Location& file) : impl (NewOwner<Impl> ())
{
    impl->file = file;
}

XMLOChannel::~XMLOChannel () = default;

void XMLOChannel::Reserve (USize bytes)
{
    impl->text.reserve (bytes);
}

GSErrCode XMLOChannel::WriteDeclaration (std::string_view declaration)
{
    if (!DBASSERT (impl->used == 0 && !impl->declared))
        return ErrParam;
    impl->Append (declaration);
    impl->Append ("\n");
    impl->declared = true;
    return NoError;
}

GSErrCode XMLOChannel::StartElement (std::string_view name)
{
    if (!DBASSERT (IsXMLName (name)))
        return ErrParam;
    impl->StartElement (name, nullptr);
    return NoError;
}

GSErrCode XMLOChannel::Start (XMLName name)
{
    impl->StartElement (name.Get (), name.Get ().data ());
    return NoError;
}

GSErrCode XMLOChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (!impl->open.empty ()) || !DBASSERT (name == impl->NameOf (impl->open.back ())))
        return ErrParam;
    impl->EndElement ();
    return NoError;
}

GSErrCode XMLOChannel::EndElement ()
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    impl->EndElement ();
    return NoError;
}

GSErrCode XMLOChannel::WriteAttribute (std::string_view name, const UniString& value)
{
    return WriteAttributeText (name, value.ToUtf8 ());
}

GSErrCode XMLOChannel::WriteAttributeText (std::string_view name, std::string_view value)
{
    if (!DBASSERT (IsXMLName (name)) || !DBASSERT (!impl->open.empty ()))
        return ErrParam;
    impl->SetAttribute (name, value);
    return NoError;
}

GSErrCode XMLOChannel::AttributeText (XMLName name, std::string_view value)
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    impl->SetAttribute (name.Get (), value);
    return NoError;
}

GSErrCode XMLOChannel::AttributeInt (XMLName name, Int64 value)
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    constexpr USize room = 20;
    if (char* p = impl->BeginNewAttribute (name.Get (), room)) {
        impl->EndAttribute (std::to_chars (p, p + room, value).ptr);
        return NoError;
    }
    char buffer[room];
    const char* const end = std::to_chars (buffer, buffer + room, value).ptr;
    impl->SetAttribute (name.Get (), std::string_view (buffer, USize (end - buffer)));
    return NoError;
}

GSErrCode XMLOChannel::AttributeReal (XMLName name, double value)
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    if (char* p = impl->BeginNewAttribute (name.Get (), ShortestRealBufferSize)) {
        impl->EndAttribute (p + FormatShortest (value, p));
        return NoError;
    }
    char buffer[ShortestRealBufferSize];
    impl->SetAttribute (name.Get (), std::string_view (buffer, FormatShortest (value, buffer)));
    return NoError;
}

GSErrCode XMLOChannel::AttributeGuid (XMLName name, const Guid& value)
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    if (char* p = impl->BeginNewAttribute (name.Get (), Guid::TextLength)) {
        impl->EndAttribute (PutGuid (p, value));
        return NoError;
    }
    char buffer[Guid::TextLength];
    impl->SetAttribute (name.Get (), std::string_view (buffer, USize (PutGuid (buffer, value) - buffer)));
    return NoError;
}

GSErrCode XMLOChannel::WriteVersion (ClassVersion version)
{
    impl->OpenForChild ();
    char* p = Impl::PutIndent (impl->Room (2 * impl->open.size () + Impl::IndentSlack + 40), impl->open.size ());
    p = Impl::Put (p, "<ClassVersion Major=\"");
    p = std::to_chars (p, p + 3, unsigned (version.major)).ptr;
    p = Impl::Put (p, "\" Minor=\"");
    p = std::to_chars (p, p + 3, unsigned (version.minor)).ptr;
    impl->Commit (Impl::Put (p, "\" />\n"));
    return NoError;
}

GSErrCode XMLOChannel::Write (std::string_view name, const UniString& value)
{
    return WriteText (name, value.ToUtf8 ());
}

namespace {

GSErrCode WriteNumber (XMLOChannel& oc, std::string_view name, double value)
{
    char buffer[ShortestRealBufferSize];
    return oc.WriteText (name, std::string_view (buffer, FormatShortest (value, buffer)));
}

template <typename T>
GSErrCode WriteNumber (XMLOChannel& oc, std::string_view name, T value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars (buffer, buffer + sizeof buffer, value);
    return oc.WriteText (name, std::string_view (buffer, USize ((ec == std::errc () ? end : buffer) - buffer)));
}

}  // namespace

GSErrCode XMLOChannel::WriteText (std::string_view name, std::string_view value)
{
    if (!DBASSERT (IsXMLName (name)))
        return ErrParam;
    impl->WriteLeaf (name, value);
    return NoError;
}

GSErrCode XMLOChannel::Write (std::string_view name, Int32 value) { return WriteNumber (*this, name, value); }
GSErrCode XMLOChannel::Write (std::string_view name, UInt32 value) { return WriteNumber (*this, name, value); }
GSErrCode XMLOChannel::Write (std::string_view name, Int64 value) { return WriteNumber (*this, name, value); }
GSErrCode XMLOChannel::Write (std::string_view name, UInt64 value) { return WriteNumber (*this, name, value); }
GSErrCode XMLOChannel::Write (std::string_view name, double value) { return WriteNumber (*this, name, value); }
GSErrCode XMLOChannel::Write (std::string_view name, bool value) { return WriteText (name, value ? "true" : "false"); }
GSErrCode XMLOChannel::Write (std::string_view name, const Guid& value)
{
    char buffer[Guid::TextLength];
    return WriteText (name, std::string_view (buffer, USize (PutGuid (buffer, value) - buffer)));
}

std::string XMLOChannel::ToString () const
{
    return impl->Closed ();
}

std::string XMLOChannel::TakeString ()
{
    if (!impl->open.empty ())
        return impl->Closed ();
    impl->text.resize (impl->used);
    std::string text = std::move (impl->text);
    impl->text = std::string ();
    impl->used = 0;
    impl->declared = false;
    return text;
}

GSErrCode XMLOChannel::Flush ()
{
    impl->errorText.clear ();
    if (!impl->file.has_value () || !impl->open.empty () || !impl->file->IsLegal ()) {
        impl->errorText = impl->file.has_value () && !impl->file->IsLegal () ? "illegal file location" : "nothing to save";
        return ErrParam;
    }
    static constexpr std::string_view declaration = "<?xml version=\"1.0\"?>\n";
    std::string text;
    text.reserve (declaration.size () + impl->used);
    if (!impl->declared)
        text += declaration;
    text.append (impl->text, 0, impl->used);
    const IO::FileResult result = IO::WriteFileSafely (impl->file->ToString (), text);
    impl->errorText = result.message;
    return result.code;
}

const std::string& XMLOChannel::GetErrorText () const
{
    return impl->errorText;
}

USize XMLOChannel::GetOpenElementCount () const
{
    return impl->open.size ();
}

bool XMLOChannel::HasFile () const
{
    return impl->file.has_value ();
}

// ---- input -----------------------------------------------------------------------------

struct XMLIChannel::Impl {
    using Element = XMLChannelTree::Element;
    static constexpr UInt32 None = XMLChannelTree::None;

    struct Frame {
        UInt32 element = None;    // None for a placeholder
        UInt32 next = None;       // next unread child element
        GSErrCode status = NoError;
        UInt32 placeholder = None;   // of a placeholder entered by name: its name in placeholderNames
    };

    XMLChannelTree::Document document;
    // What is read: the own document, or that of another channel (OpenElement).
    const XMLChannelTree::Document* source = &document;
    bool oneElement = false;      // reading one element of source as if it were a document
    std::vector<Frame> frames;    // frames[0] is the document
    std::vector<std::string> placeholderNames;   // of the placeholders among frames, innermost last
    GSErrCode openStatus = ErrNotFound;
    std::string errorText;
    std::string errorDescription;
    USize errorOffset = 0;

    const Element& At (UInt32 index) const { return source->elements[index]; }

    bool IsNamed (const Frame& frame, std::string_view wanted) const
    {
        if (frame.element != None)
            return SameXMLName (At (frame.element).name, wanted);
        return frame.placeholder != None ? wanted == placeholderNames[frame.placeholder] : wanted.empty ();
    }

    void PushPlaceholder (std::string_view name, GSErrCode status)
    {
        frames.push_back (Frame { None, None, status, UInt32 (placeholderNames.size ()) });
        placeholderNames.emplace_back (name);
    }

    void PopFrame ()
    {
        if (frames.back ().placeholder != None)
            placeholderNames.pop_back ();
        frames.pop_back ();
    }

    void ClearFrames ()
    {
        frames.clear ();
        placeholderNames.clear ();
    }

    void Reset ()
    {
        document.Clear ();
        source = &document;
        oneElement = false;
        ClearFrames ();
        frames.push_back (Frame { None, None, openStatus });
    }

    void Start ()
    {
        ClearFrames ();
        frames.push_back (Frame { 0, At (0).firstChild, NoError });
    }

    // Parses the text, which the channel then owns.
    void ClearError ()
    {
        openStatus = NoError;
        errorText.clear ();
        errorDescription.clear ();
        errorOffset = 0;
    }

    GSErrCode Parse (std::string&& text, const std::string& sourceName)
    {
        source = &document;
        oneElement = false;
        return Opened (document.Parse (std::move (text), ParseOptions), sourceName);
    }

    GSErrCode ParseBorrowed (std::string_view text)
    {
        source = &document;
        oneElement = false;
        return Opened (document.ParseBorrowed (text, ParseOptions), std::string ());
    }

    GSErrCode Opened (const pugi::xml_parse_result& result, const std::string& sourceName)
    {
        if (!result) {
            openStatus = result.status == pugi::status_out_of_memory ? ErrIO : ErrBadFormat;
            errorOffset = USize (result.offset);
            errorDescription = result.description ();
            errorText = sourceName + "offset " + std::to_string (result.offset) + ": " + errorDescription;
            Reset ();
            return openStatus;
        }
        ClearError ();
        Start ();
        return NoError;
    }

    // The next child element named so, or the error that tells why there is none.
    GSErrCode Peek (std::string_view name, UInt32& element) const
    {
        const Frame& frame = frames.back ();
        if (frame.status != NoError)
            return frame.status;
        if (frame.next == None || !SameXMLName (At (frame.next).name, name))
            return ErrNotFound;
        element = frame.next;
        return NoError;
    }

    void Consume ()
    {
        Frame& frame = frames.back ();
        frame.next = oneElement && frames.size () == 1 ? None : At (frame.next).nextSibling;
    }

    const XMLChannelTree::Attribute* FindAttribute (const Element& element, std::string_view name) const
    {
        const XMLChannelTree::Attribute* attribute = source->attributes.data () + element.firstAttribute;
        for (UInt32 i = 0; i < element.attributeCount; ++i, ++attribute)
            if (SameXMLName (attribute->name, name))
                return attribute;
        return nullptr;
    }
};

XMLIChannel::XMLIChannel () : impl (NewOwner<Impl> ())
{
    impl->Reset ();
}

XMLIChannel::XMLIChannel (const IO::Location& file) : XMLIChannel ()
{
    Open (file);
}

XMLIChannel::~XMLIChannel () = default;

GSErrCode XMLIChannel::OpenText (std::string_view text)
{
    return impl->Parse (std::string (text), std::string ());
}

GSErrCode XMLIChannel::OpenBorrowedText (std::string_view text)
{
    return impl->ParseBorrowed (text);
}

GSErrCode XMLIChannel::Open (const IO::Location& file)
{
    if (!file.IsLegal ()) {
        impl->openStatus = ErrParam;
        impl->errorText = "illegal file location";
        impl->Reset ();
        return impl->openStatus;
    }
    std::string text;
    const IO::FileResult read = IO::ReadWholeFile (file.ToString (), text);
    if (!read.IsOk ()) {
        impl->openStatus = read.code;
        impl->errorText = read.message;
        impl->Reset ();
        return impl->openStatus;
    }
    // The text read is the channel's own: parsed in place rather than copied once more.
    return impl->Parse (std::move (text), file.ToString () + ": ");
}

GSErrCode XMLIChannel::OpenElement (const XMLElementView& element)
{
    // Not an element of the channel's own document, which Reset drops.
    if (!element || element.index == 0 || element.tables == &impl->document) {
        impl->openStatus = ErrParam;
        impl->errorText = "no element of another channel";
        impl->Reset ();
        return impl->openStatus;
    }
    impl->Reset ();
    impl->ClearError ();
    impl->source = static_cast<const XMLChannelTree::Document*> (element.tables);
    impl->oneElement = true;
    impl->ClearFrames ();
    impl->frames.push_back (Impl::Frame { 0, element.index, NoError });
    return NoError;
}

void XMLIChannel::ParseWithPugixmlOnly (bool always)
{
    impl->document.SetAlwaysUsePugixml (always);
}

bool XMLIChannel::WasScanned () const
{
    return impl->document.WasScanned ();
}

GSErrCode XMLIChannel::GetStatus () const
{
    return impl->openStatus;
}

const std::string& XMLIChannel::GetErrorText () const
{
    return impl->errorText;
}

USize XMLIChannel::GetErrorOffset () const
{
    return impl->errorOffset;
}

const std::string& XMLIChannel::GetErrorDescription () const
{
    return impl->errorDescription;
}

GSErrCode XMLIChannel::StartElement (std::string_view name)
{
    UInt32 element = Impl::None;
    const GSErrCode err = impl->Peek (name, element);
    if (err != NoError) {
        impl->PushPlaceholder (name, err);
        return err;
    }
    impl->Consume ();
    impl->frames.push_back (Impl::Frame { element, impl->At (element).firstChild, NoError });
    return NoError;
}

GSErrCode XMLIChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (impl->frames.size () > 1) || !DBASSERT (impl->IsNamed (impl->frames.back (), name)))
        return ErrParam;
    const GSErrCode status = impl->frames.back ().status;
    impl->PopFrame ();
    return status;
}

std::string XMLIChannel::GetNextElementName () const
{
    const Impl::Frame& frame = impl->frames.back ();
    return frame.status == NoError && frame.next != Impl::None ? std::string (impl->At (frame.next).name) : std::string ();
}

GSErrCode XMLIChannel::ReadAttribute (std::string_view name, UniString& value) const
{
    const Impl::Frame& frame = impl->frames.back ();
    if (frame.status != NoError)
        return frame.status;
    if (impl->frames.size () == 1)
        return ErrNotFound;
    const XMLChannelTree::Attribute* attribute = impl->FindAttribute (impl->At (frame.element), name);
    if (attribute == nullptr)
        return ErrNotFound;
    value.Assign (attribute->value);
    return NoError;
}

GSErrCode XMLIChannel::ReadVersion (ClassVersion& version)
{
    UInt32 index = Impl::None;
    const GSErrCode err = impl->Peek (VersionElement, index);
    if (err != NoError)
        return err;
    const Impl::Element& element = impl->At (index);
    UInt32 major = 0;
    UInt32 minor = 0;
    // As written: Major, then Minor; otherwise found by name.
    const XMLChannelTree::Attribute* majorAttribute = nullptr;
    const XMLChannelTree::Attribute* minorAttribute = nullptr;
    if (element.attributeCount >= 2) {
        const XMLChannelTree::Attribute* first = impl->source->attributes.data () + element.firstAttribute;
        if (SameXMLName (first[0].name, "Major") && SameXMLName (first[1].name, "Minor")) {
            majorAttribute = first;
            minorAttribute = first + 1;
        }
    }
    if (majorAttribute == nullptr) {
        majorAttribute = impl->FindAttribute (element, "Major");
        minorAttribute = impl->FindAttribute (element, "Minor");
    }
    if (majorAttribute == nullptr || minorAttribute == nullptr || !ParseInteger (majorAttribute->value, major) ||
        !ParseInteger (minorAttribute->value, minor) || major > 255 || minor > 255)
        return ErrBadFormat;
    impl->Consume ();
    version = ClassVersion (UInt8 (major), UInt8 (minor));
    return NoError;
}

template <typename T, typename Parse>
GSErrCode XMLIChannel::ReadValue (std::string_view name, T& value, Parse parse)
{
    UInt32 index = Impl::None;
    const GSErrCode err = impl->Peek (name, index);
    if (err != NoError)
        return err;
    const Impl::Element& element = impl->At (index);
    // A value holds text only. Each parse writes the value only when it succeeds, so it
    // parses straight into the caller's object, whose room a text then reuses.
    if (element.firstChild != Impl::None || !parse (element.text, value))
        return ErrBadFormat;
    impl->Consume ();
    return NoError;
}

GSErrCode XMLIChannel::Read (std::string_view name, UniString& value)
{
    return ReadValue (name, value, [] (std::string_view text, UniString& v) { v.Assign (text); return true; });
}

GSErrCode XMLIChannel::Read (std::string_view name, std::string& value)
{
    return ReadValue (name, value, [] (std::string_view text, std::string& v) { v.assign (text); return true; });
}

GSErrCode XMLIChannel::ReadText (std::string_view name, std::string_view& value)
{
    return ReadValue (name, value, [] (std::string_view text, std::string_view& v) { v = text; return true; });
}

GSErrCode XMLIChannel::Read (std::string_view name, Int32& value)
{
    return ReadValue (name, value, [] (std::string_view text, Int32& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, UInt32& value)
{
    return ReadValue (name, value, [] (std::string_view text, UInt32& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, Int64& value)
{
    return ReadValue (name, value, [] (std::string_view text, Int64& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, UInt64& value)
{
    return ReadValue (name, value, [] (std::string_view text, UInt64& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, double& value)
{
    return ReadValue (name, value, [] (std::string_view text, double& v) { return ParseTrimmedReal (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, bool& value)
{
    return ReadValue (name, value, [] (std::string_view text, bool& v) {
        const std::string_view t = TrimAscii (text);
        if (t == "true")
            v = true;
        else if (t == "false")
            v = false;
        else
            return false;
        return true;
    });
}

GSErrCode XMLIChannel::Read (std::string_view name, Guid& value)
{
    return ReadValue (name, value, [] (std::string_view text, Guid& v) { return Guid::TryParse (TrimAscii (text), v); });
}

XMLElementView XMLIChannel::GetDocument () const
{
    return impl->openStatus == NoError && !impl->source->elements.empty () ? XMLElementView (impl->source, 0) : XMLElementView ();
}

bool XMLElementView::FindAttribute (std::string_view name, std::string_view& value) const
{
    const XMLChannelTree::Element& element = At ();
    const XMLAttributeView* const attributes = tables->attributeData + element.firstAttribute;
    for (UInt32 i = 0; i < element.attributeCount; ++i) {
        const XMLAttributeView& attribute = attributes[i];
        if (SameXMLName (attribute.name, name)) {
            value = attribute.value;
            return true;
        }
    }
    return false;
}

// ---- scoped elements and documents -----------------------------------------------------

XMLTag::XMLTag (XMLOChannel& channel, std::string_view name) : channel (channel), status (channel.StartElement (name))
{
    open = status == NoError;
    depth = channel.GetOpenElementCount ();
}

XMLTag::~XMLTag ()
{
    End ();
}

GSErrCode XMLTag::AddAttribute (std::string_view attributeName, const UniString& value)
{
    if (!open)
        return status != NoError ? status : ErrParam;
    return channel.WriteAttribute (attributeName, value);
}

GSErrCode XMLTag::End ()
{
    if (!open)
        return status;
    open = false;
    // The tag's own element must be the innermost one.
    if (!DBASSERT (channel.GetOpenElementCount () == depth))
        return ErrParam;
    return channel.EndElement ();
}

XMLITag::XMLITag (XMLIChannel& channel, std::string_view name) : channel (channel), status (channel.StartElement (name))
{
    depth = channel.impl->frames.size ();
}

XMLITag::~XMLITag ()
{
    End ();
}

GSErrCode XMLITag::End ()
{
    if (!open)
        return status;
    open = false;
    if (!DBASSERT (channel.impl->frames.size () == depth))
        return ErrParam;
    const GSErrCode code = channel.impl->frames.back ().status;
    channel.impl->PopFrame ();
    return code;
}

XMLDocument::~XMLDocument ()
{
    Close ();
}

GSErrCode XMLDocument::Close ()
{
    if (!open)
        return NoError;
    open = false;
    return channel.HasFile () ? channel.Flush () : NoError;
}

}  // namespace Tavi
