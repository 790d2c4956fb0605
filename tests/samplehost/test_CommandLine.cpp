// The mirel command line: its commands, their output and their refusals.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "samplehost/CommandLine.hpp"

namespace {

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

std::string Temp (const char* name)
{
    return (std::filesystem::temp_directory_path () / (std::to_string (::getpid ()) + name)).string ();
}

bool Contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

}  // namespace

TEST (CommandLine, TourShowsTheBuildingAndRealMatches)
{
    const MirelRun run = Mirel ({});
    EXPECT_EQ (run.code, 0) << run.err;
    EXPECT_TRUE (Contains (run.out, "Project \"Sample Office Building\""));
    EXPECT_TRUE (Contains (run.out, "Second Floor"));
    EXPECT_TRUE (Contains (run.out, "\"Exterior Walls\": 16 elements"));
    EXPECT_TRUE (Contains (run.out, "Wall WE-001 (Basement, layer Walls - Exterior)"));
}

TEST (CommandLine, ExportFindSaveAndProjectFilesWorkTogether)
{
    const std::string set = Temp ("-walls.xml");
    const std::string project = Temp ("-project.xml");
    ASSERT_EQ (Mirel ({ "export", "Exterior Walls", set }).code, 0);
    ASSERT_EQ (Mirel ({ "save", project }).code, 0);
    const MirelRun found = Mirel ({ "--project", project, "find", set });
    EXPECT_EQ (found.code, 0) << found.err;
    EXPECT_TRUE (Contains (found.out, "\"Exterior Walls\": 16 elements"));
    EXPECT_TRUE (Contains (found.out, "WE-058"));   // find lists every match
    const MirelRun info = Mirel ({ "info", "--project", project });
    EXPECT_EQ (info.code, 0);
    EXPECT_TRUE (Contains (info.out, project));
    EXPECT_FALSE (Contains (info.out, "Stored criteria sets and their matches"));
    std::filesystem::remove (set);
    std::filesystem::remove (project);
}

TEST (CommandLine, FindEvaluatesIFCCriteriaThroughTheSampleIFCLayer)
{
    const MirelRun run = Mirel ({ "find", MIREL_SAMPLE_CRITERIA_DIR "/ifc-main-structure.xml" });
    EXPECT_EQ (run.code, 0) << run.err;
    // The slabs, columns and beams of the three upper stories, and nothing else.
    EXPECT_TRUE (Contains (run.out, "\"IFC Structural Model: Main Structure\": 33 elements")) << run.out;
    EXPECT_TRUE (Contains (run.out, "Beam B-")) << run.out;
    EXPECT_FALSE (Contains (run.out, "Wall ")) << run.out;
}

TEST (CommandLine, RefusalsSayWhatIsWrong)
{
    const std::string broken = Temp ("-broken.xml");
    std::ofstream (broken) << "<MirelProject formatVersion=\"1\">\n  <Floors>\n    <Floor index=\"x\"/>\n  </Floors>\n</MirelProject>\n";
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        { { "--project", broken }, 1, ":3: <Floor>: 'index' is not an integer" },
        { { "--project", broken + ".missing" }, 1, "No such file or directory" },
        { { "find", broken + ".missing" }, 1, "No such file or directory" },
        { { "find", broken }, 1, "holds no <NamedExpression>" },
        { { "export", "No Such Set", Temp ("-x.xml") }, 1, "no stored criteria set \"No Such Set\"" },
        { { "frobnicate" }, 2, "unknown command frobnicate" },
        { { "find" }, 2, "wrong number of arguments for find" },
        { { "--project" }, 2, "--project needs a file" },
        { { "--verbose" }, 2, "unknown option --verbose" },
    };
    for (const Case& c : cases) {
        const MirelRun run = Mirel (c.arguments);
        EXPECT_EQ (run.code, c.code) << c.message;
        EXPECT_TRUE (Contains (run.err, c.message)) << run.err;
    }
    std::filesystem::remove (broken);
}
