#pragma once
// Unicode string of the host base library. UTF-8 inside; lengths and positions are in
// bytes of that UTF-8 text unless a function says otherwise.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Types.hpp"

namespace Tavi {

enum class CaseSensitivity { CaseSensitive, CaseInsensitive };

// Room for folding many texts one after another: once it has grown to the longest text,
// folding allocates nothing.
class CaseFoldBuffer {
public:
    CaseFoldBuffer () = default;

private:
    friend std::string_view FoldCase (std::string_view utf8, CaseFoldBuffer& buffer);
    std::vector<Int32> codePoints;
    std::string ascii;
};

// The text with its case folded as the case-insensitive comparisons of UniString fold it
// (full case folding, then composed; invalid UTF-8 has only its ASCII letters folded). ASCII
// text takes a short path. The result lives in the buffer until the buffer's next use.
std::string_view FoldCase (std::string_view utf8, CaseFoldBuffer& buffer);

class UniString {
public:
    static constexpr USize MaxIndex = std::string::npos;

    UniString () = default;
    UniString (const char* utf8) : text (utf8 != nullptr ? utf8 : "") {}
    UniString (std::string utf8) : text (std::move (utf8)) {}
    UniString (std::string_view utf8) : text (utf8) {}

    const std::string& ToUtf8 () const { return text; }
    const char* ToCStr () const { return text.c_str (); }

    bool IsEmpty () const { return text.empty (); }
    USize GetLength () const { return text.size (); }   // bytes
    USize GetCodePointCount () const;
    void Clear () { text.clear (); }
    // Replaces the text, reusing the room this string already has.
    void Assign (std::string_view utf8) { text.assign (utf8); }

    // Trimming of white space (space, tab, line breaks, no-break space) at both ends.
    UniString& Trim ();
    UniString Trimmed () const;

    // Upper case of every character, with the full mappings ("ß" becomes "SS").
    UniString& SetToUpperCase ();
    UniString ToUpperCase () const;
    UniString ToLowerCase () const;

    // Ordering: -1, 0, 1. Case-insensitive comparison folds the case of all scripts.
    int Compare (const UniString& other, CaseSensitivity cs = CaseSensitivity::CaseSensitive) const;
    bool IsEqual (const UniString& other, CaseSensitivity cs = CaseSensitivity::CaseSensitive) const
    {
        return Compare (other, cs) == 0;
    }

    bool Contains (const UniString& part, CaseSensitivity cs = CaseSensitivity::CaseSensitive) const;
    bool BeginsWith (const UniString& part, CaseSensitivity cs = CaseSensitivity::CaseSensitive) const;
    bool EndsWith (const UniString& part, CaseSensitivity cs = CaseSensitivity::CaseSensitive) const;
    USize FindFirst (const UniString& part, USize from = 0) const;
    USize FindLast (const UniString& part) const;
    // Replaces the last occurrence; returns false when there is none.
    bool ReplaceLast (const UniString& what, const UniString& with);
    USize ReplaceAll (const UniString& what, const UniString& with);
    UniString GetSubstring (USize from, USize length = MaxIndex) const;
    void Delete (USize from, USize length = MaxIndex);
    std::vector<UniString> Split (const UniString& separator) const;

    UniString& Append (const UniString& other) { text += other.text; return *this; }
    UniString& operator+= (const UniString& other) { text += other.text; return *this; }
    friend UniString operator+ (const UniString& a, const UniString& b) { return UniString (a.text + b.text); }

    bool operator== (const UniString& other) const { return text == other.text; }
    bool operator!= (const UniString& other) const { return text != other.text; }
    bool operator< (const UniString& other) const { return text < other.text; }
    bool operator> (const UniString& other) const { return text > other.text; }
    bool operator<= (const UniString& other) const { return text <= other.text; }
    bool operator>= (const UniString& other) const { return text >= other.text; }

    UInt32 GenerateHashValue () const;

    // printf-style formatting: %d %i %ld %lld %u %lu %x %X %c %s %f %.Nf %e %g %%, and %T for a
    // UniString argument (passed by value, reference or pointer). Flags, width and precision
    // are honoured. An argument of the wrong kind prints as "?" rather than reading memory.
    template <typename... Args>
    static UniString Printf (const UniString& format, const Args&... args);

    friend std::ostream& operator<< (std::ostream& os, const UniString& s) { return os << s.text; }

    // One argument of Printf. Public only for the template above.
    struct FormatArg {
        enum class Kind { Signed, Unsigned, Real, CString, String } kind;
        Int64 i = 0;
        UInt64 u = 0;
        double r = 0.0;
        const char* cs = nullptr;
        const UniString* str = nullptr;
    };
    static UniString FormatImpl (const UniString& format, const FormatArg* args, USize count);

private:
    std::string text;
};

namespace PrintfDetail {
template <typename T>
UniString::FormatArg Make (const T& v)
{
    using K = UniString::FormatArg::Kind;
    UniString::FormatArg a { K::Signed };
    if constexpr (std::is_same_v<T, UniString>) {
        a.kind = K::String;
        a.str = &v;
    } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, UniString>) {
        a.kind = K::String;
        a.str = v;
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        a.kind = K::CString;
        a.cs = v;
    } else if constexpr (std::is_array_v<T>) {
        a.kind = K::CString;
        a.cs = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        a.kind = K::CString;
        a.cs = v.c_str ();
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = K::Real;
        a.r = double (v);
    } else if constexpr (std::is_enum_v<T>) {
        a.kind = K::Signed;
        a.i = Int64 (v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        a.kind = K::Signed;
        a.i = Int64 (v);
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = K::Unsigned;
        a.u = UInt64 (v);
    } else {
        static_assert (sizeof (T) == 0, "unsupported Printf argument");
    }
    return a;
}
}  // namespace PrintfDetail

template <typename... Args>
UniString UniString::Printf (const UniString& format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatImpl (format, nullptr, 0);
    } else {
        const FormatArg list[] = { PrintfDetail::Make (args)... };
        return FormatImpl (format, list, sizeof...(Args));
    }
}

}  // namespace Tavi

template <>
struct std::hash<Tavi::UniString> {
    std::size_t operator() (const Tavi::UniString& s) const noexcept { return std::hash<std::string> {}(s.ToUtf8 ()); }
};
