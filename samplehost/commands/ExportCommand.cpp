// mirel export NAME FILE.xml
#include <CLI/CLI.hpp>

#include "NamedExpressionXMLIO.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/commands/CriteriaSetSource.hpp"

namespace SampleHost {

namespace {

// Filled by the parser and captured by the handler through a shared_ptr, so the values outlive
// RegisterExportCommand, which returns before parsing starts.
struct ExportArguments {
    std::string name;
    std::string file;
};

// The reason names the file and what went wrong.
Tavi::GSErrCode WriteCriteriaSetFile (const SampleEnvironment& environment, const FindAndSelect::NamedExpression& set,
                                      const Tavi::IO::Location& file, std::string& reason)
{
    // Checked before the channel is made, so an illegal location never gets that far.
    if (!file.IsLegal ()) {
        reason = file.ToString () + ": not a legal file location (an absolute path is needed)";
        return Tavi::ErrParam;
    }
    Tavi::XMLOChannel oc (file);
    const Tavi::GSErrCode err = NamedExpressionXMLIO::WriteXML (environment, set, oc);
    if (err != Tavi::NoError) {
        reason = file.ToString () + ": the criteria set cannot be written";
        return err;
    }
    // The flush decides the result: a set that was serialised without an error can still be
    // reported as not written. The reason is assigned either way, and the caller reads it only on
    // an error code.
    const Tavi::GSErrCode result = oc.Flush ();
    reason = oc.GetErrorText ();
    return result;
}

}  // namespace

void RegisterExportCommand (CommandRegistrar& commands)
{
    auto arguments = std::make_shared<ExportArguments> ();
    CLI::App* exportCommand = commands.Add ("export", "write a stored or default criteria set as a criteria set file", [arguments] (CommandContext& context) {
        const SampleEnvironment environment (context.project);
        // The name is looked up before the channel is opened, so an unknown name leaves an
        // existing file as it was.
        const LoadedCriteriaSet found = FindCriteriaSetByName (environment, arguments->name);
        if (found.set == nullptr)
            return context.Fail (found.error);
        std::string reason;
        if (WriteCriteriaSetFile (environment, *found.set, ToLocation (arguments->file), reason) != Tavi::NoError)
            return context.Fail ("cannot write " + reason);
        context.out << "wrote " << arguments->file << "\n";
        return 0;
    });
    exportCommand->add_option ("NAME", arguments->name, "the name of the stored criteria set")->required ();
    exportCommand->add_option ("FILE.xml", arguments->file, "the criteria set file to write")->required ();
}

}  // namespace SampleHost
