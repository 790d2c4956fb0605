// mirel find FILE.xml
#include <CLI/CLI.hpp>

#include "samplehost/CommandLine.hpp"
#include "samplehost/CriteriaSetFile.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

void RegisterFindCommand (CommandRegistrar& commands)
{
    auto file = std::make_shared<std::string> ();
    CLI::App* find = commands.Add ("find", "elements matching the criteria set in the file", [file] (CommandContext& context) {
        const CriteriaSetFileResult read = ReadCriteriaSetFromFile (ToLocation (*file));
        if (read.set == nullptr)
            return context.Fail (read.error);
        PrintMatches (*context.project, *read.set, context.out, Tavi::USize (-1));
        return 0;
    });
    find->add_option ("FILE.xml", *file, "the criteria set file")->required ();
}

}  // namespace SampleHost
