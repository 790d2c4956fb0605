// The default criteria sets and the re-indexing of stored sets.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "ContainerUtils.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "SetsTestSupport.hpp"
#include "engine/Criterion.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "support/TestEnvironment.hpp"

using namespace FindAndSelect;

namespace {

// Gives the text that Describe produces for a yes/no property criterion, so it must follow that
// format, including the operator number 0 between the guid and the value.
std::string Prop (const Tavi::Guid& id, bool value) { return "prop(" + id.ToString () + " 0 " + (value ? "true" : "false") + ")"; }

}  // namespace

TEST (DefaultCriteriaSets, TheSixSetsInPopUpOrderWithNamesIdsAndExpressions)
{
    TestSupport::TestEnvironment environment;
    const auto& sets = ContainerUtils::GetDefaultExpressions (environment);
    // The rows stand in the order in which the container must give its sets. `nameIndex` is the
    // position of the name in string resource 5210, and `expression` is the tree as Describe
    // prints it.
    const struct {
        int         nameIndex;
        std::string expression;
    } expected[] = {
        { 24, "and(or(type(*)))" },
        { 25, "and(or(drawing))" },
        { 26, "and(or(model))" },
        { 23, "and(or(type(*)),or(" + Prop (Property::ModelViewIsLayerVisiblePropertyId, true) + "),or(" +
                  Prop (Property::ModelViewIsLayerLockedPropertyId, false) + "))" },
        { 63, "and(or(type(Wall),type(Column),type(Zone)),or(" + Prop (Property::GeometryInvertedHeightPropertyId, true) + "))" },
        { 66, "and(or(type(Stair)),or(" + Prop (Property::GeometryStairInvalidHeightPropertyId, true) + "))" },
    };
    // ASSERT, because the loop below walks the sets and uses the count as an index into
    // `expected`; a seventh set would read past its end.
    ASSERT_EQ (sets.GetSize (), std::size (expected));
    Tavi::HashSet<Tavi::Id> ids;
    std::size_t i = 0;
    for (const Tavi::Ref<NamedExpression>& set : sets) {
        SCOPED_TRACE (i);
        EXPECT_EQ (set->GetName (), MirelElemFilterUI::GetResourceString (5210, expected[i].nameIndex));
        // Needed beside the comparison above: if both sides came back empty, they would be equal
        // and a missing name would go unnoticed.
        EXPECT_FALSE (set->GetName ().IsEmpty ());
        EXPECT_EQ (set->GetUserId (), Tavi::NullId);
        // Stops here if there is no criterion expression, because the next line dereferences it.
        ASSERT_TRUE (set->IsCriterionExpression ());
        EXPECT_EQ (SetsTests::Describe (*set->GetCriterionExpression ()), expected[i].expression);
        EXPECT_FALSE (set->GetId ().IsNull ());
        // Add reports whether the id was new, so two default sets sharing an id fail here.
        EXPECT_TRUE (ids.Add (set->GetId ()));
        EXPECT_TRUE (ContainerUtils::IsDefaultExpression (environment, set->GetId ()));
        EXPECT_TRUE (ContainerUtils::IsDefaultExpression (environment, set->GetName ()));
        // Compares addresses: looking a set up by id must give the very object from the list, not
        // an equal copy.
        EXPECT_EQ (ContainerUtils::GetDefaultExpression (environment, set->GetId ()).Get (), set.Get ());
        ++i;
    }
    // The all-elements set has the fixed id that stored palettes refer to.
    EXPECT_EQ (ContainerUtils::GetAllElementExpressionId (environment), Tavi::Id ("{CA1AA7D6-A715-4543-B138-A725A61AFF27}"));
    EXPECT_EQ ((*sets.begin ())->GetId (), ContainerUtils::GetAllElementExpressionId (environment));
}

TEST (DefaultCriteriaSets, OnlyExactNamesAndIdsOfDefaultSetsCount)
{
    TestSupport::TestEnvironment environment;
    const Tavi::UniString allElements = MirelElemFilterUI::GetResourceString (5210, 24);
    EXPECT_TRUE (ContainerUtils::IsDefaultExpression (environment, allElements));
    // Differences in case or a trailing space are enough to make a name count as the user's own.
    // The empty name is tried as well, so an unnamed set is not taken for a default one.
    EXPECT_FALSE (ContainerUtils::IsDefaultExpression (environment, allElements.ToUpperCase ()));
    EXPECT_FALSE (ContainerUtils::IsDefaultExpression (environment, allElements + " "));
    EXPECT_FALSE (ContainerUtils::IsDefaultExpression (environment, Tavi::UniString ()));
    const Tavi::Id other = Tavi::Id::Generate ();
    EXPECT_FALSE (ContainerUtils::IsDefaultExpression (environment, other));
    EXPECT_EQ (ContainerUtils::GetDefaultExpression (environment, other), nullptr);
}

// Concurrent first calls build the sets once. Run in a fresh process so that this really is
// the first call.
TEST (DefaultCriteriaSetsDeathTest, ConcurrentFirstCallsBuildTheSetsOnce)
{
    // In this style the test binary is started again for the statement below, instead of the
    // running process being forked. A forked child would inherit sets already built by earlier
    // tests.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            TestSupport::TestEnvironment environment;
            constexpr int ThreadCount = 8;
            std::barrier start (ThreadCount);
            std::atomic<const void*> seen[ThreadCount] = {};
            std::atomic<int> sizes { 0 };
            Tavi::Array<std::thread> threads;
            for (int t = 0; t < ThreadCount; ++t)
                threads.Push (std::thread ([&, t] {
                    // The barrier holds the eight threads until the last has arrived, so that
                    // their calls overlap as closely as possible. `t` is captured by value because
                    // the loop changes it while threads are already running.
                    start.arrive_and_wait ();
                    const auto& sets = ContainerUtils::GetDefaultExpressions (environment);
                    seen[t] = &sets;
                    // The sum shows whether a thread saw a half-filled list: six sets in each of
                    // eight threads make 48, and a smaller list in one of them lowers it. Both
                    // results are read after the joins.
                    sizes += int (sets.GetSize ());
                }));
            for (std::thread& thread : threads)
                thread.join ();
            bool same = true;
            for (int t = 1; t < ThreadCount; ++t)
                same = same && seen[t].load () == seen[0].load ();
            std::exit (same && sizes == 6 * ThreadCount ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

namespace {

// Layer 2 becomes layer 5.
class LayerRenumbering : public MirelEF::IAttributeNewIndexTable {
public:
    // False means that the attribute keeps its index, and `newIndex` is then left untouched. Just
    // the pair of type "LAYR" and index 2 is answered with true.
    bool GetNewIndex (Tavi::UInt32 type, Tavi::Int32 oldIndex, Tavi::Int32& newIndex) const override
    {
        if (type != MirelElem::FourCharCode ("LAYR") || oldIndex != 2)
            return false;
        newIndex = 5;
        return true;
    }
};

}  // namespace

// Each case runs the same container content with different ownership settings. The refused set
// keeps its layer in just one of them: Plexa on, ownership tracked and a container made with 0 for
// `perUser`. Changing any one of these as the other rows do gets both sets re-indexed.
TEST (ReindexAttributes, SkipsOnlyRefusedSetsOfASharedContainerWhenOwnershipIsTracked)
{
    const struct {
        bool plexa;
        bool ownershipTracked;
        Tavi::UInt32 perUser;
        const char* expectedLayers;   // of the allowed set, then the refused one
    } cases[] = {
        { false, false, 0, "5 5" },
        { true, false, 0, "5 5" },
        { true, true, 1, "5 5" },
        { true, true, 0, "5 2" },
    };
    for (const auto& c : cases) {
        // The flags print as digits, so the last case is traced as "110".
        SCOPED_TRACE (std::to_string (c.plexa) + std::to_string (c.ownershipTracked) + std::to_string (c.perUser));
        TestSupport::ProjectBuilder builder;
        builder.Plexa (c.plexa, c.ownershipTracked);
        SampleHost::SampleEnvironmentSettings settings;
        // The check turns down one set by name. In three of the four cases that set must change
        // all the same.
        settings.reindexCheck = [] (const NamedExpression& set) { return set.GetName () != "Refused"; };
        TestSupport::TestEnvironment environment (builder.Build (), std::move (settings));
        auto container = Tavi::NewRef<NamedExpressionContainer> (c.perUser);
        // Both sets start on layer 2, so a 5 afterwards means re-indexed and a 2 means left alone.
        for (const char* name : { "Allowed", "Refused" })
            container->Add (Tavi::NewRef<NamedExpression> (name, SetsTests::WallsOnLayerExpression (2)));
        // A set with no expression has nothing to renumber; it is here so that the call meets one,
        // and the loop below passes over it.
        container->Add (Tavi::NewRef<NamedExpression> ("Empty", nullptr));

        ContainerUtils::ReindexAttributes (environment, container, LayerRenumbering ());

        std::string layers;
        for (const Tavi::Ref<NamedExpression>& set : *container) {
            if (!set->IsCriterionExpression ())
                continue;
            // The casts are unchecked and rest on the shape that WallsOnLayerExpression builds:
            // child 0 of the root holds the walls, child 1 the layer condition.
            const auto& any = static_cast<const MirelEF::CompositeCriterion&> (*set->GetCriterionExpression ()->GetCriterion ()->GetCriterion (1));
            const auto& property = static_cast<const MirelEF::PropertyCriterion&> (*any.GetCriterion (0));
            // Joins the indexes with blanks in container order. With the allowed set moved to 5
            // and the refused one still at 2 this gives "5 2".
            layers += (layers.empty () ? "" : " ") + std::to_string (Tavi::AttributeIndexValue::Get (property.GetCondition ()->GetValue ()).ToInt32 ());
        }
        EXPECT_EQ (layers, c.expectedLayers);
    }
}
