// Load on the palette server over loopback: a bounded run of mixed requests (state, edits,
// undo and redo, a dialog opened and cancelled, refused requests) from one client. Passes
// when every request gets the answer it should and the resident size at the end is within
// 10 % of the size after the first 1 000 requests. Usage: bench_palette_load [--requests N]
// (other arguments, such as those make bench gives, are ignored).
#include <iterator>

#include "LoadRun.hpp"

namespace {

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
    return PaletteLoad::Run (
        "bench_palette_load", PaletteLoad::RequestCount (argc, argv), [] (httplib::Client&) { return true; },
        [] (httplib::Client& client, long i) {
            const Request&        request = Round[std::size_t (i) % std::size (Round)];
            const httplib::Result result = client.Post ("/api/action", request.body, "application/json");
            if (result && result->status == request.status)
                return std::string ();
            return std::string ("(") + request.body + "): " + std::to_string (result ? result->status : -1);
        });
}
