// Parsing the mirel command line and running the command it names.
#include <locale>
#include <regex>

#include <CLI/CLI.hpp>

#include "MirelElemFilterUIVersion.hpp"
#include "base/FileAccess.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

namespace {

// Returned when a command refuses its input, a write fails or the project cannot be loaded.
constexpr int FailureExitCode = 1;
// Returned for command lines refused by the parser or by the check for leftover words, both before
// a project is loaded.
constexpr int UsageExitCode = 2;

// Ties a CLI11 subcommand to its handler. The app pointer does not own: the subcommand belongs to
// the CLI::App in RunCommandLine and is valid only as long as that object.
struct RegisteredCommand {
    CLI::App*      app;
    CommandHandler handler;
    ProjectUse     use;
};

// Collects the commands as they register and tells afterwards which one was named. The handlers
// are kept here and not given to CLI11 as callbacks, so that none runs during parsing and the
// project can be loaded in between.
class AppRegistrar : public CommandRegistrar {
public:
    explicit AppRegistrar (CLI::App& app) : app (app) {}

    CLI::App* Add (const std::string& name, const std::string& description, CommandHandler handler, ProjectUse use) override
    {
        CLI::App* command = app.add_subcommand (name, description);
        // Unknown words are reported by RunCommandLine in its own words.
        command->allow_extras ();
        command->footer ("Every command takes --project FILE.xml (the project to work on; the built-in sample building without it).");
        commands.push_back ({ command, std::move (handler), use });
        return command;
    }

    // At most one entry can be parsed, since RunCommandLine allows one subcommand; null means none
    // was named. It is also asked after a parse error, where a command already reached lends its
    // name to the message.
    const RegisteredCommand* Chosen () const
    {
        for (const RegisteredCommand& command : commands)
            if (command.app->parsed ())
                return &command;
        return nullptr;
    }

private:
    CLI::App&                      app;
    std::vector<RegisteredCommand> commands;
};

// The order here is the order of the commands in the help.
void RegisterCommands (CommandRegistrar& commands)
{
    RegisterInfoCommand (commands);
    RegisterFindCommand (commands);
    RegisterShowCommand (commands);
    RegisterSetsCommand (commands);
    RegisterSaveCommand (commands);
    RegisterExportCommand (commands);
    RegisterImportCommand (commands);
    RegisterDefaultsCommand (commands);
    RegisterPageCommand (commands);
    RegisterServeCommand (commands);
    RegisterWhyCommand (commands);
}

// With find chosen this gives " (see mirel find --help)", without a command " (see mirel --help)".
std::string HelpHint (const RegisteredCommand* chosen)
{
    return " (see mirel " + (chosen != nullptr ? chosen->app->get_name () + " " : std::string ()) + "--help)";
}

// The project the commands work on; null after it wrote why it could not be read.
Tavi::Ref<PRJ::Project> LoadProject (const std::string& projectFile, std::ostream& err)
{
    Tavi::Ref<PRJ::Project> project;
    if (projectFile.empty ()) {
        project = BuildSampleBuilding ();
    } else {
        ProjectFileLoadResult loaded = LoadProjectFromFile (ToLocation (projectFile));
        if (!loaded.IsOk ()) {
            err << "mirel: " << loaded.error->ToString () << "\n";
            return nullptr;
        }
        project = std::move (loaded.project);
    }
    // Done for the sample building and a loaded file alike, before any handler sees the project.
    StartUpCriteriaRegistry (project);
    return project;
}

}  // namespace

int CommandContext::Fail (const std::string& message) const
{
    err << "mirel: " << message << "\n";
    return FailureExitCode;
}

// Only 1 takes the singular, so 0 gives "0 elements". An irregular plural has to be passed in.
std::string CountOf (std::size_t count, const std::string& singular, const std::string& plural)
{
    return std::to_string (count) + " " + (count == 1 ? singular : plural.empty () ? singular + "s" : plural);
}

namespace {

// The stream writes in the classic locale while the command runs, and as before afterwards.
class StreamLocale {
public:
    // imbue returns the locale it replaces, so one call both switches the stream and saves the old
    // locale. Under a locale with digit grouping, 1234 could come out as 1,234.
    explicit StreamLocale (std::ostream& stream) : stream (stream), saved (stream.imbue (std::locale::classic ())) {}
    ~StreamLocale () { stream.imbue (saved); }
    StreamLocale (const StreamLocale&) = delete;
    StreamLocale& operator= (const StreamLocale&) = delete;

private:
    std::ostream& stream;
    std::locale   saved;
};

// The read size limit of the base library for the run of one command line.
class ReadSizeLimit {
public:
    // The old limit is read before the new one is set, and the destructor puts it back on every
    // way out, so a later command line in the same process does not inherit it.
    explicit ReadSizeLimit (Tavi::UInt64 bytes) : saved (Tavi::IO::GetReadSizeLimit ()) { Tavi::IO::SetReadSizeLimit (bytes); }
    ~ReadSizeLimit () { Tavi::IO::SetReadSizeLimit (saved); }
    ReadSizeLimit (const ReadSizeLimit&) = delete;
    ReadSizeLimit& operator= (const ReadSizeLimit&) = delete;

private:
    Tavi::UInt64 saved;
};

}  // namespace

int RunCommandLine (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // Numbers on the command line read the same under every locale.
    const StreamLocale classicOut (out);
    const StreamLocale classicErr (err);
    CLI::App app ("The sample host of the criteria editor. Without a command: the summary of the project and the matches "
                  "of its stored criteria sets.",
                  "mirel");
    app.set_version_flag ("--version", std::string ("mirel ") + MirelElemFilterUI::VersionString, "print the version and exit");
    std::string projectFile;
    app.add_option ("--project", projectFile, "the project file to work on; without it the built-in sample building is used")
        ->type_name ("FILE.xml");
    Tavi::UInt64 maxFileSize = Tavi::IO::DefaultReadSizeLimit;
    app.add_option ("--max-file-size", maxFileSize, "the largest project or criteria set file read, in bytes (default 268435456)")
        ->type_name ("BYTES");
    // --project is taken after the command as well.
    app.fallthrough ();
    // Words that nothing takes are collected, not refused by CLI11, so that the check after
    // parsing can tell unknown options, unknown commands and surplus arguments apart.
    app.allow_extras ();
    // Zero commands are allowed because a bare mirel runs the tour.
    app.require_subcommand (0, 1);

    AppRegistrar registrar (app);
    RegisterCommands (registrar);

    // The help and version requests and ArgumentMismatch all derive from ParseError, so their
    // handlers must stand before the last one; otherwise --help would end with exit code 2.
    try {
        // CLI11 takes the words of a vector from its back, so "find", "a.xml" is handed over as
        // "a.xml", "find".
        std::vector<std::string> reversed (arguments.rbegin (), arguments.rend ());
        app.parse (reversed);
    } catch (const CLI::CallForHelp&) {
        const RegisteredCommand* chosen = registrar.Chosen ();
        out << (chosen != nullptr ? chosen->app->help ("mirel") : app.help ());
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help ("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << app.version () << "\n";
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--project: 1 required FILE.xml missing" says "--project needs FILE.xml".
        static const std::regex missingValue ("^(\\S+): \\d+ required (\\S+) missing$");
        std::smatch             match;
        const std::string       message = e.what ();
        // A message of any other form is printed as the parser wrote it.
        err << "mirel: " << (std::regex_match (message, match, missingValue) ? match[1].str () + " needs " + match[2].str () : message)
            << HelpHint (registrar.Chosen ()) << "\n";
        return UsageExitCode;
    } catch (const CLI::ParseError& e) {
        const RegisteredCommand* chosen = registrar.Chosen ();
        err << "mirel: " << (chosen != nullptr ? chosen->app->get_name () + ": " : std::string ()) << e.what () << HelpHint (chosen) << "\n";
        return UsageExitCode;
    }

    const RegisteredCommand* chosen = registrar.Chosen ();
    // The argument true also gathers the words left over in the subcommand, not just those of the
    // main app.
    std::vector<std::string> extras = app.remaining (true);
    // The parser keeps the "--" that ends the options among the words it did not take.
    std::erase (extras, std::string ("--"));
    if (!extras.empty ()) {
        // Only the first leftover word is reported. A lone "-" has size 1 and so does not count as
        // an option.
        const std::string& first = extras.front ();
        const std::string  problem = first.size () > 1 && first[0] == '-' ? "unknown option " + first
                                     : chosen == nullptr                  ? "unknown command " + first
                                                                          : "unexpected argument " + first + " for " + chosen->app->get_name ();
        err << "mirel: " << problem << HelpHint (chosen) << "\n";
        return UsageExitCode;
    }

    // Set before the project is loaded and kept until the handler returns, so it covers the
    // project file and any criteria set file.
    const ReadSizeLimit limit (maxFileSize);
    CommandContext context { nullptr, projectFile, out, err };
    // The tour needs the project as well. A command with ProjectUse::None keeps the null project,
    // and the --project file is not read for it.
    if (chosen == nullptr || chosen->use == ProjectUse::Loaded) {
        context.project = LoadProject (projectFile, err);
        if (context.project == nullptr)
            return FailureExitCode;
    }
    return chosen != nullptr ? chosen->handler (context) : RunTour (context);
}

}  // namespace SampleHost
