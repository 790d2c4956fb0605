#pragma once
// Where an element lies on the plan of its home story, in metres in the story's plan
// coordinates (x to the east, y to the north). Four shapes:
//   Line      a reference line of two points with a thickness: walls, beams, railings,
//             curtain walls; the outline is the band of the thickness centred on the line;
//   Polygon   an outline: slabs, zones, roofs, shells;
//   Footprint an outline around a position, turned by an angle: columns, objects, lamps;
//   Opening   a width at a distance from the start of a wall's reference line: doors and
//             windows; the outline comes from the wall.
#include <string>
#include <vector>

#include "base/Containers.hpp"
#include "base/Guid.hpp"

namespace EDB {

struct PlanPoint {
    double x = 0.0;
    double y = 0.0;

    bool operator== (const PlanPoint&) const = default;
};

enum class PlanShape : Tavi::UInt8 { Line, Polygon, Footprint, Opening };

class PlanGeometry {
public:
    // Limits a plan value keeps; larger values are refused as damaged data.
    static constexpr Tavi::USize MaxPoints = 1000;
    static constexpr double      MaxCoordinate = 1.0e6;

    static PlanGeometry Line (PlanPoint start, PlanPoint end, double thickness);
    static PlanGeometry Polygon (std::vector<PlanPoint> outline);
    // The outline is relative to the position, before turning by angle (radians,
    // counter-clockwise).
    static PlanGeometry Footprint (PlanPoint position, double angle, std::vector<PlanPoint> outline);
    static PlanGeometry Opening (const Tavi::Id& wall, double offset, double width);

    PlanShape GetShape () const { return shape; }
    // Line: start and end; polygon: the outline; footprint: the outline around the position.
    const std::vector<PlanPoint>& GetPoints () const { return points; }
    double GetThickness () const { return thickness; }
    PlanPoint GetPosition () const { return position; }
    double GetAngle () const { return angle; }
    const Tavi::Id& GetWall () const { return wall; }
    double GetOffset () const { return offset; }
    double GetWidth () const { return width; }

    // What makes the value unusable (a number that is not finite or out of range, too many
    // or too few points, a thickness or width that is not positive); empty when it is sound.
    std::string Problem () const;

    // The outline on the story. For an opening, wallLine is its wall's geometry (a line);
    // the opening's part of the wall band, kept inside the wall. Empty for an opening
    // without a line.
    std::vector<PlanPoint> Outline (const PlanGeometry* wallLine = nullptr) const;

    bool operator== (const PlanGeometry&) const = default;

private:
    PlanShape              shape = PlanShape::Polygon;
    std::vector<PlanPoint> points;
    double                 thickness = 0.0;
    PlanPoint              position;
    double                 angle = 0.0;
    Tavi::Id               wall;
    double                 offset = 0.0;
    double                 width = 0.0;
};

// The area of a simple polygon (always positive).
double PolygonArea (const std::vector<PlanPoint>& outline);

}  // namespace EDB
