// mirel serve [--port N] [--context TYPE] [--files DIR]
#include <csignal>
#include <filesystem>

#include <pthread.h>

#include <CLI/CLI.hpp>

#include "samplehost/commands/Command.hpp"
#include "samplehost/serve/PaletteServer.hpp"

namespace SampleHost {

namespace {

// Serves until SIGINT or SIGTERM arrives. The options are a copy, so filling in the folder below
// leaves the registered ones unchanged.
int Serve (CommandContext& run, PaletteServerOptions options)
{
    // The signals are taken by this thread alone: the server's threads start with them blocked.
    sigset_t stopSignals;
    sigemptyset (&stopSignals);
    sigaddset (&stopSignals, SIGINT);
    sigaddset (&stopSignals, SIGTERM);
    sigset_t previous;
    // Must come before Start, because a new thread inherits the mask of the thread that creates
    // it. A blocked signal stays pending, so Ctrl+C during the start is picked up by sigwait.
    pthread_sigmask (SIG_BLOCK, &stopSignals, &previous);

    if (options.filesFolder.empty ())
        options.filesFolder = std::filesystem::current_path ().string ();
    PaletteServer server (run.project, options);
    std::string   error;
    if (!server.Start (error)) {
        // Without this, the caller's thread would go on with both signals blocked after a failed
        // start.
        pthread_sigmask (SIG_SETMASK, &previous, nullptr);
        return run.Fail (error);
    }
    // GetPort is printed, not options.port, because port 0 asks for a free one. endl flushes, so
    // the line is out before the wait begins.
    run.out << "mirel: the palette is at http://" << options.host << ":" << server.GetPort () << "/ (Ctrl+C stops it)" << std::endl;
    int signal = 0;
    sigwait (&stopSignals, &signal);
    server.Stop ();
    // Restored only after Stop, so a second signal does not cut the shutdown short.
    pthread_sigmask (SIG_SETMASK, &previous, nullptr);
    run.out << "mirel: stopped" << std::endl;
    return 0;
}

}  // namespace

void RegisterServeCommand (CommandRegistrar& commands)
{
    auto options = std::make_shared<PaletteServerOptions> ();
    CLI::App* serve = commands.Add ("serve", "the criteria palette in the browser, served on 127.0.0.1",
                                    [options] (CommandContext& run) { return Serve (run, *options); });
    serve->add_option ("--port", options->port, "the port (default 8080; 0 takes a free one)")->type_name ("N")->check (CLI::Range (0, 65535));
    serve->add_option ("--context", options->context, "the host dialog context of the tab page, as for mirel page (default 1)")
        ->type_name ("TYPE")
        ->check (CLI::Range (0, 8));
    serve->add_option ("--files", options->filesFolder, "the folder the page's file dialogs read and write (default: the current one)")
        ->type_name ("DIR")
        ->check (CLI::ExistingDirectory);
}

}  // namespace SampleHost
