#pragma once
// The browser palette: an HTTP server on loopback that shows the criteria tab page of a host
// dialog context to a page in the browser. One user-interface thread owns every toolkit
// object; requests are queued to it, become the driver's user actions, and are answered with
// the snapshot of what the palette shows then. Modal dialogs, alerts, file dialogs and
// tracked pop-ups the program opens wait on that thread for the page to answer them.
#include <memory>
#include <string>

#include "project/Project.hpp"

namespace SampleHost {

struct PaletteServerOptions {
    std::string host = "127.0.0.1";
    int         port = 8080;    // 0: any free port
    int         context = 1;    // the host dialog context of the tab page
    std::string webRoot;        // the folder of the page's files
    std::string filesFolder;    // where the page's file dialogs read and write
};

class PaletteServer {
public:
    PaletteServer (Tavi::Ref<PRJ::Project> project, PaletteServerOptions options);
    ~PaletteServer ();
    PaletteServer (const PaletteServer&) = delete;
    PaletteServer& operator= (const PaletteServer&) = delete;

    // Binds and starts serving; false (with the reason in error) when the address is taken.
    bool Start (std::string& error);
    int  GetPort () const;
    // Answers every open modal with cancel, stops both threads and returns when they ended.
    void Stop ();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

// The folder of the page's files in the source tree this program was built from.
std::string DefaultWebRoot ();

}  // namespace SampleHost
