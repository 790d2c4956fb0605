/*
 * Supplies the do-nothing variants of the criteria set part's three host-specific helpers. The
 * Plexa handler ignores every notification and denies every right, the executor calls each command
 * directly, and the refresher does nothing. The part can therefore call its helpers without asking
 * which host it runs in.
 */
#include "UI/TabPage/CriteriaSetTabPagePartStrategies.hpp"

namespace CriteriaSetEditor {

// Defined out of line, which gives each interface one source file where compilers with a
// key-function rule place its virtual table.
CriteriaSetTabPagePartPlexaHandler::~CriteriaSetTabPagePartPlexaHandler () = default;
CriteriaSetTabPagePartCommandExecutor::~CriteriaSetTabPagePartCommandExecutor () = default;
CriteriaSetTabPagePartFindAndSelectPaletteRefresher::~CriteriaSetTabPagePartFindAndSelectPaletteRefresher () = default;

void BasicCriteriaSetTabPagePartPlexaHandler::Initialize (CriteriaSetTabPagePart&) {}
void BasicCriteriaSetTabPagePartPlexaHandler::Terminate () {}
void BasicCriteriaSetTabPagePartPlexaHandler::FillMoreOptionsPopup () {}
void BasicCriteriaSetTabPagePartPlexaHandler::SetMoreOptionsPopupStatus (Tavi::UInt32, CriteriaEditCommands) {}
bool BasicCriteriaSetTabPagePartPlexaHandler::HasCreateRight () const { return false; }
// With false, StoreExpression, RenameExpression and DeleteExpression refuse shared sets that this
// client did not create.
bool BasicCriteriaSetTabPagePartPlexaHandler::HasDeleteModifyRight () const { return false; }
// MoveExpression asks this for both directions, so false refuses a move even for a private set.
bool BasicCriteriaSetTabPagePartPlexaHandler::IsPublicContainerEditable () const { return false; }
void BasicCriteriaSetTabPagePartPlexaHandler::RequestPublicContainer () {}
void BasicCriteriaSetTabPagePartPlexaHandler::ReservePublicContainer () {}
bool BasicCriteriaSetTabPagePartPlexaHandler::ReleasePublicContainer (bool, const Tavi::UniString&) { return false; }
void BasicCriteriaSetTabPagePartPlexaHandler::ReleasePublicContainerAndNotifyMembers () {}
void BasicCriteriaSetTabPagePartPlexaHandler::FillCriteriaSetPopupPlexa (IPopupLoader&, bool, const Tavi::UniString&,
                                                                         MirelEF::CriteriaEnvironmentType,
                                                                         const Tavi::Array<Tavi::ConstRef<FindAndSelect::NamedExpression>>&)
{
}

// The command's result is passed on unchanged, since the caller uses it to decide whether to
// restore its state.
int BasicCriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorStoreExpressionCommand (const Command& command) { return command (); }
int BasicCriteriaSetTabPagePartCommandExecutor::ExecuteRenameFindAndSelectCriteriaExpressionCommand (const Command& command) { return command (); }
int BasicCriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorDeleteExpressionCommand (const Command& command) { return command (); }
int BasicCriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorMoveExpressionCommand (const Command& command) { return command (); }
int BasicCriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorImportExpressionCommand (const Command& command) { return command (); }

void BasicCriteriaSetTabPagePartFindAndSelectPaletteRefresher::OnReloadList () {}

}  // namespace CriteriaSetEditor
