/*
 * Turns a loaded project into text for the terminal and runs criteria searches over its elements.
 * A search collects the elements, resolves the expression once, evaluates it into one flag per
 * element and returns the flagged ones, which PrintMatches then describes line by line. The
 * summary goes through the project from stories and elements to attributes, hotlinks and stored
 * sets. Names that come from the project pass through Shown before they are written, and new
 * output should keep to that. The tool registry is shared by the search and the descriptions.
 */
#include "samplehost/CommandLine.hpp"

#include <filesystem>
#include <iomanip>
#include <map>
#include <vector>

#include "base/Numbers.hpp"
#include "base/TextEscaping.hpp"
#include "engine/Evaluation.hpp"
#include "engine/NamedExpression.hpp"
#include "engine/PreparedExpression.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"
#include "project/HotlinkTextContext.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

namespace {

// Elements from which a search runs on the evaluation pool's threads.
constexpr std::size_t ThreadedElemCount = 32768;

const MirelElem::ToolRegistry& Registry ()
{
    // Created at the first call and kept until the program ends, so the pointer that the
    // evaluation settings take from it stays valid. C++ guarantees a single initialization even if
    // threads make the first call together.
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

// A name from a file as the terminal may show it: control characters and invalid UTF-8
// escaped, so that a file cannot send escape sequences to the user's terminal.
std::string Shown (const Tavi::UniString& name)
{
    return Tavi::EscapeControlCharacters (name.ToUtf8 ());
}

std::string Shown (const std::string& name)
{
    return Tavi::EscapeControlCharacters (name);
}

// The number means different things in the two fallbacks: an index without a floor is shown as it
// is, while a floor with an empty name is shown by its display number.
std::string StoryText (const PRJ::Project& project, Tavi::Int16 index)
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    const EDB::Floor* floor = floors.FindFloor (index);
    if (floor == nullptr)
        return "story " + std::to_string (index);
    return floor->name.IsEmpty () ? "story " + std::to_string (floors.FloorIndexToDisplayNumber (index)) : Shown (floor->name);
}

}  // namespace

// Paths given on the command line may be relative; locations must not be. The system
// resolves "..", "." and links (realpath), so that "link/../x" names what the system would
// open; a file that does not exist yet is resolved through its folder.
Tavi::IO::Location ToLocation (const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute (path, error);
    // Without an absolute path there is nothing to resolve, so the text is passed on as given.
    if (error)
        return Tavi::IO::Location (path);
    // This fails for a path that does not exist, which is normal for a file about to be written;
    // the error code then leads to the folder step.
    std::filesystem::path resolved = std::filesystem::canonical (absolute, error);
    // The last part is put back unresolved, so it must be a real name: a trailing "..", "." or
    // separator is left out of this step. If /data/link leads to /srv/a, the new file
    // /data/link/new.txt becomes /srv/a/new.txt.
    if (error && absolute.has_filename () && absolute.filename () != ".." && absolute.filename () != ".") {
        const std::filesystem::path folder = std::filesystem::canonical (absolute.parent_path (), error);
        if (!error)
            resolved = folder / absolute.filename ();
    }
    // The error code is that of the last attempt: it is clear if either the file or its folder was
    // resolved. If neither was, the absolute path is used with its links and dots as they are.
    return Tavi::IO::Location ((error ? absolute : resolved).string ());
}

Tavi::Array<Tavi::Ref<FindAndSelect::NamedExpression>> StoredSets (const PRJ::Project& project)
{
    Tavi::Array<Tavi::Ref<FindAndSelect::NamedExpression>> sets;
    // Private sets come first, then the shared ones, so a position in the result depends on this
    // order. The array holds references to the project's sets, not copies.
    for (bool shared : { false, true })
        for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *project.GetProjectData ().GetNamedExpressionContainer (shared))
            sets.Push (set);
    return sets;
}

// The heading gives the full number of matches and the limit only cuts the listing: 12 matches
// with a limit of 10 print ten elements and "... and 2 more". A limit of 0 leaves just the counts.
void PrintMatches (const PRJ::Project& project, const FindAndSelect::NamedExpression& set, std::ostream& out, Tavi::USize limit)
{
    const MirelEF::CriterionExpression* expression = set.GetCriterionExpression ();
    if (expression == nullptr) {
        out << "  \"" << Shown (set.GetName ()) << "\": no criterion expression\n";
        return;
    }
    const auto matches = FindMatchingElems (project, *expression);
    out << "  \"" << Shown (set.GetName ()) << "\": " << CountOf (matches.GetSize (), "element") << "\n";
    for (Tavi::USize i = 0; i < matches.GetSize () && i < limit; ++i)
        out << "      " << DescribeElem (project, *matches[i]) << "\n";
    // The comparison also protects the unsigned subtraction below, which would wrap if there were
    // fewer matches than the limit.
    if (matches.GetSize () > limit)
        out << "      ... and " << matches.GetSize () - limit << " more\n";
}

Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> FindMatchingElems (const PRJ::Project& project, const MirelEF::CriterionExpression& expression)
{
    const PRJ::ProjectEvaluationSettings settings (project, MirelEF::CriteriaEnvironmentType1, &Registry ());
    // Resolved once for the whole project, not per element.
    const MirelEF::PreparedExpression prepared (expression, settings);
    // These references keep the elements alive while the evaluation works on the plain pointers
    // taken from them, so this vector must outlast the EvaluateRange call.
    std::vector<Tavi::ConstRef<EDB::GeneralElem>> elems;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) { elems.push_back (elem); });
    std::vector<const EDB::GeneralElem*> pointers;
    pointers.reserve (elems.size ());
    for (const Tavi::ConstRef<EDB::GeneralElem>& elem : elems)
        pointers.push_back (elem.Get ());
    // One byte per element, at the same index as its pointer. A vector of bool would not do, as it
    // has no data () and packs neighbouring flags into shared bytes.
    std::vector<Tavi::UInt8> matched (elems.size (), 0);
    // Threads only pay for themselves on a large project.
    MirelEF::EvaluationRangeOptions options;
    // 32767 elements still run with a count of 1; from 32768 on the count is 0, which stands for
    // the pool's threads.
    options.threadCount = pointers.size () >= ThreadedElemCount ? 0 : 1;
    prepared.EvaluateRange (pointers.data (), pointers.size (), matched.data (), options);
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> matches;
    // Matches are gathered by index after the evaluation, so they come in the order of
    // enumeration, whatever order the threads worked in.
    for (std::size_t i = 0; i < elems.size (); ++i)
        if (matched[i] != 0)
            matches.Push (elems[i]);
    return matches;
}

// Builds the text from the parts the element has, for example: Wall (Curved) W-01 "Outer" (Ground
// Floor, layer Structure). Only the class and the story are always there; a class that is not
// built in is called "Element".
std::string DescribeElem (const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem.GetClassGuid ());
    std::string text = info != nullptr ? info->GetName () : "Element";
    // The variation needs both a registered name and a value other than 0; an element with
    // variation 0 shows its class alone.
    if (const auto variation = Registry ().GetVariationName (elem.GetElemType ()); variation && elem.GetVariation () != 0)
        text += " (" + Shown (*variation) + ")";
    const auto& id = elem.GetText (EDB::TextKind::ElementId);
    const auto& name = elem.GetText (EDB::TextKind::Name);
    // A text can be missing or present but empty; both are skipped, so no stray space or pair of
    // quotes appears.
    if (id && !id->IsEmpty ())
        text += " " + Shown (*id);
    if (name && !name->IsEmpty ())
        text += " \"" + Shown (*name) + "\"";
    text += " (" + StoryText (project, elem.GetFloorIndex ());
    Tavi::UniString layerName;
    // The lookup runs only for a valid layer index, and the name it fills in is used only if it
    // reports no error.
    if (elem.GetLayer ().IsValid () && project.GetAttributeSet ().AttributeIndexToName (ADB::LayerTypeId, elem.GetLayer (), layerName) == Tavi::NoError)
        text += ", layer " + Shown (layerName);
    return text + ")";
}

void PrintProjectSummary (const PRJ::Project& project, std::ostream& out)
{
    const PRJ::ProjectData& data = project.GetProjectData ();
    out << "Project \"" << Shown (project.GetName ()) << "\"";
    if (!project.GetLocation ().IsEmpty ())
        out << " (" << Shown (project.GetLocation ().ToString ()) << ")";
    out << "\n";

    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    std::map<Tavi::Int16, Tavi::USize> perFloor;
    std::map<std::string, Tavi::USize> perClass;
    // One pass over the elements gathers both counts, before the stories that need them are
    // printed. Elements of an unknown class are counted together under "?".
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        ++perFloor[elem->GetFloorIndex ()];
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem->GetClassGuid ());
        ++perClass[info != nullptr ? info->GetName () : "?"];
    });
    out << "  Stories: " << floors.GetFloorCount () << "\n";
    // Walks the floors from the last to the first. A story without elements has no entry in
    // perFloor yet; the lookup adds one with 0, so it prints a count of zero. The alignment is set
    // back to right after the name because, unlike the width, it stays in force on the stream.
    for (auto it = floors.GetFloors ().rbegin (); it != floors.GetFloors ().rend (); ++it)
        out << "    " << std::setw (3) << floors.FloorIndexToDisplayNumber (it->index) << ". " << std::left << std::setw (16) << Shown (it->name)
            << std::right << " level " << Tavi::FormatFixed (it->level, 2) << " m, " << CountOf (perFloor[it->index], "element") << "\n";
    out << "  Element sets: " << project.GetElemSets ().GetSize () << "\n";
    // The hotlink count appears only for sets that have connected hotlink elements.
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ())
        out << "    " << PRJ::ElemSetKindName (set->GetKind ()) << " \"" << Shown (set->GetName ()) << "\": " << CountOf (set->GetElems ().GetSize (), "element")
            << (set->HasConnectedHotlinkElems () ? ", " + CountOf (set->GetHotlinkElems ().GetSize (), "hotlink") : std::string ()) << "\n";
    out << "  Elements: " << project.GetElemCount () << " (IFC data on " << project.GetIFCDataCount () << ")\n    ";
    Tavi::USize column = 0;
    // The map is sorted, so classes appear by name. The column counts characters after the indent,
    // and an entry that would pass 88 starts a new line: at column 80 one of 7 characters stays,
    // one of 9 wraps. The first entry on a line never wraps, however long it is.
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
    // The zone category count passes its own plural, as adding an "s" would not form it.
    out << "  Attributes: " << CountOf (attributes.GetCount (ADB::LayerTypeId), "layer") << ", "
        << CountOf (attributes.GetCount (ADB::LayerCombinationTypeId), "layer combination") << ", "
        << CountOf (attributes.GetCount (ADB::PenTableTypeId), "pen set") << ", " << CountOf (attributes.GetCount (ADB::FillTypeId), "fill") << ", "
        << CountOf (attributes.GetCount (ADB::LineTypeTypeId), "line type") << ", " << CountOf (attributes.GetCount (ADB::SurfaceTypeId), "surface")
        << ",\n    " << CountOf (attributes.GetCount (ADB::BuildingMaterialTypeId), "building material") << ", "
        << CountOf (attributes.GetCount (ADB::CompositeTypeId), "composite") << ", " << CountOf (attributes.GetCount (ADB::ProfileTypeId), "profile")
        << ", " << CountOf (attributes.GetCount (ADB::RoomCategoryTypeId), "zone category", "zone categories") << ", "
        << CountOf (attributes.GetCount (ADB::MEPSystemTypeId), "MEP system") << "\n";
    out << "  Custom properties: " << project.GetPropertyDefinitions ().GetCount () << "\n";
    for (const auto& definition : project.GetPropertyDefinitions ().GetDefinitions ())
        out << "    " << Shown (definition->GetName ()) << "\n";
    const PRJ::ClassificationContainer& classification = data.GetMergedClassificationContainer ();
    out << "  Classification: " << CountOf (classification.GetSystemCount (), "system") << ", " << CountOf (classification.GetItemCount (), "item") << "\n";
    out << "  Library: " << CountOf (data.GetDefaultLibrarySet ().GetPartCount (), "part") << "\n";
    // Built once and used for the text of each hotlink node below.
    const PRJ::HotlinkTextContext context (project);
    out << "  Hotlinked modules: " << CountOf (project.GetHotlinkNodes ().GetSize (), "node") << ", " << project.GetHotlinkElemCount () << " placed\n";
    for (const Tavi::Ref<PRJ::HotlinkNode>& node : project.GetHotlinkNodes ()) {
        // A node may have no cached content; the text function takes a reference, so an empty
        // cache takes its place.
        const PRJ::HotlinkCacheRawData* cache = node->GetAdditionalCacheContent ();
        out << "    " << Shown (SRM::GetHotlinkNodeUIItemText (node, cache != nullptr ? *cache : PRJ::EmptyHotlinkCacheRawData (), true, true, context)) << "\n";
    }
    // Other kinds of source nodes are passed over, and the reference is tested before its display
    // name is asked for. The name is composed with the project's own location at hand.
    for (const Tavi::Ref<PRJ::SourceNode>& node : data.GetSourceReferenceRoot ().GetNodes ())
        if (node->IsXRefNode () && node->GetSourceReference () != nullptr)
            out << "  X-ref: " << Shown (node->GetSourceReference ()->ComposeDisplayName (Tavi::UniString (project.GetLocation ().ToString ()))) << "\n";
    const PRJ::TeamProjectState& team = data.GetTeamProjectState ();
    out << "  User: " << Shown (team.GetUserAttributes ().GetUserName ()) << (team.IsPlexaMode () ? " (team project)" : "") << "\n";
    // As in StoredSets, false picks the private container and true the shared one.
    out << "  Stored criteria sets: " << data.GetNamedExpressionContainer (false)->GetSize () << " private, "
        << data.GetNamedExpressionContainer (true)->GetSize () << " shared\n";
}

}  // namespace SampleHost
