// The mirel command line: its commands, their output and their refusals.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "MirelElemFilterUIVersion.hpp"
#include "CommandLineRun.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"

namespace {

using SampleHostTest::Mirel;
using SampleHostTest::MirelRun;

// Passes argument lists to the mirel command line through Mirel and checks the exit code, output
// and error text that come back in a MirelRun. A run that does its work ends with 0, one whose
// file or criteria set fails ends with 1, and a malformed command line ends with 2. Where one run
// needs the result of another, the two meet in a file whose path comes from Temp, so the writing
// run has to come first.
std::string Temp (const char* name)
{
    // The process id keeps test programs running side by side apart: process 4711 gets
    // 4711-walls.xml. Within one process the suffix alone tells files apart, and nothing is
    // created here.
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
    // Here --project stands before the command, in the info run after it, and both places must
    // work. The 16 matches equal those of the tour, so the project and the set both came through
    // their files intact.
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
    // The space after Wall aims at listing rows such as "Wall WE-001 (", so a longer word
    // beginning with Wall does not count.
    EXPECT_FALSE (Contains (run.out, "Wall ")) << run.out;
}

TEST (CommandLine, RefusalsSayWhatIsWrong)
{
    const std::string broken = Temp ("-broken.xml");
    // The stream is a temporary, so the file is flushed and closed before the first run opens it.
    // Its bad index sits on the third line, hence ":3:" in the first case. Being well-formed XML
    // without a NamedExpression element, it also serves as the file that find must refuse.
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
        { { "find", broken }, 1, "no criteria set was found: a <NamedExpression> element was expected" },
        { { "export", "No Such Set", Temp ("-x.xml") }, 1, "no stored or default criteria set \"No Such Set\"" },
        { { "frobnicate" }, 2, "unknown command frobnicate" },
        { { "find" }, 2, "find: FILE.xml is required" },
        { { "export", "Exterior Walls" }, 2, "export: FILE.xml is required" },
        { { "find", "a.xml", "b.xml" }, 2, "unexpected argument b.xml for find" },
        { { "info", "extra" }, 2, "unexpected argument extra for info" },
        { { "--project" }, 2, "--project needs FILE.xml" },
        { { "--verbose" }, 2, "unknown option --verbose" },
        { { "sets", "--verbose" }, 2, "unknown option --verbose" },
    };
    for (const Case& c : cases) {
        const MirelRun run = Mirel (c.arguments);
        EXPECT_EQ (run.code, c.code) << c.message;
        EXPECT_TRUE (Contains (run.err, c.message)) << run.err;
        // One line, in the form every message of mirel has.
        EXPECT_EQ (run.err.rfind ("mirel: ", 0), 0u) << run.err;
        EXPECT_EQ (std::count (run.err.begin (), run.err.end (), '\n'), 1) << run.err;
        EXPECT_TRUE (run.out.empty ()) << run.out;
    }
    std::filesystem::remove (broken);
}

TEST (CommandLine, OptionFormsHelpAndVersion)
{
    const std::string project = Temp ("-forms.xml");
    ASSERT_EQ (Mirel ({ "save", project }).code, 0);
    // --project=FILE as well as --project FILE, before or after the command.
    for (const std::vector<std::string>& arguments : { std::vector<std::string> { "--project=" + project, "info" },
                                                       std::vector<std::string> { "info", "--project=" + project } }) {
        const MirelRun run = Mirel (arguments);
        EXPECT_EQ (run.code, 0) << run.err;
        // The path in parentheses belongs to the project line, so finding it shows that this file
        // was read and the option was not dropped.
        EXPECT_TRUE (Contains (run.out, "(" + project + ")")) << run.out;
    }
    // After "--" a word that starts with '-' is a file name, not an option.
    const MirelRun dashed = Mirel ({ "find", "--", "-no-such-set.xml" });
    // Code 1 shows that the word was taken as a file name and failed on opening; as an unknown
    // option it would have ended with 2.
    EXPECT_EQ (dashed.code, 1) << dashed.err;
    EXPECT_TRUE (Contains (dashed.err, "-no-such-set.xml: No such file or directory")) << dashed.err;

    const MirelRun version = Mirel ({ "--version" });
    EXPECT_EQ (version.code, 0);
    EXPECT_EQ (version.out, "mirel " MIREL_ELEMFILTERUI_VERSION_STRING "\n");

    const MirelRun help = Mirel ({ "--help" });
    EXPECT_EQ (help.code, 0);
    for (const char* command : { "info", "find", "sets", "save", "export", "--project" })
        EXPECT_TRUE (Contains (help.out, command)) << command;
    const MirelRun findHelp = Mirel ({ "find", "--help" });
    EXPECT_EQ (findHelp.code, 0);
    EXPECT_TRUE (Contains (findHelp.out, "mirel find [OPTIONS] [FILE.xml]")) << findHelp.out;
    // A word from the general help must be missing here, or --help after a command would have
    // printed the help for all of them.
    EXPECT_FALSE (Contains (findHelp.out, "export")) << findHelp.out;
    EXPECT_TRUE (findHelp.err.empty ());
    std::filesystem::remove (project);
}

TEST (CommandLine, CountsOfOneAreSingular)
{
    // Without a third argument the plural is the noun plus "s"; irregular plurals have to be
    // passed in. Zero takes the plural.
    EXPECT_EQ (SampleHost::CountOf (1, "element"), "1 element");
    EXPECT_EQ (SampleHost::CountOf (0, "element"), "0 elements");
    EXPECT_EQ (SampleHost::CountOf (1, "zone category", "zone categories"), "1 zone category");
    EXPECT_EQ (SampleHost::CountOf (2, "zone category", "zone categories"), "2 zone categories");
    const MirelRun run = Mirel ({ "info" });
    // The line end is part of the check, because "1 element" is also the beginning of "1
    // elements".
    EXPECT_TRUE (Contains (run.out, "\"WS-01 Core Layout\": 1 element\n")) << run.out;
    // The leading space keeps larger counts out: "21 elements" contains "1 elements" but not " 1
    // elements".
    EXPECT_FALSE (Contains (run.out, " 1 elements")) << run.out;
    EXPECT_FALSE (Contains (run.out, " 1 systems")) << run.out;
}
