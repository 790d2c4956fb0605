/*
 * Carries a material index between the shared attribute pop-up, the preview cell and an integer
 * criterion. InitializeOnTabItems loads the row's index into the pop-up control. While the user
 * moves through the pop-up, the tracking handlers update a second index that the preview reads,
 * and the change handler stores the final choice in the first. Both Setup overloads fill the row
 * through SetMaterial, one from an element and one from an existing criterion, and CreateCriterion
 * turns the index and operator back into a condition.
 */
#include "UI/CriteriaList/MaterialCriteriaListItem.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/PenCriteriaListItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

MaterialCriteriaListItem::MaterialCriteriaListItem (const Tavi::UniString& name, const ADB::AttributeAccess* attributeSetProvider,
                                                    bool withGeneral)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), withGeneral (withGeneral), attributeSetProvider (attributeSetProvider)
{
    // The row offers just these two operators, and both Setup and CreateCriterion rely on that.
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

MaterialCriteriaListItem::~MaterialCriteriaListItem () = default;

void MaterialCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        // Without the shared controls there is nothing to place, and the base class step at the
        // end is skipped too.
        if (items == nullptr)
            return;
        // The control is a square 4 units smaller than the line, so a line height of 20 gives 16
        // by 16.
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        // This control is lent to one row after another, so everything that depends on the row is
        // set again here on each loan.
        UC::UC257& control = *items->userControl257;
        control.SetSize (size, size);
        control.SetUserData (attributeSetProvider);
        control.SetButtonType (1);
        control.SetHeaderType (1);
        control.SetControlType (4);
        // The general flag takes effect only here. A later SetWithGeneral does not reach a control
        // that is already placed.
        control.SetCallback (withGeneral ? UC::MaterialWithGeneralControlCallBack : UC::MaterialControlCallBack);
        control.SetAttributeIndex (material);
        listBox.SetOnTabItem (ElemTypePopupColumn, control);
        control.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void MaterialCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    // The base class sees the click only when it did not open the pop-up.
    if (!OpenAttributePopupOnClick (ev, GetOnTabItems ()))
        SingleCriteriaItem::ItemClicked (ev);
}

void MaterialCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    // Each tracking session starts from the stored choice, so an entry hovered over in an earlier,
    // abandoned session does not linger in the preview.
    trackedMaterial = material;
}

void MaterialCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    // Only the tracked index moves, so the criterion stays as it was until the change event
    // arrives. An event from another kind of control is ignored.
    if (const auto* control = ev.GetSource<UC::AttributeUserControl> ())
        trackedMaterial = control->GetAttributeIndex ();
}

void MaterialCriteriaListItem::UC257Changed (const DG::UserControlChangeEvent& ev)
{
    if (const auto* control = ev.GetSource<UC::AttributeUserControl> ())
        material = control->GetAttributeIndex ();
}

// Tries the name from the attribute set first, then a fixed resource text for an invalid index.
// What remains is a valid index without a name, or without an attribute set to ask, and that gets
// the fallback text.
Tavi::Optional<Tavi::UniString> MaterialCriteriaListItem::GetPreviewColumn1Text () const
{
    Tavi::UniString name;
    const ADB::AttributeSet* attributes = attributeSetProvider != nullptr ? attributeSetProvider->GetAttributeSetPtr () : nullptr;
    if (attributes != nullptr && attributes->AttributeIndexToName (ADB::SurfaceTypeId, trackedMaterial, name) == Tavi::NoError)
        return name;
    if (!trackedMaterial.IsValid ())
        return MirelElemFilterUI::GetResourceString (700, 1);
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    // With no registered setup data, a default-constructed one supplies the text.
    return setup != nullptr ? setup->fallbackText : UC::AttributeControlSetupData ().fallbackText;
}

Tavi::Optional<Tavi::UniString> MaterialCriteriaListItem::GetPreviewColumn2Text () const
{
    // The result is an Optional that holds an empty text, which is not the same as an Optional
    // without a value.
    return Tavi::UniString ();
}

void MaterialCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    // For a cell 20 high the swatch is 16, drawn from 2 to 18, and the text starts at 22.
    const DG::Int32 swatch = ev.GetHeight () - 4;
    const ADB::AttributeSet* attributes = attributeSetProvider != nullptr ? attributeSetProvider->GetAttributeSetPtr () : nullptr;
    const ADB::Surface* surface = attributes != nullptr ? attributes->Get<ADB::Surface> (trackedMaterial) : nullptr;
    if (surface != nullptr)
        context.DrawSample (DG::Rect (2, 2, 2 + swatch, 2 + swatch), "surface", trackedMaterial.ToInt32 (), surface->GetName (),
                           DG::Color (surface->GetColor ().red, surface->GetColor ().green, surface->GetColor ().blue), DG::Colors::White,
                           false);
    // The text keeps its offset even when no surface was found and no swatch was drawn, so names
    // line up across rows.
    context.DrawPlainText (DG::Rect (swatch + 6, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn1Text ().value_or (""),
                           GetPreviewTextStyle (ev));
}

bool MaterialCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    // The search yields null when the attribute is not found as an integer attribute, and the row
    // is then left unchanged.
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::IntAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    // The condition starts with the row's present index, and the attribute fills in the element's
    // value. The row takes the result over only on success.
    MirelEF::IntCondition condition (material.ToInt32 ());
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        SetMaterial (Tavi::CreateAttributeIndex (condition.GetValue ()));
        SelectOperator (MirelEF::Equal, false);
    }
    return taken;
}

void MaterialCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    // A criterion of another type, or one without a condition, leaves the row untouched.
    const auto* intCriterion = dynamic_cast<const MirelEF::IntCriterion*> (&criterion);
    if (intCriterion == nullptr || intCriterion->GetCondition () == nullptr)
        return;
    const MirelEF::IntCondition& condition = *intCriterion->GetCondition ();
    SetMaterial (Tavi::CreateAttributeIndex (condition.GetValue ()));
    const Tavi::Int32 op = condition.GetOperationType ();
    // An operation the row does not offer is skipped, and the present operator stays while the
    // material is still taken over. The cast relies on both enums using the same numbers for these
    // two operations.
    if (op == MirelEF::IntCondition::Equal || op == MirelEF::IntCondition::NotEqual)
        SelectOperator (MirelEF::CriteriaOperatorEnum (op), false);
}

MaterialCriteriaListItem* MaterialCriteriaListItem::Clone () const
{
    return new MaterialCriteriaListItem (*this);
}

MirelEF::ICriterion* MaterialCriteriaListItem::CreateCriterion () const
{
    // Whatever is not NotEqual is written as Equal.
    const MirelEF::IntCondition condition (material.ToInt32 (), GetSelectedOperator () == MirelEF::NotEqual
                                                                     ? MirelEF::IntCondition::NotEqual
                                                                     : MirelEF::IntCondition::Equal);
    return new MirelEF::IntCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
