/*
 * Answers questions about criteria sets by name and id, and finds the containers that hold them.
 * Default sets come from ContainerUtils, stored sets from the project the environment supplies.
 * Comparisons with the custom entry and the default sets share IsSameCriteriaSetName, so changing
 * that rule changes both. Reading and modifying take separate paths, because the project must
 * first grant a modification.
 */
#include "UI/TabPage/CriteriaSetNames.hpp"

#include "ContainerUtils.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

CriteriaSetNameProblem CheckCriteriaSetName (const Tavi::UniString& trimmedName)
{
    if (trimmedName.IsEmpty ())
        return CriteriaSetNameProblem::Empty;
    // Counts code points, not bytes: 255 letters of two UTF-8 bytes each pass although they take
    // 510 bytes, while 256 plain letters fail. An overlong name with a tab in it reports TooLong,
    // as this test comes first.
    if (trimmedName.GetCodePointCount () > MaxCriteriaSetNameLength)
        return CriteriaSetNameProblem::TooLong;
    // The cast matters where char is signed: the bytes of "é", 0xC3 and 0xA9, would be negative
    // and count as below 0x20. As 195 and 169 they pass, while a tab, 0x09, is caught.
    for (const char c : trimmedName.ToUtf8 ())
        if ((unsigned char) c < 0x20 || c == 0x7F)
            return CriteriaSetNameProblem::ControlCharacter;
    return CriteriaSetNameProblem::None;
}

bool IsSameCriteriaSetName (const Tavi::UniString& a, const Tavi::UniString& b)
{
    return a.IsEqual (b, Tavi::CaseSensitivity::CaseInsensitive);
}

bool IsCustomEntryName (const Tavi::UniString& name)
{
    return IsSameCriteriaSetName (name, MirelElemFilterUI::GetResourceString (5210, 1));
}

Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> GetDefaultCriteriaSets (const ICriteriaSetEditorEnvironment& environment)
{
    Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>> sets;
    // Each Ref becomes a ConstRef, so callers share the sets but get read-only access; the order
    // is kept.
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : FindAndSelect::ContainerUtils::GetDefaultExpressions (environment))
        sets.Push (set);
    return sets;
}

bool IsDefaultCriteriaSet (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id)
{
    return FindAndSelect::ContainerUtils::IsDefaultExpression (environment, id);
}

bool IsDefaultCriteriaSetName (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
{
    for (const Tavi::ConstRef<FindAndSelect::NamedExpression>& set : GetDefaultCriteriaSets (environment))
        if (IsSameCriteriaSetName (set->GetName (), name))
            return true;
    return false;
}

Tavi::ConstRef<FindAndSelect::NamedExpression> FindDefaultCriteriaSet (const ICriteriaSetEditorEnvironment& environment, const Tavi::Id& id)
{
    return FindAndSelect::ContainerUtils::GetDefaultExpression (environment, id);
}

Tavi::Id GetAllElementsCriteriaSetId (const ICriteriaSetEditorEnvironment& environment)
{
    return FindAndSelect::ContainerUtils::GetAllElementExpressionId (environment);
}

Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> GetCriteriaSetContainer (const ICriteriaSetEditorEnvironment& environment, bool shared)
{
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    if (project == nullptr)
        return nullptr;
    return project->GetProjectData ().GetNamedExpressionContainer (shared);
}

Tavi::Ref<FindAndSelect::NamedExpressionContainer> GetCriteriaSetContainerForModification (const ICriteriaSetEditorEnvironment& environment,
                                                                                          bool shared)
{
    Tavi::Ref<PRJ::Project> project;
    environment.GetProjectForModification (project);
    // The null test must come first, since the request is made on the project. Null therefore
    // means either no project or a refused modification, and callers have to check for it before
    // changing anything.
    if (project == nullptr || project->RequestModification () != Tavi::NoError)
        return nullptr;
    return project->GetProjectData ().GetNamedExpressionContainer (shared);
}

bool ContainsCriteriaSetName (const FindAndSelect::NamedExpressionContainer& container, const Tavi::UniString& name, const Tavi::Id& owner)
{
    return container.Contains (name, owner, true);
}

}  // namespace CriteriaSetEditor
