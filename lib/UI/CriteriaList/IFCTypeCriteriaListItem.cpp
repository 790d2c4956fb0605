/*
 * Keeps the IFC entity type of a row and carries it between the pop-up, model elements, stored
 * criteria and the preview. InitializeOnTabItems fills the pop-up from the callback's two lists
 * and matches it to the row's type; PopupControlChanged writes the user's choice back. The Setup
 * overloads load the type, and CreateCriterion turns type and operator into an integer criterion.
 * The type is the value that counts: selectedPosition mirrors where it sits in the pop-up and is
 * worked out again by a fill that finds the type.
 */
#include "UI/CriteriaList/IFCTypeCriteriaListItem.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

IFCTypeCriteriaListItem::IFCTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), environment (&environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

IFCTypeCriteriaListItem::~IFCTypeCriteriaListItem () = default;

ICriteriaIFCCallbackInterface* IFCTypeCriteriaListItem::GetIFCCallback () const
{
    // The qualified name reaches the namespace's function; without it, lookup would stop at this
    // member, which takes no argument.
    return CriteriaSetEditor::GetIFCCallback (environment);
}

void IFCTypeCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    OnTabItems* items = GetOnTabItems ();
    if (IsEnabledOnUI () && items != nullptr) {
        DG::PopupControl& popup = *items->popupControl;
        popup.DeleteAllItems ();
        popup.SetButtonType (3);
        popup.SetPopupItemHeight (0);

        Tavi::Array<IFCType> used;
        Tavi::Array<IFCType> all;
        if (const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ()) {
            used = callback->GetUsedIFCTypes ();
            all = callback->GetAllIFCTypes ();
        }
        bool listed = false;
        const auto append = [&] (IFCType type) {
            // The type travels as the entry's item data, so reading a choice back does not depend
            // on the order of the entries. With used types A and B and a full list A, B, C, the
            // positions are A = 1, B = 2, separator = 3 and C = 4.
            const Tavi::Int16 entry = popup.AppendItem (IFCTypeToString (type), DG::Icon (), Tavi::Int64 (type));
            if (type == ifcType) {
                selectedPosition = entry;
                listed = true;
            }
        };
        for (IFCType type : used)
            append (type);
        if (!used.IsEmpty ())
            popup.AppendSeparator ();
        for (IFCType type : all)
            if (!used.Contains (type))
                append (type);

        // A listed type selects its own entry. An undefined type falls back on selectedPosition,
        // initially 1, and then adopts that entry's type, so that the row holds what the pop-up
        // shows.
        if (listed || ifcType == IFCUndefinedType) {
            if (selectedPosition >= 1 && selectedPosition <= popup.GetItemCount ())
                popup.SelectItem (Tavi::Int16 (selectedPosition));
            // A row without a type of its own takes the entry shown.
            const Tavi::Int16 selected = popup.GetSelectedItem ();
            if (selected > 0 && !popup.IsSeparator (selected))
                ifcType = IFCType (popup.GetItemData (selected));
        } else {
            // Selecting a row never changes its criterion: a stored type the callback does
            // not list stays, shown as it is, until the user chooses another.
            popup.SelectItem (0);
        }

        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void IFCTypeCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    DrawIFCPreview (ev, GetPreviewColumn1Text ().value_or (Tavi::UniString ()));
}

void IFCTypeCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    // The model's IFC data changed since the pop-up was filled: fill it again.
    ICriteriaIFCCallbackInterface* callback = GetIFCCallback ();
    if (callback != nullptr && callback->GetChangeState ())
        FullRefreshList ();
}

void IFCTypeCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    // Positions count from 1. No selection, a position out of range and the separator carry no
    // type, so the row keeps the one it has.
    const Tavi::Int16 selected = popup->GetSelectedItem ();
    if (selected < 1 || selected > popup->GetItemCount () || popup->IsSeparator (selected))
        return;
    ifcType = IFCType (popup->GetItemData (selected));
    selectedPosition = selected;
}

Tavi::Optional<Tavi::UniString> IFCTypeCriteriaListItem::GetPreviewColumn1Text () const
{
    const Tavi::UniString text = IFCTypeToString (ifcType);
    return text.IsEmpty () ? GetIFCFallbackText () : text;
}

bool IFCTypeCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::IntAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    // The condition starts with the row's present type, and its value is read back just when the
    // attribute reports success. The operator is left alone either way.
    MirelEF::IntCondition condition (ifcType);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken)
        ifcType = IFCType (condition.GetValue ());
    return taken;
}

void IFCTypeCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* intCriterion = dynamic_cast<const MirelEF::IntCriterion*> (&criterion);
    if (intCriterion == nullptr || intCriterion->GetCondition () == nullptr)
        return;
    const MirelEF::IntCondition& condition = *intCriterion->GetCondition ();
    ifcType = IFCType (condition.GetValue ());
    if (const ICriteriaIFCCallbackInterface* callback = GetIFCCallback ()) {
        // This position counts within the full list alone, whereas the pop-up puts the used types
        // and a separator in front; the next fill that finds the type overwrites it. The search
        // runs backwards, so the last of duplicate entries wins.
        const Tavi::Array<IFCType> all = callback->GetAllIFCTypes ();
        for (Tavi::USize i = all.GetSize (); i > 0; --i)
            if (all[i - 1] == ifcType) {
                selectedPosition = Tavi::Int32 (i);
                break;
            }
    }
    // Other operation types leave the operator as it was. The cast relies on both enums giving
    // these two operators the same numbers.
    const Tavi::Int32 op = condition.GetOperationType ();
    if (op == MirelEF::IntCondition::Equal || op == MirelEF::IntCondition::NotEqual)
        SelectOperator (MirelEF::CriteriaOperatorEnum (op), false);
}

IFCTypeCriteriaListItem* IFCTypeCriteriaListItem::Clone () const
{
    return new IFCTypeCriteriaListItem (*this);
}

MirelEF::ICriterion* IFCTypeCriteriaListItem::CreateCriterion () const
{
    const MirelEF::IntCondition condition (ifcType, GetSelectedOperator () == MirelEF::NotEqual ? MirelEF::IntCondition::NotEqual
                                                                                                : MirelEF::IntCondition::Equal);
    return new MirelEF::IntCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
