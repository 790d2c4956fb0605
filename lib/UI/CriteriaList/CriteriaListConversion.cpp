// The conversion between a criterion expression and the rows of the list, its one-line
// text, and picking criterion values up from an element.
//
// Index: row items of a composite; filling the list; display string; pick-up.
#include "UI/CriteriaList/CriteriaListConversion.hpp"

#include "AttributeUIRegistry.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "ICriteriaIFCCallbackInterface.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItemInfo.hpp"
#include "UI/CriteriaList/IFCClassificationCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/Evaluation.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemPartRef.hpp"
#include "model/GeneralElem.hpp"

namespace CriteriaSetEditor {

// ---- row items of a composite ----------------------------------------------------------------

namespace {

using MirelEF::CompositeCriterion;
using MirelEF::ICriterion;

// Null for a leaf as well as for a null pointer, so one test tells a group from everything else.
const CompositeCriterion* AsComposite (const ICriterion* criterion) { return dynamic_cast<const CompositeCriterion*> (criterion); }

// Whether the flattened leaves, read with "and before or", mean what the node means. Under an
// and, an or of two or more children is what flattening breaks: and(or(A, B), C) reads back
// as A or (B and C).
bool FlattensUnderAnd (const ICriterion& node);
// Judges a node that stands alone or under an or. Since and binds tighter than or, and-runs inside
// an or survive: or(A, and(B, C)) reads back as A or B and C. A composite without children passes
// and yields no rows.
bool Flattens (const ICriterion& node)
{
    const CompositeCriterion* composite = AsComposite (&node);
    if (composite == nullptr)
        return true;
    // With one child the operator joins nothing, so the child is judged as if it stood here.
    // Without this, and(or(A, B)) would go to the stricter check and fail, although A or B says
    // the same.
    if (composite->GetSize () == 1)
        return Flattens (*composite->GetCriterion (0));
    for (const Tavi::Owner<ICriterion>& child : composite->GetCriteria ()) {
        if (AsComposite (child.get ()) != nullptr && AsComposite (child.get ())->IsEmpty ())
            return false;   // an empty or matches nothing, an empty and everything: no row says that
        // Below an or, a child may again hold ors; below an and, the stricter function takes over
        // and stays in charge down to the leaves.
        if (!(composite->GetOperatorType () == CompositeCriterion::Or ? Flattens (*child) : FlattensUnderAnd (*child)))
            return false;
    }
    return true;
}

// The stricter half of the pair, for nodes joined to a neighbour by and. Nested ands vanish
// harmlessly: and(A, and(B, C)) reads back as A and B and C.
bool FlattensUnderAnd (const ICriterion& node)
{
    const CompositeCriterion* composite = AsComposite (&node);
    if (composite == nullptr)
        return true;
    // An or around one child is no real or, so and(or(A), B) still passes as A and B.
    if (composite->GetSize () == 1)
        return FlattensUnderAnd (*composite->GetCriterion (0));
    // This also turns away an or without children, because a size of one was dealt with above.
    if (composite->GetOperatorType () == CompositeCriterion::Or)
        return false;
    // Leaves need no check; a nested group must hold something and must itself flatten under an
    // and.
    for (const Tavi::Owner<ICriterion>& child : composite->GetCriteria ())
        if (AsComposite (child.get ()) != nullptr ? (AsComposite (child.get ())->IsEmpty () || !FlattensUnderAnd (*child)) : false)
            return false;
    return true;
}

using Conjunction = Tavi::Array<const ICriterion*>;

// The node as an or of and-runs of leaves; false when more than maxLeaves leaves would be
// needed.
bool ToOrOfAnds (const ICriterion& node, Tavi::Array<Conjunction>& result, Tavi::USize maxLeaves)
{
    // The runs borrow the leaves by pointer, so the result is valid only while the expression
    // lives. After false the result may be half filled and must not be used.
    const CompositeCriterion* composite = AsComposite (&node);
    result.Clear ();
    if (composite == nullptr) {
        result.Push (Conjunction { &node });
        return true;
    }
    // An or only lines up the runs of its children: or(A, and(B, C)) gives [A] and [B, C], three
    // leaves. An or without children gives no runs at all.
    if (composite->GetOperatorType () == CompositeCriterion::Or) {
        Tavi::USize leaves = 0;
        for (const Tavi::Owner<ICriterion>& child : composite->GetCriteria ()) {
            Tavi::Array<Conjunction> part;
            if (!ToOrOfAnds (*child, part, maxLeaves))
                return false;
            for (Conjunction& conjunction : part) {
                leaves += conjunction.size ();
                result.Push (std::move (conjunction));
            }
            // Each child was held to the limit on its own; this holds their sum to it as well.
            if (leaves > maxLeaves)
                return false;
        }
        return true;
    }
    // The product starts from one empty run, since a start without runs would stay without runs
    // whatever is multiplied in. An and without children therefore ends as one empty run, which
    // stands for "always matches".
    result.Push (Conjunction ());
    for (const Tavi::Owner<ICriterion>& child : composite->GetCriteria ()) {
        Tavi::Array<Conjunction> part;
        if (!ToOrOfAnds (*child, part, maxLeaves))
            return false;
        // Distributes the and over the runs so far. For and(or(A, B), C) the result grows from []
        // to [A], [B] and then to [A, C], [B, C], which is four leaves because C is repeated.
        Tavi::Array<Conjunction> product;
        // Counted afresh for each child, as the product replaces the earlier result instead of
        // adding to it.
        Tavi::USize leaves = 0;
        for (const Conjunction& left : result) {
            for (const Conjunction& right : part) {
                Conjunction joined = left;
                joined.insert (joined.end (), right.begin (), right.end ());
                leaves += joined.size ();
                // Tested before the run is stored, so the work stops at the limit. Ten ors of two
                // leaves joined by and would otherwise grow to 1024 runs of ten leaves each.
                if (leaves > maxLeaves)
                    return false;
                product.Push (std::move (joined));
            }
        }
        result = std::move (product);
    }
    return true;
}

}  // namespace

// Turns one composite into a flat sequence of leaves, each paired with the operator that joins it
// to the next. The items point into the composite, which has to outlive them. On false, why is set
// and items may already hold part of the result, so callers must ignore them.
bool GetCriteriaListRowItems (const CompositeCriterion& composite, CriteriaListRowItems& items, std::string& why, Tavi::USize maxRows)
{
    items.Clear ();
    // The plain reading comes first because it shows each leaf once. Only a group whose meaning
    // would change is expanded, at the price of repeated rows: and(or(A, B), C) becomes A and C or
    // B and C.
    if (Flattens (composite)) {
        for (const MirelEF::SubTreeItem& item : composite.GetSubTreeItems ())
            items.Push (item);
        return true;
    }
    Tavi::Array<Conjunction> conjunctions;
    if (!ToOrOfAnds (composite, conjunctions, maxRows)) {
        why = "its criteria would need more than " + std::to_string (maxRows) + " rows to be shown as the list shows criteria";
        return false;
    }
    for (const Conjunction& conjunction : conjunctions) {
        // An empty run comes from an empty and that is an alternative of its own, as in or(A,
        // and()). Inside another and it disappears in the product: and(A, and()) yields the single
        // run [A] and is accepted.
        if (conjunction.empty ()) {
            why = "it holds an empty group of criteria that always matches, which no row can show";
            return false;
        }
        // The last leaf of a run carries Or, the others And. The runs [A, C] and [B, C] give A
        // And, C Or, B And, C Or, and the closing Or is then replaced below.
        for (Tavi::USize i = 0; i < conjunction.size (); ++i)
            items.Push (MirelEF::SubTreeItem (conjunction[i], i + 1 < conjunction.size () ? CompositeCriterion::And : CompositeCriterion::Or));
    }
    // Nothing follows the last leaf. The test is needed because an empty or can leave no runs, and
    // back () must not be called on an empty array.
    if (!items.empty ())
        items.back ().second = CompositeCriterion::NoOperator;
    return true;
}

// ---- filling the list ------------------------------------------------------------------------

namespace {

// Everything but Or becomes And, including the NoOperator that the last item of a composite
// carries.
SingleCriteriaItem::LogicalOperator LogicalOperatorOf (Tavi::Int32 operatorType)
{
    return operatorType == CompositeCriterion::Or ? SingleCriteriaItem::Or : SingleCriteriaItem::And;
}

// Decides both how a composite is built and which of its items may stay in a composite of element
// types.
bool IsElemTypeCriterion (const ICriterion& criterion)
{
    return dynamic_cast<const MirelEF::ElemTypeCriterionBase*> (&criterion) != nullptr ||
           dynamic_cast<const MirelEF::SubElemTypeCriterion*> (&criterion) != nullptr;
}

// The text for the report. The most telling identification is tried first: the attribute, then the
// property of the condition, and last the class name, which is there for every criterion.
std::string DescribeCriterion (const ICriterion& criterion)
{
    if (const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (&criterion))
        return "the criterion " + attributed->GetAttributeGuid ().ToString ();
    if (const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (&criterion))
        return property->GetCondition () != nullptr ? "the property " + property->GetCondition ()->GetPropertyGuid ().ToString ()
                                                    : "a property criterion without condition";
    return "a criterion of the kind " + criterion.GetClassInfo ().GetName ();
}

bool Contains (const Tavi::Array<Tavi::Guid>& guids, const Tavi::Guid& guid)
{
    for (const Tavi::Guid& g : guids)
        if (g == guid)
            return true;
    return false;
}

// A null guid counts as not offered, even if the row listed a null entry. Ask only after the row
// was set up, since its selected sub-element is read for the call.
bool OffersSubElem (const ElemTypeCriteriaListItem& row, const Tavi::Guid& subElem)
{
    if (subElem.IsNull ())
        return false;
    for (const auto& info : row.GetSubElemInfos ())
        if (info.guid == subElem)
            return true;
    return false;
}

// A dummy interface counts the same as none at all.
bool IsRealIFCInterface (const ICriteriaSetEditorEnvironment& environment)
{
    const FindAndSelect::ICriteriaIFCCallbackInterface* callback = environment.GetIFCCallbackInterface ();
    return callback != nullptr && !callback->IsDummyInterface ();
}

}  // namespace

// Builds the rows of one composite of the expression; each criterion that gets no row is
// reported.
class CriteriaListRowBuilder {
public:
    // Holds references only and serves one composite; the list, the composite and the array of
    // dropped entries must outlive it.
    CriteriaListRowBuilder (CriteriaList& list, CompositeCriteriaItem& composite, std::string prefix, Tavi::Array<std::string>& dropped)
        : list (list), composite (composite), group (list.GetGroup ()), prefix (std::move (prefix)), dropped (dropped)
    {
    }

    // The first item decides the kind of the whole composite, so items must not be empty. Groups
    // registered by the host are asked before the attribute rows, and once one accepts the first
    // item, no attribute rows are built. The last branch reports a composite that ended without
    // rows on this path.
    void Build (const CriteriaListRowItems& items)
    {
        const ICriterion& first = *items.front ().first;
        if (IsElemTypeCriterion (first))
            BuildElemTypeRows (items);
        else if (dynamic_cast<const MirelEF::PropertyCriterion*> (&first) != nullptr)
            BuildPropertyRows (items);
        else if (!BuildGroupRows (items) && dynamic_cast<const MirelEF::IAttributedCriterion*> (&first) != nullptr)
            BuildAttributedRows (items);
        else if (composite.GetItemsCount () == 0)
            Drop ("no row can show " + DescribeCriterion (first));
    }

private:
    // The prefix, such as "composite 2: ", tells the reader of the report which group the entry
    // belongs to.
    void Drop (const std::string& what) { dropped.Push (prefix + what); }

    void BuildElemTypeRows (const CriteriaListRowItems& items)
    {
        const MirelElem::IToolRegistry& registry = list.GetEnvironment ().GetToolRegistry ();
        for (const auto& [criterion, operatorType] : items) {
            if (!IsElemTypeCriterion (*criterion)) {
                Drop (DescribeCriterion (*criterion) + " among element types");
                continue;
            }
            auto* row = new ElemTypeCriteriaListItem (list.GetEnvironment (), list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
            row->SetLogicalOperator (LogicalOperatorOf (operatorType));
            const auto* subElem = dynamic_cast<const MirelEF::SubElemTypeCriterion*> (criterion);
            // A sub-element criterion names its tool separately, so the tool is selected before
            // Setup reads the criterion itself.
            if (subElem != nullptr)
                row->SetCurrentlySelectedTool (OrvanToolType (subElem->GetTool (), registry));
            row->Setup (static_cast<const MirelEF::IAttributedCriterion&> (*criterion));
            // A sub-element the row does not offer would come back as its whole element type.
            if (subElem != nullptr && !OffersSubElem (*row, row->GetSelectedSubElemGuid ())) {
                // The row has not been handed to the composite yet, so it has to be deleted here,
                // after its guid went into the message.
                Drop ("the sub-element " + row->GetSelectedSubElemGuid ().ToString () + ", which no element type row offers");
                delete row;
                continue;
            }
            composite.AddItem (row);
        }
        // Told once for the whole composite, after its last row, and also when every item was
        // dropped.
        group.ElemTypeCompositeChanged ();
    }

    void BuildPropertyRows (const CriteriaListRowItems& items)
    {
        for (const auto& [criterion, operatorType] : items) {
            const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (criterion);
            // The row is created from the condition, so a property criterion without one has
            // nothing to show.
            if (property == nullptr || property->GetCondition () == nullptr) {
                // The description already says when the condition is missing; only a criterion of
                // another kind needs the added words.
                Drop (DescribeCriterion (*criterion) + (property == nullptr ? " among properties" : ""));
                continue;
            }
            // A property the project lacks still gets its row, which shows it as missing.
            SingleCriteriaItem* row = CreatePropertyCriteriaListItem (list.GetEnvironment (), *property->GetCondition (),
                                                                      list.GetCriteriaEnvironmentType (), list.GetOnTabItems ());
            if (row == nullptr) {
                Drop ("no row can show " + DescribeCriterion (*criterion));
                continue;
            }
            row->SetLogicalOperator (LogicalOperatorOf (operatorType));
            composite.AddItem (row);
        }
    }

    // Rows of element type groups the host registered; false when no group takes the first item.
    bool BuildGroupRows (const CriteriaListRowItems& items)
    {
        using OrvanUserInterface::CriteriaSetEditor::ElemTypeGroupCriteriaListItemInfoRegistry;
        const ElemTypeGroupCriteriaListItemInfoRegistry& registry = ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ();
        bool accepted = false;
        for (const Tavi::Guid& groupGuid : registry.GetGroupGuids ()) {
            const auto* info = registry.Find (groupGuid);
            if (info == nullptr || !info->AcceptsCriterion (*items.front ().first))
                continue;
            // Set on the first item alone, before any row exists. The caller then keeps away from
            // attribute rows even if no item can be read into the group.
            accepted = true;
            for (const auto& [criterion, operatorType] : items) {
                Tavi::UInt32 index = 0;
                MirelEF::CriteriaOperatorEnum op = MirelEF::Equal;
                // Accepting the first item says nothing about the rest, so each one is asked
                // again. The index and operator are used only when reading succeeded.
                if (!info->AcceptsCriterion (*criterion) || !info->ReadCriterion (*criterion, index, op)) {
                    Drop (DescribeCriterion (*criterion) + " in the group " + info->GetName ().ToUtf8 ());
                    continue;
                }
                auto* row = new ElemTypeGroupCriteriaListItem (list.GetEnvironment (), groupGuid);
                // The row keeps the pop-up entry, which counts from 1.
                row->SetSelectedItemIndex (index + 1);
                row->SelectOperator (op, false);
                row->SetLogicalOperator (LogicalOperatorOf (operatorType));
                composite.AddItem (row);
                group.ElemTypeCompositeChanged ();
            }
        }
        return accepted;
    }

    // Whether the attribute belongs to the one selected element type or sub-element; such
    // rows keep the composite's status.
    bool IsSpecificToSelection (const Tavi::Guid& attribute) const
    {
        const MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
        const Tavi::HashSet<MirelElem::ElemType>& tools = group.GetSelectedToolsSet ();
        bool singleInvalidType = false;
        // Exactly one selected tool is required; with none or several, only the sub-elements below
        // can still make the attribute specific.
        if (tools.GetSize () == 1) {
            const MirelElem::ElemType& type = *tools.begin ();
            singleInvalidType = !type.IsValid ();
            if (!singleInvalidType && Contains (registry.GetElemTypeSpecificAttributeIds (type), attribute))
                return true;
        }
        // A single invalid type settles the answer without a look at the sub-elements. A valid
        // type that lacks the attribute does go on to them.
        if (singleInvalidType)
            return false;
        const Tavi::Array<Tavi::Guid> subElems = group.GetSelectedSubElems ();
        return subElems.size () == 1 && !subElems.front ().IsNull () && Contains (registry.GetSubGroupAttributeGuids (subElems.front ()), attribute);
    }

    // The first rule that fits wins. A validator decides alone, whatever the group or the IFC
    // interface say. Without one, IFC property and classification rows need both an enabled
    // attribute and a real interface, IFC type rows need just the interface, and the rest depend
    // on the group.
    CriteriaItemStatus StatusOf (const SingleCriteriaItem& row, const Tavi::Guid& attribute) const
    {
        const MirelEF::IAttributeValidator* validator = MirelEF::AttributeRegistry::GetInstance ().SearchAttributeValidator (attribute);
        if (validator != nullptr)
            return validator->IsValidIn (list.GetCriteriaEnvironmentType ()) ? EnabledOnUI : DisabledOnUIDropWhenStoring;
        const bool realIFC = IsRealIFCInterface (list.GetEnvironment ());
        if (dynamic_cast<const IFCPropertyCriteriaListItem*> (&row) != nullptr || dynamic_cast<const IFCClassificationCriteriaListItem*> (&row) != nullptr)
            return group.IsItemEnabled (attribute) && realIFC ? EnabledOnUI : DisabledOnUIDropWhenStoring;
        // NOTE: like the other IFC rows, an IFC type row cannot be evaluated through the
        // fallback interface, so it is left out when stored.
        if (dynamic_cast<const IFCTypeCriteriaListItem*> (&row) != nullptr)
            return realIFC ? EnabledOnUI : DisabledOnUIDropWhenStoring;
        return group.IsItemEnabled (attribute) ? EnabledOnUI : DisabledOnUIDropWhenStoring;
    }

    void BuildAttributedRows (const CriteriaListRowItems& items)
    {
        const MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
        const MirelEF::AttributeUIRegistry& uiRegistry = MirelEF::AttributeUIRegistry::GetInstance ();
        for (const auto& [criterion, operatorType] : items) {
            const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (criterion);
            // The registry holds one prototype row per attribute. It is only looked up here; the
            // composite gets a clone.
            const SingleCriteriaItem* prototype = attributed != nullptr ? uiRegistry.SearchUI (attributed->GetAttributeGuid ()) : nullptr;
            if (prototype == nullptr) {
                Drop ("no row can show " + DescribeCriterion (*criterion));
                continue;
            }
            const Tavi::Guid& attribute = attributed->GetAttributeGuid ();
            // An attribute with a validator or validity checker takes its status from StatusOf
            // even when it is specific to the selection.
            const bool checked = registry.SearchAttributeValidator (attribute) != nullptr || registry.SearchAttributeValidityChecker (attribute) != nullptr;
            SingleCriteriaItem* row = prototype->Clone ();
            row->SetLogicalOperator (LogicalOperatorOf (operatorType));
            row->Setup (*attributed);
            composite.AddItem (row);
            // The status belongs to the composite, not to the row, so a later row that gets here
            // overwrites what an earlier one set.
            if (checked || !IsSpecificToSelection (attribute))
                composite.SetStatus (StatusOf (*row, attribute));
        }
    }

    CriteriaList&             list;
    CompositeCriteriaItem&    composite;
    GroupCriteriaListItem&    group;
    std::string               prefix;
    // Shared by the builders of all composites, so the entries follow the order of the groups.
    Tavi::Array<std::string>& dropped;
};

// Works in two phases: first every group is turned into row items, then the list is cleared and
// the rows are built. The items point into the expression, which must stay unchanged until the
// call returns.
bool CriteriaList::SetupCriteriaListItems (const MirelEF::CriterionExpression& expression, CriteriaListSetupReport* report)
{
    // Stands in when the caller wants no report, so the code below can write to result without
    // testing for null.
    CriteriaListSetupReport scratch;
    CriteriaListSetupReport& result = report != nullptr ? *report : scratch;
    // A report used for an earlier call must not carry old entries or an old refusal into this
    // one.
    result = CriteriaListSetupReport ();
    if (!MirelEF::CheckExpressionElemTypesInSubElemEditMode (expression, GetSubElemEditMode ())) {
        result.refusal = "the criteria set uses element types that cannot be chosen while editing these sub-elements";
        return false;
    }
    // What each composite becomes is worked out before anything is cleared, so that a set
    // the list cannot show leaves the list as it was.
    const CompositeCriterion* root = expression.GetCriterion ();
    Tavi::Array<CriteriaListRowItems> composites;
    if (root != nullptr) {
        // An or with a single child joins nothing and is let through.
        if (root->GetOperatorType () == CompositeCriterion::Or && root->GetSize () > 1) {
            result.refusal = "the criteria set joins its groups of criteria by or, which the list cannot show";
            return false;
        }
        for (Tavi::USize i = 0; i < root->GetSize (); ++i) {
            const CompositeCriterion* child = AsComposite (root->GetCriterion (i));
            CriteriaListRowItems items;
            std::string why;
            if (child == nullptr)
                result.dropped.Push ("composite " + std::to_string (i + 1) + ": " + DescribeCriterion (*root->GetCriterion (i)) +
                                     " outside any group of criteria");
            else if (!GetCriteriaListRowItems (*child, items, why)) {
                result.refusal = "the list cannot show group " + std::to_string (i + 1) + " of the criteria set: " + why;
                return false;
            }
            // Pushed also for a criterion outside any group, then with no items. This keeps the
            // index in step with the root, so "composite 3" in the report means the root's third
            // child in both phases.
            composites.Push (std::move (items));
        }
    }

    // Lives until the function returns, so neither clearing nor the refresh at the end requests a
    // quick refresh from the event loop.
    CriteriaListQuickRefreshDisablerGuard noQuickRefresh;
    // NOTE: the lines and the on-tab controls go with the rows: a line left behind would
    // name a deleted row when the refresh asks for the selected one.
    ClearListItems ();
    SetRemoveButtonStatus (false);
    if (root == nullptr) {
        result.refusal = "the criteria set holds no criteria";
        return false;
    }
    for (Tavi::USize i = 0; i < composites.size (); ++i) {
        if (composites[i].empty ())
            continue;
        auto* composite = new CompositeCriteriaItem (group);
        CriteriaListRowBuilder (*this, *composite, "composite " + std::to_string (i + 1) + ": ", result.dropped).Build (composites[i]);
        // NOTE: a composite left without rows would make the whole expression empty, so one
        // stale set could block storing anything; it goes, and the report says what went.
        if (composite->GetItemsCount () == 0) {
            // Two steps: the group gives the composite up first, then it is deleted, so the group
            // is not left pointing at freed memory.
            group.DeleteItem (composite);
            delete composite;
        }
    }
    // The refresh comes after all composites are in place, and its argument keeps the selection
    // cleared, unlike the refresh after pick-up.
    FullRefreshList (true);
    ReFillAddPopup ();
    return true;
}

// ---- display string ----------------------------------------------------------------------------

Tavi::UniString CriteriaList::CreateCriterionExpressionDisplayString () const
{
    Tavi::UniString text;
    for (const CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        for (const SingleCriteriaItem* row : composite->EnumerateItems ()) {
            // Every row shows its own name, also when the list leaves it out on later rows.
            text += row->GetName () + " " + row->GetSelectedOperatorText () + " ";
            if (const Tavi::Optional<Tavi::UniString> preview = row->GetPreviewText1 ())
                text += *preview;
            // Rows joined to a following one show their operator, as in " and "; a row without
            // operator text is closed by a comma and a space.
            const Tavi::UniString logical = row->GetDisplayedLogicalOperatorText ();
            text += logical.IsEmpty () ? Tavi::UniString (", ") : " " + logical + " ";
        }
    }
    // Cuts the two characters that close the last row: "Layer is Walls, " becomes "Layer is
    // Walls". Counting bytes is enough, as comma and space take one byte each. The size test keeps
    // the subtraction from wrapping round when there are no rows.
    const std::string& utf8 = text.ToUtf8 ();
    return utf8.size () >= 2 ? Tavi::UniString (utf8.substr (0, utf8.size () - 2)) : Tavi::UniString ();
}

// ---- pick-up -----------------------------------------------------------------------------------

void CriteriaList::PickUpParameters ()
{
    EDB::ElemPartRef part;
    environment.GetLastSelectedNeig (part);
    // The part stays without element when the environment has nothing to give, and the rows then
    // keep their values.
    if (part.GetElem () == nullptr)
        return;
    Tavi::Owner<MirelEF::IEvaluationSettings> settings;
    // The settings take a reference to a non-const element, while the part only holds a const one,
    // hence the cast. A null result ends the pick-up.
    environment.CreateEvaluationSettings (settings, Tavi::Ref<EDB::GeneralElem> (std::const_pointer_cast<EDB::GeneralElem> (part.GetElem ().GetShared ())),
                                          GetCriteriaEnvironmentType ());
    if (settings == nullptr)
        return;
    SetParametersFrom (part, *settings, true);
}

void CriteriaList::TransformLastSelectedNeigToSetParameters (EDB::ElemPartRef&)
{
    // Without the host's element-part queries the selected part is read as it is.
}

namespace {

// Climbs from the type's built-in class through its base classes, so a derived class counts too. A
// class guid that is not built in finds no start and gives false.
bool IsOfClass (const MirelElem::ElemType& type, const MirelElem::ClassInfo& classInfo)
{
    for (const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (type.GetClassGuid ()); info != nullptr; info = info->GetBaseClass ())
        if (info->GetClassGuid () == classInfo.GetClassGuid ())
            return true;
    return false;
}

}  // namespace

void CriteriaList::SetParametersFrom (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings, bool fromPickUp)
{
    if (fromPickUp && !IsPickUpChecked ())
        return;
    // The transformation works on a copy, so the caller's part stays as it was. Because it may
    // change the part, the element is tested only afterwards.
    EDB::ElemPartRef transformed = part;
    TransformLastSelectedNeigToSetParameters (transformed);
    if (transformed.GetElem () == nullptr)
        return;
    // Editing the parts of a stair or railing: the element itself is not what is described.
    const MirelElem::ElemType& type = transformed.GetElem ()->GetElemType ();
    const Tavi::Guid mode = GetSubElemEditMode ();
    // Only the matching pair is refused: a stair in stair mode or a railing in railing mode. A
    // railing picked up in stair mode still fills the rows.
    if ((IsOfClass (type, MirelElem::Stair::GetClassInfo ()) && mode == MirelElem::Stair::GetClassInfo ().GetClassGuid ()) ||
        (IsOfClass (type, MirelElem::Railing::GetClassInfo ()) && mode == MirelElem::Railing::GetClassInfo ().GetClassGuid ()))
        return;
    // Held over the update, the refresh and the announcement, so the changing rows request no
    // quick refresh; the full refresh below covers them.
    CriteriaListQuickRefreshDisablerGuard noQuickRefresh;
    group.SetParametersFrom (transformed, settings);
    FullRefreshList (false);
    // Announced once after the lines are up to date, whether or not a row took a new value.
    ListContentChanged ();
}

// ---- the group's part of pick-up ---------------------------------------------------------------

Tavi::ConstRef<EDB::GeneralElem> GroupCriteriaListItem::GetFindAndSelectCompatibleElem (Tavi::ConstRef<EDB::GeneralElem> elem) const
{
    // The host may redirect to the element find and select shows for a part; the sample
    // host's elements are their own.
    return elem;
}

void GroupCriteriaListItem::SetElemTypeCriteriaParameters (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings)
{
    // Each row's Setup is called before the flag is combined with or. With the operands swapped,
    // the first change would short-circuit the rest and leave later element type rows untouched.
    bool changed = false;
    for (CompositeCriteriaItem* composite : composites)
        for (SingleCriteriaItem* row : composite->EnumerateItems ())
            if (dynamic_cast<ElemTypeCriteriaListItem*> (row) != nullptr)
                changed = row->Setup (part, settings) || changed;
    if (changed)
        ElemTypeCompositeChanged ();
}

// Runs in two passes over the same rows. Element type rows go first and the group is told of their
// change, so the other rows are set up when the element types are already settled.
void GroupCriteriaListItem::SetParametersFrom (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings)
{
    // Only the element may be exchanged; the sub-group and part index are carried over.
    const EDB::ElemPartRef elemPart (GetFindAndSelectCompatibleElem (part.GetElem ()), part.GetSubGroupId (), part.GetPartIndex ());
    SetElemTypeCriteriaParameters (elemPart, settings);
    for (CompositeCriteriaItem* composite : composites)
        for (SingleCriteriaItem* row : composite->EnumerateItems ())
            if (dynamic_cast<ElemTypeCriteriaListItem*> (row) == nullptr)
                row->Setup (elemPart, settings);
}

}  // namespace CriteriaSetEditor
