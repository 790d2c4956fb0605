// Writing and reading a container of stored criteria sets as XML, beside a bare pugixml
// parse and save of the very same document. Before the benchmarks run, one measurement of
// 10 000 sets (1 000 with --quick) prints the ratios to pugixml; the benchmarks over 1 000
// to 10 000 sets report how time grows with the number of sets (it must be linear).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "NamedExpressionXMLIO.hpp"
#include "support/MedianSeconds.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace {

using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

// Built once, on the first call, and shared by all writing and reading. That first call comes from
// the untimed Write in PrintRatios, which main runs before the benchmarks, so building the project
// is in none of the figures.
const SampleHost::SampleEnvironment& Environment ()
{
    static const SampleHost::SampleEnvironment environment ([] {
        SampleHost::ProjectBuilder b;
        b.Floor (0, "Ground Floor", 0.0);
        b.Layer ("Walls");
        return Tavi::Ref<PRJ::Project> (b.Build ());
    }());
    return environment;
}

// Walls or columns on layer 1 whose name contains the set's number: a set as users store them.
Tavi::Owner<MirelEF::CriterionExpression> TypicalExpression (std::size_t i)
{
    using MirelEF::CompositeCriterion;
    // Made without a project, as only built-in properties are looked up in it.
    const Property::PropertyQuery query;
    // For i = 7 the tree reads: (wall or column) and (layer equals 1 and name contains "7"). Each
    // inner composite is filled before it is moved into the root, because its pointer can no
    // longer be used afterwards.
    auto root = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
    auto types = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::Or);
    for (const MirelElem::ClassInfo* info : { &MirelElem::Wall::GetClassInfo (), &MirelElem::Column::GetClassInfo () })
        types->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CritToolType (MirelElem::ElemType (info->GetClassGuid ()))));
    root->AddCriterion (std::move (types));
    auto properties = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
    properties->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*MirelEF::PropertyConditionFactory::Create (
        *query.GetDefinition (Property::IdAndCategoriesLayerPropertyId), MirelEF::Equal, Tavi::AttributeIndexValue (Tavi::AttributeIndex (1)))));
    // The number makes the text differ from set to set, so the document is not one expression
    // repeated.
    properties->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*MirelEF::PropertyConditionFactory::Create (
        *query.GetDefinition (Property::IdAndCategoriesNamePropertyId), MirelEF::Contains, Tavi::StringValue (std::to_string (i)))));
    root->AddCriterion (std::move (properties));
    return Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root));
}

// Sets are named "Set 0" up to "Set count - 1", each with its own expression and its own generated
// id.
Tavi::Owner<NamedExpressionContainer> MakeContainer (std::size_t count)
{
    auto container = Tavi::NewOwner<NamedExpressionContainer> ();
    for (std::size_t i = 0; i < count; ++i)
        container->Add (Tavi::NewRef<NamedExpression> ("Set " + std::to_string (i), TypicalExpression (i), Tavi::Id::Generate ()));
    return container;
}

// A failed write gives an empty string. PrintRatios tests for that, and ReadContainer notices it
// when the text does not read back.
std::string Write (const NamedExpressionContainer& container)
{
    Tavi::XMLOChannel oc;
    if (NamedExpressionXMLIO::WriteContainerXML (Environment (), container, oc) != Tavi::NoError)
        return {};
    return oc.TakeString ();
}

// Stops at the first step that fails. Comparing the size at the end also catches a read that
// reports success but returns too few or too many sets. The container is local, so a timed read
// includes its teardown.
bool Read (const std::string& text, std::size_t expected)
{
    Tavi::XMLIChannel ic;
    NamedExpressionContainer container;
    return ic.OpenText (text) == Tavi::NoError && NamedExpressionXMLIO::ReadContainerXML (Environment (), container, ic) == Tavi::NoError &&
           container.GetSize () == expected;
}

// Collects what pugixml hands over piece by piece. The pieces are not terminated, so the size must
// be used.
struct StringWriter : pugi::xml_writer {
    void write (const void* data, size_t size) override { text.append (static_cast<const char*> (data), size); }
    std::string text;
};

// What the channel's parse and save amount to without the sets: pugixml alone.
bool PugiParse (const std::string& text, pugi::xml_document& document) { return bool (document.load_buffer (text.data (), text.size ())); }
// Two spaces of indentation and no XML declaration, which pugixml would otherwise add by itself.
std::string PugiSave (const pugi::xml_document& document)
{
    StringWriter writer;
    document.save (writer, "  ", pugi::format_indent | pugi::format_no_declaration);
    return writer.text;
}

// Writes, reads back and parses once before timing anything, so that no ratio is printed for a
// document that does not survive the round trip. On failure main ends with exit code 1.
bool PrintRatios (std::size_t count)
{
    constexpr int rounds = 15;
    const Tavi::Owner<NamedExpressionContainer> container = MakeContainer (count);
    const std::string text = Write (*container);
    // Kept for all the save rounds: pugixml then saves a tree already in memory, just as the
    // writer starts from a container already built.
    pugi::xml_document document;
    if (text.empty () || !Read (text, count) || !PugiParse (text, document)) {
        std::fprintf (stderr, "the container does not write and read back\n");
        return false;
    }
    // Channel and pugixml timed in alternation, so that a change of load weighs on both.
    const BenchSupport::MedianPair write = BenchSupport::MedianSecondsOfPair (
        rounds, [&] { benchmark::DoNotOptimize (Write (*container)); }, [&] { benchmark::DoNotOptimize (PugiSave (document)); });
    const BenchSupport::MedianPair read = BenchSupport::MedianSecondsOfPair (
        rounds, [&] { benchmark::DoNotOptimize (Read (text, count)); },
        [&] {
            // Created inside the timed function so that dropping the tree counts for pugixml, as
            // dropping the container does for Read.
            pugi::xml_document parsed;
            benchmark::DoNotOptimize (PugiParse (text, parsed));
        });
    std::printf ("%zu sets, %zu bytes (%.1f MB) of XML, median of %d alternating rounds:\n", count, text.size (), double (text.size ()) / 1e6,
                 rounds);
    std::printf ("  write container %8.2f ms   pugixml save  %8.2f ms   ratio %.2fx\n", write.first * 1e3, write.second * 1e3, write.Ratio ());
    std::printf ("  read container  %8.2f ms   pugixml parse %8.2f ms   ratio %.2fx\n", read.first * 1e3, read.second * 1e3, read.Ratio ());
    // The sums of the separate medians, not the median of a combined run. With 30 ms and 50 ms
    // against 10 ms and 10 ms the ratio is 80 / 20 = 4.00x.
    std::printf ("  write and read  %8.2f ms   save and parse %7.2f ms   ratio %.2fx\n", (write.first + read.first) * 1e3,
                 (write.second + read.second) * 1e3, (write.first + read.first) / (write.second + read.second));
    return true;
}

void WriteContainer (benchmark::State& state)
{
    // Built outside the loop, so only the writing and the dropping of its string are timed.
    const Tavi::Owner<NamedExpressionContainer> container = MakeContainer (std::size_t (state.range (0)));
    for (auto _ : state)
        benchmark::DoNotOptimize (Write (*container));
    state.SetComplexityN (state.range (0));
}

void ReadContainer (benchmark::State& state)
{
    const std::size_t count = std::size_t (state.range (0));
    // The container is gone at the end of this statement; the loop works from the text alone.
    const std::string text = Write (*MakeContainer (count));
    for (auto _ : state)
        if (!Read (text, count)) {
            state.SkipWithError ("the container does not read back");
            break;
        }
    state.SetComplexityN (state.range (0));
}

// Parses and saves in the same iteration, so its figure belongs beside the sum of WriteContainer
// and ReadContainer, not beside either one.
void PugixmlParseAndSave (benchmark::State& state)
{
    const std::string text = Write (*MakeContainer (std::size_t (state.range (0))));
    for (auto _ : state) {
        // A new document each time, so every iteration pays for its own tree and its teardown.
        pugi::xml_document document;
        PugiParse (text, document);
        benchmark::DoNotOptimize (PugiSave (document));
    }
    state.SetComplexityN (state.range (0));
}

// All three run over the same sizes, so their times can be compared size by size as well as fitted
// to a line.
BENCHMARK (WriteContainer)->Arg (1000)->Arg (2000)->Arg (5000)->Arg (10000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (ReadContainer)->Arg (1000)->Arg (2000)->Arg (5000)->Arg (10000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (PugixmlParseAndSave)->Arg (1000)->Arg (2000)->Arg (5000)->Arg (10000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

}  // namespace

int main (int argc, char** argv)
{
    // Takes --quick out before the library sees the arguments, as the flag belongs to this
    // program. The loop starts at 0 so that the program name stays first, where Initialize expects
    // it.
    std::vector<char*> rest;
    bool quick = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp (argv[i], "--quick") == 0)
            quick = true;
        else
            rest.push_back (argv[i]);
    }
    // Initialize lowers the count and shifts the array as it removes its own flags, so it gets a
    // variable and a list that it may change.
    int restCount = int (rest.size ());
    benchmark::Initialize (&restCount, rest.data ());
    // Runs whatever benchmark filter is given, and before the benchmarks, which start only if the
    // container came through the round trip.
    if (!PrintRatios (quick ? 1000 : 10000))
        return 1;
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
