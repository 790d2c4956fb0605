#pragma once
// The three host-specific concerns of the criteria set part: the Plexa (shared team
// project) handler, the executor of the part's modifying commands and the find-and-select
// palette refresher. The environment creates one of each for every part; the Basic...
// classes are what a host hands back when it has nothing special to do.
#include <functional>

#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "base/Types.hpp"
#include "base/UniString.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace FindAndSelect {
class NamedExpression;
}

namespace CriteriaSetEditor {

class CriteriaSetTabPagePart;
class IPopupLoader;

// Command numbers of the more-options menu of the criteria set part (entry data).
enum CriteriaEditCommands : Tavi::UInt32 {
    StoreCommand = 1,
    RenameCommand = 2,
    DeleteCommand = 3,
    ExportCommand = 4,
    MoveCommand = 5,
    RequestPublicContainerCommand = 6,
    ReservePublicContainerCommand = 7,
    ReleasePublicContainerCommand = 8,
    ReleaseAndNotifyPublicContainerCommand = 9,
    ImportCommand = 10
};

class CriteriaSetTabPagePartPlexaHandler {
public:
    virtual ~CriteriaSetTabPagePartPlexaHandler ();

    // Once, at the end of the part's construction; the part outlives the handler's use of it.
    virtual void Initialize (CriteriaSetTabPagePart& part) = 0;
    // From the part's destructor.
    virtual void Terminate () = 0;
    // May append entries (commands 5 to 9) to the part's more-options menu.
    virtual void FillMoreOptionsPopup () = 0;
    // Decides the state of the menu entry of a command 6 to 9.
    virtual void SetMoreOptionsPopupStatus (Tavi::UInt32 entryIndex, CriteriaEditCommands command) = 0;
    // Right to store new sets into the shared container.
    virtual bool HasCreateRight () const = 0;
    // The edit permission: rename, delete and move sets of the shared container.
    virtual bool HasDeleteModifyRight () const = 0;
    // The move permission, asked in addition to the edit permission before a move.
    virtual bool IsPublicContainerEditable () const = 0;
    // Menu command 6.
    virtual void RequestPublicContainer () = 0;
    // Menu command 7.
    virtual void ReservePublicContainer () = 0;
    // Menu command 8 calls it with true and an empty comment.
    virtual bool ReleasePublicContainer (bool keepChanges, const Tavi::UniString& comment) = 0;
    // Menu command 9.
    virtual void ReleasePublicContainerAndNotifyMembers () = 0;
    // May add the shared sets to the criteria set pop-up: a separator when something is
    // listed already, a header with the text, then " " + name with a heap copy of the set's
    // id as value.
    virtual void FillCriteriaSetPopupPlexa (IPopupLoader& loader, bool somethingListed, const Tavi::UniString& headerText,
                                            MirelEF::CriteriaEnvironmentType environmentType,
                                            const Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>>& sharedSets) = 0;
};

class CriteriaSetTabPagePartCommandExecutor {
public:
    using Command = std::function<int ()>;

    virtual ~CriteriaSetTabPagePartCommandExecutor ();

    // Each runs the command exactly once and returns its result.
    virtual int ExecuteCriteriaSetEditorStoreExpressionCommand (const Command& command) = 0;
    virtual int ExecuteRenameFindAndSelectCriteriaExpressionCommand (const Command& command) = 0;
    virtual int ExecuteCriteriaSetEditorDeleteExpressionCommand (const Command& command) = 0;
    virtual int ExecuteCriteriaSetEditorMoveExpressionCommand (const Command& command) = 0;
    virtual int ExecuteCriteriaSetEditorImportExpressionCommand (const Command& command) = 0;
};

class CriteriaSetTabPagePartFindAndSelectPaletteRefresher {
public:
    virtual ~CriteriaSetTabPagePartFindAndSelectPaletteRefresher ();
    // After every reload of the part's list.
    virtual void OnReloadList () = 0;
};

// No shared sets, no Plexa entries, no rights: sets of the shared container can then be
// renamed, deleted or moved only when this client created them.
class BasicCriteriaSetTabPagePartPlexaHandler : public CriteriaSetTabPagePartPlexaHandler {
public:
    void Initialize (CriteriaSetTabPagePart& part) override;
    void Terminate () override;
    void FillMoreOptionsPopup () override;
    void SetMoreOptionsPopupStatus (Tavi::UInt32 entryIndex, CriteriaEditCommands command) override;
    bool HasCreateRight () const override;
    bool HasDeleteModifyRight () const override;
    bool IsPublicContainerEditable () const override;
    void RequestPublicContainer () override;
    void ReservePublicContainer () override;
    bool ReleasePublicContainer (bool keepChanges, const Tavi::UniString& comment) override;
    void ReleasePublicContainerAndNotifyMembers () override;
    void FillCriteriaSetPopupPlexa (IPopupLoader& loader, bool somethingListed, const Tavi::UniString& headerText,
                                    MirelEF::CriteriaEnvironmentType environmentType,
                                    const Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>>& sharedSets) override;
};

// Runs every command as it comes.
class BasicCriteriaSetTabPagePartCommandExecutor : public CriteriaSetTabPagePartCommandExecutor {
public:
    int ExecuteCriteriaSetEditorStoreExpressionCommand (const Command& command) override;
    int ExecuteRenameFindAndSelectCriteriaExpressionCommand (const Command& command) override;
    int ExecuteCriteriaSetEditorDeleteExpressionCommand (const Command& command) override;
    int ExecuteCriteriaSetEditorMoveExpressionCommand (const Command& command) override;
    int ExecuteCriteriaSetEditorImportExpressionCommand (const Command& command) override;
};

class BasicCriteriaSetTabPagePartFindAndSelectPaletteRefresher : public CriteriaSetTabPagePartFindAndSelectPaletteRefresher {
public:
    void OnReloadList () override;
};

}  // namespace CriteriaSetEditor
