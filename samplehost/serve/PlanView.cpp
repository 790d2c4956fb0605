/*
 * Turns a project's floor plan and the state of a criteria list into JSON answers for two web
 * routes. Each route checks its query parameter, wraps a call of Plan or Why in a question and
 * hands that to ask, and Send writes the returned answer out. Plan takes outlines from the project
 * and match flags from the live counter, while Why evaluates the criteria list for one element
 * with the settings of the counter's results. Neither keeps anything between calls: before the
 * counter has results, Plan still draws but leaves the matches null, and Why answers 503.
 */
#include "samplehost/serve/PlanView.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <httplib.h>

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/Insight/ElementsToCount.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "UI/Insight/MatchExplanation.hpp"
#include "base/Numbers.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemPartRef.hpp"
#include "model/ToolRegistry.hpp"

namespace SampleHost {

namespace {

using json = nlohmann::json;

// Gives each refusal the same body, an object with a single "error" text, so the page can read a
// failure alike from both routes.
PlanAnswer Refused (int status, const std::string& message)
{
    return { status, json { { "error", message } } };
}

// The registry is created on the first call and kept in a static, because TypeName asks for it
// again for each element drawn or explained.
const MirelElem::ToolRegistry& Registry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

// The element type as the element type pop-up names it.
std::string TypeName (const EDB::GeneralElem& elem)
{
    // The registry's name comes first; when it has no info or an empty name for the tool, the
    // built-in class name stands in, and "Element" when the class is not built in either. The
    // result is therefore never an empty type for want of an entry.
    const MirelElem::Tool tool = Registry ().GetTool (MirelElem::ElemType (elem.GetClassGuid (), 0));
    if (const auto info = Registry ().GetToolInfo (tool); info && !info->name.IsEmpty ())
        return info->name.ToUtf8 ();
    const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem.GetClassGuid ());
    return info != nullptr ? info->GetName () : "Element";
}

// "Wall WE-005", "Zone Z-041 Lobby", "Object Desk 160": what a screen reader says for it.
std::string Label (const EDB::GeneralElem& elem)
{
    // Id and name are appended only when present and not empty, so an element with neither is
    // labelled by its type alone, without trailing spaces.
    std::string text = TypeName (elem);
    for (EDB::TextKind kind : { EDB::TextKind::ElementId, EDB::TextKind::Name })
        if (const auto& value = elem.GetText (kind); value && !value->IsEmpty ())
            text += " " + value->ToUtf8 ();
    return text;
}

const char* ShapeName (EDB::PlanShape shape)
{
    switch (shape) {
        case EDB::PlanShape::Line:      return "line";
        case EDB::PlanShape::Polygon:   return "polygon";
        case EDB::PlanShape::Footprint: return "footprint";
        case EDB::PlanShape::Opening:   return "opening";
    }
    // Reached only by a value outside the four cases; DrawingOrder falls back to the polygon's
    // rank, 2, in the same way.
    return "polygon";
}

// Drawn from the bottom up: slabs and roofs under zones, zones under walls, what stands in
// the rooms above them, openings on top of their walls.
int DrawingOrder (const EDB::GeneralElem& elem, EDB::PlanShape shape)
{
    // The class is tested before the shape because slabs, roofs and zones would otherwise be
    // ranked by their outline: a slab drawn as a polygon gets 0 here, not 2, and so stays beneath
    // the zones at 1.
    const Tavi::Guid& type = elem.GetClassGuid ();
    if (type == MirelElem::Slab::GetClassInfo ().GetClassGuid () || type == MirelElem::Roof::GetClassInfo ().GetClassGuid ())
        return 0;
    if (type == MirelElem::Room::GetClassInfo ().GetClassGuid ())
        return 1;
    switch (shape) {
        case EDB::PlanShape::Polygon:   return 2;
        case EDB::PlanShape::Line:      return 3;
        case EDB::PlanShape::Footprint: return 4;
        case EDB::PlanShape::Opening:   return 5;
    }
    return 2;
}

// What the plan is drawn from: elements of the floor plan with a place on it.
bool OnThePlan (const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    if (elem.GetPlanGeometry () == nullptr)
        return false;
    const Tavi::ConstRef<PRJ::ElemSet> set = project.FindElemSetOfElem (elem.GetId ());
    return set != nullptr && set->GetKind () == PRJ::ElemSetKind::FloorPlan;
}

// The element must have plan geometry, which Plan ensures by calling OnThePlan first. An opening
// has no outline of its own and is computed from its wall's geometry; if the wall is gone or lies
// on another story the result is empty, and Plan then leaves the opening out.
std::vector<EDB::PlanPoint> OutlineOf (const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    const EDB::PlanGeometry& plan = *elem.GetPlanGeometry ();
    if (plan.GetShape () != EDB::PlanShape::Opening)
        return plan.Outline ();
    const Tavi::ConstRef<EDB::GeneralElem> wall = project.FindElem (plan.GetWall ());
    if (wall == nullptr || wall->GetFloorIndex () != elem.GetFloorIndex ())
        return {};
    return plan.Outline (wall->GetPlanGeometry ());
}

// Keeps three decimals, which shortens the JSON: 1.23456 becomes 1234.56, rounds to 1235 and is
// sent as 1.235.
double Rounded (double v)
{
    return std::round (v * 1000.0) / 1000.0;
}

json StoryJson (const EDB::Floor& floor)
{
    return json { { "index", floor.index }, { "name", floor.name.ToUtf8 () } };
}

}  // namespace

PlanView::PlanView (const PRJ::Project& project, const CriteriaSetEditor::CriteriaList& list,
                    const CriteriaSetEditor::LiveMatchCounter& counter) :
    project (project),
    list (list),
    counter (counter)
{
}

// Chooses the story, then walks the elements once to gather the common bounds, this story's items
// and the number of matches among them, and finally sorts the items for drawing.
PlanAnswer PlanView::Plan (const std::string& storyText) const
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    if (floors.IsEmpty ())
        return Refused (404, "The project has no stories.");
    const EDB::Floor* story = floors.FindFloor (0);
    if (!storyText.empty ()) {
        Tavi::Int64 index = 0;
        // The range is checked before the cast to Int16, which would otherwise wrap: 70000 would
        // turn into 4464 and might name a different, existing story.
        if (!Tavi::ParseInteger (storyText, index) || index < INT16_MIN || index > INT16_MAX)
            return Refused (400, "'story' must be the number of a story: " + storyText.substr (0, 40));
        story = floors.FindFloor (Tavi::Int16 (index));
        if (story == nullptr)
            return Refused (404, "There is no story " + std::to_string (index) + ".");
    }
    // Only the default can still be null here, when no story has index 0; the first story is shown
    // instead. The list is known not to be empty from the check above.
    if (story == nullptr)
        story = &floors.GetFloors ().front ();

    json stories = json::array ();
    for (const EDB::Floor& floor : floors.GetFloors ())
        stories.push_back (StoryJson (floor));

    // Two states are kept apart: a null pointer means the counter has no results yet, while an
    // empty matched list means there are results but no expression to match against. The page gets
    // them as "ready" and "expression".
    const CriteriaSetEditor::ElementMatches* matches = counter.GetMatches ();
    const bool expression = matches != nullptr && !matches->matched.empty ();
    struct Drawn {
        int            order;
        std::size_t    sequence;
        json           item;
    };
    std::vector<Drawn> drawn;
    // The bounds start inverted, minimum at the largest double and maximum at its negative, so the
    // first point replaces all four. If no point comes, minX stays above maxX and "bounds" is left
    // out below.
    double minX = std::numeric_limits<double>::max (), minY = minX, maxX = -minX, maxY = -minX;
    std::size_t matching = 0;
    // Every story is framed alike, so that switching stories keeps the building in place.
    const auto each = [&] (auto&& fn) {
        if (matches != nullptr) {
            // The flags belong to the elements by position, so both must be read with the same
            // index. Testing expression first keeps matched[i] from being read when that list is
            // empty.
            for (std::size_t i = 0; i < matches->elements->elements.size (); ++i)
                fn (*matches->elements->elements[i], expression && matches->matched[i]);
        } else {
            project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) { fn (*elem, false); });
        }
    };
    each ([&] (const EDB::GeneralElem& elem, bool matched) {
        if (!OnThePlan (project, elem))
            return;
        const std::vector<EDB::PlanPoint> outline = OutlineOf (project, elem);
        if (outline.empty ())
            return;
        for (const EDB::PlanPoint& p : outline) {
            minX = std::min (minX, p.x), maxX = std::max (maxX, p.x);
            minY = std::min (minY, p.y), maxY = std::max (maxY, p.y);
        }
        // This test must stay below the bounds loop: elements of other stories widen the frame but
        // are neither listed nor counted.
        if (elem.GetFloorIndex () != story->index)
            return;
        json points = json::array ();
        for (const EDB::PlanPoint& p : outline)
            points.push_back ({ Rounded (p.x), Rounded (p.y) });
        const EDB::PlanShape shape = elem.GetPlanGeometry ()->GetShape ();
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem.GetClassGuid ());
        // "matches" is null, not false, while there are no results, so the page can tell an
        // unknown answer from a negative one. The total "matching" below follows the same rule.
        json item { { "id", elem.GetId ().ToString () },
                    { "type", TypeName (elem) },
                    { "class", info != nullptr ? info->GetName () : "" },
                    { "label", Label (elem) },
                    { "shape", ShapeName (shape) },
                    { "outline", std::move (points) },
                    { "matches", matches != nullptr ? json (matched) : json () } };
        matching += matched ? 1 : 0;
        drawn.push_back ({ DrawingOrder (elem, shape), drawn.size (), std::move (item) });
    });
    // A stable sort keeps elements of equal rank in the order they were enumerated, so overlapping
    // walls, for instance, do not swap places between two requests over the same elements.
    std::stable_sort (drawn.begin (), drawn.end (), [] (const Drawn& a, const Drawn& b) { return a.order < b.order; });
    json items = json::array ();
    for (Drawn& d : drawn)
        items.push_back (std::move (d.item));
    json body { { "story", StoryJson (*story) },
                { "stories", std::move (stories) },
                { "ready", matches != nullptr },
                { "expression", expression },
                { "elements", drawn.size () },
                { "matching", matches != nullptr ? json (matching) : json () },
                { "items", std::move (items) } };
    if (minX <= maxX)
        body["bounds"] = { { "minX", Rounded (minX) }, { "minY", Rounded (minY) }, { "maxX", Rounded (maxX) }, { "maxY", Rounded (maxY) } };
    return { 200, std::move (body) };
}

// Checks the id, then the element, then the counter, so a bad id gets its 4xx even while counting
// is still going on.
PlanAnswer PlanView::Why (const std::string& elementText) const
{
    if (elementText.empty ())
        return Refused (400, "'element' is missing: the id of the element to explain.");
    Tavi::Guid guid;
    if (!Tavi::Guid::TryParse (elementText, guid) || guid.IsNull ())
        return Refused (400, "'element' is not an element id: " + elementText.substr (0, 40));
    const Tavi::ConstRef<EDB::GeneralElem> elem = project.FindElem (Tavi::Id (guid));
    if (elem == nullptr)
        return Refused (404, "There is no element " + guid.ToString () + ".");
    const CriteriaSetEditor::ElementMatches* matches = counter.GetMatches ();
    if (matches == nullptr || matches->elements->settings == nullptr)
        return Refused (503, "The elements are still being counted; ask again.");

    // Using the settings that came with the counter's results keeps this explanation on the same
    // footing as the flags Plan sends.
    const CriteriaSetEditor::MatchAnswer answer = CriteriaSetEditor::ExplainMatch (list, EDB::ElemPartRef (elem), *matches->elements->settings);
    const std::string label = Label (*elem);
    json rows = json::array ();
    for (Tavi::USize i = 0; i < answer.rows.size (); ++i) {
        const CriteriaSetEditor::RowAnswer& row = answer.rows[i];
        std::string text = row.name.ToUtf8 ();
        for (const Tavi::UniString* part : { &row.operatorText, &row.rowValue })
            if (!part->IsEmpty ())
                text += " " + part->ToUtf8 ();
        // The composite index is sent counting from one, so composite 0 appears as 1. Operator and
        // value are joined to the row's name only when they are not empty.
        rows.push_back ({ { "composite", row.composite + 1 },
                          { "row", text },
                          { "matched", row.matched },
                          { "answer", CriteriaSetEditor::GetRowAnswerText (answer, i).ToUtf8 () } });
    }
    std::string summary;
    // Completeness is tested first, since matched means nothing to the user without an expression;
    // "matches" below combines the two in the same way. With a shortest change of one entry the
    // text says "Changing 1 row", with three "Changing 3 rows".
    if (!answer.complete)
        summary = label + " does not match: the criteria do not make an expression yet.";
    else if (answer.matched)
        summary = label + " matches the criteria.";
    else if (answer.canBeMadeToMatch)
        summary = label + " does not match. Changing " + std::to_string (answer.shortestChange.size ()) +
                  (answer.shortestChange.size () == 1 ? " row" : " rows") + " would let it match.";
    else
        summary = label + " does not match, and no change of the rows lets it match.";
    return { 200, json { { "id", elem->GetId ().ToString () },
                         { "label", label },
                         { "matches", answer.complete && answer.matched },
                         { "summary", summary },
                         { "rows", std::move (rows) } } };
}

namespace {

// Answers depend on the current criteria and project, so no-store keeps the browser from showing
// an earlier one again.
void Send (httplib::Response& response, const PlanAnswer& answer)
{
    response.status = answer.status;
    response.set_header ("Cache-Control", "no-store");
    response.set_content (answer.body.dump (), "application/json");
}

// The one value of a query parameter; a parameter given twice is refused.
bool Parameter (const httplib::Request& request, const char* name, std::string& value, httplib::Response& response)
{
    // On false the refusal has already been written to the response, and the handler must return
    // without calling ask. A missing parameter yields an empty value, which Plan takes as the
    // default story and Why refuses.
    const std::size_t count = request.get_param_value_count (name);
    if (count > 1) {
        Send (response, Refused (400, std::string ("'") + name + "' is given more than once."));
        return false;
    }
    value = count == 1 ? request.get_param_value (name) : "";
    return true;
}

}  // namespace

void RegisterPlanRoutes (httplib::Server& http, std::function<PlanAnswer (PlanQuestion)> ask)
{
    // The handlers outlive this call, so they hold their own copy of ask; the question likewise
    // copies the parameter text instead of referring to the handler's local. A null view is
    // answered here with 409, before any PlanView method is called.
    http.Get ("/api/plan", [ask] (const httplib::Request& request, httplib::Response& response) {
        std::string story;
        if (!Parameter (request, "story", story, response))
            return;
        Send (response, ask ([story] (const PlanView* view) {
                  return view != nullptr ? view->Plan (story) : Refused (409, "This page has no criteria list to match.");
              }));
    });
    http.Get ("/api/plan/why", [ask] (const httplib::Request& request, httplib::Response& response) {
        std::string element;
        if (!Parameter (request, "element", element, response))
            return;
        Send (response, ask ([element] (const PlanView* view) {
                  return view != nullptr ? view->Why (element) : Refused (409, "This page has no criteria list to match.");
              }));
    });
}

}  // namespace SampleHost
