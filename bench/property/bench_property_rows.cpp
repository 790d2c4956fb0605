// Property rows of mixed kinds (lengths, angles, pens, enumerations, text styles, texts,
// layers, booleans) over the sample building: the preview texts of every row, the drawing of
// both value cells of every row, and building the list's criterion expression. Each must
// grow linearly with the number of rows; the log-log slope of time against rows from 1 000
// to 30 000 is printed at the end (1.0 is linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace {

using namespace CriteriaSetEditor;

// Panel module, resource id 1 and list box item number must agree between RegisterPanel, which
// registers them, and the panel and list members of Fixture, which look them up by the same
// values.
constexpr DG::ResModule PanelModule = 9210;
constexpr short ListBoxItem = 5;
// Sets how many rows a composite gets, not an exact count of composites: 1 000 rows give 1000 /
// 300 = 3 per composite and so 334 composites, the last with one row; 30 000 rows give 100 per
// composite and 300 composites. More rows therefore mean longer composites, while their number
// stays near 300.
constexpr int Composites = 300;

// Searches the project's own definitions in order and takes the first with this name. A name that
// is not found gives an empty Guid rather than an error.
Tavi::Guid CustomProperty (const PRJ::Project& project, const char* name)
{
    for (const auto& definition : project.GetPropertyDefinitions ().GetDefinitions ())
        if (definition->GetName () == name)
            return definition->GetGuid ();
    return {};
}

// Builds the whole list for one benchmark call. The members are initialised in the order they are
// declared, before the constructor's body runs, so the body can already use the project, the
// environment and the list. Benchmarks create the fixture before they start their clock, which
// keeps this setup out of the figures.
struct Fixture {
    explicit Fixture (int rows)
    {
        const PRJ::Project& building = *project;
        struct Kind {
            Tavi::Guid property;
            Tavi::Owner<Tavi::DynamicValue> value;
        };
        // The order here decides which row gets which kind: the conditions are stored in the same
        // order and dealt out in turn to the rows.
        Kind kinds[] = {
            { Property::GeometryLengthPropertyId, Tavi::NewOwner<Tavi::NumValue> (4.0) },
            { Property::GeometryAnglePropertyId, Tavi::NewOwner<Tavi::NumValue> (1.5707963267948966) },
            { Property::FloorPlanContourPenPropertyId, Tavi::NewOwner<Tavi::IntValue> (3) },
            { CustomProperty (building, "Renovation Status"), Tavi::NewOwner<Tavi::StringValue> ("New") },
            { Property::FloorPlanTextStylesPropertyId, Tavi::NewOwner<Tavi::IntValue> (3) },
            { CustomProperty (building, "Fire Rating"), Tavi::NewOwner<Tavi::StringValue> ("REI 90") },
            { Property::IdAndCategoriesLayerPropertyId, Tavi::NewOwner<Tavi::AttributeIndexValue> (Tavi::CreateAttributeIndex (2)) },
            { CustomProperty (building, "Load-Bearing"), Tavi::NewOwner<Tavi::BoolValue> (true) },
        };
        const Property::PropertyQuery query = building.GetPropertyQuery ();
        Tavi::Array<Tavi::Owner<MirelEF::PropertyCondition>> conditions;
        for (const Kind& kind : kinds) {
            const auto definition = query.GetDefinition (kind.property);
            conditions.Push (definition != nullptr ? MirelEF::PropertyConditionFactory::Create (*definition, MirelEF::Equal, *kind.value)
                                                   : nullptr);
            if (conditions.back () == nullptr)
                conditions.back () = MirelEF::PropertyConditionFactory::CreateDefaultWithPropertyValue (*definition, kind.value->Clone ());
        }
        GroupCriteriaListItem& group = list.GetGroup ();
        // At least one row per composite, since with fewer than 300 rows the division gives 0, the
        // inner loop would add nothing and the outer loop would never end.
        const int perComposite = std::max (rows / Composites, 1);
        // No step here: the inner loop advances made, and its second test stops a last composite
        // that is only partly filled at exactly the requested number of rows.
        for (int made = 0; made < rows;) {
            auto* composite = new CompositeCriteriaItem (group);
            for (int r = 0; r < perComposite && made < rows; ++r, ++made) {
                // Cycles through the eight kinds by the running row number, not by the position in
                // the composite: row 10 takes index 10 % 8 = 2, the pen. The mix thus stays even
                // whatever the length of a composite.
                const MirelEF::PropertyCondition& condition = *conditions[Tavi::USize (made) % conditions.size ()];
                PropertyCriteriaListItem* row =
                    CreatePropertyCriteriaListItem (environment, condition, MirelEF::CriteriaEnvironmentType1, list.GetOnTabItems ());
                // And, Or, Or, repeated from the start of each composite, so the expression mixes
                // both operators. With 3 rows per composite each full one holds the pattern once.
                row->SetLogicalOperator (r % 3 == 0 ? SingleCriteriaItem::And : SingleCriteriaItem::Or);
                composite->AddItem (row);
                row->RefreshPropertyUI (group.GetSelectedToolsSet ());
                // A flat list of plain pointers in order of creation, so that the benchmarks can
                // visit the rows without walking the composites. The fixture itself deletes none
                // of them.
                this->rows.Push (row);
            }
            // Every row goes into the expression, whatever the element types allow.
            composite->SetStatus (EnabledOnUI);
        }
    }

    // Returns a value only so that it can initialise a member. It runs again for every fixture and
    // registers the same resource under the same ids.
    static bool RegisterPanel ()
    {
        DG::PanelResource r;
        r.title = "Criteria";
        r.width = 800;
        r.height = 600;
        r.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 790, 590), "" });
        DG::RegisterPanelResource (PanelModule, 1, r);
        return true;
    }

    // Must stay above panel: the resource has to be registered before the panel is constructed
    // from it. Likewise project comes before environment, and panel and environment before list,
    // as each is passed to the next.
    const bool registered = RegisterPanel ();
    Tavi::Ref<PRJ::Project> project { SampleHost::BuildSampleBuilding () };
    SampleHost::SampleEnvironment environment { project };
    DG::Panel panel { PanelModule, 1 };
    CriteriaList list { panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1 };
    Tavi::Array<PropertyCriteriaListItem*> rows;
};

// Nanoseconds per iteration of each run, by benchmark name and row count.
std::map<std::string, std::map<long, double>> timings;

// The library may call a benchmark several times with the same row count while it looks for a
// suitable number of iterations. Each call overwrites the entry, so the last one stands.
void Record (benchmark::State& state, const char* name, double nanoseconds)
{
    timings[name][long (state.range (0))] = nanoseconds;
}

// Times the loop with its own clock beside the library's, because main needs the time per
// iteration afterwards to work out the slope.
void PreviewTexts (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)));
    Tavi::USize characters = 0;
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state)
        for (const PropertyCriteriaListItem* row : fixture.rows) {
            // A row without a preview text counts as length 0. The sum exists to make use of each
            // text, so that the calls cannot be optimised away.
            characters += row->GetPreviewText1 ().value_or (Tavi::UniString ()).GetLength ();
            characters += row->GetPreviewText2 ().value_or (Tavi::UniString ()).GetLength ();
        }
    benchmark::DoNotOptimize (characters);
    Record (state, "PreviewTexts",
            double (std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now () - start).count ())
                / double (state.iterations ()));
    state.SetComplexityN (state.range (0));
    // The library multiplies this by the iterations and divides by the time: 1 000 rows at 2 ms
    // per iteration show as 500 000 rows per second.
    state.counters["rows_per_second"] = benchmark::Counter (double (state.range (0)), benchmark::Counter::kIsIterationInvariantRate);
}

void CellDrawing (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)));
    DG::SingleSelListBox& listBox = fixture.list.GetListItem ();
    // One item is enough: every row draws as if it were list item 1, which the update event below
    // names.
    listBox.AppendItem ();
    Tavi::USize commands = 0;
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state)
        for (PropertyCriteriaListItem* row : fixture.rows)
            for (const Tavi::Int16 column : { ValueColumn1, ValueColumn2 }) {
                // A fresh record for each cell, so the commands of one cell do not pile up on
                // those of the next. Creating and dropping it is part of the measured time.
                DG::DrawingRecord record;
                row->UpdatePreviewTab (DG::ListBoxTabItemUpdateEvent (listBox, 1, column, 120, 20, record));
                commands += record.commands.size ();
            }
    benchmark::DoNotOptimize (commands);
    Record (state, "CellDrawing",
            double (std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now () - start).count ())
                / double (state.iterations ()));
    state.SetComplexityN (state.range (0));
    // Two value columns per row, hence twice the rows: 1 000 rows are 2 000 cells.
    state.counters["cells_per_second"] = benchmark::Counter (2.0 * double (state.range (0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BuildExpression (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)));
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state) {
        // Dropped at the end of each iteration, so the time covers both building the expression
        // and tearing it down.
        Tavi::Owner<MirelEF::CriterionExpression> expression = fixture.list.CreateCriterionExpression ();
        if (expression == nullptr) {
            // Reporting the error does not leave the loop by itself, hence the break.
            state.SkipWithError ("no expression");
            break;
        }
        benchmark::DoNotOptimize (expression.get ());
    }
    Record (state, "BuildExpression",
            double (std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now () - start).count ())
                / double (state.iterations ()));
    state.SetComplexityN (state.range (0));
}

// The hand-written loop over the same rows: one property criterion per row into a flat
// array, without composites. What the list's expression costs beyond this is its structure.
void BuildCriteriaByHand (benchmark::State& state)
{
    Fixture fixture (int (state.range (0)));
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state) {
        // Declared inside the loop so that its teardown is timed too, as it is for the expression
        // in BuildExpression; otherwise the ratio of the two would not compare like with like.
        std::vector<std::unique_ptr<MirelEF::PropertyCriterion>> criteria;
        // Reserving keeps the vector from growing step by step, which leaves one allocation for
        // the array beside those of the criteria.
        criteria.reserve (fixture.rows.size ());
        for (const PropertyCriteriaListItem* row : fixture.rows)
            criteria.push_back (std::make_unique<MirelEF::PropertyCriterion> (row->GetCondition ()));
        benchmark::DoNotOptimize (criteria.data ());
    }
    Record (state, "BuildCriteriaByHand",
            double (std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now () - start).count ())
                / double (state.iterations ()));
    state.SetComplexityN (state.range (0));
}

// The sizes grow by about three each time, which spaces them nearly evenly on a log scale.
BENCHMARK (PreviewTexts)->Arg (1000)->Arg (3000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (CellDrawing)->Arg (1000)->Arg (3000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (BuildExpression)->Arg (1000)->Arg (3000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (BuildCriteriaByHand)->Arg (1000)->Arg (3000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

}  // namespace

int main (int argc, char** argv)
{
    // The module is loaded before any fixture exists and unloaded only after the last benchmark
    // has run and its results are printed.
    MirelElemFilterUI::ModuleLoadHook (4713, MirelElemFilterUI::ModuleLoad);
    benchmark::Initialize (&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is a mistyped or
    // unknown one.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    for (const auto& [name, bySize] : timings) {
        // A filter on the command line can leave a benchmark with a single size, for which the
        // slope would divide by log (1) = 0.
        if (bySize.size () < 2)
            continue;
        // The map is sorted by row count, so its first and last entries are the smallest and
        // largest sizes; those in between do not enter the slope.
        const auto& [smallRows, smallTime] = *bySize.begin ();
        const auto& [largeRows, largeTime] = *bySize.rbegin ();
        // From 1 000 to 30 000 rows the rows grow 30 times. A time that also grows 30 times gives
        // log 30 / log 30 = 1.0; one that grows 900 times gives 2.0, which is quadratic.
        const double slope = std::log (largeTime / smallTime) / std::log (double (largeRows) / double (smallRows));
        std::printf ("%s: log-log slope %.2f from %ld to %ld rows (%.3f ms to %.3f ms)\n", name.c_str (), slope, smallRows, largeRows,
                     smallTime / 1e6, largeTime / 1e6);
    }
    // Both benchmarks may have been filtered out, and only row counts that both ran are compared.
    // The time on top is the list's, so 1.50 means the list takes half as long again as the plain
    // loop.
    if (timings.count ("BuildExpression") != 0 && timings.count ("BuildCriteriaByHand") != 0)
        for (const auto& [rows, time] : timings["BuildExpression"])
            if (const auto byHand = timings["BuildCriteriaByHand"].find (rows); byHand != timings["BuildCriteriaByHand"].end ())
                std::printf ("BuildExpression / BuildCriteriaByHand at %ld rows: %.2f\n", rows, time / byHand->second);
    MirelElemFilterUI::ModuleLoadHook (4713, MirelElemFilterUI::ModuleUnload);
    return 0;
}
