#include "CriteriaSetEditorEnvironment.hpp"

namespace CriteriaSetEditor {

ICriteriaSetEditorEnvironment::~ICriteriaSetEditorEnvironment () = default;

}  // namespace CriteriaSetEditor
