/*
 * Counts how many elements a criteria list admits, a slice at a time from an idle task. An idle
 * round first asks the watcher whether anything happened; if so, the list's fingerprint decides
 * whether the count under way goes on or a new job replaces it. A slice then moves the job's
 * position forward, and once that reaches the last element the results go into the shared state
 * and to the observers. List events only withdraw the current counts, while a change of the
 * elements drops the job too. CountNow takes the same path without waiting for idle rounds.
 */
#include "UI/Insight/LiveMatchCounter.hpp"

#include <algorithm>

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/Insight/ElementsToCount.hpp"
#include "UI/Insight/ListSnapshot.hpp"
#include "engine/ColumnCache.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PreparedExpression.hpp"
#include "toolkit/EventLoop.hpp"

namespace CriteriaSetEditor {

namespace {

// Elements between two looks at the clock: one range evaluation each.
constexpr Tavi::USize ClockStride = 4096;
// Elements from which a range runs on the evaluation pool's threads.
constexpr Tavi::USize ThreadedElemCount = 32768;

}  // namespace

LiveMatchCountObserver::~LiveMatchCountObserver () = default;

// One count: the list's criteria as they were when it started, prepared for the elements.
struct LiveMatchCounter::Job {
    // Shared with the counter and the reported matches, so the elements behind a result live on
    // after ElementsChanged drops the counter's own pointer.
    std::shared_ptr<const ElementsToCount> elements;
    Tavi::Owner<MirelEF::CriterionExpression> expression;
    Tavi::Array<Tavi::Owner<MirelEF::ICriterion>> compositeCriteria;
    Tavi::Owner<MirelEF::PreparedExpression> total;
    Tavi::Array<Tavi::Owner<MirelEF::PreparedExpression>> composites;
    MatchCounts counts;
    Tavi::USize totalCount = 0;
    std::vector<Tavi::USize> compositeCounts;
    // The answer for each element (1 for a match).
    std::vector<Tavi::UInt8> matched;
    // Elements before this index are already in the counts and in matched; those from it on are
    // still to be evaluated.
    Tavi::USize next = 0;
};

LiveMatchCounter::LiveMatchCounter (CriteriaList& list) : LiveMatchCounter (list, Options {}) {}

LiveMatchCounter::LiveMatchCounter (CriteriaList& list, Options options)
    : list (list), options (options), watcher (list), columns (std::make_unique<MirelEF::ColumnCache> (MirelEF::ColumnCache::FillWhen::FirstUse))
{
    // With a limit of 0 a slice would end where it starts and the job would never finish.
    if (this->options.elementsPerSlice == 0)
        this->options.elementsPerSlice = 1;
    list.Attach (*this);
    idleTask = DG::EventLoop::Get ().AddIdleTask ([this] { return IdleRound (); });
}

LiveMatchCounter::~LiveMatchCounter ()
{
    // The task calls into this object, so it has to go before the members are destroyed.
    DG::EventLoop::Get ().RemoveIdleTask (idleTask);
    list.Detach (*this);
}

void LiveMatchCounter::ListContentChanged ()
{
    // The job is left alone: the next idle round may find the fingerprint unchanged, and then it
    // can go on.
    current.reset ();
}

void LiveMatchCounter::ActGroupChanged (GroupCriteriaListItem&)
{
    current.reset ();
}

void LiveMatchCounter::ElementsChanged ()
{
    elements.reset ();
    current.reset ();
    // Makes the next FollowList start a count even when the rows, and so the fingerprint, are the
    // same as before.
    counted = false;
    watcher.MarkChanged ();
    if (job != nullptr) {
        job.reset ();
        ++cancelledCount;
    }
}

const ElementsToCount& LiveMatchCounter::Elements ()
{
    if (elements == nullptr) {
        auto fresh = std::make_shared<ElementsToCount> ();
        list.GetEnvironment ().GetElementsToCount (*fresh, list.GetCriteriaEnvironmentType ());
        if (fresh->settings == nullptr)
            fresh->elements.clear ();
        // A null entry is no element: it is neither counted nor evaluated.
        std::erase (fresh->elements, nullptr);
        elements = std::move (fresh);
    }
    return *elements;
}

bool LiveMatchCounter::IdleRound ()
{
    // Looked at before the slice, so that a job for an outdated list is replaced instead of
    // finished and reported.
    if (watcher.TakeChanged ())
        FollowList ();
    if (job != nullptr && RunSlice (*job, false))
        Finish ();
    return true;
}

void LiveMatchCounter::FollowList ()
{
    std::vector<Tavi::UInt8> fingerprint = FingerprintList (list);
    if (counted && fingerprint == countedFingerprint) {
        // An edit that was undone before its count finished leaves the counts as they were.
        if (job == nullptr && !current && lastReported)
            current = lastReported;
        return;
    }
    if (job != nullptr)
        ++cancelledCount;
    StartCount (std::move (fingerprint));
}

void LiveMatchCounter::StartCount (std::vector<Tavi::UInt8> fingerprint)
{
    // An edit that sent no notification is found only by its fingerprint, so the old counts may
    // still be set here.
    current.reset ();
    countedFingerprint = std::move (fingerprint);
    counted = true;
    auto work = std::make_unique<Job> ();
    Elements ();
    work->elements = elements;
    work->counts.countNumber = nextCountNumber++;
    work->counts.elementCount = work->elements->elements.size ();
    // The columns of the last count stay when the elements are the same and unchanged.
    std::vector<const EDB::GeneralElem*> elems;
    elems.reserve (work->counts.elementCount);
    for (const Tavi::ConstRef<EDB::GeneralElem>& elem : work->elements->elements)
        elems.push_back (elem.Get ());
    columns->SetElements (elems.data (), elems.size ());
    work->expression = list.CreateCriterionExpression ();
    // A composite without a criterion keeps a null entry, so one index means the same composite in
    // the criteria, the prepared forms and the counts.
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ())
        work->compositeCriteria.push_back (Tavi::Owner<MirelEF::ICriterion> (composite->CreateCriterion ()));
    work->compositeCounts.assign (work->compositeCriteria.size (), 0);
    if (const MirelEF::IEvaluationSettings* settings = work->elements->settings.get ()) {
        if (work->expression != nullptr) {
            work->total = Tavi::NewOwner<MirelEF::PreparedExpression> (*work->expression, *settings);
            work->matched.assign (work->counts.elementCount, 0);
        }
        for (const Tavi::Owner<MirelEF::ICriterion>& criterion : work->compositeCriteria)
            work->composites.push_back (criterion != nullptr ? Tavi::NewOwner<MirelEF::PreparedExpression> (*criterion, *settings) : nullptr);
    } else {
        work->composites.resize (work->compositeCriteria.size ());
    }
    job = std::move (work);
}

bool LiveMatchCounter::RunSlice (Job& work, bool unlimited)
{
    const Tavi::USize count = work.counts.elementCount;
    // With 150000 elements, a limit of 65536 and no time limit, the slices end at 65536, 131072
    // and 150000.
    const Tavi::USize end = unlimited ? count : std::min (count, work.next + options.elementsPerSlice);
    const bool timed = !unlimited && options.sliceTime.count () > 0;
    const auto deadline = std::chrono::steady_clock::now () + options.sliceTime;
    const Tavi::USize compositeCount = work.composites.size ();
    while (work.next < end) {
        // A timed slice looks at the clock between pieces; an untimed one runs in one piece.
        const Tavi::USize pieceEnd = timed ? std::min (end, work.next + ClockStride) : end;
        const Tavi::USize n = pieceEnd - work.next;
        MirelEF::EvaluationRangeOptions range;
        // A timed piece has at most 4096 elements, below the 32768 needed for threads, so only
        // untimed and unlimited slices can get a threadCount of 0.
        range.threadCount = n >= ThreadedElemCount ? 0 : 1;
        const Tavi::USize filledBefore = columns->GetFilledBlockCount ();
        if (work.total != nullptr)
            work.totalCount += work.total->EvaluateRange (*columns, work.next, pieceEnd, work.matched.data () + work.next, range).matchCount;
        for (Tavi::USize i = 0; i < compositeCount; ++i)
            if (work.composites[i] != nullptr)
                work.compositeCounts[i] += work.composites[i]->EvaluateRange (*columns, work.next, pieceEnd, nullptr, range).matchCount;
        readColumnBlocks += columns->GetFilledBlockCount () - filledBefore;
        work.next = pieceEnd;
        // The clock is read after a piece, so a timed slice moves on by at least one piece however
        // short its time is.
        if (timed && std::chrono::steady_clock::now () >= deadline)
            break;
    }
    return work.next == count;
}

void LiveMatchCounter::Finish ()
{
    // The job leaves the member first and all results are stored before the observers are told, so
    // an observer sees IsCounting false and can already read GetCounts and GetMatches.
    std::unique_ptr<Job> done = std::move (job);
    MatchCounts counts = std::move (done->counts);
    if (done->total != nullptr)
        counts.total = done->totalCount;
    for (Tavi::USize i = 0; i < done->composites.size (); ++i)
        counts.composites.push_back (done->composites[i] != nullptr ? Tavi::Optional<Tavi::USize> (done->compositeCounts[i])
                                                                    : Tavi::Optional<Tavi::USize> ());
    current = counts;
    lastReported = counts;
    auto matches = std::make_shared<ElementMatches> ();
    matches->elements = done->elements;
    matches->matched.assign (done->matched.begin (), done->matched.end ());
    reportedMatches = std::move (matches);
    observers.NotifyAll ([&counts] (LiveMatchCountObserver& observer) { observer.MatchCountsReady (counts); });
}

void LiveMatchCounter::CountNow ()
{
    // The list is compared right here, so the mark is cleared to spare the next idle round the
    // same comparison.
    watcher.TakeChanged ();
    FollowList ();
    if (job == nullptr) {
        if (current)
            observers.NotifyAll ([this] (LiveMatchCountObserver& observer) { observer.MatchCountsReady (*current); });
        return;
    }
    RunSlice (*job, true);
    Finish ();
}

}  // namespace CriteriaSetEditor
