/*
 * Drives the id map with random operations and compares it with std::map after every step, then
 * checks null ids, growth and duplicates directly. Both maps receive the same calls, so a
 * difference in a return value, in size or in a lookup points to the id map.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/IdMap.hpp"

using MirelEF::IdMap;
using Tavi::Id;

// Random additions, lookups and deletions against std::map. Ids drawn from a small pool
// collide in the table's slots often, which is where moving entries back on deletion can
// lose one or make it unreachable.
TEST (IdMap, AgreesWithAnOrderedMapThroughAdditionsAndDeletions)
{
    // The fixed seed repeats the same sequence of choices on each run.
    std::mt19937 random (7);
    for (const int poolSize : { 5, 40, 700 }) {
        std::vector<Id> pool;
        for (int i = 0; i < poolSize; ++i)
            pool.push_back (Id::Generate ());
        IdMap<int> map;
        std::map<Id, int> expected;
        for (int step = 0; step < 20000; ++step) {
            const Id& id = pool[random () % pool.size ()];
            switch (random () % 4) {
                case 0:
                case 1: {
                    // A second add of a present id must return false and keep the old value, as
                    // emplace does. Two of the four choices add, so the map tends to fill up.
                    const bool added = map.Add (id, step);
                    EXPECT_EQ (added, expected.emplace (id, step).second);
                    break;
                }
                case 2: EXPECT_EQ (map.Delete (id), expected.erase (id) == 1); break;
                case 3:
                    // Clearing happens in about one step of 256, often enough to test reuse of an
                    // emptied map.
                    if (random () % 64 == 0) {
                        map.Clear ();
                        expected.clear ();
                    }
                    break;
            }
            ASSERT_EQ (map.GetSize (), expected.size ()) << "pool " << poolSize << " step " << step;
            // Probes the whole pool, absent ids included, but only every 97th step to limit the
            // cost.
            if (step % 97 == 0)
                for (const Id& probe : pool) {
                    const auto it = expected.find (probe);
                    const int* found = map.Find (probe);
                    ASSERT_EQ (found != nullptr, it != expected.end ()) << "pool " << poolSize << " step " << step;
                    if (found != nullptr) {
                        EXPECT_EQ (*found, it->second);
                    }
                }
        }
    }
}

TEST (IdMap, RefusesTheNullIdAndKeepsValuesThroughGrowth)
{
    IdMap<int> map;
    EXPECT_FALSE (map.Add (Id (), 1));
    EXPECT_EQ (map.Find (Id ()), nullptr);
    EXPECT_FALSE (map.Delete (Id ()));
    std::vector<Id> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.push_back (Id::Generate ());
        ASSERT_TRUE (map.Add (ids.back (), i));
        // Reserves with 11 entries already present, so these must survive the move to a larger
        // table. The later additions then go past the reserved 600.
        if (i == 10)
            map.Reserve (600);
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NE (map.Find (ids[std::size_t (i)]), nullptr);
        EXPECT_EQ (*map.Find (ids[std::size_t (i)]), i);
    }
    // The refused add must leave the stored 3 alone and not overwrite it with 5.
    EXPECT_FALSE (map.Add (ids[3], 5));
    EXPECT_EQ (*map.Find (ids[3]), 3);
}
