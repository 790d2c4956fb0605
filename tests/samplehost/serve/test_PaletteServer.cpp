// The palette server without a browser: requests over loopback, answered with the snapshot.
#include <filesystem>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/serve/PaletteServer.hpp"

namespace {

using json = nlohmann::json;

constexpr int CriteriaSetPopUp = 2;
constexpr int CriteriaSetMenu = 3;

class PaletteServerTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleLoad);
        Tavi::Ref<PRJ::Project> project = SampleHost::BuildSampleBuilding ();
        SampleHost::StartUpCriteriaRegistry (project);
        files = std::filesystem::temp_directory_path () / ("mirel-palette-test-" + std::to_string (::getpid ()));
        std::filesystem::create_directories (files);
        SampleHost::PaletteServerOptions options;
        options.port = 0;
        options.webRoot = MIREL_WEB_ROOT;
        options.filesFolder = files.string ();
        server = std::make_unique<SampleHost::PaletteServer> (project, options);
        std::string error;
        ASSERT_TRUE (server->Start (error)) << error;
        client = std::make_unique<httplib::Client> ("127.0.0.1", server->GetPort ());
        client->set_read_timeout (10, 0);
    }

    void TearDown () override
    {
        client.reset ();
        server.reset ();
        MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleUnload);
        std::filesystem::remove_all (files);
    }

    json State ()
    {
        const httplib::Result result = client->Get ("/api/state");
        EXPECT_TRUE (result) << "no answer";
        EXPECT_EQ (result->status, 200);
        return json::parse (result->body);
    }

    // Sends the action; returns the status and the answer.
    std::pair<int, json> Act (const std::string& body)
    {
        const httplib::Result result = client->Post ("/api/action", body, "application/json");
        if (!result)
            return { 0, json () };
        return { result->status, json::parse (result->body, nullptr, false) };
    }

    json Act200 (const json& action)
    {
        const auto [status, answer] = Act (action.dump ());
        EXPECT_EQ (status, 200) << action.dump () << ": " << answer.dump ();
        return answer;
    }

    std::filesystem::path                     files;
    std::unique_ptr<SampleHost::PaletteServer> server;
    std::unique_ptr<httplib::Client>           client;
};

// The first descendant node of the type (and id, when not -1).
const json* FindNode (const json& node, const std::string& type, int id = -1)
{
    if (node.value ("type", "") == type && (id == -1 || node.value ("id", 0) == id))
        return &node;
    const auto children = node.find ("children");
    if (children != node.end ())
        for (const json& child : *children)
            if (const json* found = FindNode (child, type, id))
                return found;
    return nullptr;
}

std::string SelectedSet (const json& state)
{
    const json* popUp = FindNode (state.at ("page"), "PopUp", CriteriaSetPopUp);
    const int selected = std::stoi (popUp->at ("properties").at ("selected").get<std::string> ());
    const std::string text = popUp->at ("table").at (selected).at (2).get<std::string> ();
    return text.substr (text.find_first_not_of (' '));
}

constexpr int AddSplitButton = 6;
constexpr int ImportEntry = 5;

TEST_F (PaletteServerTest, TheStateIsTheTabPageAndAnActionAnswersWithTheFileDialogItOpened)
{
    const json state = State ();
    EXPECT_TRUE (state.at ("modal").is_null ());
    EXPECT_EQ (SelectedSet (state), "All Elements");
    ASSERT_NE (FindNode (state.at ("page"), "TabPage"), nullptr);

    const json open = Act200 ({ { "action", "choose" }, { "item", CriteriaSetMenu }, { "entry", ImportEntry } });
    ASSERT_EQ (open.at ("modal").value ("kind", ""), "file") << open.at ("modal").dump ();
    EXPECT_FALSE (open.at ("modal").at ("save").get<bool> ());
    // While the program waits, only the answer is taken; a name with a folder is refused.
    EXPECT_EQ (Act (json ({ { "action", "choose" }, { "item", CriteriaSetPopUp }, { "entry", 3 } }).dump ()).first, 409);
    EXPECT_EQ (Act (json ({ { "action", "answer-file" }, { "name", "../outside.xml" } }).dump ()).first, 400);
    EXPECT_EQ (State ().at ("modal").value ("kind", ""), "file");

    const json closed = Act200 ({ { "action", "answer-file" }, { "cancel", true } });
    EXPECT_TRUE (closed.at ("modal").is_null ());
    EXPECT_EQ (closed.at ("page").dump (), state.at ("page").dump ());
}

TEST_F (PaletteServerTest, BadRequestsAreRefusedWithAMessageAndChangeNothing)
{
    const std::string before = State ().at ("page").dump ();
    const std::string big (100 * 1024, 'x');
    const struct {
        const char* why;
        std::string body;
        int         status;
    } cases[] = {
        { "malformed", "{\"action\":", 400 },
        { "not an object", "[1,2]", 400 },
        { "no action", "{}", 400 },
        { "unknown action", R"({"action":"explode"})", 400 },
        { "missing item", R"({"action":"press"})", 400 },
        { "unknown item", R"({"action":"press","item":999})", 404 },
        { "unknown panel", R"({"action":"press","panel":77,"item":1})", 404 },
        { "item of another kind", R"({"action":"type","item":2,"text":"a"})", 400 },
        { "entry out of range", R"({"action":"choose","item":2,"entry":999})", 400 },
        { "entry of the wrong type", R"({"action":"choose","item":2,"entry":"3"})", 400 },
        { "disabled menu entry", R"({"action":"choose","item":3,"entry":1})", 409 },
        { "unknown key", R"({"action":"key","key":"F13"})", 400 },
        { "answer with no dialog", R"({"action":"answer-dialog","accept":true})", 409 },
        { "oversized", R"({"action":"state","pad":")" + big + "\"}", 413 },
    };
    for (const auto& c : cases) {
        const auto [status, answer] = Act (c.body);
        EXPECT_EQ (status, c.status) << c.why;
        EXPECT_TRUE (answer.is_object () && answer.contains ("error") && !answer.at ("error").get<std::string> ().empty ()) << c.why;
    }

    const httplib::Result notJson = client->Post ("/api/action", R"({"action":"state"})", "text/plain");
    ASSERT_TRUE (notJson);
    EXPECT_EQ (notJson->status, 415);
    EXPECT_EQ (client->Get ("/no/such/page")->status, 404);
    const httplib::Result foreign = client->Get ("/api/state", httplib::Headers { { "Host", "evil.example:80" } });
    ASSERT_TRUE (foreign);
    EXPECT_EQ (foreign->status, 403);

    EXPECT_EQ (State ().at ("page").dump (), before);
}

TEST_F (PaletteServerTest, AModalDialogWaitsInThePageAndIsAnsweredThere)
{
    const json before = State ();
    const json open = Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } });
    ASSERT_EQ (open.at ("modal").value ("kind", ""), "dialog") << open.at ("modal").dump ();
    const json& dialog = open.at ("modal").at ("panel");
    EXPECT_EQ (dialog.value ("type", ""), "MultiItemSelectionDialog");
    EXPECT_FALSE (dialog.at ("children").empty ());
    EXPECT_EQ (State ().at ("modal").value ("kind", ""), "dialog");

    const json closed = Act200 ({ { "action", "answer-dialog" }, { "accept", false } });
    EXPECT_TRUE (closed.at ("modal").is_null ());
    EXPECT_EQ (closed.at ("page").dump (), before.at ("page").dump ());
}

TEST_F (PaletteServerTest, StoppingWithADialogOpenCancelsItAndEnds)
{
    ASSERT_EQ (Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } }).at ("modal").value ("kind", ""), "dialog");
    server->Stop ();
    EXPECT_FALSE (client->Get ("/api/state"));
}

}  // namespace
