// Making and dropping a project's elements: a project file of 10 000 elements read, then the
// project dropped, each timed on its own, beside a bare pugixml parse of the same text in the
// same round; with memory already in use (the allocator's trim and mmap thresholds fixed
// high, warm-up rounds first), so that no side faults a page in. Prints the medians of the
// rounds and the ratio (read and drop) / parse, per round, the median of those.
//
//   bench_project_drop [ROUNDS]   (101 by default)
#include <pugixml.hpp>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "samplehost/ProjectFile.hpp"
#include "support/WallProject.hpp"

namespace {

double Median (std::vector<double> values)
{
    std::sort (values.begin (), values.end ());
    return values[values.size () / 2];
}

double MillisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now () - start).count ();
}

}  // namespace

int main (int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 101;
    constexpr Tavi::Int64 elems = 10000;
#ifdef __GLIBC__
    const bool inUse = mallopt (M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt (M_TRIM_THRESHOLD, 1 << 30) == 1;
#else
    const bool inUse = false;
#endif
    const std::string text = SampleHost::WriteProjectToText (*BenchSupport::BuildWallProject (elems));
    std::vector<double> reads, drops, parses, ratios;
    std::size_t sink = 0;
    for (int round = -2; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now ();
        SampleHost::ProjectFileLoadResult result = SampleHost::LoadProjectFromText (text);
        const double read = MillisecondsSince (start);
        if (result.project == nullptr || result.project->GetElemCount () != elems) {
            std::fprintf (stderr, "bench_project_drop: the written project does not read back\n");
            return 1;
        }
        start = std::chrono::steady_clock::now ();
        result.project.reset ();
        const double drop = MillisecondsSince (start);
        start = std::chrono::steady_clock::now ();
        {
            pugi::xml_document document;
            sink += document.load_buffer (text.data (), text.size ()) ? 1 : 0;
        }
        const double parse = MillisecondsSince (start);
        if (round < 0)
            continue;   // warm-up: the memory both sides use from then on
        reads.push_back (read);
        drops.push_back (drop);
        parses.push_back (parse);
        ratios.push_back ((read + drop) / parse);
    }
    std::printf ("project of %ld elements, %.2f MB, %d rounds%s:\n", long (elems), double (text.size ()) / 1e6, rounds,
                 inUse ? ", memory already in use" : "");
    std::printf ("  read %.3f ms, drop %.3f ms (%.1f ns an element), bare pugixml parse (and drop) %.3f ms: (read + drop) / parse %.3fx\n",
                 Median (reads), Median (drops), Median (drops) * 1e6 / double (elems), Median (parses), Median (ratios));
    return sink == std::size_t (rounds + 2) ? 0 : 1;
}
