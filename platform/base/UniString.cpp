/*
 * Keeps a string as UTF-8 bytes and works on it at two levels. Searching, slicing, replacing,
 * splitting and hashing use plain byte offsets, while trimming and case conversion go through code
 * points decoded by utf8proc. Comparisons that ignore case fold both sides with FoldCase first and
 * then compare bytes. FormatImpl is a printf of its own: it parses each specification, checks it
 * against the kind of the next argument, and hands numbers on in their widest type.
 */
#include "UniString.hpp"

#include "Numbers.hpp"

#include <cstdio>
#include <cstdlib>
#include <utf8proc.h>

namespace Tavi {

namespace {

// Decodes the code points of UTF-8 text; invalid bytes come out as U+FFFD.
std::vector<utf8proc_int32_t> Decode (const std::string& s)
{
    // There are never more code points than bytes, so this reserve is enough.
    std::vector<utf8proc_int32_t> out;
    out.reserve (s.size ());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*> (s.data ());
    utf8proc_ssize_t left = utf8proc_ssize_t (s.size ());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate (p, left, &cp);
        // Stepping a single byte past bad input guarantees progress: 41 FF 42 decodes to three
        // entries, the middle one U+FFFD.
        if (n <= 0) {
            cp = 0xFFFD;
            n = 1;
        }
        out.push_back (cp);
        p += n;
        left -= n;
    }
    return out;
}

// Appends nothing when the value is outside the Unicode range, because utf8proc then reports a
// length of 0.
void Encode (utf8proc_int32_t cp, std::string& out)
{
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t n = utf8proc_encode_char (cp, buffer);
    out.append (reinterpret_cast<const char*> (buffer), USize (n));
}

// FoldCase returns a view into the local buffer, so the result is copied into a string before the
// buffer goes away.
std::string CaseFold (const std::string& s)
{
    CaseFoldBuffer buffer;
    return std::string (FoldCase (s, buffer));
}

bool IsTrimmable (utf8proc_int32_t cp)
{
    // U+00A0 is the only non-ASCII blank trimmed; other Unicode spaces count as content.
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' || cp == 0xA0;
}

// snprintf into a buffer of the size the conversion needs, so wide fields and long texts
// are never cut.
template <typename T>
void AppendFormatted (std::string& out, const std::string& spec, T value)
{
    // The first call only measures. A result of 0, as for an empty text without a width, or a
    // negative one for an error, appends nothing.
    const int needed = std::snprintf (nullptr, 0, spec.c_str (), value);
    if (needed <= 0)
        return;
    // One extra byte for the terminating null that snprintf writes; it is left out of the append.
    std::string buffer (USize (needed) + 1, '\0');
    std::snprintf (buffer.data (), buffer.size (), spec.c_str (), value);
    out.append (buffer.data (), USize (needed));
}

int Sign (int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

// The returned view points into the buffer, so it is valid only while the buffer lives and until
// the buffer is used for another fold. Pure ASCII text skips utf8proc altogether.
std::string_view FoldCase (std::string_view utf8, CaseFoldBuffer& buffer)
{
    // Composing as well as folding makes a precomposed accented letter equal to the same letter
    // followed by a combining accent.
    constexpr auto options = utf8proc_option_t (UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE);
    bool ascii = true;
    for (const char c : utf8)
        ascii = ascii && (static_cast<unsigned char> (c) < 0x80);
    if (!ascii) {
        static_assert (sizeof (Int32) == sizeof (utf8proc_int32_t));
        // What utf8proc_map does, in storage that is kept: decompose with the case folded,
        // then compose and encode in place.
        const auto* p = reinterpret_cast<const utf8proc_uint8_t*> (utf8.data ());
        const auto size = utf8proc_ssize_t (utf8.size ());
        std::vector<Int32>& points = buffer.codePoints;
        utf8proc_ssize_t count = 0;
        // utf8proc_decompose returns the count it needs even when the room is too small, so a
        // short buffer costs one more pass: with an empty buffer and 5 code points, the first pass
        // resizes to 6 and the second fills it. A buffer that is already large enough needs a
        // single pass.
        for (;;) {
            count = utf8proc_decompose (p, size, reinterpret_cast<utf8proc_int32_t*> (points.data ()), utf8proc_ssize_t (points.size ()),
                                        options);
            if (count < 0 || USize (count) <= points.size ())
                break;
            // Encoding in place needs a code point's room per byte of the result.
            points.resize (USize (count) + 1);
        }
        if (count >= 0) {
            const utf8proc_ssize_t bytes = utf8proc_reencode (reinterpret_cast<utf8proc_int32_t*> (points.data ()), count, options);
            if (bytes >= 0)
                return std::string_view (reinterpret_cast<const char*> (points.data ()), USize (bytes));
        }
        // Invalid UTF-8: only ASCII letters are folded.
    }
    // Bytes outside A to Z are copied unchanged, so text that utf8proc rejects can still be
    // compared.
    std::string& out = buffer.ascii;
    out.assign (utf8);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char (c - 'A' + 'a');
    return out;
}

// An invalid byte counts as one code point.
USize UniString::GetCodePointCount () const
{
    return Decode (text).size ();
}

UniString& UniString::Trim ()
{
    // Works on byte offsets so that the text between the trimmed ends stays byte for byte,
    // invalid sequences included.
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*> (text.data ());
    const utf8proc_ssize_t size = utf8proc_ssize_t (text.size ());
    utf8proc_ssize_t pos = 0;
    // begin stays -1 until the first character to keep, and end moves past each later one. For two
    // blanks, "ab" and a blank, begin is 2 and end is 4, so two bytes are kept. Blanks between
    // kept characters survive because end jumps over them.
    utf8proc_ssize_t begin = -1;
    utf8proc_ssize_t end = 0;
    while (pos < size) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate (p + pos, size - pos, &cp);
        if (n <= 0) {
            cp = 0xFFFD;
            n = 1;
        }
        if (!IsTrimmable (cp)) {
            if (begin < 0)
                begin = pos;
            end = pos + n;
        }
        pos += n;
    }
    if (begin < 0)
        text.clear ();
    else
        text = text.substr (USize (begin), USize (end - begin));
    return *this;
}

UniString UniString::Trimmed () const
{
    UniString copy (*this);
    copy.Trim ();
    return copy;
}

// Rebuilds the text from decoded code points, so unlike Trim it replaces invalid bytes by U+FFFD
// for good. The number of code points can grow, since sharp s becomes two letters.
UniString& UniString::SetToUpperCase ()
{
    std::string out;
    out.reserve (text.size ());
    for (const utf8proc_int32_t cp : Decode (text)) {
        if (cp == 0x00DF) {   // sharp s has no single upper-case letter in common use
            out += "SS";
            continue;
        }
        Encode (utf8proc_toupper (cp), out);
    }
    text = std::move (out);
    return *this;
}

UniString UniString::ToUpperCase () const
{
    UniString copy (*this);
    copy.SetToUpperCase ();
    return copy;
}

// Maps each code point by itself, so SS does not turn back into sharp s. Invalid bytes become
// U+FFFD here too.
UniString UniString::ToLowerCase () const
{
    std::string out;
    out.reserve (text.size ());
    for (const utf8proc_int32_t cp : Decode (text))
        Encode (utf8proc_tolower (cp), out);
    return UniString (std::move (out));
}

// The order is that of the bytes, not of any language's alphabet. Sign reduces the result to -1, 0
// or 1.
int UniString::Compare (const UniString& other, CaseSensitivity cs) const
{
    if (cs == CaseSensitivity::CaseSensitive)
        return Sign (text.compare (other.text));
    return Sign (CaseFold (text).compare (CaseFold (other.text)));
}

// An empty part is contained in any text, the empty one included.
bool UniString::Contains (const UniString& part, CaseSensitivity cs) const
{
    if (cs == CaseSensitivity::CaseSensitive)
        return text.find (part.text) != std::string::npos;
    return CaseFold (text).find (CaseFold (part.text)) != std::string::npos;
}

bool UniString::BeginsWith (const UniString& part, CaseSensitivity cs) const
{
    const std::string a = cs == CaseSensitivity::CaseSensitive ? text : CaseFold (text);
    const std::string b = cs == CaseSensitivity::CaseSensitive ? part.text : CaseFold (part.text);
    return a.size () >= b.size () && a.compare (0, b.size (), b) == 0;
}

bool UniString::EndsWith (const UniString& part, CaseSensitivity cs) const
{
    const std::string a = cs == CaseSensitivity::CaseSensitive ? text : CaseFold (text);
    const std::string b = cs == CaseSensitivity::CaseSensitive ? part.text : CaseFold (part.text);
    // The size test must come first: with a longer part the unsigned subtraction would wrap
    // around.
    return a.size () >= b.size () && a.compare (a.size () - b.size (), b.size (), b) == 0;
}

// Offsets are in bytes, not characters; npos means not found.
USize UniString::FindFirst (const UniString& part, USize from) const
{
    return text.find (part.text, from);
}

USize UniString::FindLast (const UniString& part) const
{
    return text.rfind (part.text);
}

bool UniString::ReplaceLast (const UniString& what, const UniString& with)
{
    const USize pos = text.rfind (what.text);
    // An empty text would be found at the very end, and the replacement would then be appended.
    if (pos == std::string::npos || what.text.empty ())
        return false;
    text.replace (pos, what.text.size (), with.text);
    return true;
}

USize UniString::ReplaceAll (const UniString& what, const UniString& with)
{
    // An empty text matches at every position, so the loop below would not end.
    if (what.text.empty ())
        return 0;
    USize count = 0;
    USize pos = 0;
    while ((pos = text.find (what.text, pos)) != std::string::npos) {
        text.replace (pos, what.text.size (), with.text);
        // Continuing behind the inserted text keeps it from being searched again: replacing "a" by
        // "aa" in "aba" gives "aabaa" and a count of 2.
        pos += with.text.size ();
        ++count;
    }
    return count;
}

UniString UniString::GetSubstring (USize from, USize length) const
{
    // substr throws when the start lies past the end; a length that reaches too far is simply cut.
    if (from >= text.size ())
        return UniString ();
    return UniString (text.substr (from, length));
}

void UniString::Delete (USize from, USize length)
{
    // A start at or past the end deletes nothing, where erase could throw.
    if (from < text.size ())
        text.erase (from, length);
}

// Gives one part more than there are separators, empty ones included: "a,,b" split at "," gives
// "a", "" and "b". An empty text gives one empty part.
std::vector<UniString> UniString::Split (const UniString& separator) const
{
    std::vector<UniString> parts;
    if (separator.text.empty ()) {
        parts.push_back (*this);
        return parts;
    }
    USize start = 0;
    USize pos;
    while ((pos = text.find (separator.text, start)) != std::string::npos) {
        parts.emplace_back (text.substr (start, pos - start));
        start = pos + separator.text.size ();
    }
    parts.emplace_back (text.substr (start));
    return parts;
}

UInt32 UniString::GenerateHashValue () const
{
    // FNV-1a over the UTF-8 bytes.
    UInt32 h = 2166136261u;
    // Reading bytes as unsigned keeps the value independent of the signedness of char. Texts that
    // are equal only when case is ignored generally hash differently.
    for (const unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Takes arguments strictly in order, one per conversion. A missing argument or one of an
// unsuitable kind prints "?" rather than being read as another type.
UniString UniString::FormatImpl (const UniString& format, const FormatArg* args, USize count)
{
    using K = FormatArg::Kind;
    const std::string& f = format.text;
    std::string out;
    USize next = 0;
    for (USize i = 0; i < f.size (); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        // A doubled percent sign uses up no argument.
        if (i + 1 < f.size () && f[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[flags][width][.precision][length]conversion
        USize j = i + 1;
        while (j < f.size () && std::string ("-+ #0").find (f[j]) != std::string::npos)
            ++j;
        while (j < f.size () && f[j] >= '0' && f[j] <= '9')
            ++j;
        if (j < f.size () && f[j] == '.') {
            ++j;
            while (j < f.size () && f[j] >= '0' && f[j] <= '9')
                ++j;
        }
        const USize lengthStart = j;
        while (j < f.size () && (f[j] == 'l' || f[j] == 'h' || f[j] == 'z' || f[j] == 'L'))
            ++j;
        // The format ends inside a specification, so the rest is copied as written: "50%" stays
        // "50%".
        if (j >= f.size ()) {
            out += f.substr (i);
            break;
        }
        const char conv = f[j];
        // Integers are passed on as 64-bit values whatever the format says, so the caller's length
        // modifier is replaced: "%05ld" becomes "%05" here and "%05lld" when printed.
        const std::string spec = f.substr (i, lengthStart - i);   // without the length modifier
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        ++next;
        switch (conv) {
            case 'd':
            case 'i': {
                long long v = 0;
                if (arg == nullptr) { out += '?'; break; }
                if (arg->kind == K::Signed) v = arg->i;
                else if (arg->kind == K::Unsigned) v = static_cast<long long> (arg->u);
                else { out += '?'; break; }
                AppendFormatted (out, spec + "lld", v);
                break;
            }
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                unsigned long long v = 0;
                if (arg == nullptr) { out += '?'; break; }
                // A signed value is reinterpreted as unsigned, so -1 under %x prints sixteen f
                // digits.
                if (arg->kind == K::Unsigned) v = arg->u;
                else if (arg->kind == K::Signed) v = static_cast<unsigned long long> (arg->i);
                else { out += '?'; break; }
                AppendFormatted (out, spec + "ll" + conv, v);
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                double v = 0;
                if (arg == nullptr) { out += '?'; break; }
                // Integers are accepted for real conversions, but a real is not accepted for %d or
                // %x.
                if (arg->kind == K::Real) v = arg->r;
                else if (arg->kind == K::Signed) v = double (arg->i);
                else if (arg->kind == K::Unsigned) v = double (arg->u);
                else { out += '?'; break; }
                out += FormatRealLikePrintf (spec, conv, v);
                break;
            }
            case 'c': {
                // The number is a code point, not a byte: 0x20AC is written as three UTF-8 bytes.
                // Flags and width are ignored.
                if (arg == nullptr || (arg->kind != K::Signed && arg->kind != K::Unsigned)) { out += '?'; break; }
                Encode (utf8proc_int32_t (arg->kind == K::Signed ? arg->i : Int64 (arg->u)), out);
                break;
            }
            case 's':
            case 'T': {
                const char* s = nullptr;
                if (arg != nullptr && arg->kind == K::CString) s = arg->cs;
                else if (arg != nullptr && arg->kind == K::String && arg->str != nullptr) s = arg->str->ToCStr ();
                if (s == nullptr) { out += '?'; break; }
                // Without flags, width or precision the text is appended directly. Otherwise
                // snprintf does the padding and cutting, and it counts bytes rather than
                // characters.
                if (spec == "%") {
                    out += s;
                } else {
                    AppendFormatted (out, spec + 's', s);
                }
                break;
            }
            default:
                // An unknown conversion is copied as written but has still used up its argument:
                // "%q %d" with 1 and 2 gives "%q 2".
                out += f.substr (i, j - i + 1);
                break;
        }
        // Leaves i on the conversion letter; the loop's own increment steps past it.
        i = j;
    }
    return UniString (std::move (out));
}

}  // namespace Tavi
