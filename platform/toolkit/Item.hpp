#pragma once
// Base of every dialog item: identity on its panel, rectangle, visibility, enabled state,
// text, tooltip, font, focus and drawing suspension.
#include "base/Events.hpp"
#include "base/UniString.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/Font.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

class Item {
public:
    // Takes the item `id` of the panel's layout (its rectangle and text); an id the layout
    // does not hold gives an empty rectangle. The item must not be taken twice.
    Item (Panel& panel, Int16 id);
    // A new item at the rectangle, with the next free id of the panel.
    Item (Panel& panel, const Rect& rect);
    virtual ~Item ();

    Item (const Item&) = delete;
    Item& operator= (const Item&) = delete;

    Panel& GetPanel () const { return *panel; }
    Int16 GetPanelId () const;
    Int16 GetId () const { return id; }
    // Class name shown in snapshots ("Button", "SingleSelListBox", ...).
    virtual const char* GetTypeName () const = 0;

    Rect GetRect () const { return rect; }
    void SetRect (const Rect& newRect);
    Int32 GetWidth () const { return rect.GetWidth (); }
    Int32 GetHeight () const { return rect.GetHeight (); }
    void SetWidth (Int32 width);
    void SetHeight (Int32 height);
    void SetSize (Int32 width, Int32 height);
    void SetPosition (Int32 x, Int32 y);
    void Move (Int32 dh, Int32 dv);
    void Resize (Int32 dh, Int32 dv);
    void MoveAndResize (Int32 dx, Int32 dy, Int32 dw, Int32 dh);

    void Show () { SetVisibility (true); }
    void Hide () { SetVisibility (false); }
    void SetVisibility (bool visible);
    bool IsVisible () const { return visible; }

    void Enable () { SetStatus (true); }
    void Disable () { SetStatus (false); }
    void SetStatus (bool enabled);
    bool IsEnabled () const { return enabled; }

    // Title of buttons and static texts, content of text edits.
    virtual void SetText (const Tavi::UniString& newText);
    virtual Tavi::UniString GetText () const { return text; }

    void SetTooltipString (const Tavi::UniString& tooltip);
    const Tavi::UniString& GetTooltipString () const { return tooltip; }

    void SetFont (Int32 fontCode);
    Int32 GetFont () const { return font; }

    void SetFocus ();
    bool IsFocused () const;

    // Drawing suspension nests: drawing resumes when every DisableDraw has its EnableDraw.
    void DisableDraw ();
    void EnableDraw ();
    bool IsDrawingEnabled () const { return drawSuspension == 0; }
    // Draws the item now when drawing is enabled; otherwise when it is enabled again.
    virtual void Redraw ();
    Int32 GetRedrawCount () const { return redrawCount; }

    virtual void Describe (SnapshotNode& node) const;

protected:
    // Every change of what the item shows goes through here.
    void StateChanged ();
    // Asks for Draw after the current event (or once drawing is enabled again).
    void InvalidateDrawing ();
    virtual void Draw () {}
    virtual void RectChanged () {}

    Tavi::UniString text;

private:
    friend class ListBox;
    friend class Panel;
    friend void PaintPendingItems ();

    // Draws what is pending.
    void Paint ();

    Panel* panel;
    Int16 id;
    Rect rect;
    bool visible = true;
    bool enabled = true;
    Tavi::UniString tooltip;
    Int32 font = Font::DefaultFont;
    Tavi::UInt32 drawSuspension = 0;
    bool redrawPending = false;
    Int32 redrawCount = 0;
    ListBox* onTabOwner = nullptr;     // the list box whose tab field holds this item
};

// Increments on every change of any item or panel; lets viewers (the palette server) see
// that something changed without diffing snapshots.
Tavi::UInt64 GetUIRevision ();
void BumpUIRevision ();

// Draws what items left pending (done after every event; snapshots do it too).
void PaintPendingItems ();

}  // namespace DG
