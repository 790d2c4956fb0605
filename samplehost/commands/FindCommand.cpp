// mirel find FILE.xml
#include <CLI/CLI.hpp>

#include "CriteriaSetReferenceCheck.hpp"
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
        // Rows naming what this project lacks match nothing (or something else): say so.
        for (const CriteriaSetEditor::MissingReference& missing :
             CriteriaSetEditor::CheckCriteriaSetReferences (*read.set->GetCriterionExpression (), *context.project))
            context.err << "mirel: " << *file << ": row " << missing.row << ": " << missing.text << "\n";
        PrintMatches (*context.project, *read.set, context.out, Tavi::USize (-1));
        return 0;
    });
    find->add_option ("FILE.xml", *file, "the criteria set file")->required ();
}

}  // namespace SampleHost
