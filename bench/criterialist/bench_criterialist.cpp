// The criteria list with many rows in a few hundred composites: full refresh, quick refresh
// of every row, building the group's criterion, and adding and removing a row in the middle.
// Each must grow linearly with the number of rows; the memory a row takes is reported.
//
// List box lines are numbered with 16 bits, so the operations that show rows run up to
// 30 000 rows; building the criterion, which needs no lines, runs up to 100 000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "engine/CriterionExpression.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

// ---- live heap bytes, for the memory per row ------------------------------------------------

namespace {
std::atomic<long long> liveBytes { 0 };
constexpr std::size_t Header = 16;
}  // namespace

void* operator new (std::size_t size)
{
    void* block = std::malloc (size + Header);
    if (block == nullptr)
        throw std::bad_alloc ();
    *static_cast<std::size_t*> (block) = size;
    liveBytes += (long long) size;
    return static_cast<char*> (block) + Header;
}
void* operator new[] (std::size_t size) { return operator new (size); }
// NOTE: g++ pairs the free below with this file's operator new and warns, and where it
// inlines this into a caller it cannot see the header in front of the object; the block
// did come from the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Warray-bounds"
void operator delete (void* p) noexcept
{
    if (p == nullptr)
        return;
    char* block = static_cast<char*> (p) - Header;
    liveBytes -= (long long) *reinterpret_cast<std::size_t*> (block);
    std::free (block);
}
#pragma GCC diagnostic pop
void operator delete[] (void* p) noexcept { operator delete (p); }
void operator delete (void* p, std::size_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::size_t) noexcept { operator delete (p); }

namespace {

using namespace CriteriaSetEditor;

constexpr DG::ResModule PanelModule = 9200;
constexpr Tavi::Int32 PanelId = 1;
constexpr short ListBoxItem = 5;
constexpr int Composites = 300;

Tavi::Guid AttributeOf (int composite)
{
    return Tavi::Guid (0xBE000000u + Tavi::UInt32 (composite), 0, 0, { 0, 0, 0, 0, 0, 0, 0, 1 });
}

struct Fixture {
    explicit Fixture (int rows, bool show, bool oneAttribute = false)
    {
        const long long before = liveBytes;
        auto* group = &list.GetGroup ();
        const int perComposite = std::max (rows / Composites, 1);
        for (int c = 0, made = 0; made < rows; ++c) {
            auto* composite = new CompositeCriteriaItem (*group);
            for (int r = 0; r < perComposite && made < rows; ++r, ++made) {
                auto* row = new ListSelectCriteriaListItem ("Line Category", ListSelectCriteriaListItem::SubType (1),
                                                            { "Regular", "Drawing", "Symbol" }, { 0, 2, 1 });
                row->SetReferredAttributeGuid (AttributeOf (oneAttribute ? 0 : c));
                row->SetLogicalOperator (r % 3 == 0 ? SingleCriteriaItem::And : SingleCriteriaItem::Or);
                composite->AddItem (row);
            }
        }
        if (show)
            list.FullRefreshList (false);
        bytesPerRow = double (liveBytes - before) / rows;
    }

    static const DG::PanelResource& Resource ()
    {
        static const DG::PanelResource resource = [] {
            DG::PanelResource r;
            r.title = "Criteria";
            r.width = 800;
            r.height = 600;
            r.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 790, 590), "" });
            DG::RegisterPanelResource (PanelModule, PanelId, r);
            return r;
        }();
        return resource;
    }

    const DG::PanelResource& resource = Resource ();
    SampleHost::SampleEnvironment environment { Tavi::NewRef<PRJ::Project> () };
    DG::Panel panel { PanelModule, PanelId };
    CriteriaList list { panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1 };
    double bytesPerRow = 0.0;
};

void FullRefresh (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)), true);
    for (auto _ : state)
        fixture.list.FullRefreshList (false);
    state.SetComplexityN (state.range (0));
    state.counters["bytes_per_row"] = fixture.bytesPerRow;
    state.counters["rows_per_second"] = benchmark::Counter (double (state.range (0)), benchmark::Counter::kIsIterationInvariantRate);
}

void QuickRefreshAllRows (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)), true);
    for (auto _ : state)
        fixture.list.QuickRefreshAllItems ();
    state.SetComplexityN (state.range (0));
}

void BuildGroupCriterion (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)), false);
    for (auto _ : state) {
        Tavi::Owner<MirelEF::CriterionExpression> expression = fixture.list.CreateCriterionExpression ();
        benchmark::DoNotOptimize (expression.get ());
    }
    state.SetComplexityN (state.range (0));
    state.counters["bytes_per_row"] = fixture.bytesPerRow;
}

void AddAndRemoveInTheMiddle (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)), true);
    const Tavi::Guid middle = AttributeOf (Composites / 2);
    for (auto _ : state) {
        auto* row = new ListSelectCriteriaListItem ("Line Category", ListSelectCriteriaListItem::SubType (1), { "Regular" }, { 0 });
        row->SetReferredAttributeGuid (middle);
        fixture.list.AddNewCriterion (row);
        fixture.list.RemoveListItem (row);
    }
    state.SetComplexityN (state.range (0));
}

// Every row names the same attribute, which the add pop-up does not offer: each row is
// touched again on every call.
void ActivateSharedAttribute (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)), true, true);
    for (auto _ : state)
        fixture.list.ActivateOrAddCriteriaItem (AttributeOf (0));
    state.SetComplexityN (state.range (0));
}

void DeactivateSharedAttribute (benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming ();
        auto fixture = std::make_unique<Fixture> (int (state.range (0)), true, true);
        state.ResumeTiming ();
        fixture->list.DeactivateCriteriaItem (AttributeOf (0));
        if (fixture->list.GetGroupCriteriaCount () != 0) {
            state.SkipWithError ("rows left behind");
            break;
        }
        state.PauseTiming ();
        fixture.reset ();
        state.ResumeTiming ();
    }
    state.SetComplexityN (state.range (0));
}

BENCHMARK (FullRefresh)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (QuickRefreshAllRows)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (BuildGroupCriterion)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (AddAndRemoveInTheMiddle)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (ActivateSharedAttribute)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (DeactivateSharedAttribute)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

}  // namespace

int main (int argc, char** argv)
{
    MirelElemFilterUI::ModuleLoadHook (4712, MirelElemFilterUI::ModuleLoad);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    MirelElemFilterUI::ModuleLoadHook (4712, MirelElemFilterUI::ModuleUnload);
    return 0;
}
