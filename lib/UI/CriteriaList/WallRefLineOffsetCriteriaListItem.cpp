/*
 * Keeps one length and converts it, with the selected operator, to and from a real criterion whose
 * condition is the plain RealSimpleCondition. The length comes from the length edit, from an
 * element or from a criterion, and is formatted only for display. The free functions at the top
 * hold the operator mapping, the placing of the edit and the opening of the pop-up, which other
 * rows share. A pick-up finds its attribute through the referred guid, so that has to be set
 * first.
 */
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"

#include <typeinfo>

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

using MirelEF::RealSimpleCondition;

// An empty optional marks an operator without a counterpart, so no number is reserved for "none".
// Contains, for example, gives an empty result, and CreateCriterion then returns null.
Tavi::Optional<Tavi::Int32> RealOperationTypeOf (MirelEF::CriteriaOperatorEnum op)
{
    switch (op) {
        case MirelEF::Equal:          return RealSimpleCondition::Equal;
        case MirelEF::NotEqual:       return RealSimpleCondition::NotEqual;
        case MirelEF::Less:           return RealSimpleCondition::Less;
        case MirelEF::Greater:        return RealSimpleCondition::Greater;
        case MirelEF::LessOrEqual:    return RealSimpleCondition::LessOrEqual;
        case MirelEF::GreaterOrEqual: return RealSimpleCondition::GreaterOrEqual;
        default:                      return {};
    }
}

// Has to stay the exact inverse of RealOperationTypeOf: a row set to Less must come back as Less
// after CreateCriterion and Setup.
Tavi::Optional<MirelEF::CriteriaOperatorEnum> OperatorOfRealOperationType (Tavi::Int32 operationType)
{
    switch (operationType) {
        case RealSimpleCondition::Equal:          return MirelEF::Equal;
        case RealSimpleCondition::Less:           return MirelEF::Less;
        case RealSimpleCondition::Greater:        return MirelEF::Greater;
        case RealSimpleCondition::NotEqual:       return MirelEF::NotEqual;
        case RealSimpleCondition::LessOrEqual:    return MirelEF::LessOrEqual;
        case RealSimpleCondition::GreaterOrEqual: return MirelEF::GreaterOrEqual;
        default:                                  return {};
    }
}

// The edit belongs to the list and not to the row, so the row's value is loaded before the edit is
// shown. The items are taken by reference, which leaves the null check to the caller.
void PlaceLengthEdit (DG::SingleSelListBox& listBox, OnTabItems& items, double value)
{
    DG::LengthEdit& edit = *items.lengthEdit;
    edit.SetSize (listBox.GetTabFieldWidth (ValueColumn1) - 4, CriteriaListItem::GetListItemHeight (listBox) - 4);
    edit.SetValue (value);
    listBox.SetOnTabItem (ValueColumn1, edit);
    edit.Show ();
}

// True means the click is used up; on false the caller passes it on to the base class. Missing
// items count as not handled, so callers may hand over GetOnTabItems unchecked.
bool OpenTextPopupOnClick (const DG::ListBoxClickEvent& ev, OnTabItems* items)
{
    if (items == nullptr || ev.GetTabFieldIndex () != ElemTypePopupColumn)
        return false;
    items->textPopup->Show ();
    items->textPopup->ShowAndTrack ();
    return true;
}

WallRefLineOffsetCriteriaListItem::WallRefLineOffsetCriteriaListItem (const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ())
{
    for (MirelEF::CriteriaOperatorEnum op : LengthRowOperators)
        AddOperator (op);
    SelectOperator (MirelEF::Equal, false);
}

WallRefLineOffsetCriteriaListItem::~WallRefLineOffsetCriteriaListItem () = default;

// A disabled row gets no edit but still runs the base part. Without on-tab items the method ends
// before the base part as well.
void WallRefLineOffsetCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        PlaceLengthEdit (listBox, *items, offset);
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void WallRefLineOffsetCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    // NOTE: this row places no pop-up of its own, so a click in the pop-up column must not
    // open the list's text pop-up with whatever another row left in it.
    SingleCriteriaItem::ItemClicked (ev);
}

void WallRefLineOffsetCriteriaListItem::LengthEditChanged (const DG::RealEditChangeEvent& ev)
{
    // Stores the edit's double unrounded; the precision of GetLengthValueText affects only the
    // displayed text.
    if (const auto* edit = ev.GetSource<DG::RealEdit> ())
        offset = edit->GetValue ();
}

void WallRefLineOffsetCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetLengthValueText (offset),
                           GetPreviewTextStyle (ev));
}

Tavi::Optional<Tavi::UniString> WallRefLineOffsetCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetLengthValueText (offset);
}

Tavi::Optional<Tavi::UniString> WallRefLineOffsetCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString ();
}

// The attribute writes into a local condition, and the row changes only on success, so a failed
// pick-up keeps the former offset and operator. An unknown guid or an attribute that is not real
// gives false.
bool WallRefLineOffsetCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RealAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    RealSimpleCondition condition;
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        offset = condition.GetValue ();
        SelectOperator (MirelEF::Equal, false);
    }
    return taken;
}

void WallRefLineOffsetCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* realCriterion = dynamic_cast<const MirelEF::RealCriterion*> (&criterion);
    // The missing condition has to be ruled out here because it is dereferenced below.
    if (realCriterion == nullptr || realCriterion->GetCondition () == nullptr)
        return;
    // Exactly the plain class: a reveal depth condition carries a location this row cannot show.
    const MirelEF::IRealCondition& condition = *realCriterion->GetCondition ();
    // A dynamic_cast would also accept classes derived from RealSimpleCondition; comparing typeid
    // does not, and it makes the static_cast below valid.
    if (typeid (condition) != typeid (RealSimpleCondition))
        return;
    const auto& simple = static_cast<const RealSimpleCondition&> (condition);
    offset = simple.GetValue ();
    // With an operation type outside the mapping, the offset is still taken and the operator stays
    // as it was.
    if (const auto op = OperatorOfRealOperationType (simple.GetOperationType ()))
        SelectOperator (*op, false);
}

WallRefLineOffsetCriteriaListItem* WallRefLineOffsetCriteriaListItem::Clone () const
{
    return new WallRefLineOffsetCriteriaListItem (*this);
}

// The selected operator alone decides whether a criterion can be built; zero and negative offsets
// are passed on unchanged.
MirelEF::ICriterion* WallRefLineOffsetCriteriaListItem::CreateCriterion () const
{
    const Tavi::Optional<Tavi::Int32> operationType = RealOperationTypeOf (GetSelectedOperator ());
    if (!operationType)
        return nullptr;
    return new MirelEF::RealCriterion (RealSimpleCondition (offset, *operationType), GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
