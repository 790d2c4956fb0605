#pragma once
// Observer interfaces of panels and controls. Every operation has an empty default body,
// so an observer overrides only what it needs. Observers detach themselves before they
// go away; a control never owns its observers.
#include "toolkit/ItemEvents.hpp"

namespace DG {

class PanelObserver {
public:
    virtual ~PanelObserver ();
    virtual void PanelOpened (const PanelOpenEvent&) {}
    virtual void PanelClosed (const PanelCloseEvent&) {}
    // Set *accepted to false to keep the panel open.
    virtual void PanelCloseRequested (const PanelCloseRequestEvent&, bool* /*accepted*/) {}
    virtual void PanelIdle (const PanelIdleEvent&) {}
    virtual void PanelResizeEntered (const PanelResizeEvent&) {}
    virtual void PanelResized (const PanelResizeEvent&) {}
    virtual void PanelResizeExited (const PanelResizeEvent&) {}
    virtual void PanelScaleChanged (const PanelScaleChangeEvent&) {}
    // Set processed to true when the key was handled.
    virtual void PanelHotkeyPressed (const PanelHotKeyEvent&, bool& /*processed*/) {}
};

class ButtonObserver {
public:
    virtual ~ButtonObserver ();
    virtual void ButtonClicked (const ButtonClickEvent&) {}
};

class CheckItemObserver {
public:
    virtual ~CheckItemObserver ();
    virtual void CheckItemChanged (const CheckItemChangeEvent&) {}
};

class RadioItemObserver {
public:
    virtual ~RadioItemObserver ();
    virtual void RadioItemChanged (const RadioItemChangeEvent&) {}
};

class PopUpObserver {
public:
    virtual ~PopUpObserver ();
    virtual void PopUpChanged (const PopUpChangeEvent&) {}
};

class UserControlObserver {
public:
    virtual ~UserControlObserver ();
    virtual void UserControlChanged (const UserControlChangeEvent&) {}
    virtual void UserControlTrackEntered (const UserControlTrackEvent&) {}
    virtual void UserControlTracked (const UserControlTrackEvent&) {}
    virtual void UserControlTrackExited (const UserControlTrackEvent&) {}
};

class IntEditObserver {
public:
    virtual ~IntEditObserver ();
    virtual void IntEditChanged (const IntEditChangeEvent&) {}
};

class PosIntEditObserver {
public:
    virtual ~PosIntEditObserver ();
    virtual void PosIntEditChanged (const PosIntEditChangeEvent&) {}
};

class RealEditObserver {
public:
    virtual ~RealEditObserver ();
    virtual void RealEditChanged (const RealEditChangeEvent&) {}
};

class TextEditBaseObserver {
public:
    virtual ~TextEditBaseObserver ();
    virtual void TextEditChanged (const TextEditChangeEvent&) {}
};

class ListBoxObserver {
public:
    virtual ~ListBoxObserver ();
    virtual void ListBoxSelectionChanged (const ListBoxSelectionEvent&) {}
    virtual void ListBoxClicked (const ListBoxClickEvent&) {}
    virtual void ListBoxDoubleClicked (const ListBoxDoubleClickEvent&) {}
    virtual void ListBoxHeaderItemClicked (const ListBoxHeaderItemClickEvent&) {}
    virtual void ListBoxTabFieldUpdate (const ListBoxTabItemUpdateEvent&) {}
};

// Observes both the main part (ButtonClicked) and the pop-up part of a split button.
class SplitButtonObserver : public ButtonObserver {
public:
    virtual void SplitButtonPopupChanged (const SplitButtonChangeEvent&) {}
};

class FontPopUpObserver {
public:
    virtual ~FontPopUpObserver ();
    virtual void FontPopUpChanged (const FontPopUpChangeEvent&) {}
};

}  // namespace DG
