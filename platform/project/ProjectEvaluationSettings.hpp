#pragma once
// Evaluation settings over a project: the environment type, the tool registry, the
// project's property definitions, attribute set and stories for computing property values,
// and where elements come from (hotlinked modules, X-refs).
#include "engine/EngineAttributes.hpp"
#include "engine/Evaluation.hpp"
#include "project/Project.hpp"

namespace PRJ {

// Where an element of the project comes from. An element placed with a module that sits
// inside another module belongs to the outermost one, the module placed in the project.
class ProjectElemReferenceInfo : public MirelEF::IElemReferenceInfo {
public:
    explicit ProjectElemReferenceInfo (const Project& project) : project (project) {}

    MirelEF::HotlinkedModuleInfo GetHotlinkedModule (const EDB::GeneralElem& elem) const override;
    // The X-ref's identity is the object GUID of its source reference.
    MirelEF::XRefInfo GetXRef (const EDB::GeneralElem& elem) const override;

private:
    const Project& project;
};

class ProjectEvaluationSettings : public MirelEF::IEvaluationSettings, public MirelEF::IElemReferenceInfoProvider {
public:
    // The project and the registry must outlive the settings.
    ProjectEvaluationSettings (const Project& project, MirelEF::CriteriaEnvironmentType type, const MirelElem::IToolRegistry* toolRegistry)
        : project (project), type (type), toolRegistry (toolRegistry), referenceInfo (project) {}

    MirelEF::CriteriaEnvironmentType GetEnvironmentType () const override { return type; }
    const MirelElem::IToolRegistry* GetToolRegistry () const override { return toolRegistry; }
    MirelEF::PropertyEvaluationEnvironment GetPropertyEvaluationEnvironment () const override;
    const MirelEF::IElemReferenceInfo* GetElemReferenceInfo () const override { return &referenceInfo; }

    const Project& GetProject () const { return project; }

private:
    const Project&                   project;
    MirelEF::CriteriaEnvironmentType type;
    const MirelElem::IToolRegistry*  toolRegistry;
    ProjectElemReferenceInfo         referenceInfo;
};

}  // namespace PRJ
