/*
 * Runs IO::WriteFileSafely, IO::ReadWholeFile and the XML channels against real files and checks
 * what is left on disk as well as what is returned. A test makes a temporary Folder, sets up its
 * starting state with plain streams and system calls, makes the call, then compares the result's
 * code and message, the content, the mode bits or the folder's names. The listing of names is what
 * would show a forgotten temporary file. Read limit, umask and file size limit belong to the whole
 * process, so a test puts them back or confines them to a child process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/FileAccess.hpp"
#include "base/XMLChannel.hpp"

using namespace Tavi;
namespace fs = std::filesystem;

namespace {

// Owns a new directory for one test and removes it with its content on destruction, also when a
// failed ASSERT returns early. It must not be copied, since each copy would remove the same
// directory.
struct Folder {
    fs::path path;
    Folder ()
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
        // ends in them.
        std::string pattern = (fs::temp_directory_path () / "mirel-fileaccess-XXXXXX").string ();
        path = ::mkdtemp (pattern.data ());
    }
    ~Folder () { fs::remove_all (path); }

    std::string operator/ (const std::string& name) const { return (path / name).string (); }

    // Lists one level only, so a subfolder counts as one name. Names that start with a dot are
    // included, so a hidden temporary shows too.
    std::set<std::string> Names () const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator (path))
            names.insert (entry.path ().filename ().string ());
        return names;
    }
};

// A file that cannot be opened gives an empty string, so a match with non-empty text also proves
// that the file could be read.
std::string Content (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the next call looks at it.
void Put (const std::string& path, const std::string& text)
{
    std::ofstream (path, std::ios::binary) << text;
}

// Keeps the permission, set-id and sticky bits and drops the file type. stat follows links, so a
// link gives the mode of its target.
mode_t Mode (const std::string& path)
{
    struct stat s {};
    ::stat (path.c_str (), &s);
    return s.st_mode & 07777;
}

}  // namespace

TEST (FileAccess, ReplacingKeepsThePermissionBitsAndWritesTheContent)
{
    Folder folder;
    for (const mode_t mode : { mode_t (0600), mode_t (0640), mode_t (0644), mode_t (0755), mode_t (0200) }) {
        const std::string file = folder / "target.xml";
        Put (file, "old");
        ::chmod (file.c_str (), mode);
        const IO::FileResult result = IO::WriteFileSafely (file, "new content");
        ASSERT_TRUE (result.IsOk ()) << result.message;
        // The mode is compared before it is changed to 0600; without that change the owner could
        // not read back a file left at 0200.
        EXPECT_EQ (Mode (file), mode) << std::oct << mode;
        ::chmod (file.c_str (), 0600);
        EXPECT_EQ (Content (file), "new content");
        EXPECT_EQ (folder.Names (), std::set<std::string> { "target.xml" });
        fs::remove (file);
    }
    // A new file gets what the umask leaves of 0666, as any program's new file.
    const mode_t mask = ::umask (022);
    ASSERT_TRUE (IO::WriteFileSafely (folder / "fresh.xml", "x").IsOk ());
    ::umask (mask);
    // 0666 without the bits of 022 is 0644.
    EXPECT_EQ (Mode (folder / "fresh.xml"), mode_t (0644));
}

TEST (FileAccess, PlantedLinksAtTemporaryNamesAreNeverWrittenThrough)
{
    Folder folder;
    const std::string victim = folder / "victim";
    Put (victim, "precious");
    const std::string file = folder / "project.xml";
    Put (file, "old");
    // Every fixed name a writer of this system has used or might use beside the target.
    const std::vector<std::string> planted { "project.xml.saving", "project.xml.partial", ".project.xml.tmp",
                                             ".project.xml.saving", "project.xml.tmp", "project.xml~" };
    for (const std::string& name : planted)
        fs::create_symlink (victim, folder / name);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (IO::WriteFileSafely (file, "new " + std::to_string (i)).IsOk ());
    EXPECT_EQ (Content (victim), "precious");
    EXPECT_EQ (Content (file), "new 19");
    for (const std::string& name : planted)
        EXPECT_TRUE (fs::is_symlink (folder / name)) << name;
    // The six links plus victim and project.xml make eight names, so the twenty writes left
    // nothing else behind.
    EXPECT_EQ (folder.Names ().size (), planted.size () + 2);
}

TEST (FileAccess, ATargetThatIsALinkReplacesTheFileItPointsToAndStaysALink)
{
    Folder folder;
    fs::create_directory (folder.path / "real");
    const std::string real = folder / "real/project.xml";
    Put (real, "old");
    ::chmod (real.c_str (), 0640);
    fs::create_symlink (real, folder.path / "link.xml");
    ASSERT_TRUE (IO::WriteFileSafely (folder / "link.xml", "new").IsOk ());
    EXPECT_TRUE (fs::is_symlink (folder.path / "link.xml"));
    EXPECT_EQ (Content (real), "new");
    EXPECT_EQ (Mode (real), mode_t (0640));
    EXPECT_EQ (folder.Names (), (std::set<std::string> { "link.xml", "real" }));
}

TEST (FileAccess, RefusedWritesGiveTheSystemsReasonAndLeaveEverythingAsItWas)
{
    Folder folder;
    const std::string readOnly = folder / "readonly.xml";
    Put (readOnly, "keep");
    ::chmod (readOnly.c_str (), 0444);
    fs::create_directory (folder / "adir");
    // The last path uses a regular file as if it were a directory, which the system refuses with
    // another reason than a missing directory.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        { readOnly, "Permission denied" },
        { folder / "adir", "Is a directory" },
        { folder / "missing/x.xml", "No such file or directory" },
        { folder / "readonly.xml/x.xml", "Not a directory" },
    };
    const std::set<std::string> before = folder.Names ();
    for (const auto& c : cases) {
        const IO::FileResult result = IO::WriteFileSafely (c.path, "new");
        EXPECT_EQ (result.code, ErrIO) << c.path;
        EXPECT_EQ (result.message, c.path + ": " + c.reason);
        EXPECT_EQ (folder.Names (), before);
    }
    EXPECT_EQ (Content (readOnly), "keep");
    EXPECT_EQ (Mode (readOnly), mode_t (0444));
}

TEST (FileAccess, AWriteStoppedByAFileSizeLimitLeavesNoTemporaryAndTheOldFile)
{
    Folder folder;
    const std::string file = folder / "big.xml";
    Put (file, "old");
    const pid_t child = ::fork ();
    ASSERT_GE (child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // an error that can be reported.
        std::signal (SIGXFSZ, SIG_IGN);
        // Set in the child only, since a lowered hard limit cannot be raised again without
        // privilege. The 100000 bytes written below run far past 4096.
        const rlimit limit { 4096, 4096 };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        // The child answers through its exit status and leaves by _exit, which runs no
        // destructors: the folder must survive for the parent's checks.
        const IO::FileResult result = IO::WriteFileSafely (file, std::string (100000, 'x'));
        ::_exit (!result.IsOk () && result.message == file + ": File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    EXPECT_EQ (folder.Names (), std::set<std::string> { "big.xml" });
    EXPECT_EQ (Content (file), "old");
}

TEST (FileAccess, ReadsRefuseWhatIsNotARegularFileOrIsOverTheLimit)
{
    Folder folder;
    const std::string file = folder / "ten.txt";
    Put (file, "0123456789");
    fs::create_directory (folder / "adir");
    std::string content = "stale";
    const UInt64 saved = IO::GetReadSizeLimit ();
    EXPECT_EQ (saved, IO::DefaultReadSizeLimit);

    // The limit is inclusive: ten bytes pass at 10 and are refused at 9, which also empties the
    // output string.
    IO::SetReadSizeLimit (10);
    EXPECT_TRUE (IO::ReadWholeFile (file, content).IsOk ());
    EXPECT_EQ (content, "0123456789");
    IO::SetReadSizeLimit (9);
    IO::FileResult result = IO::ReadWholeFile (file, content);
    EXPECT_EQ (result.message, file + ": the file is larger than the limit of 9 bytes");
    EXPECT_EQ (content, "");
    IO::SetReadSizeLimit (saved);

    const struct {
        std::string path;
        GSErrCode code;
        std::string reason;
    } cases[] = {
        { folder / "adir", ErrIO, "Is a directory" },
        { "/dev/zero", ErrIO, "not a regular file" },
        { folder / "none.txt", ErrNotFound, "No such file or directory" },
    };
    for (const auto& c : cases) {
        result = IO::ReadWholeFile (c.path, content);
        EXPECT_EQ (result.code, c.code) << c.path;
        EXPECT_EQ (result.message, c.path + ": " + c.reason);
    }
}

TEST (FileAccess, XMLChannelsReportTheFileAndTheReason)
{
    Folder folder;
    fs::create_directory (folder / "adir");
    XMLIChannel in (IO::Location (folder / "adir"));
    EXPECT_EQ (in.GetStatus (), ErrIO);
    EXPECT_EQ (in.GetErrorText (), (folder / "adir") + ": Is a directory");

    const std::string readOnly = folder / "set.xml";
    Put (readOnly, "<Old/>");
    ::chmod (readOnly.c_str (), 0444);
    // Without the extra parentheses this would declare a function named out that takes an
    // IO::Location.
    XMLOChannel out ((IO::Location (readOnly)));
    out.Write ("A", Int32 (1));
    EXPECT_EQ (out.Flush (), ErrIO);
    EXPECT_EQ (out.GetErrorText (), readOnly + ": Permission denied");
    EXPECT_EQ (Content (readOnly), "<Old/>");
}
