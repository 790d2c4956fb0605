#include "project/ProjectEvaluationSettings.hpp"

namespace PRJ {

MirelEF::PropertyEvaluationEnvironment ProjectEvaluationSettings::GetPropertyEvaluationEnvironment () const
{
    return { &project.GetPropertyDefinitions (), &project.GetAttributeSet (), &project.GetFloorStructure () };
}

}  // namespace PRJ
