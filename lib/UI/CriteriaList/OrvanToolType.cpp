#include "UI/CriteriaList/OrvanToolType.hpp"

namespace CriteriaSetEditor {

OrvanToolType::OrvanToolType (MirelElem::CompositeElemTypes compositeKind)
    : MirelElem::ToolType (MirelElem::InvalidElemType, compositeKind, Tavi::NullGuid)
{
}

OrvanToolType::OrvanToolType (const MirelEF::CritToolType& tool, const MirelElem::IToolRegistry& registry)
    : MirelElem::ToolType (MirelElem::ToolType::Composite (MirelElem::AllElemTypes))
{
    if (tool.IsEmpty ())
        return;
    SetElemType (tool.GetElemType ());
    SetCompositeKind (MirelElem::SingleToolType);
    SetUniqueId (tool.GetCreatorUnID ().IsNull () ? registry.CreateToolTypeByElemType (tool.GetElemType ()).GetUniqueId ()
                                                  : tool.GetCreatorUnID ());
}

OrvanToolType OrvanToolType::CreateCritToolTypeByTool (const MirelElem::Tool& tool, const MirelElem::IToolRegistry& registry)
{
    return OrvanToolType (registry.CreateToolType (tool));
}

MirelEF::CritToolType OrvanToolType::ToCritToolType () const
{
    if (IsComposite ())
        return MirelEF::CritToolType ();
    return MirelEF::CritToolType (GetElemType (), GetUniqueId ());
}

}  // namespace CriteriaSetEditor
