/*
 * Keeps one IFC assignment and turns it into the row's preview text and its criterion. The
 * assignment comes from the host dialog or from an existing criterion, and a dialog result is
 * followed by a list refresh. Only Equal and NotEqual are offered; they stand for "has" and "has
 * not" the assignment, and the two are translated in both directions between row and condition.
 */
#include "UI/CriteriaList/IFCAssignmentCriteriaListItem.hpp"

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr int IFCTextList = 2327;

Tavi::UniString R (int index)
{
    return MirelElemFilterUI::GetResourceString (IFCTextList, index);
}

}  // namespace

IFCAssignmentCriteriaListItem::IFCAssignmentCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                              const Tavi::UniString& name)
    : IFCDataButtonCriteriaListItem (environment, name)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

IFCAssignmentCriteriaListItem::~IFCAssignmentCriteriaListItem () = default;

void IFCAssignmentCriteriaListItem::IFCDataButtonClicked (const DG::ButtonClickEvent&)
{
    ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (callback == nullptr)
        return;
    // The dialog's answer replaces the stored assignment as a whole; without a callback the row
    // keeps what it had.
    assignment = callback->GetIFCAssignmentFromDialog ();
    RefreshListAfterDialog ();
}

// "Any <kind>" for the kinds, "<kind> - <name>" for one assignment of a kind.
Tavi::Optional<Tavi::UniString> IFCAssignmentCriteriaListItem::GetPreviewColumn1Text () const
{
    const Tavi::Int32 type = assignment.AssignmentType;
    const Tavi::UniString& name = assignment.AssignmentName;
    Tavi::UniString text;
    // Types 1 to 6 and 7 to 12 share the kind names in strings 2 to 7: type 3 gives "R(1) R(4)"
    // and type 9 gives "R(4) - name". Types 13 and 15 share string 10 in the same way, 14 and 16
    // string 11.
    if (type == 0)
        text = R (1) + " " + R (8);
    else if (type >= 1 && type <= 6)
        text = R (1) + " " + R (type + 1);
    else if (type >= 7 && type <= 12)
        text = R (type - 5) + " - " + name;
    else if (type == 13)
        text = R (1) + " " + R (10);
    else if (type == 14)
        text = R (1) + " " + R (11);
    else if (type == 15)
        text = R (10) + " - " + name;
    else if (type == 16)
        text = R (11) + " - " + name;
    // Only a type outside 0 to 16 leaves the text empty, because the branches above add at least a
    // separator.
    return text.IsEmpty () ? GetIFCFallbackText () : text;
}

void IFCAssignmentCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* ifcCriterion = dynamic_cast<const FindAndSelect::IFCAssignmentCriterion*> (&criterion);
    if (ifcCriterion == nullptr)
        return;
    const auto* condition = dynamic_cast<const FindAndSelect::IFCAssignmentCondition*> (ifcCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    assignment = condition->GetIFCAssignment ();
    // A condition type that is neither of the two leaves the selected operator as it was.
    if (condition->GetType () == FindAndSelect::IFCAssignmentCondition::HasAssignment)
        SelectOperator (MirelEF::Equal, false);
    else if (condition->GetType () == FindAndSelect::IFCAssignmentCondition::HasNotAssignment)
        SelectOperator (MirelEF::NotEqual, false);
}

IFCAssignmentCriteriaListItem* IFCAssignmentCriteriaListItem::Clone () const
{
    return new IFCAssignmentCriteriaListItem (*this);
}

MirelEF::ICriterion* IFCAssignmentCriteriaListItem::CreateCriterion () const
{
    FindAndSelect::IFCAssignmentCondition condition;
    condition.SetIFCAssignment (assignment);
    // Any operator other than NotEqual builds the "has" form.
    condition.SetType (GetSelectedOperator () == MirelEF::NotEqual ? FindAndSelect::IFCAssignmentCondition::HasNotAssignment
                                                                   : FindAndSelect::IFCAssignmentCondition::HasAssignment);
    return new FindAndSelect::IFCAssignmentCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
