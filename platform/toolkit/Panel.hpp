#pragma once
// Panels: tab pages, modal and modeless dialogs. A panel holds its items by id, sends
// opened/closed, idle, resize, scale and hot key events to its observers, and can be laid
// out from a panel resource registered for (resource module, resource id).
#include <functional>

#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "base/UniString.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Key.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

// ---- panel resources ------------------------------------------------------------------

struct ItemTemplate {
    Int16 id = 0;
    Tavi::UniString kind;     // informative: "Button", "ListBox", ...
    Rect rect;
    Tavi::UniString text;
    Int16 itemHeight = 0;      // list boxes: the line height (0: the default)
    Int16 headerHeight = 0;    // list boxes: the header height (0: no header)
};

struct PanelResource {
    Tavi::UniString title;
    Int32 width = 0;
    Int32 height = 0;
    Tavi::Array<ItemTemplate> items;

    const ItemTemplate* FindItem (Int16 id) const;
};

// Resource modules register their panel layouts here; registering again replaces.
void RegisterPanelResource (ResModule module, Int32 resourceId, PanelResource resource);
void UnregisterPanelResources (ResModule module);
// A registered layout, or else the dialog resource of the module in the base library's
// resource service (read once), or nullptr. Such a resource reads
//     title = <text>
//     size = <width>, <height>
//     item = <id>, <kind>, <left>, <top>, <width>, <height>[, <text>]
// (the text is the rest of the line, commas included).
const PanelResource* FindPanelResource (ResModule module, Int32 resourceId);
// The layout a dialog resource describes; items that do not read are left out.
PanelResource ReadPanelResource (const Tavi::DialogResource& resource);

// ---- panel ----------------------------------------------------------------------------

class Panel {
public:
    // Laid out from the registered resource; a missing resource gives an empty panel
    // (reported through the assertion facility).
    Panel (ResModule module, Int32 resourceId);
    Panel (const Tavi::UniString& title, Int32 width, Int32 height);
    virtual ~Panel ();

    Panel (const Panel&) = delete;
    Panel& operator= (const Panel&) = delete;

    Int16 GetId () const { return id; }
    virtual const char* GetTypeName () const { return "Panel"; }
    ResModule GetResModule () const { return resModule; }
    Int32 GetResourceId () const { return resourceId; }
    const ItemTemplate* FindItemTemplate (Int16 itemId) const;

    const Tavi::UniString& GetTitle () const { return title; }
    void SetTitle (const Tavi::UniString& newTitle);

    Int32 GetClientWidth () const { return width; }
    Int32 GetClientHeight () const { return height; }
    // Programmatic size changes send no resize events (as in a real toolkit).
    void SetClientSize (Int32 newWidth, Int32 newHeight);
    void SetClientWidth (Int32 newWidth) { SetClientSize (newWidth, height); }
    void SetClientHeight (Int32 newHeight) { SetClientSize (width, newHeight); }
    double GetScaleFactor () const { return scale; }

    Item* GetItem (Int16 itemId) const;
    // Items in id order.
    Tavi::Array<Item*> GetItems () const;
    Int16 GetNextFreeItemId () const;

    void Attach (PanelObserver& observer) { observers.Attach (observer); }
    void Detach (PanelObserver& observer) { observers.Detach (observer); }
    bool IsAttached (const PanelObserver& observer) const { return observers.IsAttached (observer); }

    bool IsOpen () const { return open; }

    // Idle events come when the event queue is empty. Off by default. A tab page asks its
    // parent dialog; the dialog's idle events reach its tab pages too.
    virtual void EnableIdleEvent (bool sendForInactiveApp = false);
    virtual void DisableIdleEvent ();
    bool IsIdleEventEnabled () const { return idleEnabled; }

    // Registers a hot key; returns its id (> 0).
    Int16 RegisterHotKey (Key::Code key, Key::Modifier modifiers = Key::NoModifier);
    void UnregisterHotKey (Int16 keyId);
    bool IsHotKeyRegistered (Int16 keyId) const;
    // Id of the hot key registered for the key and modifiers, 0 when none.
    Int16 FindHotKey (Key::Code key, Key::Modifier modifiers) const;

    Item* GetFocusedItem () const;

    // A bracket around moving and resizing several items.
    void BeginMoveResizeItems ();
    void EndMoveResizeItems ();
    bool IsInMoveResize () const { return moveResizeDepth > 0; }

    virtual Panel* GetParentPanel () const { return nullptr; }
    Tavi::Array<Panel*> GetChildPanels () const { return children; }

    virtual void Describe (SnapshotNode& node) const;

    // Every panel alive, in creation order.
    static Tavi::Array<Panel*> GetAllPanels ();
    // The panel alive with the id, or nullptr.
    static Panel* FindPanel (Int16 panelId);

protected:
    // Sends the opened event (to child panels too) and marks the panel open.
    void OpenPanel ();
    // Sends the closed event (to child panels too) and marks the panel closed.
    void ClosePanel (bool accepted);
    // Asks the observers; returns whether they let the panel close.
    bool RequestClose (bool accept);

private:
    friend class Item;
    friend class TabPage;
    friend class EventLoop;
    friend class Testing::Driver;

    void RegisterItem (Item& item);
    void UnregisterItem (Item& item);
    void SetFocusedItem (Item* item);

    // User input (the driver).
    void UserResize (Int32 dh, Int32 dv);
    void UserChangeScale (double newScale);
    bool UserPressHotKey (Key::Code key, Key::Modifier modifiers);
    void SendIdle ();

    struct HotKey {
        Int16 id;
        Key::Code key;
        Key::Modifier modifiers;
    };

    Int16 id;
    ResModule resModule = NoResModule;
    Int32 resourceId = 0;
    const PanelResource* resource = nullptr;
    Tavi::UniString title;
    Int32 width = 0;
    Int32 height = 0;
    double scale = 1.0;
    bool open = false;
    bool idleEnabled = false;
    Int32 moveResizeDepth = 0;
    Tavi::HashTable<Int16, Item*> items;
    Int16 focusedItemId = 0;
    Tavi::Array<HotKey> hotKeys;
    Int16 nextHotKeyId = 1;
    Tavi::Array<Panel*> children;
    Tavi::EventSource<PanelObserver> observers;
};

// ---- tab control and tab pages ----------------------------------------------------------

class TabControl : public Item {
public:
    TabControl (Panel& panel, Int16 itemId);
    TabControl (Panel& panel, const Rect& rect);
    ~TabControl () override;
    const char* GetTypeName () const override { return "TabControl"; }

    Int16 GetTabCount () const { return Int16 (pages.size ()); }
    TabPage* GetTabPage (Int16 tabIndex) const;       // 1-based
    Int16 GetSelectedTab () const { return selectedTab; }
    void SelectTab (Int16 tabIndex);

    void Describe (SnapshotNode& node) const override;

private:
    friend class TabPage;
    Tavi::Array<TabPage*> pages;
    Int16 selectedTab = 1;
};

class TabPage : public Panel {
public:
    // Tab page number tabIndex (1-based) of the tab control, laid out from the resource.
    TabPage (const TabControl& tabControl, Int16 tabIndex, ResModule module, Int32 resourceId);
    ~TabPage () override;
    const char* GetTypeName () const override { return "TabPage"; }

    TabControl& GetTabControl () const { return *tabControl; }
    Int16 GetTabIndex () const { return tabIndex; }
    Panel* GetParentPanel () const override;
    // The dialog the tab control sits on; nullptr when it sits on another kind of panel.
    Dialog* GetParentDialog () const;

    void EnableIdleEvent (bool sendForInactiveApp = false) override;
    void DisableIdleEvent () override;

private:
    friend class TabControl;
    friend class Panel;
    TabControl* tabControl;
    Panel* parentPanel;
    Int16 tabIndex;
};

// ---- dialogs --------------------------------------------------------------------------

class Dialog : public Panel {
public:
    using Panel::Panel;
    const char* GetTypeName () const override { return "Dialog"; }
};

class ModalDialog : public Dialog {
public:
    enum ModalResponse { Accept = 1, Cancel = 2 };

    using Dialog::Dialog;
    const char* GetTypeName () const override { return "ModalDialog"; }

    // Opens the dialog and runs a nested event loop until it closes; true when accepted.
    // With nobody to answer (no modal responder installed) it throws
    // UnansweredModalException instead of waiting for ever.
    bool Invoke ();
    // Closes the dialog (when its observers agree) with the response.
    void PostCloseRequest (ModalResponse response);
    ModalResponse GetResponse () const { return response; }
    bool IsInvoked () const { return invoked; }

    // The button Enter presses (OK, Store, ...); 0 when the dialog has none.
    void SetDefaultButton (const Item& button);
    Int16 GetDefaultButtonId () const { return defaultButtonId; }

    void Describe (SnapshotNode& node) const override;

private:
    Int16 defaultButtonId = 0;
    ModalResponse response = Cancel;
    bool invoked = false;
    bool closeRequested = false;
};

// Palettes and other dialogs that stay open while the user works elsewhere.
class ModelessDialog : public Dialog {
public:
    using Dialog::Dialog;
    const char* GetTypeName () const override { return "ModelessDialog"; }

    void BeginEventProcessing () { OpenPanel (); }
    void EndEventProcessing () { ClosePanel (true); }
    // The user's close box; closes when the observers agree.
    void SendCloseRequest ();
};

}  // namespace DG
