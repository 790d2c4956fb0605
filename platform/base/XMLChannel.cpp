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

namespace Tavi {

namespace {

constexpr const char* VersionElement = "ClassVersion";

// Element and attribute names are written by our own code only; a bad one is a
// programming error, so the check is simple rather than the full XML name grammar.
bool IsNameStart (unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool IsNameChar (unsigned char c) { return IsNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXMLName (std::string_view name)
{
    if (name.empty () || !IsNameStart (static_cast<unsigned char> (name.front ())))
        return false;
    for (const char ch : name)
        if (!IsNameChar (static_cast<unsigned char> (ch)))
            return false;
    return true;
}

// Whether the NUL-terminated name is the wanted one, without measuring it first.
bool NameIs (const char* name, std::string_view wanted)
{
    if (wanted.size () > 8)
        return std::strncmp (name, wanted.data (), wanted.size ()) == 0 && name[wanted.size ()] == '\0';
    for (const char c : wanted)
        if (*name++ != c)
            return false;
    return *name == '\0';
}

bool IsAsciiSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimAscii (std::string_view s)
{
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
    struct WrittenAttribute {
        std::string name;
        USize valueBegin = 0;   // in text, escaped
        USize valueEnd = 0;
    };
    struct Frame {
        std::string name;
        bool startOpen = true;   // the start tag is not closed yet: attributes still pending
        std::vector<std::pair<std::string, std::string>> pending;   // attributes not written yet
        USize tagEnd = 0;        // where the start tag's ">" is, once written
        std::vector<WrittenAttribute> written;
    };

    std::string text;
    std::vector<Frame> open;   // innermost last
    std::optional<IO::Location> file;
    std::string errorText;

    void Indent (USize depth) { text.append (2 * depth, ' '); }

    // As pugixml escapes: texts keep tabs and line breaks, attribute values do not; other
    // control characters become character references; the text ends at a NUL.
    static void AppendEscaped (std::string& out, std::string_view value, bool attribute)
    {
        // Runs of characters that need no escaping are appended whole.
        const auto needsEscape = [attribute] (unsigned char c) {
            if (c >= 0x3F)
                return false;
            switch (c) {
                case '&': case '<': return true;
                case '>': return !attribute;
                case '"': return attribute;
                case '\t': case '\n': case '\r': return attribute;
                default: return c < 32;
            }
        };
        const char* p = value.data ();
        const char* const end = p + value.size ();
        while (p != end) {
            const char* run = p;
            while (p != end && !needsEscape (static_cast<unsigned char> (*p)))
                ++p;
            out.append (run, USize (p - run));
            if (p == end)
                break;
            const auto c = static_cast<unsigned char> (*p++);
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

    void AppendAttribute (std::string_view name, std::string_view value, std::vector<WrittenAttribute>* written)
    {
        text += ' ';
        text += name;
        text += "=\"";
        const USize begin = text.size ();
        AppendEscaped (text, value, true);
        if (written != nullptr)
            written->push_back (WrittenAttribute { std::string (name), begin, text.size () });
        text += '"';
    }

    // Closes the innermost start tag before its first child.
    void OpenForChild ()
    {
        if (open.empty () || !open.back ().startOpen)
            return;
        Frame& frame = open.back ();
        for (const auto& [name, value] : frame.pending)
            AppendAttribute (name, value, &frame.written);
        frame.pending.clear ();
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
            shift (frame.tagEnd);
            for (WrittenAttribute& attribute : frame.written) {
                shift (attribute.valueBegin);
                shift (attribute.valueEnd);
            }
        }
    }

    void SetAttribute (std::string_view name, std::string_view value)
    {
        Frame& frame = open.back ();
        if (frame.startOpen) {
            for (auto& [n, v] : frame.pending)
                if (n == name) {
                    v = value;
                    return;
                }
            frame.pending.emplace_back (std::string (name), std::string (value));
            return;
        }
        std::string escaped;
        AppendEscaped (escaped, value, true);
        for (WrittenAttribute& attribute : frame.written)
            if (attribute.name == name) {
                const USize begin = attribute.valueBegin;
                Splice (begin, attribute.valueEnd, escaped);
                attribute.valueBegin = begin;
                attribute.valueEnd = begin + escaped.size ();
                return;
            }
        // Splicing at the start tag's end moves that end behind the new attribute.
        const USize at = frame.tagEnd;
        const USize begin = at + 2 + name.size () + 1;
        Splice (at, at, " " + std::string (name) + "=\"" + escaped + "\"");
        frame.written.push_back (WrittenAttribute { std::string (name), begin, begin + escaped.size () });
    }

    void WriteLeaf (std::string_view name, std::string_view value)
    {
        OpenForChild ();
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
    impl->text += '<';
    impl->text += name;
    impl->open.emplace_back ();
    impl->open.back ().name = name;
    return NoError;
}

GSErrCode XMLOChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (!impl->open.empty ()) || !DBASSERT (name == impl->open.back ().name))
        return ErrParam;
    Impl::Frame& frame = impl->open.back ();
    for (const auto& [n, v] : frame.pending)
        impl->AppendAttribute (n, v, nullptr);
    Impl::Close (impl->text, frame, impl->open.size () - 1);
    impl->open.pop_back ();
    return NoError;
}

GSErrCode XMLOChannel::WriteAttribute (std::string_view name, const UniString& value)
{
    if (!DBASSERT (IsXMLName (name)) || !DBASSERT (!impl->open.empty ()))
        return ErrParam;
    impl->SetAttribute (name, value.ToUtf8 ());
    return NoError;
}

GSErrCode XMLOChannel::WriteVersion (ClassVersion version)
{
    impl->OpenForChild ();
    impl->Indent (impl->open.size ());
    impl->text += '<';
    impl->text += VersionElement;
    impl->AppendAttribute ("Major", IntegerText (unsigned (version.major)), nullptr);
    impl->AppendAttribute ("Minor", IntegerText (unsigned (version.minor)), nullptr);
    impl->text += " />\n";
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
        const Impl::Frame& frame = impl->open[depth];
        if (frame.startOpen) {
            for (const auto& [n, v] : frame.pending) {
                out += ' ';
                out += n;
                out += "=\"";
                Impl::AppendEscaped (out, v, true);
                out += '"';
            }
        }
        Impl::Close (out, frame, depth);
    }
    return out;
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
    struct Frame {
        pugi::xml_node element;   // null for a placeholder
        pugi::xml_node next;      // next unread child element
        std::string name;         // of a placeholder; an element has its own
        GSErrCode status = NoError;

        bool IsNamed (std::string_view wanted) const { return element ? NameIs (element.name (), wanted) : wanted == name; }
    };

    pugi::xml_document document;
    std::string fileText;         // the file's text, parsed in place
    std::vector<Frame> frames;    // frames[0] is the document
    GSErrCode openStatus = ErrNotFound;
    std::string errorText;

    // A null node's type is node_null.
    static pugi::xml_node NextElement (pugi::xml_node node)
    {
        for (;;) {
            const pugi::xml_node_type type = node.type ();
            if (type == pugi::node_element || type == pugi::node_null)
                return node;
            node = node.next_sibling ();
        }
    }

    void Reset ()
    {
        document.reset ();
        fileText = std::string ();
        frames.clear ();
        frames.push_back (Frame { pugi::xml_node (), pugi::xml_node (), std::string (), openStatus });
    }

    void Start ()
    {
        frames.clear ();
        frames.push_back (Frame { document, NextElement (document.first_child ()), std::string (), NoError });
    }

    // The next child element named so, or the error that tells why there is none. A null
    // node's name is empty, and no wanted name is.
    GSErrCode Peek (std::string_view name, const pugi::xml_node*& node) const
    {
        const Frame& frame = frames.back ();
        if (frame.status != NoError)
            return frame.status;
        if (name.empty () || !NameIs (frame.next.name (), name))
            return ErrNotFound;
        node = &frame.next;
        return NoError;
    }

    void Consume () { frames.back ().next = NextElement (frames.back ().next.next_sibling ()); }
};

namespace {

// The text of a value element; false when it holds elements rather than text. The text
// before the first child is the element's own value (parse_embed_pcdata).
bool ValueText (pugi::xml_node node, std::string& text)
{
    text = node.value ();
    for (pugi::xml_node child = node.first_child (); child; child = child.next_sibling ()) {
        switch (child.type ()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                text += child.value ();
                break;
            case pugi::node_element:
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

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
    const pugi::xml_parse_result result = impl->document.load_buffer (text.data (), text.size (), ParseOptions, pugi::encoding_utf8);
    if (!result) {
        impl->openStatus = ErrBadFormat;
        impl->errorText = "offset " + std::to_string (result.offset) + ": " + result.description ();
        impl->Reset ();
        return impl->openStatus;
    }
    impl->fileText = std::string ();
    impl->openStatus = NoError;
    impl->errorText.clear ();
    impl->Start ();
    return NoError;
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
    impl->document.reset ();
    impl->fileText = std::move (text);
    const pugi::xml_parse_result result =
        impl->document.load_buffer_inplace (impl->fileText.data (), impl->fileText.size (), ParseOptions, pugi::encoding_utf8);
    if (!result) {
        impl->openStatus = result.status == pugi::status_out_of_memory ? ErrIO : ErrBadFormat;
        impl->errorText = file.ToString () + ": offset " + std::to_string (result.offset) + ": " + result.description ();
        impl->Reset ();
        return impl->openStatus;
    }
    impl->openStatus = NoError;
    impl->errorText.clear ();
    impl->Start ();
    return NoError;
}

GSErrCode XMLIChannel::GetStatus () const
{
    return impl->openStatus;
}

const std::string& XMLIChannel::GetErrorText () const
{
    return impl->errorText;
}

GSErrCode XMLIChannel::StartElement (std::string_view name)
{
    const pugi::xml_node* found = nullptr;
    const GSErrCode err = impl->Peek (name, found);
    if (err != NoError) {
        impl->frames.push_back (Impl::Frame { pugi::xml_node (), pugi::xml_node (), std::string (name), err });
        return err;
    }
    const pugi::xml_node node = *found;
    impl->Consume ();
    impl->frames.push_back (Impl::Frame { node, Impl::NextElement (node.first_child ()), std::string (), NoError });
    return NoError;
}

GSErrCode XMLIChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (impl->frames.size () > 1) || !DBASSERT (impl->frames.back ().IsNamed (name)))
        return ErrParam;
    const GSErrCode status = impl->frames.back ().status;
    impl->frames.pop_back ();
    return status;
}

std::string XMLIChannel::GetNextElementName () const
{
    const Impl::Frame& frame = impl->frames.back ();
    return frame.status == NoError && frame.next ? std::string (frame.next.name ()) : std::string ();
}

GSErrCode XMLIChannel::ReadAttribute (std::string_view name, UniString& value) const
{
    const Impl::Frame& frame = impl->frames.back ();
    if (frame.status != NoError)
        return frame.status;
    if (impl->frames.size () == 1)
        return ErrNotFound;
    const pugi::xml_attribute attribute = frame.element.attribute (std::string (name).c_str ());
    if (!attribute)
        return ErrNotFound;
    value = UniString (attribute.value ());
    return NoError;
}

GSErrCode XMLIChannel::ReadVersion (ClassVersion& version)
{
    const pugi::xml_node* found = nullptr;
    const GSErrCode err = impl->Peek (VersionElement, found);
    if (err != NoError)
        return err;
    const pugi::xml_node node = *found;
    UInt32 major = 0;
    UInt32 minor = 0;
    // As written: Major, then Minor; otherwise found by name.
    pugi::xml_attribute majorAttribute = node.first_attribute ();
    pugi::xml_attribute minorAttribute = majorAttribute.next_attribute ();
    if (!NameIs (majorAttribute.name (), "Major") || !NameIs (minorAttribute.name (), "Minor")) {
        majorAttribute = node.attribute ("Major");
        minorAttribute = node.attribute ("Minor");
    }
    if (!ParseInteger (std::string_view (majorAttribute.value ()), major) || !ParseInteger (std::string_view (minorAttribute.value ()), minor) ||
        major > 255 || minor > 255)
        return ErrBadFormat;
    impl->Consume ();
    version = ClassVersion (UInt8 (major), UInt8 (minor));
    return NoError;
}

template <typename T, typename Parse>
GSErrCode XMLIChannel::ReadValue (std::string_view name, T& value, Parse parse)
{
    const pugi::xml_node* found = nullptr;
    const GSErrCode err = impl->Peek (name, found);
    if (err != NoError)
        return err;
    const pugi::xml_node node = *found;
    T parsed {};
    // Most values are text alone, kept in the element itself.
    if (!node.first_child ()) {
        if (!parse (std::string_view (node.value ()), parsed))
            return ErrBadFormat;
        impl->Consume ();
        value = std::move (parsed);
        return NoError;
    }
    std::string text;
    if (!ValueText (node, text) || !parse (std::string_view (text), parsed))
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

// ---- scoped elements and documents -----------------------------------------------------

XMLTag::XMLTag (XMLOChannel& channel, std::string_view name)
    : channel (channel), name (name), status (channel.StartElement (name))
{
    open = status == NoError;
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
    return channel.EndElement (name);
}

XMLITag::XMLITag (XMLIChannel& channel, std::string_view name)
    : channel (channel), name (name), status (channel.StartElement (name))
{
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
    return channel.EndElement (name);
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
