// Live match counts over the sample building while the user edits through the driver.
#include "InsightFixture.hpp"

#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/Insight/ElementsToCount.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/EventLoop.hpp"

using namespace CriteriaSetEditor;

namespace InsightTests {

namespace {

// Every report is checked at once against the list as it is then: a stale count fails.
class CheckingObserver : public LiveMatchCountObserver {
public:
    explicit CheckingObserver (std::function<MatchCounts ()> expected) : expected (std::move (expected)) {}
    void MatchCountsReady (const MatchCounts& counts) override
    {
        const MatchCounts now = expected ();
        EXPECT_EQ (counts.total, now.total) << "count " << counts.countNumber;
        EXPECT_EQ (counts.composites, now.composites) << "count " << counts.countNumber;
        EXPECT_EQ (counts.elementCount, now.elementCount);
        reported.push_back (counts.countNumber);
    }
    std::function<MatchCounts ()> expected;
    Tavi::Array<Tavi::UInt64> reported;
};

class LiveMatchCounterTest : public InsightTest {
protected:
    // The counts by a plain evaluation of the expression and of every composite.
    MatchCounts PlainCounts () const
    {
        MatchCounts counts;
        counts.elementCount = environment.Get ().GetProjectRef ()->GetElemCount ();
        if (const Tavi::Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ())
            counts.total = PlainCount (*expression->GetCriterion ());
        for (const CompositeCriteriaItem* composite : list->GetGroup ().EnumerateItems ()) {
            const Tavi::Owner<MirelEF::ICriterion> criterion (composite->CreateCriterion ());
            counts.composites.push_back (criterion != nullptr ? Tavi::Optional<Tavi::USize> (PlainCount (*criterion)) : Tavi::Optional<Tavi::USize> ());
        }
        return counts;
    }
    // Idle rounds until the counter has nothing left to do; their number.
    int IdleUntilCounted (LiveMatchCounter& counter)
    {
        int rounds = 0;
        while (counter.IsCounting () || counter.GetCounts () == nullptr) {
            driver.Idle ();
            if (++rounds > 10000)
                ADD_FAILURE () << "the count does not finish";
            if (rounds > 10000)
                break;
        }
        return rounds;
    }
};

}  // namespace

TEST_F (LiveMatchCounterTest, CountsEqualAPlainEvaluationAfterEveryEditOfASession)
{
    Create ();
    LiveMatchCounter counter (List (), LiveMatchCounter::Options { 7, std::chrono::microseconds (0) });
    CheckingObserver observer ([this] { return PlainCounts (); });
    counter.Attach (observer);

    const std::vector<std::function<void ()>> session = {
        [&] { ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ()); },
        [&] { AddRow (PenRow); },                  // exterior walls have cut fill pen 91
        [&] { ChooseValue (2, 2); },               // pen 1: none
        [&] { ChooseOperator (2, 2); },            // is not 1: walls with a cut fill pen
        [&] { AddRow (CategoryRow); },             // nobody has a line category
        [&] { ChooseTool (1, MirelElem::Door::GetClassInfo ().GetClassGuid ()); },
        [&] { RemoveRow (3); },
        [&] { ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ()); },
        [&] { AddAnotherRow (PenRow); },           // a second pen row, or-joined
        [&] { FlipAndOr (2); },
    };
    Tavi::UInt64 reports = 0;
    for (std::size_t step = 0; step < session.size (); ++step) {
        session[step] ();
        IdleUntilCounted (counter);
        ASSERT_NE (counter.GetCounts (), nullptr) << "step " << step;
        EXPECT_EQ (*counter.GetCounts (), [&] { MatchCounts plain = PlainCounts (); plain.countNumber = counter.GetCounts ()->countNumber; return plain; } ())
            << "step " << step << "\n" << Rows ();
        EXPECT_GT (observer.reported.size (), reports) << "step " << step << " reported nothing";
        reports = observer.reported.size ();
        // Which elements match, as a plan shows them: element by element what the
        // expression says, as many as the count.
        const ElementMatches* matches = counter.GetMatches ();
        ASSERT_NE (matches, nullptr);
        const Tavi::Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ();
        ASSERT_EQ (matches->matched.size (), expression != nullptr ? matches->elements->elements.size () : 0u) << "step " << step;
        Tavi::USize matching = 0;
        for (Tavi::USize i = 0; i < matches->matched.size (); ++i) {
            EXPECT_EQ (matches->matched[i], expression->GetCriterion ()->Evaluate (MirelEF::ElemDataGetter (*matches->elements->elements[i]), Settings (), nullptr))
                << "step " << step << " element " << i;
            matching += matches->matched[i] ? 1 : 0;
        }
        EXPECT_EQ (Tavi::Optional<Tavi::USize> (matching), expression != nullptr ? counter.GetCounts ()->total : Tavi::Optional<Tavi::USize> (0));
    }
    // The session counted something real: walls, then walls with a cut fill pen.
    EXPECT_EQ (counter.GetCounts ()->composites.size (), 2u);
    EXPECT_GT (*counter.GetCounts ()->composites[0], 0u);
    counter.Detach (observer);
}

// The counter keeps what it read of the elements from one count to the next: a change of an
// element between counts must still reach the next count, whether the list changed too or
// not.
TEST_F (LiveMatchCounterTest, CountsFollowChangesOfTheElementsBetweenCounts)
{
    Create ();
    LiveMatchCounter counter (List (), LiveMatchCounter::Options { 5, std::chrono::microseconds (0) });
    CheckingObserver observer ([this] { return PlainCounts (); });
    counter.Attach (observer);
    const auto walls = [this] {
        std::vector<Tavi::Ref<EDB::GeneralElem>> found;
        for (const Tavi::Ref<EDB::GeneralElem>& elem : environment.GetProject ().GetElemSets ().front ()->GetElems ())
            if (elem->GetClassGuid () == MirelElem::Wall::GetClassInfo ().GetClassGuid ())
                found.push_back (elem);
        return found;
    };
    ASSERT_GE (walls ().size (), 2u);
    const std::vector<std::function<void ()>> session = {
        [&] { ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ()); },
        [&] { AddRow (PenRow); },
        [&] { ChooseValue (2, 3); },   // cut fill pen 3
        [&] { walls ()[0]->SetPen (EDB::PenKind::CutFill, 3); },
        [&] { walls ()[1]->SetPen (EDB::PenKind::CutFill, 3); },
        [&] { ChooseValue (2, 1); },
        [&] { walls ()[0]->SetElemType (MirelElem::Slab::GetClassInfo ().GetBaseElemType ()); },
        [&] {
            auto wall = Tavi::NewRef<EDB::GeneralElem> (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
            wall->SetPen (EDB::PenKind::CutFill, 91);
            ASSERT_EQ (environment.GetProject ().AddElem (*environment.GetProject ().GetElemSets ().front (), wall), Tavi::NoError);
        },
        [&] { ChooseOperator (2, 2); },
    };
    std::vector<Tavi::USize> totals;
    for (std::size_t step = 0; step < session.size (); ++step) {
        const Tavi::USize readBefore = counter.GetReadColumnBlockCount ();
        session[step] ();
        // The host says so after a change of its elements; a list edit needs no word.
        const bool listEdit = step == 1 || step == 2 || step == 5 || step == 8;
        if (!listEdit)
            counter.ElementsChanged ();
        IdleUntilCounted (counter);
        // A list edit over unchanged elements reads only fields no earlier count read.
        if (step == 2 || step == 5) {
            EXPECT_EQ (counter.GetReadColumnBlockCount (), readBefore) << "step " << step;
        }
        ASSERT_NE (counter.GetCounts (), nullptr) << "step " << step;
        const MatchCounts plain = PlainCounts ();
        EXPECT_EQ (counter.GetCounts ()->total, plain.total) << "step " << step << "\n" << Rows ();
        EXPECT_EQ (counter.GetCounts ()->composites, plain.composites) << "step " << step;
        totals.push_back (plain.total.value_or (0));
    }
    // The changes of the elements changed the counts: the session means something.
    EXPECT_NE (totals[2], totals[3]);
    EXPECT_NE (totals[3], totals[4]);
    EXPECT_NE (totals[6], totals[7]);
    counter.Detach (observer);
}

TEST_F (LiveMatchCounterTest, ANewerEditCancelsTheCountUnderWayAndOnlyTheNewerIsReported)
{
    Create ();
    ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    // Two elements a slice: the sample building takes many idle rounds.
    LiveMatchCounter counter (List (), LiveMatchCounter::Options { 2, std::chrono::microseconds (0) });
    CheckingObserver observer ([this] { return PlainCounts (); });
    counter.Attach (observer);
    IdleUntilCounted (counter);
    ASSERT_EQ (observer.reported.size (), 1u);

    AddRow (PenRow);    // its idle round starts the count of the new list
    ASSERT_TRUE (counter.IsCounting ());
    EXPECT_EQ (counter.GetCounts (), nullptr) << "the older counts no longer hold";
    EXPECT_EQ (counter.GetMatches (), nullptr) << "nor the older matches";
    driver.Idle ();
    ASSERT_TRUE (counter.IsCounting ());
    const Tavi::UInt64 cancelled = counter.GetStartedCount ();
    ChooseValue (2, 3);    // a newer edit while the count runs
    IdleUntilCounted (counter);
    EXPECT_EQ (counter.GetCancelledCount (), 1u);
    EXPECT_EQ (observer.reported, (Tavi::Array<Tavi::UInt64> { 1, cancelled + 1 })) << "the cancelled count was never reported";

    // An edit undone before its count ends gives back the counts of the list as it is.
    const MatchCounts before = *counter.GetCounts ();
    ChooseValue (2, 1);
    ChooseValue (2, 3);
    IdleUntilCounted (counter);
    EXPECT_EQ (counter.GetCounts ()->total, before.total);
    counter.Detach (observer);
}

TEST_F (LiveMatchCounterTest, CountNowCountsAtOnceAndTheEnvironmentGivesEveryElementOfTheProject)
{
    Create ();
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    LiveMatchCounter counter (List ());
    EXPECT_EQ (counter.GetCounts (), nullptr);
    counter.CountNow ();
    ASSERT_NE (counter.GetCounts (), nullptr);
    EXPECT_FALSE (counter.IsCounting ());
    EXPECT_EQ (counter.GetCounts ()->total, PlainCounts ().total);
    EXPECT_GT (*counter.GetCounts ()->total, 0u);

    // The interface's own default (a host that does not override it) gives the same.
    ElementsToCount byDefault;
    environment.Get ().ICriteriaSetEditorEnvironment::GetElementsToCount (byDefault, MirelEF::CriteriaEnvironmentType1);
    ElementsToCount bySample;
    environment.Get ().GetElementsToCount (bySample, MirelEF::CriteriaEnvironmentType1);
    ASSERT_NE (byDefault.settings, nullptr);
    ASSERT_EQ (byDefault.elements.size (), Project ().GetElemCount ());
    ASSERT_EQ (bySample.elements.size (), Project ().GetElemCount ());
    for (Tavi::USize i = 0; i < byDefault.elements.size (); ++i)
        EXPECT_EQ (byDefault.elements[i].Get (), bySample.elements[i].Get ());

    // A new element reaches the counts once the host says so.
    const Tavi::USize slabs = *counter.GetCounts ()->total;
    ASSERT_EQ (environment.GetProject ().AddElem (
                   *environment.GetProject ().GetElemSets ().front (),
                   Tavi::NewRef<EDB::GeneralElem> (Tavi::Id::Generate (), MirelElem::ElemType (MirelElem::Slab::GetClassInfo ().GetClassGuid ()))),
               Tavi::NoError);
    counter.CountNow ();
    EXPECT_EQ (*counter.GetCounts ()->total, slabs) << "the elements asked for before";
    counter.ElementsChanged ();
    EXPECT_EQ (counter.GetCounts (), nullptr);
    counter.CountNow ();
    EXPECT_EQ (*counter.GetCounts ()->total, slabs + 1);
}

TEST_F (LiveMatchCounterTest, NullEntriesAmongTheHostsElementsAreNeitherCountedNorMatched)
{
    class WithNullElements : public SampleHost::SampleEnvironment {
    public:
        using SampleEnvironment::SampleEnvironment;
        ElementsToCount& GetElementsToCount (ElementsToCount& result, MirelEF::CriteriaEnvironmentType type) const override
        {
            SampleEnvironment::GetElementsToCount (result, type);
            result.elements.insert (result.elements.begin (), nullptr);
            result.elements.insert (result.elements.begin () + result.elements.size () / 2, nullptr);
            result.elements.push_back (nullptr);
            return result;
        }
    };
    const WithNullElements host (environment.Get ().GetProjectRef ());
    Create (host);
    ChooseTool (1, MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    LiveMatchCounter counter (List ());
    counter.CountNow ();
    ASSERT_NE (counter.GetCounts (), nullptr);
    MatchCounts plain = PlainCounts ();
    plain.countNumber = counter.GetCounts ()->countNumber;
    EXPECT_EQ (*counter.GetCounts (), plain);
    EXPECT_GT (*plain.total, 0u);
    const ElementMatches& matches = *counter.GetMatches ();
    ASSERT_EQ (matches.matched.size (), Project ().GetElemCount ());
    Tavi::USize matched = 0;
    for (Tavi::USize i = 0; i < matches.matched.size (); ++i) {
        ASSERT_NE (matches.elements->elements[i], nullptr);
        matched += matches.matched[i] ? 1 : 0;
    }
    EXPECT_EQ (matched, *counter.GetCounts ()->total);
}

}  // namespace InsightTests
