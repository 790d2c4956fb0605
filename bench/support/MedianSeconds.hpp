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

struct MedianPair {
    double first = 0.0;
    double second = 0.0;
    double Ratio () const { return first / second; }
};

// The medians of two calls timed in alternation, round by round, so that a change of load
// on a shared machine weighs on both alike; before each call, untimed, whatever both sides
// must start from.
template <typename First, typename Second, typename Before>
MedianPair MedianSecondsOfPair (int rounds, First&& first, Second&& second, Before&& before)
{
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        before ();
        auto start = std::chrono::steady_clock::now ();
        first ();
        a.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ());
        before ();
        start = std::chrono::steady_clock::now ();
        second ();
        b.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ());
    }
    std::sort (a.begin (), a.end ());
    std::sort (b.begin (), b.end ());
    return MedianPair { a[a.size () / 2], b[b.size () / 2] };
}

template <typename First, typename Second>
MedianPair MedianSecondsOfPair (int rounds, First&& first, Second&& second)
{
    return MedianSecondsOfPair (rounds, first, second, [] {});
}

}  // namespace BenchSupport
