/*
 * Answers an evaluation's questions about one element by looking up its id in the project on each
 * call, so the answers follow later changes to the project. An element with no module or no X-ref
 * gets a default-constructed result.
 */
#include "project/ProjectEvaluationSettings.hpp"

namespace PRJ {

MirelEF::HotlinkedModuleInfo ProjectElemReferenceInfo::GetHotlinkedModule (const EDB::GeneralElem& elem) const
{
    Tavi::ConstRef<HotlinkGroup> group = project.GetElemHotlinkGroup (elem.GetId ());
    if (group == nullptr)
        return {};
    // Groups are checked on entry to name known parents, so the walk ends at a root.
    while (!group->IsRootGroup ())
        group = group->GetParentGroup ();
    // For module B placed inside module A, the walk ends at A's group, so floor and name are A's.
    const Tavi::ConstRef<HotlinkNode>& node = group->GetHotlinkNode ();
    return { true, node->GetFloor (), node->GetName () };
}

MirelEF::XRefInfo ProjectElemReferenceInfo::GetXRef (const EDB::GeneralElem& elem) const
{
    const Tavi::Guid source = project.GetElemXRefSource (elem.GetId ());
    if (source.IsNull ())
        return {};
    const Tavi::Ref<SourceNode> node = project.GetProjectData ().GetSourceReferenceRoot ().FindNode (source);
    if (node == nullptr || node->GetSourceReference () == nullptr)
        return {};
    return { node->GetSourceReference ()->GetObjectGuid () };
}

MirelEF::PropertyEvaluationEnvironment ProjectEvaluationSettings::GetPropertyEvaluationEnvironment () const
{
    // The result points into the project, so it must not be used after the project is gone.
    return { &project.GetPropertyDefinitions (), &project.GetAttributeSet (), &project.GetFloorStructure () };
}

}  // namespace PRJ
