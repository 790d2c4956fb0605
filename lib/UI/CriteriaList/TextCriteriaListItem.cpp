/*
 * Keeps a typed or picked-up text and turns it, together with the row's selected operator, into a
 * string criterion and back. The sub type decides whether operators are offered and whether the
 * engine condition is the case-insensitive or the exact class. Text arrives from the edit, from an
 * element or from an existing criterion, and leaves through the preview and CreateCriterion. The
 * referred attribute guid has to be set before a pick-up or CreateCriterion, since both read it
 * and nothing here sets it.
 */
#include "UI/CriteriaList/TextCriteriaListItem.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/SimpleConditions.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"

namespace CriteriaSetEditor {

namespace {

using MirelEF::StringSimpleCondition;

// Row operator -> string condition operation type; 0 where the row operator has none.
Tavi::Int32 OperationTypeOf (MirelEF::CriteriaOperatorEnum op)
{
    // CreateCriterion takes 0 as "no counterpart" and builds nothing, which is what happens for
    // Less. Keep the pairs in step with OperatorOf, or a criterion built here would load back with
    // another operator.
    switch (op) {
        case MirelEF::Equal:          return StringSimpleCondition::Equal;
        case MirelEF::NotEqual:       return StringSimpleCondition::NotEqual;
        case MirelEF::Contains:       return StringSimpleCondition::Contains;
        case MirelEF::DoesNotContain: return StringSimpleCondition::DoesNotContain;
        case MirelEF::BeginsWith:     return StringSimpleCondition::BeginsWith;
        case MirelEF::EndsWith:       return StringSimpleCondition::EndsWith;
        default:                      return 0;
    }
}

// Inverse of OperationTypeOf. For an unknown type the result is empty, and Setup then leaves the
// selected operator alone.
Tavi::Optional<MirelEF::CriteriaOperatorEnum> OperatorOf (Tavi::Int32 operationType)
{
    switch (operationType) {
        case StringSimpleCondition::Contains:       return MirelEF::Contains;
        case StringSimpleCondition::BeginsWith:     return MirelEF::BeginsWith;
        case StringSimpleCondition::EndsWith:       return MirelEF::EndsWith;
        case StringSimpleCondition::Equal:          return MirelEF::Equal;
        case StringSimpleCondition::NotEqual:       return MirelEF::NotEqual;
        case StringSimpleCondition::DoesNotContain: return MirelEF::DoesNotContain;
        default:                                    return {};
    }
}

// Null if the criterion is not a string criterion, holds no condition, or holds one of another
// class. A dynamic_cast of null yields null, so GetCondition needs no check of its own.
template <typename Condition>
const Condition* ConditionOf (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* stringCriterion = dynamic_cast<const MirelEF::StringCriterion*> (&criterion);
    return stringCriterion != nullptr ? dynamic_cast<const Condition*> (stringCriterion->GetCondition ()) : nullptr;
}

}  // namespace

TextCriteriaListItem::TextCriteriaListItem (const Tavi::UniString& name, SubType subType)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), subType (subType)
{
    SetOperatorsOfSubType ();
}

TextCriteriaListItem::~TextCriteriaListItem () = default;

// Clears first so that a repeated call through SetSubType does not add the six operators again. An
// invalid sub type, such as 12, is left without operators.
void TextCriteriaListItem::SetOperatorsOfSubType ()
{
    ClearOperators ();
    if (!IsValidSubType (subType))
        return;
    for (MirelEF::CriteriaOperatorEnum op : { MirelEF::Equal, MirelEF::NotEqual, MirelEF::Contains, MirelEF::DoesNotContain,
                                              MirelEF::BeginsWith, MirelEF::EndsWith })
        AddOperator (op);
    SelectOperator (MirelEF::Contains, false);
}

void TextCriteriaListItem::SetSubType (SubType newSubType)
{
    // Must precede the next call, which decides by the new sub type and also puts the selection
    // back to Contains.
    subType = newSubType;
    SetOperatorsOfSubType ();
}

void TextCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        DG::TextEdit& edit = *items->textEdit;
        // A field 120 wide gets an edit 116 wide, the same width as the preview rectangle in
        // UpdatePreviewTab, which runs from 2 to 118.
        edit.SetSize (listBox.GetTabFieldWidth (ValueColumn1) - 4, GetListItemHeight (listBox) - 4);
        edit.SetText (text);
        listBox.SetOnTabItem (ValueColumn1, edit);
        edit.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

// Copies the text at each change event, so the preview and CreateCriterion never have to ask the
// edit.
void TextCriteriaListItem::TextEditChanged (const DG::TextEditChangeEvent& ev)
{
    if (const auto* edit = ev.GetSource<DG::TextEdit> ())
        text = edit->GetText ();
}

void TextCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), text, GetPreviewTextStyle (ev));
}

Tavi::Optional<Tavi::UniString> TextCriteriaListItem::GetPreviewColumn1Text () const
{
    return text;
}

Tavi::Optional<Tavi::UniString> TextCriteriaListItem::GetPreviewColumn2Text () const
{
    // A present but empty text, not an empty optional.
    return Tavi::UniString ();
}

bool TextCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    if (!IsValidSubType (subType))
        return false;
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::StringAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    // NOTE: a failed pick-up keeps the typed text; only a taken value replaces it.
    Tavi::UniString taken;
    bool ok = false;
    if (IsCaseInsensitiveSubType (subType)) {
        MirelEF::StringSimpleCaseInsensitiveCondition condition;
        ok = attribute->SetupCondition (elemPart, condition, settings);
        taken = condition.GetValue ();
    } else {
        StringSimpleCondition condition;
        ok = attribute->SetupCondition (elemPart, condition, settings);
        taken = condition.GetValue ();
    }
    if (ok) {
        text = taken;
        // The row now holds the element's own text, so the operator becomes Equal in place of the
        // initial Contains.
        SelectOperator (MirelEF::Equal, false);
    }
    return ok;
}

// The condition class is checked before the row is touched, so a criterion of the wrong kind
// changes neither text nor operator. The class expected is the one CreateCriterion builds for the
// same sub type.
void TextCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    if (!IsValidSubType (subType))
        return;
    Tavi::UniString value;
    Tavi::Int32 operationType = 0;
    if (IsCaseInsensitiveSubType (subType)) {
        const auto* condition = ConditionOf<MirelEF::StringSimpleCaseInsensitiveCondition> (criterion);
        if (condition == nullptr)
            return;
        value = condition->GetValue ();
        operationType = condition->GetOperationType ();
    } else {
        const auto* condition = ConditionOf<StringSimpleCondition> (criterion);
        if (condition == nullptr)
            return;
        value = condition->GetValue ();
        operationType = condition->GetOperationType ();
    }
    text = value;
    if (const auto op = OperatorOf (operationType))
        SelectOperator (*op, false);
}

TextCriteriaListItem* TextCriteriaListItem::Clone () const
{
    return new TextCriteriaListItem (*this);
}

// Null for an invalid sub type or an operator without a string counterpart. An empty text is
// accepted and goes into the condition as it is.
MirelEF::ICriterion* TextCriteriaListItem::CreateCriterion () const
{
    const Tavi::Int32 operationType = OperationTypeOf (GetSelectedOperator ());
    if (!IsValidSubType (subType) || operationType == 0)
        return nullptr;
    if (IsCaseInsensitiveSubType (subType))
        return new MirelEF::StringCriterion (MirelEF::StringSimpleCaseInsensitiveCondition (text, operationType),
                                             GetReferredAttributeGuid ());
    return new MirelEF::StringCriterion (StringSimpleCondition (text, operationType), GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
