/*
 * Explains for one element why a criteria list or an expression admits it or not, and which rows
 * to change so that it would. Both ExplainMatch overloads fill a flat array of row answers and
 * build an and/or tree whose leaves are indices into that array. ExplainLeaf judges one criterion,
 * and Conclude then reads the finished tree and rows to get the overall result, the deciding
 * composite and the shortest change. The rows must therefore be complete before the tree is
 * evaluated. The text functions at the end turn a row's answer into a message from the resources.
 */
#include "UI/Insight/MatchExplanation.hpp"

#include <limits>
#include <vector>

#include "AttributeUIRegistry.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/OperatorTextGetter.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Insight/ListSnapshot.hpp"
#include "base/DynamicValue.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/Evaluation.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemPartRef.hpp"

namespace CriteriaSetEditor {

namespace {

// Larger than any real number of rows, so it loses every comparison for the lowest cost; it must
// not be added to, as the sum would wrap around.
constexpr Tavi::USize Impossible = std::numeric_limits<Tavi::USize>::max ();

// The and/or tree over the rows, as the engine evaluates it.
struct Node {
    // A leaf uses only row, an index into the answer's rows; an inner node uses only isAnd and
    // children.
    bool leaf = false;
    bool isAnd = true;
    Tavi::USize row = 0;
    std::vector<Node> children;
};

// Stops at the first child that settles the result: a failing one under and, a holding one under
// or. For an and over true, false, true the second child differs from isAnd, so the result is
// false and the third is not looked at.
bool Holds (const Node& node, const Tavi::Array<RowAnswer>& rows)
{
    if (node.leaf)
        return rows[node.row].evaluated && rows[node.row].matched;
    for (const Node& child : node.children)
        if (Holds (child, rows) != node.isAnd)
            return !node.isAnd;
    // An empty and holds, an empty or does not.
    return node.isAnd;
}

// The fewest rows to change for the node to hold; Impossible when no change can do it.
Tavi::USize ChangeCost (const Node& node, const Tavi::Array<RowAnswer>& rows)
{
    // A leaf costs 0 when it holds and 1 when changing its row can make it hold. A row that is not
    // evaluated, cannot match or is disabled has no price at all.
    if (node.leaf) {
        const RowAnswer& row = rows[node.row];
        if (row.evaluated && row.matched)
            return 0;
        return row.evaluated && row.canMatch && row.verdict != RowVerdict::RowDisabled ? 1 : Impossible;
    }
    // An and adds up its children, an or takes the lowest of them. For (a and b) or c with all
    // three failing but changeable, the and costs 2 and c costs 1, so the whole costs 1. An empty
    // or stays Impossible.
    Tavi::USize cost = node.isAnd ? 0 : Impossible;
    for (const Node& child : node.children) {
        const Tavi::USize childCost = ChangeCost (child, rows);
        // One child that cannot be made to hold makes the whole and impossible; the test comes
        // before the addition so that Impossible is not summed.
        if (node.isAnd)
            cost = childCost == Impossible || cost == Impossible ? Impossible : cost + childCost;
        else if (childCost < cost)
            cost = childCost;
    }
    return cost;
}

// Marks the rows that make up the cost ChangeCost found. Call it only for a node whose cost is not
// Impossible: an and passes on to all its children without asking whether they can be changed.
void CollectChange (const Node& node, const Tavi::Array<RowAnswer>& rows, std::vector<bool>& chosen)
{
    if (node.leaf) {
        if (!(rows[node.row].evaluated && rows[node.row].matched))
            chosen[node.row] = true;
        return;
    }
    if (node.isAnd) {
        for (const Node& child : node.children)
            CollectChange (child, rows, chosen);
        return;
    }
    // One branch is enough for an or. The comparison is strict, so of equally cheap branches the
    // first is taken, and a branch that already holds costs 0 and leads to no marks.
    const Node* cheapest = nullptr;
    Tavi::USize best = Impossible;
    for (const Node& child : node.children) {
        const Tavi::USize cost = ChangeCost (child, rows);
        if (cost < best) {
            best = cost;
            cheapest = &child;
        }
    }
    if (cheapest != nullptr)
        CollectChange (*cheapest, rows, chosen);
}

Tavi::UniString NumberText (double value)
{
    return Tavi::NumValue (value).ToDisplayText (6);
}

// Takes the element's value into a copy of the condition through the attribute (as
// pick-up does); false when the element has no such value.
bool PickUp (const MirelEF::IAttribute& attribute, MirelEF::ICondition& condition, const EDB::ElemPartRef& part,
             const MirelEF::IEvaluationSettings& settings)
{
    // The attribute and the condition must be of the same kind; a pair that does not fit falls
    // through the other tests and ends in false. The condition passed in is the one handed over
    // for setup, so callers give a clone.
    if (const auto* ints = dynamic_cast<const MirelEF::IntAttribute*> (&attribute))
        if (auto* typed = dynamic_cast<MirelEF::IntCondition*> (&condition))
            return ints->SetupCondition (part, *typed, settings);
    if (const auto* reals = dynamic_cast<const MirelEF::RealAttribute*> (&attribute))
        if (auto* typed = dynamic_cast<MirelEF::IRealCondition*> (&condition))
            return reals->SetupCondition (part, *typed, settings);
    if (const auto* strings = dynamic_cast<const MirelEF::StringAttribute*> (&attribute))
        if (auto* typed = dynamic_cast<MirelEF::IStringCondition*> (&condition))
            return strings->SetupCondition (part, *typed, settings);
    if (const auto* guids = dynamic_cast<const MirelEF::GuidAttribute*> (&attribute))
        if (auto* typed = dynamic_cast<MirelEF::GuidCondition*> (&condition))
            return guids->SetupCondition (part, *typed, settings);
    if (const auto* refs = dynamic_cast<const MirelEF::RefAttribute*> (&attribute))
        if (auto* typed = dynamic_cast<MirelEF::IRefCondition*> (&condition))
            return refs->SetupCondition (part, *typed, settings);
    return false;
}

// Gives no text for other kinds, reference conditions among them. PickUp can succeed for those all
// the same, so a leaf may have a value and still no text for it.
Tavi::Optional<Tavi::UniString> ConditionValueText (const MirelEF::ICondition& condition)
{
    if (const auto* ints = dynamic_cast<const MirelEF::IntCondition*> (&condition))
        return Tavi::IntValue (ints->GetValue ()).ToDisplayText ();
    if (const auto* reals = dynamic_cast<const MirelEF::IRealCondition*> (&condition))
        return NumberText (reals->GetValue ());
    if (const auto* strings = dynamic_cast<const MirelEF::StringSimpleCondition*> (&condition))
        return strings->GetValue ();
    if (const auto* strings = dynamic_cast<const MirelEF::StringSimpleCaseInsensitiveCondition*> (&condition))
        return strings->GetValue ();
    if (const auto* guids = dynamic_cast<const MirelEF::GuidCondition*> (&condition))
        return guids->GetValue ().ToUniString ();
    return {};
}

// What the engine can tell of one leaf: whether it holds, why not, whether a change of it
// can make it hold, and the values beside each other where it knows them.
void ExplainLeaf (const MirelEF::ICriterion& criterion, const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings,
                  RowAnswer& answer)
{
    const EDB::GeneralElem* elem = part.GetElem ().Get ();
    // Without an element the criterion is not evaluated and counts as not matched. The verdict set
    // next is a first guess that the branches below replace where they know a better reason.
    answer.matched = elem != nullptr && criterion.Evaluate (MirelEF::ElemDataGetter (part), settings, nullptr);
    answer.verdict = answer.matched ? RowVerdict::Matched : RowVerdict::ValueDiffers;
    // Rows of a list arrive with their name; only the leaves of a bare expression get one here,
    // with the criterion's class name as the last resort.
    if (answer.name.IsEmpty ()) {
        if (dynamic_cast<const MirelEF::ElemTypeCriterionBase*> (&criterion) != nullptr)
            answer.name = MirelElemFilterUI::GetResourceString (2301, 154);
        else if (const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (&criterion);
                 attributed != nullptr && MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attributed->GetAttributeGuid ()) != nullptr)
            answer.name = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attributed->GetAttributeGuid ())->GetName ();
        else
            answer.name = Tavi::UniString (criterion.GetClassInfo ().GetName ());
    }
    if (elem == nullptr) {
        answer.verdict = answer.matched ? RowVerdict::Matched : RowVerdict::NoSuchProperty;
        return;
    }

    // Element type criteria: another type can always be chosen.
    if (dynamic_cast<const MirelEF::ElemTypeCriterionBase*> (&criterion) != nullptr ||
        dynamic_cast<const MirelEF::SubElemTypeCriterion*> (&criterion) != nullptr) {
        answer.canMatch = true;
        if (const MirelElem::ClassInfo* own = MirelElem::FindBuiltInClassInfo (elem->GetClassGuid ()))
            answer.elemValue = Tavi::UniString (own->GetName ());
        if (const auto* base = dynamic_cast<const MirelEF::ElemTypeCriterionBase*> (&criterion); base != nullptr && answer.operatorText.IsEmpty ())
            answer.operatorText = GetDefaultOperatorTextGetter ()->GetText (base->GetOperator () == MirelEF::ElemTypeCriterionBase::IsNot
                                                                              ? MirelEF::NotEqual
                                                                              : MirelEF::Equal);
        // The choice as the element type pop-up names it.
        if (answer.rowValue.IsEmpty ()) {
            // An empty choice has its own text, a known class gives its name, and a class that is
            // not among the built-in ones gets a general text.
            if (const auto* typed = dynamic_cast<const MirelEF::ElemTypeCriterion*> (&criterion)) {
                const MirelElem::ClassInfo* chosen = MirelElem::FindBuiltInClassInfo (typed->GetTool ().GetElemType ().GetClassGuid ());
                answer.rowValue = typed->GetTool ().IsEmpty () ? MirelElemFilterUI::GetResourceString (30501, 3)
                                  : chosen != nullptr          ? Tavi::UniString (chosen->GetName ())
                                                               : MirelElemFilterUI::GetResourceString (30501, 8);
            } else if (dynamic_cast<const MirelEF::DrawingElementCriterion*> (&criterion) != nullptr) {
                answer.rowValue = MirelElemFilterUI::GetResourceString (30501, 4);
            } else if (dynamic_cast<const MirelEF::ModelElementCriterion*> (&criterion) != nullptr) {
                answer.rowValue = MirelElemFilterUI::GetResourceString (30501, 5);
            }
        }
        if (!answer.matched)
            answer.verdict = RowVerdict::ElemTypeNotChosen;
        return;
    }

    // Without a condition the first verdict stands and no values are given.
    if (const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (&criterion)) {
        const MirelEF::PropertyCondition* condition = property->GetCondition ();
        if (condition == nullptr)
            return;
        if (answer.rowValue.IsEmpty ())
            answer.rowValue = condition->GetValue ().ToDisplayText ();
        if (answer.operatorText.IsEmpty () && condition->GetOperator () <= MirelEF::CriteriaOperatorEnum (21))
            answer.operatorText = GetDefaultOperatorTextGetter ()->GetText (condition->GetOperator ());
        const MirelEF::PropertyEvaluationEnvironment environment = settings.GetPropertyEvaluationEnvironment ();
        const Property::PropertyQuery query (environment.definitions);
        const auto definition = query.GetDefinition (condition->GetPropertyGuid ());
        // A list row keeps the name it shows; an expression's leaf takes the definition's name in
        // place of the one set above.
        if (definition != nullptr && answer.item == nullptr)
            answer.name = definition->GetName ();
        Tavi::Owner<Tavi::DynamicValue> value;
        if (definition != nullptr)
            value = definition->GetValue (MirelEF::ElemDataPropertyOwner (elem, environment));
        // An undefined value counts as none, just like a missing definition: the verdict becomes
        // NoSuchProperty and no change of the row is offered.
        const bool hasValue = value != nullptr && !value->IsUndefined ();
        if (hasValue)
            answer.elemValue = value->ToDisplayText ();
        answer.canMatch = hasValue;
        if (!answer.matched && !hasValue)
            answer.verdict = RowVerdict::NoSuchProperty;
        return;
    }

    if (const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (&criterion)) {
        const MirelEF::IAttribute* attribute =
            MirelEF::AttributeRegistry::GetInstance ().SearchAttribute (attributed->GetAttributeGuid (), elem->GetElemType ());
        const MirelEF::ICondition* condition = attributed->GetCondition ();
        // An expression's leaf shows as the row the list would make of it, where the
        // attribute has one: the row's operator and value texts, and the element's value as
        // that row takes it.
        Tavi::Owner<SingleCriteriaItem> asRow;
        if (answer.item == nullptr)
            if (const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attributed->GetAttributeGuid ())) {
                // The registry's prototype is shared, so the criterion is set up in a clone of it.
                asRow.reset (prototype->Clone ());
                if (asRow != nullptr) {
                    asRow->Setup (*attributed);
                    answer.operatorText = asRow->GetSelectedOperatorText ();
                    answer.rowValue = asRow->GetPreviewText1 ().value_or (Tavi::UniString ());
                }
            }
        // Used when no row could be made or the row shows an empty text.
        if (condition != nullptr && answer.rowValue.IsEmpty ())
            if (Tavi::Optional<Tavi::UniString> text = ConditionValueText (*condition))
                answer.rowValue = *text;
        bool hasValue = false;
        if (attribute != nullptr && attribute->IsValidForElemType (elem->GetElemType ()) && condition != nullptr) {
            // Picking up overwrites the value, so it works on a clone and the criterion being
            // explained stays as it is.
            const Tavi::Owner<MirelEF::ICondition> copy (condition->Clone ());
            hasValue = PickUp (*attribute, *copy, part, settings);
            if (hasValue)
                answer.elemValue = ConditionValueText (*copy);
            // Setting the row up from the element replaces what it held, which is why its operator
            // and value texts were read before this. The element's value then has the same form as
            // the row's.
            if (hasValue && asRow != nullptr && asRow->Setup (part, settings))
                answer.elemValue = asRow->GetPreviewText1 ().value_or (Tavi::UniString ());
        }
        // If the element has a value for the attribute, a change of the row is taken to be able to
        // make it hold; otherwise no value in the row would help.
        answer.canMatch = hasValue;
        if (!answer.matched && !hasValue)
            answer.verdict = RowVerdict::NoSuchProperty;
        return;
    }
    // A kind the engine judges by itself: a change of its value may always make it hold.
    answer.canMatch = true;
}

// Walks the criteria depth first and adds one row answer for each leaf. rowInComposite is passed
// by reference, so rows keep counting through nested groups: in a and (b or c) the leaves get 0, 1
// and 2.
Node BuildExpressionNode (const MirelEF::ICriterion& criterion, Tavi::USize composite, Tavi::USize& rowInComposite,
                          const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings, MatchAnswer& answer)
{
    Node node;
    if (const auto* nested = dynamic_cast<const MirelEF::CompositeCriterion*> (&criterion)) {
        node.isAnd = nested->GetOperatorType () != MirelEF::CompositeCriterion::Or;
        for (const Tavi::Owner<MirelEF::ICriterion>& child : nested->GetCriteria ())
            if (child != nullptr)
                node.children.push_back (BuildExpressionNode (*child, composite, rowInComposite, part, settings, answer));
        return node;
    }
    node.leaf = true;
    // Taken before the row is added, so it is the index the new row will have.
    node.row = answer.rows.size ();
    RowAnswer& row = answer.rows.emplace_back ();
    row.composite = composite;
    row.row = rowInComposite++;
    ExplainLeaf (criterion, part, settings, row);
    return node;
}

// The composite that decided the root's result, if one did.
Tavi::Optional<Tavi::USize> DecidingComposite (const Node& root, const MatchAnswer& answer)
{
    // Finds the first composite that settles the root: one that fails under and, one that holds
    // under or. With composites true, false, false under and, the answer is 1. There is none when
    // all hold under and, or none holds under or. The root's children and the answer's composites
    // must line up, since one index is used for both.
    for (Tavi::USize i = 0; i < root.children.size (); ++i) {
        const bool holds = answer.composites[i].matched;
        if (answer.composites[i].leftOut)
            continue;
        if (root.isAnd ? !holds : holds)
            return i;
    }
    return {};
}

void Conclude (const Node& root, MatchAnswer& answer)
{
    // An incomplete answer does not match, whatever the rows say, and its cost below is
    // Impossible, so no change is suggested for it either.
    answer.matched = answer.complete && Holds (root, answer.rows);
    answer.decidingComposite = DecidingComposite (root, answer);
    if (answer.matched) {
        answer.canBeMadeToMatch = true;
        return;
    }
    const Tavi::USize cost = answer.complete ? ChangeCost (root, answer.rows) : Impossible;
    answer.canBeMadeToMatch = cost != Impossible;
    if (!answer.canBeMadeToMatch)
        return;
    std::vector<bool> chosen (answer.rows.size (), false);
    CollectChange (root, answer.rows, chosen);
    // The marks are read in row order, so shortestChange is ascending and holds each row once.
    for (Tavi::USize i = 0; i < chosen.size (); ++i)
        if (chosen[i])
            answer.shortestChange.push_back (i);
}

}  // namespace

MatchAnswer ExplainMatch (const MirelEF::CriterionExpression& expression, const EDB::ElemPartRef& elem,
                          const MirelEF::IEvaluationSettings& settings)
{
    MatchAnswer answer;
    const MirelEF::CompositeCriterion* root = expression.GetCriterion ();
    if (root == nullptr) {
        answer.complete = false;
        return answer;
    }
    Node rootNode;
    rootNode.isAnd = root->GetOperatorType () != MirelEF::CompositeCriterion::Or;
    for (const Tavi::Owner<MirelEF::ICriterion>& child : root->GetCriteria ()) {
        // Skipped before an index is given out, so the composites stay in step with the root's
        // children.
        if (child == nullptr)
            continue;
        Tavi::USize rowInComposite = 0;
        const Tavi::USize index = answer.composites.size ();
        answer.composites.emplace_back ();
        rootNode.children.push_back (BuildExpressionNode (*child, index, rowInComposite, elem, settings, answer));
        // Works only after the node is built, as that is what fills in the rows it reads.
        answer.composites[index].matched = Holds (rootNode.children.back (), answer.rows);
    }
    Conclude (rootNode, answer);
    return answer;
}

// Evaluates the list row by row and joins the results itself, so that each answer can be tied to
// the row it came from. The composites are joined by and.
MatchAnswer ExplainMatch (const CriteriaList& list, const EDB::ElemPartRef& elem, const MirelEF::IEvaluationSettings& settings)
{
    MatchAnswer answer;
    Node root;
    root.isAnd = true;
    for (const CompositeCriteriaItem* composite : list.GetGroup ().EnumerateItems ()) {
        const Tavi::USize index = answer.composites.size ();
        CompositeAnswer& compositeAnswer = answer.composites.emplace_back ();
        // Being left out of the expression and being disabled are separate: the first decides
        // whether the rows are evaluated, the second which verdict they show.
        compositeAnswer.leftOut = !composite->KeepWhenStoringCriteria ();
        compositeAnswer.disabled = !composite->IsEnabledOnUI ();
        // An empty composite leaves the expression without a criterion and the answer incomplete,
        // unless the composite is left out anyway.
        if (composite->GetItemsCount () == 0)
            answer.complete = answer.complete && compositeAnswer.leftOut;

        // Rows joined by and bind first: the composite is an or of runs of and.
        Node compositeNode;
        compositeNode.isAnd = false;
        // Collects rows until one is not followed by and. For A and B or C, A opens the run, B
        // closes it as (A, B), and C, being the last row, closes a run of its own.
        Node run;
        const Tavi::Array<SingleCriteriaItem*>& items = composite->EnumerateItems ();
        for (Tavi::USize i = 0; i < items.size (); ++i) {
            const SingleCriteriaItem& item = *items[i];
            const Tavi::USize rowIndex = answer.rows.size ();
            // The reference holds until the next row is added, which happens only in the next pass
            // of the loop.
            RowAnswer& row = answer.rows.emplace_back ();
            row.composite = index;
            row.row = i;
            // Marks the answer as that of a list row, which ExplainLeaf checks, and lets
            // GetWhyNotText find it by address. It points into the list, so the answer should not
            // outlive the list's rows.
            row.item = &item;
            row.name = item.GetName ();
            row.operatorText = item.GetSelectedOperatorText ();
            row.rowValue = item.GetPreviewText1 ().value_or (Tavi::UniString ());
            if (const Tavi::Optional<Tavi::UniString> second = item.GetPreviewText2 (); second && !second->IsEmpty ())
                row.rowValue += " " + *second;
            row.evaluated = !compositeAnswer.leftOut;

            const Tavi::Owner<MirelEF::ICriterion> criterion (item.CreateCriterion ());
            // A row that builds no criterion makes the answer incomplete only when its composite
            // is part of the expression.
            if (criterion == nullptr) {
                if (row.evaluated)
                    answer.complete = false;
                row.verdict = RowVerdict::ValueDiffers;
            } else {
                // Kept so that a row showing an empty value still does afterwards, as ExplainLeaf
                // fills in an empty text from the condition.
                const Tavi::UniString engineValue = row.rowValue;
                ExplainLeaf (*criterion, elem, settings, row);
                row.rowValue = engineValue;
                // Dropped because it may be written differently from the row's own value; it is
                // set again only if a copy of the row can take the element's value.
                row.elemValue.reset ();
                // The element's value as this row shows values: a copy of the row takes it
                // (an element type row: the element's own type).
                Tavi::Owner<SingleCriteriaItem> copy = CopyListRow (list, item);
                if (copy != nullptr)
                    copy->SetCompositeItem (item.GetCompositeItem ());
                bool taken = false;
                if (copy != nullptr && !elem.GetElem ().IsNull ()) {
                    if (auto* typeRow = dynamic_cast<ElemTypeCriteriaListItem*> (copy.get ())) {
                        const MirelElem::IToolRegistry& registry = list.GetEnvironment ().GetToolRegistry ();
                        typeRow->SetCurrentlySelectedTool (
                            OrvanToolType (MirelEF::CreateCritToolTypeByElemType (registry, elem.GetElem ()->GetElemType ()), registry));
                        // Set to equal so that the copy states the element's own type even when
                        // the row itself excludes a type.
                        typeRow->SelectOperator (MirelEF::Equal, false);
                        // An element without a sub-group id is described by its type alone; for
                        // the others the copy must also be set up from the element.
                        taken = elem.GetSubGroupId () == EDB::NoSubGroupId || typeRow->Setup (elem, settings);
                    } else {
                        taken = copy->Setup (elem, settings);
                    }
                }
                if (taken) {
                    row.elemValue = copy->GetPreviewText1 ().value_or (Tavi::UniString ());
                    if (const Tavi::Optional<Tavi::UniString> second = copy->GetPreviewText2 (); second && !second->IsEmpty ())
                        *row.elemValue += " " + *second;
                    // The copy now holds the element's own value. If its criterion admits the
                    // element, there is a change that works, so canMatch is turned on; it is not
                    // turned off here. This name hides the flag tested above.
                    const Tavi::Owner<MirelEF::ICriterion> taken (copy->CreateCriterion ());
                    if (taken != nullptr && taken->Evaluate (MirelEF::ElemDataGetter (elem), settings, nullptr))
                        row.canMatch = true;
                }
                if (dynamic_cast<const ElemTypeCriteriaListItem*> (&item) != nullptr && !row.matched)
                    row.verdict = RowVerdict::ElemTypeNotChosen;
            }
            // Comes after the other verdicts so that it replaces them, even Matched. The row's
            // matched flag stays, so an evaluated row that holds still counts in the tree, while
            // one that fails cannot be part of the change.
            if (compositeAnswer.disabled)
                row.verdict = RowVerdict::RowDisabled;
            if (!row.evaluated)
                row.matched = false;

            Node leaf;
            leaf.leaf = true;
            leaf.row = rowIndex;
            run.children.push_back (std::move (leaf));
            // The last row's logical operator joins nothing.
            if (i + 1 == items.size () || item.GetLogicalOperator () != SingleCriteriaItem::And) {
                compositeNode.children.push_back (std::move (run));
                // Starts afresh, since a moved-from node must not be relied on to be empty.
                run = Node ();
            }
        }
        compositeAnswer.matched = !compositeAnswer.leftOut && !items.empty () && Holds (compositeNode, answer.rows);
        if (compositeAnswer.leftOut) {
            // Not part of the expression: it neither holds nor fails the root.
            Node always;
            // An empty and holds and costs nothing, so it changes neither the result nor the
            // shortest change. It keeps the root's children in step with the composites.
            always.isAnd = true;
            root.children.push_back (std::move (always));
        } else {
            root.children.push_back (std::move (compositeNode));
        }
    }
    Conclude (root, answer);
    return answer;
}

Tavi::UniString GetRowAnswerText (const MatchAnswer& answer, Tavi::USize rowIndex)
{
    if (rowIndex >= answer.rows.size ())
        return {};
    const RowAnswer& row = answer.rows[rowIndex];
    Tavi::UniString text;
    switch (row.verdict) {
        case RowVerdict::Matched:           text = MirelElemFilterUI::GetResourceString (5260, 1); break;
        case RowVerdict::NoSuchProperty:    text = MirelElemFilterUI::GetResourceString (5260, 2); break;
        case RowVerdict::RowDisabled:       text = MirelElemFilterUI::GetResourceString (5260, 3); break;
        case RowVerdict::ElemTypeNotChosen: text = MirelElemFilterUI::GetResourceString (5260, 4); break;
        case RowVerdict::ValueDiffers:
            // The text with both values needs the element's value; when that is unknown, a text
            // without values is used.
            text = row.elemValue ? Tavi::UniString::Printf (MirelElemFilterUI::GetResourceString (5260, 5), *row.elemValue, row.rowValue)
                                 : MirelElemFilterUI::GetResourceString (5260, 7);
            break;
    }
    // A row in the shortest change gets an addition to its text, whatever its verdict. The indices
    // there are unique, so it is added once at most.
    for (const Tavi::USize chosen : answer.shortestChange)
        if (chosen == rowIndex)
            text += MirelElemFilterUI::GetResourceString (5260, 6);
    return text;
}

// Explains the whole list on every call and then looks for the row by its address, so a copy of a
// row, or a row of another list, gives an empty text.
Tavi::UniString GetWhyNotText (const CriteriaList& list, const SingleCriteriaItem& row, const EDB::ElemPartRef& elem,
                               const MirelEF::IEvaluationSettings& settings)
{
    const MatchAnswer answer = ExplainMatch (list, elem, settings);
    for (Tavi::USize i = 0; i < answer.rows.size (); ++i)
        if (answer.rows[i].item == &row)
            return GetRowAnswerText (answer, i);
    return {};
}

}  // namespace CriteriaSetEditor
