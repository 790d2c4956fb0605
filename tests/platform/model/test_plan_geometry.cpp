// Plan geometry: the outlines the plan is drawn from, and the values refused as damaged.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "model/GeneralElem.hpp"
#include "model/PlanGeometry.hpp"

using EDB::PlanGeometry;
using EDB::PlanPoint;

namespace {

// Compares in order, so the same corners with another starting point or direction fail. The size
// is asserted first because the loop indexes actual up to the expected size.
void ExpectOutline (const std::vector<PlanPoint>& actual, const std::vector<PlanPoint>& expected)
{
    ASSERT_EQ (actual.size (), expected.size ());
    for (std::size_t i = 0; i < expected.size (); ++i) {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1e-9) << i;
    }
}

}  // namespace

TEST (PlanGeometry, OutlinesOfTheShapes)
{
    // A wall running north: its band lies half its thickness either side of the line.
    const PlanGeometry wall = PlanGeometry::Line ({ 2, 0 }, { 2, 4 }, 0.5);
    // Thickness 0.5 about x = 2 gives 1.75 and 2.25. The corners follow the left side from start
    // to end and return along the right side.
    ExpectOutline (wall.Outline (), { { 1.75, 0 }, { 1.75, 4 }, { 2.25, 4 }, { 2.25, 0 } });
    // A door 1 m wide, 1 m along the wall: its part of the band.
    const PlanGeometry door = PlanGeometry::Opening (Tavi::Id ("{00000000-0000-4000-8000-000000000001}"), 1.0, 1.0);
    // The opening names its wall by id, so the wall's geometry has to be passed in. Offset 1 and
    // width 1 cut the band from y = 1 to y = 2. In the shortened case 3.5 + 1 would end at 4.5 on
    // a wall 4 long, so the opening moves back to 3 and keeps its width.
    ExpectOutline (door.Outline (&wall), { { 1.75, 1 }, { 1.75, 2 }, { 2.25, 2 }, { 2.25, 1 } });
    // Past the wall's end after the wall was shortened: kept at the end, never beside it.
    ExpectOutline (PlanGeometry::Opening (door.GetWall (), 3.5, 1.0).Outline (&wall), { { 1.75, 3 }, { 1.75, 4 }, { 2.25, 4 }, { 2.25, 3 } });
    // Without a wall, or with a geometry that is not a wall's line, an opening has no place on the
    // plan and gives an empty outline.
    EXPECT_TRUE (door.Outline ().empty ());
    EXPECT_TRUE (door.Outline (&door).empty ());
    // A footprint turned a quarter turn about its position.
    const PlanGeometry desk = PlanGeometry::Footprint ({ 10, 5 }, std::acos (0.0), { { -1, -0.5 }, { 1, -0.5 }, { 1, 0.5 }, { -1, 0.5 } });
    // acos (0) is a quarter turn, which takes (x, y) to (-y, x). The corner (-1, -0.5) becomes
    // (0.5, -1) and, moved by (10, 5), ends at (10.5, 4).
    ExpectOutline (desk.Outline (), { { 10.5, 4 }, { 10.5, 6 }, { 9.5, 6 }, { 9.5, 4 } });
    const std::vector<PlanPoint> room { { 0, 0 }, { 4, 0 }, { 4, 3 }, { 0, 3 } };
    ExpectOutline (PlanGeometry::Polygon (room).Outline (), room);
    EXPECT_DOUBLE_EQ (EDB::PolygonArea (room), 12.0);
    // The reversed points run the other way round, and the area stays positive: 4 x 3 = 12 in both
    // directions.
    EXPECT_DOUBLE_EQ (EDB::PolygonArea ({ room.rbegin (), room.rend () }), 12.0);
}

TEST (PlanGeometry, DamagedValuesAreNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const double inf = std::numeric_limits<double>::infinity ();
    const Tavi::Id wall ("{00000000-0000-4000-8000-000000000001}");
    const std::vector<PlanPoint> triangle { { 0, 0 }, { 1, 0 }, { 0, 1 } };
    // The problem is a fragment expected within the reported text, and an empty one marks a
    // geometry that must be accepted. The coordinate 2.0e6 is refused with the same words as
    // infinity, so coordinates have a limit as well. An opening may start at offset 0, but its
    // width may not be 0.
    const struct {
        PlanGeometry geometry;
        const char*  problem;
    } cases[] = {
        { PlanGeometry::Line ({ 0, 0 }, { 1, 0 }, 0.2), "" },
        { PlanGeometry::Line ({ 0, 0 }, { 0, 0 }, 0.2), "zero length" },
        { PlanGeometry::Line ({ 0, 0 }, { 1, 0 }, 0.0), "thickness" },
        { PlanGeometry::Line ({ 0, 0 }, { 1, 0 }, nan), "thickness" },
        { PlanGeometry::Line ({ nan, 0 }, { 1, 0 }, 0.2), "finite" },
        { PlanGeometry::Polygon (triangle), "" },
        { PlanGeometry::Polygon ({ { 0, 0 }, { 1, 0 } }), "fewer than 3 points" },
        { PlanGeometry::Polygon ({ { 0, 0 }, { inf, 0 }, { 0, 1 } }), "finite" },
        { PlanGeometry::Polygon ({ { 0, 0 }, { 2.0e6, 0 }, { 0, 1 } }), "finite" },
        { PlanGeometry::Polygon (std::vector<PlanPoint> (PlanGeometry::MaxPoints + 1, PlanPoint { 1, 1 })), "more than 1000 points" },
        { PlanGeometry::Footprint ({ 1, 1 }, 0.5, triangle), "" },
        { PlanGeometry::Footprint ({ 1, inf }, 0.0, triangle), "position" },
        { PlanGeometry::Footprint ({ 1, 1 }, nan, triangle), "angle" },
        { PlanGeometry::Opening (wall, 0.0, 1.0), "" },
        { PlanGeometry::Opening (Tavi::Id (), 0.0, 1.0), "without its wall" },
        { PlanGeometry::Opening (wall, -0.5, 1.0), "offset" },
        { PlanGeometry::Opening (wall, 0.5, 0.0), "width" },
    };
    for (const auto& c : cases) {
        const std::string problem = c.geometry.Problem ();
        // The empty case needs its own branch: searching for an empty string succeeds in whatever
        // text is returned, so these cases could not fail.
        if (*c.problem == '\0')
            EXPECT_EQ (problem, "");
        else
            EXPECT_NE (problem.find (c.problem), std::string::npos) << problem << " / " << c.problem;
    }
}

TEST (PlanGeometry, AnElementCopyKeepsItsOwnPlan)
{
    EDB::GeneralElem wall (Tavi::Id ("{00000000-0000-4000-8000-000000000001}"), MirelElem::ElemType ());
    EXPECT_EQ (wall.GetPlanGeometry (), nullptr);
    wall.SetPlanGeometry (PlanGeometry::Line ({ 0, 0 }, { 4, 0 }, 0.2));
    EDB::GeneralElem copy (wall);
    // The wall grows from 4 to 5 after the copy was made, and the copy must keep its 4.
    wall.SetPlanGeometry (PlanGeometry::Line ({ 0, 0 }, { 5, 0 }, 0.2));
    ASSERT_NE (copy.GetPlanGeometry (), nullptr);
    EXPECT_EQ (*copy.GetPlanGeometry (), PlanGeometry::Line ({ 0, 0 }, { 4, 0 }, 0.2));
    copy = wall;
    EXPECT_EQ (*copy.GetPlanGeometry (), *wall.GetPlanGeometry ());
    // Clearing the copy must not reach the plan of the wall it was assigned from.
    copy.ClearPlanGeometry ();
    EXPECT_EQ (copy.GetPlanGeometry (), nullptr);
    EXPECT_NE (wall.GetPlanGeometry (), nullptr);
}
