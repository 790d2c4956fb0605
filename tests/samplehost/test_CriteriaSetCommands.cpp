// mirel's criteria set commands: find and show a file or a set by name, export, import into
// a project file, the default sets.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "samplehost/CommandLine.hpp"
#include "samplehost/SampleBuilding.hpp"

namespace {

// Holds what one run of the command line leaves behind: exit code, output and error text. Mirel
// fills it by calling RunCommandLine inside the test process with two string streams, so no
// program is started and no terminal is involved. Runs share no state through this helper; what a
// later run is to see, such as an imported set, has to be in a project file passed with --project.
// The import test therefore depends on the order of its runs.
struct MirelRun {
    int code;
    std::string out;
    std::string err;
};

MirelRun Mirel (const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = SampleHost::RunCommandLine (arguments, out, err);
    return { code, out.str (), err.str () };
}

std::string Temp (const std::string& name)
{
    // Only builds the path. The prefix and the process id keep it apart from the files of other
    // test programs running at the same time.
    return (std::filesystem::temp_directory_path () / ("mirel-sets-" + std::to_string (::getpid ()) + name)).string ();
}

}  // namespace

TEST (CriteriaSetCommands, ShowPrintsTheRowsAsTheListShowsThemAndTheOneLineText)
{
    const MirelRun run = Mirel ({ "show", MIREL_SAMPLE_CRITERIA_DIR "/first-floor-openings.xml" });
    EXPECT_EQ (run.code, 0) << run.err;
    // Compares the whole output, column widths included. Rows 1 and 2 are joined by "or" and form
    // composite 1, row 3 is composite 2. An element must satisfy both, which is why the set
    // matches 14 while the composites match 41 and 72 on their own.
    EXPECT_EQ (run.out, "\"Doors and Windows on the First Floor\"\n"
                        "Rows #0\n"
                        "  | line | flags   | 1            | 2  | 3              | 4 | 5 | 6  | 7 |\n"
                        "  | 1    | #141414 | Element Type | is | Door           |   |   | or |   |\n"
                        "  | 2    | #141414 |              | is | Window         |   |   |    |   |\n"
                        "  | 3    | #141414 | Home Story   | =  | 1. First Floor |   |   |    |   |\n"
                        "As text: Element Type is Door or Element Type is Window, Home Story = 1. First Floor\n"
                        // The counts of the whole set (as mirel sets counts it) and of each composite.
                        "  matches: 14 of 331 elements\n"
                        "    composite 1 on its own: 41 elements\n"
                        "    composite 2 on its own: 72 elements\n");

    const MirelRun byName = Mirel ({ "show", "--set", "All Drawing Elements" });
    EXPECT_EQ (byName.code, 0) << byName.err;
    EXPECT_NE (byName.out.find ("As text: Element Type is All Drawing Elements\n"), std::string::npos) << byName.out;
}

TEST (CriteriaSetCommands, FindTakesAStoredOrDefaultSetByName)
{
    const MirelRun stored = Mirel ({ "find", "--set", "Exterior Walls" });
    EXPECT_EQ (stored.code, 0) << stored.err;
    EXPECT_EQ (stored.out.substr (0, stored.out.find ('\n')), "  \"Exterior Walls\": 16 elements");
    const MirelRun all = Mirel ({ "find", "--set", "All Elements" });
    EXPECT_EQ (all.code, 0) << all.err;
    // The expected number comes from the building itself, so elements can be added to the sample
    // without touching this check.
    EXPECT_EQ (all.out.substr (0, all.out.find ('\n')), "  \"All Elements\": " + std::to_string (SampleHost::BuildSampleBuilding ()->GetElemCount ()) + " elements");

    // A file and a set name exclude each other, and naming neither is refused too; both are faults
    // of the command line and end with 2.
    const MirelRun both = Mirel ({ "find", "x.xml", "--set", "All Elements" });
    EXPECT_EQ (both.code, 2);
    const MirelRun neither = Mirel ({ "show" });
    EXPECT_EQ (neither.code, 2);
    // Compares the first 33 characters, exactly the length of the expected text, and leaves open
    // what follows it.
    EXPECT_EQ (neither.err.substr (0, 33), "mirel: show: FILE.xml is required");
}

TEST (CriteriaSetCommands, DefaultsListsTheSixSetsInOrderWithTheirMatches)
{
    const MirelRun run = Mirel ({ "defaults" });
    EXPECT_EQ (run.code, 0) << run.err;
    // "  "NAME": N elements" per set, in pop-up order.
    std::istringstream lines (run.out);
    std::string line;
    std::getline (lines, line);
    EXPECT_EQ (line, "Default criteria sets and their matches:");
    std::vector<std::pair<std::string, long>> sets;
    while (std::getline (lines, line)) {
        // Finds the closing quote of the name. In a line like "All Elements": 331 elements,
        // indented by two spaces, it is at 15: the name is the 12 characters from 3, and the
        // number starts at 18, where stol stops at the space after 331.
        const std::size_t colon = line.rfind ("\": ");
        ASSERT_NE (colon, std::string::npos) << line;
        sets.emplace_back (line.substr (3, colon - 3), std::stol (line.substr (colon + 3)));
    }
    // Must hold before the loop below, which reads six entries by index.
    ASSERT_EQ (sets.size (), 6u);
    const char* names[] = { "All Elements", "All Drawing Elements", "All Model Elements", "Elements on Visible and Unlocked Layers",
                            "Walls, Columns and Zones with Inverted Height", "Stairs with Invalid Riser Height" };
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ (sets[i].first, names[i]);
    EXPECT_EQ (sets[0].second, long (SampleHost::BuildSampleBuilding ()->GetElemCount ()));
    // Every element is a drawing element or a model element, and some are on hidden or locked layers.
    EXPECT_EQ (sets[1].second + sets[2].second, sets[0].second);
    EXPECT_GT (sets[1].second, 0);
    EXPECT_LT (sets[3].second, sets[0].second);
}

// Exported, imported twice into a project file, found there again; the second import is
// numbered, and a set naming a layer the project lacks is imported with a report.
TEST (CriteriaSetCommands, ImportStoresIntoTheProjectFileAndReportsMissingReferences)
{
    const std::string project = Temp ("-project.xml");
    const std::string set = Temp ("-walls.xml");
    ASSERT_EQ (Mirel ({ "save", project }).code, 0);
    ASSERT_EQ (Mirel ({ "export", "Exterior Walls", set }).code, 0);

    const MirelRun first = Mirel ({ "--project", project, "import", set });
    EXPECT_EQ (first.code, 0) << first.err;
    // The saved project already stores a set named Exterior Walls, so even the first import is
    // numbered.
    EXPECT_EQ (first.out, "imported \"Exterior Walls (1)\" into " + project + "\n");
    const MirelRun second = Mirel ({ "import", set, "--project", project });
    EXPECT_EQ (second.out, "imported \"Exterior Walls (2)\" into " + project + "\n");
    // A run of its own that reads the project file again, so it finds the second import only if
    // that was really written.
    const MirelRun found = Mirel ({ "--project", project, "find", "--set", "Exterior Walls (2)" });
    EXPECT_EQ (found.out.substr (0, found.out.find ('\n')), "  \"Exterior Walls (2)\": 16 elements") << found.err;

    // The same set with its layer renumbered to one the building does not have.
    std::ifstream in (set);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
    const std::size_t value = text.find ("<Value>");
    ASSERT_NE (value, std::string::npos);
    // Replaces from the opening tag up to, but not including, the closing one, so the closing tag
    // stays and the value becomes 999.
    text.replace (value, text.find ("</Value>") - value, "<Value>999");
    std::ofstream (set) << text;
    const MirelRun foreign = Mirel ({ "--project", project, "import", set });
    // A missing layer does not stop the import: the code stays 0 and the report goes to the
    // output, not to the error text.
    EXPECT_EQ (foreign.code, 0) << foreign.err;
    EXPECT_EQ (foreign.out, "imported \"Exterior Walls (3)\" into " + project + "\n"
                            "The set refers to what this project lacks:\n"
                            "Row 2: the layer with index 999 does not exist in this project\n");

    // Refusals change nothing.
    const std::string before = [&] { std::ifstream f (project); return std::string ((std::istreambuf_iterator<char> (f)), std::istreambuf_iterator<char> ()); }();
    // Overwrites the exported set with one that claims major version 9, which has to be refused
    // before anything is stored.
    std::ofstream (set) << "<NamedExpression><ClassVersion Major=\"9\" Minor=\"0\"/></NamedExpression>";
    const MirelRun newer = Mirel ({ "--project", project, "import", set });
    EXPECT_EQ (newer.code, 1);
    EXPECT_EQ (newer.err, "mirel: " + set + ": the criteria set was written in a newer format (version 9); this program reads version 1\n");
    const MirelRun noProject = Mirel ({ "import", set });
    EXPECT_EQ (noProject.code, 1);
    EXPECT_EQ (noProject.err, "mirel: import needs --project FILE.xml: the project file the set is stored into\n");
    const std::string after = [&] { std::ifstream f (project); return std::string ((std::istreambuf_iterator<char> (f)), std::istreambuf_iterator<char> ()); }();
    // Covers both refusals above: the project file must be the same text as before them.
    EXPECT_EQ (after, before);
    std::filesystem::remove (project);
    std::filesystem::remove (set);
}
