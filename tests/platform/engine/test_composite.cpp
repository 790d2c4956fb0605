/*
 * Builds small criterion trees by hand and checks three things about composites: which operator
 * follows each leaf when the tree is flattened, what the tree evaluates to, and whether a clone is
 * independent. Two local helpers assemble the trees from the leaves of the shared test support.
 * The flattening and evaluation tests run tables of trees, and a failing row prints its tree, so
 * the row can be found without a debugger.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.hpp"

using namespace MirelEF;
using EngineTest::Leaf;
using Tavi::Owner;

namespace {

// Moves each child into the new composite, so the caller's leaves are owned by the tree afterwards
// and must not be used through their old owners.
Owner<CompositeCriterion> Composite (Int32 type, std::vector<Owner<ICriterion>> children)
{
    auto composite = Tavi::NewOwner<CompositeCriterion> (type);
    for (Owner<ICriterion>& child : children)
        composite->AddCriterion (std::move (child));
    return composite;
}

// A braced initializer list hands out const elements, which cannot be moved from, so the fold
// pushes the children one at a time. The comma operator keeps them in argument order.
template <typename... T>
std::vector<Owner<ICriterion>> Children (T... children)
{
    std::vector<Owner<ICriterion>> list;
    (list.push_back (Owner<ICriterion> (std::move (children))), ...);
    return list;
}

constexpr Int32 Or = CompositeCriterion::Or;
constexpr Int32 And = CompositeCriterion::And;

}  // namespace

TEST (CompositeCriterion, AndBindsTighterThanOr)
{
    EXPECT_GT (CompositeCriterion::GetOperatorPrecedence (And), CompositeCriterion::GetOperatorPrecedence (Or));
    // Anything but 1 is taken as and.
    EXPECT_EQ (CompositeCriterion (0).GetOperatorType (), And);
    EXPECT_EQ (CompositeCriterion (7).GetOperatorType (), And);
    EXPECT_EQ (CompositeCriterion (1).GetOperatorType (), Or);
}

TEST (CompositeCriterion, SubTreeItemsCarryTheOperatorThatFollowsEachLeaf)
{
    // The digit after a leaf is the operator joining it to the next leaf: 1 for or, 2 for and, 0
    // for the last one. In the first case A is followed by or, B by and, and C by nothing, hence
    // "A1 B2 C0".
    struct Case {
        Owner<CompositeCriterion> tree;
        const char* expected;
    };
    Case cases[] = {
        // r1 or r2 and r3
        { Composite (Or, Children (Leaf ("A"), Composite (And, Children (Leaf ("B"), Leaf ("C"))))), "A1 B2 C0" },
        // r1 and r2 or r3 and r4
        { Composite (Or, Children (Composite (And, Children (Leaf ("A"), Leaf ("B"))), Composite (And, Children (Leaf ("C"), Leaf ("D"))))),
          "A2 B1 C2 D0" },
        // r1 or r2 and r3 or r4
        { Composite (Or, Children (Leaf ("A"), Composite (And, Children (Leaf ("B"), Leaf ("C"))), Leaf ("D"))), "A1 B2 C1 D0" },
        // a nested composite that is the last child passes on what follows its parent
        { Composite (And, Children (Composite (Or, Children (Leaf ("A"), Composite (And, Children (Leaf ("B"), Leaf ("C"))))), Leaf ("D"))),
          "A1 B2 C2 D0" },
        { Composite (Or, Children (Leaf ("A"))), "A0" },
        // an empty composite after the last leaf leaves nothing for that leaf's operator to join
        { Composite (Or, Children (Leaf ("A"), Leaf ("B"), Composite (And, {}))), "A1 B0" },
        { Composite (And, Children (Composite (Or, Children (Leaf ("A"), Composite (Or, {}))), Leaf ("B"))), "A2 B0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ (EngineTest::DescribeSubTree (*c.tree), c.expected) << EngineTest::DescribeTree (*c.tree);
}

TEST (CompositeCriterion, EvaluatesMixedTreesWithShortCircuit)
{
    const EDB::GeneralElem elem = EngineTest::MakeElem (MirelElem::Wall::GetClassInfo ());
    const ElemDataGetter getter (elem);
    const EvaluationSettings settings;

    struct Case {
        Owner<CompositeCriterion> tree;
        bool expected;
    };
    // An and without children is true and an or without children is false, the neutral value of
    // each operation. In the second row A is false and C makes the inner and false, so the or has
    // nothing true left.
    Case cases[] = {
        { Composite (Or, Children (Leaf ("A", false), Composite (And, Children (Leaf ("B"), Leaf ("C"))))), true },
        { Composite (Or, Children (Leaf ("A", false), Composite (And, Children (Leaf ("B"), Leaf ("C", false))))), false },
        { Composite (And, Children (Composite (Or, Children (Leaf ("A", false), Leaf ("B", false))), Leaf ("C"))), false },
        { Composite (And, Children (Composite (Or, Children (Leaf ("A", false), Leaf ("B"))), Leaf ("C"))), true },
        { Composite (And, {}), true },
        { Composite (Or, {}), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.tree->Evaluate (getter, settings, nullptr), c.expected) << EngineTest::DescribeTree (*c.tree);

    // The raw pointer is taken before the leaf moves into the tree, which then keeps it alive. A
    // is true and decides the or, so B's evaluation count has to stay at 0.
    auto skipped = Leaf ("B");
    const EngineTest::FixedCriterion* skippedLeaf = skipped.get ();
    auto orTree = Composite (Or, Children (Leaf ("A"), std::move (skipped)));
    EXPECT_TRUE (orTree->Evaluate (getter, settings, nullptr));
    EXPECT_EQ (skippedLeaf->evaluations, 0);
}

TEST (CompositeCriterion, CloneIsDeepAndNullChildrenAreIgnored)
{
    auto original = Composite (Or, Children (Leaf ("A"), Leaf ("B")));
    // The cast gives the null a pointer type. Adding it leaves the size at 2.
    original->AddCriterion (static_cast<ICriterion*> (nullptr));
    ASSERT_EQ (original->GetSize (), 2u);

    const Owner<CompositeCriterion> copy (original->Clone ());
    // Removing A and appending C turns the copy into or(B, C) while the original stays or(A, B). B
    // then sits at index 1 in one and 0 in the other, as two separate objects.
    copy->RemoveCriterion (0);
    copy->AddCriterion (Leaf ("C"));
    EXPECT_EQ (EngineTest::DescribeTree (*original), "or(A, B)");
    EXPECT_EQ (EngineTest::DescribeTree (*copy), "or(B, C)");
    EXPECT_NE (original->GetCriterion (1), copy->GetCriterion (0));
    EXPECT_EQ (copy->RemoveCriterion (5), nullptr);
}
