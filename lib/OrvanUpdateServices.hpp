#pragma once
// The host's tool registry, which the filter engine uses to bring the element type criteria
// of an expression that was read up to date.
#include "engine/IOServices.hpp"

namespace CriteriaSetEditor {
class ICriteriaSetEditorEnvironment;
}

namespace FindAndSelect {

class OrvanUpdateServices : public MirelEF::IUpdateServices {
public:
    explicit OrvanUpdateServices (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment);
    OrvanUpdateServices (const OrvanUpdateServices&) = default;
    ~OrvanUpdateServices () override;

    const MirelElem::IToolRegistry& GetToolRegistry () const override { return toolRegistry; }

private:
    const MirelElem::IToolRegistry& toolRegistry;
};

}  // namespace FindAndSelect
