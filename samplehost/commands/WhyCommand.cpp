// mirel why ELEMENT-ID FILE.xml | --set NAME
#include <CLI/CLI.hpp>

#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListConversion.hpp"
#include "UI/Insight/MatchExplanation.hpp"
#include "toolkit/Panel.hpp"
#include "model/ElemPartRef.hpp"
#include "model/ToolRegistry.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "samplehost/commands/CriteriaSetSource.hpp"

namespace SampleHost {

namespace {

// RegisterWhyPanel stores the panel resource under this module with id 1, and the command opens
// its DG::Panel with the same pair, so the places have to change together.
constexpr DG::ResModule WhyPanelModule = 7102;
constexpr Tavi::Int16   WhyListBoxItem = 1;

// The panel the rows are built on (never shown).
void RegisterWhyPanel ()
{
    // The static initialiser runs once per process, so further calls do not register the resource
    // again.
    static const bool registered = [] {
        DG::PanelResource resource;
        resource.title = "Criteria";
        resource.width = 760;
        resource.height = 400;
        // CriteriaList is given the panel and WhyListBoxItem, so the resource has to hold a list
        // box under that id.
        resource.items.push_back (DG::ItemTemplate { WhyListBoxItem, "ListBox", DG::Rect (10, 10, 750, 390), "" });
        DG::RegisterPanelResource (WhyPanelModule, 1, resource);
        return true;
    }();
    (void) registered;
}

// The option parser writes these fields while it reads the command line; the command's action
// reads them afterwards.
struct WhyArguments {
    std::string       element;
    CriteriaSetSource source;
};

// The element with the element id (as the host shows it) or the object id.
Tavi::ConstRef<EDB::GeneralElem> FindElement (const PRJ::Project& project, const std::string& text)
{
    Tavi::ConstRef<EDB::GeneralElem> found;
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const auto& id = elem->GetText (EDB::TextKind::ElementId);
        // The first match in enumeration order wins: the walk is not cut short, but once found is
        // set, later elements are passed over. An element may have no element id, hence the test
        // before it is read.
        if (found == nullptr && ((id && id->ToUtf8 () == text) || elem->GetId ().ToString () == text))
            found = elem;
    });
    return found;
}

void PrintAnswer (const CriteriaSetEditor::MatchAnswer& answer, std::ostream& out)
{
    // The largest value stands for "no composite yet", so that the first row differs from it and
    // gets a heading.
    Tavi::USize composite = Tavi::USize (-1);
    for (Tavi::USize i = 0; i < answer.rows.size (); ++i) {
        const CriteriaSetEditor::RowAnswer& row = answer.rows[i];
        // A heading is due when the composite index changes from one row to the next: rows of
        // composites 0, 0, 1 give the headings 1 and 2. The rows of a composite have to be
        // adjacent, or its heading is printed again.
        if (row.composite != composite) {
            composite = row.composite;
            const CriteriaSetEditor::CompositeAnswer& part = answer.composites[composite];
            out << "  composite " << composite + 1 << (part.leftOut ? " is left out" : part.matched ? " holds" : " fails")
                << (answer.decidingComposite == composite ? " and decides" : "") << ":\n";
        }
        std::string text = row.name.ToUtf8 ();
        for (const Tavi::UniString* part : { &row.operatorText, &row.rowValue })
            if (!part->IsEmpty ())
                text += " " + part->ToUtf8 ();
        out << "    " << text << ": " << CriteriaSetEditor::GetRowAnswerText (answer, i) << "\n";
    }
    if (answer.matched)
        return;
    if (answer.canBeMadeToMatch)
        out << "  changing " << CountOf (answer.shortestChange.size (), "row") << " lets it match\n";
    else
        out << "  no change of rows lets it match\n";
}

}  // namespace

void RegisterWhyCommand (CommandRegistrar& commands)
{
    // The parser keeps references to the option fields and fills them after this function has
    // returned. The action's copy of the shared pointer keeps them alive until then.
    auto arguments = std::make_shared<WhyArguments> ();
    CLI::App* why = commands.Add ("why", "why an element does or does not match a criteria set, row by row", [arguments] (CommandContext& context) {
        const PRJ::Project& project = *context.project;
        const Tavi::ConstRef<EDB::GeneralElem> elem = FindElement (project, arguments->element);
        if (elem == nullptr)
            return context.Fail ("the project has no element \"" + arguments->element + "\"");
        const SampleEnvironment environment (context.project);
        const LoadedCriteriaSet loaded = LoadCriteriaSet (environment, arguments->source);
        if (loaded.set == nullptr)
            return context.Fail (loaded.error);
        const Tavi::Ref<FindAndSelect::NamedExpression>& set = loaded.set;
        const MirelEF::CriterionExpression* expression = set->GetCriterionExpression ();
        if (expression == nullptr)
            return context.Fail ("the criteria set \"" + set->GetName ().ToUtf8 () + "\" has no criterion expression");

        // The settings are given a bare pointer to the registry, so it has to outlive them; being
        // static, it is also built only once.
        static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
        const PRJ::ProjectEvaluationSettings settings (project, MirelEF::CriteriaEnvironmentType1, registry.get ());
        // The rows as the list shows them; the expression itself where the list cannot show it.
        RegisterWhyPanel ();
        DG::Panel panel (WhyPanelModule, 1);
        CriteriaSetEditor::CriteriaList list (panel, WhyListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        // The result of SetupCriteriaListItems tells whether the list could take the expression,
        // and so selects which ExplainMatch overload is asked.
        const CriteriaSetEditor::MatchAnswer answer = list.SetupCriteriaListItems (*expression, nullptr)
                                                          ? CriteriaSetEditor::ExplainMatch (list, EDB::ElemPartRef (elem), settings)
                                                          : CriteriaSetEditor::ExplainMatch (*expression, EDB::ElemPartRef (elem), settings);
        context.out << DescribeElem (project, *elem) << (answer.matched ? " matches \"" : " does not match \"") << set->GetName () << "\"\n";
        PrintAnswer (answer, context.out);
        return 0;
    });
    why->add_option ("ELEMENT-ID", arguments->element, "the element id of the element (or its object id)")->required ();
    CLI::Option* file = why->add_option ("FILE.xml", arguments->source.file, "a criteria set file");
    CLI::Option* set = why->add_option ("--set", arguments->source.setName, "a stored or default criteria set of the project, by name, instead of a file");
    file->excludes (set);
    set->excludes (file);
    // The two excludes calls refuse both sources at once, and this check refuses neither, which
    // leaves exactly one.
    why->callback ([file, set] {
        if (file->count () == 0 && set->count () == 0)
            throw CLI::RequiredError ("FILE.xml or --set");
    });
}

}  // namespace SampleHost
