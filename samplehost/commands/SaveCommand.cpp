// mirel save FILE.xml
#include <CLI/CLI.hpp>

#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

// On failure the message takes its detail from the reason that WriteProjectToFile fills in.
// Without --project, the project written is the built-in sample building.
void RegisterSaveCommand (CommandRegistrar& commands)
{
    auto file = std::make_shared<std::string> ();
    CLI::App* save = commands.Add ("save", "write the project file", [file] (CommandContext& context) {
        std::string reason;
        if (WriteProjectToFile (*context.project, ToLocation (*file), &reason) != Tavi::NoError)
            return context.Fail ("cannot write " + reason);
        context.out << "wrote " << *file << "\n";
        return 0;
    });
    save->add_option ("FILE.xml", *file, "the project file to write")->required ();
}

}  // namespace SampleHost
