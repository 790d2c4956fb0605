#pragma once
// What the workloads of bench_evaluate share: a deterministic random source, timing by
// median of rounds, and the count of operator new calls.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace EvaluateBench {

// Calls of operator new so far in the program (the benchmark replaces it to count).
std::uint64_t AllocationCount ();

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

// Seconds one call of fn takes, the median of the rounds.
template <typename Fn>
double MedianSeconds (int rounds, Fn&& fn)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now ();
        fn ();
        times.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ());
    }
    std::sort (times.begin (), times.end ());
    return times[times.size () / 2];
}

// The text-heavy workload: prints its figures; false when the engine and its loop disagree.
bool ReportTextWorkload (int elementCount, int rounds);

}  // namespace EvaluateBench
