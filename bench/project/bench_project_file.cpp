// Writing and loading project files of growing size; both must stay linear in the number
// of elements. Also the sample building's stored sets evaluated over its elements.
//
// First a same-run report: reading and writing a project of 10 000 elements through the
// channel layer against a bare pugixml parse and save of the same document (the medians of
// alternating rounds), with the document's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <deque>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "engine/NamedExpression.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "support/CountingNew.hpp"
#include "support/MedianSeconds.hpp"
#include "support/PugiStringWriter.hpp"
#include "support/WallProject.hpp"

namespace {

void WriteProjectFile (benchmark::State& state)
{
    const auto project = BenchSupport::BuildWallProject (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (SampleHost::WriteProjectToText (*project));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (WriteProjectFile)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);

void LoadProjectFile (benchmark::State& state)
{
    const std::string text = SampleHost::WriteProjectToText (*BenchSupport::BuildWallProject (state.range (0)));
    for (auto _ : state) {
        const auto result = SampleHost::LoadProjectFromText (text);
        if (!result.IsOk ())
            state.SkipWithError (result.error->ToString ().c_str ());
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (LoadProjectFile)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);

// A chain of library subtypes listed from the deepest child up to the root, against the
// same chain listed root first: both are read in time linear in the number of subtypes.
std::string SubtypeChainFile (Tavi::Int64 count, bool childFirst)
{
    std::string text = "<MirelProject formatVersion=\"1\">\n<Library>\n";
    const auto guid = [] (Tavi::Int64 i) { return Tavi::UniString::Printf ("{00000000-0000-0000-0002-%012lX}", long (i)).ToUtf8 (); };
    for (Tavi::Int64 k = 0; k < count; ++k) {
        const Tavi::Int64 i = childFirst ? count - 1 - k : k;
        text += "<Subtype id=\"" + guid (i) + "\"" + (i == 0 ? std::string () : " parent=\"" + guid (i - 1) + "\"") + "/>\n";
    }
    return text + "</Library>\n</MirelProject>\n";
}

void LoadSubtypeChain (benchmark::State& state, bool childFirst)
{
    const std::string text = SubtypeChainFile (state.range (0), childFirst);
    for (auto _ : state) {
        const auto result = SampleHost::LoadProjectFromText (text);
        if (!result.IsOk ())
            state.SkipWithError (result.error->ToString ().c_str ());
    }
    state.SetComplexityN (state.range (0));
}
void LoadSubtypeChainChildFirst (benchmark::State& state) { LoadSubtypeChain (state, true); }
void LoadSubtypeChainParentFirst (benchmark::State& state) { LoadSubtypeChain (state, false); }
BENCHMARK (LoadSubtypeChainChildFirst)->RangeMultiplier (4)->Range (1000, 16000)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
BENCHMARK (LoadSubtypeChainParentFirst)->RangeMultiplier (4)->Range (1000, 16000)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);

void EvaluateSampleSets (benchmark::State& state)
{
    const auto project = SampleHost::BuildSampleBuilding ();
    for (auto _ : state)
        for (const auto& set : *project->GetProjectData ().GetNamedExpressionContainer (false))
            benchmark::DoNotOptimize (SampleHost::FindMatchingElems (*project, *set->GetCriterionExpression ()));
}
BENCHMARK (EvaluateSampleSets);

}  // namespace

namespace {

using BenchSupport::MedianPair;
using BenchSupport::MedianSecondsOfPair;
using BenchSupport::StringWriter;

// Page faults of the process so far (minor ones): memory that the allocator got afresh
// from the system, or had handed back to it, costs a fault per page at its first touch.
long PageFaults ()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Gives the allocator's free memory back to the system, where the allocator can.
void TrimHeap ()
{
#ifdef __GLIBC__
    malloc_trim (0);
#endif
}

// Runs fn, adding the pages it faulted in to pages.
template <typename Fn>
auto CountingPages (long& pages, Fn fn)
{
    return [&pages, fn] {
        const long before = PageFaults ();
        fn ();
        pages += PageFaults () - before;
    };
}

// Both sides with memory already in use: each round's memory is what the rounds before
// dropped, so that neither side faults a page in and the figures are the work itself. The
// allocator is kept from handing memory back (its trim and mmap thresholds fixed high, a
// warm-up round of each side first) in a child process, so that the other lines and the
// benchmarks run with the allocator as it is. False where that cannot be done here.
struct InUse {
    MedianPair seconds;
    long readPages = 0;
    long parsePages = 0;
    bool loaded = false;
};
bool ReadWithMemoryInUse (const std::string& text, int rounds, InUse& result)
{
#ifdef __GLIBC__
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return false;
    const pid_t child = fork ();
    if (child < 0) {
        close (pipeEnds[0]);
        close (pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        close (pipeEnds[0]);
        InUse measured;
        measured.loaded = mallopt (M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt (M_TRIM_THRESHOLD, 1 << 30) == 1;
        std::size_t sink = 0;
        const auto readOnce = [&] { measured.loaded = SampleHost::LoadProjectFromText (text).IsOk () && measured.loaded; };
        const auto parseOnce = [&] {
            pugi::xml_document document;
            sink += document.load_buffer (text.data (), text.size ()) ? 1 : 0;
        };
        readOnce ();
        parseOnce ();
        measured.seconds = MedianSecondsOfPair (rounds, CountingPages (measured.readPages, readOnce), CountingPages (measured.parsePages, parseOnce));
        benchmark::DoNotOptimize (sink);
        const bool written = write (pipeEnds[1], &measured, sizeof (measured)) == ssize_t (sizeof (measured));
        close (pipeEnds[1]);
        _exit (written ? 0 : 1);
    }
    close (pipeEnds[1]);
    const bool got = read (pipeEnds[0], &result, sizeof (result)) == ssize_t (sizeof (result));
    close (pipeEnds[0]);
    int status = 0;
    const bool exited = waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return got && exited;
#else
    (void) text;
    (void) rounds;
    (void) result;
    return false;
#endif
}

bool ReportAgainstPugixml ()
{
    constexpr int rounds = 7;
    const auto project = BenchSupport::BuildWallProject (10000);
    const std::string text = SampleHost::WriteProjectToText (*project);
    // The baseline: pugixml's default parse of the same bytes, and a save of that tree in
    // the file's layout.
    pugi::xml_document parsed;
    if (!parsed.load_buffer (text.data (), text.size ())) {
        std::cerr << "bench_project_file: the written project is no XML\n";
        return false;
    }
    // Both sides write the same bytes (pugixml writes its own, shorter declaration line).
    StringWriter check;
    parsed.save (check, "  ", pugi::format_default, pugi::encoding_utf8);
    if (check.text.substr (check.text.find ('\n')) != text.substr (text.find ('\n'))) {
        std::cerr << "bench_project_file: pugixml saves another document than the writer's\n";
        return false;
    }
    // Timed on both sides: a walk of a tree already in memory (the project; pugixml's parsed
    // document) into a string, and dropping that string. The writer reserves its string from
    // the number of elements; the bare save grows its own, so it is timed a second time
    // into a string reserved to the document's size.
    constexpr int writeRounds = 15;   // a write is short: more rounds steady its median
    std::size_t sink = 0;
    const auto channelWrite = [&] { sink += SampleHost::WriteProjectToText (*project).size (); };
    const MedianPair write = MedianSecondsOfPair (writeRounds, channelWrite, [&] {
        StringWriter writer;
        parsed.save (writer, "  ", pugi::format_default, pugi::encoding_utf8);
        sink += writer.text.size ();
    });
    const MedianPair writeReserved = MedianSecondsOfPair (writeRounds, channelWrite, [&] {
        StringWriter writer;
        writer.text.reserve (text.size ());
        parsed.save (writer, "  ", pugi::format_default, pugi::encoding_utf8);
        sink += writer.text.size ();
    });
    // Reads, each side dropping what it built (the project; pugixml's document) inside its
    // timing, then each side keeping it until all rounds are done, so that neither side's
    // teardown is timed.
    bool loaded = true;
    long readPages = 0, parsePages = 0, readKeptPages = 0, parseKeptPages = 0;
    const auto readOnce = [&] { loaded = loaded && SampleHost::LoadProjectFromText (text).IsOk (); };
    const auto parseOnce = [&] {
        pugi::xml_document document;
        sink += document.load_buffer (text.data (), text.size ()) ? 1 : 0;
    };
    const MedianPair read = MedianSecondsOfPair (rounds, CountingPages (readPages, readOnce), CountingPages (parsePages, parseOnce));
    // The same with the allocator's free memory handed back to the system before every
    // round of either side (outside the timing): each side then starts from the same state
    // and pays for all the memory it touches, as a first read in a process does. Otherwise
    // what one side dropped lowers what the other pays, by the allocator's thresholds.
    long readTrimmedPages = 0, parseTrimmedPages = 0;
    const MedianPair readTrimmed = MedianSecondsOfPair (rounds, CountingPages (readTrimmedPages, readOnce),
                                                        CountingPages (parseTrimmedPages, parseOnce), TrimHeap);
    MedianPair readKept;
    {
        std::vector<SampleHost::ProjectFileLoadResult> projects;
        std::deque<pugi::xml_document> documents;
        projects.reserve (rounds);
        readKept = MedianSecondsOfPair (
            rounds, CountingPages (readKeptPages, [&] { projects.push_back (SampleHost::LoadProjectFromText (text)); }),
            CountingPages (parseKeptPages, [&] { sink += documents.emplace_back ().load_buffer (text.data (), text.size ()) ? 1 : 0; }));
        for (const auto& project : projects)
            loaded = loaded && project.IsOk ();
    }
    InUse inUse;
    const bool measuredInUse = ReadWithMemoryInUse (text, rounds, inUse);
    loaded = loaded && (!measuredInUse || inUse.loaded);
    // One more read, its allocations through operator new counted (pugixml allocates with
    // malloc, which is not counted).
    const std::size_t allocationsBefore = BenchSupport::AllocationCount ();
    loaded = loaded && SampleHost::LoadProjectFromText (text).IsOk ();
    const std::size_t readAllocations = BenchSupport::AllocationCount () - allocationsBefore;
    benchmark::DoNotOptimize (sink);
    if (!loaded) {
        std::cerr << "bench_project_file: the written project does not load\n";
        return false;
    }
    std::cout << std::fixed << std::setprecision (2) << "project file of 10000 elements, " << text.size () << " bytes; medians of alternating rounds ("
              << rounds << " for the read):\n"
              << "  write " << write.first * 1e3 << " ms, bare pugixml save " << write.second * 1e3 << " ms: " << write.Ratio ()
              << "x (" << writeRounds << " rounds)\n"
              << "  write " << writeReserved.first * 1e3 << " ms, pugixml save into a string of the document's size "
              << writeReserved.second * 1e3 << " ms: " << writeReserved.Ratio () << "x (" << writeRounds << " rounds)\n"
              << "  read  " << read.first * 1e3 << " ms, bare pugixml parse " << read.second * 1e3 << " ms: " << read.Ratio ()
              << "x (the read builds the project; each side drops what it built inside the timing)\n"
              << "  read  " << readKept.first * 1e3 << " ms, bare pugixml parse " << readKept.second * 1e3 << " ms: " << readKept.Ratio ()
              << "x (each side keeps what it built; neither teardown timed)\n"
              << "  read  " << readTrimmed.first * 1e3 << " ms, bare pugixml parse " << readTrimmed.second * 1e3 << " ms: " << readTrimmed.Ratio ()
              << "x (each side drops what it built inside the timing, from a trimmed heap)\n"
              << "  read  ";
    if (measuredInUse)
        std::cout << inUse.seconds.first * 1e3 << " ms, bare pugixml parse " << inUse.seconds.second * 1e3 << " ms: " << inUse.seconds.Ratio ()
                  << "x (each side drops what it built inside the timing, with memory already in use: " << inUse.readPages / rounds << " and "
                  << inUse.parsePages / rounds << " page faults per round)\n";
    else
        std::cout << "with memory already in use: not measured here (needs glibc and fork)\n";
    std::cout << "  page faults per round: read " << readPages / rounds << ", parse " << parsePages / rounds << " (dropping); read "
              << readKeptPages / rounds << ", parse " << parseKeptPages / rounds << " (keeping); read " << readTrimmedPages / rounds << ", parse " << parseTrimmedPages / rounds << " (trimmed)\n"
              << "  read  " << readAllocations << " allocations through operator new (" << std::setprecision (3)
              << double (readAllocations) / 10000.0 << " per element, the project's teardown included)\n";
    return true;
}

}  // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (!ReportAgainstPugixml ())
        return 1;
    std::cout.flush ();
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
