/*
 * Implements a list with numbered lines, columns called tab fields, a header, and controls that
 * sit in a cell of the selected line. Lines, tab fields and header items are numbered from 1 and
 * stored from 0, with 0 as no selection. A change of a line's look sets its dirty flag and queues
 * the list; Draw later asks the observers to fill the owner-drawn cells of dirty lines. Methods
 * that move the selection, the scroll position or a field's edges call PlaceOnTabItems, so that
 * the embedded controls follow. The User methods reuse SelectItem and then send events.
 */
#include "toolkit/ListBox.hpp"

#include <algorithm>

#include "base/Exceptions.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Snapshot.hpp"

namespace DG {

namespace {

constexpr Int32 ScrollBarWidth = 16;

[[noreturn]] void ThrowBadIndex (const char* what)
{
    throw Tavi::IllegalArgumentException (Tavi::ErrParam, std::string ("List box: ") + what + " out of range.");
}

// Alpha is left out: 226, 230, 236 becomes #E2E6EC, seven characters and the terminator in a
// buffer of 16.
Tavi::UniString ColorText (Color c)
{
    char buf[16];
    std::snprintf (buf, sizeof (buf), "#%02X%02X%02X", unsigned (c.red), unsigned (c.green), unsigned (c.blue));
    return Tavi::UniString (buf);
}

}  // namespace

ListBox::ListBox (Panel& panel, Int16 itemId) : Item (panel, itemId)
{
    if (const ItemTemplate* t = panel.FindItemTemplate (itemId)) {
        // The Item constructor has taken the rectangle and text; a template height of 0 keeps the
        // class default for lines, while a header height of 0 is taken over.
        if (t->itemHeight > 0)
            itemHeight = t->itemHeight;
        headerHeight = t->headerHeight;
    }
}

ListBox::ListBox (Panel& panel, const Rect& rect, Int32 scrollType, Int16 headerHeight)
    : Item (panel, rect), scrollType (scrollType), headerHeight (headerHeight)
{
}

ListBox::~ListBox ()
{
    // The items are not owned and may outlive the list; with the hook left in place, their
    // destructor would call OnTabItemGone on a list that is gone.
    for (auto& [tab, item] : onTabItems)
        item->onTabOwner = nullptr;
}

// ---- lines ----------------------------------------------------------------------------

Int16 ListBox::Normalize (Int16 index) const
{
    return index == BottomItem ? GetItemCount () : index;
}

// Resolves a line number for the accessors and throws when it is not valid. The reference points
// into the array, so it must not be kept across an insert or delete.
ListBox::Line& ListBox::GetLine (Int16 index)
{
    index = Normalize (index);
    if (!IsValidLine (index))
        ThrowBadIndex ("line");
    return lines[Tavi::USize (index - 1)];
}

const ListBox::Line& ListBox::GetLine (Int16 index) const
{
    return const_cast<ListBox*> (this)->GetLine (index);
}

void ListBox::CheckTabIndex (Int16 tabIndex) const
{
    if (tabIndex < 1 || tabIndex > GetTabFieldCount ())
        ThrowBadIndex ("tab field");
}

void ListBox::CheckHeaderIndex (Int16 headerIndex) const
{
    if (headerIndex < 1 || headerIndex > GetHeaderItemCount ())
        ThrowBadIndex ("header item");
}

// Gives a cell for writing and creates it when needed: lines may hold fewer cells than there are
// tab fields. After a change from 3 to 5 fields, asking for cell 4 grows the line to 5 cells,
// which can invalidate earlier references to its cells.
ListBox::Cell& ListBox::GetCell (Int16 index, Int16 tabIndex)
{
    CheckTabIndex (tabIndex);
    Line& line = GetLine (index);
    if (line.cells.size () < Tavi::USize (tabIndex))
        line.cells.resize (Tavi::USize (GetTabFieldCount ()));
    return line.cells[Tavi::USize (tabIndex - 1)];
}

// Reading counterpart of GetCell that never grows the line; a null result means the cell has not
// been created, and the getters return an empty value for it.
const ListBox::Cell* ListBox::FindCell (Int16 index, Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    const Line& line = GetLine (index);
    return line.cells.size () >= Tavi::USize (tabIndex) ? &line.cells[Tavi::USize (tabIndex - 1)] : nullptr;
}

// The flag on the line tells Draw which cells to refresh, anyDirty lets it return early, and
// InvalidateDrawing queues the list; without the last one the refresh would wait for some other
// redraw.
void ListBox::MarkDirty (Int16 index)
{
    Line& line = GetLine (index);
    line.dirty = true;
    anyDirty = true;
    StateChanged ();
    InvalidateDrawing ();
}

void ListBox::MarkAllDirty ()
{
    for (Line& line : lines)
        line.dirty = true;
    anyDirty = true;
    StateChanged ();
    InvalidateDrawing ();
}

void ListBox::AppendItem ()
{
    InsertItem (Int16 (GetItemCount () + 1));
}

// Accepts positions 1 to count + 1: with 3 lines, BottomItem turns into 4 and appends.
void ListBox::InsertItem (Int16 index)
{
    if (index == BottomItem)
        index = Int16 (GetItemCount () + 1);
    if (index < 1 || index > GetItemCount () + 1)
        ThrowBadIndex ("line");
    if (GetItemCount () == INT16_MAX)
        ThrowBadIndex ("line count");
    lines.insert (lines.begin () + (index - 1), Line ());
    // The selection stays with its line: if 2 is selected, inserting at 2 makes it 3, and
    // inserting at 3 leaves it. With no selection it stays 0, since index is at least 1.
    if (selected >= index)
        ++selected;
    // Lines below moved: their cells are drawn again.
    for (Int16 i = index; i <= GetItemCount (); ++i)
        lines[Tavi::USize (i - 1)].dirty = true;
    anyDirty = true;
    StateChanged ();
    InvalidateDrawing ();
    PlaceOnTabItems ();
}

void ListBox::DeleteItem (Int16 index)
{
    if (index == AllItems) {
        lines.clear ();
        // No line is left to draw, so nothing is queued; a selection of 0 also makes
        // PlaceOnTabItems move the embedded controls out of sight.
        selected = 0;
        scrollPosition = 1;
        StateChanged ();
        PlaceOnTabItems ();
        return;
    }
    index = Normalize (index);
    if (!IsValidLine (index))
        ThrowBadIndex ("line");
    lines.erase (lines.begin () + (index - 1));
    // Deleting the selected line clears the selection and does not pass it to a neighbour; with 5
    // selected, deleting 3 makes it 4. No selection event is sent.
    if (selected == index)
        selected = 0;
    else if (selected > index)
        --selected;
    for (Int16 i = index; i <= GetItemCount (); ++i)
        lines[Tavi::USize (i - 1)].dirty = true;
    anyDirty = true;
    // Keeps the first shown line within the list: position 10 with 9 lines left becomes 9, and an
    // empty list goes to 1.
    if (scrollPosition > std::max<Int16> (1, GetItemCount ()))
        scrollPosition = std::max<Int16> (1, GetItemCount ());
    StateChanged ();
    InvalidateDrawing ();
    PlaceOnTabItems ();
}

void ListBox::SetItemValue (Int16 index, UInt64 value)
{
    // The value is not drawn, so setting it neither marks the line dirty nor raises the revision.
    GetLine (index).value = value;
}

UInt64 ListBox::GetItemValue (Int16 index) const
{
    return GetLine (index).value;
}

void ListBox::SetItemObjectData (Int16 index, Tavi::GenericAny data)
{
    GetLine (index).objectData = std::move (data);
}

const Tavi::GenericAny& ListBox::GetItemObjectData (Int16 index) const
{
    return GetLine (index).objectData;
}

void ListBox::SetItemColor (Int16 index, Color color)
{
    Line& line = GetLine (index);
    // A line without a colour of its own differs from any colour, so setting the default text
    // colour here is still stored and HasItemColor then returns true.
    if (line.color == color)
        return;
    line.color = color;
    MarkDirty (index);
}

Color ListBox::GetItemColor (Int16 index) const
{
    return GetLine (index).color.value_or (GetTextColor ());
}

bool ListBox::HasItemColor (Int16 index) const
{
    return GetLine (index).color.has_value ();
}

void ListBox::SetItemBackgroundColor (Int16 index, Color color)
{
    Line& line = GetLine (index);
    if (line.backgroundColor == color)
        return;
    line.backgroundColor = color;
    MarkDirty (index);
}

Color ListBox::GetItemBackgroundColor (Int16 index) const
{
    return GetLine (index).backgroundColor.value_or (GetBackgroundColor ());
}

void ListBox::SetItemStyle (Int16 index, FontStyle style)
{
    Line& line = GetLine (index);
    if (line.style == style)
        return;
    line.style = style;
    MarkDirty (index);
}

FontStyle ListBox::GetItemStyle (Int16 index) const
{
    return GetLine (index).style;
}

void ListBox::SetItemStatus (Int16 index, bool enabled)
{
    if (index == AllItems) {
        for (Int16 i = 1; i <= GetItemCount (); ++i)
            SetItemStatus (i, enabled);
        return;
    }
    Line& line = GetLine (index);
    if (line.enabled == enabled)
        return;
    line.enabled = enabled;
    MarkDirty (index);
}

bool ListBox::IsItemEnabled (Int16 index) const
{
    return GetLine (index).enabled;
}

// ---- cells ----------------------------------------------------------------------------

void ListBox::SetTabItemText (Int16 index, Int16 tabIndex, const Tavi::UniString& text)
{
    Cell& cell = GetCell (index, tabIndex);
    if (cell.text == text)
        return;
    cell.text = text;
    MarkDirty (index);
}

Tavi::UniString ListBox::GetTabItemText (Int16 index, Int16 tabIndex) const
{
    const Cell* cell = FindCell (index, tabIndex);
    return cell != nullptr ? cell->text : Tavi::UniString ();
}

void ListBox::SetTabItemIcon (Int16 index, Int16 tabIndex, const Icon& icon)
{
    Cell& cell = GetCell (index, tabIndex);
    if (cell.icon == icon)
        return;
    cell.icon = icon;
    MarkDirty (index);
}

Icon ListBox::GetTabItemIcon (Int16 index, Int16 tabIndex) const
{
    const Cell* cell = FindCell (index, tabIndex);
    return cell != nullptr ? cell->icon : Icon ();
}

void ListBox::SetTabItemDescription (Int16 index, Int16 tabIndex, const Tavi::UniString& description)
{
    // A tooltip is not drawn: changing it asks for no drawing.
    Cell& cell = GetCell (index, tabIndex);
    if (cell.description == description)
        return;
    cell.description = description;
    BumpUIRevision ();
}

Tavi::UniString ListBox::GetTabItemDescription (Int16 index, Int16 tabIndex) const
{
    const Cell* cell = FindCell (index, tabIndex);
    return cell != nullptr ? cell->description : Tavi::UniString ();
}

const DrawingRecord& ListBox::GetTabItemDrawing (Int16 index, Int16 tabIndex) const
{
    // Shared by the calls for cells not created yet, since a reference has to point to something
    // that outlives the call.
    static const DrawingRecord empty;
    const Cell* cell = FindCell (index, tabIndex);
    return cell != nullptr ? cell->drawing : empty;
}

// ---- tab fields -----------------------------------------------------------------------

void ListBox::SetTabFieldCount (Int16 count)
{
    if (count < 0)
        ThrowBadIndex ("tab field count");
    tabFields.resize (Tavi::USize (count));
    // Cells beyond the new count are dropped here, but lines are not grown; GetCell does that when
    // a cell is first written.
    for (Line& line : lines)
        if (line.cells.size () > Tavi::USize (count))
            line.cells.resize (Tavi::USize (count));
    for (auto it = onTabItems.begin (); it != onTabItems.end ();) {
        if (it->first > count) {
            const Int16 tab = it->first;
            RemoveOnTabItem (tab);
            // Deleting the entry makes the iterator invalid, so the search starts over; it ends
            // because each restart leaves one item fewer.
            it = onTabItems.begin ();
        } else {
            ++it;
        }
    }
    MarkAllDirty ();
}

void ListBox::SetTabFieldProperties (Int16 tabIndex, Int32 begin, Int32 end, Justification justification, Truncation truncation,
                                     bool hasSeparator, bool status)
{
    CheckTabIndex (tabIndex);
    TabField& field = tabFields[Tavi::USize (tabIndex - 1)];
    field.begin = begin;
    field.end = end;
    field.justification = justification;
    field.truncation = truncation;
    field.hasSeparator = hasSeparator;
    field.status = status;
    MarkAllDirty ();
    PlaceOnTabItems ();
}

void ListBox::SetTabFieldBeginEndPosition (Int16 tabIndex, Int32 begin, Int32 end)
{
    CheckTabIndex (tabIndex);
    TabField& field = tabFields[Tavi::USize (tabIndex - 1)];
    if (field.begin == begin && field.end == end)
        return;
    field.begin = begin;
    field.end = end;
    MarkAllDirty ();
    PlaceOnTabItems ();
}

Int32 ListBox::GetTabFieldBeginPosition (Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    return tabFields[Tavi::USize (tabIndex - 1)].begin;
}

Int32 ListBox::GetTabFieldEndPosition (Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    return tabFields[Tavi::USize (tabIndex - 1)].end;
}

Int32 ListBox::GetTabFieldWidth (Int16 tabIndex) const
{
    return GetTabFieldEndPosition (tabIndex) - GetTabFieldBeginPosition (tabIndex);
}

ListBox::Justification ListBox::GetTabFieldJustification (Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    return tabFields[Tavi::USize (tabIndex - 1)].justification;
}

void ListBox::SetTabFieldOwnerDrawFlag (Int16 tabIndex, bool ownerDrawn)
{
    CheckTabIndex (tabIndex);
    TabField& field = tabFields[Tavi::USize (tabIndex - 1)];
    if (field.ownerDrawn == ownerDrawn)
        return;
    field.ownerDrawn = ownerDrawn;
    // Draw refreshes owner-drawn fields only, so a recorded drawing left here would go stale and
    // still appear in Describe.
    if (!ownerDrawn)
        for (Line& line : lines)
            if (line.cells.size () >= Tavi::USize (tabIndex))
                line.cells[Tavi::USize (tabIndex - 1)].drawing.Clear ();
    MarkAllDirty ();
}

bool ListBox::GetTabFieldOwnerDrawFlag (Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    return tabFields[Tavi::USize (tabIndex - 1)].ownerDrawn;
}

// Begin is inside and end outside: with fields 0-50 and 50-90, x = 50 gives 2 and x = 90 gives 0.
// Where fields overlap, the lower number wins.
Int16 ListBox::GetTabFieldIndexAt (Int32 x) const
{
    for (Int16 tab = 1; tab <= GetTabFieldCount (); ++tab) {
        const TabField& field = tabFields[Tavi::USize (tab - 1)];
        if (x >= field.begin && x < field.end)
            return tab;
    }
    return 0;
}

// ---- header ---------------------------------------------------------------------------

void ListBox::SetHeaderItemCount (Int16 count)
{
    if (count < 0)
        ThrowBadIndex ("header item count");
    headerItems.resize (Tavi::USize (count));
    StateChanged ();
}

void ListBox::SetHeaderItemText (Int16 headerIndex, const Tavi::UniString& text)
{
    CheckHeaderIndex (headerIndex);
    headerItems[Tavi::USize (headerIndex - 1)].text = text;
    StateChanged ();
}

Tavi::UniString ListBox::GetHeaderItemText (Int16 headerIndex) const
{
    CheckHeaderIndex (headerIndex);
    return headerItems[Tavi::USize (headerIndex - 1)].text;
}

void ListBox::SetHeaderItemSize (Int16 headerIndex, Int32 size)
{
    CheckHeaderIndex (headerIndex);
    HeaderItem& item = headerItems[Tavi::USize (headerIndex - 1)];
    // A size below the minimum is raised without an error: 30 with a minimum of 50 is stored as
    // 50.
    item.size = std::max (size, item.minSize);
    StateChanged ();
}

Int32 ListBox::GetHeaderItemSize (Int16 headerIndex) const
{
    CheckHeaderIndex (headerIndex);
    return headerItems[Tavi::USize (headerIndex - 1)].size;
}

void ListBox::SetHeaderItemMinSize (Int16 headerIndex, Int32 minSize)
{
    CheckHeaderIndex (headerIndex);
    HeaderItem& item = headerItems[Tavi::USize (headerIndex - 1)];
    item.minSize = minSize;
    // Raising the minimum can widen the item, from 40 to 60 for a minimum of 60; lowering it
    // leaves the size alone.
    item.size = std::max (item.size, minSize);
    StateChanged ();
}

Int32 ListBox::GetHeaderItemMinSize (Int16 headerIndex) const
{
    CheckHeaderIndex (headerIndex);
    return headerItems[Tavi::USize (headerIndex - 1)].minSize;
}

void ListBox::SetHeaderItemSizeableFlag (Int16 headerIndex, bool sizeable)
{
    CheckHeaderIndex (headerIndex);
    headerItems[Tavi::USize (headerIndex - 1)].sizeable = sizeable;
    StateChanged ();
}

bool ListBox::GetHeaderItemSizeableFlag (Int16 headerIndex) const
{
    CheckHeaderIndex (headerIndex);
    return headerItems[Tavi::USize (headerIndex - 1)].sizeable;
}

void ListBox::SetHeaderSynchronState (bool synchronous)
{
    headerSynchronous = synchronous;
    StateChanged ();
}

void ListBox::SetHeaderPushableButtons (bool pushable)
{
    headerPushable = pushable;
    StateChanged ();
}

void ListBox::SetHeaderDragableButtons (bool dragable)
{
    headerDragable = dragable;
    StateChanged ();
}

// ---- look -----------------------------------------------------------------------------

void ListBox::SetItemHeight (Int16 height)
{
    // Heights of 0 or less are ignored, as the height is a divisor in GetVisibleLineCount.
    if (height <= 0 || height == itemHeight)
        return;
    itemHeight = height;
    MarkAllDirty ();
    PlaceOnTabItems ();
}

void ListBox::EnableSeparatorLines (bool on)
{
    if (separatorLines == on)
        return;
    separatorLines = on;
    MarkAllDirty ();
}

Int32 ListBox::GetItemWidth () const
{
    const bool vertical = (scrollType & VScroll) != 0 || scrollType > HVScroll;
    // A list 200 wide with a vertical scroll bar leaves 184 for its lines; one narrower than the
    // bar gives 0 and not a negative width.
    return std::max (0, GetWidth () - (vertical ? ScrollBarWidth : 0));
}

// ---- selection and scrolling ------------------------------------------------------------

void ListBox::SelectItem (Int16 index)
{
    index = Normalize (index);
    if (!IsValidLine (index))
        ThrowBadIndex ("line");
    if (selected == index)
        return;
    selected = index;
    // Keep the selected line in view.
    const Int16 visibleCount = std::max<Int16> (1, GetVisibleLineCount ());
    if (selected < scrollPosition)
        scrollPosition = selected;
    else if (selected >= scrollPosition + visibleCount)
        scrollPosition = Int16 (selected - visibleCount + 1);
    StateChanged ();
    // Placed after scrolling, because GetCellRect works from the scroll position.
    PlaceOnTabItems ();
}

void ListBox::DeselectItem (Int16 index)
{
    // A line that is not selected is left alone, and a bad number is ignored here, not thrown.
    if (index == AllItems || Normalize (index) == selected) {
        if (selected == 0)
            return;
        selected = 0;
        StateChanged ();
        PlaceOnTabItems ();
    }
}

void ListBox::SetScrollPosition (Int16 firstLine)
{
    const Int16 newPosition = std::clamp<Int16> (firstLine, 1, std::max<Int16> (1, GetItemCount ()));
    if (newPosition == scrollPosition)
        return;
    scrollPosition = newPosition;
    StateChanged ();
    PlaceOnTabItems ();
}

// Counts whole lines below the header: 190 high with a header of 20 and lines of 18 gives 170 / 18
// = 9.
Int16 ListBox::GetVisibleLineCount () const
{
    const Int32 space = GetHeight () - headerHeight;
    return itemHeight > 0 ? Int16 (std::max (0, space / itemHeight)) : 0;
}

// ---- on-tab items -----------------------------------------------------------------------

void ListBox::SetOnTabItem (Int16 tabIndex, Item& item)
{
    CheckTabIndex (tabIndex);
    if (Item** current = onTabItems.Find (tabIndex)) {
        if (*current == &item) {
            PlaceOnTabItem (tabIndex, item);
            return;
        }
        RemoveOnTabItem (tabIndex);
    }
    // An item sits in one cell at a time.
    if (item.onTabOwner != nullptr)
        item.onTabOwner->OnTabItemGone (item);
    // By now the tab field is free and the item has left any earlier cell, here or in another
    // list, so no stale entry points to it.
    onTabItems.Add (tabIndex, &item);
    item.onTabOwner = this;
    PlaceOnTabItem (tabIndex, item);
    StateChanged ();
}

// Unhooks the item without destroying or moving it, so it stays where it was last placed; an empty
// field is ignored.
void ListBox::RemoveOnTabItem (Int16 tabIndex)
{
    Item** current = onTabItems.Find (tabIndex);
    if (current == nullptr)
        return;
    (*current)->onTabOwner = nullptr;
    onTabItems.Delete (tabIndex);
    StateChanged ();
}

Item* ListBox::GetOnTabItem (Int16 tabIndex) const
{
    Item* const* item = onTabItems.Find (tabIndex);
    return item != nullptr ? *item : nullptr;
}

// Reached from the Item destructor and when the item is put into another cell. Here just its
// address and hook are used, since the derived part is already destroyed in the first case.
void ListBox::OnTabItemGone (Item& item)
{
    for (const auto& [tab, placed] : onTabItems) {
        if (placed == &item) {
            const Int16 tabIndex = tab;
            item.onTabOwner = nullptr;
            // The loop must end after this, because the deletion disturbs the map it runs over;
            // the key was copied since tab refers into the deleted entry.
            onTabItems.Delete (tabIndex);
            StateChanged ();
            return;
        }
    }
}

Rect ListBox::GetCellRect (Int16 index, Int16 tabIndex) const
{
    CheckTabIndex (tabIndex);
    const TabField& field = tabFields[Tavi::USize (tabIndex - 1)];
    const Rect r = GetRect ();
    const Int32 top = r.GetTop () + headerHeight + (index - scrollPosition) * itemHeight;
    return Rect (r.GetLeft () + field.begin, top, r.GetLeft () + field.end, top + itemHeight);
}

void ListBox::PlaceOnTabItem (Int16 tabIndex, Item& item)
{
    // NOTE: SetRect of the item would place it again (its size may change), so the
    // owner is unhooked while it is moved.
    item.onTabOwner = nullptr;
    if (selected == 0) {
        // Out of sight while no line is selected.
        item.SetPosition (item.GetRect ().GetLeft (), -100);
    } else {
        const Rect cell = GetCellRect (selected, tabIndex);
        // The control keeps its size and is centred in height: 14 in a cell of 18 starts 2 below
        // its top.
        const Int32 top = cell.GetTop () + (cell.GetHeight () - item.GetHeight ()) / 2;
        item.SetPosition (cell.GetLeft () + 2, top);
    }
    item.onTabOwner = this;
}

void ListBox::PlaceOnTabItems ()
{
    for (const auto& [tab, item] : onTabItems)
        PlaceOnTabItem (tab, *item);
}

void ListBox::RectChanged ()
{
    PlaceOnTabItems ();
    MarkAllDirty ();
}

// ---- drawing --------------------------------------------------------------------------

void ListBox::Redraw ()
{
    // All lines are marked first, since Draw skips lines that are not dirty and would otherwise do
    // nothing.
    for (Line& line : lines)
        line.dirty = true;
    anyDirty = true;
    Item::Redraw ();
}

void ListBox::RedrawItem (Int16 index)
{
    // MarkDirty queues the list; if drawing is enabled, the base Redraw takes it off the queue and
    // draws now. The override above is bypassed, as it would mark all lines dirty.
    MarkDirty (index);
    if (IsDrawingEnabled ())
        Item::Redraw ();
}

void ListBox::Draw ()
{
    if (!anyDirty)
        return;
    // Cleared before the observers run, so that a change they make sets it again and is drawn in a
    // later pass.
    anyDirty = false;
    const Int16 tabCount = GetTabFieldCount ();
    bool anyOwnerDrawn = false;
    for (const TabField& field : tabFields)
        anyOwnerDrawn = anyOwnerDrawn || field.ownerDrawn;
    for (Int16 index = 1; index <= GetItemCount (); ++index) {
        if (!lines[Tavi::USize (index - 1)].dirty)
            continue;
        lines[Tavi::USize (index - 1)].dirty = false;
        if (!anyOwnerDrawn)
            continue;
        // The counts are read again on each turn, and lines are looked up by number, because an
        // observer may have deleted lines or fields that a kept reference would still point to.
        for (Int16 tab = 1; tab <= tabCount && tab <= GetTabFieldCount () && index <= GetItemCount (); ++tab) {
            if (!tabFields[Tavi::USize (tab - 1)].ownerDrawn)
                continue;
            // Observers may change the list while they draw: they draw into a record of
            // their own, which the cell takes when the line is still there.
            DrawingRecord record;
            ListBoxTabItemUpdateEvent event (*this, index, tab, GetTabFieldWidth (tab), itemHeight, record);
            ++cellUpdateCount;
            observers.NotifyAll ([&] (ListBoxObserver& o) { o.ListBoxTabFieldUpdate (event); });
            if (index <= GetItemCount () && tab <= GetTabFieldCount ())
                GetCell (index, tab).drawing = std::move (record);
        }
    }
    BumpUIRevision ();
}

// ---- user input -------------------------------------------------------------------------

void ListBox::UserSelect (Int16 index)
{
    // Read first, since SelectItem overwrites it. Choosing the selected line again sends nothing,
    // and a bad number throws before any event.
    const Int16 previous = selected;
    if (previous == index)
        return;
    SelectItem (index);
    ListBoxSelectionEvent event (*this, previous);
    observers.NotifyAll ([&] (ListBoxObserver& o) { o.ListBoxSelectionChanged (event); });
}

// The selection event comes before the click event, so click observers are called after the line
// was selected. A double click sends its own event in place of the plain one.
void ListBox::UserClick (Int16 index, Int16 tabIndex, Int32 x, bool doubleClick)
{
    UserSelect (index);
    if (doubleClick) {
        ListBoxDoubleClickEvent event (*this, index, tabIndex, x);
        observers.NotifyAll ([&] (ListBoxObserver& o) { o.ListBoxDoubleClicked (event); });
    } else {
        ListBoxClickEvent event (*this, index, tabIndex, x);
        observers.NotifyAll ([&] (ListBoxObserver& o) { o.ListBoxClicked (event); });
    }
}

void ListBox::UserClickHeader (Int16 headerIndex)
{
    CheckHeaderIndex (headerIndex);
    ListBoxHeaderItemClickEvent event (*this, headerIndex);
    observers.NotifyAll ([&] (ListBoxObserver& o) { o.ListBoxHeaderItemClicked (event); });
}

// ---- snapshot -------------------------------------------------------------------------

void ListBox::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("itemHeight", Int32 (itemHeight));
    if (HasHeader ())
        node.Set ("headerHeight", Int32 (headerHeight));
    if (!separatorLines)
        node.Set ("separatorLines", false);
    node.Set ("selected", Int32 (selected));
    node.Set ("scroll", Int32 (scrollPosition));
    if (!headerItems.empty ()) {
        Tavi::UniString header;
        for (Tavi::USize i = 0; i < headerItems.size (); ++i) {
            const HeaderItem& h = headerItems[i];
            if (i > 0)
                header += " | ";
            header += h.text + Tavi::UniString::Printf (" [%d min %d%s]", h.size, h.minSize, h.sizeable ? " sizeable" : "");
        }
        node.Set ("header", header);
        node.Set ("headerSynchronous", headerSynchronous);
    }
    Tavi::UniString tabs;
    for (Tavi::USize i = 0; i < tabFields.size (); ++i) {
        if (i > 0)
            tabs += " ";
        // Gives 1:0-50 2:50-90* for two fields of which the second is owner-drawn.
        tabs += Tavi::UniString::Printf ("%d:%d-%d", Int32 (i + 1), tabFields[i].begin, tabFields[i].end) + (tabFields[i].ownerDrawn ? "*" : "");
    }
    node.Set ("tabFields", tabs);
    for (const auto& [tab, item] : onTabItems)
        node.Set (Tavi::UniString::Printf ("onTab%d", Int32 (tab)), Tavi::UniString (item->GetTypeName ()) + Tavi::UniString::Printf (" #%d", Int32 (item->GetId ())));

    // One table row per line: number, flags, then the cells (text and icon).
    Tavi::Array<Tavi::UniString> titles { "line", "flags" };
    for (Int16 tab = 1; tab <= GetTabFieldCount (); ++tab)
        titles.push_back (Tavi::UniString::Printf ("%d", Int32 (tab)));
    node.table.push_back (titles);
    for (Int16 index = 1; index <= GetItemCount (); ++index) {
        const Line& line = lines[Tavi::USize (index - 1)];
        Tavi::UniString flags;
        if (index == selected)
            flags += "selected ";
        if (!line.enabled)
            flags += "disabled ";
        if (line.color.has_value ())
            flags += ColorText (*line.color) + " ";
        if (line.style != 0)
            flags += Tavi::UniString::Printf ("style=%d ", line.style);
        flags.Trim ();
        Tavi::Array<Tavi::UniString> row { Tavi::UniString::Printf ("%d", Int32 (index)), flags };
        for (Int16 tab = 1; tab <= GetTabFieldCount (); ++tab) {
            Tavi::UniString cellText;
            // A cell not created yet still adds an empty text below, so that the row keeps its
            // columns aligned with the titles.
            if (line.cells.size () >= Tavi::USize (tab)) {
                const Cell& cell = line.cells[Tavi::USize (tab - 1)];
                cellText = cell.text;
                if (!cell.icon.IsEmpty ())
                    cellText += Tavi::UniString::Printf ("%s[icon %d]", cellText.IsEmpty () ? "" : " ", cell.icon.GetResourceId ());
                if (!cell.drawing.IsEmpty ()) {
                    SnapshotNode& drawing = node.AddChild ("Cell", index * 100 + tab);
                    drawing.Set ("line", Int32 (index));
                    drawing.Set ("tab", Int32 (tab));
                    drawing.Set ("drawing", cell.drawing.ToString ());
                    if (!cell.description.IsEmpty ())
                        drawing.Set ("description", cell.description);
                }
            }
            row.push_back (cellText);
        }
        node.table.push_back (row);
    }
}

}  // namespace DG
