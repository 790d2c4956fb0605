// Expressions into rows and back, the list's one-line text and picking values up.
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "TestEnvironment.hpp"
#include "TestRows.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListConversion.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItemInfo.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemSubGroups.hpp"
#include "toolkit/Panel.hpp"

using namespace CriteriaSetEditor;
using namespace CriteriaListTests;
using MirelEF::CompositeCriterion;
using MirelEF::ICriterion;
using Tavi::Owner;

namespace {

// The suite setup registers its panel resource under this number and the fixture opens its panel
// from the same number, so the two uses must agree.
constexpr DG::ResModule PanelModule = 9110;
// Names the list box both in the registered panel resource and in the CriteriaList constructor;
// with different ids the list would not be bound to the box defined here.
constexpr Tavi::Int16 ListBoxItem = 5;

// Registered for walls only; its rows show the letters A to H (values 65 to 72).
const Tavi::Guid LetterAttribute ("{D4100000-0000-0000-0000-000000000001}");

// The letter is passed on as its character code, so Letter ('B') tests for 66, the value that the
// registered value list shows as "B".
Owner<ICriterion> Letter (char letter, Tavi::Int32 operation = MirelEF::IntCondition::Equal)
{
    return Tavi::NewOwner<MirelEF::IntCriterion> (MirelEF::IntCondition (letter, operation), LetterAttribute);
}

// Takes pointers to the owners because the elements of an initializer_list are const and could not
// be moved from. Each owner pointed to is left empty, and the children keep the order of the list.
Owner<ICriterion> Composite (Tavi::Int32 type, std::initializer_list<Owner<ICriterion>*> children)
{
    auto composite = Tavi::NewOwner<CompositeCriterion> (type);
    for (Owner<ICriterion>* child : children)
        composite->AddCriterion (std::move (*child));
    return composite;
}

// The children arrive by value, so their addresses stay valid until Composite has moved them out.
// Every argument has to be exactly an Owner<ICriterion>, since an owner of a derived type has an
// address of another pointer type; callers convert such owners first.
template <typename... C>
Owner<ICriterion> Or (C... children)
{
    return Composite (CompositeCriterion::Or, { &children... });
}
// Works like Or above, with the same demand on the argument type.
template <typename... C>
Owner<ICriterion> And (C... children)
{
    return Composite (CompositeCriterion::And, { &children... });
}

// The operator numbers of element type criteria differ from those of IntCondition: here 1 comes
// back as a plain row and 2 as a "not" row, while an IntCondition with operation 1 is the negated
// one.
Owner<ICriterion> Type (const MirelElem::ClassInfo& classInfo, Tavi::Int32 op = 1)
{
    return Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CritToolType (MirelElem::ElemType (classInfo.GetClassGuid ())), op);
}

// and(or(walls), rest...)
template <typename... C>
MirelEF::CriterionExpression WallsAnd (C... composites)
{
    // The wall type always comes first, so the composites passed in start at position 2 of the
    // root. Reports count from 1 and therefore call the first of them group 2 or composite 2.
    Owner<ICriterion> root = And (Or (Type (MirelElem::Wall::GetClassInfo ())), std::move (composites)...);
    // And returns the general owner type, but the object behind it was created as a
    // CompositeCriterion by Composite, which makes the downcast valid. The released pointer goes
    // straight into a new owner.
    return MirelEF::CriterionExpression (Owner<CompositeCriterion> (static_cast<CompositeCriterion*> (root.release ())));
}

// Each test gets a fresh list over the shared registrations. The usual path is an expression into
// SetupCriteriaListItems, then Rows for what the list shows and Expression for what it builds from
// those rows. Both helpers only read the list, so they may be called repeatedly and in either
// order.
class ConversionTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object exists. That order matters because the panel
    // member is constructed from the resource registered here. The attribute registrations go into
    // singletons and so stay in place for all tests of the suite.
    static void SetUpTestSuite ()
    {
        DG::PanelResource resource;
        resource.title = "Criteria";
        resource.width = 600;
        resource.height = 400;
        resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 590, 390), "" });
        DG::RegisterPanelResource (PanelModule, 1, resource);
        // Only the wall class is listed, which is what makes a letter row available over walls and
        // unavailable over slabs in the tests below.
        MirelEF::AttributeRegistry::GetInstance ().RegisterCommonAttribute (
            LetterAttribute,
            MirelEF::StoredIntAttribute (Tavi::Guid ("{D4100000-0000-0000-0000-0000000000B0}"), { MirelElem::Wall::GetClassInfo ().GetClassGuid () }),
            MirelEF::AttributeAvailability (1));
        // Names and values are paired by position: the value 67 stands third and is shown as "C".
        // Both arrays must keep the same length and order.
        MirelEF::AttributeUIRegistry::GetInstance ().RegisterAttributeUI (
            LetterAttribute,
            Tavi::NewOwner<ListSelectCriteriaListItem> (
                "Letter", ListSelectCriteriaListItem::SubType (0),
                Tavi::Array<Tavi::UniString> { "A", "B", "C", "D", "E", "F", "G", "H" },
                Tavi::Array<unsigned> { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' }),
            MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4100000-0000-0000-0000-0000000000A0}")));
    }

    // The list is created in the body, after the environment and panel it refers to. InitListBox
    // has to run before a test loads an expression.
    ConversionTest ()
    {
        list = Tavi::NewOwner<CriteriaList> (panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
        list->InitListBox ();
    }

    // "type | A or, B and, C" with "not" after a negated row; composites apart by " | ".
    std::string Rows () const
    {
        std::string text;
        for (const CompositeCriteriaItem* composite : list->GetGroup ().EnumerateItems ()) {
            text += text.empty () ? "" : " | ";
            // Enabled composites print no status, so a status in the text marks a composite that
            // the list shows but does not offer normally, as in "(status 2) A".
            if (composite->GetStatus () != EnabledOnUI)
                text += "(status " + std::to_string (int (composite->GetStatus ())) + ") ";
            for (const SingleCriteriaItem* row : composite->EnumerateItems ()) {
                // Puts one space before every row but the first of its composite. The text cannot
                // be empty here, since an earlier row has already added to it, so back () has a
                // character to read.
                if (row != composite->GetFirstItem ())
                    text += row == composite->GetFirstItem () ? "" : (text.back () == ' ' ? "" : " ");
                // Element type rows print a fixed word, whichever type they hold; the choice
                // itself is checked through PreviewRows or the row's own getters. A row without
                // preview text shows as "?".
                text += dynamic_cast<const ElemTypeCriteriaListItem*> (row) != nullptr ? "type" : row->GetPreviewText1 ().value_or ("?").ToUtf8 ();
                if (row->GetSelectedOperator () != MirelEF::Equal)
                    text += " not";
                // The logical operator joins a row to the next one, so the last row's operator has
                // no meaning and is not printed.
                if (row != composite->GetLastItem ())
                    text += row->GetLogicalOperator () == SingleCriteriaItem::Or ? " or," : " and,";
            }
        }
        return text;
    }
    // Gives "null" when the list builds no expression, which differs from "and()" for an empty
    // root. The printed form does not show negation: a negated A still prints as A, so only Rows
    // tells the two apart.
    std::string Expression () const
    {
        const Owner<MirelEF::CriterionExpression> expression = list->CreateCriterionExpression ();
        return expression == nullptr ? "null" : Print (expression->GetCriterion ());
    }

    // Members are destroyed in reverse order, so the list goes before the panel and the
    // environment it was built from. Keep the list declared last.
    TestEnvironment environment;
    DG::Panel panel { PanelModule, 1 };
    Owner<CriteriaList> list;
};

}  // namespace

// Each expression becomes rows, and the rows build an expression that means the same; the
// nesting the list cannot show comes back as an or of and-runs of the same criteria.
TEST_F (ConversionTest, ExpressionsBecomeRowsAndComeBackWithTheirMeaning)
{
    // "And" binds tighter than "or" in the rows, so each "or" ends a run: "A or, B and, C" gives
    // the runs A and B, C, hence or(A,and(B,C)). A composite with a single run comes back as an
    // and, even with one row. Ors below an and are multiplied out: (A or B) and (C or D) gives 2 x
    // 2 = 4 runs of two rows, eight rows in all.
    const struct {
        const char*                  what;
        MirelEF::CriterionExpression expression;
        std::string                  rows;
        std::string                  expressionAgain;
    } cases[] = {
        { "A or B and C", WallsAnd (Or (Letter ('A'), And (Letter ('B'), Letter ('C')))), "type | A or, B and, C", "and(and(ElemTypeCriterion),or(A,and(B,C)))" },
        { "A and B or C", WallsAnd (Or (And (Letter ('A'), Letter ('B')), Letter ('C'))), "type | A and, B or, C", "and(and(ElemTypeCriterion),or(and(A,B),C))" },
        { "A or B and C or D", WallsAnd (Or (Letter ('A'), And (Letter ('B'), Letter ('C')), Letter ('D'))), "type | A or, B and, C or, D",
          "and(and(ElemTypeCriterion),or(A,and(B,C),D))" },
        { "one row, negated", WallsAnd (Or (Letter ('A', MirelEF::IntCondition::NotEqual))), "type | A not", "and(and(ElemTypeCriterion),and(A))" },
        { "two composites", WallsAnd (Or (Letter ('A')), Or (Letter ('B'), Letter ('C'))), "type | A | B or, C", "and(and(ElemTypeCriterion),and(A),or(B,C))" },
        { "(A or B) and C", WallsAnd (And (Or (Letter ('A'), Letter ('B')), Letter ('C'))), "type | A and, C or, B and, C",
          "and(and(ElemTypeCriterion),or(and(A,C),and(B,C)))" },
        { "(A or B) and (C or D)", WallsAnd (And (Or (Letter ('A'), Letter ('B')), Or (Letter ('C'), Letter ('D')))),
          "type | A and, C or, A and, D or, B and, C or, B and, D", "and(and(ElemTypeCriterion),or(and(A,C),and(A,D),and(B,C),and(B,D)))" },
        { "and of one or", WallsAnd (And (Or (Letter ('A'), Letter ('B')))), "type | A or, B", "and(and(ElemTypeCriterion),or(A,B))" },
    };
    // One list serves all cases, so each setup must also replace the rows of the case before;
    // leftovers would show up in Rows.
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        CriteriaListSetupReport report;
        ASSERT_TRUE (list->SetupCriteriaListItems (c.expression, &report)) << report.refusal;
        EXPECT_TRUE (report.dropped.empty ());
        EXPECT_EQ (Rows (), c.rows);
        EXPECT_EQ (Expression (), c.expressionAgain);
    }
}

TEST_F (ConversionTest, ASetTheListCannotShowIsRefusedAndTheListKeepsItsRows)
{
    // Fills the list first, so that keeping the old rows after a refusal can be told from clearing
    // them.
    ASSERT_TRUE (list->SetupCriteriaListItems (WallsAnd (Or (Letter ('A')))));
    const std::string before = Rows ();
    // Nine ors of two under one and: 512 and-runs of nine rows each.
    auto manyOrs = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
    // Choosing one of two letters from each of nine ors gives 2^9 = 512 runs, or 512 x 9 = 4608
    // rows, far over the limit of 256 named in the refusal.
    for (int i = 0; i < 9; ++i)
        manyOrs->AddCriterion (Or (Letter ('A'), Letter ('B')));
    CriteriaListSetupReport report;
    // The owner is converted explicitly because And takes the addresses of its arguments as
    // pointers to Owner<ICriterion>.
    EXPECT_FALSE (list->SetupCriteriaListItems (WallsAnd (Owner<ICriterion> (std::move (manyOrs))), &report));
    EXPECT_EQ (report.refusal, "the list cannot show group 2 of the criteria set: its criteria would need more than 256 rows to be shown as the list shows criteria");
    EXPECT_EQ (Rows (), before);

    // Element types the sub-element edit mode does not offer.
    list->SetSubElemEditMode (MirelElem::Stair::GetClassInfo ().GetClassGuid ());
    // The list is initialised again after the change of mode, and its rows are read anew
    // afterwards, so the next comparison is with the list in stair mode and not with the earlier
    // text.
    list->InitListBox ();
    const std::string stairRows = Rows ();
    EXPECT_FALSE (list->SetupCriteriaListItems (WallsAnd (Or (Letter ('A'))), &report));
    EXPECT_EQ (report.refusal, "the criteria set uses element types that cannot be chosen while editing these sub-elements");
    EXPECT_EQ (Rows (), stairRows);
}

TEST_F (ConversionTest, RootWithoutChildrenEmptiesTheListAndNoRootClearsIt)
{
    // A root without children is a valid, empty set: setup succeeds, the list has no composites
    // and the expression built from it is "and()" rather than null.
    MirelEF::CriterionExpression noChildren (Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And));
    EXPECT_TRUE (list->SetupCriteriaListItems (noChildren));
    EXPECT_EQ (list->GetGroupCriteriaCount (), 0u);
    EXPECT_EQ (Expression (), "and()");

    // Loads a row again, as the list is already empty at this point and clearing it could not be
    // observed otherwise.
    ASSERT_TRUE (list->SetupCriteriaListItems (WallsAnd (Or (Letter ('A')))));
    CriteriaListSetupReport report;
    // An expression without a root also returns false, but unlike the refusals for rows or element
    // types it does empty the list.
    EXPECT_FALSE (list->SetupCriteriaListItems (MirelEF::CriterionExpression (), &report));
    EXPECT_EQ (report.refusal, "the criteria set holds no criteria");
    EXPECT_EQ (list->GetGroupCriteriaCount (), 0u);
}

// A composite whose attribute the chosen element types do not offer is shown disabled with
// status 2 and left out of the expression; one that no row can show is not kept at all, so
// the rest of the set still builds its expression.
TEST_F (ConversionTest, DisabledCompositesAreLeftOutAndCompositesWithoutRowsAreDropped)
{
    // No attribute or row is registered under this id, so a criterion that carries it has nothing
    // to be shown by.
    const Tavi::Guid unknown ("{D4100000-0000-0000-0000-0000000000FF}");
    // Four composites: the slab type, a letter that is stored for walls only, the unknown
    // attribute and a property criterion without a condition. The report counts them by their
    // position here, from 1, so the last two appear as composites 3 and 4.
    Owner<ICriterion> slabs = And (Or (Type (MirelElem::Slab::GetClassInfo ())), Or (Letter ('A')),
                                   Or (Owner<ICriterion> (new MirelEF::IntCriterion (MirelEF::IntCondition (1), unknown))),
                                   Or (Owner<ICriterion> (new MirelEF::PropertyCriterion ())));
    const MirelEF::CriterionExpression expression (Owner<CompositeCriterion> (static_cast<CompositeCriterion*> (slabs.release ())));
    CriteriaListSetupReport report;
    // Dropping composites does not make the setup fail. The caller learns of them through the
    // report only.
    ASSERT_TRUE (list->SetupCriteriaListItems (expression, &report));
    EXPECT_EQ (Rows (), "type | (status 2) A");
    // The letter composite is visible in the rows above but absent here, so what the list shows
    // and what it stores can differ.
    EXPECT_EQ (Expression (), "and(and(ElemTypeCriterion))");
    ASSERT_EQ (report.dropped.size (), 2u);
    EXPECT_EQ (report.dropped[0], "composite 3: no row can show the criterion " + unknown.ToString ());
    EXPECT_EQ (report.dropped[1], "composite 4: a property criterion without condition");

    // Over walls the same letter row is enabled and stored.
    ASSERT_TRUE (list->SetupCriteriaListItems (WallsAnd (Or (Letter ('A')))));
    EXPECT_EQ (Rows (), "type | A");
    EXPECT_EQ (Expression (), "and(and(ElemTypeCriterion),and(A))");
}

TEST_F (ConversionTest, TheDisplayStringJoinsEveryRowWithItsOperatorValueAndLogicalOperator)
{
    ASSERT_TRUE (list->SetupCriteriaListItems (WallsAnd (Or (Letter ('A'), And (Letter ('B', MirelEF::IntCondition::NotEqual), Letter ('C'))))));
    // These references point at rows the list owns. They are used before the next setup, which
    // replaces the rows.
    const SingleCriteriaItem& type = *list->GetGroup ().EnumerateItems ()[0]->GetFirstItem ();
    const SingleCriteriaItem& a = *list->GetGroup ().EnumerateItems ()[1]->GetFirstItem ();
    // Composites are joined by ", " and rows within one by the text of the logical operator.
    // Operator and logical texts are taken from the rows and not spelled out. The row for C uses
    // the operator text of a, because both hold Equal; the negated B needs its own.
    EXPECT_EQ (list->CreateCriterionExpressionDisplayString (),
               type.GetName () + " " + type.GetSelectedOperatorText () + " " + MirelElem::Wall::GetClassInfo ().GetName () + ", " +
                   "Letter " + a.GetSelectedOperatorText () + " A " + SingleCriteriaItem::GetLogicalOperatorText (SingleCriteriaItem::Or) + " " +
                   "Letter " + list->GetGroup ().EnumerateItems ()[1]->EnumerateItems ()[1]->GetSelectedOperatorText () + " B " +
                   SingleCriteriaItem::GetLogicalOperatorText (SingleCriteriaItem::And) + " Letter " + a.GetSelectedOperatorText () + " C");
    // The comparison above takes its parts from the list itself, so this one pins the literal
    // wording. "Element Type is Wall" is exactly 20 characters long.
    EXPECT_EQ (list->CreateCriterionExpressionDisplayString ().ToUtf8 ().substr (0, 20), "Element Type is Wall");

    MirelEF::CriterionExpression noChildren (Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And));
    ASSERT_TRUE (list->SetupCriteriaListItems (noChildren));
    EXPECT_EQ (list->CreateCriterionExpressionDisplayString (), "");
}

namespace {

// "Walls and Slabs" (choice 0) and "Roofs" (choice 1): integer criteria 'A' and 'B' over one
// attribute.
const Tavi::Guid GroupAttribute ("{D4100000-0000-0000-0000-000000000002}");
// The key under which the group is registered and later unregistered; it is separate from the
// attribute id that the group's criteria carry.
const Tavi::Guid TestGroupGuid ("{D4100000-0000-0000-0000-0000000000C0}");

// A host group whose choice index and criterion value convert into each other: index 0 is the
// value 'A' and index 1 is 'B'. CreateCriterion and ReadCriterion must stay exact opposites, or a
// stored row would come back with another choice.
class TestGroupInfo : public OrvanUserInterface::CriteriaSetEditor::IElemTypeGroupCriteriaListItemInfo {
public:
    Tavi::UniString GetName () const override { return "Test group"; }
    Tavi::Array<Tavi::UniString> GetItemNames () const override { return { "Walls and Slabs", "Roofs" }; }
    ICriterion* CreateCriterion (MirelEF::CriteriaOperatorEnum op, Tavi::UInt32 itemIndex) const override
    {
        return new MirelEF::IntCriterion (MirelEF::IntCondition (Tavi::Int32 ('A' + itemIndex), op), GroupAttribute);
    }
    // The class alone is not enough, since the letter rows use IntCriterion too; the attribute id
    // separates the group's criteria from theirs.
    bool AcceptsCriterion (const ICriterion& criterion) const override
    {
        const auto* attributed = dynamic_cast<const MirelEF::IntCriterion*> (&criterion);
        return attributed != nullptr && attributed->GetAttributeGuid () == GroupAttribute;
    }
    // The cast is unchecked, so this relies on AcceptsCriterion having approved the criterion.
    bool ReadCriterion (const ICriterion& criterion, Tavi::UInt32& itemIndex, MirelEF::CriteriaOperatorEnum& op) const override
    {
        const auto& condition = *static_cast<const MirelEF::IntCriterion&> (criterion).GetCondition ();
        // A value below 'A' wraps around to a very large unsigned number, so the single test
        // against 2 rejects both sides: 'C' gives 2, and 64 gives 4294967295. The outputs are
        // written even when the result is false.
        itemIndex = Tavi::UInt32 (condition.GetValue () - 'A');
        op = MirelEF::CriteriaOperatorEnum (condition.GetOperationType ());
        return itemIndex < 2;
    }
    bool IsRemoveDisabledIn (MirelEF::CriteriaEnvironmentType) const override { return false; }
};

// Unlike Rows, prints the preview text of element type rows as well, which shows the type that was
// chosen, and leaves the status out.
std::string PreviewRows (const CriteriaList& list)
{
    std::string text;
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ()) {
        text += text.empty () ? "" : " | ";
        for (const SingleCriteriaItem* row : composite->EnumerateItems ()) {
            text += row->GetPreviewText1 ().value_or ("?").ToUtf8 () + (row->GetSelectedOperator () != MirelEF::Equal ? " not" : "");
            if (row != composite->GetLastItem ())
                text += row->GetLogicalOperator () == SingleCriteriaItem::Or ? " or, " : " and, ";
        }
    }
    return text;
}

// Gives a newly created criterion of a derived class the exact owner type that Or and And need.
Owner<ICriterion> Criterion (ICriterion* criterion) { return Owner<ICriterion> (criterion); }

}  // namespace

// Element type rows of every kind (one tool, all types, drawing and model elements, a
// sub-element) and the rows of a group the host registered keep their choice and operator.
TEST_F (ConversionTest, ElementTypeAndHostGroupRowsComeBackWithTheirChoicesAndOperators)
{
    using OrvanUserInterface::CriteriaSetEditor::ElemTypeGroupCriteriaListItemInfoRegistry;
    // The registry is a singleton, so the group would outlast this test; it is unregistered again
    // after the loop.
    ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ().Register (TestGroupGuid, Tavi::NewOwner<TestGroupInfo> ());
    const MirelElem::ElemType freeShape (MirelElem::FreeShape::GetClassInfo ().GetClassGuid ());
    // Only the face sub-element gets a row. The edge sub-element stays unregistered, which the
    // last part of the test depends on.
    MirelEF::AttributeUIRegistry::GetInstance ().RegisterSubGroupType (EDB::FreeShapeFaceSubGroupGuid, freeShape, "Face", DG::Icon ());
    // Operator numbers depend on the criterion: for the element type, drawing and model criteria 2
    // means "not" and 1 does not, while for GuidCondition and IntCondition 1 is the negation. An
    // empty rows text skips the row comparison for that case.
    const struct {
        const char*     what;
        Owner<ICriterion> composite;
        std::string     rows;
        std::string     expressionAgain;
    } cases[] = {
        { "tools", Or (Type (MirelElem::Wall::GetClassInfo ()), Type (MirelElem::Slab::GetClassInfo (), 2)), "Wall or, Slab not",
          "and(or(ElemTypeCriterion,ElemTypeCriterion))" },
        { "all, drawing and model", And (Criterion (new MirelEF::ElemTypeCriterion ()), Criterion (new MirelEF::DrawingElementCriterion (2)),
                                         Criterion (new MirelEF::ModelElementCriterion (1))),
          "All Types and, All Drawing Elements not and, All Model Elements", "and(and(ElemTypeCriterion,DrawingElementCriterion,ModelElementCriterion))" },
        { "sub-element", Or (Criterion (new MirelEF::SubElemTypeCriterion (MirelEF::GuidCondition (EDB::FreeShapeFaceSubGroupGuid, 1),
                                                                            MirelEF::ElemTypeGuid, MirelEF::CritToolType (freeShape)))),
          "", "and(and(SubElemTypeCriterion))" },
        { "host group", Or (Criterion (new MirelEF::IntCriterion (MirelEF::IntCondition ('B'), GroupAttribute)),
                            Criterion (new MirelEF::IntCriterion (MirelEF::IntCondition ('A', 1), GroupAttribute))),
          "Roofs or, Walls and Slabs not", "and(or(B,A))" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        auto root = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
        // The cases are const, so their composite cannot be moved out; the root gets a clone.
        root->AddCriterion (c.composite->Clone ());
        CriteriaListSetupReport report;
        ASSERT_TRUE (list->SetupCriteriaListItems (MirelEF::CriterionExpression (std::move (root)), &report)) << report.refusal;
        // The message is evaluated only if the check fails, and then the list has an entry, so
        // front () is never called on an empty one.
        EXPECT_TRUE (report.dropped.empty ()) << report.dropped.front ();
        if (!c.rows.empty ()) {
            EXPECT_EQ (PreviewRows (*list), c.rows);
        }
        EXPECT_EQ (Expression (), c.expressionAgain);
        if (std::string (c.what) == "sub-element") {
            // The row keeps its sub-element and its "is not".
            const auto* row = dynamic_cast<const ElemTypeCriteriaListItem*> (list->GetGroup ().EnumerateItems ().back ()->GetFirstItem ());
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->GetSelectedSubElemGuid (), EDB::FreeShapeFaceSubGroupGuid);
            EXPECT_EQ (row->GetSelectedOperator (), MirelEF::NotEqual);
        }
    }
    ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ().Unregister (TestGroupGuid);

    // A sub-element no row offers is not turned into its whole element type.
    auto edges = Tavi::NewOwner<CompositeCriterion> (CompositeCriterion::And);
    edges->AddCriterion (Or (Criterion (new MirelEF::SubElemTypeCriterion (MirelEF::GuidCondition (EDB::FreeShapeEdgeSubGroupGuid),
                                                                            MirelEF::ElemTypeGuid, MirelEF::CritToolType (freeShape)))));
    CriteriaListSetupReport report;
    // Setup succeeds although its only composite is dropped, which leaves an empty list and one
    // entry in the report.
    ASSERT_TRUE (list->SetupCriteriaListItems (MirelEF::CriterionExpression (std::move (edges)), &report));
    ASSERT_EQ (report.dropped.size (), 1u);
    EXPECT_EQ (report.dropped[0], "composite 1: the sub-element " + EDB::FreeShapeEdgeSubGroupGuid.ToString () + ", which no element type row offers");
    EXPECT_EQ (list->GetGroupCriteriaCount (), 0u);
}
