// The built-in sample building: its shipped file form, what it contains, and that its
// stored criteria sets select what their names promise.
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "engine/Evaluation.hpp"
#include "engine/NamedExpression.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"

using namespace MirelElem;
using Tavi::UniString;

namespace {

// Reads the whole file in binary mode, so line ends are compared as they are stored. A file that
// can't be opened gives an empty string, which the caller has to check for.
std::string ReadFile (const char* path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
}

// Looks through the project's own sets first and the shared ones second, and returns the first
// with exactly this name, or null. The pointer does not own the set, so the project must be kept
// alive while it is used.
const FindAndSelect::NamedExpression* FindSet (const PRJ::Project& project, const char* name)
{
    for (bool shared : { false, true })
        for (const auto& set : *project.GetProjectData ().GetNamedExpressionContainer (shared))
            if (set->GetName () == UniString (name))
                return set.Get ();
    return nullptr;
}

}  // namespace

TEST (SampleBuilding, ShippedFileIsTheBuiltInBuilding)
{
    const Tavi::Owner<PRJ::Project> building = SampleHost::BuildSampleBuilding ();
    const std::string shipped = ReadFile (MIREL_SAMPLE_BUILDING_FILE);
    // Stops here when the file is missing or empty, so that the failure names the path and does
    // not print the whole building as a difference.
    ASSERT_FALSE (shipped.empty ()) << MIREL_SAMPLE_BUILDING_FILE;
    // When this fails, refresh the file: mirel save samplehost/data/sample-building.xml
    EXPECT_EQ (SampleHost::WriteProjectToText (*building), shipped);
    // Equal text alone would not show that the file can be read, so it is also loaded and its
    // elements counted against the built ones.
    const SampleHost::ProjectFileLoadResult loaded = SampleHost::LoadProjectFromText (shipped, "sample-building.xml");
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    EXPECT_EQ (loaded.project->GetElemCount (), building->GetElemCount ());
}

TEST (SampleBuilding, HoldsWhatABuildingHas)
{
    const Tavi::Owner<PRJ::Project> b = SampleHost::BuildSampleBuilding ();
    // The floors run from -1 to 2. These two numbers are exact, while the element counts in this
    // test are lower bounds, so the building can grow without breaking it.
    EXPECT_EQ (b->GetFloorStructure ().GetFirstFloorIndex (), -1);
    EXPECT_EQ (b->GetFloorStructure ().GetLastFloorIndex (), 2);
    EXPECT_GE (b->GetElemCount (), 200u);

    std::map<Guid, Tavi::USize> perClass;
    // Sets keep each variation once, so their sizes count different variations and not doors or
    // windows.
    Tavi::HashSet<Tavi::UInt32> doorVariations, windowVariations;
    Tavi::HashSet<Tavi::DynamicValue::Kind> customValueKinds;
    Tavi::USize ownedByCurtainWall = 0;
    Tavi::USize inModules = 0;
    Tavi::USize fromXRef = 0;
    Guid curtainWall;
    b->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        ++perClass[elem->GetClassGuid ()];
        if (elem->GetClassGuid () == Door::GetClassInfo ().GetClassGuid ())
            doorVariations.Add (elem->GetVariation ());
        if (elem->GetClassGuid () == Window::GetClassInfo ().GetClassGuid ())
            windowVariations.Add (elem->GetVariation ());
        // Only remembers the curtain wall here; its parts are counted in a second pass.
        if (elem->GetClassGuid () == CurtainWall::GetClassInfo ().GetClassGuid ())
            curtainWall = elem->GetId ().GetGuid ();
        elem->EnumerateValues ([&] (const Guid& guid, const Tavi::DynamicValue& value) {
            // Only values whose GUID has a property definition in the project count, so an
            // element's other values can't make up for a missing kind of custom property.
            if (b->GetPropertyDefinitions ().Find (guid) != nullptr)
                customValueKinds.Add (value.GetKind ());
        });
        inModules += b->GetElemHotlinkGroup (elem->GetId ()) != nullptr ? 1 : 0;
        fromXRef += b->GetElemXRefSource (elem->GetId ()).IsNull () ? 0 : 1;
    });
    // A part may be enumerated before the curtain wall that owns it, so owners can be compared
    // only when the first pass has finished.
    b->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        ownedByCurtainWall += elem->GetOwnerElemId ().GetGuid () == curtainWall ? 1 : 0;
    });
    // The least number of elements wanted of each class. Curtain wall, stair and railing parts are
    // listed beside their owners because each part is an element with a class of its own.
    const std::pair<const ClassInfo*, Tavi::USize> minimum[] = {
        { &Wall::GetClassInfo (), 30 },     { &Slab::GetClassInfo (), 4 },         { &Column::GetClassInfo (), 6 },
        { &Beam::GetClassInfo (), 4 },      { &Roof::GetClassInfo (), 1 },          { &CurtainWall::GetClassInfo (), 1 },
        { &CWFrame::GetClassInfo (), 4 },   { &CWPanel::GetClassInfo (), 4 },       { &CWJunction::GetClassInfo (), 1 },
        { &CWAccessory::GetClassInfo (), 1 }, { &Stair::GetClassInfo (), 1 },       { &StairTread::GetClassInfo (), 10 },
        { &Railing::GetClassInfo (), 1 },   { &RailingBaluster::GetClassInfo (), 4 }, { &Door::GetClassInfo (), 5 },
        { &Window::GetClassInfo (), 5 },    { &Skylight::GetClassInfo (), 1 },      { &Room::GetClassInfo (), 8 },
        { &Object::GetClassInfo (), 10 },   { &Lamp::GetClassInfo (), 4 },          { &FreeShape::GetClassInfo (), 1 },
        { &Mesh::GetClassInfo (), 1 },      { &Text::GetClassInfo (), 2 },          { &Label::GetClassInfo (), 2 },
        { &LinearDimension::GetClassInfo (), 2 },
    };
    // Indexing the map adds a zero for a class that never occurred, so such a class fails the
    // comparison and is named in the message.
    for (const auto& [info, count] : minimum)
        EXPECT_GE (perClass[info->GetClassGuid ()], count) << info->GetName ();
    EXPECT_GE (doorVariations.GetSize (), 2u);
    EXPECT_GE (windowVariations.GetSize (), 2u);
    EXPECT_GE (ownedByCurtainWall, 20u);
    using Kind = Tavi::DynamicValue::Kind;
    // Each of these kinds must occur as the value of at least one custom property on some element.
    for (Kind kind : { Kind::Integer, Kind::Real, Kind::String, Kind::Bool, Kind::Guid, Kind::StringList })
        EXPECT_TRUE (customValueKinds.Contains (kind)) << Tavi::Int32 (kind);

    // Composites of several skins; zones with categories.
    Tavi::USize layered = 0;
    // A composite of a single skin does not count as layered.
    b->GetAttributeSet ().Enumerate<ADB::Composite> ([&] (const ADB::Composite& c) { layered += c.GetSkins ().GetSize () > 1 ? 1 : 0; });
    EXPECT_GE (layered, 3u);
    EXPECT_GE (b->GetAttributeSet ().GetCount (ADB::RoomCategoryTypeId), 3u);

    // The module is placed on two floors; modules, X-ref, IFC data, classification, library.
    Tavi::HashSet<Tavi::Int16> moduleFloors;
    // Only root groups count as placements, so a group nested in another one adds no floor. The
    // set holds each floor once: two placements on one floor would give 1 and fail.
    for (const auto& group : b->GetHotlinkGroups ())
        if (group->IsRootGroup ())
            moduleFloors.Add (group->GetHotlinkNode ()->GetFloor ());
    EXPECT_EQ (moduleFloors.GetSize (), 2u);
    EXPECT_GT (inModules, 0u);
    EXPECT_GT (fromXRef, 0u);
    EXPECT_GE (b->GetIFCDataCount (), 50u);
    EXPECT_GE (b->GetProjectData ().GetMergedClassificationContainer ().GetItemCount (), 5u);
    EXPECT_GE (b->GetProjectData ().GetDefaultLibrarySet ().GetPartCount (), 10u);
    EXPECT_GE (b->GetProjectData ().GetNamedExpressionContainer (false)->GetSize (), 3u);
}

TEST (SampleBuilding, StoredSetsSelectWhatTheirNamesSay)
{
    const Tavi::Ref<PRJ::Project> b = SampleHost::BuildSampleBuilding ();
    // Done before any set is evaluated, here and in the search test below. The project is held by
    // a shared reference, which this call takes.
    SampleHost::StartUpCriteriaRegistry (b);
    // The layer is looked up by name, so the test does not depend on the index it happened to get.
    const Tavi::AttributeIndex exterior = b->GetAttributeSet ().FindByName (ADB::LayerTypeId, "Walls - Exterior");
    // Pairs a stored set with its meaning written directly in code. The predicate reads the
    // element and the project and never the set's criteria, so the two can disagree.
    struct Case {
        const char* set;
        std::function<bool (const EDB::GeneralElem&)> expected;
    };
    const Case cases[] = {
        { "Exterior Walls",
          [&] (const EDB::GeneralElem& e) { return e.GetClassGuid () == Wall::GetClassInfo ().GetClassGuid () && e.GetLayer () == exterior; } },
        { "Doors and Windows on the First Floor",
          [] (const EDB::GeneralElem& e) {
              return e.GetFloorIndex () == 1 &&
                     (e.GetClassGuid () == Door::GetClassInfo ().GetClassGuid () || e.GetClassGuid () == Window::GetClassInfo ().GetClassGuid ());
          } },
        { "IFC Structural Model: Main Structure",
          [&] (const EDB::GeneralElem& e) {
              // Elements without IFC data give null, which has to be ruled out first. The
              // assignment must match in both number and name; the same name under another number
              // is not enough.
              const PRJ::ElemIFCData* ifc = b->GetElemIFCData (e.GetId ());
              return ifc != nullptr && ifc->assignments.Contains (PRJ::IFCAssignmentRecord { 7, "Main Structure" });
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.set);
        const FindAndSelect::NamedExpression* set = FindSet (*b, c.set);
        ASSERT_NE (set, nullptr);
        // A set can exist without an expression, so this is checked before the expression is
        // dereferenced.
        ASSERT_NE (set->GetCriterionExpression (), nullptr);
        Tavi::HashSet<Tavi::Id> found;
        for (const auto& elem : SampleHost::FindMatchingElems (*b, *set->GetCriterionExpression ()))
            found.Add (elem->GetId ());
        Tavi::USize expected = 0;
        // Goes through all elements and not just those found, so an element wrongly left out fails
        // as surely as one wrongly included, and the message describes it.
        b->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            const bool should = c.expected (*elem);
            expected += should ? 1 : 0;
            EXPECT_EQ (found.Contains (elem->GetId ()), should) << SampleHost::DescribeElem (*b, *elem);
        });
        // Without this, a set that finds nothing would agree with a predicate that matches
        // nothing.
        EXPECT_GT (expected, 0u);
    }
    // Every stored set selects something, and not everything.
    for (bool shared : { false, true })
        for (const auto& set : *b->GetProjectData ().GetNamedExpressionContainer (shared)) {
            // Covers the stored sets that have no predicate above. A set that selects nothing or
            // the whole building would show nothing when tried out on the sample.
            const Tavi::USize matches = SampleHost::FindMatchingElems (*b, *set->GetCriterionExpression ()).GetSize ();
            EXPECT_GT (matches, 0u) << set->GetName ();
            EXPECT_LT (matches, b->GetElemCount ()) << set->GetName ();
        }
}

// The search runs the prepared form over ranges of elements: it must find, in project
// order, exactly what the tree says element by element.
TEST (SampleBuilding, SearchFindsWhatTheTreeSaysElementByElement)
{
    const Tavi::Ref<PRJ::Project> b = SampleHost::BuildSampleBuilding ();
    SampleHost::StartUpCriteriaRegistry (b);
    // The settings are given a plain pointer to this registry, so it is declared before them and
    // destroyed after them.
    const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    const PRJ::ProjectEvaluationSettings settings (*b, MirelEF::CriteriaEnvironmentType1, registry.get ());
    Tavi::USize sets = 0;
    for (bool shared : { false, true })
        for (const auto& set : *b->GetProjectData ().GetNamedExpressionContainer (shared)) {
            SCOPED_TRACE (set->GetName ().ToUtf8 ());
            const MirelEF::CriterionExpression& expression = *set->GetCriterionExpression ();
            std::vector<Tavi::Id> expected;
            b->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
                // The reference result: the criterion tree is asked about one element at a time,
                // in the order of enumeration, without going through FindMatchingElems.
                if (expression.GetCriterion ()->Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
                    expected.push_back (elem->GetId ());
            });
            // Vectors are compared here, where the test above uses a set, so an element found
            // twice or out of order fails too.
            std::vector<Tavi::Id> found;
            for (const auto& elem : SampleHost::FindMatchingElems (*b, expression))
                found.push_back (elem->GetId ());
            EXPECT_EQ (found, expected);
            ++sets;
        }
    // Shows that the loops really compared several sets; with empty containers the test would
    // otherwise pass without checking anything.
    EXPECT_GT (sets, 3u);
}
