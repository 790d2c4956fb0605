/*
 * Supplies the neutral answers of the handler base classes and the helpers that read values and
 * place controls. A handler overrides only the events it cares about; for the others the null
 * answers here tell the row that there is no new value. The value readers return an empty result
 * instead of failing, so callers can try one kind after another.
 */
#include "UI/Property/ListItemHandler.hpp"

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaListItem.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/ListBox.hpp"

namespace CriteriaSetEditor {

// Does nothing by default, as many handlers do not depend on the element types.
void ListItemHandler::SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>&) {}

ListItemHandler::~ListItemHandler () = default;

DisplayHandler::DisplayUpdater::~DisplayUpdater () = default;

Tavi::Owner<Tavi::DynamicValue> EditHandler::PopupControlChanged (const DG::UserControlChangeEvent&, const Tavi::DynamicValue&)
{
    return nullptr;
}

void EditHandler::ValueSelectorClicked (const DG::ItemEvent&, const Tavi::DynamicValue&) {}

Tavi::Owner<Tavi::DynamicValue> EditHandler::OnTabUserControlTracked (const DG::UserControlTrackEvent&)
{
    return nullptr;
}

Tavi::Owner<Tavi::DynamicValue> EditHandler::ItemClicked (const DG::ListBoxClickEvent&, const Tavi::DynamicValue&)
{
    return nullptr;
}

Tavi::Owner<Tavi::DynamicValue> EditHandler::TextEditChanged (const Tavi::StringValue&)
{
    return nullptr;
}

// By default a control follows the tracked value; a handler whose control must be left alone
// meanwhile returns false.
bool EditHandler::NeedsRefreshWhileTracking () const
{
    return true;
}

// Goes by the type of the value and converts nothing: a NumValue holding 3.0 gives an empty result
// here.
Tavi::Optional<Tavi::Int64> TryGetInt (const Tavi::DynamicValue& value)
{
    const auto* typed = dynamic_cast<const Tavi::IntValue*> (&value);
    if (typed == nullptr || typed->IsUndefined ())
        return {};
    return typed->GetValue ();
}

Tavi::Optional<double> TryGetNum (const Tavi::DynamicValue& value)
{
    const auto* typed = dynamic_cast<const Tavi::NumValue*> (&value);
    if (typed == nullptr || typed->IsUndefined ())
        return {};
    return typed->GetValue ();
}

Tavi::Optional<Tavi::UniString> TryGetString (const Tavi::DynamicValue& value)
{
    const auto* typed = dynamic_cast<const Tavi::StringValue*> (&value);
    if (typed == nullptr || typed->IsUndefined ())
        return {};
    return typed->GetValue ();
}

Tavi::AttributeIndex GetAttributeIndexOfValue (const Tavi::DynamicValue& value)
{
    // An undefined index value ends the search at once with the invalid index and is not tried as
    // an integer.
    if (const auto* index = dynamic_cast<const Tavi::AttributeIndexValue*> (&value))
        return index->IsUndefined () ? Tavi::InvalidAttributeIndex : index->GetValue ();
    if (const Tavi::Optional<Tavi::Int64> number = TryGetInt (value))
        return Tavi::CreateAttributeIndex (Tavi::Int32 (*number));
    return Tavi::InvalidAttributeIndex;
}

void PlaceField (DG::SingleSelListBox& listBox, Tavi::Int16 column, DG::Item& control, Tavi::Int32 rightReserve)
{
    const Tavi::Int32 height = CriteriaListItem::GetListItemHeight (listBox);
    // With a line height of 22, a field width of 100 and a reserve of 20 the control becomes 76
    // wide and 18 high.
    control.SetSize (listBox.GetTabFieldWidth (column) - 4 - rightReserve, height - 4);
    listBox.SetOnTabItem (column, control);
    control.Show ();
}

void PlaceSquareButton (DG::SingleSelListBox& listBox, DG::Item& control)
{
    const Tavi::Int32 height = CriteriaListItem::GetListItemHeight (listBox);
    // Both sides come from the line height, so the width of the column does not matter: a height
    // of 22 gives 18 by 18.
    control.SetSize (height - 4, height - 4);
    listBox.SetOnTabItem (ElemTypePopupColumn, control);
    control.Show ();
}

}  // namespace CriteriaSetEditor
