/*
 * Keeps a reference to the environment's tool registry, so the registry must outlive this object
 * and its copies.
 */
#include "OrvanUpdateServices.hpp"

#include "CriteriaSetEditorEnvironment.hpp"

namespace FindAndSelect {

OrvanUpdateServices::OrvanUpdateServices (const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
    : toolRegistry (environment.GetToolRegistry ())
{
}

OrvanUpdateServices::~OrvanUpdateServices () = default;

}  // namespace FindAndSelect
