// Filling a container of named criteria sets and deleting every set again, first to last
// and last to first, with an observer attached. Both must grow linearly with the number of
// sets.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CriterionExpression.hpp"
#include "engine/NamedExpression.hpp"

namespace {

using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

// Counts deletion notifications, so the benchmark can check that the observer was told of as many
// deletions as there were sets.
struct CountingObserver : FindAndSelect::NamedExpressionContainerObserver {
    void ExpressionDeleted (const NamedExpression&, const Tavi::GenericAny&) override { ++deleted; }
    long deleted = 0;
};

// Each iteration fills a fresh container with the clock paused and then times n deletions; with n
// = 1000 the first index deleted is 0 from the front and 999 from the back.
void DeleteEverySet (benchmark::State& state, bool fromTheFront)
{
    const auto n = std::size_t (state.range (0));
    for (auto _ : state) {
        state.PauseTiming ();
        CountingObserver observer;
        NamedExpressionContainer container;
        container.Attach (observer);
        std::vector<Tavi::Id> ids;
        // Delete takes an id, so the ids are kept in insertion order; that order is what makes
        // front and back meaningful.
        ids.reserve (n);
        for (std::size_t i = 0; i < n; ++i) {
            auto expression = Tavi::NewRef<NamedExpression> ("Set " + std::to_string (i), Tavi::NewOwner<MirelEF::CriterionExpression> ());
            container.Add (expression);
            ids.push_back (expression->GetId ());
        }
        state.ResumeTiming ();
        for (std::size_t i = 0; i < n; ++i)
            container.Delete (ids[fromTheFront ? i : n - 1 - i]);
        if (!container.IsEmpty () || observer.deleted != long (n)) {
            state.SkipWithError ("sets left behind");
            break;
        }
        container.Detach (observer);
    }
    // The oN fit needs the size of each run; without it there is nothing to fit the times against.
    state.SetComplexityN (state.range (0));
}

void DeleteFromTheFront (benchmark::State& state) { DeleteEverySet (state, true); }
void DeleteFromTheBack (benchmark::State& state) { DeleteEverySet (state, false); }

// From 1000 to 40000 sets, linear work takes 40 times as long and quadratic work 1600 times.
BENCHMARK (DeleteFromTheFront)->Arg (1000)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (DeleteFromTheBack)->Arg (1000)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

}  // namespace

BENCHMARK_MAIN ();
