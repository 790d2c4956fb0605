#include "UI/CriteriaList/PenCriteriaListItem.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"
#include "toolkit/usercontrols/DrawingUtilities.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr double PointsPerMillimetre = 2.8346456692913;

}  // namespace

bool OpenAttributePopupOnClick (const DG::ListBoxClickEvent& ev, OnTabItems* items)
{
    const auto* listBox = ev.GetSource<DG::ListBox> ();
    if (items == nullptr || listBox == nullptr)
        return false;
    const Tavi::Int32 x = ev.GetPositionX ();
    if (x < listBox->GetTabFieldEndPosition (ValueColumn2) - 40 || x > listBox->GetTabFieldEndPosition (ElemTypePopupColumn))
        return false;
    // The stand-in's attribute control has no pop-up of its own to track: showing it is
    // what the user sees open.
    items->userControl257->Show ();
    return true;
}

PenCriteriaListItem::PenCriteriaListItem (const Tavi::UniString& name, const ADB::AttributeAccess* attributeSetProvider, SubType subType)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), penControlData (attributeSetProvider), subType (subType)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
    RefreshPenControlData ();
}

PenCriteriaListItem::~PenCriteriaListItem () = default;

bool PenCriteriaListItem::IsPseudoPenIndex (Tavi::Int32 index)
{
    return index == UC::RGBPenIndex || index == UC::CustomPenIndex || index == UC::NoOutlinePenIndex;
}

bool PenCriteriaListItem::IsUsablePen (Tavi::Int32 index) const
{
    const Tavi::Int32 lowest = subType == PenWithEmptyPens ? -1 : 1;
    return (index >= lowest && index <= ADB::MaxPenIndex) || IsPseudoPenIndex (index);
}

void PenCriteriaListItem::RefreshPenControlData ()
{
    penControlData.RemoveAdditionalPens ();
    if (pen == UC::RGBPenIndex)
        UC::AddRGBPseudoPen (penControlData);
    else if (pen == UC::CustomPenIndex)
        UC::AddCustomPseudoPen (penControlData);
    else if (pen == UC::NoOutlinePenIndex)
        UC::AddNoOutlinePseudoPen (penControlData);
}

void PenCriteriaListItem::SetPen (int value)
{
    if (value < INT16_MIN || value > INT16_MAX || value == pen)
        return;
    pen = trackedPen = Tavi::Int16 (value);
    RefreshPenControlData ();
}

void PenCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        const Tavi::Int32 height = GetListItemHeight (listBox) - 4;
        UC::UC257& control = *items->userControl257;
        control.SetSize (height, height);
        control.SetUserData (static_cast<const UC::PenControlData*> (&penControlData));
        control.SetButtonType (1);
        control.SetHeaderType (1);
        control.SetControlType (1);
        control.SetCallback (subType == PenWithEmptyPens ? UC::GMPenWNullControlCallBack : UC::PenControlCallBack);
        control.SetValue (trackedPen);
        listBox.SetOnTabItem (ElemTypePopupColumn, control);
        control.Show ();

        if (!IsPseudoPen (trackedPen)) {
            const Tavi::Int32 width = listBox.GetTabFieldEndPosition (ValueColumn2) - listBox.GetTabFieldBeginPosition (ValueColumn2) - 42;
            if (subType == PenWithEmptyPens) {
                DG::IntEdit& edit = *items->intEdit;
                edit.SetSize (width, height);
                edit.SetRange (-1, ADB::MaxPenIndex);
                edit.SetValue (pen);
                listBox.SetOnTabItem (ValueColumn2, edit);
                edit.Show ();
            } else {
                DG::PosIntEdit& edit = *items->posIntEdit;
                edit.SetSize (width, height);
                edit.SetRange (1, ADB::MaxPenIndex);
                edit.SetValue (Tavi::UInt32 (pen >= 1 && pen <= ADB::MaxPenIndex ? pen : 1));
                listBox.SetOnTabItem (ValueColumn2, edit);
                edit.Show ();
            }
        }
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void PenCriteriaListItem::IntEditChanged (const DG::IntEditChangeEvent& ev)
{
    if (const auto* edit = ev.GetSource<DG::IntEdit> ())
        SetPen (edit->GetValue ());
}

void PenCriteriaListItem::PosIntEditChanged (const DG::PosIntEditChangeEvent& ev)
{
    if (const auto* edit = ev.GetSource<DG::PosIntEdit> ())
        SetPen (int (edit->GetValue ()));
}

void PenCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    if (!OpenAttributePopupOnClick (ev, GetOnTabItems ()))
        SingleCriteriaItem::ItemClicked (ev);
}

void PenCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    const auto* control = ev.GetSource<DG::UserControl> ();
    if (control == nullptr)
        return;
    const Tavi::Int32 value = control->GetValue ();
    if (value < INT16_MIN || value > INT16_MAX)
        return;
    trackedPen = Tavi::Int16 (value);
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr || IsPseudoPen (trackedPen))
        return;
    if (subType == PenWithEmptyPens)
        items->intEdit->SetValue (trackedPen);
    else if (trackedPen >= 1)
        items->posIntEdit->SetValue (Tavi::UInt32 (trackedPen));
}

void PenCriteriaListItem::UC257Changed (const DG::UserControlChangeEvent& ev)
{
    const auto* control = ev.GetSource<DG::UserControl> ();
    if (control == nullptr)
        return;
    SetPen (control->GetValue ());
    trackedPen = pen;
    if (DG::SingleSelListBox* listBox = GetListBox ()) {
        // The number field comes or goes with a pseudo pen.
        if (OnTabItems* items = GetOnTabItems ()) {
            listBox->RemoveOnTabItem (ValueColumn2);
            items->intEdit->Hide ();
            items->posIntEdit->Hide ();
        }
        InitializeOnTabItems (*listBox);
    }
}

Tavi::Optional<Tavi::UniString> PenCriteriaListItem::GetPreviewColumn1Text () const
{
    if (const UC::AdditionalPen* pseudo = penControlData.GetAdditionalPen (trackedPen))
        return pseudo->text;
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    const UC::AttributeControlSetupData defaults;
    const UC::AttributeControlSetupData& texts = setup != nullptr ? *setup : defaults;
    if (subType == PenWithEmptyPens && trackedPen == -1)
        return texts.backgroundPenText;
    if (subType == PenWithEmptyPens && trackedPen == 0)
        return texts.transparentPenText;
    const ADB::AttributeSet* attributes = penControlData.GetAttributeSet ();
    const ADB::Pen* tablePen = attributes != nullptr ? attributes->GetPen (trackedPen) : nullptr;
    if (tablePen == nullptr)
        return Tavi::UniString ();
    if (tablePen->weight < 0.00001)
        return Tavi::UniString::Printf ("0 %T", texts.millimeterUnitText);
    if (!DG::IsImperialLengthUnit (DG::UnitPreferences::Current ().length.unit))
        return Tavi::UniString::Printf ("%.2f %T", tablePen->weight, texts.millimeterUnitText);
    return Tavi::UniString::Printf ("%.2f %T", tablePen->weight * PointsPerMillimetre, texts.pointUnitText);
}

Tavi::Optional<Tavi::UniString> PenCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString::Printf ("%ld", long (trackedPen));
}

void PenCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    const DG::Int16 column = ev.GetTabFieldIndex ();
    if (column != ValueColumn1 && column != ValueColumn2)
        return;
    DG::DrawContext context (ev);
    const DG::FontStyle style = GetPreviewTextStyle (ev);
    if (column == ValueColumn2) {
        context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn2Text ().value_or (""), style);
        return;
    }
    const DG::Int32 swatch = ev.GetHeight () - 4;
    const DG::Rect swatchRect (2, 2, 2 + swatch, 2 + swatch);
    if (const UC::AdditionalPen* pseudo = penControlData.GetAdditionalPen (trackedPen))
        context.DrawIcon (swatchRect, pseudo->icon);
    else if (const ADB::AttributeSet* attributes = penControlData.GetAttributeSet ())
        UC::DrawColorIntoRect (context, *attributes, trackedPen, swatchRect);
    context.DrawPlainText (DG::Rect (swatch + 6, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn1Text ().value_or (""), style);
}

bool PenCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::IntAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    MirelEF::IntCondition condition (pen);
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        SetPen (condition.GetValue ());
        SelectOperator (MirelEF::Equal, false);
    }
    return taken;
}

void PenCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* intCriterion = dynamic_cast<const MirelEF::IntCriterion*> (&criterion);
    if (intCriterion == nullptr || intCriterion->GetCondition () == nullptr)
        return;
    const MirelEF::IntCondition& condition = *intCriterion->GetCondition ();
    SetPen (condition.GetValue ());
    const Tavi::Int32 op = condition.GetOperationType ();
    if (op == MirelEF::IntCondition::Equal || op == MirelEF::IntCondition::NotEqual)
        SelectOperator (MirelEF::CriteriaOperatorEnum (op), false);
}

PenCriteriaListItem* PenCriteriaListItem::Clone () const
{
    return new PenCriteriaListItem (*this);
}

MirelEF::ICriterion* PenCriteriaListItem::CreateCriterion () const
{
    if (!IsUsablePen (pen))
        return nullptr;
    const MirelEF::IntCondition condition (pen, GetSelectedOperator () == MirelEF::NotEqual ? MirelEF::IntCondition::NotEqual
                                                                                         : MirelEF::IntCondition::Equal);
    return new MirelEF::IntCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
