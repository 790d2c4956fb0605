#pragma once
// Undo and redo of the edits of a criteria list.
//
// Every user edit is one step: at the end of each user event that touched the list or its
// controls (the idle round that follows it) the list is compared with the state last
// recorded, and a changed list records the
// state before the change. So the events of many controls within one user event, a tracked
// pop-up (its nested loop has no idle time) or a whole stored set loaded, undo as one. Values
// typed into the same edit of the same row in several events join one step. Undo and redo
// restore the rows, their values and the selected line exactly.
//
// The history keeps at most `limit` steps (the oldest go first) and is cleared by the host
// (Clear) where a new editing session starts. Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo,
// while the focus is in the list or nowhere on its panel.
#include <deque>

#include "base/Ref.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/Insight/ListChangeWatcher.hpp"
#include "toolkit/Observers.hpp"

namespace CriteriaSetEditor {

class CriteriaList;
class ListSnapshot;

class CriteriaListHistory : public CriteriaListObserver,
                            public DG::PanelObserver,
                            public DG::TextEditBaseObserver,
                            public DG::IntEditObserver,
                            public DG::PosIntEditObserver,
                            public DG::RealEditObserver {
public:
    static constexpr Tavi::USize DefaultLimit = 200;

    // The history must go before the list. The list as it is at the first idle round (or
    // at the first Checkpoint) is where undoing stops.
    explicit CriteriaListHistory (CriteriaList& list, Tavi::USize limit = DefaultLimit);
    ~CriteriaListHistory () override;
    CriteriaListHistory (const CriteriaListHistory&) = delete;
    CriteriaListHistory& operator= (const CriteriaListHistory&) = delete;

    bool CanUndo () const { return !undoSteps.empty (); }
    bool CanRedo () const { return !redoSteps.empty (); }
    Tavi::USize GetUndoCount () const { return undoSteps.size (); }
    Tavi::USize GetRedoCount () const { return redoSteps.size (); }
    Tavi::USize GetLimit () const { return limit; }

    // False when there is nothing to undo (redo).
    bool Undo ();
    bool Redo ();
    // Forgets every step: the list as it is now is the start.
    void Clear ();
    // Records a change of the list now; the idle round after each user event does it.
    void Checkpoint ();

    void PanelHotkeyPressed (const DG::PanelHotKeyEvent& ev, bool& processed) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void IntEditChanged (const DG::IntEditChangeEvent& ev) override;
    void PosIntEditChanged (const DG::PosIntEditChangeEvent& ev) override;
    void RealEditChanged (const DG::RealEditChangeEvent& ev) override;

private:
    template <typename Connect>
    void ConnectToEdits (Connect connect);
    void Typed (const DG::Item* edit);
    bool OwnsFocus () const;
    void Move (std::deque<Tavi::Owner<ListSnapshot>>& from, std::deque<Tavi::Owner<ListSnapshot>>& to);

    CriteriaList& list;
    Tavi::USize limit;
    ListChangeWatcher watcher;
    Tavi::UInt64 idleTask = 0;
    Tavi::Int16 undoKey = 0;
    Tavi::Int16 redoKey = 0;
    Tavi::Int16 redoShiftKey = 0;
    // The list as last recorded; null before the first checkpoint or when a row could not
    // be copied.
    Tavi::Owner<ListSnapshot> current;
    std::deque<Tavi::Owner<ListSnapshot>> undoSteps;
    std::deque<Tavi::Owner<ListSnapshot>> redoSteps;
    bool restoring = false;
    // The edit typed into since the last checkpoint, and the edit and line of the last step
    // when it was typing (a next piece joins it).
    const DG::Item* typedEdit = nullptr;
    bool otherEdit = false;
    const DG::Item* lastStepEdit = nullptr;
    short lastStepLine = 0;
};

}  // namespace CriteriaSetEditor
