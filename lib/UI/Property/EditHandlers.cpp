// Edit handlers of numbers, texts, fonts, text alignment and styles, and enumerations. The
// dialog handlers are in DialogEditHandlers.cpp, the attribute pickers in
// AttributePickerHandlers.cpp.
#include "UI/Property/EditHandlers.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

namespace {

// Gives null when the handler has no owner row, so the enumeration code that takes the result must
// accept a null definition.
PropertyDefinitionPtr DefinitionOfOwner (const ListItemHandler& handler)
{
    const PropertyCriteriaListItem* row = handler.GetOwnerListItem ();
    return row != nullptr ? row->GetPropertyDefinition () : nullptr;
}

// Sets button type and item height before placement, because the control comes from the on-tab
// items and not from this handler.
void PlaceSquarePopup (DG::SingleSelListBox& listBox, DG::PopupControl& popup)
{
    popup.SetButtonType (3);
    popup.SetPopupItemHeight (0);
    PlaceSquareButton (listBox, popup);
}

}  // namespace

// ---- numbers and texts --------------------------------------------------------------------

void IntEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    DG::IntEdit& edit = *GetOnTabItems ().intEdit;
    // The upper bound is the largest 32-bit signed integer; the lower one comes from GetMinimum,
    // so placement itself needs no knowledge of the concrete lower limit.
    edit.SetRange (GetMinimum (), 2147483647);
    PlaceField (listBox, ValueColumn1, edit);
}

void IntEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // A value that cannot be read as an integer shows as 0, which also replaces whatever the field
    // held before.
    GetOnTabItems ().intEdit->SetValue (Tavi::Int32 (TryGetInt (value).value_or (0)));
}

void RealValuedEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    // GetEdit picks the concrete field, so this placement and the refresh below work for whichever
    // real-valued field the handler supplies.
    DG::RealEdit& edit = GetEdit ();
    edit.SetRange (-1e35, 1e35);
    PlaceField (listBox, ValueColumn1, edit);
}

void RealValuedEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // The stored number is multiplied for display only: with a factor of 1000, a stored 0.25 would
    // show as 250. An unreadable value shows as 0.
    GetEdit ().SetValue (TryGetNum (value).value_or (0.0) * GetShownFactor ());
}

DG::RealEdit& NumEditHandler::GetEdit () const { return *GetOnTabItems ().realEdit; }
DG::RealEdit& LengthEditHandler::GetEdit () const { return *GetOnTabItems ().lengthEdit; }
DG::RealEdit& AreaEditHandler::GetEdit () const { return *GetOnTabItems ().areaEdit; }
DG::RealEdit& VolumeEditHandler::GetEdit () const { return *GetOnTabItems ().volumeEdit; }
DG::RealEdit& AngleEditHandler::GetEdit () const { return *GetOnTabItems ().angleEdit; }
DG::RealEdit& FontSizeEditHandler::GetEdit () const { return *GetOnTabItems ().pointEdit; }

// Forces and moments use the same quantity field, so its value kind may be left over from the
// other handler. Placement and refresh both reach the field through GetEdit, which puts the right
// kind back before either uses it.
DG::RealEdit& ForceEditHandler::GetEdit () const
{
    DG::SAMQuantityEdit& edit = *GetOnTabItems ().quantityEdit;
    // Kind 1 is linear and 2 is per surface; any other number falls back to a plain force.
    const DG::ValueKind kind = forceKind == 1 ? DG::LinearForceKind : forceKind == 2 ? DG::SurfaceForceKind : DG::ForceKind;
    if (edit.GetValueKind () != kind)
        edit.SetValueKind (kind);
    return edit;
}

// Counterpart of the force version on the same quantity field: kind 1 selects the linear moment,
// any other number the plain moment.
DG::RealEdit& MomentEditHandler::GetEdit () const
{
    DG::SAMQuantityEdit& edit = *GetOnTabItems ().quantityEdit;
    const DG::ValueKind kind = momentKind == 1 ? DG::LinearMomentKind : DG::MomentKind;
    if (edit.GetValueKind () != kind)
        edit.SetValueKind (kind);
    return edit;
}

void StringEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    PlaceField (listBox, ValueColumn1, *GetOnTabItems ().textEdit);
}

void StringEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // A value that is not a string empties the field, so no text of an earlier value stays
    // visible.
    GetOnTabItems ().textEdit->SetText (TryGetString (value).value_or (UniString ()));
}

void FontEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    DG::FontPopUp& popup = *GetOnTabItems ().fontPopup;
    const Tavi::Int32 height = CriteriaListItem::GetListItemHeight (listBox);
    // Width and height are each 2 less than the cell, which keeps the pop-up inside its column and
    // row.
    popup.SetSize (listBox.GetTabFieldWidth (ValueColumn1) - 2, height - 2);
    popup.SetItemFontSize (4);
    listBox.SetOnTabItem (ValueColumn1, popup);
    popup.Show ();
}

void FontEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    DG::FontPopUp& popup = *GetOnTabItems ().fontPopup;
    const UniString family = DG::FontIdToFontFamily (Tavi::Int32 (TryGetInt (value).value_or (-1)));
    // An unreadable value becomes font id -1. When no family is found for the id, or the pop-up
    // does not offer that family, the selection is cleared; otherwise the font of an earlier value
    // would still appear chosen.
    if (family.IsEmpty () || !popup.SelectFontFamily (family))
        popup.ClearSelection ();
}

// ---- text alignment -----------------------------------------------------------------------

void TextAlignmentPopupEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    DG::IconTextPopup& popup = *GetOnTabItems ().iconTextPopup;
    // The list is filled anew at each placement, so without emptying it first the entries would
    // pile up.
    popup.DeleteAllItems ();
    const DG::ResModule module = DG::ResModule (MirelElemFilterUI::GetLibResModule ());
    // Items follow the table order, which the refresh relies on, and carry the alignment value as
    // item data, which the two change methods read back.
    for (const TextAlignmentEntry& entry : GetTextAlignmentTable ())
        popup.AppendItem (entry.text, DG::Icon (module, entry.iconId), entry.value);
    popup.SetStyle (34);
    PlaceSquareButton (listBox, popup);
}

void TextAlignmentPopupEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // Table positions start at 0 and pop-up items at 1, hence the + 1: position 2 selects item 3.
    // A value missing from the table has position 0 and so selects the first item.
    GetOnTabItems ().iconTextPopup->SelectItem (Tavi::Int16 (FindTextAlignmentPosition (TryGetInt (value).value_or (0)) + 1));
}

Owner<DynamicValue> TextAlignmentPopupEditHandler::PopupControlChanged (const DG::UserControlChangeEvent& ev, const DynamicValue&)
{
    DG::IconTextPopup& popup = *GetOnTabItems ().iconTextPopup;
    // Null means no new value: the event belongs to another control, or no valid item is selected.
    if (ev.GetSource () != &popup)
        return nullptr;
    const Tavi::Int16 item = popup.GetSelectedItem ();
    if (item < 1 || item > popup.GetItemCount ())
        return nullptr;
    return Tavi::NewOwner<Tavi::IntValue> (popup.GetItemData (item));
}

Owner<DynamicValue> TextAlignmentPopupEditHandler::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    DG::IconTextPopup& popup = *GetOnTabItems ().iconTextPopup;
    if (ev.GetSource () != &popup)
        return nullptr;
    const Tavi::Int32 item = ev.GetTrackedValue ();
    // The tracked number is checked against the item count while still 32 bits wide, so narrowing
    // it to 16 bits for the lookup cannot change it.
    if (item < 1 || item > popup.GetItemCount ())
        return nullptr;
    return Tavi::NewOwner<Tavi::IntValue> (popup.GetItemData (Tavi::Int16 (item)));
}

// ---- text styles --------------------------------------------------------------------------

Tavi::Int32 ComputeTextStyleMode (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    // A single dimension type in the set is enough for mode 0. Types without built-in class
    // information are ignored, and an empty set gives mode 1.
    const MirelElem::ClassInfo& dimension = MirelElem::DimensionBase::GetClassInfo ();
    for (const MirelElem::ElemType& type : elemTypes) {
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (type.GetClassGuid ());
        if (info != nullptr && info->IsCompatibleWith (dimension))
            return 0;
    }
    return 1;
}

TextStylePopupEditHandler::TextStylePopupEditHandler (OnTabItems& onTabItems, TextStyleModeRef mode) : EditHandler (onTabItems), mode (std::move (mode))
{
    // The parameter has the member's name and has already been moved from, so the check must go
    // through this->mode.
    if (this->mode == nullptr)
        throw Tavi::NullReferenceException ();
}

// Writes through the shared reference, so every handler holding it sees the new mode. It has to
// run before InitializeOnTabItems, which picks the menu items by the mode.
void TextStylePopupEditHandler::SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    *mode = ComputeTextStyleMode (elemTypes);
}

void TextStylePopupEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    DG::PopupMenu& popup = *GetOnTabItems ().popupMenu;
    popup.DeleteAllItems ();
    popup.SetButtonType (3);
    popup.SetPopupItemHeight (0);
    // Each item carries its style bit as item data; the check marks and the toggling depend on it,
    // not on the item's position.
    popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 13), {}, 1);
    popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 14), {}, 2);
    popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 15), {}, 4);
    if (*mode == 1) {
        popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 16), {}, 512);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 17), {}, 1024);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (5210, 18), {}, 256);
    }
    PlaceSquareButton (listBox, popup);
}

void TextStylePopupEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    DG::PopupMenu& popup = *GetOnTabItems ().popupMenu;
    const Tavi::Int64 styles = TryGetInt (value).value_or (0);
    // Only offered items are visited, so bits without an item are left alone. Styles 5, for
    // example, checks the items with bits 1 and 4 but not the one with bit 2.
    for (Tavi::Int16 item = 1; item <= popup.GetItemCount (); ++item)
        popup.SetItemCheck (item, (styles & popup.GetItemData (item)) != 0);
}

Owner<DynamicValue> TextStylePopupEditHandler::PopupControlChanged (const DG::UserControlChangeEvent& ev, const DynamicValue& value)
{
    DG::PopupMenu& popup = *GetOnTabItems ().popupMenu;
    if (ev.GetSource () != &popup)
        return nullptr;
    const Tavi::Int16 item = popup.GetSelectedItem ();
    if (item < 1 || item > popup.GetItemCount () || popup.IsSeparator (item))
        return nullptr;
    // The result is the whole style set with one bit toggled, not the picked bit alone: from 5,
    // the item with bit 4 leads to 1.
    return Tavi::NewOwner<Tavi::IntValue> (ToggleTextStyle (TryGetInt (value).value_or (0), Tavi::Int32 (popup.GetItemData (item))));
}

TextStyleIconEditHandler::TextStyleIconEditHandler (OnTabItems& onTabItems, TextStyleModeRef mode) : EditHandler (onTabItems), mode (std::move (mode))
{
    if (this->mode == nullptr)
        throw Tavi::NullReferenceException ();
}

void TextStyleIconEditHandler::SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    *mode = ComputeTextStyleMode (elemTypes);
}

// No control is placed, as the user clicks the drawn icons in the cell itself; ItemClicked does
// the work.
void TextStyleIconEditHandler::InitializeOnTabItems (DG::SingleSelListBox&) {}

void TextStyleIconEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue&) {}

Owner<DynamicValue> TextStyleIconEditHandler::ItemClicked (const DG::ListBoxClickEvent& ev, const DynamicValue& value)
{
    const auto* listBox = ev.GetSource<DG::ListBox> ();
    if (listBox == nullptr)
        return nullptr;
    // Makes the click position relative to the icon column, so clicks in other columns fall
    // outside the range and are ignored.
    const Tavi::Int32 x = ev.GetPositionX () - listBox->GetTabFieldBeginPosition (ValueColumn2);
    if (x < 0 || x >= listBox->GetTabFieldWidth (ValueColumn2))
        return nullptr;
    const Tavi::Int32 slot = x / 22;
    // Slots are 22 wide and start with a gap of 2. At x = 50 the slot is 2 with remainder 6,
    // giving bit 4; x = 45 has remainder 1 and hits the gap. The limit of 5 keeps the index within
    // TextStyleBits, and slots 3 to 5 respond only in mode 1.
    if (x % 22 < 2 || slot > 5 || (slot > 2 && *mode != 1))
        return nullptr;
    return Tavi::NewOwner<Tavi::IntValue> (ToggleTextStyle (TryGetInt (value).value_or (0), TextStyleBits[slot]));
}

// ---- single choice ------------------------------------------------------------------------

namespace {

// One line of a single-choice pop-up: a separator or a shown key.
struct PopupLine {
    bool separator = false;
    // Null for a separator, so test the separator flag before using the key.
    Owner<DynamicValue> key;
    UniString text;
};

// The lines in pop-up order. Separators stand only between entries: none first, none last
// and never two in a row.
Tavi::Array<PopupLine> BuildPopupLines (SingleEnumCriteriaHelper& helper, const PropertyDefinitionPtr& definition)
{
    const ValueRefArray before = helper.GetSeparatorBeforeKeys ();
    const ValueRefArray after = helper.GetSeparatorAfterKeys ();
    Tavi::Array<PopupLine> lines;
    // Skips a separator that would come first or directly follow another one.
    const auto addSeparator = [&lines] {
        if (!lines.empty () && !lines.back ().separator)
            lines.Push (PopupLine { true, nullptr, {} });
    };
    helper.EnumerateKeysAndDisplayValues (definition, [&] (const DynamicValue& key, const DynamicValue& display) {
        // Separators are handled outside the IsKeyShown test, so a hidden key still divides its
        // neighbours: shown A, hidden B with a separator before it, and shown C give A, separator,
        // C.
        if (ContainsSeparatorKey (before, key))
            addSeparator ();
        // The key is cloned because the line outlives the callback. A display value that is not a
        // string falls back to its general display text.
        if (helper.IsKeyShown (definition, key))
            lines.Push (PopupLine { false, key.Clone (), TryGetString (display).value_or (display.ToDisplayText ()) });
        if (ContainsSeparatorKey (after, key))
            addSeparator ();
    });
    // A separator after the last shown key has nothing below it and is dropped here.
    while (!lines.empty () && lines.back ().separator)
        lines.pop_back ();
    return lines;
}

}  // namespace

SingleEnumPopupEditHandler::SingleEnumPopupEditHandler (OnTabItems& onTabItems, Tavi::Ref<SingleEnumCriteriaHelper> helper)
    : EditHandler (onTabItems), helper (std::move (helper))
{
    if (this->helper == nullptr)
        throw Tavi::NullReferenceException ();
}

void SingleEnumPopupEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    PlaceSquarePopup (listBox, *GetOnTabItems ().popupControl);
}

bool SingleEnumPopupEditHandler::NeedsRefreshWhileTracking () const
{
    // A refresh would empty and refill the very pop-up the user is tracking.
    return false;
}

void SingleEnumPopupEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // The descriptor is brought up to date before the keys are read from the helper;
    // KeyOfPopupItem does the same, so both work from current keys.
    helper->RefreshDescriptor ();
    DG::PopupControl& popup = *GetOnTabItems ().popupControl;
    popup.DeleteAllItems ();
    Tavi::Int16 selected = 0;
    // Each line, separators included, becomes one pop-up item in the same order. KeyOfPopupItem
    // turns an item number back into a key on this basis, so no line may be skipped here.
    for (const PopupLine& line : BuildPopupLines (*helper, DefinitionOfOwner (*this))) {
        if (line.separator) {
            popup.AppendSeparator ();
            continue;
        }
        const Tavi::Int16 item = popup.AppendItem (line.text);
        // The first key equal to the value wins if several match; selected stays 0 when none does.
        if (selected == 0 && line.key->Equals (value))
            selected = item;
    }
    popup.SelectItem (selected);
}

// Builds the lines again instead of keeping them from the refresh, and uses the item number as a
// position starting at 1. With lines A, separator, C, item 3 gives C, while item 2 and numbers
// outside the list give null.
Owner<DynamicValue> SingleEnumPopupEditHandler::KeyOfPopupItem (Tavi::Int32 item) const
{
    helper->RefreshDescriptor ();
    Tavi::Array<PopupLine> lines = BuildPopupLines (*helper, DefinitionOfOwner (*this));
    if (item < 1 || Tavi::USize (item) > lines.size () || lines[Tavi::USize (item) - 1].separator)
        return nullptr;
    // The lines are local to this call, so the key can be moved out without another clone.
    return std::move (lines[Tavi::USize (item) - 1].key);
}

Owner<DynamicValue> SingleEnumPopupEditHandler::PopupControlChanged (const DG::UserControlChangeEvent& ev, const DynamicValue&)
{
    DG::PopupControl& popup = *GetOnTabItems ().popupControl;
    if (ev.GetSource () != &popup)
        return nullptr;
    return KeyOfPopupItem (popup.GetSelectedItem ());
}

Owner<DynamicValue> SingleEnumPopupEditHandler::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    if (ev.GetSource () != GetOnTabItems ().popupControl.get ())
        return nullptr;
    return KeyOfPopupItem (ev.GetTrackedValue ());
}

// ---- free text or an enumeration's key ----------------------------------------------------

EnumControlledStringEditHandler::EnumControlledStringEditHandler (OnTabItems& onTabItems, Tavi::Ref<SingleEnumCriteriaHelper> helper)
    : EditHandler (onTabItems), helper (std::move (helper))
{
    if (this->helper == nullptr)
        throw Tavi::NullReferenceException ();
}

TextEditControllerSingleEnumCriteriaHelper& EnumControlledStringEditHandler::Controller () const
{
    // The constructor accepts any helper that is not null, so a helper of the wrong type is
    // noticed only here, at the first refresh or text change.
    auto* controller = dynamic_cast<TextEditControllerSingleEnumCriteriaHelper*> (helper.Get ());
    if (controller == nullptr)
        TAVI_THROW_LOGIC_ERROR ("Who called this function?", -7003);
    return *controller;
}

// Whether a field is needed depends on the value, so placement is left to RefreshOnTabItems.
void EnumControlledStringEditHandler::InitializeOnTabItems (DG::SingleSelListBox&) {}

void EnumControlledStringEditHandler::RefreshOnTabItems (DG::SingleSelListBox& listBox, const DynamicValue& value)
{
    TextEditControllerSingleEnumCriteriaHelper& controller = Controller ();
    controller.RefreshDescriptor ();
    // A built-in id is not editable as text, so the field is taken off the row. Any other value
    // puts it back, which is why placement is repeated at each refresh.
    if (controller.IsBuiltInId (TryGetString (value).value_or (UniString ()))) {
        listBox.RemoveOnTabItem (ValueColumn1);
        return;
    }
    DG::TextEdit& edit = *GetOnTabItems ().textEdit;
    PlaceField (listBox, ValueColumn1, edit);
    edit.SetText (GetEnumControlledText (controller, DefinitionOfOwner (*this), value));
}

Owner<DynamicValue> EnumControlledStringEditHandler::TextEditChanged (const Tavi::StringValue& text)
{
    TextEditControllerSingleEnumCriteriaHelper& controller = Controller ();
    controller.RefreshDescriptor ();
    const EnumDescriptorPtr& descriptor = controller.GetDescriptor ();
    // Looks for a key whose display text matches the typed text, so that typing an entry's visible
    // name stores its key. Without a descriptor there is nothing to match.
    Owner<DynamicValue> key = descriptor != nullptr ? descriptor->GetKeyForDisplayValue (text) : nullptr;
    // The typed text itself becomes the value when no key matches, and also when the match is a
    // built-in id: storing that id would make the next refresh remove the field being typed in.
    if (key == nullptr || controller.IsBuiltInId (TryGetString (*key).value_or (UniString ())))
        return text.Clone ();
    return key;
}

}  // namespace CriteriaSetEditor
