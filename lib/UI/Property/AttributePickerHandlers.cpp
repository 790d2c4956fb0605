/*
 * Lets the user change the attribute value of a criterion row, either through a shared user
 * control or through a picker pop-up. In the first way the control is set up with common defaults,
 * then adjusted by the derived handler, and its tracked value comes back as an integer value; pens
 * also have a number field. In the second way a virtual factory builds a picker each time one is
 * needed, which is dropped after use. A refresh builds one merely to show the row's value on the
 * shared button, and a click builds one to run it. Without attributes there is no picker, so the
 * button is blanked and clicks change nothing.
 */
#include "UI/Property/AttributePickerHandlers.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "model/AttributeSet.hpp"
#include "model/ElemClasses.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/usercontrols/AttributePickers.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;

namespace {

using AttributeHandlers::AttributesOf;
using AttributeHandlers::FillPresetOf;

// A picker pop-up that owns the data it was built from.
template <typename PopUp, typename Data>
class PickerSelfContained : public NewDefaultAttributePopupEditHandler::Picker {
public:
    // The pop-up is built from the member and not from the parameter, which is already moved from
    // at that point.
    template <typename... Args>
    PickerSelfContained (const DG::Item& anchor, Data data, Args&&... args)
        : data (std::move (data)), popUp (anchor.GetPanelId (), anchor.GetId (), this->data, std::forward<Args> (args)..., 1)
    {
        popUp.ShowSelectedOnButton ();
    }

    Tavi::Optional<Tavi::AttributeIndex> Run (Tavi::AttributeIndex startIndex) override
    {
        popUp.SetSelectedIndex (startIndex);
        // An empty result means that the user cancelled or that nothing is selected. Callers rely
        // on it to leave the row as it is.
        if (!popUp.Invoke () || !popUp.HasSelection ())
            return {};
        return popUp.GetSelectedIndex ();
    }

    void ShowOnButton (Tavi::AttributeIndex index) override { popUp.SetSelectedIndex (index); }

protected:
    // Has to be declared before the pop-up: members are built in this order and destroyed in
    // reverse, so the pop-up finds its data ready and is gone before the data is.
    Data data;
    PopUp popUp;
};

// Translates between the two forms of the custom profile: a row stores it as an invalid index,
// while the pop-up has an entry with an index of its own. Both methods must do so, or the button
// and the pop-up would disagree about such a row.
class ProfilePicker : public PickerSelfContained<UC::ProfilePickerPopUp, UC::ProfilePickerData> {
public:
    using PickerSelfContained::PickerSelfContained;

    Tavi::Optional<Tavi::AttributeIndex> Run (Tavi::AttributeIndex startIndex) override
    {
        const Tavi::AttributeIndex start = startIndex.IsValid () ? startIndex : UC::ProfilePickerData::CustomProfileIndex;
        Tavi::Optional<Tavi::AttributeIndex> chosen = PickerSelfContained::Run (start);
        // The result still holds a value, namely the invalid index, so choosing the custom profile
        // is stored in the row and is not mistaken for a cancelled pop-up.
        if (chosen.has_value () && *chosen == UC::ProfilePickerData::CustomProfileIndex)
            chosen = Tavi::InvalidAttributeIndex;
        return chosen;
    }

    void ShowOnButton (Tavi::AttributeIndex index) override
    {
        PickerSelfContained::ShowOnButton (index.IsValid () ? index : UC::ProfilePickerData::CustomProfileIndex);
    }
};

// Compares nothing but the class, so element types that share a class but differ in other ways
// count as the same.
bool HasClass (const Tavi::HashSet<MirelElem::ElemType>& elemTypes, const MirelElem::ClassInfo& info)
{
    for (const MirelElem::ElemType& type : elemTypes)
        if (type.GetClassGuid () == info.GetClassGuid ())
            return true;
    return false;
}

}  // namespace

// ---- attribute user controls --------------------------------------------------------------

void DefaultAttributePopupEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    UC::UC257& control = *GetOnTabItems ().userControl257;
    control.SetUserData (environment.GetAttributeAccess ());
    control.SetButtonType (1);
    control.SetHeaderType (1);
    // Has to follow the defaults above, since derived handlers replace some of them: the pen
    // handler sets other user data and the room category handler another header type.
    SetupAttributeControl ();
    PlaceSquareButton (listBox, control);
}

void DefaultAttributePopupEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    UC::SetAttributeIndexToUserControl (*GetOnTabItems ().userControl257, GetAttributeIndexOfValue (value));
}

Owner<DynamicValue> DefaultAttributePopupEditHandler::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    const UC::UC257& control = *GetOnTabItems ().userControl257;
    // Events of other controls give null, which stands for no new value.
    if (ev.GetSource () != &control)
        return nullptr;
    return Tavi::NewOwner<Tavi::IntValue> (control.GetValue ());
}

PenPopupEditHandler::PenPopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems,
                                          PenControlDataRef penControlData)
    : DefaultAttributePopupEditHandler (environment, onTabItems), penControlData (std::move (penControlData))
{
    if (this->penControlData == nullptr)
        throw Tavi::NullReferenceException ();
}

void PenPopupEditHandler::SetupAttributeControl ()
{
    UC::UC257& control = *GetOnTabItems ().userControl257;
    control.SetControlType (1);
    control.SetCallback (UC::GMPenWNullControlCallBack);
    // Replaces the attribute access set by the base class, because the pen callback works on the
    // pen data. The control gets a bare pointer, so the data must stay alive while the control
    // uses it.
    control.SetUserData (static_cast<const UC::PenControlData*> (penControlData.Get ()));
}

void RoomCategoryPopupEditHandler::SetupAttributeControl ()
{
    UC::UC257& control = *GetOnTabItems ().userControl257;
    // Overrides the header type 1 that InitializeOnTabItems has just set.
    control.SetHeaderType (0);
    control.SetControlType (8);
    control.SetCallback (UC::OrvanZoneCatControlCallBack);
}

PenIndexEditHandler::PenIndexEditHandler (OnTabItems& onTabItems, PenControlDataRef penControlData)
    : EditHandler (onTabItems), penControlData (std::move (penControlData))
{
    if (this->penControlData == nullptr)
        throw Tavi::NullReferenceException ();
}

// Nothing to place yet: whether the field appears at all depends on the row's value, so
// RefreshOnTabItems decides it.
void PenIndexEditHandler::InitializeOnTabItems (DG::SingleSelListBox&) {}

void PenIndexEditHandler::RefreshOnTabItems (DG::SingleSelListBox& listBox, const DynamicValue& value)
{
    const Tavi::Int64 pen = TryGetInt (value).value_or (0);
    // The test below sees only what is in the shared data, which may still be set up for another
    // row.
    RebuildAdditionalPens (*penControlData, pen);
    if (penControlData->IsAdditionalPen (Tavi::Int32 (pen))) {
        // A pseudo pen has no number to type, so a field left from an earlier row is taken away.
        listBox.RemoveOnTabItem (ValueColumn2);
        return;
    }
    DG::IntEdit& edit = *GetOnTabItems ().intEdit2;
    // Lets in the background pen (-1) and the transparent pen (0) besides the pens 1 to 255, the
    // same numbers that the pen icon handles directly.
    edit.SetRange (-1, 255);
    PlaceField (listBox, ValueColumn2, edit, 38);
    edit.SetValue (Tavi::Int32 (pen));
}

// ---- picker pop-ups -----------------------------------------------------------------------

NewDefaultAttributePopupEditHandler::Picker::~Picker () = default;

void NewDefaultAttributePopupEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    PlaceSquareButton (listBox, *GetOnTabItems ().pushCheck);
}

// The button is shared by every picker row: it shows this row's value, not what was last
// picked in another row.
void NewDefaultAttributePopupEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue& value)
{
    // Building the picker ties it to the button, and setting its index then shows the value there
    // without opening it. The picker is gone again at the end of this statement.
    if (const Owner<Picker> picker = CreatePicker ())
        picker->ShowOnButton (GetAttributeIndexOfValue (value));
    else
        GetOnTabItems ().pushCheck->SetText ({});
}

void NewDefaultAttributePopupEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue& value)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    // Without an owner row there is nowhere to store the choice, and a click on another item is
    // not meant for this handler.
    if (row == nullptr || ev.GetSource () != GetOnTabItems ().pushCheck.get ())
        return;
    const Owner<Picker> picker = CreatePicker ();
    if (picker == nullptr)
        return;
    const Tavi::Optional<Tavi::AttributeIndex> chosen = picker->Run (GetAttributeIndexOfValue (value));
    // The button stays pressed only while its picker is open.
    GetOnTabItems ().pushCheck->SetState (false);
    // Asks whether something was chosen, not whether the index is valid, so the custom profile
    // gets through as well.
    if (chosen.has_value ())
        row->SetPropertyConditionValue (Tavi::AttributeIndexValue (*chosen));
}

// Opens the same picker as the button does, but hands the choice back to the caller instead of
// writing it to the row. Null means that nothing changes.
Owner<DynamicValue> NewDefaultAttributePopupEditHandler::ItemClicked (const DG::ListBoxClickEvent& ev, const DynamicValue& value)
{
    const auto* listBox = ev.GetSource<DG::ListBox> ();
    if (listBox == nullptr)
        return nullptr;
    const Tavi::Int32 x = ev.GetPositionX ();
    // Reacts from the start of the value column to the end of the pop-up column; clicks elsewhere
    // in the row are left alone.
    if (x < listBox->GetTabFieldBeginPosition (ValueColumn2) || x > listBox->GetTabFieldEndPosition (ElemTypePopupColumn))
        return nullptr;
    // A pressed button means that its picker is open, so a second one is not started.
    if (GetOnTabItems ().pushCheck->IsChecked ())
        return nullptr;
    const Owner<Picker> picker = CreatePicker ();
    if (picker == nullptr)
        return nullptr;
    if (const Tavi::Optional<Tavi::AttributeIndex> chosen = picker->Run (GetAttributeIndexOfValue (value)))
        return Tavi::NewOwner<Tavi::AttributeIndexValue> (*chosen);
    return nullptr;
}

Owner<NewDefaultAttributePopupEditHandler::Picker> BuildingMaterialPopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    return Tavi::NewOwner<PickerSelfContained<UC::BuildingMaterialPickerPopUp, UC::BuildingMaterialPickerData>> (
        *GetOnTabItems ().pushCheck, UC::BuildingMaterialPickerData (*attributes, 0));
}

Owner<NewDefaultAttributePopupEditHandler::Picker> CompositePickerPopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    return Tavi::NewOwner<PickerSelfContained<UC::CompositePickerPopUp, UC::CompositePickerData>> (*GetOnTabItems ().pushCheck,
                                                                                                   UC::CompositePickerData (*attributes));
}

Owner<NewDefaultAttributePopupEditHandler::Picker> LayerPopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    // A criterion may well name a hidden or locked layer, so both are offered.
    return Tavi::NewOwner<PickerSelfContained<UC::LayerPickerPopUp, UC::LayerPickerData>> (
        *GetOnTabItems ().pushCheck, UC::LayerPickerData (*attributes, true, true, false, 0));
}

Owner<NewDefaultAttributePopupEditHandler::Picker> LineTypePopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    return Tavi::NewOwner<PickerSelfContained<UC::LineTypePickerPopUp, UC::LineTypePickerData>> (*GetOnTabItems ().pushCheck,
                                                                                                 UC::LineTypePickerData (*attributes));
}

Owner<NewDefaultAttributePopupEditHandler::Picker> SurfacePopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    return Tavi::NewOwner<PickerSelfContained<UC::MaterialPickerPopUp, UC::MaterialPickerData>> (
        *GetOnTabItems ().pushCheck, UC::MaterialPickerData (*attributes, 0, 0));
}

Owner<NewDefaultAttributePopupEditHandler::Picker> FillPopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    // The filter is built from the same preset as in the fill icon, so the fills offered here are
    // those that the row can draw as a pattern.
    return Tavi::NewOwner<PickerSelfContained<UC::FillPickerPopUp, UC::FillPickerData>> (
        *GetOnTabItems ().pushCheck, UC::FillPickerData (*attributes),
        UC::FillPickerFilter (FillPresetOf (fillKind), Tavi::InvalidAttributeIndex, {}));
}

// Adds up one bit for each group present: wall 1, column 2, beam 4, handrail 8, and 16 for the
// classes in the loop. Walls with beams give 5, walls with doors 17, and an empty set gives 0.
Tavi::UInt16 ComputeProfileElementMask (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    Tavi::UInt16 mask = 0;
    if (HasClass (elemTypes, MirelElem::Wall::GetClassInfo ()))
        mask |= 1;
    if (HasClass (elemTypes, MirelElem::Beam::GetClassInfo ()))
        mask |= 4;
    if (HasClass (elemTypes, MirelElem::Column::GetClassInfo ()))
        mask |= 2;
    if (HasClass (elemTypes, MirelElem::RailingHandrail::GetClassInfo ()))
        mask |= 8;
    // These five classes share one bit, so the first one found settles it.
    for (const MirelElem::ClassInfo* info : { &MirelElem::Window::GetClassInfo (), &MirelElem::Door::GetClassInfo (),
                                              &MirelElem::Object::GetClassInfo (), &MirelElem::Lamp::GetClassInfo (),
                                              &MirelElem::Skylight::GetClassInfo () }) {
        if (HasClass (elemTypes, *info)) {
            mask |= 16;
            break;
        }
    }
    return mask;
}

void ProfilePickerPopupEditHandler::SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    // Keeps the mask for CreatePicker, so a new set of element types takes effect with the next
    // picker that is built.
    profileElementMask = ComputeProfileElementMask (elemTypes);
}

Owner<NewDefaultAttributePopupEditHandler::Picker> ProfilePickerPopupEditHandler::CreatePicker () const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return nullptr;
    return Tavi::NewOwner<ProfilePicker> (*GetOnTabItems ().pushCheck, UC::ProfilePickerData (*attributes, 1, profileElementMask));
}

}  // namespace CriteriaSetEditor
