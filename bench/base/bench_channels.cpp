// Writing and reading stored criteria sets goes through these channels; both must grow
// linearly with the number of objects.
//
// First a same-run report: a document of 20 000 rows written and read through the XML
// channel against a bare pugixml save and parse of the same document (the median of 31
// rounds), with its size. Then a document of elements with many attributes, as project
// files are, opened and walked through element views against pugixml's parse and the same
// walk over its tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iomanip>
#include <string>
#include <iostream>

#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "support/MedianSeconds.hpp"
#include "support/PugiStringWriter.hpp"

namespace {

using namespace Tavi;

// Tags each row in both formats: its version goes into every XML row, and the binary frames are
// written and read with this same object.
const ClassInfo RowClass ("Row", "{6F1B0C3E-2A4D-4E5F-8899-AABBCCDDEEFF}", ClassVersion (1, 0));

// Puts the count ahead of the rows, then Type, Value and Limit in each; ReadRows asks for the same
// names in the same order, so the two must change together.
std::string WriteRows (Int64 count)
{
    XMLOChannel oc;
    XMLTag list (oc, "Rows");
    oc.Write ("Size", UInt64 (count));
    for (Int64 i = 0; i < count; ++i) {
        XMLTag row (oc, "Row");
        oc.WriteVersion (RowClass);
        oc.Write ("Type", Int32 (i));
        oc.Write ("Value", UniString ("Wall"));
        oc.Write ("Limit", double (i) * 0.5);
    }
    // Ends the root tag by hand, because the destructor of list would run only after TakeString
    // had already taken the text.
    list.End ();
    return oc.TakeString ();
}

void XMLWrite (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (WriteRows (state.range (0)));
    state.SetComplexityN (state.range (0));
}

// Opens the text and takes every value back out, using the stored Size as the loop bound. The sum
// makes each value count towards the result: row 2 adds 1.0 + 2 + 4 = 7, the 4 being the length of
// "Wall".
[[gnu::noinline]] double ReadRows (const std::string& text)
{
    XMLIChannel ic;
    ic.OpenText (text);
    XMLITag list (ic, "Rows");
    UInt64 size = 0;
    ic.Read ("Size", size);
    double sum = 0.0;
    for (UInt64 i = 0; i < size; ++i) {
        XMLITag row (ic, "Row");
        ClassVersion version;
        Int32 type = 0;
        UniString value;
        double limit = 0;
        ic.ReadVersion (version);
        ic.Read ("Type", type);
        ic.Read ("Value", value);
        ic.Read ("Limit", limit);
        sum += limit + type + double (value.GetLength ());
    }
    return sum;
}

using BenchSupport::MedianPair;
using BenchSupport::MedianSecondsOfPair;
using BenchSupport::StringWriter;

// Times three pairs, with the channel always first and pugixml second, so Ratio () tells how many
// times the bare time the channel takes.
void ReportAgainstPugixml ()
{
    constexpr int rounds = 31;
    const std::string text = WriteRows (20000);
    // The baseline: pugixml's default parse of the same bytes, and a save of that tree in
    // the channel's output format.
    pugi::xml_document parsed;
    // Parsed once, outside the timing, so the baseline save starts from a finished tree while
    // WriteRows also has to produce its values.
    parsed.load_buffer (text.data (), text.size ());
    // Every timed side adds to this, and it is handed to DoNotOptimize at the end, so that the
    // work cannot be dropped as unused.
    double sink = 0.0;
    const MedianPair write = MedianSecondsOfPair (
        rounds, [&] { sink += double (WriteRows (20000).size ()); },
        [&] {
            StringWriter writer;
            parsed.save (writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
            sink += double (writer.text.size ());
        });
    const MedianPair read = MedianSecondsOfPair (
        rounds, [&] { sink += ReadRows (text); },
        [&] {
            // Local to the lambda, so freeing the tree is timed together with the parse, just as
            // the channel's teardown is on the other side.
            pugi::xml_document document;
            sink += document.load_buffer (text.data (), text.size ()) ? 1.0 : 0.0;
        });
    // Of the read, the channel's own parse (its options, no values taken).
    const MedianPair open = MedianSecondsOfPair (
        rounds, [&] { XMLIChannel ic; sink += ic.OpenText (text) == NoError ? 1.0 : 0.0; },
        [&] {
            pugi::xml_document document;
            sink += document.load_buffer (text.data (), text.size ()) ? 1.0 : 0.0;
        });
    benchmark::DoNotOptimize (sink);
    // The medians are in seconds, so 0.0125 prints as 12.50 ms.
    std::cout << std::fixed << std::setprecision (2) << "XML channel, 20000 rows, " << text.size () << " bytes; median of " << rounds
              << " alternating rounds:\n"
              << "  write " << write.first * 1e3 << " ms, bare pugixml save " << write.second * 1e3 << " ms: " << write.Ratio () << "x\n"
              << "  read  " << read.first * 1e3 << " ms, bare pugixml parse " << read.second * 1e3 << " ms: " << read.Ratio () << "x\n"
              << "  of the read, the channel's parse alone " << open.first * 1e3 << " ms: " << open.Ratio () << "x the bare parse\n";
}

// Elements with several attributes and a few leaf children each, in the shape of a project
// file's element section.
std::string WriteAttributedElements (Int64 count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project name=\"Bench\">\n  <Elements>\n";
    // Values vary with i: element 13 gets floor 3, a length of 1 + 13 % 7 = 7 and, being odd, the
    // text "none".
    for (Int64 i = 0; i < count; ++i) {
        const std::string n = std::to_string (i);
        // Pads the number to the 12 digits of the last GUID group: 42 becomes ten zeros and "42".
        // The min keeps the unsigned subtraction from wrapping should a number ever have more than
        // 12 digits.
        text += "    <Elem guid=\"{6F1B0C3E-2A4D-4E5F-8899-" + std::string (12 - std::min<std::size_t> (n.size (), 12), '0') + n +
                "}\" type=\"Wall\" floor=\"" + std::to_string (i % 10) + "\" layer=\"1\">\n"
                "      <Text kind=\"elementId\" value=\"W-" + n + "\" />\n"
                "      <Geometry kind=\"length\" value=\"" + std::to_string (1 + i % 7) + "\" />\n"
                "      <Value property=\"{5A2CBCBC-6BCB-4319-BCA7-3CD98176BBF9}\" type=\"string\" value=\"" + (i % 2 == 0 ? "REI 90" : "none") +
                "\" />\n    </Elem>\n";
    }
    return text + "  </Elements>\n</Project>\n";
}

// What a reader asks of every element: its name, its attributes, whether it holds text, its
// children.
[[gnu::noinline]] std::size_t WalkViews (const XMLElementView& parent)
{
    std::size_t sum = 0;
    for (XMLElementView child = parent.GetFirstChild (); child; child = child.GetNextSibling ()) {
        sum += child.GetName ().size () + (child.HasText () ? 1 : 0);
        const XMLAttributeView* attributes = child.GetAttributes ();
        for (UInt32 i = 0, n = child.GetAttributeCount (); i < n; ++i)
            sum += attributes[i].name.size () + attributes[i].value.size ();
        // Recursion goes as deep as the elements nest. The starting node itself adds nothing, only
        // what lies below it.
        sum += WalkViews (child);
    }
    return sum;
}

// Must add up exactly what WalkViews does, since ReportElementViews compares the totals. A
// Geometry leaf with kind "length" and value "3" gives 8 + 4 + 6 + 5 + 1 = 24 on either side.
[[gnu::noinline]] std::size_t WalkPugixml (const pugi::xml_node& parent)
{
    std::size_t sum = 0;
    for (pugi::xml_node child = parent.first_child (); child; child = child.next_sibling ()) {
        // Text and other non-element nodes are siblings in pugixml's tree; counting their names or
        // attributes is not part of the sum.
        if (child.type () != pugi::node_element)
            continue;
        // pugixml hands out null-terminated strings, so finding each length is part of the cost of
        // this walk.
        sum += std::char_traits<char>::length (child.name ()) + (child.text ().empty () ? 0 : 1);
        for (pugi::xml_attribute attribute = child.first_attribute (); attribute; attribute = attribute.next_attribute ())
            sum += std::char_traits<char>::length (attribute.name ()) + std::char_traits<char>::length (attribute.value ());
        sum += WalkPugixml (child);
    }
    return sum;
}

void ReportElementViews ()
{
    constexpr int rounds = 31;
    const std::string text = WriteAttributedElements (10000);
    std::size_t sink = 0;
    // Assigned rather than added to in each round, so the totals stay comparable however many
    // rounds run.
    std::size_t viewSum = 0, pugixmlSum = 0;
    const auto bare = [&] {
        pugi::xml_document document;
        sink += document.load_buffer (text.data (), text.size ()) ? 1 : 0;
    };
    const MedianPair open = MedianSecondsOfPair (
        rounds, [&] { XMLIChannel ic; sink += ic.OpenText (text) == NoError ? 1 : 0; }, bare);
    const auto openAndWalk = [&] {
        XMLIChannel ic;
        ic.OpenText (text);
        // The walk finishes while ic is still alive, so no view is used after its channel is gone.
        viewSum = WalkViews (ic.GetDocument ());
    };
    const MedianPair walked = MedianSecondsOfPair (
        rounds, openAndWalk,
        [&] {
            pugi::xml_document document;
            document.load_buffer (text.data (), text.size ());
            pugixmlSum = WalkPugixml (document);
        });
    // Times openAndWalk afresh against the bare parse, so that this ratio too comes from
    // alternating rounds and not from figures of two separate measurements.
    const MedianPair walkedBare = MedianSecondsOfPair (rounds, openAndWalk, bare);
    benchmark::DoNotOptimize (sink);
    // A mismatch is only reported; the timings are still printed and the run goes on.
    if (viewSum != pugixmlSum)
        std::cout << "bench_channels: the element views and pugixml's tree walk differ\n";
    std::cout << std::fixed << std::setprecision (2) << "XML element views, 10000 elements of 4 attributes with 3 children each, " << text.size ()
              << " bytes; median of " << rounds << " alternating rounds:\n"
              << "  open " << open.first * 1e3 << " ms, bare pugixml parse " << open.second * 1e3 << " ms: " << open.Ratio () << "x\n"
              << "  open and walk " << walked.first * 1e3 << " ms, pugixml parse and walk " << walked.second * 1e3 << " ms: " << walked.Ratio () << "x\n"
              << "  open and walk " << walkedBare.first * 1e3 << " ms: " << walkedBare.Ratio () << "x the bare parse\n";
}

void XMLRead (benchmark::State& state)
{
    // Built before the loop, so only opening and reading are timed.
    const std::string text = WriteRows (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (ReadRows (text));
    state.SetComplexityN (state.range (0));
}

// Each iteration covers both directions, writing all rows and reading them back.
void BinaryRoundTrip (benchmark::State& state)
{
    for (auto _ : state) {
        MemoryOChannel oc;
        for (Int64 i = 0; i < state.range (0); ++i) {
            OFrame frame (oc, RowClass);
            oc.Write (Int32 (i));
            oc.Write (UniString ("Wall"));
        }
        MemoryIChannel ic (oc.GetData ());
        // No count is stored in the binary data; reading goes on until the channel is used up.
        while (!ic.IsAtEnd ()) {
            IFrame frame (ic, RowClass);
            Int32 type = 0;
            UniString value;
            // The values carry no names here, so they must be read in the order written: the
            // Int32, then the string.
            ic.Read (type);
            ic.Read (value);
            benchmark::DoNotOptimize (type);
        }
    }
    state.SetComplexityN (state.range (0));
}

}  // namespace

// Runs with 8, 64, 512 and 4096 rows; the fit to a linear cost uses the N that each function sets.
BENCHMARK (XMLWrite)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);
BENCHMARK (XMLRead)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);
BENCHMARK (BinaryRoundTrip)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // Both reports run on every start, whatever benchmark filter is given, and come before the
    // registered benchmarks.
    ReportAgainstPugixml ();
    ReportElementViews ();
    std::cout.flush ();
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
