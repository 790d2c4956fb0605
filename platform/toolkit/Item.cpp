/*
 * Holds the state that dialog items have in common and decides when they are drawn. The size and
 * position setters build a new rectangle and end in SetRect, which lets subclasses and an owning
 * list box react. Changes raise a global revision counter, while drawing is separate:
 * InvalidateDrawing puts the item on a shared queue, PaintPendingItems works through it, and
 * Redraw draws at once unless drawing is suspended. The queue holds plain pointers, so an item
 * must leave it when destroyed.
 */
#include "toolkit/Item.hpp"

#include <algorithm>
#include <vector>

#include "base/Assertions.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Snapshot.hpp"

namespace DG {

namespace {

Tavi::UInt64 uiRevision = 0;

// Items whose drawing waits for the end of the current event (or for drawing to resume).
std::vector<Item*>& PendingDrawItems ()
{
    static std::vector<Item*> items;
    return items;
}

}  // namespace

Tavi::UInt64 GetUIRevision ()
{
    return uiRevision;
}

void BumpUIRevision ()
{
    ++uiRevision;
}

Item::Item (Panel& panel, Int16 id) : panel (&panel), id (id)
{
    // An id without a template leaves the rectangle and text empty, yet the item is registered all
    // the same.
    if (const ItemTemplate* t = panel.FindItemTemplate (id)) {
        rect = t->rect;
        text = t->text;
    }
    panel.RegisterItem (*this);
}

Item::Item (Panel& panel, const Rect& rect) : panel (&panel), id (panel.GetNextFreeItemId ()), rect (rect)
{
    panel.RegisterItem (*this);
}

Item::~Item ()
{
    // The list box keeps a plain pointer to this item and must drop it before the memory goes.
    if (onTabOwner != nullptr)
        onTabOwner->OnTabItemGone (*this);
    auto& pending = PendingDrawItems ();
    // A pointer left in the queue would dangle and be drawn by the next PaintPendingItems.
    pending.erase (std::remove (pending.begin (), pending.end (), this), pending.end ());
    if (panel != nullptr)
        panel->UnregisterItem (*this);
    BumpUIRevision ();
}

Int16 Item::GetPanelId () const
{
    return panel->GetId ();
}

void Item::SetRect (const Rect& newRect)
{
    if (rect == newRect)
        return;
    const bool sizeChanged = rect.GetWidth () != newRect.GetWidth () || rect.GetHeight () != newRect.GetHeight ();
    rect = newRect;
    // Called after rect holds the new value, as overrides such as the one in ListBox compute
    // positions from it.
    RectChanged ();
    // An on-tab item that changes its size is placed again in its cell.
    if (sizeChanged && onTabOwner != nullptr)
        onTabOwner->PlaceOnTabItems ();
    StateChanged ();
}

void Item::SetWidth (Int32 width)
{
    Rect r = rect;
    r.SetWidth (width);
    SetRect (r);
}

void Item::SetHeight (Int32 height)
{
    Rect r = rect;
    r.SetHeight (height);
    SetRect (r);
}

void Item::SetSize (Int32 width, Int32 height)
{
    Rect r = rect;
    r.SetWidth (width);
    r.SetHeight (height);
    SetRect (r);
}

void Item::SetPosition (Int32 x, Int32 y)
{
    SetRect (Rect::FromSize (x, y, rect.GetWidth (), rect.GetHeight ()));
}

void Item::Move (Int32 dh, Int32 dv)
{
    Rect r = rect;
    r.Offset (dh, dv);
    SetRect (r);
}

void Item::Resize (Int32 dh, Int32 dv)
{
    Rect r = rect;
    r.Resize (dh, dv);
    SetRect (r);
}

void Item::MoveAndResize (Int32 dx, Int32 dy, Int32 dw, Int32 dh)
{
    Rect r = rect;
    r.Offset (dx, dy);
    r.Resize (dw, dh);
    SetRect (r);
}

void Item::SetVisibility (bool newVisible)
{
    if (visible == newVisible)
        return;
    visible = newVisible;
    StateChanged ();
}

void Item::SetStatus (bool newEnabled)
{
    if (enabled == newEnabled)
        return;
    enabled = newEnabled;
    StateChanged ();
}

void Item::SetText (const Tavi::UniString& newText)
{
    if (text == newText)
        return;
    text = newText;
    StateChanged ();
}

void Item::SetTooltipString (const Tavi::UniString& newTooltip)
{
    if (tooltip == newTooltip)
        return;
    tooltip = newTooltip;
    BumpUIRevision ();
}

void Item::SetFont (Int32 fontCode)
{
    if (font == fontCode)
        return;
    font = fontCode;
    StateChanged ();
}

void Item::SetFocus ()
{
    panel->SetFocusedItem (this);
}

bool Item::IsFocused () const
{
    return panel->GetFocusedItem () == this;
}

void Item::DisableDraw ()
{
    ++drawSuspension;
}

void Item::EnableDraw ()
{
    // The counter is unsigned, so taking one from 0 would wrap and leave drawing suspended.
    if (drawSuspension == 0) {
        DBBREAK_STR ("EnableDraw without a matching DisableDraw");
        return;
    }
    // Reaching 0 draws nothing by itself; a queued item is painted by the next PaintPendingItems
    // or Redraw.
    --drawSuspension;
}

void Item::Redraw ()
{
    if (!IsDrawingEnabled ()) {
        // Drawn with the pending items once drawing is back.
        InvalidateDrawing ();
        return;
    }
    // Drawn now, so it leaves the queue; otherwise it would be painted a second time.
    if (redrawPending) {
        auto& pending = PendingDrawItems ();
        pending.erase (std::remove (pending.begin (), pending.end (), this), pending.end ());
        redrawPending = false;
    }
    Paint ();
}

void Item::Paint ()
{
    ++redrawCount;
    Draw ();
}

void Item::InvalidateDrawing ()
{
    // The flag keeps an item in the queue at most once.
    if (redrawPending)
        return;
    redrawPending = true;
    PendingDrawItems ().push_back (this);
}

void Item::StateChanged ()
{
    BumpUIRevision ();
}

void Item::Describe (SnapshotNode& node) const
{
    node.Set ("rect", rect);
    if (!visible)
        node.Set ("visible", false);
    if (!enabled)
        node.Set ("enabled", false);
    if (!text.IsEmpty ())
        node.Set ("text", text);
    if (!tooltip.IsEmpty ())
        node.Set ("tooltip", tooltip);
    if (font != Font::DefaultFont)
        node.Set ("font", font);
    if (IsFocused ())
        node.Set ("focused", true);
}

void PaintPendingItems ()
{
    // One item at a time from the front, so that an item destroyed while another draws
    // leaves the list (its destructor removes it). Items made pending while drawing wait
    // for the next round.
    auto& pending = PendingDrawItems ();
    Tavi::USize round = pending.size ();
    Tavi::USize kept = 0;
    while (round > 0 && kept < pending.size ()) {
        --round;
        Item* item = pending[kept];
        if (!item->IsDrawingEnabled ()) {
            // A suspended item stays and is stepped over: with A suspended and B and C ready, kept
            // goes to 1 and B, then C, are taken from that place.
            ++kept;
            continue;
        }
        pending.erase (pending.begin () + std::ptrdiff_t (kept));
        // Cleared before Paint, so that a Draw that calls InvalidateDrawing can queue the item
        // again.
        item->redrawPending = false;
        item->Paint ();
    }
}

}  // namespace DG
