#include "XMLChannel.hpp"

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

constexpr const char* VersionElement = "ClassVersion";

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
struct XMLOChannel::Impl {
    struct Frame {
        std::string name;
        bool startOpen = true;   // the start tag is not closed yet: the text ends inside it
        USize tagBegin = 0;      // where its start tag's "<" is
        USize tagEnd = 0;        // where the start tag's ">" is, once written
        UInt64 attributeNames = 0;   // a bit per attribute name written (see NameBit)
    };

    std::string text;
    std::vector<Frame> open;   // innermost last
    std::vector<std::string> spareNames;
    std::optional<IO::Location> file;
    std::string errorText;

    void Indent (USize depth) { text.append (2 * depth, ' '); }

    // As pugixml escapes: texts keep tabs and line breaks, attribute values do not; other
    // control characters become character references; the text ends at a NUL.
    static void AppendEscaped (std::string& out, std::string_view value, bool attribute)
    {
        // Runs of characters that need no escaping are appended whole.
        const UInt8 flag = attribute ? EscapedInAttribute : EscapedInText;
        while (!value.empty ()) {
            const USize run = CleanPrefix (value, flag);
            out.append (value.data (), run);
            if (run == value.size ())
                break;
            const auto c = static_cast<unsigned char> (value[run]);
            value.remove_prefix (run + 1);
            switch (c) {
                case 0: return;
                case '&': out += "&amp;"; continue;
                case '<': out += "&lt;"; continue;
                case '>': out += "&gt;"; continue;
                case '"': out += "&quot;"; continue;
                default: break;
            }
            const char reference[] = { '&', '#', char ('0' + c / 10), char ('0' + c % 10), ';' };
            out.append (reference, sizeof reference);
        }
    }

    // One of 64 bits for a name: a name whose bit is not set was not written yet.
    static UInt64 NameBit (std::string_view name)
    {
        return UInt64 (1) << ((static_cast<unsigned char> (name.front ()) * 7u + static_cast<unsigned char> (name.back ()) + name.size ()) & 63u);
    }

    // Writes name="value" at the end of the text: into a start tag still open.
    void AppendAttribute (std::string_view name, std::string_view value)
    {
        if (CleanPrefix (value, EscapedInAttribute) == value.size () && name.size () + value.size () + 4 <= 256) {
            // The common case, in one piece.
            char local[256];
            char* p = local;
            *p++ = ' ';
            std::memcpy (p, name.data (), name.size ());
            p += name.size ();
            *p++ = '=';
            *p++ = '"';
            std::memcpy (p, value.data (), value.size ());
            p += value.size ();
            *p++ = '"';
            text.append (local, USize (p - local));
            return;
        }
        text += ' ';
        text += name;
        text += "=\"";
        AppendEscaped (text, value, true);
        text += '"';
    }

    // Closes the innermost start tag before its first child.
    void OpenForChild ()
    {
        if (open.empty () || !open.back ().startOpen)
            return;
        Frame& frame = open.back ();
        frame.tagEnd = text.size ();
        text += ">\n";
        frame.startOpen = false;
    }

    // Replaces text [begin, end) and moves the positions of the open elements behind it.
    void Splice (USize begin, USize end, const std::string& with)
    {
        text.replace (begin, end - begin, with);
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
        const USize tagEnd = frame.startOpen ? text.size () : frame.tagEnd;
        USize at = frame.tagBegin + 1 + frame.name.size ();
        while (at < tagEnd && text[at] == ' ') {
            const USize nameBegin = at + 1;
            const USize equals = text.find ('=', nameBegin);
            const USize begin = equals + 2;
            const USize end = text.find ('"', begin);
            if (equals == std::string::npos || end == std::string::npos || end > tagEnd)
                return false;
            if (std::string_view (text).substr (nameBegin, equals - nameBegin) == name) {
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
        Frame& frame = open.back ();
        const UInt64 bit = NameBit (name);
        // A second value for a name replaces the first where it stands.
        USize valueBegin = 0;
        USize valueEnd = 0;
        if ((frame.attributeNames & bit) != 0 && FindWrittenAttribute (name, valueBegin, valueEnd)) {
            std::string escaped;
            AppendEscaped (escaped, value, true);
            Splice (valueBegin, valueEnd, escaped);
            return;
        }
        frame.attributeNames |= bit;
        if (frame.startOpen) {
            AppendAttribute (name, value);
            return;
        }
        // After the first child: into the start tag written already. Splicing at the start
        // tag's end moves that end behind the new attribute.
        std::string escaped;
        AppendEscaped (escaped, value, true);
        Splice (frame.tagEnd, frame.tagEnd, " " + std::string (name) + "=\"" + escaped + "\"");
    }

    void WriteLeaf (std::string_view name, std::string_view value)
    {
        OpenForChild ();
        if (!value.empty () && CleanPrefix (value, EscapedInText) == value.size ()) {
            // The common case, written in one piece: "  <Name>value</Name>\n", composed on
            // the stack where it fits.
            const USize indent = 2 * open.size ();
            const USize length = indent + 2 * name.size () + value.size () + 6;
            char local[256];
            const bool fits = length <= sizeof local;
            const USize at = text.size ();
            if (!fits)
                text.resize (at + length);
            char* const start = fits ? local : text.data () + at;
            char* p = start;
            std::memset (p, ' ', indent);
            p += indent;
            *p++ = '<';
            std::memcpy (p, name.data (), name.size ());
            p += name.size ();
            *p++ = '>';
            std::memcpy (p, value.data (), value.size ());
            p += value.size ();
            *p++ = '<';
            *p++ = '/';
            std::memcpy (p, name.data (), name.size ());
            p += name.size ();
            *p++ = '>';
            *p++ = '\n';
            if (fits)
                text.append (local, length);
            return;
        }
        Indent (open.size ());
        text += '<';
        text += name;
        // (A text that starts with a NUL keeps its empty text node: "<Name></Name>".)
        if (value.empty ()) {
            text += " />\n";
            return;
        }
        text += '>';
        AppendEscaped (text, value, false);
        text += "</";
        text += name;
        text += ">\n";
    }

    // The end of the innermost element.
    static void Close (std::string& out, const Frame& frame, USize depth)
    {
        if (frame.startOpen) {
            out += " />\n";
            return;
        }
        out.append (2 * depth, ' ');
        out += "</";
        out += frame.name;
        out += ">\n";
    }
};

XMLOChannel::XMLOChannel () : impl (NewOwner<Impl> ()) {}

XMLOChannel::XMLOChannel (const IO::Location& file) : impl (NewOwner<Impl> ())
{
    impl->file = file;
}

XMLOChannel::~XMLOChannel () = default;

GSErrCode XMLOChannel::StartElement (std::string_view name)
{
    if (!DBASSERT (IsXMLName (name)))
        return ErrParam;
    impl->OpenForChild ();
    impl->Indent (impl->open.size ());
    const USize tagBegin = impl->text.size ();
    impl->text += '<';
    impl->text += name;
    impl->open.emplace_back ();
    impl->open.back ().tagBegin = tagBegin;
    // Names of closed elements keep their storage for the next ones.
    if (!impl->spareNames.empty ()) {
        impl->open.back ().name = std::move (impl->spareNames.back ());
        impl->spareNames.pop_back ();
    }
    impl->open.back ().name.assign (name);
    return NoError;
}

GSErrCode XMLOChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (!impl->open.empty ()) || !DBASSERT (name == impl->open.back ().name))
        return ErrParam;
    Impl::Frame& frame = impl->open.back ();
    Impl::Close (impl->text, frame, impl->open.size () - 1);
    impl->spareNames.push_back (std::move (frame.name));
    impl->open.pop_back ();
    return NoError;
}

GSErrCode XMLOChannel::EndElement ()
{
    if (!DBASSERT (!impl->open.empty ()))
        return ErrParam;
    return EndElement (impl->open.back ().name);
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

GSErrCode XMLOChannel::WriteVersion (ClassVersion version)
{
    impl->OpenForChild ();
    impl->Indent (impl->open.size ());
    impl->text += '<';
    impl->text += VersionElement;
    char major[4], minor[4];
    const auto majorEnd = std::to_chars (major, major + sizeof major, unsigned (version.major)).ptr;
    const auto minorEnd = std::to_chars (minor, minor + sizeof minor, unsigned (version.minor)).ptr;
    impl->text += " Major=\"";
    impl->text.append (major, USize (majorEnd - major));
    impl->text += "\" Minor=\"";
    impl->text.append (minor, USize (minorEnd - minor));
    impl->text += "\" />\n";
    return NoError;
}

GSErrCode XMLOChannel::Write (std::string_view name, const UniString& value)
{
    if (!DBASSERT (IsXMLName (name)))
        return ErrParam;
    impl->WriteLeaf (name, value.ToUtf8 ());
    return NoError;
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
    return WriteText (name, std::string_view (buffer, value.ToChars (buffer)));
}

std::string XMLOChannel::ToString () const
{
    if (impl->open.empty ())
        return impl->text;
    // Elements still open are shown closed, as a save of the tree so far would.
    std::string out = impl->text;
    for (USize depth = impl->open.size (); depth-- > 0;) {
        Impl::Close (out, impl->open[depth], depth);
    }
    return out;
}

std::string XMLOChannel::TakeString ()
{
    if (!impl->open.empty ())
        return ToString ();
    std::string text = std::move (impl->text);
    impl->text = std::string ();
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
    text.reserve (declaration.size () + impl->text.size ());
    text += declaration;
    text += impl->text;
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
        std::string name;         // of a placeholder; an element has its own
        GSErrCode status = NoError;
    };

    XMLChannelTree::Document document;
    // What is read: the own document, or that of another channel (OpenElement).
    const XMLChannelTree::Document* source = &document;
    bool oneElement = false;      // reading one element of source as if it were a document
    std::vector<Frame> frames;    // frames[0] is the document
    GSErrCode openStatus = ErrNotFound;
    std::string errorText;
    std::string errorDescription;
    USize errorOffset = 0;

    const Element& At (UInt32 index) const { return source->elements[index]; }

    bool IsNamed (const Frame& frame, std::string_view wanted) const
    {
        return frame.element != None ? At (frame.element).name == wanted : wanted == frame.name;
    }

    void Reset ()
    {
        document.Clear ();
        source = &document;
        oneElement = false;
        frames.clear ();
        frames.push_back (Frame { None, None, std::string (), openStatus });
    }

    void Start ()
    {
        frames.clear ();
        frames.push_back (Frame { 0, At (0).firstChild, std::string (), NoError });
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
        const pugi::xml_parse_result result = document.Parse (std::move (text), ParseOptions);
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
        if (frame.next == None || At (frame.next).name != name)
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
            if (attribute->name == name)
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
    if (!element || element.index == 0 || element.document == &impl->document) {
        impl->openStatus = ErrParam;
        impl->errorText = "no element of another channel";
        impl->Reset ();
        return impl->openStatus;
    }
    impl->Reset ();
    impl->ClearError ();
    impl->source = element.document;
    impl->oneElement = true;
    impl->frames.clear ();
    impl->frames.push_back (Impl::Frame { 0, element.index, std::string (), NoError });
    return NoError;
}

void XMLIChannel::ParseWithPugixmlOnly (bool always)
{
    impl->document.SetAlwaysUsePugixml (always);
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
        impl->frames.push_back (Impl::Frame { Impl::None, Impl::None, std::string (name), err });
        return err;
    }
    impl->Consume ();
    impl->frames.push_back (Impl::Frame { element, impl->At (element).firstChild, std::string (), NoError });
    return NoError;
}

GSErrCode XMLIChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (impl->frames.size () > 1) || !DBASSERT (impl->IsNamed (impl->frames.back (), name)))
        return ErrParam;
    const GSErrCode status = impl->frames.back ().status;
    impl->frames.pop_back ();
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
    value = UniString (attribute->value);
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
        if (first[0].name == "Major" && first[1].name == "Minor") {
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
    // A value holds text only.
    T parsed {};
    if (element.firstChild != Impl::None || !parse (element.text, parsed))
        return ErrBadFormat;
    impl->Consume ();
    value = std::move (parsed);
    return NoError;
}

GSErrCode XMLIChannel::Read (std::string_view name, UniString& value)
{
    return ReadValue (name, value, [] (std::string_view text, UniString& v) { v = UniString (text); return true; });
}

GSErrCode XMLIChannel::Read (std::string_view name, std::string& value)
{
    return ReadValue (name, value, [] (std::string_view text, std::string& v) { v = text; return true; });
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

std::string_view XMLElementView::GetName () const
{
    return document->elements[index].name;
}

USize XMLElementView::GetOffset () const
{
    return document->elements[index].offset;
}

bool XMLElementView::HasText () const
{
    return document->elements[index].hasText;
}

bool XMLElementView::HasTextBeforeFirstChild () const
{
    return document->elements[index].textFirst;
}

UInt32 XMLElementView::GetAttributeCount () const
{
    return document->elements[index].attributeCount;
}

const XMLAttributeView* XMLElementView::GetAttributes () const
{
    return document->attributes.data () + document->elements[index].firstAttribute;
}

std::string_view XMLElementView::GetAttributeName (UInt32 i) const
{
    return document->attributes[document->elements[index].firstAttribute + i].name;
}

std::string_view XMLElementView::GetAttributeValue (UInt32 i) const
{
    return document->attributes[document->elements[index].firstAttribute + i].value;
}

bool XMLElementView::FindAttribute (std::string_view name, std::string_view& value) const
{
    const XMLChannelTree::Element& element = document->elements[index];
    for (UInt32 i = 0; i < element.attributeCount; ++i) {
        const XMLChannelTree::Attribute& attribute = document->attributes[element.firstAttribute + i];
        if (attribute.name == name) {
            value = attribute.value;
            return true;
        }
    }
    return false;
}

XMLElementView XMLElementView::GetFirstChild () const
{
    const UInt32 child = document->elements[index].firstChild;
    return child != XMLChannelTree::None ? XMLElementView (document, child) : XMLElementView ();
}

XMLElementView XMLElementView::GetNextSibling () const
{
    const UInt32 next = document->elements[index].nextSibling;
    return next != XMLChannelTree::None ? XMLElementView (document, next) : XMLElementView ();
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
    return channel.EndElement (channel.impl->open.back ().name);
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
    channel.impl->frames.pop_back ();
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
