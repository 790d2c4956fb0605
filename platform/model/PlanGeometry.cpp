/*
 * Builds the four plan shapes, tells what makes one unusable and turns each into an outline
 * polygon on the story. The factories store what they are given without checking it, so Problem
 * has to be asked before a value from outside is relied on. Outline itself checks little more than
 * that a line has two distinct points. An opening holds no coordinates of its own: its outline
 * exists only together with the line of its wall.
 */
#include "model/PlanGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace EDB {

namespace {

bool Sound (double v)
{
    // The limit itself passes, with either sign; NaN and the infinities do not.
    return std::isfinite (v) && std::fabs (v) <= PlanGeometry::MaxCoordinate;
}

std::string PointsProblem (const std::vector<PlanPoint>& points, Tavi::USize least)
{
    // Both counts are checked before the loop, so it runs over at most MaxPoints points. Only the
    // first problem found is reported.
    if (points.size () > PlanGeometry::MaxPoints)
        return "more than " + std::to_string (PlanGeometry::MaxPoints) + " points";
    if (points.size () < least)
        return "fewer than " + std::to_string (least) + " points";
    for (const PlanPoint& p : points)
        if (!Sound (p.x) || !Sound (p.y))
            return "a point that is not a finite number within " + std::to_string (long (PlanGeometry::MaxCoordinate)) + " m";
    return {};
}

// A thickness, width or offset: a finite number above zero (or zero, when allowed), at most
// as large as a coordinate.
std::string MeasureProblem (double value, const char* what, bool zeroAllowed)
{
    // The article in the message follows zeroAllowed: the one measure that may be zero is the
    // offset ("an"), while thickness and width take "a".
    if (!std::isfinite (value) || value < 0.0 || (value == 0.0 && !zeroAllowed))
        return std::string (zeroAllowed ? "an " : "a ") + what + (zeroAllowed ? " that is not a number of 0 or more" : " that is not a positive number");
    if (value > PlanGeometry::MaxCoordinate)
        return std::string (zeroAllowed ? "an " : "a ") + what + " over " + std::to_string (long (PlanGeometry::MaxCoordinate)) + " m";
    return {};
}

}  // namespace

PlanGeometry PlanGeometry::Line (PlanPoint start, PlanPoint end, double thickness)
{
    PlanGeometry g;
    g.shape = PlanShape::Line;
    g.points = { start, end };
    g.thickness = thickness;
    return g;
}

PlanGeometry PlanGeometry::Polygon (std::vector<PlanPoint> outline)
{
    PlanGeometry g;
    g.shape = PlanShape::Polygon;
    g.points = std::move (outline);
    return g;
}

PlanGeometry PlanGeometry::Footprint (PlanPoint position, double angle, std::vector<PlanPoint> outline)
{
    PlanGeometry g;
    g.shape = PlanShape::Footprint;
    g.position = position;
    g.angle = angle;
    g.points = std::move (outline);
    return g;
}

PlanGeometry PlanGeometry::Opening (const Tavi::Id& wall, double offset, double width)
{
    PlanGeometry g;
    g.shape = PlanShape::Opening;
    g.wall = wall;
    g.offset = offset;
    g.width = width;
    return g;
}

std::string PlanGeometry::Problem () const
{
    switch (shape) {
        case PlanShape::Line:
            if (points.size () != 2)
                return "a line needs exactly 2 points";
            if (std::string p = PointsProblem (points, 2); !p.empty ())
                return p;
            // The comparison is exact, so only identical points are refused here. Outline divides
            // by the length of the line, which must not be zero.
            if (points[0] == points[1])
                return "a line of zero length";
            return MeasureProblem (thickness, "thickness", false);
        case PlanShape::Polygon:
            return PointsProblem (points, 3);
        case PlanShape::Footprint:
            if (!Sound (position.x) || !Sound (position.y))
                return "a position that is not a finite number within " + std::to_string (long (MaxCoordinate)) + " m";
            if (!std::isfinite (angle))
                return "an angle that is not a finite number";
            return PointsProblem (points, 3);
        case PlanShape::Opening:
            if (wall.IsNull ())
                return "an opening without its wall";
            // An offset of 0 puts the opening right at the start of the wall. Whether it fits the
            // wall cannot be told here, where only the wall's id is known; Outline fits it in.
            if (std::string p = MeasureProblem (offset, "offset", true); !p.empty ())
                return p;
            return MeasureProblem (width, "width", false);
    }
    return "an unknown shape";
}

std::vector<PlanPoint> PlanGeometry::Outline (const PlanGeometry* wallLine) const
{
    // The band from distance a to b along a line, of the line's thickness.
    const auto band = [] (const PlanGeometry& line, double a, double b) {
        const PlanPoint s = line.points[0], e = line.points[1];
        const double dx = e.x - s.x, dy = e.y - s.y;
        const double length = std::hypot (dx, dy);
        const double ux = dx / length, uy = dy / length;
        // The normal is the direction turned a quarter to the left, scaled to half the thickness.
        // A line from (0, 0) to (4, 0) of thickness 0.2 gives (0, 0.1), (4, 0.1), (4, -0.1), (0,
        // -0.1): along the left side, then back along the right, so the corners run clockwise.
        const double nx = -uy * line.thickness / 2.0, ny = ux * line.thickness / 2.0;
        const PlanPoint p { s.x + ux * a, s.y + uy * a }, q { s.x + ux * b, s.y + uy * b };
        return std::vector<PlanPoint> { { p.x + nx, p.y + ny }, { q.x + nx, q.y + ny }, { q.x - nx, q.y - ny }, { p.x - nx, p.y - ny } };
    };
    switch (shape) {
        case PlanShape::Line:
            return points.size () == 2 && !(points[0] == points[1]) ? band (*this, 0.0, std::hypot (points[1].x - points[0].x, points[1].y - points[0].y))
                                                                    : std::vector<PlanPoint> {};
        case PlanShape::Polygon:
            return points;
        case PlanShape::Footprint: {
            // Each point is turned around the origin first and moved to the position after. With
            // position (10, 5) and a quarter turn, the point (1, 0) becomes (10, 6).
            const double c = std::cos (angle), s = std::sin (angle);
            std::vector<PlanPoint> placed;
            placed.reserve (points.size ());
            for (const PlanPoint& p : points)
                placed.push_back ({ position.x + c * p.x - s * p.y, position.y + s * p.x + c * p.y });
            return placed;
        }
        case PlanShape::Opening: {
            if (wallLine == nullptr || wallLine->shape != PlanShape::Line || wallLine->points.size () != 2 ||
                wallLine->points[0] == wallLine->points[1])
                return {};
            const double length = std::hypot (wallLine->points[1].x - wallLine->points[0].x, wallLine->points[1].y - wallLine->points[0].y);
            // An opening that no longer fits after its wall was shortened is drawn at the
            // wall's end rather than beside the wall.
            const double w = std::min (width, length);
            // As w is at most length, the upper bound is never below 0, which std::clamp requires.
            // On a wall of 5 m, an opening of width 1 at offset 4.5 moves back to 4 and ends at 5;
            // one of width 6 is cut to 5 and starts at 0.
            const double a = std::clamp (offset, 0.0, length - w);
            return band (*wallLine, a, a + w);
        }
    }
    return {};
}

double PolygonArea (const std::vector<PlanPoint>& outline)
{
    // Sums the cross products of neighbouring points, the last joined to the first by the
    // remainder. A rectangle of 4 by 3 sums to 24 in size, so 12. The sign depends on the
    // direction of the outline, hence the fabs; an empty outline skips the loop and gives 0.
    double twice = 0.0;
    for (std::size_t i = 0; i < outline.size (); ++i) {
        const PlanPoint& p = outline[i];
        const PlanPoint& q = outline[(i + 1) % outline.size ()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs (twice) / 2.0;
}

}  // namespace EDB
