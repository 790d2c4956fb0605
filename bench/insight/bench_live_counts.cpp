// Live match counts over a large project while the user keeps editing: the longest time
// the event loop is blocked (one user event or one idle round, counting slices included),
// against the time one count of the whole project takes at once, as a host without slices
// would block. The final counts are checked against a plain prepared evaluation.
//
//     bench_live_counts [--elements N]      (1 000 000 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "AttributeUIRegistry.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Insight/ElementsToCount.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PreparedExpression.hpp"
#include "model/ElemClasses.hpp"
#include "project/Project.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace {

using namespace CriteriaSetEditor;
using Clock = std::chrono::steady_clock;

// The module and item number tie the resource registered in main to the panel and the list built
// on it, so both places must use the same values.
constexpr DG::ResModule PanelModule = 9218;
constexpr short ListBoxItem = 5;

// Converts through a floating-point duration, so fractions of a millisecond survive; a cast to
// whole milliseconds would turn short idle rounds into 0.
double Milliseconds (Clock::duration d)
{
    return std::chrono::duration<double, std::milli> (d).count ();
}

// Walls, slabs, columns and doors; every third with cut fill pen 91, others 1 or none.
Tavi::Ref<PRJ::Project> MakeProject (int count)
{
    auto project = Tavi::NewRef<PRJ::Project> ();
    PRJ::ElemSet& set = *project->AddElemSet (PRJ::ElemSetKind::FloorPlan, "Plan");
    const Tavi::Guid classes[] = { MirelElem::Wall::GetClassInfo ().GetClassGuid (), MirelElem::Slab::GetClassInfo ().GetClassGuid (),
                                   MirelElem::Column::GetClassInfo ().GetClassGuid (), MirelElem::Door::GetClassInfo ().GetClassGuid () };
    // The fixed start value gives the same project on each run with the same count, so timings of
    // different runs compare like with like.
    std::uint64_t state = 18;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^64, which this generator relies on. The class and pen
        // are taken from bits 33 and 40 upwards because the low bits of such a generator repeat
        // after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The loop index is the first field of the guid, which keeps the ids distinct within the
        // project.
        auto elem = Tavi::NewRef<EDB::GeneralElem> (Tavi::Id (Tavi::Guid (Tavi::UInt32 (i), 0x18, 0, { 0, 0, 0, 0, 0, 0, 0, 1 })),
                                                    MirelElem::ElemType (classes[(state >> 33) % 4]));
        // Three outcomes: 0 sets pen 91, 1 sets pen 1, and 2 leaves the cut fill pen unset, so the
        // criteria also meet elements without a value.
        const int pen = int ((state >> 40) % 3);
        if (pen < 2)
            elem->SetPen (EDB::PenKind::CutFill, pen == 0 ? 91 : 1);
        project->AddElem (set, elem);
    }
    return project;
}

// Collects the length of each loop turn. The longest is tracked as samples arrive and so does not
// depend on the order of the samples, which Median changes.
struct Timing {
    double longest = 0.0;
    std::vector<double> all;
    void Add (double ms)
    {
        longest = std::max (longest, ms);
        all.push_back (ms);
    }
    // Sorts the samples in place and takes the one at half the size: the upper of the two middle
    // values for an even number (index 2 of 4), and 0 when there are none.
    double Median ()
    {
        std::sort (all.begin (), all.end ());
        return all.empty () ? 0.0 : all[all.size () / 2];
    }
};

// Counts how often the live counter reports, for the summary printed at the end; the counts
// themselves are read from the counter.
class Reports : public LiveMatchCountObserver {
public:
    void MatchCountsReady (const MatchCounts&) override { ++count; }
    int count = 0;
};

}  // namespace

int main (int argc, char** argv)
{
    int elements = 1000000;
    // Stopping one short of argc guarantees a value after the option. The last occurrence wins,
    // and text that atoi reads as 0 becomes 1 element.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--elements") == 0)
            elements = std::max (1, std::atoi (argv[i + 1]));
    MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleLoad);
    MirelEF::InitializeAttributeRegistry ();
    // SearchUI below looks this entry up by its guid, so it must be registered before the rows are
    // added. MakeProject gives no element pen 3, the last of the three values.
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterAttributeUI (
        MirelEF::CutFillPenGuid,
        Tavi::NewOwner<ListSelectCriteriaListItem> ("Cut Fill Pen", ListSelectCriteriaListItem::SubType (0),
                                                    Tavi::Array<Tavi::UniString> { "Grey fill", "Thin black", "Contours" },
                                                    Tavi::Array<unsigned> { 91, 1, 3 }),
        MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4000000-0000-0000-0000-0000000018B1}")));
    DG::PanelResource resource;
    resource.title = "Find and Select";
    resource.width = 700;
    resource.height = 500;
    resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 690, 490), "" });
    // Registered before the panel is constructed from the same module and resource number.
    DG::RegisterPanelResource (PanelModule, 1, resource);

    const Clock::time_point built = Clock::now ();
    const Tavi::Ref<PRJ::Project> project = MakeProject (elements);
    std::printf ("project of %d elements built in %.0f ms\n", elements, Milliseconds (Clock::now () - built));

    int failures = 0;
    {
        // The environment, panel, list and counters live in this inner scope, so they are
        // destroyed before the module is unloaded.
        SampleHost::SampleEnvironment environment (project);
        DG::Panel panel (PanelModule, 1);
        DG::Testing::Driver driver;
        CriteriaList list (panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        list.InitListBox ();
        // Each row gets its own clone of the registered item, so editing the second row leaves the
        // first and the registry entry alone. Two rows also give the and/or popup something to
        // join.
        list.AddNewCriterion (MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (MirelEF::CutFillPenGuid)->Clone ());
        list.AddNewCriterion (MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (MirelEF::CutFillPenGuid)->Clone ());

        // The baseline: one count of the whole project at once, as without slices.
        const Clock::time_point gathered = Clock::now ();
        // Besides being timed, these elements and settings are reused at the end for the plain
        // evaluation that checks the live counts.
        ElementsToCount all;
        environment.GetElementsToCount (all, MirelEF::CriteriaEnvironmentType1);
        const double gatherMs = Milliseconds (Clock::now () - gathered);
        double blockingMs = 0.0;
        {
            // A separate counter in its own scope, gone before the live counter is created, so the
            // two never work on the list at the same time.
            LiveMatchCounter once (list);
            const Clock::time_point start = Clock::now ();
            once.CountNow ();
            blockingMs = Milliseconds (Clock::now () - start);
        }

        LiveMatchCounter counter (list);
        Reports reports;
        counter.Attach (reports);
        Timing timing;
        // Runs one user event or one idle round and records how long it held the loop; whatever
        // the turn triggers synchronously is included.
        const auto timed = [&timing] (const std::function<void ()>& turn) {
            const Clock::time_point start = Clock::now ();
            turn ();
            timing.Add (Milliseconds (Clock::now () - start));
        };
        // The first idle round asks the environment for the elements.
        timed ([&] { driver.Idle (); });
        // The first round is reported on its own, and the reset after it keeps gathering the
        // elements out of the figures for editing.
        const double firstRoundMs = timing.longest;
        timing = Timing ();

        // The user edits every few idle rounds: the value of the second pen row, then its
        // and/or; most counts are cancelled by the next edit.
        constexpr int Edits = 40;
        // An edit takes five timed turns: select the row, change it, and three idle rounds. The 40
        // edits thus make 200 turns before the settling rounds are added.
        for (int edit = 0; edit < Edits; ++edit) {
            timed ([&] { driver.SelectListBoxLine (list.GetListItem (), 2); });
            // Edits 3, 7, 11 and so on up to 39 switch and/or; the other 30 change the pen value.
            if (edit % 4 == 3) {
                DG::PopupControl& andOr = *list.GetOnTabItems ().andOrPopup;
                // Chooses the entry that is not selected at the moment, so the edit is a real
                // change.
                timed ([&] { driver.ChoosePopupItem (andOr, andOr.GetSelectedItem () == 1 ? 2 : 1); });
            } else {
                DG::PopupControl& value = *list.GetOnTabItems ().textPopup;
                // Entries run 1, 2, 3 with the edit number. Skipping the and/or edits moves the
                // remainder by two (edit 2 picks 3, edit 4 picks 2), so successive value edits
                // never pick the same entry.
                timed ([&] { driver.ChoosePopupItem (value, Tavi::Int16 (1 + (edit % 3))); });
            }
            for (int round = 0; round < 3; ++round)
                timed ([&] { driver.Idle (); });
        }
        const Clock::time_point lastEdit = Clock::now ();
        int rounds = 0;
        // Waits for a finished count, not just an idle counter: the counts must exist as well.
        // These rounds are timed too and enter the longest and median figures.
        while (counter.IsCounting () || counter.GetCounts () == nullptr) {
            timed ([&] { driver.Idle (); });
            ++rounds;
        }
        const double settleMs = Milliseconds (Clock::now () - lastEdit);

        // The counts reported are those of a plain prepared evaluation of the list.
        const Tavi::Owner<MirelEF::CriterionExpression> expression = list.CreateCriterionExpression ();
        const MirelEF::PreparedExpression prepared (*expression, *all.settings);
        Tavi::USize plain = 0;
        for (const Tavi::ConstRef<EDB::GeneralElem>& elem : all.elements)
            plain += prepared.Evaluate (*elem) ? 1 : 0;
        // A missing total is a failure too, and is printed as 0.
        if (!counter.GetCounts ()->total || *counter.GetCounts ()->total != plain) {
            std::printf ("FAIL: the live count %zu differs from the plain count %zu\n", counter.GetCounts ()->total.value_or (0), plain);
            ++failures;
        }
        // Checks each row by itself against the composite count at the same index. Comparing
        // optionals keeps a missing count from being mistaken for a count of 0.
        for (Tavi::USize i = 0; i < list.GetGroup ().GetItemsCount (); ++i) {
            const Tavi::Owner<MirelEF::ICriterion> criterion (list.GetGroup ().EnumerateItems ()[i]->CreateCriterion ());
            const MirelEF::PreparedExpression part (*criterion, *all.settings);
            Tavi::USize count = 0;
            for (const Tavi::ConstRef<EDB::GeneralElem>& elem : all.elements)
                count += part.Evaluate (*elem) ? 1 : 0;
            if (counter.GetCounts ()->composites[i] != Tavi::Optional<Tavi::USize> (count)) {
                std::printf ("FAIL: composite %zu counted %zu, plainly %zu\n", i, counter.GetCounts ()->composites[i].value_or (0), count);
                ++failures;
            }
        }

        std::printf ("elements gathered from the environment: %.1f ms (first idle round %.1f ms)\n", gatherMs, firstRoundMs);
        std::printf ("one count of the whole list at once:    %.1f ms (what a host without slices blocks for)\n", blockingMs);
        // Median sorts the samples while the arguments are evaluated, in no fixed order; the size
        // and the longest value are unaffected by that.
        std::printf ("while editing (%d edits, %zu loop turns): longest blocked interval %.2f ms, median %.2f ms\n", Edits,
                     timing.all.size (), timing.longest, timing.Median ());
        // The lower bound keeps the division defined if the longest turn measures as 0.
        std::printf ("ratio blocking count / longest blocked interval: %.1f\n", blockingMs / std::max (timing.longest, 1e-6));
        std::printf ("counts started %llu, cancelled by a newer edit %llu, reported %d; last count settled %.1f ms (%d idle rounds) after the last edit\n",
                     (unsigned long long) counter.GetStartedCount (), (unsigned long long) counter.GetCancelledCount (), reports.count, settleMs,
                     rounds);
        std::printf ("whole expression admits %zu of %zu elements\n", plain, all.elements.size ());
        // Only a note: a slow turn does not change the exit status, which depends on the counts
        // being right.
        if (timing.longest > 16.7)
            std::printf ("NOTE: a loop turn took longer than a 60 Hz frame (16.7 ms)\n");
        // The observer is declared after the counter and so destroyed before it; detaching first
        // ends the counter's use of it.
        counter.Detach (reports);
    }
    MirelElemFilterUI::ModuleLoadHook (4718, MirelElemFilterUI::ModuleUnload);
    return failures == 0 ? 0 : 1;
}
