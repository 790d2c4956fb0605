// mirel find FILE.xml | --set NAME
#include <CLI/CLI.hpp>

#include "CriteriaSetReferenceCheck.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/commands/CriteriaSetSource.hpp"

namespace SampleHost {

// Loads the set, warns about rows whose references the project lacks, then prints the matches. The
// warnings go to err and leave the exit code at 0, so the matches on out stay free of them.
void RegisterFindCommand (CommandRegistrar& commands)
{
    auto source = std::make_shared<CriteriaSetSource> ();
    CLI::App* find = commands.Add ("find", "elements matching the criteria set in the file, or a stored or default set", [source] (CommandContext& context) {
        const SampleEnvironment environment (context.project);
        const LoadedCriteriaSet loaded = LoadCriteriaSet (environment, *source);
        if (loaded.set == nullptr)
            return context.Fail (loaded.error);
        // Rows naming what this project lacks match nothing (or something else): say so.
        const std::string& origin = source->file.empty () ? source->setName : source->file;
        for (const CriteriaSetEditor::MissingReference& missing :
             CriteriaSetEditor::CheckCriteriaSetReferences (*loaded.set->GetCriterionExpression (), environment))
            context.err << "mirel: " << origin << ": row " << missing.row << ": " << missing.text << "\n";
        // -1 converted to USize is its largest value, so in effect the list of matches has no
        // limit.
        PrintMatches (*context.project, *loaded.set, context.out, Tavi::USize (-1));
        return 0;
    });
    CLI::Option* fileOption = find->add_option ("FILE.xml", source->file, "the criteria set file");
    find->add_option ("--set", source->setName, "a stored or default criteria set of the project, by name")->excludes (fileOption);
    // Runs while parsing, so giving neither source ends as a usage error with code 2 and does not
    // reach LoadCriteriaSet, whose refusal would give code 1. Giving both is refused by excludes
    // above.
    find->callback ([source] {
        if (source->file.empty () && source->setName.empty ())
            throw CLI::RequiredError ("FILE.xml");
    });
}

}  // namespace SampleHost
