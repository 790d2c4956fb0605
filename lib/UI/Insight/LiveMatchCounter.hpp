#pragma once
// Live match counts of a criteria list: after every edit, how many of the host's elements
// the whole expression admits and how many each composite admits on its own.
//
// The counting runs on the user-interface thread in slices, one per idle round of the
// toolkit's event loop, so the user can go on editing while a large project is counted.
// After any event of the list or its controls, the next idle round compares the list with
// the state being counted (a fingerprint of its rows, so edits whose rows send no
// notification are seen too); a changed list cancels the count under way and starts a new
// one. Counts are reported only when a count of the list
// as it still is has finished: a count of an older state is never reported.
//
// The environment gives the elements (GetElementsToCount); they are asked for once and
// kept until ElementsChanged. The fields the counts read are kept in columns from one count
// to the next (edits of the list rarely change what the elements hold), and read again
// where an element changed since.
#include <chrono>
#include <memory>
#include <vector>

#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/Insight/ListChangeWatcher.hpp"

namespace MirelEF {
class ColumnCache;
}

namespace CriteriaSetEditor {

class CriteriaList;
struct ElementsToCount;

struct MatchCounts {
    // Counts are numbered from 1 in the order they were started, cancelled ones included.
    Tavi::UInt64 countNumber = 0;
    Tavi::USize elementCount = 0;
    // The whole expression; none when the list builds no expression (a composite without
    // rows, a row without a criterion).
    Tavi::Optional<Tavi::USize> total;
    // Every composite on its own, in list order, those left out of the expression
    // included; none for a composite that builds no criterion.
    Tavi::Array<Tavi::Optional<Tavi::USize>> composites;

    bool operator== (const MatchCounts&) const = default;
};

// Which of the counted elements the whole expression admits, for a host that shows them
// (a plan with the matching elements highlighted): it always agrees with the count.
struct ElementMatches {
    std::shared_ptr<const ElementsToCount> elements;
    // One per element, in the order of elements->elements; empty when the list builds no
    // expression.
    std::vector<bool> matched;
};

class LiveMatchCountObserver {
public:
    virtual ~LiveMatchCountObserver ();
    // The counts of the list as it is now.
    virtual void MatchCountsReady (const MatchCounts& /*counts*/) {}
};

class LiveMatchCounter : public CriteriaListObserver {
public:
    struct Options {
        // Elements evaluated in one idle slice at most. 65 536 by default.
        Tavi::USize elementsPerSlice = 65536;
        // A slice also ends when it has taken this long; zero leaves only the element
        // limit, which makes slices deterministic. 4 ms by default.
        std::chrono::microseconds sliceTime { 4000 };
    };

    // The counter must go before the list.
    explicit LiveMatchCounter (CriteriaList& list);
    LiveMatchCounter (CriteriaList& list, Options options);
    ~LiveMatchCounter () override;
    LiveMatchCounter (const LiveMatchCounter&) = delete;
    LiveMatchCounter& operator= (const LiveMatchCounter&) = delete;

    // The host's elements or the project behind them changed: they are asked for again and
    // counted again.
    void ElementsChanged ();
    // Finishes the count of the list as it is now at once and reports it (for hosts that
    // have no idle time, such as a command line).
    void CountNow ();

    bool IsCounting () const { return job != nullptr; }
    // The counts of the list as it is now; null while they are being counted.
    const MatchCounts* GetCounts () const { return current ? &*current : nullptr; }
    // The elements behind those counts and which of them match; null exactly when
    // GetCounts is null.
    const ElementMatches* GetMatches () const { return current ? reportedMatches.get () : nullptr; }
    // How many counts were started and how many of them a newer edit cancelled.
    Tavi::UInt64 GetStartedCount () const { return nextCountNumber - 1; }
    // Blocks of element fields the counts so far read into columns (see MirelEF::ColumnCache):
    // a count that finds the columns it needs kept from the counts before reads none.
    Tavi::USize GetReadColumnBlockCount () const { return readColumnBlocks; }
    Tavi::UInt64 GetCancelledCount () const { return cancelledCount; }

    void Attach (LiveMatchCountObserver& observer) { observers.Attach (observer); }
    void Detach (LiveMatchCountObserver& observer) { observers.Detach (observer); }

    // CriteriaListObserver: the counts shown so far no longer hold.
    void ListContentChanged () override;
    void ActGroupChanged (GroupCriteriaListItem& group) override;

private:
    struct Job;

    bool IdleRound ();
    // Starts a new count when the list differs from the one counted (or last reported).
    void FollowList ();
    void StartCount (std::vector<Tavi::UInt8> fingerprint);
    // True when the job has finished.
    bool RunSlice (Job& work, bool unlimited);
    void Finish ();
    const ElementsToCount& Elements ();

    CriteriaList& list;
    Options options;
    ListChangeWatcher watcher;
    Tavi::UInt64 idleTask = 0;
    std::shared_ptr<const ElementsToCount> elements;
    std::unique_ptr<Job> job;
    // Kept over counts.
    std::unique_ptr<MirelEF::ColumnCache> columns;
    Tavi::USize readColumnBlocks = 0;
    Tavi::Optional<MatchCounts> current;
    // The counts last reported; they belong to countedFingerprint while no count runs.
    Tavi::Optional<MatchCounts> lastReported;
    // The matches of lastReported.
    std::shared_ptr<const ElementMatches> reportedMatches;
    // The list state the counts (current or under way) belong to.
    std::vector<Tavi::UInt8> countedFingerprint;
    bool counted = false;
    Tavi::UInt64 nextCountNumber = 1;
    Tavi::UInt64 cancelledCount = 0;
    Tavi::EventSource<LiveMatchCountObserver> observers;
};

}  // namespace CriteriaSetEditor
