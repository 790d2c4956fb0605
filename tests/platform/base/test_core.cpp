/*
 * Checks the basic types that the rest of the program builds on: identifiers, text, references,
 * exceptions, assertions, observers, dynamic values and containers. Most tests feed a table or a
 * short sequence of calls and compare the outcome with values worked out by hand. The larger ones
 * sweep whole ranges, such as each byte at each GUID digit or thousands of keys through the hash.
 * Texts outside ASCII are mostly written as UTF-8 byte escapes. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Base.hpp"

using namespace Tavi;

TEST (Guid, ParsesAndPrintsBothBraceFormsAndCases)
{
    const Guid upper ("{1835AEBC-1B32-4127-8C55-293EA116B1BC}");
    const Guid lower ("{1835aebc-1b32-4127-8c55-293ea116b1bc}");
    const Guid bare ("1835AEBC-1B32-4127-8C55-293EA116B1BC");
    EXPECT_FALSE (upper.IsNull ());
    EXPECT_EQ (upper, lower);
    EXPECT_EQ (upper, bare);
    EXPECT_EQ (upper.ToString (), "{1835AEBC-1B32-4127-8C55-293EA116B1BC}");
    EXPECT_EQ (upper.ToString (Guid::Case::Lower), "{1835aebc-1b32-4127-8c55-293ea116b1bc}");
    // Mixed case as the host writes some of its constants.
    EXPECT_EQ (Guid ("{D6F8B287-8C05-455f-9DCB-0D73CCB0F4F4}").ToString (), "{D6F8B287-8C05-455F-9DCB-0D73CCB0F4F4}");
}

TEST (Guid, RejectsMalformedTextAsNull)
{
    // The texts fail for different reasons: nothing there, braces only, a digit short, a wrong
    // closing character, a wrong separator and a letter beyond F. TryParse, the constructor and
    // FromText must agree on each.
    for (const char* bad : { "", "{}", "{1835AEBC-1B32-4127-8C55-293EA116B1B}", "{1835AEBC-1B32-4127-8C55-293EA116B1BCX",
                             "1835AEBC_1B32-4127-8C55-293EA116B1BC", "{G835AEBC-1B32-4127-8C55-293EA116B1BC}" }) {
        Guid g;
        EXPECT_FALSE (Guid::TryParse (bad, g)) << bad;
        EXPECT_TRUE (Guid (bad).IsNull ()) << bad;
        EXPECT_TRUE (Guid::FromText (bad).IsNull ()) << bad;
    }
}

TEST (Guid, HashIsSumOfTheFourWords)
{
    const Guid g ("{00000001-0002-0003-0000-000400000005}");
    // The GUID is taken as four 32-bit words: 1, 0x00020003, 4 and 5. Their sum is 131085.
    EXPECT_EQ (g.GenerateHashValue (), 1u + ((2u << 16) | 3u) + 4u + 5u);
    const Guid wrap ("{FFFFFFFF-0000-0001-0000-000000000000}");
    // 0xFFFFFFFF plus 1 wraps to 0, so a hash of 0 does not mean that the GUID is null.
    EXPECT_EQ (wrap.GenerateHashValue (), 0u);   // wraps modulo 2^32
    EXPECT_TRUE (Guid ().IsNull ());
    EXPECT_NE (Guid::Generate (), Guid::Generate ());
}

// Every byte value in every digit position: only hexadecimal digits of either case parse,
// and each lands in its own nibble.
TEST (Guid, ParsesEachDigitPositionExactly)
{
    const std::string base = "{00000000-0000-0000-0000-000000000000}";
    // Runs from the first digit to the last and leaves out the two braces.
    for (std::size_t pos = 1; pos + 1 < base.size (); ++pos) {
        if (base[pos] == '-')
            continue;
        // The counter is an int because an 8-bit one would wrap at 255 and never reach the limit.
        for (int c = 0; c < 256; ++c) {
            std::string text = base;
            text[pos] = char (c);
            Guid g;
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            ASSERT_EQ (Guid::TryParse (text, g), hex) << "byte " << c << " at " << pos;
            // The reading that gives the null Guid for bad text lands every digit alike.
            const Guid read = Guid::FromText (text.substr (pos % 2 == 0 ? 1 : 0, pos % 2 == 0 ? 36 : 38));
            // At even positions the text is cut to the 36 characters between the braces, at odd
            // ones all 38 are kept, so both forms are covered. A refused byte must give the null
            // Guid.
            ASSERT_EQ (read, hex ? g : Guid ()) << "byte " << c << " at " << pos;
            if (hex) {
                std::string expected = base;
                // Output is in upper case by default. Lower-case digits lie 32 above the
                // upper-case ones, so 'a' (97) is expected as 'A' (65).
                expected[pos] = char (c >= 'a' ? c - 32 : c);
                ASSERT_EQ (g.ToString (), expected);
            }
        }
    }
    // The separators and braces are checked as well, in both forms.
    for (const char* bad : { "{00000000+0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000]",
                             "00000000-0000-0000-0000_000000000000", "0000000000000-0000-0000-000000000000" }) {
        // The last text puts a digit in place of the first dash and still has 36 characters, so
        // its length alone does not give it away.
        Guid g;
        EXPECT_FALSE (Guid::TryParse (bad, g)) << bad;
        EXPECT_TRUE (Guid::FromText (bad).IsNull ()) << bad;
    }
}

// The sum hash puts GUIDs that trade amounts between words, or differ in one word only in
// bits the sum carries away, in one bucket; the mixed hash spreads them over a table.
TEST (Guid, MixedHashSpreadsGuidsThatDifferInOneWord)
{
    // Builds a Guid from the same four words that the sum hash adds up, each split with its high
    // part first. This lets the families below steer the sum directly.
    const auto make = [] (UInt32 w1, UInt32 w2, UInt32 w3, UInt32 w4) {
        return Guid (w1, UInt16 (w2 >> 16), UInt16 (w2), { UInt8 (w3 >> 24), UInt8 (w3 >> 16), UInt8 (w3 >> 8), UInt8 (w3),
                                                           UInt8 (w4 >> 24), UInt8 (w4 >> 16), UInt8 (w4 >> 8), UInt8 (w4) });
    };
    // All keys of a family must differ. Shifted left by 20, the largest index 4095 becomes
    // 0xFFF00000, so no bit of it is lost.
    constexpr UInt32 count = 4096;
    const std::vector<std::function<Guid (UInt32)>> families {
        [&] (UInt32 i) { return make (i, 0, 0, 0u - i); },           // equal sums
        [&] (UInt32 i) { return make (0x12345678, 0, 0, i); },        // the last word only
        [&] (UInt32 i) { return make (i << 20, 7, 7, 7); },           // high bits of the first word
        [&] (UInt32 i) { return make (1, 2, i << 20, 0u - (i << 20)); },
    };
    // And any two neighbouring bytes of the sixteen, the rest fixed.
    std::vector<std::function<Guid (UInt32)>> all = families;
    // Stops at 14 because each family also changes the byte after its position, and 15 is the last
    // one.
    for (int at = 0; at < 15; ++at)
        all.push_back ([at] (UInt32 i) {
            UInt8 bytes[16] = { 0x5A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
            // The index is spread over two bytes: 4095 is 0x0FFF and gives 0x0F and 0xFF. All 4096
            // values therefore make different GUIDs.
            bytes[at] = UInt8 (i >> 8);
            bytes[at + 1] = UInt8 (i);
            // Room for the 36 characters of the form without braces and the terminating zero.
            char text[37];
            std::snprintf (text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1],
                           bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
                           bytes[13], bytes[14], bytes[15]);
            return Guid (text);
        });
    for (std::size_t f = 0; f < all.size (); ++f) {
        std::unordered_set<std::size_t> hashes;
        std::vector<int> buckets (1024, 0);
        for (UInt32 i = 0; i < count; ++i) {
            const std::size_t h = std::hash<Guid> {}(all[f](i));
            hashes.insert (h);
            ++buckets[h % 1024];
        }
        // The set drops duplicates, so its size matches the count only when no two keys share a
        // full hash value.
        EXPECT_EQ (hashes.size (), count) << "family " << f;
        // Four keys per bucket on average; a fair hash leaves about 2 % of them empty and
        // none with more than 14.
        EXPECT_LT (std::count (buckets.begin (), buckets.end (), 0), 60) << "family " << f;
        // The limits leave some room above a fair spread. With four keys per bucket about 19 of
        // the 1024 would be empty, and up to 59 are accepted; the fullest may hold 16.
        EXPECT_LE (*std::max_element (buckets.begin (), buckets.end ()), 16) << "family " << f;
    }
    // An Id hashes like the Guid it was made from.
    EXPECT_EQ (std::hash<Id> {}(Id (make (1, 2, 3, 4))), std::hash<Guid> {}(make (1, 2, 3, 4)));
}

TEST (Id, AcceptsBraceGuidText)
{
    const Id id ("{CA1AA7D6-A715-4543-B138-A725A61AFF27}");
    EXPECT_FALSE (id.IsNull ());
    EXPECT_EQ (Id (id.ToString ()), id);
    EXPECT_TRUE (Id ("not an id").IsNull ());
}

TEST (UniString, TrimsWhiteSpaceAtBothEnds)
{
    EXPECT_EQ (UniString ("  Wall \t\n").Trimmed (), "Wall");
    // C2 A0 is the no-break space in UTF-8 and counts as white space. Trimming has to work on
    // whole characters: the bytes C3 A9 beside it are the letter é and must stay together.
    EXPECT_EQ (UniString ("\xC2\xA0\xC3\xA9tage\xC2\xA0").Trimmed (), "\xC3\xA9tage");
    EXPECT_EQ (UniString ("   ").Trimmed (), "");
    EXPECT_EQ (UniString ("a b").Trimmed (), "a b");
    // Only the ends change: an invalid byte inside is kept as it was.
    EXPECT_EQ (UniString (" a\xFF" "b ").Trimmed ().ToUtf8 (), "a\xFF" "b");
}

TEST (UniString, CaseInsensitiveComparisonAndUpperCaseOfNonAscii)
{
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the "e" would become part of it. The result has one character more than the source, as ß
    // becomes SS.
    EXPECT_EQ (UniString ("stra\xC3\x9F" "e").ToUpperCase (), "STRASSE");
    EXPECT_EQ (UniString ("\xC3\xA9tage").ToUpperCase (), "\xC3\x89TAGE");   // étage -> ÉTAGE
    EXPECT_TRUE (UniString ("\xC3\x89TAGE").IsEqual ("\xC3\xA9tage", CaseSensitivity::CaseInsensitive));
    // Without the extra argument the comparison is case-sensitive.
    EXPECT_FALSE (UniString ("\xC3\x89TAGE").IsEqual ("\xC3\xA9tage"));
    EXPECT_TRUE (UniString ("STRASSE").IsEqual ("stra\xC3\x9F" "e", CaseSensitivity::CaseInsensitive));
    // Folded, "a" comes before "b". By bytes, 'a' is 97 and 'B' is 66, which turns the order round
    // in the next check.
    EXPECT_EQ (UniString ("a").Compare ("B", CaseSensitivity::CaseInsensitive), -1);
    EXPECT_EQ (UniString ("a").Compare ("B"), 1);   // byte order: 'B' < 'a'
    EXPECT_TRUE (UniString ("Walls (1)").Contains ("walls", CaseSensitivity::CaseInsensitive));
    EXPECT_TRUE (UniString ("Wall").BeginsWith ("WA", CaseSensitivity::CaseInsensitive));
    EXPECT_FALSE (UniString ("Wall").BeginsWith ("WA"));
}

TEST (UniString, FoldCaseInKeptStorageGivesTheFoldedText)
{
    // Long and short texts in turn through one buffer: each result is the fold of its own text.
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        { "Walls (1) AND Slabs", "walls (1) and slabs" },                  // ASCII
        { "STRA\xC3\x9F" "E", "strasse" },                                // ß folds to ss
        { "\xC3\x89TAGE", "\xC3\xA9tage" },                              // É
        { "E\xCC\x81", "\xC3\xA9" },                                      // e and a combining acute compose
        { "\xC7\x85", "\xC7\x86" },                                        // title case Dž
        { "AB\xFF" "CD \xC3\x89", "ab\xFF" "cd \xC3\x89" },              // no UTF-8: ASCII letters only
        { "", "" },
        { "\xCE\x94\xCE\x88\xCE\x9B\xCE\xA4\xCE\x91 and a longer tail of ASCII", "\xCE\xB4\xCE\xAD\xCE\xBB\xCF\x84\xCE\xB1 and a longer tail of ascii" },
        { "X", "x" },
    };
    // One buffer serves the whole table. The short "X" comes right after the longest text, so
    // remains of that text would show up in its result.
    Tavi::CaseFoldBuffer buffer;
    for (const auto& c : cases) {
        // The result is copied into a string of its own at once, since the next call works in the
        // same buffer.
        EXPECT_EQ (std::string (Tavi::FoldCase (c.text, buffer)), c.folded) << c.text;
        // The comparisons fold the same way.
        EXPECT_TRUE (UniString (c.text).IsEqual (c.folded, CaseSensitivity::CaseInsensitive)) << c.text;
    }
}

TEST (UniString, PrintfFormatsNumbersAndUniStrings)
{
    const UniString name ("Walls");
    const UInt32 count = 3;
    const long n = 10;
    EXPECT_EQ (UniString::Printf ("%T (%ld)", name, n), "Walls (10)");
    // %T accepts a UniString itself or a pointer to one.
    EXPECT_EQ (UniString::Printf ("%T", &name), "Walls");
    // The double nearest to 2.345 lies slightly above it, so two decimals give 2.35.
    EXPECT_EQ (UniString::Printf ("%d|%u|%s|%.2f|%%", -5, count, "x", 2.345), "-5|3|x|2.35|%");
    EXPECT_EQ (UniString::Printf ("%5d|%-3s|", 42, "a"), "   42|a  |");
    // A missing or mismatched argument prints "?" instead of reading memory.
    EXPECT_EQ (UniString::Printf ("%d %T"), "? ?");
    EXPECT_EQ (UniString::Printf ("%T", 5), "?");
    // Wide fields and long texts are never cut.
    const UniString longName (std::string (2000, 'w'));
    // 2000 letters and the full stop make 2001 characters.
    EXPECT_EQ (UniString::Printf ("%T.", longName).GetLength (), 2001u);
    // The width 10 is a minimum and does not shorten a longer text.
    EXPECT_EQ (UniString::Printf ("%-10s|", longName.ToCStr ()).GetLength (), 2001u);
    EXPECT_EQ (UniString::Printf ("%800d", 1).GetLength (), 800u);
    // 1e300 has 301 digits before the point; with the point and one decimal that makes 303.
    EXPECT_EQ (UniString::Printf ("%.1f", 1e300).GetLength (), 303u);
}

TEST (UniString, ReplaceLastAndSplit)
{
    UniString suffix (" (0)");
    EXPECT_TRUE (suffix.ReplaceLast ("0", "1"));
    EXPECT_EQ (suffix, " (1)");
    UniString s ("a,b,,c");
    const auto parts = s.Split (",");
    // Two separators in a row enclose an empty part, which is kept: "a", "b", "" and "c".
    ASSERT_EQ (parts.size (), 4u);
    EXPECT_EQ (parts[2], "");
    // Without a match the call returns false.
    EXPECT_FALSE (s.ReplaceLast ("x", "y"));
}

TEST (Ref, NullDereferenceThrowsNullReference)
{
    Ref<int> empty;
    // Dereferencing an empty Ref has to throw, where a raw null pointer would be undefined
    // behaviour. FAIL is reached only if nothing was thrown.
    try {
        (void) *empty;
        FAIL () << "no exception";
    } catch (const NullReferenceException& e) {
        EXPECT_STREQ (e.what (), "Null reference.");
    }
    const Ref<int> one = NewRef<int> (1);
    const ConstRef<int> view = one;
    EXPECT_EQ (*view, 1);
    EXPECT_TRUE (view == one);
}

TEST (Exceptions, LogicErrorCarriesMessageFileLineAndCode)
{
    try {
        TAVI_THROW_LOGIC_ERROR ("Unknown operator for this operatorTextGetter!", -7003);
    } catch (const LogicErrorException& e) {
        EXPECT_STREQ (e.what (), "Unknown operator for this operatorTextGetter!");
        // An exception keeps the file name without directory and extension, whereas an assertion
        // report, tested below, keeps "test_core.cpp".
        EXPECT_EQ (e.GetSourceFile (), "test_core");
        EXPECT_GT (e.GetLine (), 0);
        EXPECT_EQ (e.GetCode (), -7003);
    }
    EXPECT_EQ (IllegalArgumentException (-50).GetCode (), -50);
    EXPECT_EQ (SourceFileStem ("/a/b/MirelElemFilterUIMain.cpp"), "MirelElemFilterUIMain");
}

namespace Sample {
// Sits in a namespace so that the reported function name has to include namespace, class and
// method.
struct Holder {
    // DBASSERT yields the value of its condition, so after a failed check the code can go on and
    // return false.
    bool Check (int v) { return DBASSERT (v > 0); }
};
}  // namespace Sample

TEST (Assertions, ReportsFileQualifiedFunctionLineAndTextAndContinues)
{
    // Receives the reports during this test, so that they can be counted and inspected. The check
    // with 1 adds none, the one with -1 adds one.
    CapturingAssertionReporter capture;
    Sample::Holder h;
    EXPECT_TRUE (h.Check (1));
    EXPECT_FALSE (h.Check (-1));
    ASSERT_EQ (capture.GetCount (), 1u);
    const AssertionReport& r = capture.GetReports ()[0];
    EXPECT_EQ (r.sourceFile, "test_core.cpp");
    EXPECT_EQ (r.function, "Sample::Holder::Check");
    EXPECT_EQ (r.text, "v > 0");
    EXPECT_GT (r.line, 0);
    // Return type, parameters and the trailing const have to go. The return type contains a scope
    // operator itself, so the first "::" does not mark the wanted name.
    EXPECT_EQ (QualifiedFunctionName ("static Tavi::UniString IFCPropertyValue::GetValueType() const"),
               "IFCPropertyValue::GetValueType");
    // The space and comma inside the template arguments do not separate a return type, and the
    // first pair of parentheses belongs to the operator name.
    EXPECT_EQ (QualifiedFunctionName ("void A::B<std::map<int, int> >::operator()(int)"),
               "A::B<std::map<int, int> >::operator()");
    // The brackets of operator names are neither template brackets nor parameter lists.
    const std::pair<const char*, const char*> operators[] = {
        { "bool Tavi::Guid::operator<(const Tavi::Guid&) const", "Tavi::Guid::operator<" },
        { "std::ostream& Ns::Log::operator<<(int)", "Ns::Log::operator<<" },
        { "bool Ns::Version::operator<=(const Ns::Version&) const", "Ns::Version::operator<=" },
        { "T* Tavi::Ref<T>::operator->() const [with T = int]", "Tavi::Ref<T>::operator->" },
        { "Ns::Holder::operator bool() const", "Ns::Holder::operator bool" },
        { "Ns::Holder::operator std::pair<int, int>() const", "Ns::Holder::operator std::pair<int, int>" },
        { "int& Ns::Table::operator[](int)", "Ns::Table::operator[]" },
    };
    // Conversion operators are the awkward entries: the space in "operator bool" is part of the
    // name, and no return type stands before it.
    for (const auto& [pretty, name] : operators)
        EXPECT_EQ (QualifiedFunctionName (pretty), name) << pretty;
}

struct CountingObserver {
    // The log belongs to the test and is shared by all observers, so the order of the ids in it is
    // the order of the calls. It has to outlive them.
    std::vector<int>* log;
    int id;
    void Changed () { log->push_back (id); }
};

TEST (Events, NotifiesLastAttachedFirstAndSurvivesDetachWhileNotified)
{
    std::vector<int> log;
    EventSource<CountingObserver> source;
    CountingObserver a { &log, 1 }, b { &log, 2 }, c { &log, 3 };
    source.Attach (a);
    source.Attach (b);
    source.Attach (c);
    source.Attach (b);   // attaching twice is one attachment
    // The newest observer comes first: c logs 3 and then detaches b and itself. The running
    // notification must skip b and still reach a, which logs 1.
    source.NotifyAll ([&] (CountingObserver& o) {
        o.Changed ();
        if (o.id == 3) {
            source.Detach (b);   // b must not be called any more
            source.Detach (c);
        }
    });
    EXPECT_EQ (log, (std::vector<int> { 3, 1 }));
    // Only a is left. Had the second Attach of b counted, one Detach would not have removed it.
    EXPECT_EQ (source.GetObserverCount (), 1u);
}

TEST (DynamicValue, EqualityAndUndefinedStates)
{
    EXPECT_TRUE (IntValue (3) == IntValue (3));
    EXPECT_FALSE (IntValue (3) == IntValue (4));
    EXPECT_FALSE (IntValue (1) == NumValue (1.0));   // kinds differ
    EXPECT_TRUE (IntValue () == IntValue ());
    // Undefined is a state of its own and not the same as 0, although two undefined values are
    // equal.
    EXPECT_FALSE (IntValue () == IntValue (0));
    EXPECT_TRUE (IntValue ().IsUndefined ());
    // Not a number counts as a value that is not normal.
    EXPECT_FALSE (NumValue (std::nan ("")).IsNormal ());
    EXPECT_TRUE (NumValue (2.5).IsNormal ());
    EXPECT_EQ (NumValue (2.345).ToDisplayText (2), "2.35");
    // Rounding gives zero, and the minus sign must not survive as "-0.00".
    EXPECT_EQ (NumValue (-0.001).ToDisplayText (2), "0.00");
    EXPECT_EQ (BoolValue (true).ToDisplayText (), "true");
    EXPECT_EQ (StringListValue ({ "a", "b" }).ToDisplayText (), "a, b");

    // The original is a temporary that is gone after this statement, so the clone has to hold its
    // value on its own.
    const Owner<DynamicValue> clone = AttributeIndexValue (CreateAttributeIndex (7)).Clone ();
    EXPECT_EQ (AttributeIndexValue::Get (*clone).ToInt32 (), 7);
    // Asking for a different kind throws and does not convert, even though an attribute index can
    // be read as a number.
    EXPECT_THROW (IntValue::Get (*clone), IllegalArgumentException);
    EXPECT_THROW (IntValue ().GetValue (), Exception);
}

TEST (Containers, HashTableKeepsInsertionOrder)
{
    HashTable<UniString, int> table;
    table.Add ("c", 1);
    table.Add ("a", 2);
    table.Add ("b", 3);
    // Add refuses a key that is already there and reports false.
    EXPECT_FALSE (table.Add ("a", 9));
    table.Delete ("c");
    table.Put ("d", 4);
    std::vector<UniString> keys;
    for (const auto& [k, v] : table)
        keys.push_back (k);
    EXPECT_EQ (keys, (std::vector<UniString> { "a", "b", "d" }));
    EXPECT_EQ (table.Get ("d"), 4);
    // Get throws for an unknown key, while Find, used further down, returns null.
    EXPECT_THROW (table.Get ("zz"), IllegalArgumentException);

    // Deleting in the middle, at the end and at the front keeps every other key found at
    // its own value, and the set keeps its order the same way.
    HashTable<int, int> squares;
    HashSet<int> numbers;
    for (int i = 0; i < 8; ++i) {
        squares.Add (i, i * i);
        numbers.Add (i);
    }
    // Takes 3 from the middle, 7 from the end, 0 from the front and then 4, which leaves 1, 2, 5
    // and 6.
    for (const int gone : { 3, 7, 0, 4 }) {
        EXPECT_TRUE (squares.Delete (gone));
        EXPECT_TRUE (numbers.Delete (gone));
    }
    EXPECT_FALSE (squares.Delete (3));
    std::vector<int> left;
    for (const auto& [k, v] : squares) {
        left.push_back (k);
        // Going through the table does not prove that lookup by key works, so each key is also
        // searched for. The ASSERT guards the dereference that follows.
        ASSERT_NE (squares.Find (k), nullptr);
        EXPECT_EQ (*squares.Find (k), k * k);
    }
    EXPECT_EQ (left, (std::vector<int> { 1, 2, 5, 6 }));
    EXPECT_EQ (std::vector<int> (numbers.begin (), numbers.end ()), left);
    EXPECT_TRUE (numbers.Delete (6));
    EXPECT_TRUE (numbers.Delete (1));
    EXPECT_EQ (std::vector<int> (numbers.begin (), numbers.end ()), (std::vector<int> { 2, 5 }));
    // A key that was deleted and added again goes to the end and does not return to its old place.
    EXPECT_TRUE (numbers.Add (6));
    EXPECT_TRUE (numbers.Delete (2));
    EXPECT_EQ (std::vector<int> (numbers.begin (), numbers.end ()), (std::vector<int> { 5, 6 }));

    // Many deletions, front first and from the middle, squeeze the holes out; order and
    // lookups survive that, and so do later additions.
    HashTable<int, int> many;
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i)
        many.Add (i, -i);
    for (int i = 0; i < 200; ++i) {
        // Removes 0 to 79 and then the 40 multiples of 3 from 81 to 198, so 80 of the 200 keys
        // remain. The ten added afterwards bring the size to 90.
        if (i < 80 || i % 3 == 0)
            EXPECT_TRUE (many.Delete (i));
        else
            expected.push_back (i);
    }
    for (int i = 200; i < 210; ++i) {
        many.Add (i, -i);
        expected.push_back (i);
    }
    EXPECT_EQ (many.GetSize (), expected.size ());
    std::vector<int> order;
    for (const auto& [k, v] : many) {
        order.push_back (k);
        // Each value is the negative of its key, so an entry that was moved without its value is
        // noticed.
        EXPECT_EQ (v, -k);
    }
    EXPECT_EQ (order, expected);
    for (const int k : expected)
        ASSERT_NE (many.Find (k), nullptr) << k;
    EXPECT_EQ (many.Find (3), nullptr);
    // The last key is 209, added after the many deletions; deleting by key must work for it too.
    EXPECT_TRUE (many.Delete (expected.back ()));
    EXPECT_FALSE (many.ContainsKey (expected.back ()));

    // The stored type follows from the literal, so the value is held as an int.
    GenericAny any = 5;
    EXPECT_TRUE (any.Is<int> ());
    EXPECT_EQ (any.Get<int> (), 5);
    EXPECT_TRUE (GenericAny ().IsEmpty ());
}
