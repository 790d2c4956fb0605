/*
 * Checks and edits paths purely as text, without asking the file system. Legality is judged on the
 * whole string first and then component by component; the editing methods look only at slashes, so
 * an edited path has to pass IsLegal again before use.
 */
#include "Location.hpp"

namespace Tavi::IO {

namespace {

constexpr USize MaxPathBytes = 4095;
constexpr USize MaxNameBytes = 255;

bool IsValidUtf8 (const std::string& s)
{
    USize i = 0;
    while (i < s.size ()) {
        const auto c = static_cast<unsigned char> (s[i]);
        USize extra = 0;
        UInt32 cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A lead byte too close to the end has lost its continuation bytes; refusing it here also
        // keeps the loop below inside the string.
        if (i + extra >= s.size ())
            return false;
        for (USize k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char> (s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond the Unicode range.
        static constexpr UInt32 minimum[] = { 0, 0x80, 0x800, 0x10000 };
        // The bytes C0 AF decode to 0x2F, a slash, but lie below the two-byte minimum of 0x80 and
        // are refused.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool Location::IsLegal () const
{
    if (path.empty () || path.size () > MaxPathBytes || path.front () != '/')
        return false;
    if (path.find ('\0') != std::string::npos || !IsValidUtf8 (path))
        return false;
    if (path == "/")
        return true;
    USize start = 1;
    // Start may equal the size: for "/a/" it reaches 3, the component found there is empty, and
    // the trailing slash is refused.
    while (start <= path.size ()) {
        USize end = path.find ('/', start);
        if (end == std::string::npos)
            end = path.size ();
        const USize length = end - start;
        if (length == 0 || length > MaxNameBytes)
            return false;
        const std::string_view name (path.data () + start, length);
        if (name == "." || name == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string Location::GetLastLocalName () const
{
    const USize slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

GSErrCode Location::AppendToLocal (const std::string& name)
{
    if (name.empty () || name.find ('/') != std::string::npos)
        return ErrParam;
    if (path.empty () || path.back () != '/')
        path += '/';
    path += name;
    return NoError;
}

bool Location::DeleteLastLocalName ()
{
    const USize slash = path.find_last_of ('/');
    if (slash == std::string::npos || path == "/")
        return false;
    // "/a/b" becomes "/a", while "/a" keeps its slash and becomes "/".
    path.erase (slash == 0 ? 1 : slash);
    return true;
}

}  // namespace Tavi::IO
