// mirel defaults
#include <CLI/CLI.hpp>

#include "ContainerUtils.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace SampleHost {

// Runs each default set's expression against the loaded project and prints one line per set. A set
// without matches still gets its line, ending in "0 elements". The environment is built inside the
// handler because the project is known only when it runs.
void RegisterDefaultsCommand (CommandRegistrar& commands)
{
    commands.Add ("defaults", "the default criteria sets and their matches", [] (CommandContext& context) {
        const SampleEnvironment environment (context.project);
        context.out << "Default criteria sets and their matches:\n";
        for (const auto& set : FindAndSelect::ContainerUtils::GetDefaultExpressions (environment))
            context.out << "  \"" << set->GetName () << "\": "
                        << CountOf (FindMatchingElems (*context.project, *set->GetCriterionExpression ()).GetSize (), "element") << "\n";
        return 0;
    });
}

}  // namespace SampleHost
