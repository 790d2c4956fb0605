// Hostile project and criteria set files: deep nesting, directories and devices given as
// files, oversized inputs and values, unwritable targets. Each is refused with a message
// naming the file, and nothing is changed.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileAccess.hpp"
#include "model/Attributes.hpp"
#include "ImportCriteriaSetFromXml.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/ProjectFile.hpp"
#include "project/LibraryParts.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "samplehost/ProjectFileFormat.hpp"

using namespace SampleHost;
namespace fs = std::filesystem;

namespace {

// Builds a project text with one system and a chain of items, each inside the one before. Every
// opening tag has its own line and three lines come before the first item, so item i, counted from
// zero, opens on line i + 4. The nesting test computes its expected error line from that, so
// adding or removing a line break here shifts it.
std::string ClassificationFile (int depth)
{
    std::string text = "<MirelProject formatVersion=\"1\" name=\"Deep\">\n<Classification>\n"
                       "<System guid=\"{00000000-0000-0000-0000-000000000001}\" name=\"S\">\n";
    for (int i = 0; i < depth; ++i) {
        char guid[64];
        // A GUID in braces takes 38 characters and a terminator, which fits the buffer. The loop
        // number in the last group makes each GUID unique, and 0001 in the fourth group keeps them
        // all apart from the system's own GUID.
        std::snprintf (guid, sizeof guid, "{00000000-0000-0000-0001-%012X}", unsigned (i));
        text += std::string ("<Item guid=\"") + guid + "\" id=\"" + std::to_string (i) + "\">\n";
    }
    for (int i = 0; i < depth; ++i)
        text += "</Item>\n";
    return text + "</System>\n</Classification>\n</MirelProject>\n";
}

// A directory that exists for one test. The destructor removes it with everything in it, also when
// a failed ASSERT leaves the test early.
struct Folder {
    fs::path path;
    Folder ()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string that is
        // still alive when the returned pointer is copied into the path.
        std::string pattern = (fs::temp_directory_path () / "mirel-safety-XXXXXX").string ();
        path = ::mkdtemp (pattern.data ());
    }
    ~Folder () { fs::remove_all (path); }
    std::string operator/ (const std::string& name) const { return (path / name).string (); }
};

}  // namespace

TEST (ProjectFileSafety, ClassificationNestingIsReadUpToTheLimitAndRefusedBeyond)
{
    const int limit = ProjectFileFormat::MaxClassificationDepth;
    // The limit is inclusive: a chain of exactly this many items still loads.
    EXPECT_TRUE (LoadProjectFromText (ClassificationFile (limit)).IsOk ());
    for (const int depth : { limit + 1, 7000 }) {
        const ProjectFileLoadResult result = LoadProjectFromText (ClassificationFile (depth));
        ASSERT_FALSE (result.IsOk ()) << depth;
        EXPECT_EQ (result.error->ToString (), "<text>:" + std::to_string (limit + 4) +
                                                  ": <Item>: classification items nest deeper than 100 levels");
    }
}

TEST (ProjectFileSafety, WhatIsNotARegularFileIsRefusedWithItsName)
{
    Folder folder;
    // The directory bears the name of a project file, so only its kind can give it away.
    fs::create_directory (folder / "project.xml");
    // Each path comes with the reason expected after it in the message. Reading /dev/zero never
    // reaches an end, so it has to be refused for what it is and not after its content has been
    // read.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        { folder / "project.xml", "Is a directory" },
        { "/dev/zero", "not a regular file" },
        { folder / "none.xml", "No such file or directory" },
    };
    for (const auto& c : cases) {
        const ProjectFileLoadResult project = LoadProjectFromFile (Tavi::IO::Location (c.path));
        ASSERT_FALSE (project.IsOk ());
        EXPECT_EQ (project.error->ToString (), c.path + ": " + c.reason);
        // Each case imports into a new project, so the check for an empty container below speaks
        // of this import alone.
        const Tavi::Ref<PRJ::Project> target (ProjectBuilder ().Build ());
        const SampleEnvironment environment (target);
        const CriteriaSetEditor::ImportCriteriaSetResult set =
            CriteriaSetEditor::ImportCriteriaSetFromXml (Tavi::IO::Location (c.path), environment, Tavi::NullGuid, Tavi::GenericAny ());
        EXPECT_FALSE (set.IsOk ());
        // The criteria set import must give the same text as the project loader for the same path.
        EXPECT_EQ (set.errorText, c.path + ": " + c.reason);
        EXPECT_TRUE (target->GetProjectData ().GetNamedExpressionContainer (false)->IsEmpty ());
    }

    const std::string big = folder / "big.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is taken.
    std::ofstream (big) << ClassificationFile (1);
    // The read limit outlives this test, so it is put back right after the load and before the
    // first ASSERT that could leave the function. Otherwise later tests would run with the tiny
    // limit.
    const Tavi::UInt64 saved = Tavi::IO::GetReadSizeLimit ();
    // One byte less than the file's size is the smallest excess that must be refused.
    Tavi::IO::SetReadSizeLimit (fs::file_size (big) - 1);
    const ProjectFileLoadResult refused = LoadProjectFromFile (Tavi::IO::Location (big));
    Tavi::IO::SetReadSizeLimit (saved);
    ASSERT_FALSE (refused.IsOk ());
    EXPECT_EQ (refused.error->ToString (), big + ": the file is larger than the limit of " +
                                               std::to_string (fs::file_size (big) - 1) + " bytes");
    // The same file loads under the restored limit, so its size was the only reason for the
    // refusal.
    EXPECT_TRUE (LoadProjectFromFile (Tavi::IO::Location (big)).IsOk ());
}

TEST (ProjectFileSafety, MessagesQuoteAShortPrefixOfABadValue)
{
    // A million digits followed by a letter are not a number. The message may quote only the first
    // 40 characters and then three dots, so neither the letter nor the escape sequence at the end
    // gets into it.
    const std::string huge (1000000, '7');
    const ProjectFileLoadResult result = LoadProjectFromText (
        "<MirelProject formatVersion=\"1\">\n<Floors>\n<Floor index=\"0\" height=\"" + huge + "x\x1b[2J\"/>\n</Floors>\n</MirelProject>\n");
    ASSERT_FALSE (result.IsOk ());
    EXPECT_EQ (result.error->ToString (), "<text>:3: <Floor>: 'height' is not a number: \"" + std::string (40, '7') + "...\"");
    // Errors at the start of the first line and of a later line name those lines.
    const ProjectFileLoadResult first = LoadProjectFromText ("<Wrong/>\n");
    ASSERT_FALSE (first.IsOk ());
    EXPECT_EQ (first.error->ToString (), "<text>:1: <Wrong>: the root element must be <MirelProject>");
    // This value is short enough to be quoted whole, so its escape character has to be made
    // visible: the message holds a backslash and an e in place of the raw byte, and a terminal
    // showing it does not act on the sequence.
    const ProjectFileLoadResult control = LoadProjectFromText (
        "<MirelProject formatVersion=\"1\">\n<Floors>\n<Floor index=\"0\" height=\"3\x1b[2J\"/>\n</Floors>\n</MirelProject>\n");
    ASSERT_FALSE (control.IsOk ());
    EXPECT_EQ (control.error->ToString (), "<text>:3: <Floor>: 'height' is not a number: \"3\\e[2J\"");
}

TEST (ProjectFileSafety, AnUnwritableTargetIsRefusedWithTheReasonAndKept)
{
    Folder folder;
    const Tavi::Owner<PRJ::Project> project = LoadProjectFromText (ClassificationFile (2)).project;
    ASSERT_NE (project, nullptr);
    const std::string file = folder / "readonly.xml";
    // The old content is what the refused write must leave behind; the mode set next takes write
    // permission from everyone.
    std::ofstream (file) << "kept";
    ::chmod (file.c_str (), 0444);
    std::string reason;
    EXPECT_EQ (WriteProjectToFile (*project, Tavi::IO::Location (file), &reason), Tavi::ErrIO);
    EXPECT_EQ (reason, file + ": Permission denied");
    std::ifstream in (file);
    std::string content;
    std::getline (in, content);
    EXPECT_EQ (content, "kept");
    // Exactly one entry in the folder means that the refused write left no partial or temporary
    // file beside the target.
    EXPECT_EQ (std::distance (fs::directory_iterator (folder.path), fs::directory_iterator ()), 1);

    ::chmod (file.c_str (), 0640);
    // With write permission restored, the same call on the same path succeeds.
    ASSERT_EQ (WriteProjectToFile (*project, Tavi::IO::Location (file), &reason), Tavi::NoError);
    struct stat status {};
    ::stat (file.c_str (), &status);
    // The mask drops the file type and keeps the permission bits. Writing must keep the mode the
    // target had, even if the file is replaced by a new one.
    EXPECT_EQ (status.st_mode & 07777, 0640u);
    EXPECT_TRUE (LoadProjectFromFile (Tavi::IO::Location (file)).IsOk ());
}

namespace {

// Gives each small number a fixed GUID, with 0002 in the fourth group where the classification
// items have 0001. For example, 999 ends in 0000000003E7.
std::string SubtypeGuid (int i)
{
    char guid[64];
    std::snprintf (guid, sizeof guid, "{00000000-0000-0000-0002-%012X}", unsigned (i));
    return guid;
}

// Subtypes listed as given: each pair is (subtype, parent); -1 for no parent, -2 for a GUID
// the file does not define.
std::string LibraryFile (const std::vector<std::pair<int, int>>& subtypes)
{
    // Two lines come before the first subtype, so the entry at position k, counted from zero, is
    // on line k + 3. The expected errors below count on this.
    std::string text = "<MirelProject formatVersion=\"1\">\n<Library>\n";
    // A parent of -1 leaves the attribute out altogether, while -2 writes the GUID of 999, a
    // number that no list in these tests defines.
    for (const auto& [id, parent] : subtypes)
        text += "<Subtype id=\"" + SubtypeGuid (id) + "\" name=\"S" + std::to_string (id) + "\"" +
                (parent == -1 ? std::string () : " parent=\"" + SubtypeGuid (parent == -2 ? 999 : parent) + "\"") + "/>\n";
    return text + "</Library>\n</MirelProject>\n";
}

}  // namespace

TEST (ProjectFileSafety, SubtypesListedChildBeforeParentAreReadWithTheirParents)
{
    // 0 <- 1 <- 2 <- 3, listed from the deepest; 4 under 1 listed first of all.
    const ProjectFileLoadResult result = LoadProjectFromText (LibraryFile ({ { 4, 1 }, { 3, 2 }, { 2, 1 }, { 1, 0 }, { 0, -1 } }));
    ASSERT_TRUE (result.IsOk ()) << result.error->ToString ();
    const PRJ::LibPartHandlerRegistry& registry = result.project->GetProjectData ().GetLibPartHandlerRegistry ();
    // Indexed by subtype number and not by position in the file: the last value says that 4 lies
    // under 1.
    const int parents[] = { -1, 0, 1, 2, 1 };
    for (int i = 0; i < 5; ++i) {
        // A subtype without a parent answers with a default GUID.
        EXPECT_EQ (registry.GetParent (Tavi::Guid (SubtypeGuid (i).c_str ())),
                   parents[i] < 0 ? Tavi::Guid () : Tavi::Guid (SubtypeGuid (parents[i]).c_str ())) << i;
        EXPECT_EQ (registry.GetName (Tavi::Guid (SubtypeGuid (i).c_str ())), Tavi::UniString ("S" + std::to_string (i)));
    }

    const struct {
        std::vector<std::pair<int, int>> subtypes;
        std::string error;
    } refused[] = {
        { { { 0, -1 }, { 1, 2 }, { 2, 3 }, { 3, 1 } }, "<text>:4: <Subtype>: the subtypes' parents form a cycle" },
        { { { 5, 5 } }, "<text>:3: <Subtype>: the subtypes' parents form a cycle" },
        { { { 0, -1 }, { 1, 0 }, { 2, -2 } }, "<text>:5: <Subtype>: 'parent' names subtype " + SubtypeGuid (999) + ", which does not exist" },
    };
    for (const auto& c : refused) {
        const ProjectFileLoadResult bad = LoadProjectFromText (LibraryFile (c.subtypes));
        ASSERT_FALSE (bad.IsOk ());
        EXPECT_EQ (bad.error->ToString (), c.error);
    }
}

TEST (ProjectFileSafety, EveryPenOfAPenSetIsWrittenAndReadBack)
{
    ProjectBuilder b;
    const Tavi::AttributeIndex table = b.PenTable ("All pens");
    // Derives a pen from its number alone, so that one function gives both the value stored and
    // the value expected back. The colour parts wrap at 256: for pen 40 the third is 280, stored
    // as 24. Neighbouring pens differ in every part, so a shifted or swapped pen is noticed.
    const auto penOf = [] (Tavi::Int32 number) {
        return ADB::Pen { { Tavi::UInt8 (number), Tavi::UInt8 (255 - number), Tavi::UInt8 (number * 7) }, 0.01 * number,
                          Tavi::UniString::Printf ("Pen %d", number) };
    };
    for (Tavi::Int32 number = 1; number <= ADB::MaxPenIndex; ++number)
        ASSERT_EQ (b.GetProject ().GetAttributeSet ().SetPen (table, number, penOf (number)), Tavi::NoError) << number;
    const ProjectFileLoadResult loaded = LoadProjectFromText (WriteProjectToText (*b.Build ()));
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    // The pen table is looked up by the index it had before writing, so the index must survive the
    // round trip as well.
    const ADB::PenTable* read = loaded.project->GetAttributeSet ().Get<ADB::PenTable> (table);
    ASSERT_NE (read, nullptr);
    for (Tavi::Int32 number = 1; number <= ADB::MaxPenIndex; ++number) {
        const ADB::Pen* pen = read->GetPen (number);
        ASSERT_NE (pen, nullptr) << number;
        EXPECT_EQ (*pen, penOf (number)) << number;
    }
    // Pen numbers start at 1, and a number just outside either end gives null.
    EXPECT_EQ (read->GetPen (0), nullptr);
    EXPECT_EQ (read->GetPen (ADB::MaxPenIndex + 1), nullptr);
}
