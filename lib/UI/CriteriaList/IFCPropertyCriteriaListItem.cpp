/*
 * Edits a test on one IFC property or attribute: a logical, number or text value compared by an
 * operator. The condition member holds the value, the value type and the names, and the value type
 * decides which operators and which input control the line gets. User input is written straight
 * into that condition, while the operator stays with the row until CreateCriterion translates it
 * into a condition type. For logical values firstValueChosen mirrors the pop-up's choice and has
 * to agree with the value text. After the condition is replaced, the operators are rebuilt first
 * and one is selected afterwards.
 */
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

namespace {

using Condition = FindAndSelect::IFCPropertyCondition;

constexpr int RowTextList = 2301;
constexpr int TrueText = 187;
constexpr int FalseText = 188;
constexpr int AttributeWord = 190;

Tavi::UniString RowText (int index)
{
    return MirelElemFilterUI::GetResourceString (RowTextList, index);
}

// Row operator and the condition type it builds. "Is" and "is not" build the value forms
// (6, 7); reading also takes the older text forms (4, 5).
constexpr struct {
    // CreateCriterion searches this table by operator and the criterion Setup by type, so an
    // operator offered in InitializeOperators needs an entry here to reach the criterion.
    MirelEF::CriteriaOperatorEnum op;
    Condition::Type type;
} OperatorTypes[] = {
    { MirelEF::Equal, Condition::IsEqualValue },
    { MirelEF::NotEqual, Condition::IsNotEqualValue },
    { MirelEF::Less, Condition::IsLess },
    { MirelEF::Greater, Condition::IsGreater },
    { MirelEF::LessOrEqual, Condition::IsLessOrEqual },
    { MirelEF::GreaterOrEqual, Condition::IsGreaterOrEqual },
    { MirelEF::Contains, Condition::Contains },
    { MirelEF::BeginsWith, Condition::BeginsWith },
    { MirelEF::EndsWith, Condition::EndsWith },
    { MirelEF::HasValue, Condition::HasValue },
    { MirelEF::HasNoValue, Condition::HasNoValue },
};

}  // namespace

IFCPropertyCriteriaListItem::IFCPropertyCriteriaListItem () : SingleCriteriaItem (Tavi::UniString (), GetDefaultOperatorTextGetter ())
{
    // Works on the value type of a fresh condition; Initialize or Setup rebuilds the operators
    // once the real type is known.
    InitializeOperators ();
}

IFCPropertyCriteriaListItem::~IFCPropertyCriteriaListItem () = default;

void IFCPropertyCriteriaListItem::Initialize (const PropertyAttributeForIES& property)
{
    // Matches the "true" text set below for a logical property, so the pop-up and the condition
    // start with the same choice.
    firstValueChosen = true;
    // Drops the value of an earlier property; number and text rows start empty.
    condition.SetValue (Tavi::UniString ());
    switch (property.ValueType) {
        case PropertyAttributeForIES::Logical:
            condition.SetValueType (Condition::Logical);
            condition.SetValue (RowText (TrueText));
            break;
        // Integers and reals are not told apart from here on: both get the number operators and
        // the text edit.
        case PropertyAttributeForIES::Integer:
        case PropertyAttributeForIES::Real:
            condition.SetValueType (Condition::Number);
            break;
        default:
            condition.SetValueType (Condition::Text);
            break;
    }
    // Must come before the property set name, which depends on the content type: an attribute
    // belongs to no set and gets an empty name.
    condition.SetContentType (property.ContentKind != 0 ? Condition::IFCProperty : Condition::IFCAttribute);
    condition.SetPropertyName (property.Name);
    condition.SetPropertySetName (condition.GetContentType () == Condition::IFCProperty ? property.PropertySetName
                                                                                         : Tavi::UniString ());
    condition.SetIFCType (property.EntityType);
    // Needs the value type set above, just as RefreshName needs the names and the content type.
    InitializeOperators ();
    RefreshName ();
}

void IFCPropertyCriteriaListItem::InitializeOperators ()
{
    // The method runs again whenever the property changes, so the old operators go first;
    // otherwise they would pile up.
    ClearOperators ();
    switch (condition.GetValueType ()) {
        case Condition::Logical:
            SetOperatorTextGetter (GetDefaultOperatorTextGetter ());
            for (MirelEF::CriteriaOperatorEnum op : { MirelEF::Equal, MirelEF::NotEqual })
                AddOperator (op);
            break;
        case Condition::Number:
            SetOperatorTextGetter (GetNumberOperatorTextGetter ());
            for (MirelEF::CriteriaOperatorEnum op : { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Less, MirelEF::Greater,
                                                      MirelEF::LessOrEqual, MirelEF::GreaterOrEqual })
                AddOperator (op);
            break;
        default:
            SetOperatorTextGetter (GetDefaultOperatorTextGetter ());
            for (MirelEF::CriteriaOperatorEnum op :
                 { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Contains, MirelEF::BeginsWith, MirelEF::EndsWith })
                AddOperator (op);
            break;
    }
    // Equal is in all three sets, so this choice exists for any value type. It also discards an
    // earlier selection, which is why a caller that wants another operator selects it after this
    // call.
    SelectOperator (MirelEF::Equal, false);
    // Both tests are added for every value type, after the comparisons: a logical row ends up with
    // 4 operators, a number row with 8 and a text row with 7.
    AddOperator (MirelEF::HasValue);
    AddOperator (MirelEF::HasNoValue);
}

void IFCPropertyCriteriaListItem::RefreshName ()
{
    // A property "Width" of the set "Sizes" is titled "Width (Sizes)"; an attribute has the
    // general word from string 190 in the brackets.
    const Tavi::UniString qualifier =
        condition.GetContentType () == Condition::IFCProperty ? condition.GetPropertySetName () : RowText (AttributeWord);
    SetName (condition.GetPropertyName () + " (" + qualifier + ")");
}

bool IFCPropertyCriteriaListItem::HasValueTest () const
{
    // These two operators ask only whether a value exists, so the line then has no input control
    // and no value preview.
    return GetSelectedOperator () == MirelEF::HasValue || GetSelectedOperator () == MirelEF::HasNoValue;
}

void IFCPropertyCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        const Tavi::Int32 height = GetListItemHeight (listBox) - 4;
        // Checked before the value type, since a test without a value needs no control whatever
        // the type is.
        if (HasValueTest ()) {
            // Has (no) value: nothing to enter.
            listBox.RemoveOnTabItem (ValueColumn1);
            listBox.RemoveOnTabItem (ElemTypePopupColumn);
        } else if (condition.GetValueType () != Condition::Logical) {
            // Serves numbers as well as texts; the edit is filled from the condition, so a rebuilt
            // line shows what was entered before.
            DG::TextEdit& edit = *items->textEdit;
            edit.SetSize (listBox.GetTabFieldWidth (ValueColumn1) - 4, height);
            edit.SetText (condition.GetValue ());
            listBox.SetOnTabItem (ValueColumn1, edit);
            edit.Show ();
        } else {
            DG::PopupControl& popup = *items->popupControl;
            // Emptied before filling, so that setting up the line again does not add the two texts
            // a second time.
            popup.DeleteAllItems ();
            popup.SetButtonType (3);
            popup.SetPopupItemHeight (0);
            popup.AppendItem (RowText (TrueText));
            popup.AppendItem (RowText (FalseText));
            // Item 1 is "true" and item 2 "false"; PopupControlChanged relies on the same order.
            popup.SelectItem (firstValueChosen ? 1 : 2);
            popup.SetSize (height, height);
            listBox.SetOnTabItem (ElemTypePopupColumn, popup);
            popup.Show ();
        }
        RefreshOperatorPopup (listBox);
        RefreshAndOrPopup (listBox);
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void IFCPropertyCriteriaListItem::TextEditChanged (const DG::TextEditChangeEvent& ev)
{
    // The entry is stored as typed, for numbers too; nothing is parsed or checked here. An event
    // from another kind of control is ignored.
    if (const auto* edit = ev.GetSource<DG::TextEdit> ())
        condition.SetValue (edit->GetText ());
}

void IFCPropertyCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    // Any selection other than item 1 counts as "false". The stored value is the resource text
    // itself, and the criterion Setup compares with that same text to restore the choice.
    firstValueChosen = popup->GetSelectedItem () == 1;
    condition.SetValue (RowText (firstValueChosen ? TrueText : FalseText));
}

void IFCPropertyCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    // The condition may still hold a value entered under another operator, so it is kept from
    // being drawn beside "has (no) value".
    if (HasValueTest ())
        return;
    DrawIFCPreview (ev, condition.GetValue ());
}

Tavi::Optional<Tavi::UniString> IFCPropertyCriteriaListItem::GetPreviewColumn1Text () const
{
    return condition.GetValue ();
}

Tavi::Optional<Tavi::UniString> IFCPropertyCriteriaListItem::GetPreviewColumn2Text () const
{
    return IFCTypeToString (condition.GetIFCType ());
}

bool IFCPropertyCriteriaListItem::RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum)
{
    // The operator decides whether the line has an input control at all, so every change asks for
    // a refresh.
    return true;
}

bool IFCPropertyCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const Tavi::Guid& guid = GetReferredAttributeGuid ().IsNull () ? MirelEF::IFCPropertyGuid : GetReferredAttributeGuid ();
    const auto* attribute = MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::StringAttribute> (guid);
    if (attribute == nullptr)
        return false;
    // The attribute fills the row's own condition. An element with an empty value counts as not
    // picked up, even if the attribute reports success.
    return attribute->SetupCondition (elemPart, condition, settings) && !condition.GetValue ().IsEmpty ();
}

void IFCPropertyCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* ifcCriterion = dynamic_cast<const FindAndSelect::IFCPropertyCriterion*> (&criterion);
    if (ifcCriterion == nullptr)
        return;
    const auto* source = dynamic_cast<const Condition*> (ifcCriterion->GetCondition ());
    if (source == nullptr)
        return;
    // Takes over value, types and names in one step; the operators, the title and the pop-up
    // choice are then derived from the copy. For the pop-up, only a logical value equal to the
    // "false" text selects the second item.
    condition = *source;
    // NOTE: the pop-up of a logical row must show the value that was stored.
    firstValueChosen = condition.GetValueType () != Condition::Logical || condition.GetValue () != RowText (FalseText);
    // Has to precede the switch below, because it resets the selection to Equal.
    InitializeOperators ();
    RefreshName ();
    switch (condition.GetType ()) {
        // The older text forms are missing from the table, so they are mapped by hand. A row read
        // from IsEqual selects Equal, and CreateCriterion then builds IsEqualValue from it.
        case Condition::IsEqual:
        case Condition::IsEqualValue: SelectOperator (MirelEF::Equal, false); break;
        case Condition::IsNotEqual:
        case Condition::IsNotEqualValue: SelectOperator (MirelEF::NotEqual, false); break;
        default:
            for (const auto& entry : OperatorTypes)
                if (entry.type == condition.GetType ())
                    SelectOperator (entry.op, false);
            break;
    }
}

IFCPropertyCriteriaListItem* IFCPropertyCriteriaListItem::Clone () const
{
    return new IFCPropertyCriteriaListItem (*this);
}

MirelEF::ICriterion* IFCPropertyCriteriaListItem::CreateCriterion () const
{
    // The type is set on a copy, as the row's own condition does not follow the operator: after a
    // switch from Less to Greater it still has its former type, and only the copy gets IsGreater.
    Condition copy = condition;
    for (const auto& entry : OperatorTypes)
        if (entry.op == GetSelectedOperator ())
            copy.SetType (entry.type);
    return new FindAndSelect::IFCPropertyCriterion (copy);
}

}  // namespace CriteriaSetEditor
