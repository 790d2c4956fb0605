#pragma once
// The sample host's handler of the shared (team project) criteria sets: it lists the shared
// sets, adds the move and the reserve and release commands to the criteria set part's menu,
// and answers the rights from the team-project state of the project: a user with the store
// permission may reserve the free shared container; while it is reserved by the user, its
// sets may be given a new name, deleted and moved.
#include "UI/TabPage/CriteriaSetTabPagePartStrategies.hpp"
#include "project/Project.hpp"

namespace SampleHost {

class SampleTeamProjectHandler : public CriteriaSetEditor::CriteriaSetTabPagePartPlexaHandler {
public:
    explicit SampleTeamProjectHandler (Tavi::Ref<PRJ::Project> project) : project (std::move (project)) {}

    void Initialize (CriteriaSetEditor::CriteriaSetTabPagePart& part) override;
    void Terminate () override;
    void FillMoreOptionsPopup () override;
    void SetMoreOptionsPopupStatus (Tavi::UInt32 entryIndex, CriteriaSetEditor::CriteriaEditCommands command) override;
    bool HasCreateRight () const override;
    bool HasDeleteModifyRight () const override;
    bool IsPublicContainerEditable () const override;
    void RequestPublicContainer () override;
    void ReservePublicContainer () override;
    bool ReleasePublicContainer (bool keepChanges, const Tavi::UniString& comment) override;
    void ReleasePublicContainerAndNotifyMembers () override;
    void FillCriteriaSetPopupPlexa (CriteriaSetEditor::IPopupLoader& loader, bool somethingListed, const Tavi::UniString& headerText,
                                    MirelEF::CriteriaEnvironmentType environmentType,
                                    const Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>>& sharedSets) override;

private:
    PRJ::TeamProjectState& GetState () const { return project->GetProjectData ().GetTeamProjectState (); }

    Tavi::Ref<PRJ::Project>                   project;
    CriteriaSetEditor::CriteriaSetTabPagePart* part = nullptr;
};

}  // namespace SampleHost
