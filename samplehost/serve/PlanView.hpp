#pragma once
// The plan in the palette: the elements of one story of the project's floor plan with their
// outlines, which of them the list's expression admits (the live counter's own results, so
// that the plan and the counts always agree), and why an element does not match.
//
//     GET /api/plan?story=N          the story's plan (the ground floor when N is left out)
//     GET /api/plan/why?element=ID   the answer for one element, row by row
//
// Both are answered on the palette's user-interface thread; a refused request (a story or
// element that is not there, a malformed number or id) gets 4xx and changes nothing.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/Project.hpp"

namespace httplib {
class Server;
}
namespace CriteriaSetEditor {
class CriteriaList;
class LiveMatchCounter;
}  // namespace CriteriaSetEditor

namespace SampleHost {

struct PlanAnswer {
    int            status = 200;
    nlohmann::json body;
};

class PlanView {
public:
    // All three must outlive the view.
    PlanView (const PRJ::Project& project, const CriteriaSetEditor::CriteriaList& list, const CriteriaSetEditor::LiveMatchCounter& counter);

    // The story's number as the request gives it; empty for the default story.
    PlanAnswer Plan (const std::string& story) const;
    // The element's id ("{...}").
    PlanAnswer Why (const std::string& element) const;

private:
    const PRJ::Project&                        project;
    const CriteriaSetEditor::CriteriaList&     list;
    const CriteriaSetEditor::LiveMatchCounter& counter;
};

// A question to the plan; the server runs it on its user-interface thread with the page's
// plan view (null when the page has no criteria list).
using PlanQuestion = std::function<PlanAnswer (const PlanView*)>;

// The plan's routes; the page's server serves plan.js and plan.css with the page's files.
void RegisterPlanRoutes (httplib::Server& http, std::function<PlanAnswer (PlanQuestion)> ask);

}  // namespace SampleHost
