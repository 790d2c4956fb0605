// Plan geometry in the project file and in the sample building: every shape comes back as
// written, damaged geometry is refused with its place named, and the sample building's plan
// holds together (openings in their walls, zones of their area, a place for everything that
// stands on a plan).
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "model/ElemClasses.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "support/TextReplace.hpp"

using namespace SampleHost;
using EDB::PlanGeometry;
using EDB::PlanPoint;

namespace {

using TestSupport::Replace;

const char* const PlanFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<MirelProject formatVersion="1" name="Plan">
  <Floors>
    <Floor index="0" name="Ground"/>
    <Floor index="1" name="First"/>
  </Floors>
  <ElementSets>
    <ElementSet guid="{00000000-0000-4000-8000-000000000001}" kind="floorplan" name="Plan">
      <Element id="{00000000-0000-4000-8000-000000000020}" class="Door" floor="0">
        <Plan shape="opening" wall="{00000000-0000-4000-8000-000000000010}" offset="1" width="0.9"/>
      </Element>
      <Element id="{00000000-0000-4000-8000-000000000010}" class="Wall" floor="0">
        <Plan shape="line" thickness="0.3"><Point x="0" y="0"/><Point x="5" y="0"/></Plan>
      </Element>
      <Element id="{00000000-0000-4000-8000-000000000011}" class="Slab" floor="0">
        <Plan shape="polygon"><Point x="0" y="0"/><Point x="5" y="0"/><Point x="5" y="4"/></Plan>
      </Element>
      <Element id="{00000000-0000-4000-8000-000000000012}" class="Column" floor="1">
        <Plan shape="footprint" x="2" y="2" angle="0.5"><Point x="-0.1" y="-0.1"/><Point x="0.1" y="-0.1"/><Point x="0.1" y="0.1"/></Plan>
      </Element>
    </ElementSet>
  </ElementSets>
</MirelProject>
)";

// Gives count points on one line of text, so that inserting them moves no line number. x counts up
// and y alternates between 0 and 1: Points (3) is (0, 0), (1, 1), (2, 0), so neighbours always
// differ.
std::string Points (int count)
{
    std::string points;
    for (int i = 0; i < count; ++i)
        points += "<Point x=\"" + std::to_string (i) + "\" y=\"" + std::to_string (i % 2) + "\"/>";
    return points;
}

// Callers pass the id of an element that has a plan. The reference points into that element, so
// the project has to outlive it. The checks are EXPECT_ ones because gtest's ASSERT_ macros work
// only in functions returning void.
const PlanGeometry& PlanOf (const PRJ::Project& project, const char* id)
{
    const Tavi::ConstRef<EDB::GeneralElem> elem = project.FindElem (Tavi::Id (id));
    EXPECT_NE (elem, nullptr) << id;
    EXPECT_NE (elem->GetPlanGeometry (), nullptr) << id;
    return *elem->GetPlanGeometry ();
}

}  // namespace

// Checks the reader against values spelled out by hand first, then the writer against the reader.
// A mistake that reading and writing shared would pass the round trip alone, but not the first
// half.
TEST (ProjectFilePlanGeometry, EveryShapeReadsAndWritesBackTheSame)
{
    const ProjectFileLoadResult loaded = LoadProjectFromText (PlanFile);
    // gtest evaluates what follows << only when the check fails, so the error is dereferenced only
    // when there is one.
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    const PRJ::Project& project = *loaded.project;
    EXPECT_EQ (PlanOf (project, "{00000000-0000-4000-8000-000000000010}"), PlanGeometry::Line ({ 0, 0 }, { 5, 0 }, 0.3));
    EXPECT_EQ (PlanOf (project, "{00000000-0000-4000-8000-000000000011}"), PlanGeometry::Polygon ({ { 0, 0 }, { 5, 0 }, { 5, 4 } }));
    // The outline points stay as written, around the footprint's own origin; they are neither
    // moved to (2, 2) nor turned by the angle of 0.5.
    EXPECT_EQ (PlanOf (project, "{00000000-0000-4000-8000-000000000012}"),
               PlanGeometry::Footprint ({ 2, 2 }, 0.5, { { -0.1, -0.1 }, { 0.1, -0.1 }, { 0.1, 0.1 } }));
    // The door comes before its wall in the file.
    EXPECT_EQ (PlanOf (project, "{00000000-0000-4000-8000-000000000020}"),
               PlanGeometry::Opening (Tavi::Id ("{00000000-0000-4000-8000-000000000010}"), 1.0, 0.9));

    const std::string written = WriteProjectToText (project);
    const ProjectFileLoadResult again = LoadProjectFromText (written);
    ASSERT_TRUE (again.IsOk ()) << again.error->ToString ();
    // Walks the first project, so an element lost in writing shows up as a null lookup in the
    // second. The ASSERT_ checks return from the lambda only; the remaining elements are still
    // visited.
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const Tavi::ConstRef<EDB::GeneralElem> read = again.project->FindElem (elem->GetId ());
        ASSERT_NE (read, nullptr);
        ASSERT_NE (read->GetPlanGeometry (), nullptr);
        EXPECT_EQ (*read->GetPlanGeometry (), *elem->GetPlanGeometry ());
    });
    // Compares two outputs of the writer, not the output with PlanFile, whose layout need not be
    // the writer's. It holds only while element order and number formatting survive a round trip
    // unchanged.
    EXPECT_EQ (WriteProjectToText (*again.project), written);
}

// Builds plans in memory that the reader rejects and shows that the writer drops just the plan.
// The elements themselves must still be written, since the lookups at the end dereference them.
TEST (ProjectFilePlanGeometry, WhatTheReaderWouldRefuseIsLeftOutSoTheFileStillReads)
{
    ProjectBuilder b;
    b.Floor (0, "Ground").Floor (1, "First");
    auto plan = b.FloorPlan ();
    // The wall comes first because the openings need its id. It is 4 long on story 0, so an
    // opening at 1.0 with width 1.0 ends at 2.0, well inside.
    const Tavi::Id wall = b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).Plan (PlanGeometry::Line ({ 0, 0 }, { 4, 0 }, 0.2)).GetId ();
    // The counterpart to the two windows below: offset and width are the same in all three, so
    // only the wall reference can decide which plan is kept.
    const Tavi::Id kept = b.Elem (*plan, MirelElem::Door::GetClassInfo (), 0).Plan (PlanGeometry::Opening (wall, 1.0, 1.0)).GetId ();
    const Tavi::Id other = b.Elem (*plan, MirelElem::Window::GetClassInfo (), 1).Plan (PlanGeometry::Opening (wall, 1.0, 1.0)).GetId ();
    const Tavi::Id gone = b.Elem (*plan, MirelElem::Window::GetClassInfo (), 0).Plan (PlanGeometry::Opening (Tavi::Id (b.NextGuid ()), 1.0, 1.0)).GetId ();
    // Three points satisfy the minimum for a polygon, which leaves the NaN coordinate as the only
    // reason to drop this plan.
    const Tavi::Id damaged = b.Elem (*plan, MirelElem::Slab::GetClassInfo (), 0)
                                 .Plan (PlanGeometry::Polygon ({ { 0, 0 }, { std::nan (""), 0 }, { 0, 1 } }))
                                 .GetId ();
    const Tavi::Owner<PRJ::Project> project = b.Build ();

    const ProjectFileLoadResult loaded = LoadProjectFromText (WriteProjectToText (*project));
    // This is the main check: one bad plan in the text would make the reader refuse the whole
    // file, as the damage cases of the next test show.
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    EXPECT_NE (loaded.project->FindElem (kept)->GetPlanGeometry (), nullptr);
    // A wall on another story, and one that does not exist, give the opening no place.
    EXPECT_EQ (loaded.project->FindElem (other)->GetPlanGeometry (), nullptr);
    EXPECT_EQ (loaded.project->FindElem (gone)->GetPlanGeometry (), nullptr);
    // Nor does a value the reader would refuse.
    EXPECT_EQ (loaded.project->FindElem (damaged)->GetPlanGeometry (), nullptr);
}

// Each case makes one change to PlanFile and expects the exact line, element and message. A value
// that can't be parsed is reported on the element holding it, such as Point for "nan"; one that
// parses but breaks a rule of the shape is reported on Plan, such as 5e9, which is over 1000000.
TEST (ProjectFilePlanGeometry, DamagedGeometryIsRefusedWithItsPlace)
{
    const std::string v = PlanFile;
    // Has to match the wall's plan in PlanFile character for character, since it serves as search
    // text for the three point line and the second plan.
    const std::string line = R"(<Plan shape="line" thickness="0.3"><Point x="0" y="0"/><Point x="5" y="0"/></Plan>)";
    const std::string polygonStart = R"(<Plan shape="polygon">)";
    const struct {
        const char* what;
        std::string text;
        // Line in the changed text where the error is reported. For a bad wall reference that is
        // the opening's line, 10, even when the change was made to the wall.
        int         line;
        const char* element;
        const char* message;
    } cases[] = {
        { "not a number", Replace (v, "x=\"5\" y=\"4\"", "x=\"5\" y=\"nan\""), 16, "Point", "'y' is not a number: \"nan\"" },
        { "infinite", Replace (v, "x=\"5\" y=\"4\"", "x=\"inf\" y=\"4\""), 16, "Point", "'x' is not a number: \"inf\"" },
        { "far away", Replace (v, "x=\"5\" y=\"4\"", "x=\"5e9\" y=\"4\""), 16, "Plan", "plan geometry with a point that is not a finite number within 1000000 m" },
        { "huge thickness", Replace (v, "thickness=\"0.3\"", "thickness=\"1e300\""), 13, "Plan", "plan geometry with a thickness over 1000000 m" },
        { "no thickness", Replace (v, " thickness=\"0.3\"", ""), 13, "Plan", "missing attribute 'thickness'" },
        { "three point line", Replace (v, line, R"(<Plan shape="line" thickness="0.3">)" + Points (3) + "</Plan>"), 13, "Plan",
          "a line needs exactly 2 points, not 3" },
        { "zero length line", Replace (v, "<Point x=\"5\" y=\"0\"/></Plan>", "<Point x=\"0\" y=\"0\"/></Plan>"), 13, "Plan", "plan geometry with a line of zero length" },
        { "two point polygon", Replace (v, "<Point x=\"5\" y=\"4\"/>", ""), 16, "Plan", "plan geometry with fewer than 3 points" },
        { "too many points", Replace (v, polygonStart, polygonStart + Points (1000)), 16, "Plan", "plan geometry with more than 1000 points" },
        { "unknown shape", Replace (v, "shape=\"polygon\"", "shape=\"circle\""), 16, "Plan", "unknown plan shape \"circle\"" },
        { "no shape", Replace (v, "<Plan shape=\"polygon\">", "<Plan>"), 16, "Plan", "missing attribute 'shape'" },
        { "stray element", Replace (v, "<Point x=\"5\" y=\"4\"/>", "<Pt x=\"5\" y=\"4\"/>"), 16, "Pt", "unknown element <Pt> in <Plan>" },
        { "stray text", Replace (v, "<Point x=\"5\" y=\"4\"/>", "5 4"), 16, "Plan", "unexpected text" },
        { "attribute of another shape", Replace (v, "shape=\"polygon\"", "shape=\"polygon\" thickness=\"1\""), 16, "Plan",
          "unknown attribute 'thickness'" },
        { "second plan", Replace (v, line, line + line), 13, "Plan", "a second <Plan>" },
        { "footprint angle", Replace (v, "angle=\"0.5\"", "angle=\"x\""), 19, "Plan", "'angle' is not a number: \"x\"" },
        { "opening with points", Replace (v, "width=\"0.9\"/>", "width=\"0.9\"><Point x=\"0\" y=\"0\"/></Plan>"), 10, "Point",
          "unexpected element inside <Plan>" },
        { "negative width", Replace (v, "width=\"0.9\"", "width=\"-0.9\""), 10, "Plan", "plan geometry with a width that is not a positive number" },
        { "wall that is no wall", Replace (v, "wall=\"{00000000-0000-4000-8000-000000000010}\"", "wall=\"{00000000-0000-4000-8000-000000000011}\""), 10,
          "Plan", "'wall' names {00000000-0000-4000-8000-000000000011}, which is no element with a line on the same story" },
        { "wall that does not exist", Replace (v, "wall=\"{00000000-0000-4000-8000-000000000010}\"", "wall=\"{00000000-0000-4000-8000-000000000099}\""),
          10, "Plan", "'wall' names {00000000-0000-4000-8000-000000000099}, which is no element with a line on the same story" },
        { "wall on another story", Replace (v, "class=\"Wall\" floor=\"0\"", "class=\"Wall\" floor=\"1\""), 10, "Plan", "'wall' names {00000000-0000-4000-8000-000000000010}, which is no element with a line on the same story" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        const ProjectFileLoadResult result = LoadProjectFromText (c.text, "plan.xml");
        // A refused file yields no project at all, not one holding the elements read before the
        // error.
        EXPECT_EQ (result.project, nullptr);
        // Ends the whole test on failure, skipping the later cases, because the lines below
        // dereference the error.
        ASSERT_TRUE (result.error.has_value ());
        EXPECT_EQ (result.error->line, c.line) << result.error->ToString ();
        EXPECT_EQ (result.error->element, c.element) << result.error->ToString ();
        EXPECT_EQ (result.error->message, c.message) << result.error->ToString ();
    }
    // The limit itself is allowed: 997 points plus the polygon's own 3 make 1000, while the case
    // above reaches 1003. The point (0, 0) occurs twice in this outline, and the reader has to
    // accept that.
    const ProjectFileLoadResult largest = LoadProjectFromText (Replace (v, polygonStart, polygonStart + Points (997)));
    EXPECT_TRUE (largest.IsOk ()) << largest.error->ToString ();
}

TEST (SampleBuildingPlan, EverythingThatStandsOnAPlanHasAPlaceThatHoldsTogether)
{
    using namespace MirelElem;
    const Tavi::Owner<PRJ::Project> project = BuildSampleBuilding ();
    // Sub-elements are drawn with their owner; annotation, the site survey and the terrain
    // have no outline of their own.
    const std::set<Tavi::Guid> placed { Wall::GetClassInfo ().GetClassGuid (),   Slab::GetClassInfo ().GetClassGuid (),
                                        Room::GetClassInfo ().GetClassGuid (),   Column::GetClassInfo ().GetClassGuid (),
                                        Beam::GetClassInfo ().GetClassGuid (),   Door::GetClassInfo ().GetClassGuid (),
                                        Window::GetClassInfo ().GetClassGuid (), Object::GetClassInfo ().GetClassGuid (),
                                        Lamp::GetClassInfo ().GetClassGuid (),   Roof::GetClassInfo ().GetClassGuid (),
                                        Skylight::GetClassInfo ().GetClassGuid () };
    // Counts the elements with a plan by story, for the minimum checked at the end.
    std::map<Tavi::Int16, int> perStory;
    for (const Tavi::Ref<EDB::GeneralElem>& elem : project->GetFloorPlanElemSet ()->GetElems ()) {
        const EDB::PlanGeometry* plan = elem->GetPlanGeometry ();
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem->GetClassGuid ());
        SCOPED_TRACE (std::string (info->GetName ()) + " " + elem->GetId ().ToString ());
        if (placed.count (elem->GetClassGuid ()) != 0) {
            EXPECT_NE (plan, nullptr);
        }
        // Classes outside the set may go without a plan, but if they have one it passes through
        // the same checks below.
        if (plan == nullptr)
            continue;
        ++perStory[elem->GetFloorIndex ()];
        EXPECT_EQ (plan->Problem (), "");
        if (plan->GetShape () == EDB::PlanShape::Opening) {
            // In a wall of its story, and inside the wall's length.
            const Tavi::ConstRef<EDB::GeneralElem> wall = project->FindElem (plan->GetWall ());
            ASSERT_NE (wall, nullptr);
            EXPECT_EQ (wall->GetFloorIndex (), elem->GetFloorIndex ());
            ASSERT_NE (wall->GetPlanGeometry (), nullptr);
            const std::vector<PlanPoint>& line = wall->GetPlanGeometry ()->GetPoints ();
            // The offset runs from the wall's start to the near edge of the opening, so offset
            // plus width must not pass the wall's length. In PlanFile the door ends at 1 + 0.9 =
            // 1.9 on a wall of 5.
            EXPECT_LE (plan->GetOffset () + plan->GetWidth (), std::hypot (line[1].x - line[0].x, line[1].y - line[0].y));
            if (const auto width = elem->GetGeometry (EDB::GeometryKind::Width)) {
                // Compared exactly, as both are stored values; area and length below are computed
                // from points and get a tolerance.
                EXPECT_EQ (*width, plan->GetWidth ());
            }
        }
        if (elem->GetClassGuid () == Room::GetClassInfo ().GetClassGuid ()) {
            if (const auto area = elem->GetGeometry (EDB::GeometryKind::Area)) {
                EXPECT_NEAR (*area, EDB::PolygonArea (plan->GetPoints ()), 0.01);
            }
        }
        if (plan->GetShape () == EDB::PlanShape::Line) {
            const std::vector<PlanPoint>& line = plan->GetPoints ();
            if (const auto length = elem->GetGeometry (EDB::GeometryKind::Length)) {
                EXPECT_NEAR (*length, std::hypot (line[1].x - line[0].x, line[1].y - line[0].y), 1e-9);
            }
        }
    }
    // Goes through the project's floors, not the map's keys: a story without any plan gets a count
    // of 0 from operator[] and fails instead of being passed over.
    for (const EDB::Floor& floor : project->GetFloorStructure ().GetFloors ())
        EXPECT_GE (perStory[floor.index], 10) << floor.name.ToUtf8 ();
}
