#pragma once
// Single-selection list boxes with a header, tab fields (columns), per-cell texts, icons
// and descriptions, per-line values, colours, styles and enabled states, owner-drawn cells
// (ListBoxTabFieldUpdate with a recording draw context) and on-tab items: controls placed
// in a column of the selected line that move with it.
#include "base/Containers.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

class ListBox : public Item {
public:
    // Line and tab indices are 1-based. AllItems stands for every line where an operation
    // takes a line; BottomItem for the last line.
    static constexpr Int16 AllItems = 0;
    static constexpr Int16 BottomItem = -1;
    static constexpr Int16 NoItem = 0;

    enum ScrollType : Int32 { NoScroll = 0, HScroll = 1, VScroll = 2, HVScroll = 3 };
    enum Justification { Left = 1, Center = 2, Right = 3 };
    enum Truncation { NoTruncate = 0, EndTruncate = 1, MiddleTruncate = 2 };

    static constexpr Int16 DefaultItemHeight = 18;

    // From the panel's layout: rectangle, line height and header height.
    ListBox (Panel& panel, Int16 itemId);
    ListBox (Panel& panel, const Rect& rect, Int32 scrollType = VScroll, Int16 headerHeight = 0);
    ~ListBox () override;
    const char* GetTypeName () const override { return "ListBox"; }

    void Attach (ListBoxObserver& observer) { observers.Attach (observer); }
    void Detach (ListBoxObserver& observer) { observers.Detach (observer); }

    Int32 GetScrollType () const { return scrollType; }

    // ---- lines ----
    void AppendItem ();
    void InsertItem (Int16 index);        // before index; GetItemCount () + 1 appends
    void DeleteItem (Int16 index);        // AllItems deletes every line
    Int16 GetItemCount () const { return Int16 (lines.size ()); }

    void SetItemValue (Int16 index, UInt64 value);
    UInt64 GetItemValue (Int16 index) const;
    // Any value that does not fit in 64 bits (an id, a reference); empty by default.
    void SetItemObjectData (Int16 index, Tavi::GenericAny data);
    const Tavi::GenericAny& GetItemObjectData (Int16 index) const;
    // The list's text colour for a line without a colour of its own.
    void SetItemColor (Int16 index, Color color);
    Color GetItemColor (Int16 index) const;
    bool HasItemColor (Int16 index) const;
    void SetItemBackgroundColor (Int16 index, Color color);
    Color GetItemBackgroundColor (Int16 index) const;
    void SetItemStyle (Int16 index, FontStyle style);
    FontStyle GetItemStyle (Int16 index) const;
    // AllItems enables or disables every line.
    void EnableItem (Int16 index) { SetItemStatus (index, true); }
    void DisableItem (Int16 index) { SetItemStatus (index, false); }
    void SetItemStatus (Int16 index, bool enabled);
    bool IsItemEnabled (Int16 index) const;

    // ---- cells ----
    void SetTabItemText (Int16 index, Int16 tabIndex, const Tavi::UniString& text);
    Tavi::UniString GetTabItemText (Int16 index, Int16 tabIndex) const;
    void SetTabItemIcon (Int16 index, Int16 tabIndex, const Icon& icon);
    Icon GetTabItemIcon (Int16 index, Int16 tabIndex) const;
    // The cell's tooltip.
    void SetTabItemDescription (Int16 index, Int16 tabIndex, const Tavi::UniString& description);
    Tavi::UniString GetTabItemDescription (Int16 index, Int16 tabIndex) const;
    // What the last update of an owner-drawn cell drew.
    const DrawingRecord& GetTabItemDrawing (Int16 index, Int16 tabIndex) const;

    // ---- tab fields ----
    void SetTabFieldCount (Int16 count);
    Int16 GetTabFieldCount () const { return Int16 (tabFields.size ()); }
    void SetTabFieldProperties (Int16 tabIndex, Int32 begin, Int32 end, Justification justification = Left,
                                Truncation truncation = EndTruncate, bool hasSeparator = false, bool status = true);
    void SetTabFieldBeginEndPosition (Int16 tabIndex, Int32 begin, Int32 end);
    Int32 GetTabFieldBeginPosition (Int16 tabIndex) const;
    Int32 GetTabFieldEndPosition (Int16 tabIndex) const;
    Int32 GetTabFieldWidth (Int16 tabIndex) const;
    Justification GetTabFieldJustification (Int16 tabIndex) const;
    void SetTabFieldOwnerDrawFlag (Int16 tabIndex, bool ownerDrawn);
    bool GetTabFieldOwnerDrawFlag (Int16 tabIndex) const;
    // The tab field under the horizontal position (from the left of a line); 0 for none.
    Int16 GetTabFieldIndexAt (Int32 x) const;

    // ---- header ----
    bool HasHeader () const { return headerHeight > 0; }
    Int16 GetHeaderHeight () const { return headerHeight; }
    void SetHeaderItemCount (Int16 count);
    Int16 GetHeaderItemCount () const { return Int16 (headerItems.size ()); }
    void SetHeaderItemText (Int16 headerIndex, const Tavi::UniString& text);
    Tavi::UniString GetHeaderItemText (Int16 headerIndex) const;
    void SetHeaderItemSize (Int16 headerIndex, Int32 size);
    Int32 GetHeaderItemSize (Int16 headerIndex) const;
    void SetHeaderItemMinSize (Int16 headerIndex, Int32 minSize);
    Int32 GetHeaderItemMinSize (Int16 headerIndex) const;
    void SetHeaderItemSizeableFlag (Int16 headerIndex, bool sizeable);
    bool GetHeaderItemSizeableFlag (Int16 headerIndex) const;
    // Synchronous: the tab fields follow the header items as the user resizes them.
    void SetHeaderSynchronState (bool synchronous);
    bool GetHeaderSynchronState () const { return headerSynchronous; }
    void SetHeaderPushableButtons (bool pushable);
    bool HasHeaderPushableButtons () const { return headerPushable; }
    void SetHeaderDragableButtons (bool dragable);
    bool HasHeaderDragableButtons () const { return headerDragable; }

    // ---- look ----
    void SetItemHeight (Int16 height);
    Int16 GetItemHeight () const { return itemHeight; }
    void EnableSeparatorLines (bool on);
    bool HasSeparatorLines () const { return separatorLines; }
    Color GetTextColor () const { return Colors::ListBoxText; }
    Color GetBackgroundColor () const { return Colors::ListBoxBackground; }
    Color GetSectionHeaderBackgroundColor () const { return Colors::ListBoxSectionHeaderBackground; }
    // Width of the lines: the list width less the vertical scroll bar.
    Int32 GetItemWidth () const;

    // ---- selection and scrolling ----
    void SelectItem (Int16 index);
    void DeselectItem (Int16 index);      // AllItems clears the selection
    Int16 GetSelectedItem () const { return selected; }
    Int16 GetSelectedCount () const { return selected > 0 ? 1 : 0; }
    // The first line shown (1-based; 1 when the list is empty).
    Int16 GetScrollPosition () const { return scrollPosition; }
    void SetScrollPosition (Int16 firstLine);
    Int16 GetVisibleLineCount () const;

    // ---- on-tab items ----
    // Places the item into the tab field of the selected line; it moves with the line.
    void SetOnTabItem (Int16 tabIndex, Item& item);
    void RemoveOnTabItem (Int16 tabIndex);
    Item* GetOnTabItem (Int16 tabIndex) const;
    // Rectangle of a cell in panel coordinates.
    Rect GetCellRect (Int16 index, Int16 tabIndex) const;

    // ---- drawing ----
    void Redraw () override;
    void RedrawItem (Int16 index);
    Int32 GetCellUpdateCount () const { return cellUpdateCount; }

    void Describe (SnapshotNode& node) const override;

protected:
    void Draw () override;
    void RectChanged () override;

private:
    friend class Item;
    friend class Testing::Driver;

    struct Cell {
        Tavi::UniString text;
        Icon icon;
        Tavi::UniString description;
        DrawingRecord drawing;
    };
    struct Line {
        UInt64 value = 0;
        Tavi::GenericAny objectData;
        Tavi::Array<Cell> cells;
        Tavi::Optional<Color> color;
        Tavi::Optional<Color> backgroundColor;
        FontStyle style = 0;
        bool enabled = true;
        bool dirty = true;
    };
    struct TabField {
        Int32 begin = 0;
        Int32 end = 0;
        Justification justification = Left;
        Truncation truncation = EndTruncate;
        bool hasSeparator = false;
        bool status = true;
        bool ownerDrawn = false;
    };
    struct HeaderItem {
        Tavi::UniString text;
        Int32 size = 0;
        Int32 minSize = 0;
        bool sizeable = false;
    };

    Int16 Normalize (Int16 index) const;
    bool IsValidLine (Int16 index) const { return index >= 1 && index <= GetItemCount (); }
    Line& GetLine (Int16 index);
    const Line& GetLine (Int16 index) const;
    Cell& GetCell (Int16 index, Int16 tabIndex);
    const Cell* FindCell (Int16 index, Int16 tabIndex) const;
    void CheckTabIndex (Int16 tabIndex) const;
    void CheckHeaderIndex (Int16 headerIndex) const;
    void MarkDirty (Int16 index);
    void MarkAllDirty ();
    void PlaceOnTabItems ();
    void PlaceOnTabItem (Int16 tabIndex, Item& item);
    void OnTabItemGone (Item& item);

    // User input (the driver).
    void UserSelect (Int16 index);
    void UserClick (Int16 index, Int16 tabIndex, Int32 x, bool doubleClick);
    void UserClickHeader (Int16 headerIndex);

    Int32 scrollType = VScroll;
    Int16 headerHeight = 0;
    Tavi::Array<Line> lines;
    Tavi::Array<TabField> tabFields;
    Tavi::Array<HeaderItem> headerItems;
    bool headerSynchronous = true;
    bool headerPushable = false;
    bool headerDragable = false;
    Int16 itemHeight = DefaultItemHeight;
    bool separatorLines = true;
    Int16 selected = 0;
    Int16 scrollPosition = 1;
    Tavi::HashTable<Int16, Item*> onTabItems;
    bool anyDirty = true;
    Int32 cellUpdateCount = 0;
    Tavi::EventSource<ListBoxObserver> observers;
};

class SingleSelListBox : public ListBox {
public:
    using ListBox::ListBox;
    const char* GetTypeName () const override { return "SingleSelListBox"; }
};

}  // namespace DG
