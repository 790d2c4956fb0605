#pragma once
// The project data: what a project keeps beside its model. Stored criteria sets, source
// references, classification, the library and the team-project client state.
#include "project/Classification.hpp"
#include "project/LibraryParts.hpp"
#include "project/SourceReferences.hpp"
#include "project/TeamProject.hpp"

namespace PRJ {

class ProjectData {
public:
    ProjectData ();
    ~ProjectData ();
    ProjectData (const ProjectData&) = delete;
    ProjectData& operator= (const ProjectData&) = delete;

    SourceReferenceRoot&       GetSourceReferenceRoot () { return sourceReferences; }
    const SourceReferenceRoot& GetSourceReferenceRoot () const { return sourceReferences; }

    // The project's own systems merged with those that hotlinked modules bring; the sample
    // host keeps them in one container.
    ClassificationContainer&       GetClassificationContainer () { return classification; }
    const ClassificationContainer& GetMergedClassificationContainer () const { return classification; }

    LibrarySet&                   GetDefaultLibrarySet () { return librarySet; }
    const LibrarySet&             GetDefaultLibrarySet () const { return librarySet; }
    LibPartHandlerRegistry&       GetLibPartHandlerRegistry () { return handlerRegistry; }
    const LibPartHandlerRegistry& GetLibPartHandlerRegistry () const { return handlerRegistry; }

    TeamProjectState&       GetTeamProjectState () { return teamProject; }
    const TeamProjectState& GetTeamProjectState () const { return teamProject; }

private:
    SourceReferenceRoot     sourceReferences;
    ClassificationContainer classification;
    LibrarySet              librarySet;
    LibPartHandlerRegistry  handlerRegistry;
    TeamProjectState        teamProject;
};

}  // namespace PRJ
