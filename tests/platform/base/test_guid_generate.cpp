/*
 * Has eight threads draw 20000 Guids each and checks the 160000 results together: no text repeats,
 * the version and variant digits are right, and the other bits vary. Bits unfolds a Guid into 128
 * positions, and the test collects which positions were ever one and which were ever zero.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <thread>
#include <vector>

#include "base/Guid.hpp"

using namespace Tavi;

namespace {

// Position 0 is the highest bit of GetData1, so positions follow the order of the written digits.
// The version fills 48 to 51, the top four bits of GetData3, and the variant 64 and 65.
std::bitset<128> Bits (const Guid& g)
{
    std::bitset<128> bits;
    const auto put = [&] (int at, UInt64 value, int width) {
        for (int i = 0; i < width; ++i)
            bits[std::size_t (at + i)] = ((value >> (width - 1 - i)) & 1) != 0;
    };
    put (0, g.GetData1 (), 32);
    put (32, g.GetData2 (), 16);
    put (48, g.GetData3 (), 16);
    for (int i = 0; i < 8; ++i)
        put (64 + 8 * i, g.GetData4 ()[std::size_t (i)], 8);
    return bits;
}

}  // namespace

TEST (GuidGenerate, ManyThreadsDrawNoRepeatsWithVersion4LayoutAnd122RandomBits)
{
    constexpr int threadCount = 8;
    constexpr int perThread = 20000;
    std::vector<std::vector<Guid>> drawn (threadCount);
    std::vector<std::thread> threads;
    // Each thread appends to its own inner vector, and the outer one already has its full size, so
    // no lock is needed.
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&drawn, t] {
            for (int i = 0; i < perThread; ++i)
                drawn[std::size_t (t)].push_back (Guid::Generate ());
        });
    for (std::thread& thread : threads)
        thread.join ();

    std::set<std::string> seen;
    std::bitset<128> everOne, everZero;
    for (const auto& list : drawn)
        for (const Guid& g : list) {
            const std::string text = g.ToString ();
            EXPECT_TRUE (seen.insert (text).second) << "repeated " << text;
            ASSERT_EQ (text[15], '4') << text;                        // version 4
            ASSERT_NE (std::string ("89AB").find (text[20]), std::string::npos) << text;   // variant 10xx
            const std::bitset<128> bits = Bits (g);
            everOne |= bits;
            everZero |= ~bits;
        }
    // Every bit outside the six fixed ones takes both values.
    const std::set<int> fixed { 48, 49, 50, 51, 64, 65 };
    int random = 0;
    for (int i = 0; i < 128; ++i) {
        if (fixed.count (i) != 0) {
            // A fixed bit shows one value in all draws, so exactly one of its two flags is set.
            EXPECT_NE (everOne[std::size_t (i)], everZero[std::size_t (i)]) << "bit " << i;
            continue;
        }
        EXPECT_TRUE (everOne[std::size_t (i)] && everZero[std::size_t (i)]) << "bit " << i;
        ++random;
    }
    EXPECT_EQ (random, 122);
}
