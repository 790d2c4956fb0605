// mirel export NAME FILE.xml
#include <CLI/CLI.hpp>

#include "samplehost/CommandLine.hpp"
#include "samplehost/CriteriaSetFile.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

namespace {

struct ExportArguments {
    std::string name;
    std::string file;
};

}  // namespace

void RegisterExportCommand (CommandRegistrar& commands)
{
    auto arguments = std::make_shared<ExportArguments> ();
    CLI::App* exportCommand = commands.Add ("export", "write a stored criteria set as a criteria set file", [arguments] (CommandContext& context) {
        for (const auto& set : StoredSets (*context.project)) {
            if (set->GetName ().ToUtf8 () != arguments->name)
                continue;
            std::string reason;
            if (WriteCriteriaSetToFile (*set, ToLocation (arguments->file), &reason) != Tavi::NoError)
                return context.Fail ("cannot write " + reason);
            context.out << "wrote " << arguments->file << "\n";
            return 0;
        }
        return context.Fail ("the project has no stored criteria set \"" + arguments->name + "\"");
    });
    exportCommand->add_option ("NAME", arguments->name, "the name of the stored criteria set")->required ();
    exportCommand->add_option ("FILE.xml", arguments->file, "the criteria set file to write")->required ();
}

}  // namespace SampleHost
