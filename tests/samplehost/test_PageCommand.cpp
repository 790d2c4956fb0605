// mirel page: the tab page of a host dialog context over the sample building, as text.
#include <sstream>

#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/CommandLine.hpp"

namespace {

struct PageRun {
    int code;
    std::string out;
    std::string err;
};

PageRun MirelPage (const std::vector<std::string>& arguments)
{
    // The host loads the library's module before it shows a page.
    MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleLoad);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> all { "page" };
    all.insert (all.end (), arguments.begin (), arguments.end ());
    const int code = SampleHost::RunCommandLine (all, out, err);
    MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleUnload);
    return { code, out.str (), err.str () };
}

bool Contains (const std::string& text, const std::string& part) { return text.find (part) != std::string::npos; }

}  // namespace

TEST (PageCommand, TheFindAndSelectContextShowsTheStripWithTheBuildingsSetsAndTheList)
{
    const PageRun run = MirelPage ({});
    ASSERT_EQ (run.code, 0) << run.err;
    EXPECT_TRUE (Contains (run.out, "| Default Criteria Sets "));
    EXPECT_TRUE (Contains (run.out, "| My Criteria Sets "));
    EXPECT_TRUE (Contains (run.out, "|  Exterior Walls "));
    EXPECT_TRUE (Contains (run.out, "| Import Criteria Set… "));
    EXPECT_TRUE (Contains (run.out, "| Element Type |"));    // the list's first row
    EXPECT_TRUE (Contains (run.out, "Parameters and Properties…"));
}

TEST (PageCommand, AVisualOverridePageHasNoStripAndBadContextsAreRefused)
{
    const PageRun run = MirelPage ({ "--context", "2" });
    ASSERT_EQ (run.code, 0) << run.err;
    const std::size_t popUp = run.out.find ("PopUp #2");
    ASSERT_NE (popUp, std::string::npos);
    EXPECT_TRUE (Contains (run.out.substr (popUp, 200), "visible  : false"));

    for (const char* bad : { "9", "-1", "two" }) {
        const PageRun refused = MirelPage ({ "--context", bad });
        EXPECT_EQ (refused.code, 2) << bad;
        EXPECT_TRUE (Contains (refused.err, "--context")) << refused.err;
        EXPECT_TRUE (refused.out.empty ());
    }
}
