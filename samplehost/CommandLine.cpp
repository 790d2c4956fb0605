#include "samplehost/CommandLine.hpp"

#include <filesystem>
#include <iomanip>
#include <map>

#include "engine/Evaluation.hpp"
#include "engine/NamedExpression.hpp"
#include "engine/PreparedExpression.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"
#include "project/HotlinkTextContext.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/CriteriaSetFile.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace SampleHost {

namespace {

constexpr const char* Usage =
    "usage: mirel [--project FILE.xml] [COMMAND]\n"
    "commands:\n"
    "  (none)                  summary of the project and the matches of its stored criteria sets\n"
    "  info                    summary of the project\n"
    "  find FILE.xml           elements matching the criteria set in the file\n"
    "  sets                    the stored criteria sets and their matches\n"
    "  save FILE.xml           write the project file\n"
    "  export NAME FILE.xml    write a stored criteria set as a criteria set file\n"
    "without --project the built-in sample building is used\n";

const MirelElem::ToolRegistry& Registry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

// Paths given on the command line may be relative; locations must not be.
Tavi::IO::Location ToLocation (const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute (path, error);
    return Tavi::IO::Location ((error ? std::filesystem::path (path) : absolute.lexically_normal ()).string ());
}

std::string StoryText (const PRJ::Project& project, Tavi::Int16 index)
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    const EDB::Floor* floor = floors.FindFloor (index);
    if (floor == nullptr)
        return "story " + std::to_string (index);
    return floor->name.IsEmpty () ? "story " + std::to_string (floors.FloorIndexToDisplayNumber (index)) : floor->name.ToUtf8 ();
}

Tavi::Array<Tavi::Ref<FindAndSelect::NamedExpression>> StoredSets (const PRJ::Project& project)
{
    Tavi::Array<Tavi::Ref<FindAndSelect::NamedExpression>> sets;
    for (bool shared : { false, true })
        for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *project.GetProjectData ().GetNamedExpressionContainer (shared))
            sets.Push (set);
    return sets;
}

void PrintMatches (const PRJ::Project& project, const FindAndSelect::NamedExpression& set, std::ostream& out, Tavi::USize limit)
{
    const MirelEF::CriterionExpression* expression = set.GetCriterionExpression ();
    if (expression == nullptr) {
        out << "  \"" << set.GetName () << "\": no criterion expression\n";
        return;
    }
    const auto matches = FindMatchingElems (project, *expression);
    out << "  \"" << set.GetName () << "\": " << matches.GetSize () << (matches.GetSize () == 1 ? " element\n" : " elements\n");
    for (Tavi::USize i = 0; i < matches.GetSize () && i < limit; ++i)
        out << "      " << DescribeElem (project, *matches[i]) << "\n";
    if (matches.GetSize () > limit)
        out << "      ... and " << matches.GetSize () - limit << " more\n";
}

struct Options {
    std::string              projectFile;
    std::vector<std::string> command;
};

}  // namespace

Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> FindMatchingElems (const PRJ::Project& project, const MirelEF::CriterionExpression& expression)
{
    const PRJ::ProjectEvaluationSettings settings (project, MirelEF::CriteriaEnvironmentType1, &Registry ());
    // Resolved once for the whole project, not per element.
    const MirelEF::PreparedExpression prepared (expression, settings);
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> matches;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (prepared.Evaluate (MirelEF::ElemDataGetter (*elem)))
            matches.Push (elem);
    });
    return matches;
}

std::string DescribeElem (const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem.GetClassGuid ());
    std::string text = info != nullptr ? info->GetName () : "Element";
    if (const auto variation = Registry ().GetVariationName (elem.GetElemType ()); variation && elem.GetVariation () != 0)
        text += " (" + variation->ToUtf8 () + ")";
    const auto& id = elem.GetText (EDB::TextKind::ElementId);
    const auto& name = elem.GetText (EDB::TextKind::Name);
    if (id && !id->IsEmpty ())
        text += " " + id->ToUtf8 ();
    if (name && !name->IsEmpty ())
        text += " \"" + name->ToUtf8 () + "\"";
    text += " (" + StoryText (project, elem.GetFloorIndex ());
    Tavi::UniString layerName;
    if (elem.GetLayer ().IsValid () && project.GetAttributeSet ().AttributeIndexToName (ADB::LayerTypeId, elem.GetLayer (), layerName) == Tavi::NoError)
        text += ", layer " + layerName.ToUtf8 ();
    return text + ")";
}

void PrintProjectSummary (const PRJ::Project& project, std::ostream& out)
{
    const PRJ::ProjectData& data = project.GetProjectData ();
    out << "Project \"" << project.GetName () << "\"";
    if (!project.GetLocation ().IsEmpty ())
        out << " (" << project.GetLocation ().ToString () << ")";
    out << "\n";

    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    std::map<Tavi::Int16, Tavi::USize> perFloor;
    std::map<std::string, Tavi::USize> perClass;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        ++perFloor[elem->GetFloorIndex ()];
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem->GetClassGuid ());
        ++perClass[info != nullptr ? info->GetName () : "?"];
    });
    out << "  Stories: " << floors.GetFloorCount () << "\n";
    for (auto it = floors.GetFloors ().rbegin (); it != floors.GetFloors ().rend (); ++it)
        out << "    " << std::setw (3) << floors.FloorIndexToDisplayNumber (it->index) << ". " << std::left << std::setw (16) << it->name.ToUtf8 ()
            << std::right << " level " << std::fixed << std::setprecision (2) << it->level << " m, " << perFloor[it->index] << " elements\n";
    out << std::defaultfloat;
    out << "  Element sets: " << project.GetElemSets ().GetSize () << "\n";
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ())
        out << "    " << PRJ::ElemSetKindName (set->GetKind ()) << " \"" << set->GetName () << "\": " << set->GetElems ().GetSize () << " elements"
            << (set->HasConnectedHotlinkElems () ? ", " + std::to_string (set->GetHotlinkElems ().GetSize ()) + " hotlinks" : std::string ()) << "\n";
    out << "  Elements: " << project.GetElemCount () << " (IFC data on " << project.GetIFCDataCount () << ")\n    ";
    Tavi::USize column = 0;
    for (const auto& [name, count] : perClass) {
        const std::string entry = name + " " + std::to_string (count);
        if (column > 0 && column + entry.size () > 88) {
            out << "\n    ";
            column = 0;
        } else if (column > 0) {
            out << ", ";
            column += 2;
        }
        out << entry;
        column += entry.size ();
    }
    out << "\n";

    const ADB::AttributeSet& attributes = project.GetAttributeSet ();
    out << "  Attributes: " << attributes.GetCount (ADB::LayerTypeId) << " layers, " << attributes.GetCount (ADB::LayerCombinationTypeId)
        << " layer combinations, " << attributes.GetCount (ADB::PenTableTypeId) << " pen sets, " << attributes.GetCount (ADB::FillTypeId) << " fills, "
        << attributes.GetCount (ADB::LineTypeTypeId) << " line types, " << attributes.GetCount (ADB::SurfaceTypeId) << " surfaces,\n    "
        << attributes.GetCount (ADB::BuildingMaterialTypeId) << " building materials, " << attributes.GetCount (ADB::CompositeTypeId) << " composites, "
        << attributes.GetCount (ADB::ProfileTypeId) << " profiles, " << attributes.GetCount (ADB::RoomCategoryTypeId) << " zone categories, "
        << attributes.GetCount (ADB::MEPSystemTypeId) << " MEP systems\n";
    out << "  Custom properties: " << project.GetPropertyDefinitions ().GetCount () << "\n";
    for (const auto& definition : project.GetPropertyDefinitions ().GetDefinitions ())
        out << "    " << definition->GetName () << "\n";
    const PRJ::ClassificationContainer& classification = data.GetMergedClassificationContainer ();
    out << "  Classification: " << classification.GetSystemCount () << " systems, " << classification.GetItemCount () << " items\n";
    out << "  Library: " << data.GetDefaultLibrarySet ().GetPartCount () << " parts\n";
    const PRJ::HotlinkTextContext context (project);
    out << "  Hotlinked modules: " << project.GetHotlinkNodes ().GetSize () << " nodes, " << project.GetHotlinkElemCount () << " placed\n";
    for (const Tavi::Ref<PRJ::HotlinkNode>& node : project.GetHotlinkNodes ()) {
        const PRJ::HotlinkCacheRawData* cache = node->GetAdditionalCacheContent ();
        out << "    " << SRM::GetHotlinkNodeUIItemText (node, cache != nullptr ? *cache : PRJ::EmptyHotlinkCacheRawData (), true, true, context) << "\n";
    }
    for (const Tavi::Ref<PRJ::SourceNode>& node : data.GetSourceReferenceRoot ().GetNodes ())
        if (node->IsXRefNode () && node->GetSourceReference () != nullptr)
            out << "  X-ref: " << node->GetSourceReference ()->ComposeDisplayName (Tavi::UniString (project.GetLocation ().ToString ())) << "\n";
    const PRJ::TeamProjectState& team = data.GetTeamProjectState ();
    out << "  User: " << team.GetUserAttributes ().GetUserName () << (team.IsPlexaMode () ? " (team project)" : "") << "\n";
    out << "  Stored criteria sets: " << data.GetNamedExpressionContainer (false)->GetSize () << " private, "
        << data.GetNamedExpressionContainer (true)->GetSize () << " shared\n";
}

int RunCommandLine (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size (); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--project") {
            if (i + 1 >= arguments.size ()) {
                err << "mirel: --project needs a file\n" << Usage;
                return 2;
            }
            options.projectFile = arguments[++i];
        } else if (argument == "--help" || argument == "-h") {
            out << Usage;
            return 0;
        } else if (!argument.empty () && argument[0] == '-') {
            err << "mirel: unknown option " << argument << "\n" << Usage;
            return 2;
        } else {
            options.command.push_back (argument);
        }
    }
    const std::string command = options.command.empty () ? "" : options.command[0];
    const std::size_t expected = command.empty () || command == "info" || command == "sets" ? 1
                                 : command == "find" || command == "save"                  ? 2
                                 : command == "export"                                     ? 3
                                                                                           : 0;
    if (expected == 0 || (!command.empty () && options.command.size () != expected) || (command.empty () && !options.command.empty ())) {
        err << "mirel: " << (expected == 0 ? "unknown command " + command : "wrong number of arguments for " + command) << "\n" << Usage;
        return 2;
    }

    Tavi::Ref<PRJ::Project> project;
    if (options.projectFile.empty ()) {
        project = BuildSampleBuilding ();
    } else {
        ProjectFileLoadResult loaded = LoadProjectFromFile (ToLocation (options.projectFile));
        if (!loaded.IsOk ()) {
            err << "mirel: " << loaded.error->ToString () << "\n";
            return 1;
        }
        project = std::move (loaded.project);
    }
    StartUpCriteriaRegistry (project);

    if (command.empty () || command == "info" || command == "sets") {
        if (command != "sets")
            PrintProjectSummary (*project, out);
        if (command != "info") {
            out << (command.empty () ? "\n" : "") << "Stored criteria sets and their matches:\n";
            for (const auto& set : StoredSets (*project))
                PrintMatches (*project, *set, out, command.empty () ? 6 : Tavi::USize (-1));
        }
        if (command.empty ())
            out << "\nTry: mirel find samplehost/data/criteria/exterior-walls.xml, mirel --help\n";
        return 0;
    }
    if (command == "find") {
        const CriteriaSetFileResult file = ReadCriteriaSetFromFile (ToLocation (options.command[1]));
        if (file.set == nullptr) {
            err << "mirel: " << file.error << "\n";
            return 1;
        }
        PrintMatches (*project, *file.set, out, Tavi::USize (-1));
        return 0;
    }
    if (command == "save") {
        const Tavi::GSErrCode result = WriteProjectToFile (*project, ToLocation (options.command[1]));
        if (result != Tavi::NoError) {
            err << "mirel: cannot write " << options.command[1] << " (error " << result << ")\n";
            return 1;
        }
        out << "wrote " << options.command[1] << "\n";
        return 0;
    }
    // export
    for (const auto& set : StoredSets (*project)) {
        if (set->GetName ().ToUtf8 () != options.command[1])
            continue;
        const Tavi::GSErrCode result = WriteCriteriaSetToFile (*set, ToLocation (options.command[2]));
        if (result != Tavi::NoError) {
            err << "mirel: cannot write " << options.command[2] << " (error " << result << ")\n";
            return 1;
        }
        out << "wrote " << options.command[2] << "\n";
        return 0;
    }
    err << "mirel: the project has no stored criteria set \"" << options.command[1] << "\"\n";
    return 1;
}

}  // namespace SampleHost
