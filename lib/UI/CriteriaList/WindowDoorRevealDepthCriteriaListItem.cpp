/*
 * Keeps a depth together with the wall face it is measured from, and converts both, with the
 * selected operator, to and from a RevealAnchorCondition. The depth uses the length edit in the
 * value column, the face a text pop-up in its own column. Both controls come from the list, so
 * InitializeOnTabItems loads them from the row, and the change handlers copy edits back into it.
 * The face is coded as 1 for outside and 2 for inside in the condition, the pop-up value and the
 * resource texts, so these have to change together.
 */
#include "UI/CriteriaList/WindowDoorRevealDepthCriteriaListItem.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

using MirelEF::RevealAnchorCondition;
using MirelElem::WallOpeningFillerRevealDepthLocation;

WindowDoorRevealDepthCriteriaListItem::WindowDoorRevealDepthCriteriaListItem (const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetNumberOperatorTextGetter ())
{
    for (MirelEF::CriteriaOperatorEnum op : LengthRowOperators)
        AddOperator (op);
    SelectOperator (MirelEF::Equal, false);
}

WindowDoorRevealDepthCriteriaListItem::~WindowDoorRevealDepthCriteriaListItem () = default;

Tavi::UniString WindowDoorRevealDepthCriteriaListItem::GetLocationText () const
{
    return MirelElemFilterUI::GetResourceString (2326, location == MirelElem::RevealDepthFromOutsideFace ? 1 : 2);
}

// Any number other than 1 and 2 leaves the location as it is, so a condition without a usable
// anchor type does not overwrite the row's choice.
void WindowDoorRevealDepthCriteriaListItem::TakeLocation (Tavi::Int32 revealAnchorType)
{
    if (revealAnchorType == 1)
        location = MirelElem::RevealDepthFromOutsideFace;
    else if (revealAnchorType == 2)
        location = MirelElem::RevealDepthFromInsideFace;
}

void WindowDoorRevealDepthCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        PlaceLengthEdit (listBox, *items, depth);

        DG::TextPopup& popup = *items->textPopup;
        // The pop-up may still hold another row's items. They have to go first, or the two faces
        // would not be items 1 and 2, the values PopupControlChanged expects.
        popup.DeleteAllItems ();
        popup.SetButtonType (3);
        popup.SetPopupItemHeight (0);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (2326, 1), DG::Icon (), 0);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (2326, 2), DG::Icon (), 1);
        popup.SelectItem (0);
        // Items count from 1, while their data, 0 and 1, is compared with the numeric value of the
        // location. The matching item becomes the selected one.
        for (Tavi::Int16 item = 1; item <= popup.GetItemCount (); ++item)
            if (popup.GetItemData (item) == Tavi::Int64 (location))
                popup.SelectItem (item);
        // The pop-up is a square button: an item height of 22 gives 18 by 18.
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

// A click in the pop-up column opens the pop-up and goes no further; other clicks get the base
// handling.
void WindowDoorRevealDepthCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    if (!OpenTextPopupOnClick (ev, GetOnTabItems ()))
        SingleCriteriaItem::ItemClicked (ev);
}

void WindowDoorRevealDepthCriteriaListItem::LengthEditChanged (const DG::RealEditChangeEvent& ev)
{
    if (const auto* edit = ev.GetSource<DG::RealEdit> ())
        depth = edit->GetValue ();
}

void WindowDoorRevealDepthCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    if (popup->GetValue () == 1)
        location = MirelElem::RevealDepthFromOutsideFace;
    else if (popup->GetValue () == 2)
        location = MirelElem::RevealDepthFromInsideFace;
}

// Draws for more than one column: the depth in the value column and the face in whichever other
// column the event names.
void WindowDoorRevealDepthCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    DG::DrawContext context (ev);
    const DG::Rect rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2);
    context.DrawPlainText (rect, ev.GetTabFieldIndex () == ValueColumn1 ? GetLengthValueText (depth) : GetLocationText (),
                           GetPreviewTextStyle (ev));
}

Tavi::Optional<Tavi::UniString> WindowDoorRevealDepthCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetLengthValueText (depth);
}

Tavi::Optional<Tavi::UniString> WindowDoorRevealDepthCriteriaListItem::GetPreviewColumn2Text () const
{
    // Text 3 of the resource is the format into which the face text is inserted.
    return Tavi::UniString::Printf (MirelElemFilterUI::GetResourceString (2326, 3), GetLocationText ());
}

bool WindowDoorRevealDepthCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RealAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    // Anchor type 0 is a neutral start: if the attribute does not set it, TakeLocation keeps the
    // present face.
    RevealAnchorCondition condition (0.0, MirelEF::RealSimpleCondition::Equal, 0);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        depth = condition.GetValue ();
        TakeLocation (condition.GetRevealAnchorType ());
        SelectOperator (MirelEF::Equal, false);
    }
    return taken;
}

void WindowDoorRevealDepthCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* realCriterion = dynamic_cast<const MirelEF::RealCriterion*> (&criterion);
    if (realCriterion == nullptr)
        return;
    // The counterpart of the wall offset row's check: a plain RealSimpleCondition has no face and
    // is refused here. A null condition also ends as null, so one test covers both.
    const auto* condition = dynamic_cast<const RevealAnchorCondition*> (realCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    depth = condition->GetValue ();
    // An unmapped operation type keeps the current operator, while depth and face are still taken.
    if (const auto op = OperatorOfRealOperationType (condition->GetOperationType ()))
        SelectOperator (*op, false);
    TakeLocation (condition->GetRevealAnchorType ());
}

WindowDoorRevealDepthCriteriaListItem* WindowDoorRevealDepthCriteriaListItem::Clone () const
{
    return new WindowDoorRevealDepthCriteriaListItem (*this);
}

MirelEF::ICriterion* WindowDoorRevealDepthCriteriaListItem::CreateCriterion () const
{
    const Tavi::Optional<Tavi::Int32> operationType = RealOperationTypeOf (GetSelectedOperator ());
    if (!operationType)
        return nullptr;
    // Reverse of TakeLocation, so a criterion built here loads back with the same face. An outside
    // depth of 0.1 with Less becomes value 0.1, the type for Less and anchor 1.
    const Tavi::Int32 anchorType = location == MirelElem::RevealDepthFromOutsideFace ? 1 : 2;
    return new MirelEF::RealCriterion (RevealAnchorCondition (depth, *operationType, anchorType), GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
