#pragma once
// The project data: what a project keeps beside its model. Stored criteria sets, source
// references, classification, the library and the team-project client state.
#include "base/Ref.hpp"
#include "engine/NamedExpression.hpp"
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

    // The stored criteria sets: the private container (false) is per user, so its sets
    // carry their owner's id; the shared container (true) of the team project is not. Each
    // has its own id space.
    Tavi::Ref<FindAndSelect::NamedExpressionContainer>      GetNamedExpressionContainer (bool shared) { return shared ? sharedContainer : privateContainer; }
    Tavi::ConstRef<FindAndSelect::NamedExpressionContainer> GetNamedExpressionContainer (bool shared) const
    {
        return shared ? sharedContainer : privateContainer;
    }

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
    Tavi::Ref<FindAndSelect::NamedExpressionContainer> privateContainer;
    Tavi::Ref<FindAndSelect::NamedExpressionContainer> sharedContainer;
    SourceReferenceRoot     sourceReferences;
    ClassificationContainer classification;
    LibrarySet              librarySet;
    LibPartHandlerRegistry  handlerRegistry;
    TeamProjectState        teamProject;
};

}  // namespace PRJ
