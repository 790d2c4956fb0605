/*
 * Exercises the container of named expressions, called sets here, together with its observers and
 * its id space. Sets go in through Add, which gives them an id if needed, and are then found,
 * iterated and deleted by that id. Observers write down what they are told, so the tests can
 * compare the order and content of notices with an expected list. The recurring rule is that
 * order, lookup by id and notices must agree after each deletion, including when an observer
 * iterates the container in the middle of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/NamedExpression.hpp"

using namespace FindAndSelect;
using Tavi::GenericAny;
using Tavi::Id;
using Tavi::NewRef;

namespace {

// Writes what it is told into a shared log, with its own name and the user value.
class RecordingObserver : public NamedExpressionContainerObserver {
public:
    // Keeps a reference to the log, so the log must outlive the observer. Several observers share
    // one log, which is what makes the order between them visible.
    RecordingObserver (std::string name, std::vector<std::string>& log) : name (std::move (name)), log (log) {}

    void ExpressionAdded (const NamedExpression& expression, const GenericAny& userData) override
    {
        log.push_back (name + " added " + expression.GetName ().ToUtf8 () + Describe (userData));
    }
    void ExpressionDeleted (const NamedExpression& expression, const GenericAny& userData) override
    {
        log.push_back (name + " deleted " + expression.GetName ().ToUtf8 () + Describe (userData));
    }
    void ContainerReceived () override { log.push_back (name + " received"); }
    void ContainerSent () override { log.push_back (name + " sent"); }

private:
    // Without a user value the entry gets no suffix, while GenericAny (7) gives " by 7". The value
    // is read as an int, so tests using this observer have to pass ints.
    static std::string Describe (const GenericAny& userData)
    {
        if (userData.IsEmpty ())
            return "";
        return " by " + std::to_string (userData.Get<int> ());
    }

    std::string name;
    std::vector<std::string>& log;
};

// The set leaves here without an id being assigned; tests that need one either add it to a
// container or call SetId. Its expression is an and over a single model element criterion, enough
// to be cloned and asked where it is usable. The owner defaults to the null id, meaning no
// particular user.
Tavi::Ref<NamedExpression> MakeSet (const char* name, const Id& user = Tavi::NullId)
{
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (Tavi::NewOwner<MirelEF::ModelElementCriterion> (1));
    return NewRef<NamedExpression> (name, Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root)), user);
}

}  // namespace

TEST (NamedExpressionContainer, AddAndDeleteNotifyObserversLastAttachedFirstWithTheUserValue)
{
    std::vector<std::string> log;
    RecordingObserver first ("first", log);
    RecordingObserver second ("second", log);
    // Declared after the log and the observers and so destroyed before them. That matters for the
    // first observer, which is never detached.
    NamedExpressionContainer container;
    container.Attach (first);
    container.Attach (second);

    const auto walls = MakeSet ("Walls");
    ASSERT_EQ (container.Add (walls, GenericAny (7)), Tavi::NoError);
    ASSERT_EQ (container.Add (MakeSet ("Slabs")), Tavi::NoError);
    EXPECT_FALSE (walls->GetId ().IsNull ());   // given an id on the way in
    ASSERT_EQ (container.Delete (walls->GetId (), GenericAny (9)), Tavi::NoError);
    container.NotifyContainerSent ();
    // Once detached, the second observer must miss the receive that follows, so the expected log
    // ends with "first received" alone.
    container.Detach (second);
    // Receiving an empty container drops the remaining "Slabs" set. Observers hear of it through a
    // single received notice and not through a deletion notice for each set.
    container.ReceiveContainer (NamedExpressionContainer ());

    const std::vector<std::string> expected {
        "second added Walls by 7", "first added Walls by 7", "second added Slabs", "first added Slabs",
        "second deleted Walls by 9", "first deleted Walls by 9", "second sent", "first sent", "first received",
    };
    EXPECT_EQ (log, expected);
    EXPECT_TRUE (container.IsEmpty ());
}

TEST (NamedExpressionContainer, RefusalsChangeNothingAndTellNobody)
{
    std::vector<std::string> log;
    RecordingObserver observer ("o", log);
    NamedExpressionContainer container;
    const auto walls = MakeSet ("Walls");
    // Added before the observer is attached, so the log starts out empty and whatever appears in
    // it later would come from a refused call.
    ASSERT_EQ (container.Add (walls), Tavi::NoError);
    container.Attach (observer);

    EXPECT_EQ (container.Add (walls), Tavi::Error);                           // same id again
    // A null reference is reported as a bad parameter, a different code from the one for a
    // duplicate or unknown id.
    EXPECT_EQ (container.Add (Tavi::Ref<NamedExpression> ()), Tavi::ErrParam);
    EXPECT_EQ (container.Delete (Id::Generate ()), Tavi::Error);
    EXPECT_TRUE (log.empty ());
    EXPECT_EQ (container.GetSize (), 1u);
    container.Detach (observer);
}

TEST (NamedExpressionContainer, ContainsMatchesNameAndOwner)
{
    const Id alice = Id::Generate ();
    // The constructor argument is what GetPerUser returns at the end.
    NamedExpressionContainer container (1);
    ASSERT_EQ (container.Add (MakeSet ("Walls", alice)), Tavi::NoError);
    ASSERT_EQ (container.Add (MakeSet ("Shared")), Tavi::NoError);

    // The last argument switches case folding on: "WALLS" finds "Walls" only when it is true. The
    // owner has to match exactly, and the null id is no wildcard: it finds "Shared", which has no
    // owner, but not the set that belongs to alice.
    EXPECT_TRUE (container.Contains ("Walls", alice, false));
    EXPECT_FALSE (container.Contains ("Walls", Id::Generate (), false));   // another user's set
    EXPECT_FALSE (container.Contains ("Walls", Tavi::NullId, false));
    EXPECT_FALSE (container.Contains ("WALLS", alice, false));
    EXPECT_TRUE (container.Contains ("WALLS", alice, true));
    EXPECT_TRUE (container.Contains ("Shared", Tavi::NullId, true));
    EXPECT_EQ (container.GetPerUser (), 1u);
}

TEST (NamedExpressionContainer, LookupIterationAndDeletionKeepOrder)
{
    NamedExpressionContainer container;
    std::vector<Id> ids;
    for (const char* name : { "A", "B", "C", "D" }) {
        auto set = MakeSet (name);
        ASSERT_EQ (container.Add (set), Tavi::NoError);
        ids.push_back (set->GetId ());
    }
    // Deleting B moves C and D one place forward in iteration order. A lookup that still used the
    // old position 3 for D would miss it or run past the end.
    ASSERT_EQ (container.Delete (ids[1]), Tavi::NoError);
    std::string order;
    for (const auto& set : container)
        order += set->GetName ().ToUtf8 ();
    EXPECT_EQ (order, "ACD");
    EXPECT_EQ (container.GetNamedExpression (ids[3])->GetName (), "D");   // positions after the deleted one
    EXPECT_EQ (container.GetNamedExpression (ids[1]), nullptr);
    // The id space has to follow the container, losing the deleted id and keeping the others.
    EXPECT_TRUE (container.GetIdSpace ().Contains (ids[2]));
    EXPECT_FALSE (container.GetIdSpace ().Contains (ids[1]));
}

TEST (NamedExpression, CloneIsDeepAndUsabilityFollowsTheExpression)
{
    const auto set = MakeSet ("Model elements", Id::Generate ());
    set->SetClientCreated (true);
    // Gives the set an id so that the checks below can tell a copied id from a missing one. The
    // clone keeps id, owner and client flag but has its own expression object.
    set->SetId (Id::Generate ());
    const Tavi::Owner<NamedExpression> copy = set->Clone ();
    EXPECT_EQ (copy->GetId (), set->GetId ());
    EXPECT_EQ (copy->GetUserId (), set->GetUserId ());
    EXPECT_TRUE (copy->IsClientCreated ());
    ASSERT_TRUE (copy->IsCriterionExpression ());
    EXPECT_NE (copy->GetCriterionExpression (), set->GetCriterionExpression ());

    EXPECT_TRUE (set->IsUsableIn (MirelEF::VisualOverrideEnvironment));
    // Without an expression there is nothing to evaluate, so the set is not usable in the
    // environment.
    NamedExpression empty;
    EXPECT_FALSE (empty.IsUsableIn (MirelEF::VisualOverrideEnvironment));

    NamedExpressionIdSpace space ("test");
    const auto other = MakeSet ("Other");
    // Forces a clash: both sets have the same id when they are put into the space. The first keeps
    // it and stays findable under it.
    other->SetId (set->GetId ());
    space.Put (set);
    space.Put (other);   // taken id: the newcomer gets a fresh one
    EXPECT_NE (other->GetId (), set->GetId ());
    EXPECT_EQ (space.Find (set->GetId ()), set);
    // The clone still shares its id with the registered set. It gets a new one that the space does
    // not know, and the call does not register it there either.
    copy->ReIdentify (&space);
    EXPECT_FALSE (space.Contains (copy->GetId ()));
    EXPECT_NE (copy->GetId (), set->GetId ());
}

namespace {

// Lists the names of the container from inside each deletion notice.
class IteratingObserver : public NamedExpressionContainerObserver {
public:
    // Holds the container by reference, so the notice sees its state at that very moment. The
    // container must therefore live at least as long as notices can arrive.
    explicit IteratingObserver (const NamedExpressionContainer& container) : container (container) {}
    void ExpressionDeleted (const NamedExpression& expression, const GenericAny&) override
    {
        std::string names;
        // The deleted set must already be gone when the notice arrives. Deleting B from A, B, C
        // records "B:A,C,", while the expression passed in is still valid and gives its name.
        for (const auto& set : container)
            names += set->GetName ().ToUtf8 () + ",";
        seen.push_back (expression.GetName ().ToUtf8 () + ":" + names);
    }
    const NamedExpressionContainer& container;
    std::vector<std::string> seen;
};

}  // namespace

TEST (NamedExpressionContainer, ManyDeletionsKeepOrderLookupsAndNotices)
{
    // The predicate tells whether the set at index i of n is deleted. The lambdas capture nothing,
    // so they convert to plain function pointers.
    struct Case {
        const char* name;
        std::size_t count;
        bool (*deleted) (std::size_t i, std::size_t n);
    };
    // The patterns leave gaps in different places. For "every other" with 101 sets the even
    // indices go, 51 in number, and 50 remain; "all but the last" leaves just S59.
    const Case cases[] = {
        { "front half", 100, [] (std::size_t i, std::size_t n) { return i < n / 2; } },
        { "back half", 100, [] (std::size_t i, std::size_t n) { return i >= n / 2; } },
        { "every other", 101, [] (std::size_t i, std::size_t) { return i % 2 == 0; } },
        { "all but the last", 60, [] (std::size_t i, std::size_t n) { return i + 1 < n; } },
        { "all", 40, [] (std::size_t, std::size_t) { return true; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.name);
        NamedExpressionContainer container;
        IteratingObserver observer (container);
        container.Attach (observer);
        std::vector<Id> ids;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.count; ++i) {
            names.push_back ("S" + std::to_string (i));
            auto set = MakeSet (names.back ().c_str ());
            ASSERT_EQ (container.Add (set), Tavi::NoError);
            ids.push_back (set->GetId ());
        }

        std::vector<std::string> expectedSeen;
        // A plain model of the container: position j stays true while set j is present. The
        // expected names, lookups and order below are derived from it, not from the container.
        std::vector<bool> alive (c.count, true);
        for (std::size_t i = 0; i < c.count; ++i) {
            if (!c.deleted (i, c.count))
                continue;
            ASSERT_EQ (container.Delete (ids[i]), Tavi::NoError);
            // The second delete of the same id must fail and send no notice, since the observer's
            // list is later compared with one entry per real deletion.
            EXPECT_EQ (container.Delete (ids[i]), Tavi::Error);
            alive[i] = false;
            std::string left;
            for (std::size_t j = 0; j < c.count; ++j)
                if (alive[j])
                    left += names[j] + ",";
            expectedSeen.push_back (names[i] + ":" + left);
        }
        EXPECT_EQ (observer.seen, expectedSeen);

        std::vector<std::string> order, expectedOrder;
        for (std::size_t j = 0; j < c.count; ++j) {
            const auto found = container.GetNamedExpression (ids[j]);
            if (alive[j]) {
                expectedOrder.push_back (names[j]);
                ASSERT_NE (found, nullptr);
                EXPECT_EQ (found->GetName ().ToUtf8 (), names[j]);
            } else {
                EXPECT_EQ (found, nullptr);
            }
            // Indexing a vector of bool yields a proxy object; the conversion gives the comparison
            // a real bool.
            EXPECT_EQ (container.Contains (ids[j]), bool (alive[j]));
        }
        for (const auto& set : container)
            order.push_back (set->GetName ().ToUtf8 ());
        EXPECT_EQ (order, expectedOrder);
        EXPECT_EQ (container.GetSize (), expectedOrder.size ());
        // Iterator distance must count only the sets still present, 50 in the "every other" case,
        // so the iterators may not step over or count emptied places.
        EXPECT_EQ (std::size_t (container.end () - container.begin ()), expectedOrder.size ());

        // A set added afterwards comes last; a copy keeps the order.
        ASSERT_EQ (container.Add (MakeSet ("New")), Tavi::NoError);
        NamedExpressionContainer copy;
        // The copy is filled in one call after many deletions, so it must take over the remaining
        // sets in order and nothing for the removed ones. In the "all" case just "New" is left.
        copy.ReceiveContainer (container);
        std::vector<std::string> copied;
        for (const auto& set : copy)
            copied.push_back (set->GetName ().ToUtf8 ());
        expectedOrder.push_back ("New");
        EXPECT_EQ (copied, expectedOrder);
        // The observer was declared after the container and is destroyed first, so it is detached
        // while both still exist.
        container.Detach (observer);
    }
}
