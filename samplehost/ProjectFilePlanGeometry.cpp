// The plan geometry of elements in the project file:
//
//     <Plan shape="line" thickness="0.4675"><Point x="0" y="0"/><Point x="24" y="0"/></Plan>
//     <Plan shape="polygon"><Point x="0" y="0"/>...</Plan>
//     <Plan shape="footprint" x="5" y="2.5" angle="0"><Point x="-0.1" y="-0.1"/>...</Plan>
//     <Plan shape="opening" wall="{...}" offset="5.5" width="1.01"/>
//
// An opening names its wall, an element of the same story with a line; the reader checks
// that once every element is read. The writer leaves out geometry the reader would refuse
// (a damaged value, an opening whose wall is gone), so that what it writes always reads
// back.
#include <algorithm>

#include "base/TextEscaping.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileSections.hpp"
#include "samplehost/ProjectFileWriting.hpp"

namespace SampleHost {

namespace {

// The position of a name is the value of its EDB::PlanShape: the reader casts the index found here
// to the enum, and the writer indexes the array with the enum. The two orders have to stay the
// same, or a shape would be written under one name and read as another. "footprint" at index 2,
// for example, is read as PlanShape (2).
const char* const ShapeNames[] = { "line", "polygon", "footprint", "opening" };

// Gives the wall an opening sits in, or nullptr when the element is no opening or its wall is
// missing, lies on another story or has no line. CheckPlanOpenings and WritePlanGeometry both ask
// this one function, so the reader and the writer agree on which openings are good.
const EDB::GeneralElem* FindOpeningWall (const PRJ::Project& project, const EDB::GeneralElem& opening)
{
    const EDB::PlanGeometry* plan = opening.GetPlanGeometry ();
    if (plan == nullptr || plan->GetShape () != EDB::PlanShape::Opening)
        return nullptr;
    const Tavi::ConstRef<EDB::GeneralElem> wall = project.FindElem (plan->GetWall ());
    if (wall == nullptr || wall->GetFloorIndex () != opening.GetFloorIndex () || wall->GetPlanGeometry () == nullptr ||
        wall->GetPlanGeometry ()->GetShape () != EDB::PlanShape::Line)
        return nullptr;
    return wall.Get ();
}

}  // namespace

namespace FileReading {

// elem is read just to see whether a plan is already set; the new one goes in through fill. Fail
// does not return, and the steps after each check count on that.
void ReadPlanGeometry (SectionContext& c, const Node& node, const EDB::GeneralElem& elem, EDB::GeneralElem::Filler& fill, PlanOpenings& openings)
{
    const FileReader& r = c.reader;
    if (elem.GetPlanGeometry () != nullptr)
        r.Fail (node, "a second <Plan>");
    const std::string_view shapeName = r.Required (node, "shape");
    const auto it = std::find_if (std::begin (ShapeNames), std::end (ShapeNames), [&] (const char* n) { return shapeName == n; });
    if (it == std::end (ShapeNames))
        r.Fail (node, "unknown plan shape " + Tavi::QuotedPrefix (shapeName));
    const EDB::PlanShape shape = EDB::PlanShape (it - std::begin (ShapeNames));

    std::vector<EDB::PlanPoint> points;
    // An opening takes no points and is checked as a leaf. The other shapes are checked as nodes,
    // each against its own attribute names, and then have their <Point> children read.
    if (shape == EDB::PlanShape::Opening) {
        r.CheckLeaf (node, { "shape", "wall", "offset", "width" });
    } else {
        r.CheckNode (node, shape == EDB::PlanShape::Line        ? std::initializer_list<std::string_view> { "shape", "thickness" }
                           : shape == EDB::PlanShape::Footprint ? std::initializer_list<std::string_view> { "shape", "x", "y", "angle" }
                                                                : std::initializer_list<std::string_view> { "shape" });
        const Elements children = r.Children (node);
        // Counted before anything is kept, so that a huge list costs no memory.
        if (children.GetSize () > EDB::PlanGeometry::MaxPoints)
            r.Fail (node, "plan geometry with more than " + std::to_string (EDB::PlanGeometry::MaxPoints) + " points");
        points.reserve (children.GetSize ());
        for (const Node child : children) {
            if (child.GetName () != "Point")
                r.UnknownElement (child, node);
            r.CheckLeaf (child, { "x", "y" });
            points.push_back ({ r.Real (child, "x"), r.Real (child, "y") });
        }
    }

    EDB::PlanGeometry geometry;
    switch (shape) {
        case EDB::PlanShape::Line:
            // Has to come before points[0] and points[1] are used, as the list may hold none or
            // one.
            if (points.size () != 2)
                r.Fail (node, "a line needs exactly 2 points, not " + std::to_string (points.size ()));
            geometry = EDB::PlanGeometry::Line (points[0], points[1], r.Real (node, "thickness"));
            break;
        case EDB::PlanShape::Polygon:
            geometry = EDB::PlanGeometry::Polygon (std::move (points));
            break;
        case EDB::PlanShape::Footprint:
            // A missing angle means 0.0, which matches WritePlanGeometry leaving a zero angle out.
            geometry = EDB::PlanGeometry::Footprint ({ r.Real (node, "x"), r.Real (node, "y") }, r.Real (node, "angle", 0.0), std::move (points));
            break;
        case EDB::PlanShape::Opening:
            geometry = EDB::PlanGeometry::Opening (Tavi::Id (r.GuidAttr (node, "wall")), r.Real (node, "offset"), r.Real (node, "width"));
            // The wall may stand later in the file, so it is not looked up here. The node is kept
            // for the message, the id for finding the opening again in CheckPlanOpenings.
            openings.Push ({ node, elem.GetId () });
            break;
    }
    // One check for the four shapes, made before the element gets the geometry; an empty text
    // means no problem. The writer asks Problem too.
    if (const std::string problem = geometry.Problem (); !problem.empty ())
        r.Fail (node, "plan geometry with " + problem);
    fill.SetPlanGeometry (geometry);
}

// Has to run after the last element is added, since a wall may follow its opening. An id the
// project does not hold is passed over.
void CheckPlanOpenings (SectionContext& c, const PlanOpenings& openings)
{
    for (const PendingPlanOpening& pending : openings) {
        const Tavi::ConstRef<EDB::GeneralElem> elem = c.project.FindElem (pending.elem);
        if (elem != nullptr && FindOpeningWall (c.project, *elem) == nullptr)
            c.reader.Fail (pending.node, "'wall' names " + elem->GetPlanGeometry ()->GetWall ().ToString () +
                                             ", which is no element with a line on the same story");
    }
}

}  // namespace FileReading

namespace FileWriting {

void WritePlanGeometry (const Node& elemNode, const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    const EDB::PlanGeometry* plan = elem.GetPlanGeometry ();
    // Tested before the node is appended, so geometry that is left out leaves no empty <Plan>
    // behind. The null test stands first because the tests after it go through plan.
    if (plan == nullptr || !plan->Problem ().empty () || (plan->GetShape () == EDB::PlanShape::Opening && FindOpeningWall (project, elem) == nullptr))
        return;
    const Node node = elemNode.AppendChild ("Plan");
    node.SetAttribute ("shape", ShapeNames[std::size_t (plan->GetShape ())]);
    switch (plan->GetShape ()) {
        case EDB::PlanShape::Line:
            SetReal (node, "thickness", plan->GetThickness ());
            break;
        case EDB::PlanShape::Polygon:
            break;
        case EDB::PlanShape::Footprint:
            SetReal (node, "x", plan->GetPosition ().x);
            SetReal (node, "y", plan->GetPosition ().y);
            if (plan->GetAngle () != 0.0)
                SetReal (node, "angle", plan->GetAngle ());
            break;
        case EDB::PlanShape::Opening:
            SetGuid (node, "wall", plan->GetWall ().GetGuid ());
            SetReal (node, "offset", plan->GetOffset ());
            SetReal (node, "width", plan->GetWidth ());
            // Returns rather than breaks: the reader takes an opening as a leaf, so it must get no
            // <Point> children. The other shapes go on to the loop below.
            return;
    }
    for (const EDB::PlanPoint& point : plan->GetPoints ()) {
        const Node child = node.AppendChild ("Point");
        SetReal (child, "x", point.x);
        SetReal (child, "y", point.y);
    }
}

}  // namespace FileWriting

}  // namespace SampleHost
