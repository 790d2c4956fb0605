#pragma once
// Tells whether a criteria list may have changed since it was last asked: the list's own
// notifications and every event of its list box and on-tab controls mark it, so that
// idle-time work looks at the rows only after something happened (a host sends idle events
// all the time).
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "toolkit/Observers.hpp"

namespace CriteriaSetEditor {

class CriteriaList;

class ListChangeWatcher : public CriteriaListObserver,
                          public DG::ListBoxObserver,
                          public DG::UserControlObserver,
                          public DG::TextEditBaseObserver,
                          public DG::IntEditObserver,
                          public DG::PosIntEditObserver,
                          public DG::RealEditObserver,
                          public DG::ButtonObserver,
                          public DG::CheckItemObserver,
                          public DG::FontPopUpObserver {
public:
    // Starts marked: the list has not been looked at yet.
    explicit ListChangeWatcher (CriteriaList& list);
    ~ListChangeWatcher () override;
    ListChangeWatcher (const ListChangeWatcher&) = delete;
    ListChangeWatcher& operator= (const ListChangeWatcher&) = delete;

    // Whether the list may have changed since the last call.
    bool TakeChanged ()
    {
        const bool was = changed;
        changed = false;
        return was;
    }
    void MarkChanged () { changed = true; }

    void ActGroupChanged (GroupCriteriaListItem&) override { changed = true; }
    void ListContentChanged () override { changed = true; }
    void ListBoxSelectionChanged (const DG::ListBoxSelectionEvent&) override { changed = true; }
    void ListBoxClicked (const DG::ListBoxClickEvent&) override { changed = true; }
    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent&) override { changed = true; }
    void UserControlChanged (const DG::UserControlChangeEvent&) override { changed = true; }
    void UserControlTrackExited (const DG::UserControlTrackEvent&) override { changed = true; }
    void TextEditChanged (const DG::TextEditChangeEvent&) override { changed = true; }
    void IntEditChanged (const DG::IntEditChangeEvent&) override { changed = true; }
    void PosIntEditChanged (const DG::PosIntEditChangeEvent&) override { changed = true; }
    void RealEditChanged (const DG::RealEditChangeEvent&) override { changed = true; }
    void ButtonClicked (const DG::ButtonClickEvent&) override { changed = true; }
    void CheckItemChanged (const DG::CheckItemChangeEvent&) override { changed = true; }
    void FontPopUpChanged (const DG::FontPopUpChangeEvent&) override { changed = true; }

private:
    template <typename Connect>
    void ConnectToControls (Connect connect);

    CriteriaList& list;
    bool changed = true;
};

}  // namespace CriteriaSetEditor
