// mirel show FILE.xml | --set NAME: the set as the criteria list shows it.
#include <CLI/CLI.hpp>

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListConversion.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/commands/CriteriaSetSource.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Snapshot.hpp"

namespace SampleHost {

namespace {

// The panel is registered and created under the same module and id, and the list attaches to the
// item of the same number, so both sides take the values from here.
constexpr DG::ResModule ShowPanelModule = 7101;
constexpr Tavi::Int32   ShowPanelId = 1;
constexpr Tavi::Int16   ShowListBoxItem = 1;

// Registers a panel whose one item is the list box. The initialiser of the static local runs once
// per process, so a second show does not register the resource again.
void RegisterShowPanel ()
{
    static const bool registered = [] {
        DG::PanelResource resource;
        resource.title = "Criteria";
        resource.width = 760;
        resource.height = 400;
        resource.items.push_back (DG::ItemTemplate { ShowListBoxItem, "ListBox", DG::Rect (10, 10, 750, 390), "" });
        DG::RegisterPanelResource (ShowPanelModule, ShowPanelId, resource);
        return true;
    }();
    (void) registered;
}

// The visible list box of the snapshot: the criteria list's own.
const DG::SnapshotNode* FindShownList (const DG::SnapshotNode& node)
{
    // Depth-first search, in which a node without a "visible" entry counts as visible. List boxes
    // with an empty table are passed over, so null means there are no rows to print.
    if (node.type == "SingleSelListBox" && !node.table.empty () && node.Get ("visible").value_or ("true") != "false")
        return &node;
    for (const DG::SnapshotNode& child : node.children)
        if (const DG::SnapshotNode* found = FindShownList (child))
            return found;
    return nullptr;
}

}  // namespace

// Sets up a real criteria list in a panel and prints the rows from a snapshot of it, so the output
// follows the list's own conversion of the expression and not a second one made for the command
// line.
void RegisterShowCommand (CommandRegistrar& commands)
{
    auto source = std::make_shared<CriteriaSetSource> ();
    CLI::App* show = commands.Add ("show", "the criteria set as the criteria list shows it, and its one-line text", [source] (CommandContext& context) {
        const SampleEnvironment environment (context.project);
        const LoadedCriteriaSet loaded = LoadCriteriaSet (environment, *source);
        if (loaded.set == nullptr)
            return context.Fail (loaded.error);
        RegisterShowPanel ();
        DG::Panel panel (ShowPanelModule, ShowPanelId);
        CriteriaSetEditor::CriteriaList list (panel, ShowListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        CriteriaSetEditor::CriteriaListSetupReport report;
        // A refused expression ends the command with code 1. Parts that were merely dropped are in
        // the report, are printed below and leave the code at 0.
        if (!list.SetupCriteriaListItems (*loaded.set->GetCriterionExpression (), &report))
            return context.Fail ("\"" + loaded.set->GetName ().ToUtf8 () + "\" cannot be shown: " + report.refusal);
        const DG::SnapshotNode snapshot = DG::TakeSnapshot (panel);
        // shown points into snapshot, so the snapshot must stay alive until the table is copied.
        const DG::SnapshotNode* shown = FindShownList (snapshot);
        context.out << "\"" << loaded.set->GetName () << "\"\n";
        if (shown != nullptr) {
            // Only the table goes into the fresh node, so the text holds the rows without the list
            // box's other properties.
            DG::SnapshotNode rows;
            rows.type = "Rows";
            rows.table = shown->table;
            context.out << DG::ToText (rows);
        }
        for (const std::string& dropped : report.dropped)
            context.out << "not shown: " << dropped << "\n";
        context.out << "As text: " << list.CreateCriterionExpressionDisplayString () << "\n";
        PrintMatchCounts (list, context.out);
        return 0;
    });
    CLI::Option* fileOption = show->add_option ("FILE.xml", source->file, "the criteria set file");
    show->add_option ("--set", source->setName, "a stored or default criteria set of the project, by name")->excludes (fileOption);
    // Checked while parsing, so that giving neither source is a usage error with code 2 and no
    // project is loaded for it.
    show->callback ([source] {
        if (source->file.empty () && source->setName.empty ())
            throw CLI::RequiredError ("FILE.xml");
    });
}

}  // namespace SampleHost
