// What the loopback load programs share: a palette server over the sample building on a free
// port, a bounded run of requests from one client, and the verdict (every answer as expected,
// the resident size at the end within 10 % of the size after the first 1 000 requests).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <httplib.h>
#include <unistd.h>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/serve/PaletteServer.hpp"

namespace PaletteLoad {

inline long ResidentKiB ()
{
    std::ifstream statm ("/proc/self/statm");
    long          size = 0;
    long          resident = 0;
    statm >> size >> resident;
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

// --requests N (at least 1 000); other arguments, such as those make bench gives, are ignored.
inline long RequestCount (int argc, char** argv)
{
    long requests = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--requests") == 0)
            requests = std::max (1000L, std::atol (argv[i + 1]));
    return requests;
}

// `prepare` runs once before the timed run and may refuse it (returns false); `send` sends
// request i and returns what was wrong with its answer (empty when it was the expected one).
// Returns the exit status.
inline int Run (const char*                                name,
                long                                       requests,
                const std::function<bool (httplib::Client&)>&        prepare,
                const std::function<std::string (httplib::Client&, long)>& send)
{
    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
    int  failures = 0;
    long afterFirst = 0;
    long atEnd = 0;
    bool started = false;
    {
        Tavi::Ref<PRJ::Project> project = SampleHost::BuildSampleBuilding ();
        SampleHost::StartUpCriteriaRegistry (project);
        SampleHost::PaletteServerOptions options;
        options.port = 0;
        SampleHost::PaletteServer server (project, options);
        std::string error;
        if (!server.Start (error)) {
            std::fprintf (stderr, "%s: %s\n", name, error.c_str ());
        } else {
            httplib::Client client ("127.0.0.1", server.GetPort ());
            client.set_read_timeout (10, 0);
            started = prepare (client);
            if (started) {
                const auto begin = std::chrono::steady_clock::now ();
                for (long i = 0; i < requests; ++i) {
                    const std::string wrong = send (client, i);
                    if (!wrong.empty () && ++failures <= 5)
                        std::fprintf (stderr, "%s: request %ld %s\n", name, i, wrong.c_str ());
                    if (i + 1 == 1000)
                        afterFirst = ResidentKiB ();
                }
                atEnd = ResidentKiB ();
                const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - begin).count ();
                std::printf ("%s: %ld requests in %.2f s (%.0f per second), %d unexpected answers\n", name, requests,
                             seconds, double (requests) / seconds, failures);
                std::printf ("%s: resident %ld KiB after 1 000, %ld KiB at the end (%+.1f %%)\n", name, afterFirst, atEnd,
                             100.0 * double (atEnd - afterFirst) / double (afterFirst));
            }
            server.Stop ();
        }
    }
    MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleUnload);
    if (!started)
        return 1;
    const bool flat = double (atEnd) <= 1.10 * double (afterFirst);
    if (!flat)
        std::printf ("%s: memory grew by more than 10 %%\n", name);
    return failures == 0 && flat ? 0 : 1;
}

}  // namespace PaletteLoad
