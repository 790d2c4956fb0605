#pragma once
// What the page asks of the palette, as user actions of the toolkit driver, and what it is
// shown: the snapshot of the palette and of the modal the program waits on.
#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/EventLoop.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace SampleHost {

struct PaletteModal {
    enum Kind { Dialog, Alert, File, Popup };
    Kind              kind;
    DG::ModalDialog*  dialog = nullptr;
    DG::AlertRequest  alert;
    DG::FileDialog*   file = nullptr;
    DG::PopupControl* popup = nullptr;
    bool              answered = false;
    bool              accepted = false;
    Tavi::Int32       button = 1;
};

class IPaletteModals {
public:
    virtual ~IPaletteModals () = default;
    virtual DG::Testing::Driver& GetDriver () = 0;
    // The panel the user acts on: the open modal dialog, else the palette.
    virtual DG::Panel& GetTargetPanel () = 0;
    // The modal waiting for its answer, null when none.
    virtual PaletteModal* GetOpenModal () = 0;
    virtual const std::string& GetFilesFolder () const = 0;
};

struct PaletteActionResult {
    bool        ok = true;
    int         status = 200;
    std::string message;
};

// Reads the request (a JSON object with "action") and acts. A refused request changes
// nothing: every check is made before the driver acts, and the driver itself refuses actions
// on hidden or disabled items before doing them.
PaletteActionResult PerformPaletteRequest (const std::string& body, IPaletteModals& modals);

nlohmann::json PaletteStateJson (DG::Panel& root, IPaletteModals& modals);

}  // namespace SampleHost
