#pragma once
// A palette server over the sample building on a free loopback port, its file dialogs in a
// folder of this test process, and a client to it: what the server's tests start from.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/CriteriaSetTabPagePart.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/serve/PaletteServer.hpp"

namespace ServeTesting {

using json = nlohmann::json;

constexpr int CriteriaSetPopUp = 2;

class ServedSampleBuilding : public ::testing::Test {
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
        // The set part keeps the last shown set for the next page of the process.
        CriteriaSetEditor::CriteriaSetTabPagePart::ClearCache ();
        MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleUnload);
        std::filesystem::remove_all (files);
    }

    // The status and the answer of a GET; 0 when there was no answer.
    std::pair<int, json> Get (const std::string& path)
    {
        const httplib::Result result = client->Get (path);
        if (!result)
            return { 0, json () };
        return { result->status, json::parse (result->body, nullptr, false) };
    }

    json Get200 (const std::string& path)
    {
        const auto [status, answer] = Get (path);
        EXPECT_EQ (status, 200) << path << ": " << answer.dump ();
        return answer;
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

    std::filesystem::path                      files;
    std::unique_ptr<SampleHost::PaletteServer> server;
    std::unique_ptr<httplib::Client>           client;
};

// The first descendant node of the type (and id, when not -1).
inline const json* FindNode (const json& node, const std::string& type, int id = -1)
{
    if (node.value ("type", "") == type && (id == -1 || node.value ("id", 0) == id))
        return &node;
    if (const auto children = node.find ("children"); children != node.end ())
        for (const json& child : *children)
            if (const json* found = FindNode (child, type, id))
                return found;
    return nullptr;
}

}  // namespace ServeTesting
