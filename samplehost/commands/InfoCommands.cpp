// mirel (the tour), mirel info, mirel sets.
#include <CLI/CLI.hpp>

#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

namespace {

// The limit is handed to PrintMatches for each set separately, not shared out over all of them.
void PrintStoredSets (const PRJ::Project& project, std::ostream& out, Tavi::USize limit)
{
    out << "Stored criteria sets and their matches:\n";
    for (const auto& set : StoredSets (project))
        PrintMatches (project, *set, out, limit);
}

}  // namespace

// Runs when the command line names no command. RunCommandLine loads the project in that case too,
// so context.project is not null here.
int RunTour (CommandContext& context)
{
    PrintProjectSummary (*context.project, context.out);
    context.out << "\n";
    PrintStoredSets (*context.project, context.out, 6);
    context.out << "\nTry: mirel find samplehost/data/criteria/exterior-walls.xml, mirel --help\n";
    return 0;
}

void RegisterInfoCommand (CommandRegistrar& commands)
{
    commands.Add ("info", "summary of the project", [] (CommandContext& context) {
        PrintProjectSummary (*context.project, context.out);
        return 0;
    });
}

void RegisterSetsCommand (CommandRegistrar& commands)
{
    commands.Add ("sets", "the stored criteria sets and their matches", [] (CommandContext& context) {
        // Unlike the tour with its limit of 6, this passes the largest USize, which in effect
        // lists the matches in full.
        PrintStoredSets (*context.project, context.out, Tavi::USize (-1));
        return 0;
    });
}

}  // namespace SampleHost
