#pragma once
// What a `mirel` command is made of. Each command lives in its own file with one function
// that adds its CLI11 subcommand (its arguments and options) and the handler that runs it;
// RunCommandLine calls those functions in the order the help lists the commands.
//
//     void RegisterFindCommand (CommandRegistrar& commands)
//     {
//         auto file = std::make_shared<std::string> ();
//         CLI::App* find = commands.Add ("find", "elements matching the criteria set in the file",
//                                        [file] (CommandContext& context) { return ...; });
//         find->add_option ("FILE.xml", *file, "the criteria set file")->required ();
//     }
//
// A handler returns the exit code: 0 success, 1 a refused input or a failed write. Usage
// errors (2) are found by the parser before any handler runs.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "project/Project.hpp"

namespace CLI {
class App;
}

namespace CriteriaSetEditor {
class CriteriaList;
}

namespace SampleHost {

struct CommandContext {
    // The project every command works on: the file of --project, or the built-in sample
    // building, with the sample IFC attributes registered. Null for a command added with
    // ProjectUse::None.
    Tavi::Ref<PRJ::Project> project;
    // The --project argument as given; empty for the sample building.
    std::string   projectFile;
    std::ostream& out;
    std::ostream& err;

    // Writes "mirel: MESSAGE" to err and returns the failure exit code 1.
    int Fail (const std::string& message) const;
};

using CommandHandler = std::function<int (CommandContext&)>;

enum class ProjectUse {
    Loaded,   // the project is loaded (or built) before the handler runs
    None      // the handler does not need a project
};

class CommandRegistrar {
public:
    virtual ~CommandRegistrar () = default;

    // Adds the subcommand NAME; the handler runs when the command line names it. The returned
    // subcommand takes the command's own arguments and options; the values they are bound to
    // must live as long as the handler (capture a shared_ptr).
    virtual CLI::App* Add (const std::string& name, const std::string& description, CommandHandler handler,
                           ProjectUse use = ProjectUse::Loaded) = 0;
};

// "1 element", "2 elements"; the plural defaults to SINGULAR + "s".
std::string CountOf (std::size_t count, const std::string& singular, const std::string& plural = std::string ());

// The commands, one registration each (samplehost/commands/*Command*.cpp).
void RegisterInfoCommand (CommandRegistrar& commands);
void RegisterSetsCommand (CommandRegistrar& commands);
void RegisterFindCommand (CommandRegistrar& commands);
void RegisterSaveCommand (CommandRegistrar& commands);
void RegisterExportCommand (CommandRegistrar& commands);
void RegisterShowCommand (CommandRegistrar& commands);
void RegisterImportCommand (CommandRegistrar& commands);
void RegisterDefaultsCommand (CommandRegistrar& commands);
void RegisterPageCommand (CommandRegistrar& commands);
void RegisterServeCommand (CommandRegistrar& commands);
void RegisterWhyCommand (CommandRegistrar& commands);

// Under a set's rows (mirel show): the matches of the list's expression and of each of its
// composites on its own.
void PrintMatchCounts (CriteriaSetEditor::CriteriaList& list, std::ostream& out);

// What mirel does without a command.
int RunTour (CommandContext& context);

}  // namespace SampleHost
