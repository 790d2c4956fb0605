/*
 * Supplies the one default the host interface carries: which elements live match counts run over,
 * and the settings to evaluate them with. A host that overrides it replaces both.
 */
#include "CriteriaSetEditorEnvironment.hpp"

#include "UI/Insight/ElementsToCount.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

ICriteriaSetEditorEnvironment::~ICriteriaSetEditorEnvironment () = default;

ElementsToCount& ICriteriaSetEditorEnvironment::GetElementsToCount (ElementsToCount& result,
                                                                   MirelEF::CriteriaEnvironmentType environmentType) const
{
    // Both fields are reset first because the caller's storage may still hold an earlier result.
    result.elements.clear ();
    result.settings.reset ();
    Tavi::ConstRef<PRJ::Project> project;
    GetModelProject (project);
    if (project == nullptr)
        return result;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) { result.elements.push_back (elem); });
    if (result.elements.empty ())
        return result;
    CreateEvaluationSettings (result.settings, project->FindElemForModification (result.elements.front ()->GetId ()), environmentType);
    // Without settings the elements are dropped, so callers get both or neither.
    if (result.settings == nullptr)
        result.elements.clear ();
    return result;
}

}  // namespace CriteriaSetEditor
