/*
 * Offers a fixed list of texts, each standing for an integer, and stores the chosen integer as a
 * criterion. listStrings and listValues are parallel: position i of one belongs to position i of
 * the other, and the row keeps that position, not the value. selectedIndex is the choice that
 * CreateCriterion saves, while trackedIndex drives the preview as the user moves through the
 * pop-up. Both are set together when a criterion or an element is loaded or a choice is made.
 */
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

ListSelectCriteriaListItem::ListSelectCriteriaListItem (const Tavi::UniString& name, SubType subType, const Tavi::Array<Tavi::UniString>& strings,
                                                        const Tavi::Array<unsigned int>& values)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), subType (subType), listStrings (strings), listValues (values)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

ListSelectCriteriaListItem::~ListSelectCriteriaListItem () = default;

// A value that is not in the list falls back to the first position, and the first of duplicate
// values wins. With the values 10, 20 and 30, the value 20 gives 1 and 99 gives 0.
unsigned ListSelectCriteriaListItem::IndexOfValue (Tavi::Int32 value) const
{
    for (Tavi::USize i = 0; i < listValues.size (); ++i)
        if (Tavi::Int32 (listValues[i]) == value)
            return unsigned (i);
    return 0;
}

MirelEF::ICriterion* ListSelectCriteriaListItem::CreateCriterion () const
{
    // An empty value list also ends here, so callers have to expect null.
    if (selectedIndex >= listValues.size ())
        return nullptr;
    MirelEF::IntCondition condition { Tavi::Int32 (listValues[selectedIndex]) };
    // Operators outside these two leave the condition with the operation type it was constructed
    // with.
    if (GetSelectedOperator () == MirelEF::Equal || GetSelectedOperator () == MirelEF::NotEqual)
        condition.SetOperationType (Tavi::Int32 (GetSelectedOperator ()));
    return new MirelEF::IntCriterion (condition, GetReferredAttributeGuid ());
}

Tavi::Optional<Tavi::UniString> ListSelectCriteriaListItem::GetPreviewColumn1Text () const
{
    // Uses the tracked position, so the text follows the user before a choice is made; past the
    // end of the strings it is empty.
    return trackedIndex < listStrings.size () ? listStrings[trackedIndex] : Tavi::UniString ();
}

Tavi::Optional<Tavi::UniString> ListSelectCriteriaListItem::GetPreviewColumn2Text () const
{
    return {};
}

void ListSelectCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        DG::TextPopup& popup = *items->textPopup;
        popup.DeleteAllItems ();
        popup.Prepare ("?", 100);
        for (const Tavi::UniString& text : listStrings)
            popup.AppendItem (text);
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        popup.SetStyle (0x26);
        // Pop-up values count from 1 and indices from 0: index 2 is value 3.
        popup.SetValue (Tavi::Int32 (selectedIndex + 1));
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void ListSelectCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (items != nullptr && ev.GetTabFieldIndex () == ElemTypePopupColumn) {
        // A click in the pop-up's column opens the pop-up at once and does not reach the base
        // class.
        items->textPopup->Show ();
        items->textPopup->ShowAndTrack ();
        return;
    }
    SingleCriteriaItem::ItemClicked (ev);
}

// The list hands every tracked control to the row being edited (its and/or pop-up too):
// only the row's own value pop-up moves the preview.
bool ListSelectCriteriaListItem::IsOwnPopup (const DG::ItemEvent& ev) const
{
    const OnTabItems* items = GetOnTabItems ();
    // Compares addresses, because the control's type alone would not tell two pop-ups apart.
    return items != nullptr && ev.GetSource () == items->textPopup.get ();
}

void ListSelectCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev)
{
    if (IsOwnPopup (ev))
        trackedIndex = selectedIndex;
}

void ListSelectCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    if (!IsOwnPopup (ev))
        return;
    const Tavi::Int32 value = ev.GetTrackedValue ();
    // Values outside the list, such as 0, leave the preview on its last position.
    if (value >= 1 && Tavi::USize (value) <= listStrings.size ())
        trackedIndex = Tavi::UInt32 (value - 1);
}

void ListSelectCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    const Tavi::Int32 value = popup->GetValue ();
    // Choice and preview move together here, so the preview fits the choice without a further
    // tracking event.
    if (value >= 1 && Tavi::USize (value) <= listStrings.size ())
        selectedIndex = trackedIndex = Tavi::UInt32 (value - 1);
}

void ListSelectCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    const DG::FontStyle style = GetPreviewTextStyle (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn1Text ().value_or (""), style);
}

void ListSelectCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* intCriterion = dynamic_cast<const MirelEF::IntCriterion*> (&criterion);
    if (intCriterion == nullptr || intCriterion->GetCondition () == nullptr)
        return;
    const MirelEF::IntCondition& condition = *intCriterion->GetCondition ();
    selectedIndex = trackedIndex = IndexOfValue (condition.GetValue ());
    const Tavi::Int32 op = condition.GetOperationType ();
    // The number is passed on as an operator unchanged, so 0 and 1 must mean the same on both
    // sides; other numbers leave the operator as it was.
    if (op == 0 || op == 1)
        SelectOperator (MirelEF::CriteriaOperatorEnum (op), false);
}

bool ListSelectCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute = MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::IntAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    MirelEF::IntCondition condition (1);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        // The row changes just on success, and the operator returns to Equal so that the row
        // describes the element it was taken from.
        selectedIndex = trackedIndex = IndexOfValue (condition.GetValue ());
        SelectOperator (MirelEF::Equal, false);
    }
    return taken;
}

ListSelectCriteriaListItem* ListSelectCriteriaListItem::Clone () const
{
    return new ListSelectCriteriaListItem (*this);
}

}  // namespace CriteriaSetEditor
