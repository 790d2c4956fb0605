/*
 * Keeps a registry of panel layouts and a list of live panels, and carries out the life of panels,
 * tab pages and dialogs. A panel built from a resource gets its layout through FindPanelResource,
 * which parses a dialog resource at first need and stores the result; the panel then holds a
 * pointer into the registry. Events go to the panel's own observers, while opening, closing,
 * resizing, scaling and hot keys are also passed on to child panels. Panels, tab controls and tab
 * pages point at one another without owning, so their destructors clear the links held by the
 * survivors. A modal dialog loops in Invoke until it is closed.
 */
#include "toolkit/Panel.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/Assertions.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/Snapshot.hpp"

namespace DG {

namespace {

// The map is built on the first call, so layouts can be registered from static initializers of
// other source files. Its nodes do not move when entries are added, which keeps the pointers held
// by panels valid; erasing an entry ends them.
std::map<std::pair<ResModule, Int32>, PanelResource>& PanelResources ()
{
    static std::map<std::pair<ResModule, Int32>, PanelResource> resources;
    return resources;
}

Tavi::Array<Panel*>& AllPanels ()
{
    static Tavi::Array<Panel*> panels;
    return panels;
}

Int16 nextPanelId = 1;

}  // namespace

// ---- resources ----------------------------------------------------------------------

const ItemTemplate* PanelResource::FindItem (Int16 id) const
{
    // With duplicate ids the first template in the list wins.
    for (const ItemTemplate& t : items)
        if (t.id == id)
            return &t;
    return nullptr;
}

void RegisterPanelResource (ResModule module, Int32 resourceId, PanelResource resource)
{
    // Assigning to an existing key replaces the layout in place, including one that
    // FindPanelResource parsed and stored earlier.
    PanelResources ()[{ module, resourceId }] = std::move (resource);
}

void UnregisterPanelResources (ResModule module)
{
    auto& resources = PanelResources ();
    // The iterator comes from erase when an entry goes, since the erased one can no longer be
    // advanced.
    for (auto it = resources.begin (); it != resources.end ();)
        it = it->first.first == module ? resources.erase (it) : std::next (it);
}

namespace {

// Strips blanks and tabs at both ends only: " a b\t" becomes "a b". The early return covers text
// with nothing but blanks, for which find_first_not_of gives npos.
std::string TrimmedText (const std::string& s)
{
    const auto b = s.find_first_not_of (" \t");
    if (b == std::string::npos)
        return {};
    return s.substr (b, s.find_last_not_of (" \t") - b + 1);
}

// Splits at the first `count` commas; the last part keeps its commas.
std::vector<std::string> SplitFields (const std::string& s, std::size_t count)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // With count 6, "7, Button, 10, 20, 80, 24, Yes, all" gives seven fields, the last being "Yes,
    // all". Without a text there are only five commas, so the loop breaks early and six fields
    // come back.
    while (fields.size () < count) {
        const auto comma = s.find (',', start);
        if (comma == std::string::npos)
            break;
        fields.push_back (TrimmedText (s.substr (start, comma - start)));
        start = comma + 1;
    }
    fields.push_back (TrimmedText (s.substr (start)));
    return fields;
}

// Reads a whole decimal number; on failure value is left untouched. Trailing characters make it
// fail, so "12" reads and "12px" does not, because end must reach the terminating zero.
bool ToInt (const std::string& s, Int32& value)
{
    if (s.empty ())
        return false;
    char* end = nullptr;
    const long v = std::strtol (s.c_str (), &end, 10);
    if (*end != '\0' || v < INT16_MIN || v > INT32_MAX)
        return false;
    value = Int32 (v);
    return true;
}

}  // namespace

// Entries are taken in order, so a later title or size replaces an earlier one, items add up, and
// unknown keys are passed over.
PanelResource ReadPanelResource (const Tavi::DialogResource& dialog)
{
    PanelResource resource;
    for (const auto& [key, value] : dialog.entries) {
        const std::string text = value.ToUtf8 ();
        if (key == "title") {
            resource.title = value;
        } else if (key == "size") {
            const auto fields = SplitFields (text, 1);
            Int32 w = 0, h = 0;
            // Both numbers must read before either is stored. "300, 200, 5" splits into "300" and
            // "200, 5", so it fails and the size stays as it was.
            if (fields.size () == 2 && ToInt (fields[0], w) && ToInt (fields[1], h)) {
                resource.width = w;
                resource.height = h;
            }
        } else if (key == "item") {
            const auto fields = SplitFields (text, 6);
            Int32 id = 0, x = 0, y = 0, w = 0, h = 0;
            // The id must lie between 1 and INT16_MAX: it is narrowed to Int16 below, and 0 stands
            // for no item in the focus and default button fields.
            if (fields.size () < 6 || !ToInt (fields[0], id) || id <= 0 || id > INT16_MAX || !ToInt (fields[2], x) ||
                !ToInt (fields[3], y) || !ToInt (fields[4], w) || !ToInt (fields[5], h))
                continue;
            // The item line carries no list box heights, so itemHeight and headerHeight keep their
            // default of 0.
            ItemTemplate item;
            item.id = Int16 (id);
            item.kind = Tavi::UniString (fields[1]);
            item.rect = Rect::FromSize (x, y, w, h);
            if (fields.size () > 6)
                item.text = Tavi::UniString (fields[6]);
            resource.items.push_back (std::move (item));
        }
    }
    return resource;
}

// The registry is asked first, so a registered layout hides a dialog resource with the same key. A
// failed lookup is not remembered, and the next call searches again.
const PanelResource* FindPanelResource (ResModule module, Int32 resourceId)
{
    auto& resources = PanelResources ();
    const auto it = resources.find ({ module, resourceId });
    if (it != resources.end ())
        return &it->second;
    const Tavi::ResourceImage* image = Tavi::ResourceService::GetInstance ().GetImage (module);
    const Tavi::DialogResource* dialog = image != nullptr ? image->FindDialog (resourceId) : nullptr;
    if (dialog == nullptr)
        return nullptr;
    return &(resources[{ module, resourceId }] = ReadPanelResource (*dialog));
}

// ---- panel ----------------------------------------------------------------------------

Panel::Panel (ResModule module, Int32 resourceId) : id (nextPanelId++), resModule (module), resourceId (resourceId)
{
    // Without a layout the pointer stays null, the size stays 0 by 0 and the panel is still
    // listed; later uses of resource must check for null.
    resource = FindPanelResource (module, resourceId);
    if (resource != nullptr) {
        title = resource->title;
        width = resource->width;
        height = resource->height;
    } else {
        DBBREAK_STR ("No panel resource registered for this module and id");
    }
    AllPanels ().push_back (this);
}

Panel::Panel (const Tavi::UniString& title, Int32 width, Int32 height) : id (nextPanelId++), title (title), width (width), height (height)
{
    AllPanels ().push_back (this);
}

Panel::~Panel ()
{
    if (!items.IsEmpty ()) {
        // Items must go before their panel; unhook them so that their destructors are safe.
        DBBREAK_STR ("Dialog items outlive their panel");
        // Clearing the back pointer keeps a surviving item from reaching into the destroyed panel.
        for (auto& [itemId, item] : items)
            item->panel = nullptr;
    }
    // Pages that outlive this panel lose their parent link, so ~TabPage will not touch the
    // children array that is about to go.
    for (Panel* child : children)
        if (auto* page = dynamic_cast<TabPage*> (child))
            page->parentPanel = nullptr;
    auto& panels = AllPanels ();
    panels.erase (std::remove (panels.begin (), panels.end (), this), panels.end ());
    BumpUIRevision ();
}

const ItemTemplate* Panel::FindItemTemplate (Int16 itemId) const
{
    return resource != nullptr ? resource->FindItem (itemId) : nullptr;
}

void Panel::SetTitle (const Tavi::UniString& newTitle)
{
    title = newTitle;
    BumpUIRevision ();
}

void Panel::SetClientSize (Int32 newWidth, Int32 newHeight)
{
    width = newWidth;
    height = newHeight;
    BumpUIRevision ();
}

Item* Panel::GetItem (Int16 itemId) const
{
    Item* const* item = items.Find (itemId);
    return item != nullptr ? *item : nullptr;
}

Tavi::Array<Item*> Panel::GetItems () const
{
    Tavi::Array<Item*> result;
    for (const auto& [itemId, item] : items)
        result.push_back (item);
    // The hash table gives no useful order, hence the sort by id.
    std::sort (result.begin (), result.end (), [] (const Item* a, const Item* b) { return a->GetId () < b->GetId (); });
    return result;
}

// Takes one more than the highest id in use. Layout ids count even when no item has been created
// for them: with item 3 registered and a template 7 the result is 8, so a new item cannot take the
// place of a laid out one. An empty panel gives 1.
Int16 Panel::GetNextFreeItemId () const
{
    Int16 maxId = 0;
    for (const auto& [itemId, item] : items)
        maxId = std::max (maxId, itemId);
    if (resource != nullptr)
        for (const ItemTemplate& t : resource->items)
            maxId = std::max (maxId, t.id);
    return Int16 (maxId + 1);
}

void Panel::RegisterItem (Item& item)
{
    // Add refuses an id already present, so the first item keeps its place and the second one is
    // reported as an error.
    if (!items.Add (item.GetId (), &item))
        TAVI_THROW_LOGIC_ERROR ("Dialog item taken twice.", Tavi::ErrParam);
    BumpUIRevision ();
}

void Panel::UnregisterItem (Item& item)
{
    // The pointer is compared as well as the id, so an item that was refused as a duplicate does
    // not remove the one that holds the id.
    Item** registered = items.Find (item.GetId ());
    if (registered != nullptr && *registered == &item)
        items.Delete (item.GetId ());
    if (focusedItemId == item.GetId ())
        focusedItemId = 0;
}

void Panel::SetFocusedItem (Item* item)
{
    // Focus is kept as an id, not a pointer, and looked up again in GetFocusedItem; 0 means no
    // focus.
    focusedItemId = item != nullptr ? item->GetId () : 0;
    BumpUIRevision ();
}

Item* Panel::GetFocusedItem () const
{
    return focusedItemId != 0 ? GetItem (focusedItemId) : nullptr;
}

void Panel::EnableIdleEvent (bool /*sendForInactiveApp*/)
{
    idleEnabled = true;
}

void Panel::DisableIdleEvent ()
{
    idleEnabled = false;
}

Int16 Panel::RegisterHotKey (Key::Code key, Key::Modifier modifiers)
{
    // Ids only count up and are not handed out again after UnregisterHotKey, so an old id does not
    // come to mean a newer key.
    const Int16 keyId = nextHotKeyId++;
    hotKeys.push_back ({ keyId, key, modifiers });
    return keyId;
}

void Panel::UnregisterHotKey (Int16 keyId)
{
    hotKeys.erase (std::remove_if (hotKeys.begin (), hotKeys.end (), [&] (const HotKey& k) { return k.id == keyId; }), hotKeys.end ());
}

bool Panel::IsHotKeyRegistered (Int16 keyId) const
{
    return std::any_of (hotKeys.begin (), hotKeys.end (), [&] (const HotKey& k) { return k.id == keyId; });
}

Int16 Panel::FindHotKey (Key::Code key, Key::Modifier modifiers) const
{
    // The same combination may be registered more than once; the earliest registration still
    // present is found.
    for (const HotKey& k : hotKeys)
        if (k.key == key && k.modifiers == modifiers)
            return k.id;
    return 0;
}

void Panel::BeginMoveResizeItems ()
{
    ++moveResizeDepth;
}

void Panel::EndMoveResizeItems ()
{
    // Brackets nest, and IsInMoveResize turns false only when the outermost one ends. An unmatched
    // end leaves the depth at 0 rather than making it negative.
    if (moveResizeDepth == 0) {
        DBBREAK_STR ("EndMoveResizeItems without BeginMoveResizeItems");
        return;
    }
    --moveResizeDepth;
}

void Panel::OpenPanel ()
{
    if (open)
        return;
    // The flag is set before observers run, so they see an open panel and a nested OpenPanel
    // returns at once. A tab page created by an observer opens itself in its constructor, and the
    // loop below then does nothing for it.
    open = true;
    BumpUIRevision ();
    PanelOpenEvent event (*this);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelOpened (event); });
    // Iterates over a copy, because handlers may create tab pages and so grow children during the
    // loop.
    for (Panel* child : Tavi::Array<Panel*> (children))
        child->OpenPanel ();
}

void Panel::ClosePanel (bool accepted)
{
    if (!open)
        return;
    // Children close before their parent, the reverse of opening, so a page's observers still find
    // the dialog open.
    for (Panel* child : Tavi::Array<Panel*> (children))
        child->ClosePanel (accepted);
    open = false;
    BumpUIRevision ();
    PanelCloseEvent event (*this, accepted);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelClosed (event); });
}

bool Panel::RequestClose (bool accept)
{
    // Agreement is the default: with no observers, or none that writes false, the panel may close.
    // Nothing is closed here; the callers do that.
    bool accepted = true;
    PanelCloseRequestEvent event (*this, accept);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelCloseRequested (event, &accepted); });
    return accepted;
}

// Observers get entered with the old size, resized with the new one, and exited after the children
// have gone through the same steps. A 400x300 panel with dh 20 and dv -10 becomes 420x290, and
// each page changes by the same amounts rather than to the same size.
void Panel::UserResize (Int32 dh, Int32 dv)
{
    PanelResizeEvent event (*this, dh, dv);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelResizeEntered (event); });
    width += dh;
    height += dv;
    BumpUIRevision ();
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelResized (event); });
    // Tab pages follow their dialog.
    for (Panel* child : Tavi::Array<Panel*> (children))
        child->UserResize (dh, dv);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelResizeExited (event); });
}

void Panel::UserChangeScale (double newScale)
{
    const double oldScale = scale;
    if (oldScale == newScale)
        return;
    scale = newScale;
    BumpUIRevision ();
    PanelScaleChangeEvent event (*this, oldScale, newScale);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelScaleChanged (event); });
    for (Panel* child : Tavi::Array<Panel*> (children))
        child->UserChangeScale (newScale);
}

bool Panel::UserPressHotKey (Key::Code key, Key::Modifier modifiers)
{
    // Hot key ids are numbered per panel, so the id found here goes only to this panel's
    // observers; children get the key and modifiers and look up their own.
    const Int16 keyId = FindHotKey (key, modifiers);
    bool processed = false;
    if (keyId != 0) {
        PanelHotKeyEvent event (*this, keyId);
        observers.NotifyAll ([&] (PanelObserver& o) {
            // The first observer to set processed ends the search: later observers and the child
            // panels are skipped.
            if (!processed)
                o.PanelHotkeyPressed (event, processed);
        });
    }
    // Keys a tab page registered reach it through its dialog.
    for (Panel* child : Tavi::Array<Panel*> (children))
        if (!processed && child->IsOpen ())
            processed = child->UserPressHotKey (key, modifiers);
    return processed;
}

void Panel::SendIdle ()
{
    // Only this panel's observers are told; unlike opening or resizing, this does not walk the
    // children.
    PanelIdleEvent event (*this);
    observers.NotifyAll ([&] (PanelObserver& o) { o.PanelIdle (event); });
}

void Panel::Describe (SnapshotNode& node) const
{
    node.Set ("title", title);
    node.Set ("size", Tavi::UniString::Printf ("%dx%d", width, height));
    node.Set ("open", open);
    if (scale != 1.0)
        node.Set ("scale", Tavi::UniString::Printf ("%.2f", scale));
}

Tavi::Array<Panel*> Panel::GetAllPanels ()
{
    // Returns a copy, so callers can create panels while going through it.
    return AllPanels ();
}

Panel* Panel::FindPanel (Int16 panelId)
{
    for (Panel* panel : AllPanels ())
        if (panel->GetId () == panelId)
            return panel;
    return nullptr;
}

// ---- tab control and pages ------------------------------------------------------------

TabControl::TabControl (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

TabControl::TabControl (Panel& panel, const Rect& rect) : Item (panel, rect) {}

TabControl::~TabControl ()
{
    // Pages are not owned. Those left behind lose their link so that ~TabPage skips this control's
    // array; GetTabControl must not be called on them afterwards.
    for (TabPage* page : pages)
        if (page != nullptr)
            page->tabControl = nullptr;
}

TabPage* TabControl::GetTabPage (Int16 tabIndex) const
{
    // A valid index can still give nullptr, when the page in that slot has not been created yet or
    // is already destroyed.
    return tabIndex >= 1 && tabIndex <= GetTabCount () ? pages[Tavi::USize (tabIndex - 1)] : nullptr;
}

void TabControl::SelectTab (Int16 tabIndex)
{
    // An index without a tab leaves the selection alone.
    if (tabIndex >= 1 && tabIndex <= GetTabCount ()) {
        selectedTab = tabIndex;
        StateChanged ();
    }
}

void TabControl::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("tabs", Int32 (GetTabCount ()));
    node.Set ("selectedTab", Int32 (selectedTab));
}

TabPage::TabPage (const TabControl& control, Int16 tabIndex, ResModule module, Int32 resourceId)
    : Panel (module, resourceId), tabControl (const_cast<TabControl*> (&control)), parentPanel (&control.GetPanel ()), tabIndex (tabIndex)
{
    // The page enters itself in the control's array, which is why the constructor casts away
    // const. Creating page 3 first makes three slots with 1 and 2 null, so pages can be created in
    // any order.
    auto& pages = tabControl->pages;
    if (pages.size () < Tavi::USize (tabIndex))
        pages.resize (Tavi::USize (tabIndex), nullptr);
    if (tabIndex >= 1)
        pages[Tavi::USize (tabIndex - 1)] = this;
    // The page must be among the children for the dialog's later events to reach it. Observers
    // attached after construction miss an opened event sent here and can ask IsOpen instead.
    parentPanel->children.push_back (this);
    // A page on an open dialog is open too.
    if (parentPanel->IsOpen ())
        OpenPanel ();
}

TabPage::~TabPage ()
{
    if (tabControl != nullptr) {
        auto& pages = tabControl->pages;
        // The slot is emptied, not removed, so the other pages keep their indexes. Matching by
        // pointer leaves the slot alone if another page has since taken it.
        std::replace (pages.begin (), pages.end (), static_cast<TabPage*> (this), static_cast<TabPage*> (nullptr));
    }
    if (parentPanel != nullptr) {
        auto& siblings = parentPanel->children;
        siblings.erase (std::remove (siblings.begin (), siblings.end (), this), siblings.end ());
    }
}

Panel* TabPage::GetParentPanel () const
{
    return parentPanel;
}

Dialog* TabPage::GetParentDialog () const
{
    return dynamic_cast<Dialog*> (GetParentPanel ());
}

void TabPage::EnableIdleEvent (bool sendForInactiveApp)
{
    // The request sets the parent's flag, so the page's own IsIdleEventEnabled stays unchanged.
    // The page's own flag is used only once the parent is gone.
    if (Panel* parent = GetParentPanel ())
        parent->EnableIdleEvent (sendForInactiveApp);
    else
        Panel::EnableIdleEvent (sendForInactiveApp);
}

void TabPage::DisableIdleEvent ()
{
    // Switches idle events off for the whole parent panel, not just for this page.
    if (Panel* parent = GetParentPanel ())
        parent->DisableIdleEvent ();
    else
        Panel::DisableIdleEvent ();
}

// ---- dialogs --------------------------------------------------------------------------

bool ModalDialog::Invoke ()
{
    // The flag guards against nested calls on the same dialog; once Invoke has returned, the
    // dialog can be invoked again.
    if (invoked)
        TAVI_THROW_LOGIC_ERROR ("Modal dialog invoked while it is open.", Tavi::Error);
    EventLoop& loop = EventLoop::Get ();
    invoked = true;
    closeRequested = false;
    // Cancel is the starting answer, so a dialog closed by anything but an accepting
    // PostCloseRequest returns false.
    response = Cancel;
    // Clears invoked on every way out, exceptions included.
    struct Reset {
        bool& flag;
        ~Reset () { flag = false; }
    } reset { invoked };

    EventLoop::NestedScope nested (loop);
    OpenPanel ();
    try {
        loop.ProcessPosted ();
        PaintPendingItems ();
        // One answer need not close the dialog: observers may refuse the close, and then the
        // responder is fetched and asked again. Posted work runs and items are painted after each
        // answer, before the next check.
        while (IsOpen ()) {
            IModalResponder& responder = loop.RequireModalResponder ("modal dialog \"" + GetTitle ().ToUtf8 () + "\"");
            responder.AnswerDialog (*this);
            loop.ProcessPosted ();
            PaintPendingItems ();
        }
    } catch (...) {
        // Nobody answered (or the answer failed): the dialog goes away cancelled.
        response = Cancel;
        // Closes directly, without RequestClose, so observers cannot keep the dialog open while
        // the exception travels on.
        ClosePanel (false);
        throw;
    }
    return response == Accept;
}

void ModalDialog::SetDefaultButton (const Item& button)
{
    // Only the id is kept, and ids are unique just within one panel, so a button of another panel
    // is refused, a tab page's included.
    if (&button.GetPanel () != this)
        throw Tavi::IllegalArgumentException ();
    defaultButtonId = button.GetId ();
}

void ModalDialog::Describe (SnapshotNode& node) const
{
    Dialog::Describe (node);
    if (defaultButtonId != 0)
        node.Set ("defaultButton", Int32 (defaultButtonId));
}

void ModalDialog::PostCloseRequest (ModalResponse newResponse)
{
    if (!IsOpen ())
        return;
    if (!RequestClose (newResponse == Accept))
        return;
    // The response is stored before closing, so observers of the closed event already read the
    // final value. A refused request returned above and leaves the earlier response in place.
    response = newResponse;
    closeRequested = true;
    ClosePanel (newResponse == Accept);
}

void ModelessDialog::SendCloseRequest ()
{
    // Asks and closes as accepted, whereas EndEventProcessing closes without asking.
    if (IsOpen () && RequestClose (true))
        ClosePanel (true);
}

}  // namespace DG
