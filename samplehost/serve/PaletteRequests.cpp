/*
 * Carries out the requests of the page on the palette and describes the palette's state as JSON.
 * PerformPaletteRequest parses a body and hands it to Perform, which reads the "action", checks
 * the fields it needs and either marks the open modal as answered or lets the toolkit driver act
 * on an item. A request that cannot be met leaves Perform as a thrown Refusal, which becomes a
 * result with an HTTP status. PaletteStateJson is the other direction: a snapshot of the root
 * panel, its cell drawings and the modal on top, if there is one.
 */
#include "samplehost/serve/PaletteRequests.hpp"

#include <filesystem>

#include "samplehost/serve/PaletteDrawings.hpp"

#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopUp.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/StandardDialogs.hpp"
#include "toolkit/UserControl.hpp"

namespace SampleHost {

using Tavi::Int16;
using Tavi::Int32;
using Tavi::Int64;

namespace {

using json = nlohmann::json;

// A refusal: the request is answered with STATUS and the message, nothing was done.
struct Refusal {
    // The type does not derive from std::exception, so it passes handlers for that type and needs
    // the one of its own in PerformPaletteRequest.
    int         status;
    std::string message;
};

// The reference points into the request, which has to outlive it.
const json& Field (const json& request, const char* name)
{
    const auto found = request.find (name);
    if (found == request.end ())
        throw Refusal { 400, std::string ("The action needs \"") + name + "\"." };
    return *found;
}

Int32 IntField (const json& request, const char* name, Int32 low, Int32 high)
{
    const json& value = Field (request, name);
    // The comparison is made in 64 bits before the value is narrowed, so 4294967297 is refused and
    // not cut down to 1. A number written as 2.0 is refused too, as it is not stored as an
    // integer. When high is below low, as for a line of an empty list (1 to 0), no value passes.
    if (!value.is_number_integer () || value.get<Int64> () < low || value.get<Int64> () > high)
        throw Refusal { 400, std::string ("\"") + name + "\" must be a whole number from " + std::to_string (low) + " to " + std::to_string (high) + "." };
    return Int32 (value.get<Int64> ());
}

std::string TextField (const json& request, const char* name)
{
    const json& value = Field (request, name);
    if (!value.is_string ())
        throw Refusal { 400, std::string ("\"") + name + "\" must be a text." };
    return value.get<std::string> ();
}

DG::Panel* FindPanel (DG::Panel& panel, Int32 id)
{
    // The panel itself is tried before its children, so the target wins over a nested panel with
    // the same id.
    if (panel.GetId () == id)
        return &panel;
    for (DG::Panel* child : panel.GetChildPanels ())
        if (DG::Panel* found = FindPanel (*child, id))
            return found;
    return nullptr;
}

// The item of the id in the panel's tab pages (searched first: they hold the controls), else
// in the panel itself.
DG::Item* FindItemIn (DG::Panel& panel, Int32 id)
{
    // An id may occur both in a tab page and in the panel around it; the deepest page that has it
    // wins, since the panel's own items are looked at last.
    for (DG::Panel* child : panel.GetChildPanels ())
        if (DG::Item* found = FindItemIn (*child, id))
            return found;
    for (DG::Item* item : panel.GetItems ())
        if (item->GetId () == id)
            return item;
    return nullptr;
}

// Items are named by their id, in the target panel or in the panel of the id "panel".
template <typename T>
T& FindItem (const json& request, DG::Panel& target)
{
    DG::Panel* panel = &target;
    // Without "panel" the search starts at the target. With it, the panel is looked for below the
    // target only, so while a dialog is the target, the palette behind it cannot be reached this
    // way.
    if (request.contains ("panel")) {
        panel = FindPanel (target, IntField (request, "panel", -32768, 32767));
        if (panel == nullptr)
            throw Refusal { 404, "There is no such panel open." };
    }
    // The limits are those of a 16-bit id.
    const Int32 id = IntField (request, "item", -32768, 32767);
    DG::Item* item = FindItemIn (*panel, id);
    if (item == nullptr)
        throw Refusal { 404, "There is no item " + std::to_string (id) + " in \"" + panel->GetTitle ().ToUtf8 () + "\"." };
    // A missing item is answered with 404, an item of the wrong type with 400, so the caller can
    // tell a stale id from an action that does not suit the control.
    if (T* typed = dynamic_cast<T*> (item))
        return *typed;
    throw Refusal { 400, "Item " + std::to_string (id) + " is a " + item->GetTypeName () + ", which cannot do this." };
}

DG::Item& FindAnyItem (const json& request, DG::Panel& target)
{
    // The cast to the base type succeeds for an item that was found, so only a missing panel or
    // item, or a malformed id, is refused here.
    return FindItem<DG::Item> (request, target);
}

void Type (DG::Testing::Driver& driver, DG::Item& item, const Tavi::UniString& text)
{
    // The driver is called with the concrete edit type, so each kind of edit needs its own branch;
    // a new kind is refused until it has one.
    if (auto* edit = dynamic_cast<DG::TextEdit*> (&item))
        driver.TypeText (*edit, text);
    else if (auto* intEdit = dynamic_cast<DG::IntEdit*> (&item))
        driver.TypeText (*intEdit, text);
    else if (auto* posIntEdit = dynamic_cast<DG::PosIntEdit*> (&item))
        driver.TypeText (*posIntEdit, text);
    else if (auto* realEdit = dynamic_cast<DG::RealEdit*> (&item))
        driver.TypeText (*realEdit, text);
    else
        throw Refusal { 400, std::string ("A ") + item.GetTypeName () + " cannot be typed into." };
}

void Choose (DG::Testing::Driver& driver, DG::Item& item, Int32 entry)
{
    if (auto* popUp = dynamic_cast<DG::PopUp*> (&item)) {
        // Entries count from 1. For the two other controls the count is not checked here and the
        // number goes straight to the driver; the caller has already kept it within 1 to 32767, so
        // the narrowing to 16 bits loses nothing.
        if (entry < 1 || entry > popUp->GetItemCount ())
            throw Refusal { 400, "There is no entry " + std::to_string (entry) + "." };
        driver.ChoosePopUpItem (*popUp, Int16 (entry));
    } else if (auto* popup = dynamic_cast<DG::PopupControl*> (&item)) {
        driver.ChoosePopupItem (*popup, Int16 (entry));
    } else if (auto* split = dynamic_cast<DG::SplitButton*> (&item)) {
        driver.ChooseSplitButtonItem (*split, Int16 (entry));
    } else {
        throw Refusal { 400, std::string ("A ") + item.GetTypeName () + " has no entries to choose." };
    }
}

void Press (DG::Testing::Driver& driver, DG::Item& item)
{
    // The first type that fits decides which driver call is made, so the order of the casts
    // matters for a control that fits more than one.
    if (auto* button = dynamic_cast<DG::ButtonItem*> (&item))
        driver.PressButton (*button);
    else if (auto* split = dynamic_cast<DG::SplitButton*> (&item))
        driver.ClickSplitButton (*split);
    else if (auto* check = dynamic_cast<DG::CheckItem*> (&item))
        driver.Toggle (*check);
    else if (auto* radio = dynamic_cast<DG::RadioButton*> (&item))
        driver.SelectRadioButton (*radio);
    else
        throw Refusal { 400, std::string ("A ") + item.GetTypeName () + " cannot be pressed." };
}

DG::Key::Code KeyCode (const std::string& name)
{
    static const std::pair<const char*, DG::Key::Code> names[] = {
        { "Enter", DG::Key::Enter },   { "Return", DG::Key::Return }, { "Escape", DG::Key::Escape },       { "Tab", DG::Key::Tab },
        { "ArrowLeft", DG::Key::Left }, { "ArrowRight", DG::Key::Right }, { "ArrowUp", DG::Key::Up },       { "ArrowDown", DG::Key::Down },
        { "Home", DG::Key::Home },     { "End", DG::Key::End },       { "Delete", DG::Key::Delete },       { "Backspace", DG::Key::Backspace },
        { "PageUp", DG::Key::PageUp }, { "PageDown", DG::Key::PageDown }
    };
    for (const auto& [keyName, code] : names)
        if (name == keyName)
            return code;
    // Letters and digits are named by themselves; hot keys are registered upper case.
    if (name.size () == 1 && std::isalnum (static_cast<unsigned char> (name[0])))
        return DG::Key::Code (std::toupper (static_cast<unsigned char> (name[0])));
    throw Refusal { 400, "Unknown key \"" + name + "\"." };
}

DG::Key::Modifier Modifiers (const json& request)
{
    Int32 modifiers = DG::Key::NoModifier;
    // A missing flag counts as false, but one that is present and not a boolean is refused, so
    // "ctrl": 1 is an error and does not pass for true.
    const auto flag = [&request] (const char* name) {
        const auto found = request.find (name);
        if (found == request.end ())
            return false;
        if (!found->is_boolean ())
            throw Refusal { 400, std::string ("\"") + name + "\" must be true or false." };
        return found->get<bool> ();
    };
    // The flags combine bit by bit: "ctrl" and "shift" together give Command | Shift.
    if (flag ("ctrl"))
        modifiers |= DG::Key::Command;
    if (flag ("alt"))
        modifiers |= DG::Key::Option;
    if (flag ("shift"))
        modifiers |= DG::Key::Shift;
    return DG::Key::Modifier (modifiers);
}

// A file name the page chose; it stays inside the palette's files folder.
Tavi::UniString FilePath (const std::string& folder, const std::string& name)
{
    // Both kinds of slash are refused whatever the platform, as are the two names that stand for
    // folders and a zero character, which would end the name early in C interfaces.
    if (name.empty () || name == "." || name == ".." || name.find_first_of ("/\\") != std::string::npos || name.find ('\0') != std::string::npos)
        throw Refusal { 400, "A file is named without a folder: \"" + name + "\" is not a file name." };
    return Tavi::UniString ((std::filesystem::path (folder) / name).string ());
}

PaletteModal& RequireModal (IPaletteModals& modals, PaletteModal::Kind kind, const char* what)
{
    PaletteModal* modal = modals.GetOpenModal ();
    // Only the modal on top can be answered. An answer to one that has gone, or of another kind,
    // is a conflict with the current state (409) and not a malformed request.
    if (modal == nullptr || modal->kind != kind)
        throw Refusal { 409, std::string ("No ") + what + " is waiting for an answer." };
    return *modal;
}

void Perform (const json& request, IPaletteModals& modals)
{
    if (!request.is_object ())
        throw Refusal { 400, "An action is a JSON object." };
    const std::string action = TextField (request, "action");
    // Asking for the state does nothing here and comes before the checks on modals, so it also
    // works while the program waits for an answer.
    if (action == "state")
        return;

    DG::Testing::Driver& driver = modals.GetDriver ();
    PaletteModal* open = modals.GetOpenModal ();
    // An open dialog has controls of its own to act on, so it does not block the other actions; an
    // alert, a file dialog or a pop-up does.
    const bool answersOnly = open != nullptr && open->kind != PaletteModal::Dialog;
    if (action == "answer-alert") {
        PaletteModal& alert = RequireModal (modals, PaletteModal::Alert, "alert");
        // A text without buttons still accepts button 1, the "OK" that ModalJson shows in that
        // case. With no text at all, 1 to 3 are accepted.
        const Int32 buttons = alert.alert.text.has_value () ? std::max<Int32> (1, Int32 (alert.alert.text->buttons.size ())) : 3;
        alert.button = IntField (request, "button", 1, buttons);
        // Setting the flag does not end the modal by itself: the code that waits on it looks at
        // the flag after this request returns. A refusal above leaves it unset, and the modal goes
        // on waiting.
        alert.answered = true;
        return;
    }
    if (action == "answer-file") {
        PaletteModal& file = RequireModal (modals, PaletteModal::File, "file dialog");
        // Only the boolean true cancels; with "cancel" missing or holding something else, the
        // request needs a "name". A cancelled dialog is answered but not accepted.
        if (!request.contains ("cancel") || request.at ("cancel") != true) {
            const std::string name = TextField (request, "name");
            file.file->ClearSelection ();
            file.file->SelectFile (FilePath (modals.GetFilesFolder (), name));
            file.accepted = true;
        }
        file.answered = true;
        return;
    }
    if (action == "answer-popup") {
        PaletteModal& popup = RequireModal (modals, PaletteModal::Popup, "pop-up");
        if (!request.contains ("cancel") || request.at ("cancel") != true) {
            const Int32 entry = IntField (request, "entry", 1, popup.popup->GetItemCount ());
            // Separators count as entries, so the numbers match the list that ModalJson sends, and
            // they have to be refused here along with disabled entries.
            if (popup.popup->IsSeparator (Int16 (entry)) || !popup.popup->IsItemEnabled (Int16 (entry)))
                throw Refusal { 409, "Entry " + std::to_string (entry) + " cannot be chosen." };
            popup.button = entry;
            popup.accepted = true;
        }
        popup.answered = true;
        return;
    }
    // The answers to alerts, files and pop-ups have returned by now. Whatever is left would act on
    // controls behind a modal that blocks them.
    if (answersOnly)
        throw Refusal { 409, "The program waits for an answer first." };
    if (action == "answer-dialog") {
        PaletteModal& dialog = RequireModal (modals, PaletteModal::Dialog, "dialog");
        const json& accept = Field (request, "accept");
        if (!accept.is_boolean ())
            throw Refusal { 400, "\"accept\" must be true or false." };
        // The close request is only posted, so the posted events have to be processed here for the
        // dialog to be closed by the time this action returns.
        dialog.dialog->PostCloseRequest (accept.get<bool> () ? DG::ModalDialog::Accept : DG::ModalDialog::Cancel);
        DG::EventLoop::Get ().ProcessPosted ();
        return;
    }

    DG::Panel& target = modals.GetTargetPanel ();
    if (action == "click" || action == "double-click") {
        DG::ListBox& list = FindItem<DG::ListBox> (request, target);
        const Int32  line = IntField (request, "line", 1, list.GetItemCount ());
        // A list without tab fields still has one column to click, hence the lower limit of 1 on
        // the highest column.
        const Int32  column = IntField (request, "column", 1, std::max<Int32> (1, list.GetTabFieldCount ()));
        if (action == "click")
            driver.ClickListBoxCell (list, Int16 (line), Int16 (column));
        else
            driver.DoubleClickListBoxCell (list, Int16 (line), Int16 (column));
    } else if (action == "select") {
        DG::ListBox& list = FindItem<DG::ListBox> (request, target);
        driver.SelectListBoxLine (list, Int16 (IntField (request, "line", 1, list.GetItemCount ())));
    } else if (action == "press") {
        Press (driver, FindAnyItem (request, target));
    } else if (action == "choose") {
        DG::Item& item = FindAnyItem (request, target);
        Choose (driver, item, IntField (request, "entry", 1, 32767));
    } else if (action == "type") {
        // The item and the text are both read before the driver acts, so a missing "text" is
        // refused with nothing typed.
        DG::Item& item = FindAnyItem (request, target);
        const std::string text = TextField (request, "text");
        Type (driver, item, Tavi::UniString (text));
    } else if (action == "value") {
        // An attribute control (pen, fill, material...) given the index the user picked.
        auto& control = FindItem<DG::UserControl> (request, target);
        // A pop-up control also passes as a DG::UserControl in FindItem, so it has to be turned
        // away here; "choose" is the action for it.
        if (dynamic_cast<DG::PopupControl*> (&control) != nullptr)
            throw Refusal { 400, "A pop-up control is chosen from, not given a value." };
        // The limits come from the control itself, so the accepted range differs from item to
        // item.
        const Int32 value = IntField (request, "value", control.GetMin (), control.GetMax ());
        driver.ChangeUserControlValue (control, value);
    } else if (action == "font") {
        auto& popUp = FindItem<DG::FontPopUp> (request, target);
        driver.ChooseFont (popUp, Tavi::UniString (TextField (request, "family")));
    } else if (action == "focus") {
        driver.SetFocus (FindAnyItem (request, target));
    } else if (action == "key") {
        // Keys go to the innermost page (the list's), as the focus is there.
        DG::Panel* panel = &target;
        // Follows the first child at each level down to a panel without children. An explicit
        // "panel" replaces the result, and is looked for from the target again.
        while (!panel->GetChildPanels ().empty ())
            panel = panel->GetChildPanels ().front ();
        if (request.contains ("panel")) {
            panel = FindPanel (target, IntField (request, "panel", -32768, 32767));
            if (panel == nullptr)
                throw Refusal { 404, "There is no such panel open." };
        }
        driver.PressHotKey (*panel, KeyCode (TextField (request, "key")), Modifiers (request));
    } else {
        throw Refusal { 400, "Unknown action \"" + action + "\"." };
    }
}

json ModalJson (const PaletteModal& modal)
{
    json result;
    switch (modal.kind) {
        case PaletteModal::Dialog:
            result["kind"] = "dialog";
            // The snapshot comes as JSON text; parsing it puts it into the reply as an object,
            // where the plain text would arrive as a quoted string.
            result["panel"] = json::parse (DG::ToJson (DG::TakeSnapshot (*modal.dialog)).ToUtf8 ());
            result["drawings"] = CellDrawingsJson (*modal.dialog);
            break;
        case PaletteModal::Alert: {
            result["kind"] = "alert";
            result["id"] = modal.alert.alertId;
            const Tavi::UniString message = modal.alert.GetMessage ();
            result["message"] = message.ToUtf8 ();
            json buttons = json::array ();
            if (modal.alert.text.has_value ()) {
                result["title"] = modal.alert.text->title.ToUtf8 ();
                for (const Tavi::UniString& button : modal.alert.text->buttons)
                    buttons.push_back (button.ToUtf8 ());
            }
            // The page needs something to press, so an alert without known buttons gets a single
            // one.
            if (buttons.empty ())
                buttons = json::array ({ "OK" });
            result["buttons"] = buttons;
            break;
        }
        case PaletteModal::File:
            result["kind"] = "file";
            result["title"] = modal.file->GetTitle ().ToUtf8 ();
            result["save"] = modal.file->GetType () == DG::FileDialog::Save;
            result["proposed"] = modal.file->GetProposedFileName ().ToUtf8 ();
            break;
        case PaletteModal::Popup: {
            result["kind"] = "popup";
            result["item"] = modal.popup->GetId ();
            json entries = json::array ();
            // Every entry is sent, separators and disabled ones included, so the position in the
            // array plus 1 is the number "answer-popup" expects.
            for (Int16 i = 1; i <= modal.popup->GetItemCount (); ++i)
                entries.push_back ({ { "text", modal.popup->GetItemText (i).ToUtf8 () },
                                     { "separator", modal.popup->IsSeparator (i) },
                                     { "enabled", modal.popup->IsItemEnabled (i) } });
            result["entries"] = entries;
            break;
        }
    }
    return result;
}

}  // namespace

PaletteActionResult PerformPaletteRequest (const std::string& body, IPaletteModals& modals)
{
    try {
        // An empty result means success with status 200. It says only that the action was done;
        // what the palette looks like afterwards comes from PaletteStateJson.
        Perform (json::parse (body), modals);
        return {};
    } catch (const Refusal& refusal) {
        // The handlers go from the particular to the general: the JSON exceptions derive from
        // std::exception and would be reported as 500 if that handler came first.
        return { false, refusal.status, refusal.message };
    } catch (const json::exception& e) {
        return { false, 400, std::string ("The request is not valid JSON: ") + e.what () };
    } catch (const DG::Testing::DriverException& e) {
        return { false, 409, e.what () };
    } catch (const std::exception& e) {
        return { false, 500, e.what () };
    }
}

json PaletteStateJson (DG::Panel& root, IPaletteModals& modals)
{
    json state;
    // "page" describes the root panel even while a dialog is open; the dialog's own snapshot is
    // under "modal", which is null when nothing waits.
    state["page"] = json::parse (DG::ToJson (DG::TakeSnapshot (root)).ToUtf8 ());
    state["drawings"] = CellDrawingsJson (root);
    PaletteModal* open = modals.GetOpenModal ();
    state["modal"] = open != nullptr ? ModalJson (*open) : json ();
    return state;
}

}  // namespace SampleHost
