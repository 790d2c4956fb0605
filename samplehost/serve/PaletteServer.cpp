/*
 * Serves the palette to a browser over HTTP while its controls stay on one user-interface thread.
 * HTTP handlers put a Job with a promise into a queue and block on its future; Serve takes the
 * jobs one at a time on the user-interface thread, performs them and fulfils the promise. When an
 * action opens a modal, the toolkit calls one of the Answer methods or TrackPopup, which runs a
 * nested Serve until the modal is answered. Start binds the port, opens the palette and then
 * listens; Stop ends both threads.
 */
#include "samplehost/serve/PaletteServer.hpp"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "UI/Insight/CriteriaListHistory.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "UI/TabPage/CriteriaTabPage.hpp"
#include "samplehost/ContextPage.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/serve/PaletteRequests.hpp"
#include "samplehost/serve/PlanView.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/Testing/Driver.hpp"

#ifndef MIREL_WEB_ROOT
#define MIREL_WEB_ROOT ""
#endif

namespace SampleHost {

using Tavi::Int16;
using Tavi::Int32;
using Tavi::Int64;

std::string DefaultWebRoot ()
{
    return MIREL_WEB_ROOT;
}

namespace {

using json = nlohmann::json;

// Requests larger than this are refused before they reach the palette.
constexpr std::size_t MaxRequestBytes = 64 * 1024;

// The body is already serialised JSON, so what crosses between the threads is plain text.
struct Reply {
    int         status = 200;
    std::string body;
};

// Serve looks at the question first: a job with one is a plan question and its body is ignored, a
// job without one is an action.
struct Job {
    std::string         body;
    PlanQuestion        question;   // asked instead of an action when set
    std::promise<Reply> reply;
};

json ErrorBody (const std::string& message)
{
    return json { { "error", message } };
}

}  // namespace

// ---- the user-interface thread ------------------------------------------------------------

class PaletteServer::Impl : public DG::Testing::Driver, public IPaletteModals {
public:
    Impl (Tavi::Ref<PRJ::Project> project, PaletteServerOptions options) : project (std::move (project)), options (std::move (options)) {}

    // The queue between the HTTP threads and the user-interface thread.
    std::future<Reply> Submit (std::string body)
    {
        Job job;
        job.body = std::move (body);
        // The future has to be taken before the job, and the promise with it, is moved into the
        // queue.
        std::future<Reply> result = job.reply.get_future ();
        {
            std::lock_guard<std::mutex> lock (mutex);
            // Testing the flag under the lock that guards the queue matters: RunUserInterface
            // empties the queue once after the flag is set, so a job added later would leave its
            // caller waiting forever.
            if (stopping) {
                std::promise<Reply> refused;
                refused.set_value ({ 503, ErrorBody ("The palette is stopping.").dump () });
                return refused.get_future ();
            }
            jobs.push_back (std::move (job));
        }
        wake.notify_one ();
        return result;
    }

    // The plan's questions, answered on the user-interface thread.
    PlanAnswer AskPlan (PlanQuestion question)
    {
        Job job;
        job.question = std::move (question);
        std::future<Reply> result = job.reply.get_future ();
        {
            std::lock_guard<std::mutex> lock (mutex);
            if (stopping)
                return { 503, ErrorBody ("The palette is stopping.") };
            jobs.push_back (std::move (job));
        }
        wake.notify_one ();
        // Blocks until the user-interface thread has answered, so a call from that thread itself
        // would never return.
        const Reply reply = result.get ();
        return { reply.status, json::parse (reply.body) };
    }

    void RequestStop ()
    {
        {
            // The flag is set under the lock so that Serve cannot miss the wake-up between testing
            // its condition and going to sleep.
            std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all ();
    }

    bool IsStopping ()
    {
        // Takes the mutex, which is not recursive, so this must not be called with the lock held.
        std::lock_guard<std::mutex> lock (mutex);
        return stopping;
    }

    void RunUserInterface (std::promise<void>& started)
    {
        SampleEnvironment environment (project);
        DG::ModelessDialog dialog ("Criteria", 540, 420);
        DG::TabControl tabs (dialog, DG::Rect (0, 0, 540, 420));
        {
            const Tavi::Owner<OrvanUserInterface::ICriteriaPage> page = CreateContextPage (options.context, tabs, environment);
            // Undo and redo, and the live counts, where the page is the library's own tab page.
            auto* criteriaPage = dynamic_cast<CriteriaSetEditor::CriteriaTabPage*> (page.get ());
            std::unique_ptr<CriteriaSetEditor::CriteriaListHistory> history;
            // For another kind of page the counter and the plan stay null. WaitForCounts and
            // StateJson test the counter for that, and a plan question is passed the null plan.
            if (criteriaPage != nullptr) {
                history = std::make_unique<CriteriaSetEditor::CriteriaListHistory> (criteriaPage->GetCriteriaList ());
                counter = std::make_unique<CriteriaSetEditor::LiveMatchCounter> (criteriaPage->GetCriteriaList ());
                plan = std::make_unique<PlanView> (*project, criteriaPage->GetCriteriaList (), *counter);
            }
            root = &dialog;
            Open (dialog);
            // Start waits for this, so it goes on only when the palette is open and root is set.
            started.set_value ();
            // This outermost loop has no end of its own; only a stop leaves it.
            Serve ([] { return false; });
            root = nullptr;
            Close (dialog);
            // The plan refers to the counter, and both refer to the page's list, so they go in
            // this order and before the block ends, where the history and then the page are
            // destroyed.
            plan.reset ();
            counter.reset ();
        }
        // Requests that came after the stop get their answer.
        std::deque<Job> left;
        {
            // The jobs are moved out under the lock and answered without it. No more can follow,
            // as Submit and AskPlan refuse once stopping is set.
            std::lock_guard<std::mutex> lock (mutex);
            left.swap (jobs);
        }
        for (Job& job : left)
            job.reply.set_value ({ 503, ErrorBody ("The palette is stopping.").dump () });
    }

    // IPaletteModals
    DG::Testing::Driver& GetDriver () override { return *this; }
    // With an alert, file dialog or pop-up on top this gives the palette, even if a dialog lies
    // below; Perform refuses to act on controls in that state.
    DG::Panel& GetTargetPanel () override { return modals.empty () || modals.back ().dialog == nullptr ? *root : *modals.back ().dialog; }
    // The pointer leads into the vector and is good only until the next modal is pushed or popped.
    PaletteModal* GetOpenModal () override { return modals.empty () ? nullptr : &modals.back (); }
    const std::string& GetFilesFolder () const override { return options.filesFolder; }

    // IModalResponder: the page answers, while this thread waits for its requests.
    void AnswerDialog (DG::ModalDialog& dialog) override
    {
        modals.push_back (PaletteModal { PaletteModal::Dialog, &dialog, {}, nullptr, nullptr });
        // A dialog is done when it has closed, not when a flag is set, because a button inside it
        // can close it as well as "answer-dialog".
        Serve ([&dialog] { return !dialog.IsOpen (); });
        modals.pop_back ();
        if (dialog.IsOpen ()) {   // stopping
            dialog.PostCloseRequest (DG::ModalDialog::Cancel);
            DG::EventLoop::Get ().ProcessPosted ();
        }
    }

    Int32 AnswerAlert (const DG::AlertRequest& alert) override
    {
        modals.push_back (PaletteModal { PaletteModal::Alert, nullptr, alert, nullptr, nullptr });
        // The condition looks at the top of the stack each time and holds no reference, since a
        // push may move the elements. Nested modals have been popped again by the time it is
        // tested, so the top is this alert.
        Serve ([this] { return modals.back ().answered; });
        // Copied before the pop, which destroys the element.
        const PaletteModal done = modals.back ();
        modals.pop_back ();
        // Stopping answers with the last button, the one that changes least.
        if (!done.answered)
            return alert.text.has_value () && !alert.text->buttons.empty () ? Int32 (alert.text->buttons.size ()) : 1;
        return done.button;
    }

    bool AnswerFileDialog (DG::FileDialog& dialog) override
    {
        modals.push_back (PaletteModal { PaletteModal::File, nullptr, {}, &dialog, nullptr });
        Serve ([this] { return modals.back ().answered; });
        const PaletteModal done = modals.back ();
        modals.pop_back ();
        // Cancelling and stopping both come out as false; the file chosen on acceptance was
        // already set on the dialog by Perform.
        return done.answered && done.accepted;
    }

    void TrackPopup (DG::PopupControl& popup) override
    {
        modals.push_back (PaletteModal { PaletteModal::Popup, nullptr, {}, nullptr, &popup });
        Serve ([this] { return modals.back ().answered; });
        const PaletteModal done = modals.back ();
        modals.pop_back ();
        // The driver moves over the entry and chooses it, as a user would.
        if (done.answered && done.accepted)
            ChooseInNextPopup (Int16 (done.button));
        // The modal is off the stack before the driver tracks the pop-up, so it no longer counts
        // as waiting for an answer. After a cancel or a stop no entry has been set, and the driver
        // tracks without a choice from here.
        DG::Testing::Driver::TrackPopup (popup);
    }

    int GetPort () const { return port; }

    Tavi::Ref<PRJ::Project> project;
    PaletteServerOptions    options;
    httplib::Server         http;
    std::thread             uiThread;
    std::thread             httpThread;
    int                     port = 0;

private:
    // Takes requests until DONE says the wait is over or the palette stops. The reply to a
    // request goes out when the next one is awaited, so that it shows what the action led to,
    // a modal dialog it opened included.
    void Serve (const std::function<bool ()>& done)
    {
        // The calls nest: an action performed below can open a modal, whose own Serve then takes
        // the following jobs before the outer call returns. Only one thread is involved, so the
        // modals end in the reverse order of their opening.
        while (!done ()) {
            if (pending.has_value ()) {
                pending->set_value ({ 200, StateJson ().dump () });
                pending.reset ();
            }
            Job job;
            {
                std::unique_lock<std::mutex> lock (mutex);
                wake.wait (lock, [this] { return stopping || !jobs.empty (); });
                // The stop comes before any job still queued; those are left for RunUserInterface
                // to refuse.
                if (stopping)
                    break;
                job = std::move (jobs.front ());
                jobs.pop_front ();
            }
            if (job.question) {
                // Plan questions are answered on the spot and do not touch pending, so they also
                // work while a modal is open.
                WaitForCounts ();
                const PlanAnswer answer = job.question (plan.get ());
                job.reply.set_value ({ answer.status, answer.body.dump () });
                continue;
            }
            // The promise goes into a member, not a local variable, because the action may open a
            // modal and not return for a long time. The nested Serve then finds it here and
            // replies with a state that shows the modal.
            pending.emplace (std::move (job.reply));
            const PaletteActionResult result = PerformPaletteRequest (job.body, *this);
            // A refusal is answered at once with its own status, as there is no new state to wait
            // for.
            if (!result.ok) {
                pending->set_value ({ result.status, ErrorBody (result.message).dump () });
                pending.reset ();
            }
        }
        // Reached with a reply pending when the last job ended the wait. While this modal is still
        // on the stack and nothing is stopping, the reply is left for the Serve around it, so that
        // the state it sends is the one after the modal has gone.
        if (pending.has_value () && (IsStopping () || modals.empty ())) {
            if (IsStopping ())
                pending->set_value ({ 503, ErrorBody ("The palette is stopping.").dump () });
            else
                pending->set_value ({ 200, StateJson ().dump () });
            pending.reset ();
        }
    }

    // The sample building is counted in a few idle rounds; answers wait for them (bounded:
    // a large project answers with the counts not ready yet).
    void WaitForCounts ()
    {
        // Each round lets idle work run, at most 64 times. With a modal open it does not wait at
        // all, and the state carries whatever counts there are.
        for (int round = 0; counter != nullptr && modals.empty () && round < 64 && (counter->IsCounting () || counter->GetCounts () == nullptr); ++round)
            Idle ();
    }

    json StateJson ()
    {
        WaitForCounts ();
        json state = PaletteStateJson (*root, *this);
        const CriteriaSetEditor::MatchCounts* counts = counter != nullptr ? counter->GetCounts () : nullptr;
        if (counts != nullptr) {
            json composites = json::array ();
            // A composite without a count becomes null and keeps its place, so positions still
            // match the composites.
            for (const Tavi::Optional<Tavi::USize>& composite : counts->composites)
                composites.push_back (composite.has_value () ? json (*composite) : json ());
            state["counts"] = { { "elements", counts->elementCount },
                                { "total", counts->total.has_value () ? json (*counts->total) : json () },
                                { "composites", composites } };
        } else {
            state["counts"] = json ();
        }
        return state;
    }

    // This and the following members up to pending are used on the user-interface thread only and
    // need no lock.
    DG::Panel*                         root = nullptr;
    std::unique_ptr<CriteriaSetEditor::LiveMatchCounter> counter;
    std::unique_ptr<PlanView>          plan;
    std::vector<PaletteModal>          modals;
    std::optional<std::promise<Reply>> pending;
    // Guards jobs and stopping, the two members that both sides touch.
    std::mutex                         mutex;
    std::condition_variable            wake;
    std::deque<Job>                    jobs;
    bool                               stopping = false;
};

// ---- the HTTP side ------------------------------------------------------------------------

namespace {

bool IsLoopbackHost (const std::string& host)
{
    const std::string name = host.substr (0, host.rfind (':') == std::string::npos || host.front () == '[' ? host.find (']') + 1 : host.rfind (':'));
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

std::string ReadFile (const std::filesystem::path& path)
{
    // Binary mode keeps line ends and icon data unchanged. A file that cannot be opened gives an
    // empty text.
    std::ifstream     in (path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf ();
    return content.str ();
}

void SendReply (httplib::Response& response, const Reply& reply)
{
    response.status = reply.status;
    // The state changes with each action, so a stored copy would show the page an old palette.
    response.set_header ("Cache-Control", "no-store");
    response.set_content (reply.body, "application/json");
}

}  // namespace

PaletteServer::PaletteServer (Tavi::Ref<PRJ::Project> project, PaletteServerOptions options) :
    impl (std::make_unique<Impl> (std::move (project), std::move (options)))
{
}

PaletteServer::~PaletteServer ()
{
    // The threads have to be joined before impl goes, since they run on its members and a joinable
    // std::thread ends the program when destroyed.
    Stop ();
}

int PaletteServer::GetPort () const
{
    return impl->GetPort ();
}

bool PaletteServer::Start (std::string& error)
{
    // The handlers below keep a reference to the Impl, not to this object; it stays valid because
    // the destructor stops the server first.
    Impl&            self = *impl;
    httplib::Server& http = self.http;
    // A larger body is answered with 413 by the HTTP library, and the error handler below adds the
    // message.
    http.set_payload_max_length (MaxRequestBytes);
    http.set_keep_alive_max_count (100);
    http.set_tcp_nodelay (true);   // small answers go out at once on kept-alive connections
    http.set_read_timeout (5, 0);
    http.set_write_timeout (5, 0);

    // Another site open in the browser must not drive the palette: only pages of this host
    // name it, and actions must come as JSON, which a cross-site form cannot send.
    http.set_pre_routing_handler ([] (const httplib::Request& request, httplib::Response& response) {
        if (!IsLoopbackHost (request.get_header_value ("Host"))) {
            response.status = 403;
            response.set_content (ErrorBody ("Only pages of this host may use the palette.").dump (), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler ([] (const httplib::Request&, httplib::Response& response) {
        // Replies that already explain themselves, such as the refusals of an action, are kept;
        // only a bare status gets one of the general messages.
        if (!response.body.empty ())
            return;
        const std::string message = response.status == 413 ? "The request is too large."
                                    : response.status == 404 ? "There is no such page."
                                    : response.status == 405 ? "The method is not allowed here."
                                                             : "The request was refused.";
        response.set_content (ErrorBody (message).dump (), "application/json");
    });

    http.Get ("/api/state", [&self] (const httplib::Request&, httplib::Response& response) {
        // Reading the state goes through the queue like an action, so it runs on the
        // user-interface thread and sees the effect of the jobs before it.
        SendReply (response, self.Submit (R"({"action":"state"})").get ());
    });
    http.Post ("/api/action", [&self] (const httplib::Request& request, httplib::Response& response) {
        // Tests only the start of the header, so "application/json; charset=utf-8" is accepted as
        // well.
        if (request.get_header_value ("Content-Type").rfind ("application/json", 0) != 0) {
            SendReply (response, { 415, ErrorBody ("Actions are sent as application/json.").dump () });
            return;
        }
        SendReply (response, self.Submit (request.body).get ());
    });
    RegisterPlanRoutes (http, [&self] (PlanQuestion question) { return self.AskPlan (std::move (question)); });
    // The page's files: the page, its modules and style sheet, and the icons. Names are
    // matched as a whole, so that no request reaches outside the page's folder.
    const std::filesystem::path webRoot = self.options.webRoot.empty () ? DefaultWebRoot () : self.options.webRoot;
    const auto serveFile = [webRoot] (const std::string& name, httplib::Response& response) {
        const std::filesystem::path path = webRoot / name;
        // The extension is what follows the last dot: in "icons/12.svg" the dot is at 8, which
        // leaves "svg". The routes below only let through names with one of four extensions, so
        // the last choice of type means html.
        const std::string_view      extension = std::string_view (name).substr (name.rfind ('.') + 1);
        const char* type = extension == "js" ? "text/javascript" : extension == "css" ? "text/css" : extension == "svg" ? "image/svg+xml" : "text/html";
        if (!std::filesystem::is_regular_file (path)) {
            // The body stays empty on purpose: the error handler fills in the message for 404.
            response.status = 404;
            return;
        }
        response.set_content (ReadFile (path), std::string (type) + "; charset=utf-8");
    };
    http.Get ("/", [serveFile] (const httplib::Request&, httplib::Response& response) { serveFile ("index.html", response); });
    // The name takes lower-case letters, digits and hyphens before its one dot, and no slash, so
    // "app.js" fits and "../app.js" does not.
    http.Get (R"(/([a-z][a-z0-9-]*\.(?:html|js|css)))", [serveFile] (const httplib::Request& request, httplib::Response& response) {
        serveFile (request.matches[1], response);
    });
    http.Get (R"(/(icons/[0-9]{1,9}\.svg))", [serveFile] (const httplib::Request& request, httplib::Response& response) {
        serveFile (request.matches[1], response);
    });

    // Port 0 asks for any free port, and the one obtained is what GetPort returns. Both ways of
    // binding end in -1 on failure, which the next test relies on.
    self.port = self.options.port == 0 ? http.bind_to_any_port (self.options.host) : (http.bind_to_port (self.options.host, self.options.port) ? self.options.port : -1);
    if (self.port < 0) {
        error = "cannot listen on " + self.options.host + ":" + std::to_string (self.options.port);
        // No thread has been started at this point, so Stop finds nothing to join.
        return false;
    }
    std::promise<void> started;
    std::future<void>  ready = started.get_future ();
    // The promise lives in this function's frame and is captured by reference, so the wait below
    // is also what keeps it alive until the palette is open.
    self.uiThread = std::thread ([&self, &started] { self.RunUserInterface (started); });
    ready.wait ();
    // Listening blocks for as long as the server runs, hence a thread of its own. It begins after
    // the palette is open, so that the first request finds it there.
    self.httpThread = std::thread ([&http] { http.listen_after_bind (); });
    // Bounded: the socket already listens, the loop starts at once.
    for (int i = 0; i < 2000 && !http.is_running (); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return true;
}

void PaletteServer::Stop ()
{
    // The order matters. The HTTP thread can end only when its handlers return, and they may be
    // blocked on a reply; setting the stop first makes the user-interface thread answer them with
    // 503, after which both joins can complete. The joinable tests allow a second call, such as
    // the one from the destructor.
    impl->RequestStop ();
    impl->http.stop ();
    if (impl->httpThread.joinable ())
        impl->httpThread.join ();
    if (impl->uiThread.joinable ())
        impl->uiThread.join ();
}

}  // namespace SampleHost
