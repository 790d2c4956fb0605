#pragma once
// Evaluation settings over a project: the environment type, the tool registry, and the
// project's property definitions, attribute set and stories for computing property values.
#include "engine/Evaluation.hpp"
#include "project/Project.hpp"

namespace PRJ {

class ProjectEvaluationSettings : public MirelEF::IEvaluationSettings {
public:
    // The project and the registry must outlive the settings.
    ProjectEvaluationSettings (const Project& project, MirelEF::CriteriaEnvironmentType type, const MirelElem::IToolRegistry* toolRegistry)
        : project (project), type (type), toolRegistry (toolRegistry) {}

    MirelEF::CriteriaEnvironmentType GetEnvironmentType () const override { return type; }
    const MirelElem::IToolRegistry* GetToolRegistry () const override { return toolRegistry; }
    MirelEF::PropertyEvaluationEnvironment GetPropertyEvaluationEnvironment () const override;

    const Project& GetProject () const { return project; }

private:
    const Project&                   project;
    MirelEF::CriteriaEnvironmentType type;
    const MirelElem::IToolRegistry*  toolRegistry;
};

}  // namespace PRJ
