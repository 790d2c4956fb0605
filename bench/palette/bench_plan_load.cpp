// Load on the palette's plan over loopback: a bounded run of plan and why-not requests for
// every story, between edits of the list (walls chosen, undone, redone) that make the
// counter count again, and refused plan requests. Passes when every request gets the
// answer it should and the resident size at the end is within 10 % of the size after the
// first 1 000 requests. Usage: bench_plan_load [--requests N] (other arguments, such as
// those make bench gives, are ignored).
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoadRun.hpp"

namespace {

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
    // The elements asked about: every element drawn on the ground floor, in turn.
    std::vector<std::string> elements;
    const auto               prepare = [&] (httplib::Client& client) {
        const httplib::Result plan = client.Get ("/api/plan?story=0");
        const nlohmann::json  drawn = plan && plan->status == 200 ? nlohmann::json::parse (plan->body) : nlohmann::json ();
        if (drawn.contains ("items"))
            for (const nlohmann::json& item : drawn.at ("items"))
                elements.push_back ("%7B" + item.at ("id").get<std::string> ().substr (1, 36) + "%7D");
        if (elements.empty ())
            std::fprintf (stderr, "bench_plan_load: the plan has no elements\n");
        return !elements.empty ();
    };
    const auto send = [&] (httplib::Client& client, long i) {
        const Request&        request = Round[std::size_t (i) % std::size (Round)];
        const httplib::Result result = [&] {
            if (request.path == nullptr)
                return client.Post ("/api/action", request.body, "application/json");
            std::string path = request.path;
            if (path.back () == '=')
                path += elements[std::size_t (i) % elements.size ()];
            return client.Get (path);
        }();
        if (result && result->status == request.status)
            return std::string ();
        const char* what = request.path != nullptr ? request.path : request.body;
        return std::string ("(") + what + "): " + std::to_string (result ? result->status : -1);
    };
    return PaletteLoad::Run ("bench_plan_load", PaletteLoad::RequestCount (argc, argv), prepare, send);
}
