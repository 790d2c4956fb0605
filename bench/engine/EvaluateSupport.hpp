#pragma once
// What the workloads of bench_evaluate share: a deterministic random source, timing by
// median of rounds, and the count of operator new calls.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/Criterion.hpp"

#include "support/CountingNew.hpp"
#include "support/MedianSeconds.hpp"

namespace EvaluateBench {

// Calls of operator new so far in the program (the benchmark replaces it to count).
using BenchSupport::AllocationCount;

// SplitMix64: the same numbers on every machine.
class Random {
public:
    explicit Random (std::uint64_t seed) : state (seed) {}
    std::uint64_t Next ()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1.
    int Below (int bound) { return int (Next () % std::uint64_t (bound)); }
    int Between (int lo, int hi) { return lo + Below (hi - lo + 1); }

private:
    std::uint64_t state;
};

using BenchSupport::MedianSeconds;

// The criteria as one list, in order (brace lists cannot hold move-only owners).
template <typename... T>
std::vector<Tavi::Owner<MirelEF::ICriterion>> List (T... criteria)
{
    std::vector<Tavi::Owner<MirelEF::ICriterion>> list;
    (list.push_back (Tavi::Owner<MirelEF::ICriterion> (std::move (criteria))), ...);
    return list;
}

// A group of the criteria, joined as the type says.
inline Tavi::Owner<MirelEF::CompositeCriterion> Group (MirelEF::CompositeCriterion::OperatorType type,
                                                       std::vector<Tavi::Owner<MirelEF::ICriterion>> criteria)
{
    auto composite = Tavi::NewOwner<MirelEF::CompositeCriterion> (type);
    for (Tavi::Owner<MirelEF::ICriterion>& c : criteria)
        composite->AddCriterion (std::move (c));
    return composite;
}

// The text-heavy workload: prints its figures; false when the engine and its loop disagree.
bool ReportTextWorkload (int elementCount, int rounds);

}  // namespace EvaluateBench
