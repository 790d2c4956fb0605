// mirel import FILE.xml --project PROJECT.xml
#include <CLI/CLI.hpp>

#include "ImportCriteriaSetFromXml.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace SampleHost {

// Imports into the project in memory, then writes that project back to the --project file; success
// needs both steps. References the project lacks do not stop the import: they are listed after the
// success line and the exit code stays 0.
void RegisterImportCommand (CommandRegistrar& commands)
{
    auto file = std::make_shared<std::string> ();
    CLI::App* import = commands.Add ("import", "store the criteria set of the file into the --project file", [file] (CommandContext& context) {
        // The built-in sample building has no file to write back to, so an empty projectFile is
        // refused before the set file is read.
        if (context.projectFile.empty ())
            return context.Fail ("import needs --project FILE.xml: the project file the set is stored into");
        const SampleEnvironment environment (context.project);
        const CriteriaSetEditor::ImportCriteriaSetResult result =
            CriteriaSetEditor::ImportCriteriaSetFromXml (ToLocation (*file), environment, Tavi::NullGuid, Tavi::GenericAny ());
        if (!result.IsOk ())
            return context.Fail (*file + ": " + result.errorText);
        // Up to here only the project in memory has been worked on; this write is what makes the
        // import last beyond the process.
        const Tavi::GSErrCode written = WriteProjectToFile (*context.project, ToLocation (context.projectFile));
        if (written != Tavi::NoError)
            return context.Fail ("cannot write " + context.projectFile + " (error " + std::to_string (written) + "); nothing was imported");
        context.out << "imported \"" << result.namedExpression->GetName () << "\" into " << context.projectFile << "\n";
        if (!result.missingReferences.IsEmpty ())
            context.out << "The set refers to what this project lacks:\n" << CriteriaSetEditor::FormatMissingReferences (result.missingReferences);
        return 0;
    });
    import->add_option ("FILE.xml", *file, "the criteria set file")->required ();
}

}  // namespace SampleHost
