/*
 * Defines the small objects that carry a user action or a panel change to observers. The sender
 * builds one around the control or panel concerned and passes it to the notified methods; a
 * listener reads the source and the details through const getters. Control events derive from
 * ItemEvent and panel events from PanelEvent, and the two trees have no common base. Many change
 * events carry the old value and not the new one, which has to be read from the source.
 */
#pragma once
// Events that controls and panels send to their observers.
#include "base/UniString.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

// A declaration is enough here, because the update event below stores just a pointer; code that
// looks into the record needs the full type.
struct DrawingRecord;

// Common part of the control events. It refers to the control without owning it, so an event must
// not be kept beyond the control's life.
class ItemEvent {
public:
    explicit ItemEvent (Item& source) : source (&source) {}
    virtual ~ItemEvent ();

    // Taken from a reference in the constructor, so it is not null.
    Item* GetSource () const { return source; }
    // The source as the given control class; nullptr when it is another kind of control.
    template <typename T>
    T* GetSource () const { return dynamic_cast<T*> (source); }

private:
    Item* source;
};

class ButtonClickEvent : public ItemEvent {
public:
    using ItemEvent::ItemEvent;
};

// Carries the state passed by the sender, so a listener need not ask the control for it.
class CheckItemChangeEvent : public ItemEvent {
public:
    CheckItemChangeEvent (Item& source, bool checked) : ItemEvent (source), checked (checked) {}
    bool IsChecked () const { return checked; }

private:
    bool checked;
};

class RadioItemChangeEvent : public ItemEvent {
public:
    RadioItemChangeEvent (Item& source, bool selected) : ItemEvent (source), selected (selected) {}
    bool IsSelected () const { return selected; }

private:
    bool selected;
};

// Carries the old selection; the event has no field for the new one.
class PopUpChangeEvent : public ItemEvent {
public:
    PopUpChangeEvent (Item& source, Int16 previousSelection) : ItemEvent (source), previousSelection (previousSelection) {}
    Int16 GetPreviousSelection () const { return previousSelection; }

private:
    Int16 previousSelection;
};

class UserControlChangeEvent : public ItemEvent {
public:
    UserControlChangeEvent (Item& source, Int32 previousValue) : ItemEvent (source), previousValue (previousValue) {}
    Int32 GetPreviousValue () const { return previousValue; }

private:
    Int32 previousValue;
};

// While the user moves through an open pop-up; the value is the entry under the pointer.
class UserControlTrackEvent : public ItemEvent {
public:
    UserControlTrackEvent (Item& source, Int32 trackedValue) : ItemEvent (source), trackedValue (trackedValue) {}
    Int32 GetTrackedValue () const { return trackedValue; }

private:
    Int32 trackedValue;
};

class IntEditChangeEvent : public ItemEvent {
public:
    IntEditChangeEvent (Item& source, Int32 previousValue) : ItemEvent (source), previousValue (previousValue) {}
    Int32 GetPreviousValue () const { return previousValue; }

private:
    Int32 previousValue;
};

// Keeps the old value unsigned, as values above 2147483647 would not fit the Int32 of
// IntEditChangeEvent.
class PosIntEditChangeEvent : public ItemEvent {
public:
    PosIntEditChangeEvent (Item& source, UInt32 previousValue) : ItemEvent (source), previousValue (previousValue) {}
    UInt32 GetPreviousValue () const { return previousValue; }

private:
    UInt32 previousValue;
};

class RealEditChangeEvent : public ItemEvent {
public:
    RealEditChangeEvent (Item& source, double previousValue) : ItemEvent (source), previousValue (previousValue) {}
    double GetPreviousValue () const { return previousValue; }

private:
    double previousValue;
};

class TextEditChangeEvent : public ItemEvent {
public:
    // The text is taken by value and moved into the event, so it stays as it was when the
    // control's text changes again.
    TextEditChangeEvent (Item& source, Tavi::UniString previousText) : ItemEvent (source), previousText (std::move (previousText)) {}
    const Tavi::UniString& GetPreviousText () const { return previousText; }

private:
    Tavi::UniString previousText;
};

// ListBox sends this after the selection has changed: GetPreviousSelection gives the old line, or
// 0 if none was selected, and the source already has the new one.
class ListBoxSelectionEvent : public ItemEvent {
public:
    ListBoxSelectionEvent (Item& source, Int16 previousSelection) : ItemEvent (source), previousSelection (previousSelection) {}
    Int16 GetPreviousSelection () const { return previousSelection; }

private:
    Int16 previousSelection;
};

// A click into a list line. The position is horizontal, in logical units from the left
// edge of the line (tab field positions are measured the same way).
class ListBoxClickEvent : public ItemEvent {
public:
    ListBoxClickEvent (Item& source, Int16 listItem, Int16 tabFieldIndex, Int32 positionX)
        : ItemEvent (source), listItem (listItem), tabFieldIndex (tabFieldIndex), positionX (positionX) {}
    Int16 GetListItem () const { return listItem; }          // 1-based line
    Int16 GetTabFieldIndex () const { return tabFieldIndex; } // 1-based column, 0 outside any
    Int32 GetPositionX () const { return positionX; }
    // Returns the same value as GetPositionX.
    Int32 GetMouseOffsetX () const { return positionX; }

private:
    Int16 listItem;
    Int16 tabFieldIndex;
    Int32 positionX;
};

// Derives from the click event for its getters; ListBox sends one or the other for a click, not
// both.
class ListBoxDoubleClickEvent : public ListBoxClickEvent {
public:
    using ListBoxClickEvent::ListBoxClickEvent;
};

// The header item is numbered from 1, as ListBox checks it before sending.
class ListBoxHeaderItemClickEvent : public ItemEvent {
public:
    ListBoxHeaderItemClickEvent (Item& source, Int16 headerItem) : ItemEvent (source), headerItem (headerItem) {}
    Int16 GetHeaderItem () const { return headerItem; }

private:
    Int16 headerItem;
};

// Asks an owner-drawn cell to be drawn. Open a DrawContext on the event to draw; the
// rectangle (0, 0, width, height) is the cell.
class ListBoxTabItemUpdateEvent : public ItemEvent {
public:
    // The record belongs to the caller and is held by pointer. ListBox::Draw passes a local one,
    // so a listener must finish drawing before it returns.
    ListBoxTabItemUpdateEvent (Item& source, Int16 listItem, Int16 tabFieldIndex, Int32 width, Int32 height, DrawingRecord& record)
        : ItemEvent (source), listItem (listItem), tabFieldIndex (tabFieldIndex), width (width), height (height), record (&record) {}
    Int16 GetListItem () const { return listItem; }
    Int16 GetTabFieldIndex () const { return tabFieldIndex; }
    Int32 GetWidth () const { return width; }
    Int32 GetHeight () const { return height; }
    Rect GetCellRect () const { return Rect (0, 0, width, height); }
    DrawingRecord& GetDrawingRecord () const { return *record; }

private:
    Int16 listItem;
    Int16 tabFieldIndex;
    Int32 width;
    Int32 height;
    DrawingRecord* record;
};

class SplitButtonChangeEvent : public ItemEvent {
public:
    SplitButtonChangeEvent (Item& source, Int16 selectedItem) : ItemEvent (source), selectedItem (selectedItem) {}
    Int16 GetSelectedItem () const { return selectedItem; }

private:
    Int16 selectedItem;
};

// The old family name is empty when nothing was selected before.
class FontPopUpChangeEvent : public ItemEvent {
public:
    FontPopUpChangeEvent (Item& source, Tavi::UniString previousFont) : ItemEvent (source), previousFont (std::move (previousFont)) {}
    const Tavi::UniString& GetPreviousFontName () const { return previousFont; }

private:
    Tavi::UniString previousFont;
};

// ---- panel events -------------------------------------------------------------------

class PanelEvent {
public:
    // As with ItemEvent, the source is referred to and not owned.
    explicit PanelEvent (Panel& source) : source (&source) {}
    virtual ~PanelEvent ();
    Panel* GetSource () const { return source; }

private:
    Panel* source;
};

class PanelOpenEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

class PanelCloseEvent : public PanelEvent {
public:
    PanelCloseEvent (Panel& source, bool accepted) : PanelEvent (source), accepted (accepted) {}
    bool IsAccepted () const { return accepted; }

private:
    bool accepted;
};

class PanelCloseRequestEvent : public PanelEvent {
public:
    // The flag is fixed at construction, and the event offers no way to change it or to answer the
    // request.
    PanelCloseRequestEvent (Panel& source, bool accept) : PanelEvent (source), accept (accept) {}
    bool IsAccepted () const { return accept; }

private:
    bool accept;
};

class PanelIdleEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

// Carries the amounts of change and not the new size; the Int32 values can be negative.
class PanelResizeEvent : public PanelEvent {
public:
    PanelResizeEvent (Panel& source, Int32 horizontalChange, Int32 verticalChange)
        : PanelEvent (source), horizontalChange (horizontalChange), verticalChange (verticalChange) {}
    Int32 GetHorizontalChange () const { return horizontalChange; }
    Int32 GetVerticalChange () const { return verticalChange; }

private:
    Int32 horizontalChange;
    Int32 verticalChange;
};

// Holds both scales, so a listener can work out the ratio: from 1.0 to 1.5 its own sizes grow by
// half.
class PanelScaleChangeEvent : public PanelEvent {
public:
    PanelScaleChangeEvent (Panel& source, double oldScale, double newScale) : PanelEvent (source), oldScale (oldScale), newScale (newScale) {}
    double GetOldScale () const { return oldScale; }
    double GetNewScale () const { return newScale; }

private:
    double oldScale;
    double newScale;
};

class PanelHotKeyEvent : public PanelEvent {
public:
    PanelHotKeyEvent (Panel& source, Int16 keyId) : PanelEvent (source), keyId (keyId) {}
    Int16 GetKeyId () const { return keyId; }

private:
    Int16 keyId;
};

}  // namespace DG
