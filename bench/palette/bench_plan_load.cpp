// Load on the palette's plan over loopback: a bounded run of plan and why-not requests for
// every story, between edits of the list (walls chosen, undone, redone) that make the
// counter count again, and refused plan requests. Passes when every request gets the
// answer it should and the resident size at the end is within 10 % of the size after the
// first 1 000 requests. Usage: bench_plan_load [--requests N] (other arguments, such as
// those make bench gives, are ignored).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    const char* path;   // a GET of the plan; an action when null
    const char* body;
    int         status;
};

// One round: the plan and answers for every story while the list changes.
const Request Round[] = {
    { "/api/plan?story=0", nullptr, 200 },
    { nullptr, R"({"action":"click","item":46,"line":1,"column":3})", 200 },
    { nullptr, R"({"action":"choose","item":17,"entry":5})", 200 },   // walls
    { "/api/plan?story=1", nullptr, 200 },
    { "/api/plan/why?element=", nullptr, 200 },
    { nullptr, R"({"action":"key","key":"Z","ctrl":true})", 200 },
    { "/api/plan?story=-1", nullptr, 200 },
    { "/api/plan/why?element=", nullptr, 200 },
    { nullptr, R"({"action":"key","key":"Y","ctrl":true})", 200 },
    { "/api/plan?story=2", nullptr, 200 },
    { "/api/plan?story=first", nullptr, 400 },
    { "/api/plan?story=9", nullptr, 404 },
    { "/api/plan/why?element=%7B00000000-0000-4000-8000-0000000000AA%7D", nullptr, 404 },
    { nullptr, R"({"action":"key","key":"Z","ctrl":true})", 200 },
};

}  // namespace

int main (int argc, char** argv)
{
    long requests = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--requests") == 0)
            requests = std::max (1000L, std::atol (argv[i + 1]));

    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
    int  failures = 0;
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
            std::fprintf (stderr, "bench_plan_load: %s\n", error.c_str ());
            return 1;
        }
        httplib::Client client ("127.0.0.1", server.GetPort ());
        client.set_read_timeout (10, 0);
        // The elements asked about: every element drawn on the ground floor, in turn.
        std::vector<std::string> elements;
        const httplib::Result plan = client.Get ("/api/plan?story=0");
        const nlohmann::json  drawn = plan && plan->status == 200 ? nlohmann::json::parse (plan->body) : nlohmann::json ();
        if (drawn.contains ("items"))
            for (const nlohmann::json& item : drawn.at ("items"))
                elements.push_back ("%7B" + item.at ("id").get<std::string> ().substr (1, 36) + "%7D");
        if (elements.empty ()) {
            std::fprintf (stderr, "bench_plan_load: the plan has no elements\n");
            return 1;
        }
        const auto started = std::chrono::steady_clock::now ();
        for (long i = 0; i < requests; ++i) {
            const Request& request = Round[i % std::size (Round)];
            const httplib::Result result = [&] {
                if (request.path == nullptr)
                    return client.Post ("/api/action", request.body, "application/json");
                std::string path = request.path;
                if (path.back () == '=')
                    path += elements[std::size_t (i) % elements.size ()];
                return client.Get (path);
            }();
            if (!result || result->status != request.status) {
                if (++failures <= 5)
                    std::fprintf (stderr, "request %ld (%s): %d\n", i, request.path != nullptr ? request.path : request.body,
                                  result ? result->status : -1);
            }
            if (i + 1 == 1000)
                afterFirst = ResidentKiB ();
        }
        atEnd = ResidentKiB ();
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - started).count ();
        std::printf ("bench_plan_load: %ld requests in %.2f s (%.0f per second), %d unexpected answers\n", requests, seconds,
                     double (requests) / seconds, failures);
        std::printf ("bench_plan_load: resident %ld KiB after 1 000, %ld KiB at the end (%+.1f %%)\n", afterFirst, atEnd,
                     100.0 * double (atEnd - afterFirst) / double (afterFirst));
        server.Stop ();
    }
    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleUnload);
    const bool flat = double (atEnd) <= 1.10 * double (afterFirst);
    if (!flat)
        std::printf ("bench_plan_load: memory grew by more than 10 %%\n");
    return failures == 0 && flat ? 0 : 1;
}
