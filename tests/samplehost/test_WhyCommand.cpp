// mirel why: the answer for one element, row by row, and its refusals; the counts of mirel
// show.
#include <sstream>

#include <gtest/gtest.h>

#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/commands/Command.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Panel.hpp"

namespace {

// What one run leaves behind: the exit code and the text of both streams, copied out so that a
// test can check them after the streams are gone.
struct MirelRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the command line inside the test process with string streams in place of the console. The
// arguments begin with the command, such as "why", with no program name before it.
MirelRun Mirel (const std::vector<std::string>& arguments)
{
    // The library's module is loaded for the whole program (ModuleSetup.cpp); unloading it
    // here would leave the tests after this one without resource texts.
    std::ostringstream out;
    std::ostringstream err;
    const int code = SampleHost::RunCommandLine (arguments, out, err);
    return { code, out.str (), err.str () };
}

}  // namespace

TEST (WhyCommand, AnswersRowByRowForAFileAndForAStoredSet)
{
    const MirelRun file = Mirel ({ "why", "WI-005", MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml" });
    EXPECT_EQ (file.code, 0) << file.err;
    // The whole text is compared, so wording and indentation count. Composite 1 accepts the wall,
    // composite 2 wants Load-Bearing True where the wall has False; that one failing row decides
    // the answer and is the "1 row" of the last line.
    EXPECT_EQ (file.out,
               "Wall WI-005 (Basement, layer Walls - Interior) does not match \"Load-Bearing Structure\"\n"
               "  composite 1 holds:\n"
               "    Element Type is All Types: matches\n"
               "  composite 2 fails and decides:\n"
               "    Load-Bearing is True: the element has False, the row asks for True (change this row)\n"
               "  changing 1 row lets it match\n");

    const MirelRun stored = Mirel ({ "why", "WE-001", "--set", "Exterior Walls" });
    EXPECT_EQ (stored.code, 0) << stored.err;
    // Only the verdict line is compared; the rows below it may change without failing this check.
    EXPECT_EQ (stored.out.substr (0, stored.out.find ('\n')), "Wall WE-001 (Basement, layer Walls - Exterior) matches \"Exterior Walls\"");
}

// Exit code 1 stands for a name the project does not have, 2 for a command line that gives neither
// a file nor a set.
TEST (WhyCommand, RefusesAnUnknownElementOrSetAndNeedsOneOfThem)
{
    const struct {
        std::vector<std::string> arguments;
        int code;
        std::string err;
    } cases[] = {
        { { "why", "NO-SUCH", MIREL_SAMPLE_CRITERIA_DIR "/load-bearing.xml" }, 1, "mirel: the project has no element \"NO-SUCH\"\n" },
        { { "why", "WE-001", "--set", "No Such Set" }, 1, "mirel: the project has no stored or default criteria set \"No Such Set\"\n" },
        { { "why", "WE-001" }, 2, "mirel: why: FILE.xml or --set is required (see mirel why --help)\n" },
    };
    for (const auto& c : cases) {
        const MirelRun run = Mirel (c.arguments);
        // The last argument differs in each case, so it tells which one failed.
        EXPECT_EQ (run.code, c.code) << c.arguments.back ();
        EXPECT_EQ (run.err, c.err) << c.arguments.back ();
        // A refusal writes to the error stream alone.
        EXPECT_EQ (run.out, "");
    }
}


// The counts mirel show prints for a list: the whole expression and each composite.
TEST (MatchCountsOutput, TheWholeExpressionAndEachCompositeOnItsOwn)
{
    // The resource must be registered before the panel is made from the same module and panel
    // number, and its item 5 is the list box the criteria list is given.
    DG::PanelResource resource;
    resource.title = "Show";
    resource.width = 600;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { 5, "ListBox", DG::Rect (10, 10, 590, 390), "" });
    DG::RegisterPanelResource (9319, 1, resource);
    TestSupport::TestEnvironment environment;
    DG::Panel panel (9319, 1);
    CriteriaSetEditor::CriteriaList list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1);
    // Has to come before the group is read: the next statement takes the first row of the first
    // composite and casts it, unchecked, to an element type row.
    list.InitListBox ();
    // The small project's walls: two of its elements; a second composite of slabs left out.
    auto* walls = static_cast<CriteriaSetEditor::ElemTypeCriteriaListItem*> (list.GetGroup ().EnumerateItems ()[0]->GetFirstItem ());
    const MirelElem::IToolRegistry& registry = environment.Get ().GetToolRegistry ();
    walls->SetCurrentlySelectedTool (CriteriaSetEditor::OrvanToolType (
        MirelEF::CreateCritToolTypeByElemType (registry, MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ())), registry));
    // Constructing the composite with the group is what places it second in the list; no other
    // call here adds it.
    auto* slabs = new CriteriaSetEditor::CompositeCriteriaItem (list.GetGroup ());
    auto* slab = new CriteriaSetEditor::ElemTypeCriteriaListItem (environment, list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
    slab->SetCurrentlySelectedTool (CriteriaSetEditor::OrvanToolType (
        MirelEF::CreateCritToolTypeByElemType (registry, MirelElem::ElemType (MirelElem::Slab::GetClassInfo ().GetClassGuid ())), registry));
    slabs->AddItem (slab);
    // Leaves the slab composite out of the whole expression, so the total stays 2 instead of 3,
    // while its own count still reports the 1 slab.
    slabs->SetStatus (CriteriaSetEditor::DisabledOnUIDropWhenStoring);

    std::ostringstream out;
    SampleHost::PrintMatchCounts (list, out);
    // The total is read from the project, but the counts 2 and 1 are fixed and rest on its two
    // walls and one slab.
    const Tavi::USize all = environment.GetProject ().GetElemCount ();
    EXPECT_EQ (out.str (), "  matches: 2 of " + std::to_string (all) + " elements\n"
                           "    composite 1 on its own: 2 elements\n"
                           "    composite 2 (left out) on its own: 1 element\n");
    DG::UnregisterPanelResources (9319);
}
