/*
 * Runs the value pop-up of a link row: it fills the control, follows the user's choice, draws the
 * preview and gives derived rows helpers to load and create reference criteria. Two indices carry
 * the state: selectedIndex is the chosen entry, and trackedIndex is the pop-up position, counted
 * from 0, that the preview shows. Tracking moves the second alone; a change of the control goes
 * through SetSelected, which brings both into line. The entries come from the derived class, and
 * InitializeArray has to run before they are read.
 */
#include "UI/CriteriaList/LinkCriteriaListItem.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/LinkPopupPositions.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

LinkCriteriaListItem::LinkCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name,
                                            Tavi::Int32 anyTextIndex)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), anyTextIndex (anyTextIndex), environment (environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

// The copy is bound to the same environment object, which must therefore outlive the row and its
// copies.
LinkCriteriaListItem::LinkCriteriaListItem (const LinkCriteriaListItem& source) = default;

LinkCriteriaListItem::~LinkCriteriaListItem () = default;

void LinkCriteriaListItem::SetSelected (Tavi::UInt32 index)
{
    selectedIndex = index;
    // The two indices use different scales: entry 2 has tracked index 3, since the separator takes
    // position 1.
    trackedIndex = LinkPopup::TrackedIndexFromIndex (index);
}

bool LinkCriteriaListItem::SetupConditionFromElem (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings,
                                                   MirelEF::IRefCondition& condition) const
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RefAttribute> (GetReferredAttributeGuid ());
    return attribute != nullptr && attribute->SetupCondition (elemPart, condition, settings);
}

const MirelEF::IRefCondition* LinkCriteriaListItem::RefConditionOf (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* refCriterion = dynamic_cast<const MirelEF::RefCriterion*> (&criterion);
    return refCriterion != nullptr ? refCriterion->GetCondition () : nullptr;
}

void LinkCriteriaListItem::SelectEntry (Tavi::UInt32 entry, bool negated)
{
    SetSelected (entry);
    SelectOperator (negated ? MirelEF::NotEqual : MirelEF::Equal, false);
}

MirelEF::ICriterion* LinkCriteriaListItem::CreateRefCriterion (MirelEF::IRefCondition& condition) const
{
    // Writes into the caller's condition: 1 for NotEqual, 0 for the other operators.
    condition.SetType (GetSelectedOperator () == MirelEF::NotEqual ? 1 : 0);
    return new MirelEF::RefCriterion (condition, GetReferredAttributeGuid ());
}

Tavi::UniString LinkCriteriaListItem::GetAnyText () const
{
    return MirelElemFilterUI::GetResourceString (2312, anyTextIndex);
}

void LinkCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        // The list is rebuilt before it is counted, so the pop-up shows the project's present
        // entries.
        InitializeArray ();
        DG::TextPopup& popup = *items->textPopup;
        popup.DeleteAllItems ();
        popup.Prepare ("?", 100);
        popup.AppendItem (GetAnyText ());
        const Tavi::USize count = GetEntryCount ();
        // Entry 0 is already shown as the "any" item, so real entries exist from a count of 2 on
        // and the loop starts at 1. With a count of 3 the items are "any" = 1, separator = 2,
        // entry 1 = 3 and entry 2 = 4, which is why PopupValueFromIndex (2) gives 4.
        if (count >= 2) {
            popup.AppendSeparator ();
            for (Tavi::USize i = 1; i < count; ++i)
                popup.AppendItem (GetEntryText (i));
        }
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        popup.SetStyle (0x22);
        popup.SetValue (LinkPopup::PopupValueFromIndex (selectedIndex));
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void LinkCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    if (!OpenTextPopupOnClick (ev, GetOnTabItems ()))
        SingleCriteriaItem::ItemClicked (ev);
}

void LinkCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    // Tracking starts from the chosen entry, dropping a position left by an earlier tracking.
    trackedIndex = LinkPopup::TrackedIndexFromIndex (selectedIndex);
}

void LinkCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        trackedIndex = LinkPopup::TrackedIndexFromPopupValue (popup->GetValue ());
}

void LinkCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        SetSelected (LinkPopup::IndexFromPopupValue (popup->GetValue ()));
}

Tavi::UniString LinkCriteriaListItem::GetPreviewText () const
{
    if (trackedIndex == 0)
        return GetAnyText ();
    // The preview can be asked for before InitializeOnTabItems has built the list, so an empty
    // list is built here on demand.
    if (GetEntryCount () == 0)
        InitializeArray ();
    // Undoes the step over the separator: tracked index 3 is entry 2. The separator's own position
    // 1 gives entry 0, and a position past the end gives an empty text.
    const Tavi::USize entry = trackedIndex - 1;
    return entry < GetEntryCount () ? GetEntryText (entry) : Tavi::UniString ();
}

Tavi::Optional<Tavi::UniString> LinkCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetPreviewText ();
}

Tavi::Optional<Tavi::UniString> LinkCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString ();
}

void LinkCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewText (), GetPreviewTextStyle (ev));
}

}  // namespace CriteriaSetEditor
