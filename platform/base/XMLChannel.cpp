#include "XMLChannel.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "Assertions.hpp"
#include "FileAccess.hpp"

namespace Tavi {

namespace {

constexpr const char* VersionElement = "ClassVersion";

// Element and attribute names are written by our own code only; a bad one is a
// programming error, so the check is simple rather than the full XML name grammar.
bool IsXMLName (std::string_view name)
{
    if (name.empty ())
        return false;
    const auto first = static_cast<unsigned char> (name.front ());
    if (!(std::isalpha (first) || first == '_' || first >= 0x80))
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char> (ch);
        if (!(std::isalnum (c) || c == '_' || c == '-' || c == '.' || c >= 0x80))
            return false;
    }
    return true;
}

std::string_view TrimAscii (std::string_view s)
{
    const auto isSpace = [] (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty () && isSpace (s.front ()))
        s.remove_prefix (1);
    while (!s.empty () && isSpace (s.back ()))
        s.remove_suffix (1);
    return s;
}

template <typename T>
bool ParseInteger (std::string_view text, T& value)
{
    text = TrimAscii (text);
    if (!text.empty () && text.front () == '+')
        text.remove_prefix (1);
    T v {};
    const auto [end, ec] = std::from_chars (text.data (), text.data () + text.size (), v);
    if (ec != std::errc () || end != text.data () + text.size () || text.empty ())
        return false;
    value = v;
    return true;
}

bool ParseReal (std::string_view text, double& value)
{
    text = TrimAscii (text);
    double v = 0.0;
    const auto [end, ec] = std::from_chars (text.data (), text.data () + text.size (), v);
    if (ec != std::errc () || end != text.data () + text.size () || text.empty ())
        return false;
    value = v;
    return true;
}

template <typename T>
std::string IntegerText (T value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars (buffer, buffer + sizeof buffer, value);
    return std::string (buffer, ec == std::errc () ? end : buffer);
}

std::string RealText (double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars (buffer, buffer + sizeof buffer, value);
    return std::string (buffer, ec == std::errc () ? end : buffer);
}

// Keep white space exactly: whitespace-only values survive and "\r\n" stays as written.
constexpr unsigned int ParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

}  // namespace

// ---- output ----------------------------------------------------------------------------

struct XMLOChannel::Impl {
    pugi::xml_document document;
    std::vector<pugi::xml_node> open;   // innermost last
    std::optional<IO::Location> file;
    std::string errorText;

    pugi::xml_node Current () { return open.empty () ? pugi::xml_node (document) : open.back (); }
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
    pugi::xml_node node = impl->Current ().append_child (std::string (name).c_str ());
    impl->open.push_back (node);
    return NoError;
}

GSErrCode XMLOChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (!impl->open.empty ()) || !DBASSERT (name == impl->open.back ().name ()))
        return ErrParam;
    impl->open.pop_back ();
    return NoError;
}

GSErrCode XMLOChannel::WriteAttribute (std::string_view name, const UniString& value)
{
    if (!DBASSERT (IsXMLName (name)) || !DBASSERT (!impl->open.empty ()))
        return ErrParam;
    const std::string key (name);
    pugi::xml_node node = impl->open.back ();
    pugi::xml_attribute attribute = node.attribute (key.c_str ());
    if (!attribute)
        attribute = node.append_attribute (key.c_str ());
    attribute.set_value (value.ToCStr ());
    return NoError;
}

GSErrCode XMLOChannel::WriteVersion (ClassVersion version)
{
    pugi::xml_node node = impl->Current ().append_child (VersionElement);
    node.append_attribute ("Major").set_value (unsigned (version.major));
    node.append_attribute ("Minor").set_value (unsigned (version.minor));
    return NoError;
}

GSErrCode XMLOChannel::Write (std::string_view name, const UniString& value)
{
    if (!DBASSERT (IsXMLName (name)))
        return ErrParam;
    pugi::xml_node node = impl->Current ().append_child (std::string (name).c_str ());
    if (!value.IsEmpty ())
        node.append_child (pugi::node_pcdata).set_value (value.ToCStr ());
    return NoError;
}

GSErrCode XMLOChannel::Write (std::string_view name, Int32 value) { return Write (name, UniString (IntegerText (value))); }
GSErrCode XMLOChannel::Write (std::string_view name, UInt32 value) { return Write (name, UniString (IntegerText (value))); }
GSErrCode XMLOChannel::Write (std::string_view name, Int64 value) { return Write (name, UniString (IntegerText (value))); }
GSErrCode XMLOChannel::Write (std::string_view name, UInt64 value) { return Write (name, UniString (IntegerText (value))); }
GSErrCode XMLOChannel::Write (std::string_view name, double value) { return Write (name, UniString (RealText (value))); }
GSErrCode XMLOChannel::Write (std::string_view name, bool value) { return Write (name, UniString (value ? "true" : "false")); }
GSErrCode XMLOChannel::Write (std::string_view name, const Guid& value) { return Write (name, UniString (value.ToString ())); }

std::string XMLOChannel::ToString () const
{
    std::ostringstream out;
    impl->document.save (out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str ();
}

GSErrCode XMLOChannel::Flush ()
{
    impl->errorText.clear ();
    if (!impl->file.has_value () || !impl->open.empty () || !impl->file->IsLegal ()) {
        impl->errorText = impl->file.has_value () && !impl->file->IsLegal () ? "illegal file location" : "nothing to save";
        return ErrParam;
    }
    std::ostringstream text;
    impl->document.save (text, "  ", pugi::format_indent, pugi::encoding_utf8);
    const IO::FileResult result = IO::WriteFileSafely (impl->file->ToString (), text.str ());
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
        std::string name;
        GSErrCode status = NoError;
    };

    pugi::xml_document document;
    std::vector<Frame> frames;    // frames[0] is the document
    GSErrCode openStatus = ErrNotFound;
    std::string errorText;

    static pugi::xml_node NextElement (pugi::xml_node node)
    {
        while (node && node.type () != pugi::node_element)
            node = node.next_sibling ();
        return node;
    }

    void Reset ()
    {
        document.reset ();
        frames.clear ();
        frames.push_back (Frame { pugi::xml_node (), pugi::xml_node (), std::string (), openStatus });
    }

    void Start ()
    {
        frames.clear ();
        frames.push_back (Frame { document, NextElement (document.first_child ()), std::string (), NoError });
    }

    // The next child element named so, or the error that tells why there is none.
    GSErrCode Peek (std::string_view name, pugi::xml_node& node) const
    {
        const Frame& frame = frames.back ();
        if (frame.status != NoError)
            return frame.status;
        if (!frame.next || name != frame.next.name ())
            return ErrNotFound;
        node = frame.next;
        return NoError;
    }

    void Consume () { frames.back ().next = NextElement (frames.back ().next.next_sibling ()); }
};

namespace {

// The text of a value element; false when it holds elements rather than text.
bool ValueText (pugi::xml_node node, std::string& text)
{
    text.clear ();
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
    const pugi::xml_parse_result result = impl->document.load_buffer (text.data (), text.size (), ParseOptions, pugi::encoding_utf8);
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
    pugi::xml_node node;
    const GSErrCode err = impl->Peek (name, node);
    if (err != NoError) {
        impl->frames.push_back (Impl::Frame { pugi::xml_node (), pugi::xml_node (), std::string (name), err });
        return err;
    }
    impl->Consume ();
    impl->frames.push_back (Impl::Frame { node, Impl::NextElement (node.first_child ()), std::string (name), NoError });
    return NoError;
}

GSErrCode XMLIChannel::EndElement (std::string_view name)
{
    if (!DBASSERT (impl->frames.size () > 1) || !DBASSERT (name == impl->frames.back ().name))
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
    pugi::xml_node node;
    const GSErrCode err = impl->Peek (VersionElement, node);
    if (err != NoError)
        return err;
    UInt32 major = 0;
    UInt32 minor = 0;
    if (!ParseInteger (std::string_view (node.attribute ("Major").value ()), major) ||
        !ParseInteger (std::string_view (node.attribute ("Minor").value ()), minor) || major > 255 || minor > 255)
        return ErrBadFormat;
    impl->Consume ();
    version = ClassVersion (UInt8 (major), UInt8 (minor));
    return NoError;
}

template <typename T, typename Parse>
GSErrCode XMLIChannel::ReadValue (std::string_view name, T& value, Parse parse)
{
    pugi::xml_node node;
    const GSErrCode err = impl->Peek (name, node);
    if (err != NoError)
        return err;
    std::string text;
    T parsed {};
    if (!ValueText (node, text) || !parse (text, parsed))
        return ErrBadFormat;
    impl->Consume ();
    value = std::move (parsed);
    return NoError;
}

GSErrCode XMLIChannel::Read (std::string_view name, UniString& value)
{
    return ReadValue (name, value, [] (const std::string& text, UniString& v) { v = UniString (text); return true; });
}

GSErrCode XMLIChannel::Read (std::string_view name, std::string& value)
{
    return ReadValue (name, value, [] (const std::string& text, std::string& v) { v = text; return true; });
}

GSErrCode XMLIChannel::Read (std::string_view name, Int32& value)
{
    return ReadValue (name, value, [] (const std::string& text, Int32& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, UInt32& value)
{
    return ReadValue (name, value, [] (const std::string& text, UInt32& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, Int64& value)
{
    return ReadValue (name, value, [] (const std::string& text, Int64& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, UInt64& value)
{
    return ReadValue (name, value, [] (const std::string& text, UInt64& v) { return ParseInteger (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, double& value)
{
    return ReadValue (name, value, [] (const std::string& text, double& v) { return ParseReal (text, v); });
}

GSErrCode XMLIChannel::Read (std::string_view name, bool& value)
{
    return ReadValue (name, value, [] (const std::string& text, bool& v) {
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
    return ReadValue (name, value, [] (const std::string& text, Guid& v) { return Guid::TryParse (std::string (TrimAscii (text)), v); });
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
