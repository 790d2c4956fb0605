// Filling a list box with lines of 7 cells and redrawing it (two owner-drawn cells per
// line, as the criteria list has). Both must grow linearly with the number of lines.
#include <benchmark/benchmark.h>

#include "toolkit/EventLoop.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace {

// Two benchmarks share one setup: Configure lays out the columns and Fill writes the lines. The
// first times clearing and refilling the list, while the second fills it once outside the timed
// loop and times only Redraw, during which the attached CellDrawer paints the owner-drawn cells.
// The benchmark argument is the line count, also handed to SetComplexityN for the linear fit.
struct CellDrawer : DG::ListBoxObserver {
    void ListBoxTabFieldUpdate (const DG::ListBoxTabItemUpdateEvent& event) override
    {
        DG::DrawContext context (event);
        context.DrawPlainText (DG::Rect (26, 2, event.GetWidth () - 2, event.GetHeight () - 2), "2.500 m", 4);
        context.DrawIcon (DG::Rect (2, 2, 22, event.GetHeight () - 2), DG::Icon (1, 24007));
    }
};

void Configure (DG::ListBox& list)
{
    list.SetTabFieldCount (7);
    // Tabs count from 1 and are 60 wide, so tab 3 spans 120 to 180.
    for (DG::Int16 tab = 1; tab <= 7; ++tab)
        list.SetTabFieldProperties (tab, (tab - 1) * 60, tab * 60);
    list.SetTabFieldOwnerDrawFlag (3, true);
    list.SetTabFieldOwnerDrawFlag (4, true);
}

void Fill (DG::ListBox& list, DG::Int16 lines)
{
    // Static, so the strings are built once; the third and fourth stay empty because CellDrawer
    // paints those cells.
    static const Tavi::UniString texts[7] = { "Element Type", "is", "", "", "", "and", "" };
    for (DG::Int16 line = 1; line <= lines; ++line) {
        list.AppendItem ();
        list.SetItemValue (line, DG::UInt64 (line));
        for (DG::Int16 tab = 1; tab <= 7; ++tab)
            list.SetTabItemText (line, tab, texts[tab - 1]);
        list.SetItemColor (line, DG::Colors::ListBoxText);
    }
}

void BM_FillListBox (benchmark::State& state)
{
    const auto lines = DG::Int16 (state.range (0));
    DG::Panel panel ("Bench", 500, 400);
    DG::SingleSelListBox list (panel, DG::Rect (0, 0, 480, 380));
    Configure (list);
    for (auto _ : state) {
        // Fill numbers its lines from 1, so the list must be empty first; the deletion is part of
        // the measured time.
        list.DeleteItem (DG::ListBox::AllItems);
        Fill (list, lines);
        benchmark::DoNotOptimize (list.GetItemCount ());
    }
    state.SetComplexityN (state.range (0));
}

void BM_RedrawListBox (benchmark::State& state)
{
    const auto lines = DG::Int16 (state.range (0));
    DG::Panel panel ("Bench", 500, 400);
    DG::SingleSelListBox list (panel, DG::Rect (0, 0, 480, 380));
    CellDrawer drawer;
    list.Attach (drawer);
    Configure (list);
    Fill (list, lines);
    for (auto _ : state) {
        list.Redraw ();
        benchmark::DoNotOptimize (list.GetCellUpdateCount ());
    }
    state.SetComplexityN (state.range (0));
    // Declared after list, drawer is destroyed first, so it is detached while both exist.
    list.Detach (drawer);
}

}  // namespace

BENCHMARK (BM_FillListBox)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);
BENCHMARK (BM_RedrawListBox)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);

BENCHMARK_MAIN ();
