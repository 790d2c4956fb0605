#pragma once
// The library's tool description: a host ToolType built from a composite choice, from a
// tool, or from an engine criterion's tool through the tool registry.
#include "engine/ElemTypeCriteria.hpp"
#include "model/ToolRegistry.hpp"

namespace CriteriaSetEditor {

class OrvanToolType : public MirelElem::ToolType {
public:
    explicit OrvanToolType (MirelElem::CompositeElemTypes compositeKind);
    // An empty criterion tool is the all-types choice; otherwise a single tool with the
    // criterion's element type and creator (the registry's unique id when it has none).
    OrvanToolType (const MirelEF::CritToolType& tool, const MirelElem::IToolRegistry& registry);
    OrvanToolType (const MirelElem::ToolType& tool) : MirelElem::ToolType (tool) {}

    static OrvanToolType CreateCritToolTypeByTool (const MirelElem::Tool& tool, const MirelElem::IToolRegistry& registry);
    // The engine's description of this tool: empty for composite choices.
    MirelEF::CritToolType ToCritToolType () const;
};

}  // namespace CriteriaSetEditor
