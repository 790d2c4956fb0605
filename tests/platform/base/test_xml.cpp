/*
 * Tests XMLOChannel and XMLIChannel by round trip, by comparison with pugixml and by misuse. For
 * writing, BesideTree sends the same calls to a channel and to a pugixml tree and compares the two
 * texts. For reading, DescribeDocument turns what a channel reads into one string, so that the
 * channel's own scan, the scan of borrowed text and pugixml can be compared on good, bad and cut
 * documents. Other tests fix the rules of reading: order, no consumption on failure, unchanged
 * outputs and error codes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "base/Assertions.hpp"
#include "base/Numbers.hpp"
#include "base/XMLChannel.hpp"
#include "base/XMLChannelTree.hpp"

#include <pugixml.hpp>
#include <sstream>

using namespace Tavi;

namespace {

// Writes one element with every kind of named value.
void WriteSample (XMLOChannel& oc)
{
    // XMLTag opens the element here and closes it when it goes out of scope, so the writes below
    // become its children.
    XMLTag tag (oc, "Sample");
    tag.AddAttribute ("kind", "test");
    oc.WriteVersion (ClassVersion (3, 1));
    oc.Write ("Text", UniString ("  Straße <&> \"quoted\" 'x'\r\n\tend  "));
    oc.Write ("Blank", UniString ("   "));
    oc.Write ("Control", UniString ("bell\x07 tab\t"));
    oc.Write ("Empty", UniString ());
    oc.Write ("Narrow", "plain");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus would be
    // applied to it only afterwards.
    oc.Write ("I32", Int32 (-2147483647 - 1));
    oc.Write ("U32", UInt32 (4294967295u));
    // One beyond 2^53 in size, so a detour through double would change the last digit.
    oc.Write ("I64", Int64 (-9007199254740993LL));
    oc.Write ("U64", UInt64 (18446744073709551615ULL));
    // The sum is 0.30000000000000004, which needs all its 17 digits to read back as the same
    // double.
    oc.Write ("Real", 0.1 + 0.2);
    oc.Write ("Tiny", 5e-324);
    oc.Write ("Yes", true);
    oc.Write ("No", false);
    oc.Write ("Id", Guid ("{94c52a09-4458-421b-8a45-6464389e4561}"));
    // Declared after tag and therefore destroyed before it, so Inner closes first and the nesting
    // is right.
    XMLTag inner (oc, "Inner");
    oc.Write ("Depth", Int32 (2));
}

}  // namespace

TEST (XMLChannel, RoundTripsEveryValueKindExactly)
{
    XMLOChannel oc;
    WriteSample (oc);
    EXPECT_EQ (oc.GetOpenElementCount (), 0u);   // scoped tags closed both elements

    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText (oc.ToString ()), NoError) << ic.GetErrorText ();
    XMLITag tag (ic, "Sample");
    ASSERT_EQ (tag.GetStatus (), NoError);
    UniString kind;
    EXPECT_EQ (ic.ReadAttribute ("kind", kind), NoError);
    EXPECT_EQ (kind, "test");

    ClassVersion version;
    // empty starts with text, so the read has to clear it. For the same reason yes and no start at
    // the opposite of what was written.
    UniString text, blank, empty ("not touched"), narrow;
    Int32 i32 = 0;
    UInt32 u32 = 0;
    Int64 i64 = 0;
    UInt64 u64 = 0;
    double real = 0, tiny = 0;
    bool yes = false, no = true;
    Guid id;
    // Reads follow the order of the writes, since the channel looks at the next element only and
    // answers ErrNotFound for another name.
    EXPECT_EQ (ic.ReadVersion (version), NoError);
    EXPECT_EQ (ic.Read ("Text", text), NoError);
    EXPECT_EQ (ic.Read ("Blank", blank), NoError);
    UniString control;
    EXPECT_EQ (ic.Read ("Control", control), NoError);
    EXPECT_EQ (control, "bell\x07 tab\t");
    EXPECT_EQ (ic.Read ("Empty", empty), NoError);
    EXPECT_EQ (ic.Read ("Narrow", narrow), NoError);
    EXPECT_EQ (ic.Read ("I32", i32), NoError);
    EXPECT_EQ (ic.Read ("U32", u32), NoError);
    EXPECT_EQ (ic.Read ("I64", i64), NoError);
    EXPECT_EQ (ic.Read ("U64", u64), NoError);
    EXPECT_EQ (ic.Read ("Real", real), NoError);
    EXPECT_EQ (ic.Read ("Tiny", tiny), NoError);
    EXPECT_EQ (ic.Read ("Yes", yes), NoError);
    EXPECT_EQ (ic.Read ("No", no), NoError);
    EXPECT_EQ (ic.Read ("Id", id), NoError);

    EXPECT_EQ (version, ClassVersion (3, 1));
    EXPECT_EQ (text, "  Straße <&> \"quoted\" 'x'\r\n\tend  ");
    EXPECT_EQ (blank, "   ");
    EXPECT_EQ (empty, "");
    EXPECT_EQ (narrow, "plain");
    EXPECT_EQ (i32, std::numeric_limits<Int32>::min ());
    EXPECT_EQ (u32, 4294967295u);
    EXPECT_EQ (i64, -9007199254740993LL);
    EXPECT_EQ (u64, 18446744073709551615ULL);
    EXPECT_EQ (real, 0.1 + 0.2);   // bit-exact, not just close
    EXPECT_EQ (tiny, 5e-324);
    EXPECT_TRUE (yes);
    EXPECT_FALSE (no);
    // The digits were given in lower case when written and in upper case here, so Guids compare by
    // value.
    EXPECT_EQ (id, Guid ("{94C52A09-4458-421B-8A45-6464389E4561}"));

    // Inner can be entered only now that the siblings before it have been read.
    XMLITag inner (ic, "Inner");
    Int32 depth = 0;
    EXPECT_EQ (ic.Read ("Depth", depth), NoError);
    EXPECT_EQ (depth, 2);
}

TEST (XMLChannel, WritesReadableElementsInOrder)
{
    XMLOChannel oc;
    {
        // The inner block closes the element before the text is taken.
        XMLTag tag (oc, "NamedExpression");
        oc.WriteVersion (ClassVersion (1, 0));
        oc.Write ("Name", UniString ("Walls"));
        oc.Write ("Size", UInt32 (0));
    }
    EXPECT_EQ (oc.ToString (),
               "<NamedExpression>\n"
               "  <ClassVersion Major=\"1\" Minor=\"0\" />\n"
               "  <Name>Walls</Name>\n"
               "  <Size>0</Size>\n"
               "</NamedExpression>\n");
}

namespace {

// The channel beside a pugixml tree built from the same calls, as the channel once built it.
// With fixedNames, elements and attributes go through the calls for names fixed in the program.
struct BesideTree {
    explicit BesideTree (bool fixedNames) : fixedNames (fixedNames) {}

    bool fixedNames;
    XMLOChannel oc;
    pugi::xml_document document;
    // The nodes of the elements still open, innermost last. It has to move in step with the
    // channel's own nesting, so Start and End change both.
    std::vector<pugi::xml_node> open;

    // With nothing open the document itself is the parent, which allows several top-level
    // elements.
    pugi::xml_node Current () { return open.empty () ? pugi::xml_node (document) : open.back (); }
    void Start (XMLName name)
    {
        EXPECT_EQ (fixedNames ? oc.Start (name) : oc.StartElement (name.Get ()), NoError);
        open.push_back (Current ().append_child (name.Get ().data ()));
    }
    // The call for fixed names closes the innermost element without naming it; the other one
    // checks the name it is given.
    void End (XMLName name)
    {
        EXPECT_EQ (fixedNames ? oc.EndElement () : oc.EndElement (name.Get ()), NoError);
        open.pop_back ();
    }
    void Attribute (XMLName name, const std::string& value)
    {
        EXPECT_EQ (fixedNames ? oc.AttributeText (name, value) : oc.WriteAttribute (name.Get (), UniString (value)), NoError);
        // Looks for the attribute first, so that a repeated name replaces the value in its old
        // place, as is expected of the channel.
        pugi::xml_attribute attribute = open.back ().attribute (name.Get ().data ());
        if (!attribute)
            attribute = open.back ().append_attribute (name.Get ().data ());
        // pugixml takes a C string and stops at a NUL, so the channel is expected to end the value
        // there as well.
        attribute.set_value (value.c_str ());
    }
    void Value (const char* name, const std::string& value)
    {
        oc.Write (name, UniString (value));
        pugi::xml_node node = Current ().append_child (name);
        // An empty value gets no text node, so pugixml saves the element as a single empty tag.
        if (!value.empty ())
            node.append_child (pugi::node_pcdata).set_value (value.c_str ());
    }
    void Version (ClassVersion version)
    {
        oc.WriteVersion (version);
        pugi::xml_node node = Current ().append_child ("ClassVersion");
        node.append_attribute ("Major").set_value (unsigned (version.major));
        node.append_attribute ("Minor").set_value (unsigned (version.minor));
    }
    std::string Saved () const
    {
        std::ostringstream out;
        // Two spaces of indent and no declaration, matching what the channel's ToString gives when
        // no declaration was written.
        document.save (out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
        return out.str ();
    }
};

}  // namespace

// Each text is used as attribute value and as element text, in elements that are empty, have
// attributes only or have children. The literal for Straße is split so that the hex escape does
// not take in the e, and the one with a leading NUL gives its length, as it would be empty
// otherwise.
TEST (XMLChannel, WritesTheTextAPugixmlSaveOfTheSameTreeGives)
{
    // Every character class the escaping treats apart, in texts and attribute values.
    const std::string tricky[] = {
        "", " ", "  padded  ", "a & b", "<tag>", "x > y", "say \"hi\"", "it's", "tab\there", "line\nbreak", "cr\r\nlf",
        "bell\x07", "\x01\x1F", "Stra\xC3\x9F" "e", "nul\0cut", std::string ("\0lead", 5), "]]>", "&amp;",
    };
    for (const bool fixedNames : { false, true })
        for (const std::string& value : tricky) {
            BesideTree w (fixedNames);
            w.Start ("Set");
            w.Attribute ("Name", value);
            w.Version (ClassVersion (1, 2));
            w.Value ("Text", value);
            w.Start ("Empty");
            w.End ("Empty");
            w.Start ("Only");
            w.Attribute ("Note", value);
            w.End ("Only");
            w.Start ("Nested");
            w.Value ("Inner", value);
            // Attributes after children go into the start tag; one given twice keeps the last.
            w.Attribute ("Late", value);
            // Set has a Name too, but this one belongs to Nested, the innermost open element; the
            // second call replaces the first.
            w.Attribute ("Name", "first");
            w.Attribute ("Name", value);
            w.Value ("After", "x");
            w.Attribute ("Late", "second");
            // Nested and Set are still open here. pugixml saves its tree with closed elements, so
            // ToString must supply the missing end tags without closing anything in the channel,
            // which goes on writing below.
            EXPECT_EQ (w.oc.ToString (), w.Saved ()) << "with elements open, value \"" << value << "\", fixed names " << fixedNames;
            w.End ("Nested");
            // Set got its Name long before its children, so the value has to be exchanged inside
            // text that is already written, for one of another length in nearly every case.
            w.Attribute ("Name", "changed");
            w.End ("Set");
            w.Value ("Second", value);   // a second top-level element
            EXPECT_EQ (w.oc.ToString (), w.Saved ()) << "value \"" << value << "\", fixed names " << fixedNames;
        }
}

TEST (XMLChannel, LargeDocumentIsWrittenAsPugixmlSavesIt)
{
    // Far more than the output grows by at a time, so pieces straddle each growth.
    for (const bool fixedNames : { false, true }) {
        BesideTree w (fixedNames);
        w.Start ("Rows");
        for (int i = 0; i < 4000; ++i) {
            w.Start ("Row");
            // Lengths run from 0 to 60 here and from 0 to 36 below. As 61 and 37 share no factor,
            // the pairs of lengths keep changing from row to row.
            w.Attribute ("text", std::string (std::size_t (i % 61), 'a') + (i % 3 == 0 ? "<&>\"" : ""));
            w.Value ("Value", std::string (std::size_t (i % 37), 'b') + (i % 5 == 0 ? "&" : ""));
            w.End ("Row");
        }
        w.End ("Rows");
        const std::string saved = w.Saved ();
        // Makes sure that the document really is large, since a shorter one would no longer test
        // the growth.
        ASSERT_GT (saved.size (), 300000u);
        EXPECT_EQ (w.oc.ToString (), saved);
        // Taking the text empties the channel, as the next line confirms.
        EXPECT_EQ (w.oc.TakeString (), saved);
        EXPECT_EQ (w.oc.ToString (), "");
    }
}

TEST (XMLChannel, FormattedAttributesMatchTheirTextForm)
{
    const Int64 integers[] = { 0, -1, 7, 1234567890123LL, std::numeric_limits<Int64>::min (), std::numeric_limits<Int64>::max () };
    const double reals[] = { 0.0, -0.0, 0.1 + 0.2, -2.5, 1e300, 5e-324, 123456.789 };
    const Guid guids[] = { Guid (), Guid ("{94c52a09-4458-421b-8a45-6464389e4561}"), Guid ("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
                           Guid ("{00A0000B-0C00-D000-0E0F-102030405060}") };
    // Each value on its own, given twice (the second replaces the first) and after a child
    // (into the start tag written already), as text and formatted by the channel.
    const auto write = [] (bool formatted, auto value) {
        XMLOChannel oc;
        // Writes one attribute, either converted to text here and passed on as text, or through
        // the typed call. Both must give the same bytes, so the text branch is the reference.
        const auto set = [&] (XMLName name, auto v) {
            if (!formatted) {
                char buffer[64];
                std::string text;
                // if constexpr leaves out the branches for other types, which would not compile
                // for v.
                if constexpr (std::is_same_v<decltype (v), Guid>)
                    text = v.ToString ();
                else if constexpr (std::is_same_v<decltype (v), double>)
                    text = std::string (buffer, FormatShortest (v, buffer));
                else
                    text = std::to_string (v);
                EXPECT_EQ (oc.WriteAttributeText (name.Get (), text), NoError);
            } else if constexpr (std::is_same_v<decltype (v), Guid>) {
                EXPECT_EQ (oc.AttributeGuid (name, v), NoError);
            } else if constexpr (std::is_same_v<decltype (v), double>) {
                EXPECT_EQ (oc.AttributeReal (name, v), NoError);
            } else {
                EXPECT_EQ (oc.AttributeInt (name, v), NoError);
            }
        };
        oc.Start ("E");
        set ("a", value);
        set ("b", value);
        set ("b", value);
        // The child ends the start tag of E. The attribute c that follows must go into that tag,
        // and the repeated a must replace the value in it.
        oc.Write ("Child", Int32 (1));
        set ("c", value);
        set ("a", value);
        oc.EndElement ();
        return oc.TakeString ();
    };
    for (const Int64 value : integers)
        EXPECT_EQ (write (true, value), write (false, value)) << value;
    for (const double value : reals)
        EXPECT_EQ (write (true, value), write (false, value)) << value;
    for (const Guid& value : guids)
        EXPECT_EQ (write (true, value), write (false, value)) << value.ToString ();
    // Every digit in every place.
    UInt64 state = 12345;
    // Returns the upper half of the state, whose bits vary better than the low ones; the fixed
    // start makes each run the same.
    const auto next = [&] { return UInt32 ((state = state * 6364136223846793005u + 1442695040888963407u) >> 32); };
    for (int i = 0; i < 2000; ++i) {
        const UInt32 a = next (), b = next (), c = next ();
        // Three draws are cut and shifted into the eleven fields of a Guid, some bits being used
        // twice. Only the spread of digits matters here, not randomness.
        const Guid value (a, UInt16 (b), UInt16 (b >> 16),
                          { UInt8 (c), UInt8 (c >> 8), UInt8 (c >> 16), UInt8 (c >> 24), UInt8 (a), UInt8 (a >> 8), UInt8 (b >> 3), UInt8 (c >> 5) });
        ASSERT_EQ (write (true, value), write (false, value)) << value.ToString ();
    }
    // A fixed text beside the comparisons, since both ways could share a mistake. It shows zeros
    // kept at the front of a field and the order a, b, c, so replacing a did not move it.
    EXPECT_EQ (write (true, guids[3]), "<E a=\"{00A0000B-0C00-D000-0E0F-102030405060}\" b=\"{00A0000B-0C00-D000-0E0F-102030405060}\" "
                                      "c=\"{00A0000B-0C00-D000-0E0F-102030405060}\">\n  <Child>1</Child>\n</E>\n");
}

TEST (XMLChannel, DeclarationComesFirstOnly)
{
    CapturingAssertionReporter reports;
    XMLOChannel oc;
    EXPECT_EQ (oc.WriteDeclaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), NoError);
    // The channel holds a declaration already, so a second one is refused and the first stays.
    EXPECT_EQ (oc.WriteDeclaration ("<?xml version=\"1.0\"?>"), ErrParam);
    oc.Start ("Root");
    // Root is still open, yet the text is the same as after EndElement.
    EXPECT_EQ (oc.ToString (), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root />\n");
    oc.EndElement ();
    EXPECT_EQ (oc.TakeString (), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root />\n");
    // Taken, the channel starts over.
    EXPECT_EQ (oc.WriteDeclaration ("<?xml version=\"1.0\"?>"), NoError);
    // A declaration alone can be taken, and the channel is again empty for the next part.
    EXPECT_EQ (oc.TakeString (), "<?xml version=\"1.0\"?>\n");
    oc.Start ("Root");
    EXPECT_EQ (oc.WriteDeclaration ("<?xml version=\"1.0\"?>"), ErrParam);
    // The two refused declarations are the two reports.
    EXPECT_EQ (reports.GetCount (), 2u);
}

TEST (XMLChannel, ReadsAreSequentialAndFailWithoutConsuming)
{
    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText ("<A><First>1</First><Second>x</Second><Third>2</Third></A>"), NoError);
    XMLITag tag (ic, "A");
    // A value no element holds, so that an output written by a failed read would show.
    Int32 value = 42;
    // Wrong name: nothing is taken, the output is unchanged.
    EXPECT_EQ (ic.Read ("Second", value), ErrNotFound);
    EXPECT_EQ (value, 42);
    EXPECT_EQ (ic.GetNextElementName (), "First");
    EXPECT_EQ (ic.Read ("First", value), NoError);
    EXPECT_EQ (value, 1);
    // Not a number: ErrBadFormat, still not consumed; it can be read as text.
    EXPECT_EQ (ic.Read ("Second", value), ErrBadFormat);
    EXPECT_EQ (value, 1);
    // ReadText gives a view in place of a string and follows the same rules: a wrong name neither
    // consumes nor changes it.
    std::string_view view = "kept";
    EXPECT_EQ (ic.ReadText ("Third", view), ErrNotFound);
    EXPECT_EQ (view, "kept");
    UniString text;
    EXPECT_EQ (ic.Read ("Second", text), NoError);
    EXPECT_EQ (text, "x");
    EXPECT_EQ (ic.ReadText ("Third", view), NoError);
    EXPECT_EQ (view, "2");
    // Unread children are skipped by the end of the element; nothing follows it.
    EXPECT_EQ (tag.End (), NoError);
    // Both ways of asking agree that the top level has nothing more: an empty name and
    // ErrNotFound.
    EXPECT_EQ (ic.GetNextElementName (), "");
    EXPECT_EQ (ic.Read ("Third", value), ErrNotFound);
}

TEST (XMLChannel, RejectsValuesThatDoNotParse)
{
    // kind picks the type that the text is read as. The table holds values just past a range, such
    // as 2147483648 for Int32, texts with characters left over, Guids with a wrong digit or a
    // missing brace, and elements where a value is expected.
    struct Case {
        const char* xml;
        const char* kind;
    } cases[] = {
        { "<V>2147483648</V>", "i32" },  { "<V>-1</V>", "u32" },      { "<V>12abc</V>", "i32" },
        { "<V></V>", "i32" },            { "<V>1.5</V>", "i64" },      { "<V>yes</V>", "bool" },
        { "<V>1</V>", "bool" },          { "<V>{1234}</V>", "guid" }, { "<V>1e999x</V>", "real" },
        { "<V><W>1</W></V>", "text" },   { "<V>0x10</V>", "u64" },     { "<V>1.25x</V>", "real" },
        { "<V>99999999999999999999</V>", "u64" }, { "<V>{00112233-4455-6677-8899-AABBCCDDEEFG}</V>", "guid" },
        { "<V>00112233-4455-6677-8899-AABBCCDDEEFF}</V>", "guid" }, { "<V><W/></V>", "view" },
    };
    const Guid kept ("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    for (const Case& c : cases) {
        XMLIChannel ic;
        ASSERT_EQ (ic.OpenText (c.xml), NoError);
        // A std::string, so that the comparisons below look at the characters and not at pointers.
        const std::string kind = c.kind;
        GSErrCode err = NoError;
        // In this line and those after it the output starts with a known value and must still hold
        // it after the refused read.
        if (kind == "i32") { Int32 v = 7; err = ic.Read ("V", v); EXPECT_EQ (v, 7) << c.xml; }
        if (kind == "u32") { UInt32 v = 7; err = ic.Read ("V", v); EXPECT_EQ (v, 7u) << c.xml; }
        if (kind == "i64") { Int64 v = 7; err = ic.Read ("V", v); EXPECT_EQ (v, 7) << c.xml; }
        if (kind == "u64") { UInt64 v = 7; err = ic.Read ("V", v); EXPECT_EQ (v, 7u) << c.xml; }
        if (kind == "real") { double v = 7; err = ic.Read ("V", v); EXPECT_EQ (v, 7.0) << c.xml; }
        if (kind == "bool") { bool v = true; err = ic.Read ("V", v); EXPECT_TRUE (v) << c.xml; }
        if (kind == "guid") { Guid v = kept; err = ic.Read ("V", v); EXPECT_EQ (v, kept) << c.xml; }
        if (kind == "text") { UniString v ("keep"); err = ic.Read ("V", v); EXPECT_EQ (v, "keep") << c.xml; }
        if (kind == "view") { std::string_view v ("keep"); err = ic.ReadText ("V", v); EXPECT_EQ (v, "keep") << c.xml; }
        EXPECT_EQ (err, ErrBadFormat) << c.xml;
    }
}

TEST (XMLChannel, MalformedDocumentIsRejectedAndLeavesTheChannelEmpty)
{
    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText ("<A><B>1</B></A>"), NoError);
    // An empty text and a text without an element count as malformed too, and so does an end tag
    // with nothing open.
    for (const char* bad : { "<A><B>1</A>", "<A", "<A x=1/>", "", "just text", "<A></A></A>" }) {
        EXPECT_EQ (ic.OpenText (bad), ErrBadFormat) << bad;
        EXPECT_FALSE (ic.GetErrorText ().empty ()) << bad;
        // The previous document is gone: a failed open yields no data at all.
        EXPECT_EQ (ic.StartElement ("A"), ErrBadFormat) << bad;
        // Later calls answer with the code of the failed open, so a caller that looks at the
        // status only at the end still sees the cause.
        EXPECT_EQ (ic.EndElement ("A"), ErrBadFormat) << bad;
    }
}

TEST (XMLChannel, MalformedDocumentGivesWhereAndWhyApart)
{
    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText ("<A>\n<B>1</C></A>"), ErrBadFormat);
    // The first line takes bytes 0 to 3, <B> takes 4 to 6, the 1 is byte 7 and </ takes 8 and 9.
    // The name that does not match starts at 10.
    EXPECT_EQ (ic.GetErrorOffset (), 10u);
    EXPECT_FALSE (ic.GetErrorDescription ().empty ());
    EXPECT_EQ (ic.GetErrorText (), "offset 10: " + ic.GetErrorDescription ());
    ASSERT_EQ (ic.OpenText ("<A/>"), NoError);
    // A successful open clears the error of the one before.
    EXPECT_EQ (ic.GetErrorOffset (), 0u);
    EXPECT_TRUE (ic.GetErrorDescription ().empty ());
}

// One element of a document read as a document of its own: its siblings stay out of reach.
TEST (XMLChannel, ReadsOneElementOfAnotherChannelsDocument)
{
    XMLIChannel outer;
    ASSERT_EQ (outer.OpenText ("<Root><Set><V>1</V><W>2</W></Set><Set><V>3</V></Set></Root>"), NoError);
    // The document view stands above the top-level elements: its first child is Root, and the
    // first child of that is the first Set.
    const XMLElementView first = outer.GetDocument ().GetFirstChild ().GetFirstChild ();
    for (const XMLElementView set : { first, first.GetNextSibling () }) {
        XMLIChannel ic;
        ASSERT_EQ (ic.OpenElement (set), NoError);
        EXPECT_EQ (ic.GetNextElementName (), "Set");
        EXPECT_EQ (ic.StartElement ("Set"), NoError);
        Int32 v = 0;
        EXPECT_EQ (ic.Read ("V", v), NoError);
        // Views can be compared, which tells here whether the first or the second Set is being
        // read.
        EXPECT_EQ (v, set == first ? 1 : 3);
        EXPECT_EQ (ic.EndElement ("Set"), NoError);
        // For the first Set a sibling does follow in the outer document, yet the channel must
        // report the end.
        EXPECT_EQ (ic.GetNextElementName (), "");
        EXPECT_EQ (ic.StartElement ("Set"), ErrNotFound);
        // The one element is closed already, so there is nothing left to end.
        EXPECT_EQ (ic.EndElement ("Set"), ErrNotFound);
    }
    XMLIChannel ic;
    // Neither an empty view nor the document view is an element, so both are refused, and the
    // channel keeps that code for later calls.
    EXPECT_EQ (ic.OpenElement (XMLElementView ()), ErrParam);
    EXPECT_EQ (ic.OpenElement (outer.GetDocument ()), ErrParam);
    EXPECT_EQ (ic.StartElement ("Root"), ErrParam);
}

TEST (XMLChannel, FailedStartKeepsNestingBalanced)
{
    XMLIChannel ic;
    ASSERT_EQ (ic.OpenText ("<Outer><Value>5</Value></Outer><Next>1</Next>"), NoError);
    {
        // The tag fails because Outer comes next. It still counts as a level for the reads inside
        // it and must give that level back at its end.
        XMLITag missing (ic, "Other");
        EXPECT_EQ (missing.GetStatus (), ErrNotFound);
        Int32 v = 0;
        // Inside a failed element every read fails with the element's code.
        EXPECT_EQ (ic.Read ("Value", v), ErrNotFound);
        EXPECT_EQ (missing.End (), ErrNotFound);
    }
    // Entered as if nothing had happened, which shows that the failed tag consumed nothing and
    // left no level behind.
    XMLITag outer (ic, "Outer");
    Int32 v = 0;
    EXPECT_EQ (ic.Read ("Value", v), NoError);
    EXPECT_EQ (v, 5);
}

TEST (XMLChannel, VersionRecordIsCheckedOnRead)
{
    // Refused are a number out of range, a missing attribute and one that is no number; the
    // version passed in must stay as it was.
    for (const char* bad : { "<ClassVersion Major=\"256\" Minor=\"0\"/>", "<ClassVersion Major=\"1\"/>",
                             "<ClassVersion Major=\"a\" Minor=\"0\"/>" }) {
        XMLIChannel ic;
        ASSERT_EQ (ic.OpenText (bad), NoError);
        ClassVersion version (9, 9);
        EXPECT_EQ (ic.ReadVersion (version), ErrBadFormat) << bad;
        EXPECT_EQ (version, ClassVersion (9, 9));
    }
}

TEST (XMLChannel, MisusedOutputIsReportedAsAssertion)
{
    CapturingAssertionReporter reports;
    XMLOChannel oc;
    // An XML name cannot start with a digit.
    EXPECT_EQ (oc.StartElement ("1bad"), ErrParam);
    EXPECT_EQ (oc.EndElement ("Nothing"), ErrParam);
    EXPECT_EQ (oc.StartElement ("Good"), NoError);
    // The refused end leaves Good open, so the matching end on the next line succeeds.
    EXPECT_EQ (oc.EndElement ("Other"), ErrParam);
    EXPECT_EQ (oc.EndElement ("Good"), NoError);
    // One report for each of the three refused calls and none for the two that succeeded.
    EXPECT_EQ (reports.GetCount (), 3u);
}

TEST (XMLChannel, DocumentIsWrittenToAndReadFromAFile)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path () / "mirel_xml_test";
    std::filesystem::create_directories (dir);
    const IO::Location file ((dir / "Walls (1).xml").string ());
    {
        XMLOChannel oc (file);
        // The document ties the output to the file: the file is complete once Close has returned,
        // and Close gives the error if there was one.
        XMLDocument document (oc);
        WriteSample (oc);
        EXPECT_EQ (document.Close (), NoError);
    }
    std::ifstream raw (file.ToString ());
    std::string firstLine;
    std::getline (raw, firstLine);
    // Only the start is compared. ToString gives no declaration for such a channel, whereas the
    // saved file begins with one.
    EXPECT_EQ (firstLine.rfind ("<?xml", 0), 0u);

    XMLIChannel ic (file);
    ASSERT_EQ (ic.GetStatus (), NoError) << ic.GetErrorText ();
    XMLITag tag (ic, "Sample");
    ClassVersion version;
    EXPECT_EQ (ic.ReadVersion (version), NoError);
    EXPECT_EQ (version, ClassVersion (3, 1));

    XMLIChannel missing (IO::Location ((dir / "missing.xml").string ()));
    EXPECT_EQ (missing.GetStatus (), ErrNotFound);
    XMLIChannel relative (IO::Location ("relative/file.xml"));
    // A relative path is not a legal location, so the code blames the parameter and not the file.
    EXPECT_EQ (relative.GetStatus (), ErrParam);

    XMLOChannel unwritable (IO::Location ((dir / "no-such-dir" / "x.xml").string ()));
    unwritable.Write ("A", Int32 (1));
    EXPECT_EQ (unwritable.Flush (), ErrIO);

    // A write that cannot be completed leaves what was there as it was, and no temporary.
    const std::filesystem::path occupied = dir / "occupied.xml";
    // A directory with a file in it stands where the target should go, so the new file cannot take
    // its place.
    std::filesystem::create_directory (occupied);
    std::ofstream (occupied / "inside.txt") << "kept";
    XMLOChannel overwrite (IO::Location (occupied.string ()));
    overwrite.Write ("New", Int32 (1));
    EXPECT_EQ (overwrite.Flush (), ErrIO);
    EXPECT_TRUE (std::filesystem::exists (occupied / "inside.txt"));
    for (const auto& entry : std::filesystem::directory_iterator (dir))
        EXPECT_EQ (entry.path ().string ().find (".partial"), std::string::npos) << entry.path ();

    // A declaration of the document's own is saved in place of the channel's.
    const IO::Location declaredFile ((dir / "declared.xml").string ());
    XMLOChannel declared (declaredFile);
    declared.WriteDeclaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    declared.Start ("A");
    declared.EndElement ();
    EXPECT_EQ (declared.Flush (), NoError);
    std::ostringstream saved;
    // The unnamed stream lives until the end of the statement, long enough for its buffer to be
    // copied whole.
    saved << std::ifstream (declaredFile.ToString ()).rdbuf ();
    EXPECT_EQ (saved.str (), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A />\n");
    std::filesystem::remove_all (dir);
}

namespace {

// Scan lets the channel choose its own scan where it can, Pugixml forces the parser, and Borrowed
// scans the caller's text where it lies, so that text has to outlive the reading.
enum class Opening { Scan, Pugixml, Borrowed };

// The choice of parser has to be made before the text is opened. It is set for each way, not just
// for Pugixml.
GSErrCode OpenAs (XMLIChannel& ic, std::string_view text, Opening opening)
{
    ic.ParseWithPugixmlOnly (opening == Opening::Pugixml);
    return opening == Opening::Borrowed ? ic.OpenBorrowedText (text) : ic.OpenText (text);
}

// Builds one string from what a channel gives for a text, or from its error code and message. Two
// ways of opening agree when their strings are equal, so whatever could differ has to be put into
// the string.
std::string DescribeDocument (std::string_view text, Opening opening)
{
    // Two walks: every element read as a value where it is one, then every element entered
    // with its attributes.
    std::string out;
    for (const bool asValues : { true, false }) {
        XMLIChannel ic;
        const GSErrCode err = OpenAs (ic, text, opening);
        if (err != NoError)
            return "error " + std::to_string (err) + ": " + ic.GetErrorText ();
        // A std::function, because the lambda has to call itself for the children. The name is
        // copied at each step, as reading goes on while it is still needed.
        std::function<void (int)> walk = [&] (int depth) {
            for (std::string name = ic.GetNextElementName (); !name.empty (); name = ic.GetNextElementName ()) {
                out += "<" + name;
                ClassVersion version;
                std::string value;
                // A failed ReadVersion or Read consumes nothing, so the same element can be tried
                // as a version, then as a value, and at last be entered.
                if (asValues && ic.ReadVersion (version) == NoError) {
                    out += " version " + std::to_string (version.major) + "." + std::to_string (version.minor) + ">";
                    continue;
                }
                // In the second walk no value is tried: ErrNotFound merely leads on to entering
                // the element.
                const GSErrCode readErr = asValues ? ic.Read (name, value) : ErrNotFound;
                if (readErr == NoError) {
                    out += " value [" + value + "]>";
                    continue;
                }
                // The code goes into the string as well, so the ways of opening must also agree on
                // why a value was refused.
                out += " (" + std::to_string (readErr) + ")";
                XMLITag tag (ic, name);
                // The names that the sample documents use most. An attribute that is absent adds
                // nothing; the views further down list the others.
                for (const char* attribute : { "x", "y", "id", "Major", "Minor" }) {
                    UniString attributeValue;
                    if (ic.ReadAttribute (attribute, attributeValue) == NoError)
                        out += std::string (" ") + attribute + "=[" + attributeValue.ToUtf8 () + "]";
                }
                out += ">";
                // Bounds the recursion. Children below that depth stay unread and are skipped when
                // the tag closes.
                if (depth < 32)
                    walk (depth + 1);
                out += "</" + name + ">";
            }
        };
        walk (0);
        out += "\n";
    }
    // And the whole document as element views, attributes and places included.
    XMLIChannel ic;
    // The result is not looked at, since both walks above have already opened the same text with
    // success.
    OpenAs (ic, text, opening);
    std::function<void (XMLElementView)> view = [&] (XMLElementView element) {
        // The offset and the two text flags are compared too, so the scan must agree on where an
        // element lies and whether text comes before its first child.
        out += "<" + std::string (element.GetName ()) + " @" + std::to_string (element.GetOffset ()) + (element.HasText () ? " text" : "") +
               (element.HasTextBeforeFirstChild () ? " first" : "");
        for (UInt32 i = 0; i < element.GetAttributeCount (); ++i)
            out += " " + std::string (element.GetAttributeName (i)) + "=[" + std::string (element.GetAttributeValue (i)) + "]";
        out += ">";
        for (XMLElementView child = element.GetFirstChild (); child; child = child.GetNextSibling ())
            view (child);
    };
    view (ic.GetDocument ());
    return out;
}

// Scanned, as pugixml reads it; and scanned where it lies, the same, leaving it as it was.
void ExpectTheSameEveryWay (std::string_view text)
{
    const std::string scanned = DescribeDocument (text, Opening::Scan);
    EXPECT_EQ (scanned, DescribeDocument (text, Opening::Pugixml)) << text;
    // A copy of its own for the borrowed way; comparing it afterwards shows whether the scan wrote
    // into the caller's text.
    const std::string kept (text);
    EXPECT_EQ (DescribeDocument (kept, Opening::Borrowed), scanned) << text;
    EXPECT_EQ (kept, text);
}

}  // namespace

namespace {

// Plain documents are scanned by the channel itself, the rest parsed by pugixml: both must
// read the same, and refuse the same with the same message.
void ExpectScannedDocumentsReadAsParsedOnes ()
{
    // Holds documents that the plain scan may take, those with features left to pugixml such as
    // comments, CDATA or a DOCTYPE, and malformed ones. Nothing here says which is which: only the
    // agreement is checked.
    const char* const documents[] = {
        "<A x=\"1\" y='2'><B>t&amp;u &lt;&gt;&apos;&quot;</B><C/><D>  </D><E>a<!--c-->b</E><F><![CDATA[x<y]]></F></A>",
        "<A x=\"a\tb\nc\r\nd\" y=\"&amp;&quot;\"/>",
        "<?xml version=\"1.0\"?>\n<A>\n  <ClassVersion Major=\"1\" Minor=\"2\" />\n  <V>1.5</V>\n</A>\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><ClassVersion Minor=\"2\" Major=\"3\"/></A>",
        "\xEF\xBB\xBF<A>bom</A>",
        "<V>&#65;&#x42;&#0;</V>",
        "<V>&foo;</V>",
        "<V>a&amp</V>",
        "<V>a\r\nb\r</V>",
        "<a:b>1</a:b>",
        "<\xC3\x84>1</\xC3\x84>",
        "<A><B>1</B>text<C>2</C></A>",
        "<A/>x",
        "<A/> \n <B>2</B>\n",
        "<!DOCTYPE a><a>1</a>",
        "<A><?pi x?><B>1</B></A>",
        "<V>a<![CDATA[b]]>c</V>",
        "<V><W/>text</V>",
        "<V>text<W/></V>",
        "<A x=\"1\" x=\"2\"/>",
        "<A> <B/> x </A>",
        "<A><![CDATA[ ]]></A>",
        "<A x=\"\" y=\"&lt;\">  </A>",
        "<A>\n  <B>1</B>\n  <C x=\"2\" />\n</A>\n",
        "<V>1 &gt; 0 ]]> 2</V>",
        "<A x = \"1\"\ty=\"2\"\n/>",
        "<A></A >",
        "<A><B></A>",
        "<A><B></C></A>",
        "<A x=1/>",
        "<A",
        "",
        "   ",
        "just text",
        "<A></A></A>",
        "<A x=\"1\"y=\"2\"/>",
        "<A x=\"a'b\x01\x1F c\" y='a\"b' \t z\t=\n'3'  />",
        "<A x=\"1\" >  <B\ty='2'\r\n></B\t></A \n>\t\n",
        "<A x=\"<\"/>",
        "<A/ >",
        "</A>",
        "<A>\0</A>",
        "<A x=\"1\0\"/>",
        "<1A/>",
        "<A>unclosed",
        "<?xml version=\"1.0\"",
    };
    for (const char* document : documents) {
        // Some texts hold a NUL: measured up to the end of the literal where they do.
        ExpectTheSameEveryWay (document);
    }
    // A plain pointer converts to a view that ends at the first NUL, so these two give their
    // lengths: 3 + 1 + 4 = 8 and 7 + 1 + 3 = 11.
    for (const std::string_view text : { std::string_view ("<A>\0</A>", 8), std::string_view ("<A x=\"1\0\"/>", 11) })
        ExpectTheSameEveryWay (text);
    // Names, texts and values on both sides of the scan's sixteen-byte steps, end tags that
    // differ in their last byte or run on, and every cut of them.
    for (const std::size_t length : { 1, 4, 7, 8, 15, 16, 17, 31, 33 }) {
        // Builds a valid name of the wanted length by taking the character at the current size
        // modulo 6. Length 4 gives N0_-.
        std::string name = "N";
        while (name.size () < length)
            name += "a0_-.Z"[name.size () % 6];
        // Differs from name in the last byte only, whatever that byte is, so a comparison that
        // stops early would take it for a match.
        std::string other = name;
        other.back () = other.back () == 'x' ? 'y' : 'x';
        for (const std::size_t pad : { 0, 1, 9, 15, 16, 17, 40 }) {
            const std::string text (pad, 'v');
            const std::string blank (pad, ' ');
            const std::string documents[] = {
                "<" + name + ">" + text + "</" + name + ">",
                "<" + name + ">" + blank + "</" + other + ">",
                "<" + name + ">" + text + "</M" + name.substr (1) + ">",
                "<" + name + ">" + text + "</" + name + "x>",
                "<" + name + ">" + text + "</" + name + " \n>",
                "<A><" + name + " " + name + "=\"" + text + "\"/>" + blank + "</A>",
                "<A><" + name + " " + name + "='" + text + "\"\x01\t&lt;" + text + "' a=\"\"  />" + blank + "</A>",
                "<A " + name + "=\"" + text + "\t" + text + "\" b=\"" + text + "\r\"/>",
                "<A>" + blank + "<" + name + "\xC3\x84>1</" + name + "\xC3\x84></A>",
                "<A>" + blank + "<" + name + ":b>1</" + name + ":b></A>",
                "<A>" + text + "&amp;" + blank + "<!--c--></A>",
                "<A>" + text + "<B/>" + blank + "<C>" + blank + "</C></A>" + std::string (16, ' '),
            };
            // A document of up to 48 bytes is cut at each length from zero; a longer one only
            // within its last 24 bytes. One of 60 bytes is tried at 36 to 60, the last being the
            // whole.
            for (const std::string& document : documents)
                for (std::size_t cut = document.size () > 48 ? document.size () - 24 : 0; cut <= document.size (); ++cut) {
                    const std::string_view piece (document.data (), cut);
                    ASSERT_EQ (DescribeDocument (piece, Opening::Scan), DescribeDocument (piece, Opening::Pugixml)) << piece;
                    // Where it lies, in room of its size, so that a read past its end trips the sanitizers.
                    const std::vector<char> exact (piece.begin (), piece.end ());
                    ASSERT_EQ (DescribeDocument (std::string_view (exact.data (), exact.size ()), Opening::Borrowed),
                               DescribeDocument (piece, Opening::Scan)) << piece;
                }
        }
    }
    // The scan finds values' ends from bits marked a window of the text at a time: values
    // of every length start and end on both sides of the windows' edges, values run over a
    // whole window, and what stops a value (escapes, line breaks, the other quote, a '<'
    // that refuses the document) falls on the edges too.
    for (const std::string_view stop : { "", "&amp;", "\t", "'", "<" }) {
        // Elements are added until the document passes 3 * 16384 + 200 = 49352 bytes, enough to
        // cross several edges with each kind of stop.
        std::string document = "<A>";
        for (std::size_t i = 0; document.size () < 3 * 16384 + 200; ++i) {
            // Lengths run from 0 to 90, and each seventh value has the stop in its middle. With i
            // = 3 and the stop &amp; the value is v&amp;vv.
            std::string value (i % 91, 'v');
            if (i % 7 == 3)
                value.insert (value.size () / 2, stop);
            document += "<B x=\"" + value + "\"" + (i % 5 == 0 ? "\ty='" + std::string (i % 13, 'w') + "'" : "") + "/>";
        }
        // One value of more than 40000 bytes, longer than two steps of 16384, with the stop close
        // to its end.
        document += "<C x=\"" + std::string (40000, 'l') + std::string (stop) + "e\"/></A>";
        ExpectTheSameEveryWay (document);
        XMLIChannel ic;
        // Agreement alone would also hold if the scan gave up and left the text to pugixml, so
        // this asks whether the scan did the work. With < inside a value that must not be so.
        EXPECT_EQ (ic.OpenBorrowedText (document) == NoError && ic.WasScanned (), stop != "<") << stop;
        // Cuts the text at an edge, before it and after it, and adds an ending that fits if the
        // cut falls inside a value. Elsewhere the result may be malformed, and the ways must agree
        // on that too.
        for (const std::size_t cut : { 16384, 16384 + 1, 2 * 16384 - 1 })
            ExpectTheSameEveryWay (document.substr (0, cut) + "\"/></A>");
    }
    // A written document takes the scan, and reads as pugixml reads it.
    XMLOChannel oc;
    WriteSample (oc);
    ExpectTheSameEveryWay (oc.ToString ());
    // Looks for one known value, so that equal descriptions cannot merely be equal errors.
    EXPECT_NE (DescribeDocument (oc.ToString (), Opening::Borrowed).find ("value [  Straße <&> \"quoted\" 'x'\r\n\tend  ]"), std::string::npos);
}

}  // namespace

// Both ways the scan finds where values end: from the marks of a first pass where the
// processor has it, and by stepping through each value.
TEST (XMLChannel, ScannedAndPugixmlParsedDocumentsReadTheSame)
{
    for (const bool marking : { true, false }) {
        // Adds the way in use to the message of a failure, as the same checks run twice.
        SCOPED_TRACE (marking ? "marking" : "stepping");
        XMLChannelTree::UseValueStopMarkers (marking);
        ExpectScannedDocumentsReadAsParsedOnes ();
    }
    // The choice holds beyond this test, so marking is switched on again for those that follow.
    XMLChannelTree::UseValueStopMarkers (true);
}

// Every way of marking where values stop that this processor runs marks the same bytes as
// the rule, over whole groups of 64 bytes.
TEST (XMLChannel, ValueStopMarkersMarkEveryStopByte)
{
    std::string text;
    // 167 is odd, so each run of 256 bytes holds every byte value once. The term i / 256 shifts
    // the values by one from run to run, so they fall on other places within a group.
    for (int i = 0; i < 3 * 256 + 37; ++i)
        text += char ((i * 167 + i / 256) & 0xFF);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // control characters.
    const auto isStop = [] (char c) {
        return static_cast<unsigned char> (c) <= 0x1F || c == '"' || c == '\'' || c == '&' || c == '<';
    };
    for (const XMLChannelTree::ValueStopMarker mark : XMLChannelTree::ValueStopMarkers ())
        for (const std::size_t count : { std::size_t (0), std::size_t (63), std::size_t (64), std::size_t (200), text.size () }) {
            // Filled with a pattern of alternating bits, so a byte that the marker leaves
            // unwritten does not pass for a correct result.
            std::vector<UInt8> bits (text.size () / 8 + 8, 0xAA);
            const std::size_t marked = mark (text.data (), count, bits.data ());
            // Only whole groups of 64 are marked and the rest is left to the caller: 63 gives 0,
            // 200 gives 192 and 805 gives 768.
            EXPECT_EQ (marked, count - count % 64);
            // Byte k of the text has bit k % 8 of byte k / 8, lowest bit first.
            for (std::size_t k = 0; k < marked; ++k)
                ASSERT_EQ ((bits[k / 8] >> (k % 8)) & 1, isStop (text[k]) ? 1 : 0) << "byte " << k << " of " << count;
        }
}
