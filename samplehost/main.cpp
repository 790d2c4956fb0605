/*
 * Runs the command line between loading and unloading the library's module, and turns an exception
 * that escapes into a message on the error stream and exit code 1.
 */
#include <iostream>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/CommandLine.hpp"

namespace {

// The host loads the library's module before it uses it and unloads it at the end.
class LoadedLibraryModule {
public:
    LoadedLibraryModule () { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad); }
    ~LoadedLibraryModule () { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload); }
    LoadedLibraryModule (const LoadedLibraryModule&) = delete;
    LoadedLibraryModule& operator= (const LoadedLibraryModule&) = delete;

private:
    static constexpr Tavi::Int64 ModuleInstance = 1;
};

}  // namespace

int main (int argc, char** argv)
{
    try {
        // Declared inside the try block, so the module is unloaded after RunCommandLine returns,
        // and on an exception before the handler prints.
        const LoadedLibraryModule module;
        return SampleHost::RunCommandLine (std::vector<std::string> (argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "mirel: " << e.what () << "\n";
        return 1;
    }
}
