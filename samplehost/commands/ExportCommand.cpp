// mirel export NAME FILE.xml
#include <CLI/CLI.hpp>

#include "NamedExpressionXMLIO.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/commands/CriteriaSetSource.hpp"

namespace SampleHost {

namespace {

struct ExportArguments {
    std::string name;
    std::string file;
};

Tavi::GSErrCode WriteCriteriaSetFile (const SampleEnvironment& environment, const FindAndSelect::NamedExpression& set,
                                      const Tavi::IO::Location& file)
{
    if (!file.IsLegal ())
        return Tavi::ErrParam;
    Tavi::XMLOChannel oc (file);
    const Tavi::GSErrCode err = NamedExpressionXMLIO::WriteXML (environment, set, oc);
    if (err != Tavi::NoError)
        return err;
    Tavi::XMLDocument document (oc);
    return document.Close ();
}

}  // namespace

void RegisterExportCommand (CommandRegistrar& commands)
{
    auto arguments = std::make_shared<ExportArguments> ();
    CLI::App* exportCommand = commands.Add ("export", "write a stored or default criteria set as a criteria set file", [arguments] (CommandContext& context) {
        const SampleEnvironment environment (context.project);
        const LoadedCriteriaSet found = FindCriteriaSetByName (environment, arguments->name);
        if (found.set == nullptr)
            return context.Fail (found.error);
        const Tavi::GSErrCode result = WriteCriteriaSetFile (environment, *found.set, ToLocation (arguments->file));
        if (result != Tavi::NoError)
            return context.Fail ("cannot write " + arguments->file + " (error " + std::to_string (result) + ")");
        context.out << "wrote " << arguments->file << "\n";
        return 0;
    });
    exportCommand->add_option ("NAME", arguments->name, "the name of the stored criteria set")->required ();
    exportCommand->add_option ("FILE.xml", arguments->file, "the criteria set file to write")->required ();
}

}  // namespace SampleHost
