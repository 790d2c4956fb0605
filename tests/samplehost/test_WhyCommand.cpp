// mirel why: the answer for one element, row by row, and its refusals.
#include <sstream>

#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/CommandLine.hpp"

namespace {

struct MirelRun {
    int code;
    std::string out;
    std::string err;
};

MirelRun Mirel (const std::vector<std::string>& arguments)
{
    MirelElemFilterUI::ModuleLoadHook (4719, MirelElemFilterUI::ModuleLoad);
    std::ostringstream out;
    std::ostringstream err;
    const int code = SampleHost::RunCommandLine (arguments, out, err);
    MirelElemFilterUI::ModuleLoadHook (4719, MirelElemFilterUI::ModuleUnload);
    return { code, out.str (), err.str () };
}

}  // namespace

TEST (WhyCommand, AnswersRowByRowForAFileAndForAStoredSet)
{
    const MirelRun file = Mirel ({ "why", "WI-005", MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml" });
    EXPECT_EQ (file.code, 0) << file.err;
    EXPECT_EQ (file.out,
               "Wall WI-005 (Basement, layer Walls - Interior) does not match \"Load-Bearing Structure\"\n"
               "  composite 1 holds:\n"
               "    Element Type is All Types: matches\n"
               "  composite 2 fails and decides:\n"
               "    Load-Bearing is true: the element has false, the row asks for true (change this row)\n"
               "  changing 1 row lets it match\n");

    const MirelRun stored = Mirel ({ "why", "WE-001", "--set", "Exterior Walls" });
    EXPECT_EQ (stored.code, 0) << stored.err;
    EXPECT_EQ (stored.out.substr (0, stored.out.find ('\n')), "Wall WE-001 (Basement, layer Walls - Exterior) matches \"Exterior Walls\"");
}

TEST (WhyCommand, RefusesAnUnknownElementOrSetAndNeedsOneOfThem)
{
    const struct {
        std::vector<std::string> arguments;
        int code;
        std::string err;
    } cases[] = {
        { { "why", "NO-SUCH", MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml" }, 1, "mirel: the project has no element \"NO-SUCH\"\n" },
        { { "why", "WE-001", "--set", "No Such Set" }, 1, "mirel: the project has no stored criteria set \"No Such Set\"\n" },
        { { "why", "WE-001" }, 2, "mirel: why: FILE.xml or --set is required (see mirel why --help)\n" },
    };
    for (const auto& c : cases) {
        const MirelRun run = Mirel (c.arguments);
        EXPECT_EQ (run.code, c.code) << c.arguments.back ();
        EXPECT_EQ (run.err, c.err) << c.arguments.back ();
        EXPECT_EQ (run.out, "");
    }
}
