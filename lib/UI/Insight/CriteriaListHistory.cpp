/*
 * Keeps three things in step: a snapshot of the list as last recorded, a deque of older snapshots
 * and a deque of undone ones. A watcher marks changes, the idle task turns a mark into a
 * Checkpoint, and Checkpoint compares fingerprints to decide whether a step is due. Undo and Redo
 * call Checkpoint first and then shift one snapshot between the deques through Move. While Move
 * rebuilds the list, the restoring flag keeps the resulting events from being recorded as edits.
 */
#include "UI/Insight/CriteriaListHistory.hpp"

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Insight/ListSnapshot.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace CriteriaSetEditor {

// A limit of 0 becomes 1, so trimming after a push still leaves the newest step.
CriteriaListHistory::CriteriaListHistory (CriteriaList& list, Tavi::USize limit)
    : list (list), limit (limit > 0 ? limit : 1), watcher (list)
{
    list.Attach (*this);
    DG::Panel& panel = list.GetPanel ();
    panel.Attach (*this);
    undoKey = panel.RegisterHotKey ('Z', DG::Key::Command);
    redoKey = panel.RegisterHotKey ('Y', DG::Key::Command);
    redoShiftKey = panel.RegisterHotKey ('Z', DG::Key::Modifier (DG::Key::Command | DG::Key::Shift));
    ConnectToEdits ([] (auto& edit, auto& observer) { edit.Attach (observer); });
    // The watcher starts marked, so the first idle round records the starting state. The task
    // captures this and has to be removed before the object goes.
    idleTask = DG::EventLoop::Get ().AddIdleTask ([this] {
        if (watcher.TakeChanged ())
            Checkpoint ();
        return true;
    });
}

// The idle task goes first, so no Checkpoint can run on a half-detached history. The list, its
// panel and its edits must still exist here, and the watcher member detaches from them after this
// body.
CriteriaListHistory::~CriteriaListHistory ()
{
    DG::EventLoop::Get ().RemoveIdleTask (idleTask);
    ConnectToEdits ([] (auto& edit, auto& observer) { edit.Detach (observer); });
    DG::Panel& panel = list.GetPanel ();
    for (const Tavi::Int16 key : { undoKey, redoKey, redoShiftKey })
        panel.UnregisterHotKey (key);
    panel.Detach (*this);
    list.Detach (*this);
}

// The edits a value is typed into, each with the observer role it is heard in.
template <typename Connect>
void CriteriaListHistory::ConnectToEdits (Connect connect)
{
    for (DG::Item* item : list.GetOnTabItems ().GetAll ()) {
        if (auto* text = dynamic_cast<DG::TextEdit*> (item))
            connect (*text, static_cast<DG::TextEditBaseObserver&> (*this));
        else if (auto* integer = dynamic_cast<DG::IntEdit*> (item))
            connect (*integer, static_cast<DG::IntEditObserver&> (*this));
        else if (auto* positive = dynamic_cast<DG::PosIntEdit*> (item))
            connect (*positive, static_cast<DG::PosIntEditObserver&> (*this));
        else if (auto* real = dynamic_cast<DG::RealEdit*> (item))
            connect (*real, static_cast<DG::RealEditObserver&> (*this));
    }
}

// Remembers the edit typed into since the last checkpoint. A second, different edit sets
// otherEdit, and Checkpoint then treats the change as belonging to no single edit, so it cannot
// join the step before.
void CriteriaListHistory::Typed (const DG::Item* edit)
{
    if (restoring)
        return;
    if (typedEdit != nullptr && typedEdit != edit)
        otherEdit = true;
    typedEdit = edit;
}

void CriteriaListHistory::TextEditChanged (const DG::TextEditChangeEvent& ev) { Typed (ev.GetSource ()); }
void CriteriaListHistory::IntEditChanged (const DG::IntEditChangeEvent& ev) { Typed (ev.GetSource ()); }
void CriteriaListHistory::PosIntEditChanged (const DG::PosIntEditChangeEvent& ev) { Typed (ev.GetSource ()); }
void CriteriaListHistory::RealEditChanged (const DG::RealEditChangeEvent& ev) { Typed (ev.GetSource ()); }

void CriteriaListHistory::Checkpoint ()
{
    if (restoring)
        return;
    const DG::Item* edit = otherEdit ? nullptr : typedEdit;
    typedEdit = nullptr;
    otherEdit = false;
    const short line = list.GetListItem ().GetSelectedItem ();
    // Events often leave the rows as they were; comparing fingerprints first avoids copying the
    // rows for nothing and keeps the redo steps.
    if (current != nullptr && FingerprintList (list) == current->GetFingerprint ()) {
        // Only the selection moved: the step to come restores it as it is now.
        current->SetSelectedLine (line);
        return;
    }
    Tavi::Owner<ListSnapshot> now = ListSnapshot::Take (list);
    if (now == nullptr) {
        // A row that cannot be copied cannot be restored: the history starts again later.
        Clear ();
        return;
    }
    if (current == nullptr) {
        current = std::move (now);
        return;
    }
    // A value typed in pieces into the same edit of the same row is one step.
    const bool joinsLastStep = edit != nullptr && edit == lastStepEdit && line == lastStepLine && !undoSteps.empty () && redoSteps.empty ();
    if (!joinsLastStep) {
        undoSteps.push_back (std::move (current));
        if (undoSteps.size () > limit)
            undoSteps.pop_front ();
    }
    current = std::move (now);
    // The undone states follow from a state that has just been edited, so they no longer fit.
    redoSteps.clear ();
    lastStepEdit = edit;
    lastStepLine = line;
}

// Needs a non-empty from and a non-null current, which Undo and Redo check. With undo steps A, B
// and current C, an undo leaves A to undo, B current and C to redo.
void CriteriaListHistory::Move (std::deque<Tavi::Owner<ListSnapshot>>& from, std::deque<Tavi::Owner<ListSnapshot>>& to)
{
    // The state being left takes the present selection along, so that coming back to it selects
    // the same line.
    current->SetSelectedLine (list.GetListItem ().GetSelectedItem ());
    to.push_back (std::move (current));
    current = std::move (from.back ());
    from.pop_back ();
    restoring = true;
    current->Restore (list);
    // The fingerprint is taken again from the rebuilt list. If rebuilding altered any detail, the
    // next Checkpoint would otherwise see a change, record a step and drop the redo steps.
    current->RefreshFingerprint (list);
    restoring = false;
    typedEdit = nullptr;
    otherEdit = false;
    // Typing after an undo or redo starts a step of its own, even in the same edit and row.
    lastStepEdit = nullptr;
}

bool CriteriaListHistory::Undo ()
{
    // Records an edit whose idle round has not come yet; without this the undo would skip past it
    // and lose it.
    Checkpoint ();
    if (undoSteps.empty () || current == nullptr)
        return false;
    Move (undoSteps, redoSteps);
    return true;
}

bool CriteriaListHistory::Redo ()
{
    // A pending edit clears the redo steps here, and the call then returns false.
    Checkpoint ();
    if (redoSteps.empty () || current == nullptr)
        return false;
    Move (redoSteps, undoSteps);
    return true;
}

void CriteriaListHistory::Clear ()
{
    undoSteps.clear ();
    redoSteps.clear ();
    // Null when a row cannot be copied; a later Checkpoint that manages a copy makes it the new
    // start.
    current = ListSnapshot::Take (list);
    typedEdit = nullptr;
    otherEdit = false;
    lastStepEdit = nullptr;
}

bool CriteriaListHistory::OwnsFocus () const
{
    const DG::Item* focused = list.GetPanel ().GetFocusedItem ();
    if (focused == nullptr || focused == &list.GetListItem ())
        return true;
    for (const DG::Item* item : list.GetOnTabItems ().GetAll ())
        if (item == focused)
            return true;
    return false;
}

void CriteriaListHistory::PanelHotkeyPressed (const DG::PanelHotKeyEvent& ev, bool& processed)
{
    const Tavi::Int16 key = ev.GetKeyId ();
    if ((key != undoKey && key != redoKey && key != redoShiftKey) || !OwnsFocus ())
        return;
    if (key == undoKey)
        Undo ();
    else
        Redo ();
    // Set even when there was nothing to undo or redo; other keys, or focus elsewhere, leave the
    // flag untouched.
    processed = true;
}

}  // namespace CriteriaSetEditor
