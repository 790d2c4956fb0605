// Load on the palette server over loopback: a bounded run of mixed requests (state, edits,
// undo and redo, a dialog opened and cancelled, refused requests) from one client. Passes
// when every request gets the answer it should and the resident size at the end is within
// 10 % of the size after the first 1 000 requests. Usage: bench_palette_load [--requests N]
// (other arguments, such as those make bench gives, are ignored).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/serve/PaletteServer.hpp"

namespace {

long ResidentKiB ()
{
    std::ifstream statm ("/proc/self/statm");
    long          size = 0;
    long          resident = 0;
    statm >> size >> resident;
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

struct Request {
    const char* body;
    int         status;
};

// One round of what a person does, and a few things a broken client sends.
const Request Round[] = {
    { R"({"action":"state"})", 200 },
    { R"({"action":"click","item":46,"line":1,"column":3})", 200 },
    { R"({"action":"choose","item":17,"entry":5})", 200 },
    { R"({"action":"key","key":"Z","ctrl":true})", 200 },
    { R"({"action":"key","key":"Y","ctrl":true})", 200 },
    { R"({"action":"choose","item":6,"entry":1})", 200 },          // the chooser opens
    { R"({"action":"answer-dialog","accept":false})", 200 },       // and is cancelled
    { R"({"action":)", 400 },
    { R"({"action":"explode"})", 400 },
    { R"({"action":"press","item":999})", 404 },
};

}  // namespace

int main (int argc, char** argv)
{
    long requests = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--requests") == 0)
            requests = std::max (1000L, std::atol (argv[i + 1]));

    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
    int failures = 0;
    long afterFirst = 0;
    long atEnd = 0;
    {
        Tavi::Ref<PRJ::Project> project = SampleHost::BuildSampleBuilding ();
        SampleHost::StartUpCriteriaRegistry (project);
        SampleHost::PaletteServerOptions options;
        options.port = 0;
        SampleHost::PaletteServer server (project, options);
        std::string error;
        if (!server.Start (error)) {
            std::fprintf (stderr, "bench_palette_load: %s\n", error.c_str ());
            return 1;
        }
        httplib::Client client ("127.0.0.1", server.GetPort ());
        client.set_read_timeout (10, 0);
        const auto started = std::chrono::steady_clock::now ();
        for (long i = 0; i < requests; ++i) {
            const Request& request = Round[i % std::size (Round)];
            const httplib::Result result = client.Post ("/api/action", request.body, "application/json");
            if (!result || result->status != request.status) {
                if (++failures <= 5)
                    std::fprintf (stderr, "request %ld (%s): %d\n", i, request.body, result ? result->status : -1);
            }
            if (i + 1 == 1000)
                afterFirst = ResidentKiB ();
        }
        atEnd = ResidentKiB ();
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - started).count ();
        std::printf ("bench_palette_load: %ld requests in %.2f s (%.0f per second), %d unexpected answers\n", requests, seconds,
                     double (requests) / seconds, failures);
        std::printf ("bench_palette_load: resident %ld KiB after 1 000, %ld KiB at the end (%+.1f %%)\n", afterFirst, atEnd,
                     100.0 * double (atEnd - afterFirst) / double (afterFirst));
        server.Stop ();
    }
    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleUnload);
    const bool flat = double (atEnd) <= 1.10 * double (afterFirst);
    if (!flat)
        std::printf ("bench_palette_load: memory grew by more than 10 %%\n");
    return failures == 0 && flat ? 0 : 1;
}
