// mirel page: the tab page of a host dialog context over the sample building, as text.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "samplehost/CommandLine.hpp"

namespace {

struct PageRun {
    int code;
    std::string out;
    std::string err;
};

PageRun MirelPage (const std::vector<std::string>& arguments)
{
    // The host loads the library's module before it shows a page; so did this program
    // (ModuleSetup.cpp), and unloading it here would leave the tests after this one without
    // resource texts.
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> all { "page" };
    all.insert (all.end (), arguments.begin (), arguments.end ());
    const int code = SampleHost::RunCommandLine (all, out, err);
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

// The table lines of a page (pop-up entries, list lines), without what precedes them.
std::vector<std::string> TableLines (const std::string& page)
{
    std::vector<std::string> tables;
    std::istringstream lines (page);
    for (std::string line; std::getline (lines, line);)
        if (const std::size_t bar = line.find_first_not_of (' '); bar != std::string::npos && line[bar] == '|')
            tables.push_back (line.substr (bar));
    return tables;
}

TEST (PageCommand, PopUpEntriesShowWhatTheUserSeesTheSameEveryRun)
{
    // The strip's and the add menu's entries hold addresses as their data; a page shown twice
    // in one run allocates them anew, so any address printed would differ.
    const PageRun first = MirelPage ({});
    const PageRun second = MirelPage ({});
    ASSERT_EQ (first.code, 0) << first.err;
    const std::vector<std::string> tables = TableLines (first.out);
    EXPECT_EQ (TableLines (second.out), tables);
    int entries = 0;
    for (const std::string& line : tables) {
        if (line.find (" All Elements ") != std::string::npos || line.find (" Parameters and Properties… ") != std::string::npos) {
            ++entries;
            EXPECT_EQ (std::count (line.begin (), line.end (), '|'), 5) << "entry, flags, text and icon only: " << line;
        }
        // No cell holds a number of nine digits or more, as an address would be.
        std::size_t digits = 0;
        for (const char c : line) {
            digits = std::isdigit (static_cast<unsigned char> (c)) ? digits + 1 : 0;
            if (digits >= 9)
                break;
        }
        EXPECT_LT (digits, 9u) << line;
    }
    EXPECT_EQ (entries, 2);
}
