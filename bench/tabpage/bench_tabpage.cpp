// Opening a criteria tab page over a project with many stored criteria sets of the user and
// choosing one of them in the pop-up: the part fills its pop-up (sorted by name), reloads
// the list, and on the choice finds the set and updates its menu. The time per set must stay
// flat from 1 000 to 10 000 sets (the pop-up's 16-bit entries allow some 32 000).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "MirelElemFilterUIMain.hpp"
#include "UI/TabPage/CriteriaTabPage.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Criterion.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace {

constexpr Tavi::Int64 ModuleInstance = 4717;

Tavi::Owner<MirelEF::CriterionExpression> AnyElement ()
{
    auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
    expression->SetCriterion (Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or));
    return expression;
}

// The user's sets, named in an order that is not their order of addition.
Tavi::Ref<PRJ::Project> ProjectWithSets (Tavi::Int64 count)
{
    Tavi::Ref<PRJ::Project> project = Tavi::NewRef<PRJ::Project> ();
    PRJ::TeamProjectState& team = project->GetProjectData ().GetTeamProjectState ();
    team.GetUserAttributes ().SetUser (Tavi::Id::Generate (), "Bench User");
    const Tavi::Id user = team.GetCurrentUserId ();
    const auto container = project->GetProjectData ().GetNamedExpressionContainer (false);
    for (Tavi::Int64 i = 0; i < count; ++i) {
        const Tavi::Int64 key = (i * 7919) % count;
        container->Add (Tavi::NewRef<FindAndSelect::NamedExpression> (Tavi::UniString::Printf ("Set %ld", long (key)), AnyElement (), user));
    }
    return project;
}

void BM_OpenPageAndChooseSet (benchmark::State& state)
{
    const Tavi::Int64 count = state.range (0);
    const Tavi::Ref<PRJ::Project> project = ProjectWithSets (count);
    SampleHost::SampleEnvironment environment (project);
    DG::ModelessDialog dialog ("Find and Select", 540, 420);
    DG::TabControl tabs (dialog, DG::Rect (0, 0, 540, 420));
    DG::Testing::Driver driver;
    Tavi::Int16 entries = 0;
    for (auto _ : state) {
        CriteriaSetEditor::CriteriaTabPage page (tabs, environment, MirelEF::CriteriaEnvironmentType1,
                                                 CriteriaSetEditor::CriteriaTabPage::GrowingParentDialog);
        driver.Open (dialog);
        DG::PopUp& sets = page.GetSetPart ().GetCriteriaSetPopUp ();
        entries = sets.GetItemCount ();
        driver.ChoosePopUpItem (sets, Tavi::Int16 (entries - count / 2));
        benchmark::DoNotOptimize (sets.GetSelectedItem ());
        driver.Close (dialog);
    }
    state.SetComplexityN (count);
    state.counters["sets"] = double (count);
    state.counters["entries"] = double (entries);
    state.counters["time per set"] = benchmark::Counter (double (count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK (BM_OpenPageAndChooseSet)->Arg (1000)->Arg (2500)->Arg (5000)->Arg (10000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

int main (int argc, char** argv)
{
    MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload);
    return 0;
}
