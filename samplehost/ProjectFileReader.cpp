// Reading the project file. The whole document is parsed first, then the sections are
// read in dependency order (stories and attributes before the elements that name them)
// into a fresh project, which is handed out only when everything was consistent.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include <pugixml.hpp>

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

FileReader::FileReader (std::string_view text, std::string source) : text (text), source (std::move (source))
{
    lineStarts.Push (0);
    for (Tavi::USize i = 0; i < text.size (); ++i)
        if (text[i] == '\n')
            lineStarts.Push (i + 1);
}

Tavi::Int32 FileReader::LineOfOffset (std::ptrdiff_t offset) const
{
    if (offset < 0)
        return 0;
    const auto it = std::upper_bound (lineStarts.begin (), lineStarts.end (), Tavi::USize (offset));
    return Tavi::Int32 (it - lineStarts.begin ());
}

void FileReader::Fail (const pugi::xml_node& node, const std::string& message) const
{
    throw ReadError { LineOfOffset (node.offset_debug ()), node.name (), message };
}

void FileReader::CheckNode (const pugi::xml_node& node, std::initializer_list<const char*> attributes) const
{
    for (const pugi::xml_attribute& attribute : node.attributes ()) {
        bool known = false;
        for (const char* name : attributes)
            known = known || std::string_view (attribute.name ()) == name;
        if (!known)
            Fail (node, std::string ("unknown attribute '") + attribute.name () + "'");
    }
}

void FileReader::CheckLeaf (const pugi::xml_node& node, std::initializer_list<const char*> attributes) const
{
    CheckNode (node, attributes);
    for (const pugi::xml_node& child : node.children ())
        if (child.type () == pugi::node_element)
            Fail (child, std::string ("unexpected element inside <") + node.name () + ">");
        else if (child.type () == pugi::node_pcdata || child.type () == pugi::node_cdata)
            Fail (node, "unexpected text");
}

Elements FileReader::Children (const pugi::xml_node& node) const
{
    Elements result;
    for (const pugi::xml_node& child : node.children ()) {
        if (child.type () == pugi::node_element)
            result.Push (child);
        else if (child.type () == pugi::node_pcdata || child.type () == pugi::node_cdata)
            Fail (node, "unexpected text");
    }
    return result;
}

void FileReader::UnknownElement (const pugi::xml_node& node) const
{
    Fail (node, std::string ("unknown element <") + node.name () + "> in <" + node.parent ().name () + ">");
}

std::string FileReader::Required (const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute attribute = node.attribute (name);
    if (!attribute)
        Fail (node, std::string ("missing attribute '") + name + "'");
    return attribute.value ();
}

Tavi::Optional<std::string> FileReader::Optional (const pugi::xml_node& node, const char* name) const
{
    const pugi::xml_attribute attribute = node.attribute (name);
    if (!attribute)
        return std::nullopt;
    return std::string (attribute.value ());
}

Tavi::Int64 FileReader::ParseInt (const pugi::xml_node& node, const char* name, const std::string& value, Tavi::Int64 min,
                                  Tavi::Int64 max) const
{
    Tavi::Int64 parsed = 0;
    if (!Tavi::ParseInteger (value, parsed))
        Fail (node, std::string ("'") + name + "' is not an integer: " + Tavi::QuotedPrefix (value));
    if (parsed < min || parsed > max)
        Fail (node, std::string ("'") + name + "' is out of range: " + value);
    return parsed;
}

Tavi::Int64 FileReader::Int (const pugi::xml_node& node, const char* name, Tavi::Int64 min, Tavi::Int64 max) const
{
    return ParseInt (node, name, Required (node, name), min, max);
}

Tavi::Int64 FileReader::Int (const pugi::xml_node& node, const char* name, Tavi::Int64 min, Tavi::Int64 max, Tavi::Int64 fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseInt (node, name, *value, min, max) : fallback;
}

double FileReader::ParseReal (const pugi::xml_node& node, const char* name, const std::string& value) const
{
    double parsed = 0.0;
    if (!Tavi::ParseReal (value, parsed))
        Fail (node, std::string ("'") + name + "' is not a number: " + Tavi::QuotedPrefix (value));
    return parsed;
}

double FileReader::Real (const pugi::xml_node& node, const char* name) const
{
    return ParseReal (node, name, Required (node, name));
}

double FileReader::Real (const pugi::xml_node& node, const char* name, double fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseReal (node, name, *value) : fallback;
}

bool FileReader::ParseBool (const pugi::xml_node& node, const char* name, const std::string& value) const
{
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    Fail (node, std::string ("'") + name + "' must be true or false: " + Tavi::QuotedPrefix (value));
}

bool FileReader::Bool (const pugi::xml_node& node, const char* name, bool fallback) const
{
    const auto value = Optional (node, name);
    return value ? ParseBool (node, name, *value) : fallback;
}

Tavi::Guid FileReader::ParseGuid (const pugi::xml_node& node, const char* name, const std::string& value) const
{
    Tavi::Guid guid;
    if (!Tavi::Guid::TryParse (value, guid) || guid.IsNull ())
        Fail (node, std::string ("'") + name + "' is not a GUID: " + Tavi::QuotedPrefix (value));
    return guid;
}

Tavi::Guid FileReader::GuidAttr (const pugi::xml_node& node, const char* name) const
{
    return ParseGuid (node, name, Required (node, name));
}

Tavi::Guid FileReader::OptionalGuid (const pugi::xml_node& node, const char* name) const
{
    const auto value = Optional (node, name);
    return value ? ParseGuid (node, name, *value) : Tavi::Guid ();
}

Tavi::UniString FileReader::Text (const pugi::xml_node& node, const char* name) const
{
    return Tavi::UniString (Required (node, name));
}

Tavi::UniString FileReader::Text (const pugi::xml_node& node, const char* name, const char* fallback) const
{
    const auto value = Optional (node, name);
    return Tavi::UniString (value ? *value : std::string (fallback));
}

ADB::Color FileReader::Color (const pugi::xml_node& node, const char* name) const
{
    const std::string value = Required (node, name);
    const auto color = Format::ColorFromText (value);
    if (!color)
        Fail (node, std::string ("'") + name + "' is not a colour #RRGGBB: " + Tavi::QuotedPrefix (value));
    return *color;
}

}  // namespace FileReading

using FileReading::Elements;
using FileReading::FileReader;
using FileReading::ReadError;

namespace {

// Sections in the order they are read; each may appear once, in any order in the file.
const char* const SectionNames[] = { "TeamProject", "Floors",     "Attributes",       "Properties", "Classification",
                                     "Library",     "SourceReferences", "Hotlinks",   "ElementSets", "CriteriaSets" };

void ReadTeamProject (const FileReader& r, const pugi::xml_node& node, PRJ::Project& project)
{
    r.CheckNode (node, { "plexa", "ownershipTracked", "sharedContainerAvailable", "publicContainerState", "readOnly" });
    PRJ::TeamProjectState& state = project.GetProjectData ().GetTeamProjectState ();
    state.SetPlexaMode (r.Bool (node, "plexa", false));
    state.SetOwnershipTracked (r.Bool (node, "ownershipTracked", false));
    state.SetSharedContainerAvailable (r.Bool (node, "sharedContainerAvailable", true));
    state.SetPublicContainerState (PRJ::PublicContainerState (r.Int (node, "publicContainerState", 0, 3, 0)));
    project.SetReadOnly (r.Bool (node, "readOnly", false));
    bool userSeen = false;
    for (const pugi::xml_node& child : r.Children (node)) {
        const std::string_view name = child.name ();
        if (name == "User") {
            r.CheckLeaf (child, { "id", "name" });
            if (userSeen)
                r.Fail (child, "a second <User>");
            userSeen = true;
            state.GetUserAttributes ().SetUser (Tavi::Id (r.GuidAttr (child, "id")), r.Text (child, "name", ""));
        } else if (name == "Permission") {
            r.CheckLeaf (child, { "value" });
            const Tavi::Int32 permission = Tavi::Int32 (r.Int (child, "value", INT32_MIN, INT32_MAX));
            if (state.GetUserAttributes ().HasPermission (permission))
                r.Fail (child, "permission " + std::to_string (permission) + " is listed twice");
            state.GetUserAttributes ().GrantPermission (permission);
        } else {
            r.UnknownElement (child);
        }
    }
}

void ReadFloors (const FileReader& r, const pugi::xml_node& node, PRJ::Project& project)
{
    r.CheckNode (node, { "displayOffset" });
    EDB::FloorStructure& floors = project.GetFloorStructure ();
    floors.SetDisplayOffset (Tavi::Int32 (r.Int (node, "displayOffset", -1000, 1000, 0)));
    for (const pugi::xml_node& child : r.Children (node)) {
        if (std::string_view (child.name ()) != "Floor")
            r.UnknownElement (child);
        r.CheckLeaf (child, { "index", "name", "level", "height" });
        EDB::Floor floor;
        floor.index = Tavi::Int16 (r.Int (child, "index", EDB::InvalidFloorNumber + 1, INT16_MAX));
        floor.name = r.Text (child, "name", "");
        floor.level = r.Real (child, "level", 0.0);
        floor.height = r.Real (child, "height", 3.0);
        if (floors.FindFloor (floor.index) != nullptr)
            r.Fail (child, "floor " + std::to_string (floor.index) + " is defined twice");
        if (!floors.AddFloor (floor))
            r.Fail (child, "floor " + std::to_string (floor.index) + " leaves a gap; floors must be listed bottom up without gaps");
    }
}

}  // namespace

ProjectFileLoadResult LoadProjectFromText (std::string_view text, const std::string& sourceName)
{
    ProjectFileLoadResult result;
    FileReader reader (text, sourceName);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer (text.data (), text.size (), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = ProjectFileError { sourceName, reader.LineOfOffset (parsed.offset), "",
                                          std::string ("malformed XML: ") + parsed.description () };
        return result;
    }
    auto project = Tavi::NewOwner<PRJ::Project> ();
    try {
        const pugi::xml_node root = document.document_element ();
        if (std::string_view (root.name ()) != Format::RootElementName)
            reader.Fail (root, std::string ("the root element must be <") + Format::RootElementName + ">");
        for (const pugi::xml_node& child : document.children ())
            if (child.type () == pugi::node_element && child != root)
                reader.Fail (child, "a second root element");
        reader.CheckNode (root, { "formatVersion", "name" });
        const Tavi::Int64 version = reader.Int (root, "formatVersion", 1, INT32_MAX);
        if (version > Format::FormatVersion)
            reader.Fail (root, "format version " + std::to_string (version) + " is newer than this program reads (" +
                                   std::to_string (Format::FormatVersion) + ")");
        project->SetName (reader.Text (root, "name", ""));

        Tavi::HashTable<std::string, pugi::xml_node> sections;
        for (const pugi::xml_node& child : reader.Children (root)) {
            const std::string name = child.name ();
            if (std::find_if (std::begin (SectionNames), std::end (SectionNames), [&] (const char* s) { return name == s; }) ==
                std::end (SectionNames))
                reader.UnknownElement (child);
            if (!sections.Add (name, child))
                reader.Fail (child, "section <" + name + "> appears twice");
        }
        FileReading::SectionContext context { reader, *project };
        const auto section = [&] (const char* name) -> const pugi::xml_node* { return sections.Find (name); };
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
        if (auto* n = section ("ElementSets"))
            FileReading::ReadElementSets (context, *n);
        if (auto* n = section ("CriteriaSets"))
            FileReading::ReadCriteriaSets (context, *n);
    } catch (const ReadError& error) {
        result.error = ProjectFileError { sourceName, error.line, error.element, error.message };
        return result;
    }
    result.project = std::move (project);
    return result;
}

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
        result.error = ProjectFileError { name, 0, "", readResult.message.substr (std::min (readResult.message.size (), name.size () + 2)) };
        return result;
    }
    result = LoadProjectFromText (text, file.GetLastLocalName ());
    if (result.project != nullptr)
        result.project->SetLocation (file);
    return result;
}

}  // namespace SampleHost
