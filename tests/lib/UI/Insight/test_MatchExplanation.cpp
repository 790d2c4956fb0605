// Why an element does (not) match, checked against the engine over every element of the
// sample building: each answer's rows and composites agree with the engine's evaluation,
// and the shortest change is proven by making it (it lets the element match) and by trying
// every smaller change (none does).
#include "InsightFixture.hpp"

#include <functional>

#include "MirelElemFilterUIMain.hpp"
#include "AttributeUIRegistry.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Insight/ListSnapshot.hpp"
#include "UI/Insight/MatchExplanation.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/ListBox.hpp"
#include <stdexcept>

using namespace CriteriaSetEditor;

namespace InsightTests {

namespace {

// Caps the subset search, not the other checks. It is compared with a count of non-matching
// elements, so from the 25th one on in a setup the answer and its shortest change are still
// verified, but smaller changes are no longer tried.
constexpr int MinimalityChecksPerSetup = 24;

// A list for composites built aside from the list under test.
class AsideList : public ICriteriaList {
public:
    // MatchesWithChanged needs a list to hang its group on. This one reports a fixed environment
    // and ignores every notification, so building and filling the copied composites has no effect
    // on the list under test.
    MirelEF::CriteriaEnvironmentType GetCriteriaEnvironmentType () const override { return MirelEF::CriteriaEnvironmentType1; }
    MirelEF::CriteriaEnvironmentState GetCriteriaEnvironmentState () const override { return MirelEF::CriteriaEnvironmentState0; }
    Tavi::Guid GetSubElemEditMode () const override { return {}; }
    bool IsSubElemEditMode () const override { return false; }
    void ElemTypeCompositeChanged () override {}
    void SetRemoveButtonStatus (bool) override {}
    void RemoveListItem (CriteriaListItem*) override {}
    void FullRefreshList (bool) override {}
    void ListContentChanged () override {}
    void ForceRedraw () override {}
};

// The tests below rely on these indices: 1 the row matches, 2 the element has no such value, 3 the
// row is disabled, 4 the type is not chosen, 5 a format taking the element's value and then the
// row's, 6 a sentence appended to 5.
Tavi::UniString Text (int index)
{
    return MirelElemFilterUI::GetResourceString (5260, index);
}

class MatchExplanationTest : public InsightTest {
protected:
    // A copy of the row set to hold for the element: the element's type for an element
    // type row, the element's value (pick-up) for the others; null when it cannot be.
    Tavi::Owner<SingleCriteriaItem> Changed (const SingleCriteriaItem& row, const EDB::ElemPartRef& part)
    {
        // Changes are made on a copy, because the same rows are tried again for other subsets and
        // other elements.
        Tavi::Owner<SingleCriteriaItem> copy = CopyListRow (List (), row);
        if (copy == nullptr)
            return nullptr;
        if (auto* typeRow = dynamic_cast<ElemTypeCriteriaListItem*> (copy.get ())) {
            const MirelElem::IToolRegistry& registry = environment.Get ().GetToolRegistry ();
            typeRow->SetCurrentlySelectedTool (OrvanToolType (MirelEF::CreateCritToolTypeByElemType (registry, part.GetElem ()->GetElemType ()), registry));
            // The operator is set as well as the tool: a row saying "is not" would, with the
            // element's own type selected, exclude the very element it has to admit.
            typeRow->SelectOperator (MirelEF::Equal, false);
            return copy;
        }
        return copy->Setup (part, Settings ()) ? std::move (copy) : nullptr;
    }

    // Whether the element matches the list's expression with the given rows (list order)
    // replaced by their changed copies; false when a row cannot be changed. The composites
    // are built by the list's own composites, aside.
    bool MatchesWithChanged (const std::vector<Tavi::USize>& changed, const EDB::ElemPartRef& part)
    {
        AsideList aside;
        GroupCriteriaListItem group (environment, aside);
        MirelEF::CompositeCriterion root (MirelEF::CompositeCriterion::And);
        // Counts rows across all composites in list order, the same numbering as the rows of a
        // MatchAnswer and its shortest change. The increment sits in the search below so that it
        // happens once per row, whether the row is changed or merely copied.
        Tavi::USize index = 0;
        for (const CompositeCriteriaItem* composite : List ().GetGroup ().EnumerateItems ()) {
            auto* copy = new CompositeCriteriaItem (group);
            for (const SingleCriteriaItem* row : composite->EnumerateItems ()) {
                Tavi::Owner<SingleCriteriaItem> replacement =
                    std::find (changed.begin (), changed.end (), index++) != changed.end () ? Changed (*row, part) : CopyListRow (List (), *row);
                if (replacement == nullptr)
                    return false;
                copy->AddItem (replacement.release ());
            }
            // A composite that is not stored takes no part in the expression, so it is left out
            // here too. Its rows have been walked all the same, which keeps the index right for
            // the composites after it.
            if (composite->KeepWhenStoringCriteria ())
                root.AddCriterion (copy->CreateCriterion ());
        }
        return root.Evaluate (MirelEF::ElemDataGetter (part), Settings (), nullptr);
    }

    // Throws when the definition is missing, since there is no object the returned reference could
    // name; the running test then fails at once.
    const Property::PropertyDefinition& AcousticClass ()
    {
        for (const auto& d : Project ().GetPropertyDefinitions ().GetDefinitions ())
            if (d->GetName () == "Acoustic Class")
                return *d;
        throw std::runtime_error ("no acoustic class");
    }
    // Evaluates the property for the element itself. Both a null result and an undefined value
    // count as not having it, and that decides between the verdicts ValueDiffers and
    // NoSuchProperty for a property row.
    bool HasAcousticClass (const EDB::GeneralElem& elem)
    {
        const Tavi::Owner<Tavi::DynamicValue> value =
            AcousticClass ().GetValue (MirelEF::ElemDataPropertyOwner (&elem, Settings ().GetPropertyEvaluationEnvironment ()));
        return value != nullptr && !value->IsUndefined ();
    }

    // Every element of the project against the list as it is.
    void CheckEveryElement (const char* setup, bool anyMatches = true)
    {
        // Built once from the list as it stands. The list must not change until the enumeration
        // ends, because the expression, the row pointers gathered below and each ExplainMatch call
        // have to describe the same state.
        const Tavi::Owner<MirelEF::CriterionExpression> expression = List ().CreateCriterionExpression ();
        ASSERT_NE (expression, nullptr) << setup;
        // Flattened in list order, so that rows[i] belongs to answer.rows[i] and i can be handed
        // to MatchesWithChanged as it is.
        Tavi::Array<const SingleCriteriaItem*> rows;
        Tavi::Array<const CompositeCriteriaItem*> composites;
        for (const CompositeCriteriaItem* composite : List ().GetGroup ().EnumerateItems ()) {
            composites.push_back (composite);
            for (const SingleCriteriaItem* row : composite->EnumerateItems ())
                rows.push_back (row);
        }
        int matched = 0, explained = 0;
        // An ASSERT or a return inside this lambda leaves only the current element; the
        // enumeration goes on with the next one.
        Project ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            const EDB::ElemPartRef part (elem);
            const std::string where = std::string (setup) + ", element " + elem->GetId ().ToString ();
            const MatchAnswer answer = ExplainMatch (List (), part, Settings ());
            const bool engine = expression->Evaluate (MirelEF::ElemDataGetter (part), Settings ());
            ASSERT_EQ (answer.matched, engine) << where;
            matched += engine ? 1 : 0;
            ASSERT_EQ (answer.rows.size (), rows.size ()) << where;
            ASSERT_EQ (answer.composites.size (), composites.size ()) << where;
            for (Tavi::USize i = 0; i < composites.size (); ++i) {
                // For a composite left out, only the flag is checked. Its matched value is not
                // compared, as the engine never gets to see that composite.
                ASSERT_EQ (answer.composites[i].leftOut, !composites[i]->KeepWhenStoringCriteria ()) << where;
                if (answer.composites[i].leftOut)
                    continue;
                // Each composite is evaluated by itself, because the result of the whole
                // expression would not tell which of several composites failed.
                const Tavi::Owner<MirelEF::ICriterion> criterion (composites[i]->CreateCriterion ());
                EXPECT_EQ (answer.composites[i].matched, criterion->Evaluate (MirelEF::ElemDataGetter (part), Settings (), nullptr))
                    << where << ", composite " << i;
            }
            // The deciding composite is the first that failed.
            Tavi::Optional<Tavi::USize> firstFailed;
            // Composites left out are skipped, so they can never be the deciding one. When none
            // fails the optional stays empty, which is what a matching element must report.
            for (Tavi::USize i = 0; i < composites.size () && !firstFailed; ++i)
                if (!answer.composites[i].leftOut && !answer.composites[i].matched)
                    firstFailed = i;
            EXPECT_EQ (answer.decidingComposite, firstFailed) << where;

            for (Tavi::USize i = 0; i < rows.size (); ++i) {
                const RowAnswer& row = answer.rows[i];
                EXPECT_EQ (row.item, rows[i]) << where;
                const CompositeCriteriaItem& composite = *rows[i]->GetCompositeItem ();
                // Rows of a composite left out are expected to be marked as not evaluated, and
                // there is no engine result to hold them against.
                if (!composite.KeepWhenStoringCriteria ()) {
                    EXPECT_FALSE (row.evaluated) << where;
                    EXPECT_EQ (row.verdict, RowVerdict::RowDisabled) << where;
                    continue;
                }
                const Tavi::Owner<MirelEF::ICriterion> criterion (rows[i]->CreateCriterion ());
                const bool holds = criterion->Evaluate (MirelEF::ElemDataGetter (part), Settings (), nullptr);
                EXPECT_EQ (row.matched, holds) << where << ", row " << i;
                // The order of these cases matters. A disabled composite that is still stored has
                // its rows evaluated, so matched is compared with the engine above, yet the
                // verdict must be RowDisabled even where the row holds. Only for an enabled,
                // failing row does the kind of row decide.
                RowVerdict expected = RowVerdict::Matched;
                if (!composite.IsEnabledOnUI ())
                    expected = RowVerdict::RowDisabled;
                else if (holds)
                    expected = RowVerdict::Matched;
                else if (dynamic_cast<const ElemTypeCriteriaListItem*> (rows[i]) != nullptr)
                    expected = RowVerdict::ElemTypeNotChosen;
                else if (rows[i]->GetReferredAttributeGuid () == PenRow)
                    expected = elem->GetPen (EDB::PenKind::CutFill).has_value () ? RowVerdict::ValueDiffers : RowVerdict::NoSuchProperty;
                else if (const_cast<SingleCriteriaItem*> (rows[i])->IsPropertyCriteriaItem ())
                    expected = HasAcousticClass (*elem) ? RowVerdict::ValueDiffers : RowVerdict::NoSuchProperty;
                else
                    expected = RowVerdict::NoSuchProperty;    // nobody has a line category
                EXPECT_EQ (row.verdict, expected) << where << ", row " << i;
            }

            // The shortest change works, and nothing smaller does.
            std::vector<Tavi::USize> change (answer.shortestChange.begin (), answer.shortestChange.end ());
            // Copied into a std::vector, the type MatchesWithChanged takes.
            if (answer.matched) {
                EXPECT_TRUE (change.empty ()) << where;
                return;
            }
            ++explained;
            // The flag and the list of rows must agree: an element that fails has either a
            // non-empty change or no way to match at all.
            EXPECT_EQ (answer.canBeMadeToMatch, !change.empty ()) << where;
            if (answer.canBeMadeToMatch) {
                EXPECT_TRUE (MatchesWithChanged (change, part)) << where;
            }
            // Trying every smaller subset costs 2^rows evaluations of changed rows: a sample of
            // the elements of each setup keeps the test quick under the sanitizers.
            if (explained > MinimalityChecksPerSetup)
                return;
            // With a change of two rows, subsets of zero and one row are tried. When the answer
            // says no change helps, the limit is one more than the number of rows, so that even
            // changing all of them is tried and must fail.
            const Tavi::USize limit = answer.canBeMadeToMatch ? change.size () : rows.size () + 1;
            // Bit i of subset stands for row i; three rows give the subsets 0 to 7. Subset 0
            // changes nothing and so also checks that the plain copies still reject the element.
            // The shift needs fewer than 32 rows.
            for (Tavi::UInt32 subset = 0; subset < (1u << rows.size ()); ++subset) {
                std::vector<Tavi::USize> smaller;
                for (Tavi::USize i = 0; i < rows.size (); ++i)
                    if ((subset & (1u << i)) != 0 && rows[i]->GetCompositeItem ()->IsEnabledOnUI ())
                        smaller.push_back (i);
                // A disabled row is not added to smaller, so a subset naming one has more bits
                // than rows and is skipped. With row 1 disabled, subset 3 yields only row 0 while
                // its bit count is 2; subset 1 already covers that case.
                if (smaller.size () < limit && smaller.size () == Tavi::USize (__builtin_popcount (subset))) {
                    EXPECT_FALSE (MatchesWithChanged (smaller, part)) << where << ", subset " << subset;
                }
            }
        });
        // Checked in both directions: a setup expected to match nothing fails as soon as one
        // element matches.
        EXPECT_EQ (matched > 0, anyMatches) << setup;
        // Without a single non-matching element the checks of the shortest change would pass
        // without having run.
        EXPECT_GT (explained, 0) << setup;
    }
};

}  // namespace

// One list is edited step by step and checked after each step. Every step starts from the rows,
// operators and statuses the previous one left, so the blocks cannot be reordered or removed on
// their own.
TEST_F (MatchExplanationTest, AnswersAgreeWithTheEngineForEveryElementAndEveryRowKind)
{
    Create ();
    ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    AddRow (PenRow);    // is Grey fill (91): exterior walls
    CheckEveryElement ("walls with grey fill");

    // Precedence: pen 91 and pen 1 or pen 91 gives or(and(91, 1), 91); the and never holds,
    // the or does for exterior walls.
    AddAnotherRow (PenRow);
    ChooseValue (3, 2);
    AddAnotherRow (PenRow);
    ChooseValue (4, 1);
    FlipAndOr (2);
    // An ASSERT, because the check after it is meant for this grouping. Were all three pen rows
    // joined by and, pen 91 and pen 1 would be required at once and no element could match.
    ASSERT_EQ (Expression (), "and(or(ElemTypeCriterion),or(and(IntCriterion0:91,IntCriterion0:1),IntCriterion0:91))") << Rows ();
    CheckEveryElement ("and before or");

    // Is not wall: every other type; a line category nobody has, in a composite of its own.
    ChooseOperator (1, 2);
    AddRow (CategoryRow);
    // No match is expected: the category composite fails for every element, and the composites are
    // joined by and.
    CheckEveryElement ("not walls, a category", false);

    // A disabled composite that is still stored, and one left out (zone calculation is not
    // offered for the types chosen).
    RemoveRow (5);
    ChooseOperator (1, 1);
    AddRow (ZoneRow);
    List ().GetGroup ().EnumerateItems ().back ()->SetStatus (DisabledOnUIDropWhenStoring);
    // Index 1 is the composite of the pen rows. It still decides whether an element matches
    // although its rows are reported as disabled, while the zone composite at the back drops out
    // altogether.
    List ().GetGroup ().EnumerateItems ()[1]->SetStatus (DisabledOnUIKeepWhenStoring);
    CheckEveryElement ("disabled composites");
    // The pen composite is enabled again while the zone composite keeps its status, so that one is
    // now the only composite out of play.
    List ().GetGroup ().EnumerateItems ()[1]->SetStatus (EnabledOnUI);
    List ().GetGroup ().EnumerateItems ()[1]->GetFirstItem ()->SetLogicalOperator (SingleCriteriaItem::Or);
    CheckEveryElement ("one composite left out");

    // A property row: only interior walls have an acoustic class. One pen row is kept.
    while (Lines ().GetItemCount () > 2)
        RemoveRow (Lines ().GetItemCount ());
    DG::EventLoop::Get ().Dispatch ([&] { List ().CreateAndAddNewPropertyCriterion (AcousticClass ().GetGuid ()); });
    ASSERT_TRUE (List ().GetRowOfLine (Lines ().GetItemCount ())->IsPropertyCriteriaItem ()) << Rows ();
    // Nothing can match here: the walls with a cut fill pen are the exterior ones, and only
    // interior walls have an acoustic class.
    CheckEveryElement ("a property row", false);
}

TEST_F (MatchExplanationTest, TheListShowsForARowWhyItDoesNotMatch)
{
    Create ();
    ChooseTool (1, MirelElem::Wall::GetClassInfo ().GetClassGuid ());
    AddRow (PenRow);
    ChooseValue (2, 2);    // Thin black (1)
    AddRow (ZoneRow);
    List ().GetGroup ().EnumerateItems ().back ()->SetStatus (DisabledOnUIDropWhenStoring);
    const SingleCriteriaItem& typeRow = *List ().GetRowOfLine (1);
    const SingleCriteriaItem& penRow = *List ().GetRowOfLine (2);
    const SingleCriteriaItem& zoneRow = *List ().GetRowOfLine (3);

    // Takes the first element of the class that has, or lacks, a cut fill pen; later ones are
    // passed over. EXPECT is used since ASSERT cannot stand in a lambda that returns a value.
    const auto find = [this] (const Tavi::Guid& classGuid, bool withCutFill) {
        Tavi::ConstRef<EDB::GeneralElem> found;
        Project ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            if (found == nullptr && elem->GetClassGuid () == classGuid && elem->GetPen (EDB::PenKind::CutFill).has_value () == withCutFill)
                found = elem;
        });
        EXPECT_NE (found, nullptr);
        return EDB::ElemPartRef (found);
    };
    const EDB::ElemPartRef exterior = find (MirelElem::Wall::GetClassInfo ().GetClassGuid (), true);
    const EDB::ElemPartRef interior = find (MirelElem::Wall::GetClassInfo ().GetClassGuid (), false);
    const EDB::ElemPartRef door = find (MirelElem::Door::GetClassInfo ().GetClassGuid (), false);

    // Expected only after the text of the pen row for the exterior wall, where changing that one
    // row is the shortest change. The interior wall gets its reason without it.
    const Tavi::UniString change = Text (6);
    EXPECT_EQ (GetWhyNotText (List (), typeRow, exterior, Settings ()), Text (1));
    EXPECT_EQ (GetWhyNotText (List (), penRow, exterior, Settings ()),
               Tavi::UniString::Printf (Text (5), Tavi::UniString ("Grey fill"), Tavi::UniString ("Thin black")) + change);
    EXPECT_EQ (GetWhyNotText (List (), zoneRow, exterior, Settings ()), Text (3));
    EXPECT_EQ (GetWhyNotText (List (), penRow, interior, Settings ()), Text (2)) << "an interior wall has no cut fill pen";
    // A door: its type is not chosen, and no change of the pen row can help it.
    const MatchAnswer doorAnswer = ExplainMatch (List (), door, Settings ());
    // The type row alone could be made to fit, but a door without a cut fill pen gives the pen row
    // nothing to take over, and both composites are needed.
    EXPECT_FALSE (doorAnswer.canBeMadeToMatch);
    // The pen composite fails as well; the type composite is named because it comes first.
    EXPECT_EQ (doorAnswer.decidingComposite, Tavi::Optional<Tavi::USize> (0));
    EXPECT_EQ (GetRowAnswerText (doorAnswer, 0), Text (4));
    EXPECT_EQ (GetRowAnswerText (doorAnswer, 1), Text (2));
    EXPECT_EQ (GetWhyNotText (List (), *List ().GetRowOfLine (1), door, Settings ()), Text (4));

    const MatchAnswer exteriorAnswer = ExplainMatch (List (), exterior, Settings ());
    EXPECT_EQ (exteriorAnswer.shortestChange, (Tavi::Array<Tavi::USize> { 1 }));
    EXPECT_EQ (exteriorAnswer.rows[1].elemValue, Tavi::Optional<Tavi::UniString> ("Grey fill"));
    EXPECT_EQ (exteriorAnswer.rows[1].rowValue, "Thin black");
    // The type composite holds for a wall, so the pen composite is the first to fail.
    EXPECT_EQ (exteriorAnswer.decidingComposite, Tavi::Optional<Tavi::USize> (1));
}

TEST_F (MatchExplanationTest, AnExpressionIsExplainedAsTheEngineEvaluatesItsTree)
{
    // and(walls or doors, or(and(fire rating is "REI 90", cost > 400), acoustic class is
    // 43)), a tree the list would never build as rows; only interior walls have an acoustic
    // class, every element a fire rating.
    const auto definition = [this] (const char* name) {
        // Returns the definition of that name. When there is none the failure is recorded and the
        // first definition stands in, as the lambda has to return something.
        for (const auto& d : Project ().GetPropertyDefinitions ().GetDefinitions ())
            if (d->GetName () == name)
                return d;
        ADD_FAILURE () << name;
        return Project ().GetPropertyDefinitions ().GetDefinitions ().front ();
    };
    const auto fireRating = definition ("Fire Rating");
    const auto cost = definition ("Cost per Unit");
    const auto acoustic = definition ("Acoustic Class");
    const auto rating = [&] (const char* text) {
        return new MirelEF::PropertyCriterion (MirelEF::PropertyCondition (*fireRating, MirelEF::Equal, Tavi::StringValue (text)));
    };
    auto types = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    types->AddCriterion (new MirelEF::ElemTypeCriterion (MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()))));
    types->AddCriterion (new MirelEF::ElemTypeCriterion (MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Door::GetClassInfo ().GetClassGuid ()))));
    auto both = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    both->AddCriterion (rating ("REI 90"));
    both->AddCriterion (new MirelEF::PropertyCriterion (MirelEF::PropertyCondition (*cost, MirelEF::Greater, Tavi::NumValue (400.0))));
    auto values = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    // The and is nested as a branch of the or, so its two criteria lie one level deeper than the
    // acoustic one.
    values->AddCriterion (std::move (both));
    values->AddCriterion (new MirelEF::PropertyCriterion (MirelEF::PropertyCondition (*acoustic, MirelEF::Equal, Tavi::IntValue (43))));
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (std::move (types));
    root->AddCriterion (std::move (values));
    const MirelEF::CriterionExpression expression (std::move (root));

    // Count the cases met on the way, so that the branches below are proven to have run. matches
    // counts elements whose fire rating row holds, not elements matching the whole expression.
    int noProperty = 0, differs = 0, matches = 0;
    Project ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const EDB::ElemPartRef part (elem);
        const MatchAnswer answer = ExplainMatch (expression, part, Settings ());
        const std::string where = elem->GetId ().ToString ();
        ASSERT_EQ (answer.matched, expression.Evaluate (MirelEF::ElemDataGetter (part), Settings ())) << where;
        // The rows are the leaves in tree order: 0 wall, 1 door, 2 fire rating, 3 cost, 4 acoustic
        // class. The composites are the root's two direct children; the nested and gets no entry
        // of its own.
        ASSERT_EQ (answer.rows.size (), 5u);
        ASSERT_EQ (answer.composites.size (), 2u);
        const auto* rootCriterion = expression.GetCriterion ();
        for (Tavi::USize i = 0; i < 2; ++i)
            EXPECT_EQ (answer.composites[i].matched, rootCriterion->GetCriterion (i)->Evaluate (MirelEF::ElemDataGetter (part), Settings (), nullptr));
        // The fire rating is the third leaf overall but the first within the second composite, and
        // row counts within the composite.
        EXPECT_EQ (answer.rows[2].composite, 1u);
        EXPECT_EQ (answer.rows[2].row, 0u);
        const auto has = [&] (const auto& d) {
            const Tavi::Owner<Tavi::DynamicValue> value = d->GetValue (MirelEF::ElemDataPropertyOwner (elem.Get (), Settings ().GetPropertyEvaluationEnvironment ()));
            return value != nullptr && !value->IsUndefined ();
        };
        const RowAnswer& rated = answer.rows[2];
        if (rated.matched) {
            ++matches;
        } else if (has (fireRating)) {
            ++differs;
            EXPECT_EQ (rated.verdict, RowVerdict::ValueDiffers) << where;
            EXPECT_EQ (rated.rowValue, "REI 90");
            EXPECT_TRUE (rated.elemValue.has_value ()) << where;
        }
        // A row without a value to compare must also say that it cannot match, which keeps it out
        // of the shortest change checked below.
        const RowAnswer& acousticRow = answer.rows[4];
        if (!has (acoustic)) {
            ++noProperty;
            EXPECT_FALSE (acousticRow.matched) << where;
            EXPECT_EQ (acousticRow.verdict, RowVerdict::NoSuchProperty) << where;
            EXPECT_FALSE (acousticRow.canMatch) << where;
        }
        // A change may name only rows that fail now and could be made to hold; touching a row that
        // already matches would not be shortest.
        for (const Tavi::USize changed : answer.shortestChange)
            EXPECT_TRUE (!answer.rows[changed].matched && answer.rows[changed].canMatch) << where;
    });
    EXPECT_GT (noProperty, 0);
    EXPECT_GT (differs, 0);
    EXPECT_GT (matches, 0);
}

}  // namespace InsightTests

namespace InsightTests {

// Works without any list: the names and values must be derived from the criteria alone and still
// read as they would in a row.
TEST_F (MatchExplanationTest, AnExpressionsAttributeCriterionReadsAsTheRowTheListWouldMake)
{
    auto types = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    types->AddCriterion (new MirelEF::ElemTypeCriterion (MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()))));
    auto pens = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    pens->AddCriterion (new MirelEF::IntCriterion (MirelEF::IntCondition (1), PenRow));
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (std::move (types));
    root->AddCriterion (std::move (pens));
    const MirelEF::CriterionExpression expression (std::move (root));

    Tavi::ConstRef<EDB::GeneralElem> exterior;
    Project ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        // Compared as optionals, so an element without a cut fill pen is simply unequal to 91 and
        // is passed over.
        if (exterior == nullptr && elem->GetPen (EDB::PenKind::CutFill) == Tavi::Optional<Tavi::Int32> (91))
            exterior = elem;
    });
    // Stops the test here, since everything below explains this one element.
    ASSERT_NE (exterior, nullptr);
    const MatchAnswer answer = ExplainMatch (expression, EDB::ElemPartRef (exterior), Settings ());
    ASSERT_EQ (answer.rows.size (), 2u);
    EXPECT_EQ (answer.rows[0].name, MirelElemFilterUI::GetResourceString (2301, 154));
    EXPECT_EQ (answer.rows[0].rowValue, "Wall");
    EXPECT_TRUE (answer.rows[0].matched);
    EXPECT_EQ (answer.rows[1].name, MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (PenRow)->GetName ());
    EXPECT_EQ (answer.rows[1].rowValue, "Thin black");
    EXPECT_EQ (answer.rows[1].elemValue, Tavi::Optional<Tavi::UniString> ("Grey fill"));
    // Pen 91 is Grey fill and the criterion asks for pen 1, Thin black. Changing that one row is
    // enough, hence the added sentence, just as for a list.
    EXPECT_EQ (GetRowAnswerText (answer, 1), Tavi::UniString::Printf (Text (5), Tavi::UniString ("Grey fill"), Tavi::UniString ("Thin black")) + Text (6));
    EXPECT_EQ (answer.decidingComposite, Tavi::Optional<Tavi::USize> (1));
}

}  // namespace InsightTests
