// Reading the project file. The whole document is parsed first, then the sections are
// read in dependency order (stories and attributes before the elements that name them)
// into a fresh project, which is handed out only when everything was consistent.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "IFCEntityType.hpp"
#include "base/Numbers.hpp"
#include "base/TextEscaping.hpp"
#include "base/FileAccess.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileSections.hpp"

namespace SampleHost {

namespace Format = ProjectFileFormat;

std::string ProjectFileError::ToString () const
{
    std::string text = source;
    if (line > 0)
        text += ":" + std::to_string (line);
    text += ": ";
    if (!element.empty ())
        text += "<" + element + ">: ";
    return text + message;
}

namespace FileReading {

// Keeps a view, not a copy, so the text must outlive the reader. It must also be the text the
// nodes were parsed from, since their offsets are counted in it.
FileReader::FileReader (std::string_view text) : text (text) {}

Tavi::Int32 FileReader::LineOfOffset (std::ptrdiff_t offset) const
{
    if (offset < 0)
        return 0;
    const std::string_view before = text.substr (0, std::size_t (offset));
    return Tavi::Int32 (1 + std::count (before.begin (), before.end (), '\n'));
}

// Walks the whole sibling chain on each call, so a loop should keep the result rather than ask
// again.
Tavi::USize Elements::GetSize () const
{
    Tavi::USize size = 0;
    for (Node node = first; node; node = node.GetNextSibling ())
        ++size;
    return size;
}

// Ends the read by throwing; LoadProjectFromText catches the error and adds the source name, which
// the reader does not know. The element name is copied into the error, so it does not depend on
// the document staying alive.
void FileReader::Fail (const Node& node, const std::string& message) const
{
    throw ReadError { LineOfOffset (std::ptrdiff_t (node.GetOffset ())), std::string (node.GetName ()), message };
}

// Refuses the first attribute, in the node's order, that is not in the list. Missing attributes
// pass here; they are found when Required asks for them.
void FileReader::CheckNode (const Node& node, std::initializer_list<std::string_view> attributes) const
{
    const Tavi::UInt32 count = node.GetAttributeCount ();
    for (Tavi::UInt32 i = 0; i < count; ++i) {
        const std::string_view name = node.GetAttributeName (i);
        bool known = false;
        for (const std::string_view allowed : attributes)
            known = known || name == allowed;
        if (!known)
            Fail (node, "unknown attribute '" + std::string (name) + "'");
    }
}

// Attributes are checked before content, so a node with both problems is reported for its
// attribute.
void FileReader::CheckLeaf (const Node& node, std::initializer_list<std::string_view> attributes) const
{
    CheckNode (node, attributes);
    CheckNoContent (node);
}

void FileReader::CheckNoContent (const Node& node) const
{
    // Whichever comes first in the file is refused.
    if (node.HasTextBeforeFirstChild ())
        Fail (node, "unexpected text");
    // Reported at the child, so the line is the child's, while the message names the parent. Text
    // after a child needs no check, as the child itself is already refused.
    if (const Node child = node.GetFirstChild ())
        Fail (child, "unexpected element inside <" + std::string (node.GetName ()) + ">");
}

// The text check covers the whole node before a child is handed out, so stray text after the last
// child fails before the first one is read.
Elements FileReader::Children (const Node& node) const
{
    if (node.HasText ())
        Fail (node, "unexpected text");
    return Elements (node);
}

void FileReader::UnknownElement (const Node& node, const Node& parent) const
{
    Fail (node, "unknown element <" + std::string (node.GetName ()) + "> in <" + std::string (parent.GetName ()) + ">");
}

bool FileReader::Has (const Node& node, std::string_view name) const
{
    std::string_view value;
    return node.FindAttribute (name, value);
}

std::string_view FileReader::Required (const Node& node, std::string_view name) const
{
    std::string_view value;
    if (!node.FindAttribute (name, value))
        Fail (node, "missing attribute '" + std::string (name) + "'");
    return value;
}

// Absence is not an error here. The variants with a fallback build on this, so the fallback
// replaces a missing attribute, while one that is present but malformed still fails.
Tavi::Optional<std::string_view> FileReader::Optional (const Node& node, std::string_view name) const
{
    std::string_view value;
    if (!node.FindAttribute (name, value))
        return std::nullopt;
    return value;
}

// The slow path of ParseInt, which comes here when its inline parse fails or gives a number out of
// range. With a range of -1000 to 1000, "1200" parses inline, misses the range and is parsed again
// here to get the range message.
Tavi::Int64 FileReader::ParseAnyInt (const Node& node, std::string_view name, std::string_view value, Tavi::Int64 min,
                                     Tavi::Int64 max) const
{
    Tavi::Int64 parsed = 0;
    // The short parse is repeated because a short number out of range also lands here. Text it
    // does not take, such as "+5", goes on to the full parse, and what both refuse is not an
    // integer.
    if (!ParseShortInteger (value, parsed) && !Tavi::ParseInteger (value, parsed))
        Fail (node, "'" + std::string (name) + "' is not an integer: " + Tavi::QuotedPrefix (value));
    // Both limits are inclusive. Callers that cast the result to a narrower type rely on this
    // check to lose nothing.
    if (parsed < min || parsed > max)
        Fail (node, "'" + std::string (name) + "' is out of range: " + std::string (value));
    return parsed;
}

Tavi::Int64 FileReader::Int (const Node& node, std::string_view name, Tavi::Int64 min, Tavi::Int64 max) const
{
    return ParseInt (node, name, Required (node, name), min, max);
}

Tavi::Int64 FileReader::Int (const Node& node, std::string_view name, Tavi::Int64 min, Tavi::Int64 max, Tavi::Int64 fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseInt (node, name, *value, min, max) : fallback;
}

double FileReader::ParseReal (const Node& node, std::string_view name, std::string_view value) const
{
    double parsed = 0.0;
    if (!Tavi::ParseReal (value, parsed))
        Fail (node, "'" + std::string (name) + "' is not a number: " + Tavi::QuotedPrefix (value));
    return parsed;
}

double FileReader::Real (const Node& node, std::string_view name) const
{
    return ParseReal (node, name, Required (node, name));
}

double FileReader::Real (const Node& node, std::string_view name, double fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseReal (node, name, *value) : fallback;
}

// Matches exactly: "True", "1" and an empty value are refused. Fail does not return, so no value
// is needed after it.
bool FileReader::ParseBool (const Node& node, std::string_view name, std::string_view value) const
{
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    Fail (node, "'" + std::string (name) + "' must be true or false: " + Tavi::QuotedPrefix (value));
}

bool FileReader::Bool (const Node& node, std::string_view name, bool fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseBool (node, name, *value) : fallback;
}

// Kept apart from the inline ParseGuid, which calls it for each null result, so text that spells
// the null GUID gets this message too.
void FileReader::NotAGuid (const Node& node, std::string_view name, std::string_view value) const
{
    Fail (node, "'" + std::string (name) + "' is not a GUID: " + Tavi::QuotedPrefix (value));
}

Tavi::Guid FileReader::GuidAttr (const Node& node, std::string_view name) const
{
    return ParseGuid (node, name, Required (node, name));
}

// A null result means that the attribute is absent, since ParseGuid refuses a null GUID that is
// written out.
Tavi::Guid FileReader::OptionalGuid (const Node& node, std::string_view name) const
{
    const auto value = Optional (node, name);
    return value ? ParseGuid (node, name, *value) : Tavi::Guid ();
}

Tavi::UniString FileReader::Text (const Node& node, std::string_view name) const
{
    return Tavi::UniString (Required (node, name));
}

// The fallback must not be a null pointer, because string_view measures its length when the
// attribute is absent.
Tavi::UniString FileReader::Text (const Node& node, std::string_view name, const char* fallback) const
{
    const auto value = Optional (node, name);
    return Tavi::UniString (value ? *value : std::string_view (fallback));
}

ADB::Color FileReader::Color (const Node& node, std::string_view name) const
{
    const std::string_view value = Required (node, name);
    const auto color = Format::ColorFromText (value);
    if (!color)
        Fail (node, "'" + std::string (name) + "' is not a colour #RRGGBB: " + Tavi::QuotedPrefix (value));
    return *color;
}

}  // namespace FileReading

using FileReading::Elements;
using FileReading::FileReader;
using FileReading::Node;
using FileReading::ReadError;

namespace {

// Sections in the order they are read; each may appear once, in any order in the file.
const char* const SectionNames[] = { "TeamProject", "Floors",     "Attributes",       "Properties", "Classification",
                                     "Library",     "SourceReferences", "Hotlinks",   "ElementSets", "CriteriaSets" };

// Writes straight into the project, value by value. A failure halfway leaves it partly filled,
// which does no harm because LoadProjectFromText then drops the whole project.
void ReadTeamProject (const FileReader& r, const Node& node, PRJ::Project& project)
{
    r.CheckNode (node, { "plexa", "ownershipTracked", "sharedContainerAvailable", "publicContainerState", "readOnly" });
    PRJ::TeamProjectState& state = project.GetProjectData ().GetTeamProjectState ();
    state.SetPlexaMode (r.Bool (node, "plexa", false));
    state.SetOwnershipTracked (r.Bool (node, "ownershipTracked", false));
    state.SetSharedContainerAvailable (r.Bool (node, "sharedContainerAvailable", true));
    // The range is checked before the cast, so the enum gets a value from 0 to 3.
    state.SetPublicContainerState (PRJ::PublicContainerState (r.Int (node, "publicContainerState", 0, 3, 0)));
    project.SetReadOnly (r.Bool (node, "readOnly", false));
    bool userSeen = false;
    for (const Node child : r.Children (node)) {
        const std::string_view name = child.GetName ();
        if (name == "User") {
            r.CheckLeaf (child, { "id", "name" });
            // Tested before the user is set, so a second <User> cannot replace the first.
            if (userSeen)
                r.Fail (child, "a second <User>");
            userSeen = true;
            state.GetUserAttributes ().SetUser (Tavi::Id (r.GuidAttr (child, "id")), r.Text (child, "name", ""));
        } else if (name == "Permission") {
            r.CheckLeaf (child, { "value" });
            // The limits are those of Int32, so the cast cannot change the number.
            const Tavi::Int32 permission = Tavi::Int32 (r.Int (child, "value", INT32_MIN, INT32_MAX));
            // Asked before granting, as afterwards a repeated value could not be told from a new
            // one.
            if (state.GetUserAttributes ().HasPermission (permission))
                r.Fail (child, "permission " + std::to_string (permission) + " is listed twice");
            state.GetUserAttributes ().GrantPermission (permission);
        } else {
            r.UnknownElement (child, node);
        }
    }
}

// Adds the floors in file order, and that order matters: each must continue the ones already
// added. After floors 0 and 1, floor 3 is refused for the gap.
void ReadFloors (const FileReader& r, const Node& node, PRJ::Project& project)
{
    r.CheckNode (node, { "displayOffset" });
    EDB::FloorStructure& floors = project.GetFloorStructure ();
    floors.SetDisplayOffset (Tavi::Int32 (r.Int (node, "displayOffset", -1000, 1000, 0)));
    for (const Node child : r.Children (node)) {
        // UnknownElement throws, so the code below deals with <Floor> elements alone.
        if (child.GetName () != "Floor")
            r.UnknownElement (child, node);
        r.CheckLeaf (child, { "index", "name", "level", "height" });
        EDB::Floor floor;
        // The lower limit is one above InvalidFloorNumber, so that reserved number cannot become a
        // floor's index; the upper limit keeps the cast to Int16 exact.
        floor.index = Tavi::Int16 (r.Int (child, "index", EDB::InvalidFloorNumber + 1, INT16_MAX));
        floor.name = r.Text (child, "name", "");
        floor.level = r.Real (child, "level", 0.0);
        floor.height = r.Real (child, "height", 3.0);
        // Comes before AddFloor so that a repeated index gets its own message: with floors 0, 1, 1
        // the third is called defined twice, not a gap.
        if (floors.FindFloor (floor.index) != nullptr)
            r.Fail (child, "floor " + std::to_string (floor.index) + " is defined twice");
        if (!floors.AddFloor (floor))
            r.Fail (child, "floor " + std::to_string (floor.index) + " leaves a gap; floors must be listed bottom up without gaps");
    }
}

}  // namespace

// Returns either a project or an error. The root is checked first, then the sections are collected
// by name, and last they are read in a fixed order. The reader and the channel both refer to the
// text, which must stay alive until the call returns.
ProjectFileLoadResult LoadProjectFromText (std::string_view text, const std::string& sourceName)
{
    ProjectFileLoadResult result;
    FileReader reader (text);
    Tavi::XMLIChannel channel;
    // The text outlives the channel: read where it is, not copied.
    if (channel.OpenBorrowedText (text) != Tavi::NoError) {
        // The reader exists before parsing so that it can turn the channel's error offset into a
        // line. There is no node yet, hence the empty element name.
        result.error = ProjectFileError { sourceName, reader.LineOfOffset (std::ptrdiff_t (channel.GetErrorOffset ())), "",
                                          "malformed XML: " + channel.GetErrorDescription () };
        return result;
    }
    // Owned here until everything has been read; an error return destroys it with whatever was
    // filled in so far.
    auto project = Tavi::NewOwner<PRJ::Project> ();
    try {
        const Node root = channel.GetDocument ().GetFirstChild ();
        if (root.GetName () != Format::RootElementName)
            reader.Fail (root, std::string ("the root element must be <") + Format::RootElementName + ">");
        if (const Node second = root.GetNextSibling ())
            reader.Fail (second, "a second root element");
        reader.CheckNode (root, { "formatVersion", "name" });
        // Versions from 1 up to FormatVersion are accepted. The number is not passed on to the
        // section readers, as SectionContext does not carry it.
        const Tavi::Int64 version = reader.Int (root, "formatVersion", 1, INT32_MAX);
        if (version > Format::FormatVersion)
            reader.Fail (root, "format version " + std::to_string (version) + " is newer than this program reads (" +
                                   std::to_string (Format::FormatVersion) + ")");
        project->SetName (reader.Text (root, "name", ""));

        constexpr std::size_t SectionCount = std::size (SectionNames);
        // One slot for each entry of SectionNames, at the same index. A default Node tests false,
        // which marks a section not seen yet.
        Node sections[SectionCount];
        // This pass only sorts the sections into their slots. An unknown or repeated section
        // therefore fails before the contents of any section are read.
        for (const Node child : reader.Children (root)) {
            const std::string_view name = child.GetName ();
            const auto it = std::find_if (std::begin (SectionNames), std::end (SectionNames), [&] (const char* s) { return name == s; });
            if (it == std::end (SectionNames))
                reader.UnknownElement (child, root);
            Node& section = sections[std::size_t (it - std::begin (SectionNames))];
            if (section)
                reader.Fail (child, "section <" + std::string (name) + "> appears twice");
            section = child;
        }
        // Holds references to the reader and the project, so it must not be kept beyond this
        // block.
        FileReading::SectionContext context { reader, *project };
        // Gives null for a section the file leaves out, whose reader is then skipped. The name
        // must be in SectionNames: otherwise the index would be one past the last slot. A new
        // section needs both an entry there and a call below, as an entry alone would let the
        // section be accepted and ignored.
        const auto section = [&] (const char* name) -> const Node* {
            const auto it = std::find_if (std::begin (SectionNames), std::end (SectionNames), [&] (const char* s) { return std::string_view (name) == s; });
            const Node& found = sections[std::size_t (it - std::begin (SectionNames))];
            return found ? &found : nullptr;
        };
        // From here the order of the calls decides, not the order in the file. Moving a reader
        // ahead of one it depends on would make it look up things the project does not hold yet.
        if (auto* n = section ("TeamProject"))
            ReadTeamProject (reader, *n, *project);
        if (auto* n = section ("Floors"))
            ReadFloors (reader, *n, *project);
        if (auto* n = section ("Attributes"))
            FileReading::ReadAttributes (context, *n);
        if (auto* n = section ("Properties"))
            FileReading::ReadProperties (context, *n);
        if (auto* n = section ("Classification"))
            FileReading::ReadClassification (context, *n);
        if (auto* n = section ("Library"))
            FileReading::ReadLibrary (context, *n);
        if (auto* n = section ("SourceReferences"))
            FileReading::ReadSourceReferences (context, *n);
        if (auto* n = section ("Hotlinks"))
            FileReading::ReadHotlinks (context, *n);
        // Read after floors, attributes, properties, classification, library, source references
        // and hotlinks, so all of these are in the project by now.
        if (auto* n = section ("ElementSets"))
            FileReading::ReadElementSets (context, *n);
        if (auto* n = section ("CriteriaSets"))
            FileReading::ReadCriteriaSets (context, *n);
    } catch (const ReadError& error) {
        // The source name is added here. Other exceptions, such as running out of memory, are not
        // caught and reach the caller.
        result.error = ProjectFileError { sourceName, error.line, error.element, error.message };
        return result;
    }
    // The one place where the project is handed over, so a result with a project has passed every
    // reader.
    result.project = std::move (project);
    return result;
}

// Reads the file into memory and leaves the rest to LoadProjectFromText. The text is freed on
// return, so the project must own copies of what it keeps from it.
ProjectFileLoadResult LoadProjectFromFile (const Tavi::IO::Location& file)
{
    ProjectFileLoadResult result;
    const std::string name = file.ToString ();
    if (!file.IsLegal ()) {
        result.error = ProjectFileError { name, 0, "", "not a legal file location (an absolute path is needed)" };
        return result;
    }
    std::string text;
    const Tavi::IO::FileResult readResult = Tavi::IO::ReadWholeFile (name, text);
    if (!readResult.IsOk ()) {
        // Cuts as many characters as "name: " takes, since ToString puts the source in front
        // itself. For "/a/b.xml" that is 8 + 2 = 10. The min keeps substr from throwing on a
        // shorter message, which becomes empty.
        result.error = ProjectFileError { name, 0, "", readResult.message.substr (std::min (readResult.message.size (), name.size () + 2)) };
        return result;
    }
    // Errors from the contents carry just the last part of the location, while those above carry
    // the full name.
    result = LoadProjectFromText (text, file.GetLastLocalName ());
    // Set on success alone, as a failed load has no project to hold it. A project loaded directly
    // from text gets no location here.
    if (result.project != nullptr)
        result.project->SetLocation (file);
    return result;
}

}  // namespace SampleHost
