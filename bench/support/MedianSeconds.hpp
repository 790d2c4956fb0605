#pragma once
// Timing for the benchmarks' own reports: the median of a few rounds, so that one slow round
// (another process, a page fault) does not move the figure.
#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchSupport {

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

}  // namespace BenchSupport
