// mirel page [--context TYPE]
#include <CLI/CLI.hpp>

#include "UI/TabPage/CriteriaTabPage.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "samplehost/ContextPage.hpp"
#include "samplehost/commands/Command.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace SampleHost {

// Shows the page in a dialog that needs no user: the driver opens it, one snapshot is printed as
// text, and the driver closes it.
void RegisterPageCommand (CommandRegistrar& commands)
{
    // 1 is the context used without --context. The parser writes into this shared int before the
    // handler reads it.
    auto context = std::make_shared<int> (1);
    CLI::App* page = commands.Add ("page", "the criteria tab page of a host dialog context, as text", [context] (CommandContext& run) {
        SampleEnvironment environment (run.project);
        DG::ModelessDialog dialog ("Criteria", 540, 420);
        DG::TabControl tabs (dialog, DG::Rect (0, 0, 540, 420));
        DG::Testing::Driver driver;
        {
            // The inner block destroys the page right after the dialog is closed, while the tabs,
            // dialog and environment it was created with still exist.
            const Tavi::Owner<OrvanUserInterface::ICriteriaPage> shown = CreateContextPage (*context, tabs, environment);
            driver.Open (dialog);    // the first idle event follows
            run.out << DG::ToText (driver.Snapshot (dialog)).ToUtf8 ();
            driver.Close (dialog);
        }
        return 0;
    });
    // The range check turns a value such as 9 into a usage error, so CreateContextPage gets only 0
    // to 8.
    page->add_option ("--context", *context, "the context: 0, 1 and 7 the host's own pages, 2 visual override, 3 collision "
                                             "detection, 4 notification, 5 model comparison in 3D, 6 generation rules, 8 floor "
                                             "plan display override (default 1)")
        ->type_name ("TYPE")
        ->check (CLI::Range (0, 8));
}

}  // namespace SampleHost
