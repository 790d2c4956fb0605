#include "XMLChannelTree.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace Tavi::XMLChannelTree {

namespace {

// Byte classes of the scan.
enum : UInt8 { Space = 1, NameStart = 2, NameChar = 4, TextStop = 8, ValueStop = 16, ValueFix = 32 };

struct ByteClasses {
    UInt8 of[256];
    constexpr ByteClasses () : of ()
    {
        for (int c = 0; c < 256; ++c) {
            UInt8 k = 0;
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            // Names scanned here: ASCII letters and '_' first, then letters, digits, '_', '-',
            // '.'. pugixml takes more (':', bytes of multi-byte characters); such names are
            // left to it.
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            if (space)
                k |= Space | ValueFix;
            if (start)
                k |= NameStart | NameChar;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                k |= NameChar;
            if (c == '<' || c == '&' || c == 0)
                k |= TextStop | ValueStop;
            if (c == '"' || c == '\'')
                k |= ValueStop;
            if (c == ' ')
                k &= UInt8 (~ValueFix);
            of[c] = k;
        }
    }
};
constexpr ByteClasses Bytes;

UInt8 ClassOf (char c) { return Bytes.of[static_cast<unsigned char> (c)]; }

bool IsBlank (std::string_view text)
{
    for (const char c : text)
        if ((ClassOf (c) & Space) == 0)
            return false;
    return true;
}
bool IsSpace (char c) { return (ClassOf (c) & Space) != 0; }
bool IsNameStart (char c) { return (ClassOf (c) & NameStart) != 0; }
bool IsNameChar (char c) { return (ClassOf (c) & NameChar) != 0; }

// The end of the run of name characters from p. Names are short: a loop whose branches
// the processor predicts runs ahead of the scan, where a vector step would make the next
// one wait for its result. Unbounded: the scan only calls it where a '>' lies ahead (see
// Scan), which ends the run.
inline const char* SkipNameChars (const char* p)
{
    while (IsNameChar (*p))
        ++p;
    return p;
}

// The same for white space, as unbounded.
inline const char* SkipSpaces (const char* p)
{
    while (IsSpace (*p))
        ++p;
    return p;
}

// Whether the text at p starts with the name (of an open element, so it lies before p).
inline bool StartsWithName (const char* p, const char* const end, std::string_view name)
{
#ifdef __SSE2__
    if (name.size () <= 16 && end - p >= 16) {
        const __m128i here = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        const __m128i there = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (name.data ()));
        const unsigned same = unsigned (_mm_movemask_epi8 (_mm_cmpeq_epi8 (here, there)));
        const unsigned wanted = name.size () == 16 ? 0xFFFFu : (1u << name.size ()) - 1u;
        return (same & wanted) == wanted;
    }
#endif
    return std::size_t (end - p) >= name.size () && std::memcmp (p, name.data (), name.size ()) == 0;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MIREL_SCAN_AVX 1
__attribute__ ((target ("avx512bw"))) std::size_t MarkValueStopsAVX512 (const char* p, std::size_t count, UInt8* bits)
{
    std::size_t k = 0;
    for (; k + 64 <= count; k += 64) {
        const __m512i bytes = _mm512_loadu_si512 (p + k);
        const UInt64 word = _mm512_cmple_epu8_mask (bytes, _mm512_set1_epi8 (0x1F)) | _mm512_cmpeq_epi8_mask (bytes, _mm512_set1_epi8 ('"')) |
                            _mm512_cmpeq_epi8_mask (bytes, _mm512_set1_epi8 ('\'')) | _mm512_cmpeq_epi8_mask (bytes, _mm512_set1_epi8 ('&')) |
                            _mm512_cmpeq_epi8_mask (bytes, _mm512_set1_epi8 ('<'));
        std::memcpy (bits + k / 8, &word, sizeof (word));
    }
    return k;
}

__attribute__ ((target ("avx2"))) std::size_t MarkValueStopsAVX2 (const char* p, std::size_t count, UInt8* bits)
{
    std::size_t k = 0;
    for (; k + 64 <= count; k += 64) {
        UInt64 word = 0;
        for (int part = 0; part < 2; ++part) {
            const __m256i bytes = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p + k + 32 * part));
            const __m256i controls = _mm256_cmpeq_epi8 (_mm256_min_epu8 (bytes, _mm256_set1_epi8 (0x1F)), bytes);
            const __m256i quotes = _mm256_or_si256 (_mm256_cmpeq_epi8 (bytes, _mm256_set1_epi8 ('"')), _mm256_cmpeq_epi8 (bytes, _mm256_set1_epi8 ('\'')));
            const __m256i stops = _mm256_or_si256 (_mm256_or_si256 (quotes, controls),
                                                   _mm256_or_si256 (_mm256_cmpeq_epi8 (bytes, _mm256_set1_epi8 ('&')), _mm256_cmpeq_epi8 (bytes, _mm256_set1_epi8 ('<'))));
            word |= UInt64 (unsigned (_mm256_movemask_epi8 (stops))) << (32 * part);
        }
        std::memcpy (bits + k / 8, &word, sizeof (word));
    }
    return k;
}
#endif

#ifdef MIREL_SCAN_AVX
// Where attribute values stop: a first pass marks, for a window of the text ahead of the
// scan, every byte that may end or change a value (either quote, '&', '<', a control
// character) as a bit; the scan then finds a value's end from its bits with one load and a
// count of zeros, instead of waiting on a vector step and its exit for every value. The
// window is small, so that the text it marked is still near when the scan reads it.
class ValueStops {
public:
    ValueStops (const char* text, std::size_t size) : text (text), size (size) {}

    // The place of the first stop at or after i; size when there is none.
    std::size_t Next (std::size_t i)
    {
        if (i >= limit)
            Mark (i);
        UInt64 word;
        std::memcpy (&word, bits + ((i - base) >> 3), sizeof (word));
        word >>= (i & 7);
        if (word != 0)
            return i + std::size_t (__builtin_ctzll (word));
        return NextAfterWindow (i);
    }

private:
    static constexpr std::size_t Window = 16384;   // bytes of text marked at once

    // The bits read by Next for i covered 57 to 64 places; the search goes on past them.
    std::size_t NextAfterWindow (std::size_t i)
    {
        for (;;) {
            i = (i & ~std::size_t (7)) + 64;
            if (i >= size)
                return size;
            if (i >= limit)
                Mark (i);
            UInt64 word;
            std::memcpy (&word, bits + ((i - base) >> 3), sizeof (word));
            if (word != 0)
                return i + std::size_t (__builtin_ctzll (word));
        }
    }

    static bool IsStop (char c)
    {
        const unsigned char u = static_cast<unsigned char> (c);
        return u <= 0x1F || c == '"' || c == '\'' || c == '&' || c == '<';
    }

    // Marks the window from i (rounded down to 64 bytes). Next reads eight bytes of bits
    // from the place of i on, so i stays below limit, 64 places before the window's end,
    // unless the window reaches the end of the text, past which the bits are zero.
    void Mark (std::size_t i)
    {
        base = i & ~std::size_t (63);
        const std::size_t count = std::min (Window, size - base);
        limit = count == Window ? base + Window - 64 : std::size_t (-1);
        const char* p = text + base;
        static const ValueStopMarker markWhole = ValueStopMarkers ().front ();
        std::size_t k = markWhole (p, count, bits);
        std::memset (bits + k / 8, 0, sizeof (bits) - k / 8);
        for (; k < count; ++k)
            if (IsStop (p[k]))
                bits[k / 8] = UInt8 (bits[k / 8] | (1u << (k % 8)));
    }

    const char* const text;
    const std::size_t size;
    std::size_t base = 0;
    std::size_t limit = 0;   // Next marks a new window from here on
    UInt8 bits[Window / 8 + 8];
};
#endif

// The first byte from p that may end or change an attribute value: its quote, '&', '<' or a
// control character (of which only a few act); end when there is none.
inline const char* SkipValueText (const char* p, const char* const end, char quote)
{
#ifdef __SSE2__
    // Sixteen bytes at a time.
    const __m128i quotes = _mm_set1_epi8 (quote);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        const __m128i controls = _mm_cmpeq_epi8 (_mm_min_epu8 (bytes, _mm_set1_epi8 (0x1F)), bytes);
        const __m128i stops = _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (bytes, quotes), controls),
                                            _mm_or_si128 (_mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('&')), _mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('<'))));
        const unsigned mask = unsigned (_mm_movemask_epi8 (stops));
        if (mask != 0)
            return p + __builtin_ctz (mask);
        p += 16;
    }
#else
    (void) quote;
#endif
    while (p != end && (ClassOf (*p) & (ValueStop | ValueFix)) == 0)
        ++p;
    return p;
}

// The length of the named entity at p ("&lt;" and the others), 0 for anything else.
std::size_t NamedEntityLength (const char* p, const char* end, char& replacement)
{
    static constexpr struct {
        const char* text;
        std::size_t length;
        char replacement;
    } entities[] = { { "&lt;", 4, '<' }, { "&gt;", 4, '>' }, { "&amp;", 5, '&' }, { "&apos;", 6, '\'' }, { "&quot;", 6, '"' } };
    for (const auto& entity : entities)
        if (std::size_t (end - p) >= entity.length && std::memcmp (p, entity.text, entity.length) == 0) {
            replacement = entity.replacement;
            return entity.length;
        }
    return 0;
}

// Replaces the named entities (and in attribute values the white space characters, as
// pugixml's parse_wconv_attribute does), writing the result at into: the text itself, or
// room of its size elsewhere, since the text only shrinks.
std::string_view Unescape (std::string_view text, bool attribute, char* const into)
{
    char* out = into;
    const char* p = text.data ();
    const char* const end = p + text.size ();
    while (p != end) {
        char c = *p;
        if (c == '&') {
            char replacement = 0;
            p += NamedEntityLength (p, end, replacement);
            *out++ = replacement;
            continue;
        }
        if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
            // As pugixml converts them: "\r\n" is one line break, one space.
            if (c == '\r' && p + 1 != end && p[1] == '\n')
                ++p;
            c = ' ';
        }
        *out++ = c;
        ++p;
    }
    return std::string_view (into, std::size_t (out - into));
}

}  // namespace

std::vector<ValueStopMarker> ValueStopMarkers ()
{
    std::vector<ValueStopMarker> markers;
#ifdef MIREL_SCAN_AVX
    __builtin_cpu_init ();   // this may run among the static constructors, before the library's own
    if (__builtin_cpu_supports ("avx512bw"))
        markers.push_back (MarkValueStopsAVX512);
    if (__builtin_cpu_supports ("avx2"))
        markers.push_back (MarkValueStopsAVX2);
#endif
    return markers;
}

namespace {
std::atomic<bool> marking { !ValueStopMarkers ().empty () };
}

void UseValueStopMarkers (bool use)
{
    marking.store (use && !ValueStopMarkers ().empty (), std::memory_order_relaxed);
}

void Document::Clear ()
{
    elements.clear ();
    attributes.clear ();
    fixups.clear ();
    joined.clear ();
    parsed.reset ();
    buffer = std::string ();
    unescaped = std::string ();
    scanned = false;
    Publish ();
}

void Document::Publish ()
{
    elementData = elements.data ();
    attributeData = attributes.data ();
}

pugi::xml_parse_result Document::Parse (std::string&& text, unsigned int pugiOptions)
{
    Clear ();
    buffer = std::move (text);
    return ParseText (buffer, true, pugiOptions);
}

pugi::xml_parse_result Document::ParseBorrowed (std::string_view text, unsigned int pugiOptions)
{
    Clear ();
    return ParseText (text, false, pugiOptions);
}

pugi::xml_parse_result Document::ParseText (std::string_view text, bool owned, unsigned int pugiOptions)
{
    if (!alwaysPugixml && Scan (text)) {
        const auto piece = [this] (const Fixup& fixup) -> std::string_view& {
            return fixup.attribute ? attributes[fixup.index].value : elements[fixup.index].text;
        };
        // Escapes are undone in place in a text of the document's own; a borrowed text stays
        // as it is, the pieces undone into room made once for them all.
        char* into = nullptr;
        if (!owned && !fixups.empty ()) {
            std::size_t room = 0;
            for (const Fixup& fixup : fixups)
                room += piece (fixup).size ();
            unescaped.resize (room);
            into = unescaped.data ();
        }
        for (const Fixup& fixup : fixups) {
            std::string_view& undone = piece (fixup);
            undone = Unescape (undone, fixup.attribute, owned ? const_cast<char*> (undone.data ()) : into);
            if (!owned)
                into += undone.size ();
        }
        fixups.clear ();
        Publish ();
        scanned = true;
        pugi::xml_parse_result ok;
        ok.status = pugi::status_ok;
        ok.offset = 0;
        return ok;
    }
    // The scan left the text as it was; pugixml parses a copy of a borrowed one in place.
    elements.clear ();
    attributes.clear ();
    fixups.clear ();
    if (!owned)
        buffer.assign (text);
    const pugi::xml_parse_result result = parsed.load_buffer_inplace (buffer.data (), buffer.size (), pugiOptions, pugi::encoding_utf8);
    if (!result) {
        Clear ();
        return result;
    }
    TakeOver (parsed);
    Publish ();
    return result;
}

// False for anything the scan leaves to pugixml, the text then unchanged.
bool Document::Scan (std::string_view text)
{
    const char* const start = text.data ();
    const char* p = start;
    const char* const end = p + text.size ();
    // A document the scan takes ends in a tag's '>' and white space at most. That '>'
    // bounds every run of name characters or white space inside a tag: the loops over
    // them test no end.
    const char* last = end;
    while (last != start && IsSpace (last[-1]))
        --last;
    if (last == start || last[-1] != '>')
        return false;
    open.clear ();
    lastChild.clear ();
#ifdef MIREL_SCAN_AVX
    ValueStops stops (start, text.size ());
    const bool marked = marking.load (std::memory_order_relaxed);
#endif
    // About what documents as written hold at most: an element or an attribute in 24 bytes
    // (a project file has an attribute in about 27, so its table is never grown and copied);
    // pages reserved and not used are never touched. Bounded, so that a document of one long
    // text reserves little.
    elements.reserve (std::min<std::size_t> (text.size () / 24 + 16, 1u << 18));
    attributes.reserve (std::min<std::size_t> (text.size () / 24 + 16, 1u << 18));
    elements.push_back (Element {});
    UInt32 elementCount = 1;   // kept apart: cheaper than the vector's size
    open.push_back (0);
    lastChild.push_back (None);

    // The declaration, as the output channel writes it, is skipped as pugixml skips it.
    if (end - p >= 6 && std::memcmp (p, "<?xml", 5) == 0 && IsSpace (p[5])) {
        const char* close = p + 6;
        while (close + 1 < end && !(close[0] == '?' && close[1] == '>') && close[0] != '\0')
            ++close;
        if (close + 1 >= end || close[0] != '?')
            return false;
        p = close + 2;
    }

    while (p != end) {
        // Text up to the next tag.
        const char* const textBegin = p;
        bool escaped = false;
        bool blank = true;
        for (;;) {
            // Runs of plain text, then what stops them.
            UInt8 classes = Space;
            bool stopped = false;
#ifdef __SSE2__
            // Sixteen bytes at a time up to the first that stops the run.
            while (end - p >= 16) {
                const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
                const __m128i stops = _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('<')), _mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('&'))),
                                                    _mm_cmpeq_epi8 (bytes, _mm_setzero_si128 ()));
                const __m128i spaces =
                    _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (bytes, _mm_set1_epi8 (' ')), _mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('\n'))),
                                  _mm_or_si128 (_mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('\t')), _mm_cmpeq_epi8 (bytes, _mm_set1_epi8 ('\r'))));
                const unsigned stopMask = unsigned (_mm_movemask_epi8 (stops));
                const unsigned spaceMask = unsigned (_mm_movemask_epi8 (spaces));
                if (stopMask != 0) {
                    const unsigned before = (stopMask & (0u - stopMask)) - 1u;   // the bytes ahead of the stop
                    if ((spaceMask & before) != before)
                        classes = 0;
                    p += __builtin_ctz (stopMask);
                    stopped = true;
                    break;
                }
                if (spaceMask != 0xFFFFu)
                    classes = 0;
                p += 16;
            }
#endif
            if (!stopped) {
                // Four bytes at a time while none of them stops the run.
                while (end - p >= 4) {
                    const UInt8 k0 = ClassOf (p[0]), k1 = ClassOf (p[1]), k2 = ClassOf (p[2]), k3 = ClassOf (p[3]);
                    if (((k0 | k1 | k2 | k3) & TextStop) != 0)
                        break;
                    classes &= UInt8 (k0 & k1 & k2 & k3);
                    p += 4;
                }
                while (p != end && (ClassOf (*p) & TextStop) == 0)
                    classes &= ClassOf (*p++);
            }
            if ((classes & Space) == 0)
                blank = false;
            if (p == end || *p == '<')
                break;
            if (*p == '\0')
                return false;
            char replacement = 0;
            const std::size_t length = NamedEntityLength (p, end, replacement);
            if (length == 0)
                return false;
            escaped = true;
            blank = false;
            p += length;
        }
        if (p != textBegin) {
            const UInt32 parent = open.back ();
            if (!blank) {
                elements[parent].hasText = true;
                elements[parent].textFirst = elements[parent].textFirst || elements[parent].firstChild == None;
            }
            if (parent == 0) {
                if (!blank)
                    return false;
            } else if (elements[parent].firstChild == None && elements[parent].text.empty ()) {
                // Text after a child element is of no value to a reader (values hold no
                // elements), so only the first piece is kept.
                elements[parent].text = std::string_view (textBegin, std::size_t (p - textBegin));
                if (escaped)
                    fixups.push_back (Fixup { parent, false });
            } else if (elements[parent].firstChild == None) {
                return false;   // a second piece of text cannot be: a tag came between
            }
        }
        if (p == end)
            break;
        ++p;   // '<'
        if (p == end)
            return false;
        if (*p == '/') {
            // An end tag: the name of the innermost element, white space, '>'.
            ++p;
            if (open.size () < 2)
                return false;
            const std::string_view name = elements[open.back ()].name;
            if (!StartsWithName (p, end, name) || std::size_t (end - p) <= name.size ())
                return false;
            p += name.size ();
            if (*p != '>') {
                if (IsNameChar (*p))
                    return false;
                p = SkipSpaces (p);
                if (*p != '>')
                    return false;
            }
            ++p;
            open.pop_back ();
            lastChild.pop_back ();
            continue;
        }
        if (!IsNameStart (*p))
            return false;
        const UInt32 tagOffset = UInt32 (p - 1 - start);
        const char* const nameBegin = p;
        p = SkipNameChars (p);
        const UInt32 index = elementCount;
        const std::string_view elementName (nameBegin, std::size_t (p - nameBegin));
        const UInt32 firstAttribute = UInt32 (attributes.size ());
        bool closed = false;
        // Here p is after the name or after a value's closing quote, never past the last
        // '>' of the text.
        for (;;) {
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == ' ' && IsNameStart (p[1])) {
                ++p;   // one space before the next name, as written
            } else {
                const char* const spaceBegin = p;
                p = SkipSpaces (p);
                if (*p == '>') {
                    ++p;
                    break;
                }
                if (*p == '/') {
                    if (p[1] != '>')
                        return false;
                    p += 2;
                    closed = true;
                    break;
                }
                if (p == spaceBegin || !IsNameStart (*p))
                    return false;
            }
            const char* const attributeBegin = p;
            p = SkipNameChars (p);
            const std::string_view attributeName (attributeBegin, std::size_t (p - attributeBegin));
            if (*p != '=') {
                p = SkipSpaces (p);
                if (*p != '=')
                    return false;
            }
            ++p;
            if (*p != '"' && *p != '\'') {
                p = SkipSpaces (p);
                if (*p != '"' && *p != '\'')
                    return false;
            }
            const char quote = *p++;
            const char* const valueBegin = p;
            bool fix = false;
            for (;;) {
#ifdef MIREL_SCAN_AVX
                if (marked)
                    p = start + stops.Next (std::size_t (p - start));
                else
#endif
                    p = SkipValueText (p, end, quote);
                if (p == end)
                    return false;
                const char c = *p;
                if (c == quote)
                    break;
                if (c == '&') {
                    char replacement = 0;
                    const std::size_t length = NamedEntityLength (p, end, replacement);
                    if (length == 0)
                        return false;
                    fix = true;
                    p += length;
                } else if (c == '<' || c == '\0') {
                    return false;
                } else {
                    // A line break or tab, changed as pugixml changes them; the other quote
                    // or another control character, kept.
                    fix = fix || c == '\t' || c == '\n' || c == '\r';
                    ++p;
                }
            }
            if (fix)
                fixups.push_back (Fixup { UInt32 (attributes.size ()), true });
            attributes.push_back (Attribute { attributeName, std::string_view (valueBegin, std::size_t (p - valueBegin)) });
            ++p;   // the closing quote
        }
        Element& element = elements.emplace_back ();
        ++elementCount;
        element.name = elementName;
        element.firstAttribute = firstAttribute;
        element.attributeCount = UInt32 (attributes.size ()) - firstAttribute;
        element.offset = tagOffset;
        // Linked in as the last child of the innermost open element.
        const UInt32 parent = open.back ();
        if (lastChild.back () == None)
            elements[parent].firstChild = index;
        else
            elements[lastChild.back ()].nextSibling = index;
        lastChild.back () = index;
        if (!closed) {
            open.push_back (index);
            lastChild.push_back (None);
        }
    }
    // Every element closed, and at least one.
    return open.size () == 1 && elements[0].firstChild != None;
}

// pugixml's tree as elements: the text of an element is its own value (the embedded first
// text) and the text and CDATA of its children, as the channel joins them.
void Document::TakeOver (const pugi::xml_document& document)
{
    struct Pending {
        pugi::xml_node node;
        UInt32 index;
    };
    std::vector<Pending> pending;
    elements.push_back (Element {});
    pending.push_back (Pending { document, 0 });
    while (!pending.empty ()) {
        const Pending current = pending.back ();
        pending.pop_back ();
        UInt32 previous = None;
        bool hasElements = false;
        std::string text = current.node.value ();
        bool pieces = false;
        bool hasText = !IsBlank (text);
        bool textFirst = hasText;
        for (pugi::xml_node child = current.node.first_child (); child; child = child.next_sibling ()) {
            const pugi::xml_node_type type = child.type ();
            if (type == pugi::node_pcdata || type == pugi::node_cdata) {
                text += child.value ();
                pieces = true;
                hasText = hasText || type == pugi::node_cdata || !IsBlank (child.value ());
                textFirst = textFirst || (!hasElements && hasText);
                continue;
            }
            if (type != pugi::node_element)
                continue;
            hasElements = true;
            const UInt32 index = UInt32 (elements.size ());
            Element element;
            element.name = child.name ();
            element.firstAttribute = UInt32 (attributes.size ());
            for (pugi::xml_attribute attribute = child.first_attribute (); attribute; attribute = attribute.next_attribute ())
                attributes.push_back (Attribute { attribute.name (), attribute.value () });
            element.attributeCount = UInt32 (attributes.size ()) - element.firstAttribute;
            element.offset = UInt32 (child.offset_debug () > 0 ? child.offset_debug () - 1 : 0);
            elements.push_back (element);
            if (previous == None)
                elements[current.index].firstChild = index;
            else
                elements[previous].nextSibling = index;
            previous = index;
            pending.push_back (Pending { child, index });
        }
        elements[current.index].hasText = hasText;
        elements[current.index].textFirst = textFirst;
        if (current.index != 0 && !hasElements) {
            if (pieces) {
                joined.push_back (std::move (text));
                elements[current.index].text = joined.back ();
            } else {
                elements[current.index].text = current.node.value ();
            }
        }
    }
}

}  // namespace Tavi::XMLChannelTree
