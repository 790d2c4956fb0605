/*
 * Defines out of line the destructors that the event and observer headers only declare, so code
 * that destroys such objects must link against this file.
 */
#include "toolkit/Observers.hpp"

namespace DG {

ItemEvent::~ItemEvent () = default;
PanelEvent::~PanelEvent () = default;

PanelObserver::~PanelObserver () = default;
// Also runs for SplitButtonObserver, which derives from ButtonObserver and has no destructor of
// its own to define here.
ButtonObserver::~ButtonObserver () = default;
CheckItemObserver::~CheckItemObserver () = default;
RadioItemObserver::~RadioItemObserver () = default;
PopUpObserver::~PopUpObserver () = default;
UserControlObserver::~UserControlObserver () = default;
IntEditObserver::~IntEditObserver () = default;
PosIntEditObserver::~PosIntEditObserver () = default;
RealEditObserver::~RealEditObserver () = default;
TextEditBaseObserver::~TextEditBaseObserver () = default;
ListBoxObserver::~ListBoxObserver () = default;
FontPopUpObserver::~FontPopUpObserver () = default;

}  // namespace DG
