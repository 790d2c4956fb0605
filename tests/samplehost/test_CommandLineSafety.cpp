// The mirel command line with hostile names and paths: names from files reach the terminal
// escaped, paths are resolved as the system resolves them, failed writes say why, and
// rows naming what the project lacks are reported.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CommandLineRun.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/SampleBuilding.hpp"

namespace fs = std::filesystem;

namespace {

using SampleHostTest::Mirel;
using SampleHostTest::MirelRun;

// Gives each test a fresh folder that is deleted with everything in it when the test's scope ends,
// also after a failed assertion. The tests put awkward files, links and permissions into it, run
// mirel on them and compare messages mostly as whole strings, so a changed word or an extra line
// fails. One test goes past the command line and calls the printing function directly, to try
// limits on both sides of the number of matches.
struct Folder {
    fs::path path;
    Folder ()
    {
        std::string pattern = (fs::temp_directory_path () / "mirel-cli-XXXXXX").string ();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer. The canonical form frees the path of symbolic links, leaving the link a
        // test creates as the one that matters.
        path = fs::canonical (::mkdtemp (pattern.data ()));
    }
    ~Folder () { fs::remove_all (path); }
    // Appends without normalizing, so a ".." in the name reaches mirel as written; the save test
    // depends on this.
    std::string operator/ (const std::string& name) const { return (path / name).string (); }
};

std::string Read (const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so callers check for content they expect.
    std::ifstream in (path, std::ios::binary);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
}

}  // namespace

TEST (CommandLineSafety, NamesFromFilesAreShownWithControlCharactersEscaped)
{
    Folder folder;
    const std::string file = folder / "evil.xml";
    std::ofstream (file) << "<MirelProject formatVersion=\"1\" name=\"Evil&#27;]0;owned&#7;\xff\">\n"
                            "<Floors><Floor index=\"0\" name=\"Ground&#10;Fake line\" level=\"0\"/></Floors>\n</MirelProject>\n";
    const MirelRun run = Mirel ({ "info", "--project", file });
    ASSERT_EQ (run.code, 0) << run.err;
    std::istringstream lines (run.out);
    std::string first;
    std::getline (lines, first);
    // The escape character comes out as \e, character 7 as \x07 and the lone byte 0xFF, which is
    // not valid UTF-8, as \xFF. Raw, the first two could steer the terminal.
    EXPECT_EQ (first, "Project \"Evil\\e]0;owned\\x07\\xFF\" (" + file + ")");
    // Unescaped, the line break in the floor name would let "Fake line" pass for a row of mirel's
    // own output.
    EXPECT_NE (run.out.find ("  0. Ground\\nFake line "), std::string::npos) << run.out;
    // The cast matters where char is signed: a raw 0xFF would be -1 and fall below 0x20.
    for (const char c : run.out)
        EXPECT_TRUE (c == '\n' || static_cast<unsigned char> (c) >= 0x20) << int (c);
}

TEST (CommandLineSafety, SavePathsAreResolvedAsTheSystemResolvesThem)
{
    Folder folder;
    fs::create_directories (folder.path / "real" / "sub");
    fs::create_directory_symlink (folder.path / "real" / "sub", folder.path / "link");
    // link/.. is real, not the folder holding link.
    const MirelRun run = Mirel ({ "save", folder / "link/../saved.xml" });
    ASSERT_EQ (run.code, 0) << run.err;
    // Shortening the path as mere text would turn link/../saved.xml into saved.xml next to the
    // link, which the following check rules out.
    EXPECT_TRUE (fs::exists (folder.path / "real" / "saved.xml"));
    EXPECT_FALSE (fs::exists (folder.path / "saved.xml"));
    EXPECT_EQ (run.out, "wrote " + (folder / "link/../saved.xml") + "\n");
}

TEST (CommandLineSafety, FailedWritesNameTheSystemsReasonAndKeepTheFile)
{
    Folder folder;
    const std::string readOnly = folder / "readonly.xml";
    std::ofstream (readOnly) << "kept";
    ::chmod (readOnly.c_str (), 0444);
    const struct {
        std::vector<std::string> arguments;
        std::string target;
        std::string reason;
    } cases[] = {
        { { "save", readOnly }, readOnly, "Permission denied" },
        { { "export", "Exterior Walls", readOnly }, readOnly, "Permission denied" },
        { { "save", folder.path.string () }, folder.path.string (), "Is a directory" },
        { { "export", "Exterior Walls", folder / "none/x.xml" }, folder / "none/x.xml", "No such file or directory" },
    };
    for (const auto& c : cases) {
        const MirelRun run = Mirel (c.arguments);
        EXPECT_EQ (run.code, 1);
        EXPECT_EQ (run.err, "mirel: cannot write " + c.target + ": " + c.reason + "\n");
    }
    EXPECT_EQ (Read (readOnly), "kept");
    // One entry means the read-only file is still alone: the failed writes left no partial or
    // temporary file beside it.
    EXPECT_EQ (std::distance (fs::directory_iterator (folder.path), fs::directory_iterator ()), 1);
}

TEST (CommandLineSafety, FindSaysWhichRowsReferToWhatTheProjectLacks)
{
    Folder folder;
    std::string set = Read (MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml");
    const std::string known = "{64122E2C-BDD7-41E4-B152-3B5A1FD0313A}";
    const std::string unknown = "{64122E2C-BDD7-41E4-B152-000000000000}";
    // Guards the replacement below, which would throw if the GUID were not in the set.
    ASSERT_NE (set.find (known), std::string::npos);
    set.replace (set.find (known), known.size (), unknown);
    const std::string file = folder / "lacking.xml";
    std::ofstream (file) << set;

    const MirelRun run = Mirel ({ "find", file });
    // A row that refers to something undefined is reported but does not fail the run; the set is
    // still evaluated and matches nothing.
    EXPECT_EQ (run.code, 0);
    EXPECT_EQ (run.err, "mirel: " + file + ": row 2: the property " + unknown + " is not defined in this project\n");
    EXPECT_EQ (run.out.substr (0, run.out.find ('\n')), "  \"Load-Bearing Structure\": 0 elements");

    // The unchanged set gives no message, so the report above comes from the replaced GUID alone.
    const MirelRun complete = Mirel ({ "find", MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml" });
    EXPECT_EQ (complete.code, 0);
    EXPECT_EQ (complete.err, "");
}

TEST (CommandLineSafety, MatchListingsStopExactlyAtTheirLimit)
{
    const auto project = SampleHost::BuildSampleBuilding ();
    const FindAndSelect::NamedExpression* walls = nullptr;
    for (const auto& set : SampleHost::StoredSets (*project))
        if (set->GetName () == "Exterior Walls")
            walls = set.operator-> ();
    ASSERT_NE (walls, nullptr);
    const std::size_t total = SampleHost::FindMatchingElems (*project, *walls->GetCriterionExpression ()).GetSize ();
    ASSERT_EQ (total, 16u);
    // Tries 0, 1, 6, 15, 16 and 17 against 16 matches. At 15 the rest line says 1 more; at 16 and
    // 17 there must be none.
    for (const std::size_t limit : { std::size_t (0), std::size_t (1), std::size_t (6), total - 1, total, total + 1 }) {
        std::ostringstream out;
        SampleHost::PrintMatches (*project, *walls, out, limit);
        std::istringstream lines (out.str ());
        std::string line;
        std::getline (lines, line);
        EXPECT_EQ (line, "  \"Exterior Walls\": 16 elements");
        std::size_t listed = 0;
        std::string more;
        while (std::getline (lines, line))
            if (line.rfind ("      ... and ", 0) == 0)
                more = line;
            else
                ++listed;
        EXPECT_EQ (listed, std::min (limit, total)) << limit;
        EXPECT_EQ (more, limit < total ? "      ... and " + std::to_string (total - limit) + " more" : "") << limit;
    }
    // The tour shows six of them.
    const MirelRun tour = Mirel ({});
    EXPECT_NE (tour.out.find ("  \"Exterior Walls\": 16 elements\n"), std::string::npos);
    EXPECT_NE (tour.out.find ("      ... and 10 more\n"), std::string::npos);
}

TEST (CommandLineSafety, FilesOverTheSizeLimitAreRefusedUnread)
{
    Folder folder;
    const std::string file = folder / "project.xml";
    std::ofstream (file) << "<MirelProject formatVersion=\"1\" name=\"Small\"/>\n";
    const std::size_t size = fs::file_size (file);
    // The file has 47 bytes: a limit of 46 refuses it and 47 reads it, so the limit itself is
    // still allowed.
    const MirelRun refused = Mirel ({ "--max-file-size", std::to_string (size - 1), "info", "--project", file });
    EXPECT_EQ (refused.code, 1);
    EXPECT_EQ (refused.err, "mirel: " + file + ": the file is larger than the limit of " + std::to_string (size - 1) + " bytes\n");
    const MirelRun read = Mirel ({ "--max-file-size", std::to_string (size), "info", "--project", file });
    EXPECT_EQ (read.code, 0) << read.err;
    // The limit holds for one run only.
    EXPECT_EQ (Mirel ({ "info", "--project", file }).code, 0);
}
