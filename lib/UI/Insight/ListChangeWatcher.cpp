/*
 * Connects one observer object to a criteria list, its list box and its on-tab controls, and
 * disconnects it again. Constructor and destructor share ConnectToControls and differ only in the
 * function they pass, Attach or Detach, so the two walks cannot drift apart. The events themselves
 * are handled in the class definition, where they set a single flag.
 */
#include "UI/Insight/ListChangeWatcher.hpp"

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

ListChangeWatcher::ListChangeWatcher (CriteriaList& list) : list (list)
{
    list.Attach (static_cast<CriteriaListObserver&> (*this));
    ConnectToControls ([] (auto& control, auto& observer) { control.Attach (observer); });
}

// The list and its controls must still exist here, since the destructor walks them again.
ListChangeWatcher::~ListChangeWatcher ()
{
    ConnectToControls ([] (auto& control, auto& observer) { control.Detach (observer); });
    list.Detach (static_cast<CriteriaListObserver&> (*this));
}

// The list box and every on-tab control, each in the observer role it is heard in.
template <typename Connect>
void ListChangeWatcher::ConnectToControls (Connect connect)
{
    // The cast picks the one observer base this kind of control reports to.
    connect (list.GetListItem (), static_cast<DG::ListBoxObserver&> (*this));
    // The first matching class wins, so a control is connected in one role; an item of none of
    // these classes is passed over. A new kind of control needs a branch here and a handler that
    // sets the flag.
    for (DG::Item* item : list.GetOnTabItems ().GetAll ()) {
        if (auto* control = dynamic_cast<DG::UserControl*> (item))
            connect (*control, static_cast<DG::UserControlObserver&> (*this));
        else if (auto* text = dynamic_cast<DG::TextEdit*> (item))
            connect (*text, static_cast<DG::TextEditBaseObserver&> (*this));
        else if (auto* integer = dynamic_cast<DG::IntEdit*> (item))
            connect (*integer, static_cast<DG::IntEditObserver&> (*this));
        else if (auto* positive = dynamic_cast<DG::PosIntEdit*> (item))
            connect (*positive, static_cast<DG::PosIntEditObserver&> (*this));
        else if (auto* real = dynamic_cast<DG::RealEdit*> (item))
            connect (*real, static_cast<DG::RealEditObserver&> (*this));
        else if (auto* button = dynamic_cast<DG::ButtonItem*> (item))
            connect (*button, static_cast<DG::ButtonObserver&> (*this));
        else if (auto* check = dynamic_cast<DG::CheckItem*> (item))
            connect (*check, static_cast<DG::CheckItemObserver&> (*this));
        else if (auto* font = dynamic_cast<DG::FontPopUp*> (item))
            connect (*font, static_cast<DG::FontPopUpObserver&> (*this));
    }
}

}  // namespace CriteriaSetEditor
