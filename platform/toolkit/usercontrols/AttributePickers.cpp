/*
 * Turns the attributes of a set into lists of index and name, and shows such a list in a modal
 * pop-up anchored to a button. A picker data object selects the entries, the matching pop-up class
 * passes them to AttributePickerPopUp, and that class fills the list box, tracks the selection and
 * closes on a choice. List line n always stands for entries[n - 1], and the selection, the button
 * text and double-clicks rely on this. The two functions at the end let a test driver choose or
 * cancel in the next picker.
 */
#include "toolkit/usercontrols/AttributePickers.hpp"

#include <algorithm>

#include "toolkit/Buttons.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace UC {

namespace {

// Collects every attribute of type T in the order in which the set enumerates them.
template <typename T>
Tavi::Array<PickerEntry> AllOf (const ADB::AttributeSet& attributes)
{
    Tavi::Array<PickerEntry> entries;
    attributes.Enumerate<T> ([&] (const T& a) { entries.push_back ({ a.GetIndex (), a.GetName () }); });
    return entries;
}

constexpr DG::Int32 EntryHeight = 18;

}  // namespace

// ---- picker data ------------------------------------------------------------------------

BuildingMaterialPickerData::BuildingMaterialPickerData (const ADB::AttributeSet& attributes, Int32 usageFilter)
    : attributes (&attributes), usageFilter (usageFilter)
{
}

Tavi::Array<PickerEntry> BuildingMaterialPickerData::GetEntries () const
{
    (void) usageFilter;   // every building material may be used everywhere
    return AllOf<ADB::BuildingMaterial> (*attributes);
}

// Only the address of the set is kept, here as in the other picker data classes, so the set must
// outlive the data object.
CompositePickerData::CompositePickerData (const ADB::AttributeSet& attributes) : attributes (&attributes) {}

Tavi::Array<PickerEntry> CompositePickerData::GetEntries () const
{
    return AllOf<ADB::Composite> (*attributes);
}

FillPickerData::FillPickerData (const ADB::AttributeSet& attributes) : attributes (&attributes) {}

FillPickerFilter::FillPickerFilter (Int32 preset, ADB::AttributeIndex alwaysShown, Tavi::HashSet<ADB::AttributeIndex> hidden)
    : preset (preset), alwaysShown (alwaysShown), hidden (std::move (hidden))
{
}

// The tests run in order of precedence: a hidden fill stays out even if it is also the
// always-shown one, and the always-shown fill skips the usage test of the preset.
bool FillPickerFilter::Shows (const ADB::Fill& fill) const
{
    if (hidden.Contains (fill.GetIndex ()))
        return false;
    if (alwaysShown.IsValid () && fill.GetIndex () == alwaysShown)
        return true;
    switch (preset) {
        case 1: return fill.IsUsableAs (ADB::DraftingFillUsage);
        case 2: return fill.IsUsableAs (ADB::CutFillUsage);
        case 3: return fill.IsUsableAs (ADB::CoverFillUsage);
        // A preset other than 1, 2 or 3 applies no usage test, so each fill that is not hidden is
        // shown.
        default: return true;
    }
}

LayerPickerData::LayerPickerData (const ADB::AttributeSet& attributes, bool offerHiddenLayers, bool offerLockedLayers, bool sortByName,
                                  Int32 /*reserved*/)
    : attributes (&attributes), offerHidden (offerHiddenLayers), offerLocked (offerLockedLayers), sortByName (sortByName)
{
}

Tavi::Array<PickerEntry> LayerPickerData::GetEntries () const
{
    Tavi::Array<PickerEntry> entries;
    attributes->Enumerate<ADB::Layer> ([&] (const ADB::Layer& layer) {
        // The general layer is offered whatever its state. Another layer that is both hidden and
        // locked needs both offer flags: with offerHidden alone it is still left out because of
        // the lock.
        const bool general = layer.GetIndex () == ADB::GeneralLayerIndex;
        if (!general && ((layer.IsHidden () && !offerHidden) || (layer.IsLocked () && !offerLocked)))
            return;
        entries.push_back ({ layer.GetIndex (), layer.GetName () });
    });
    // Without sorting the entries stay in enumeration order. The stable sort keeps that order
    // among layers of equal name.
    if (sortByName)
        std::stable_sort (entries.begin (), entries.end (), [] (const PickerEntry& a, const PickerEntry& b) { return a.name < b.name; });
    return entries;
}

LineTypePickerData::LineTypePickerData (const ADB::AttributeSet& attributes) : attributes (&attributes) {}

Tavi::Array<PickerEntry> LineTypePickerData::GetEntries () const
{
    return AllOf<ADB::LineType> (*attributes);
}

MaterialPickerData::MaterialPickerData (const ADB::AttributeSet& attributes, Int32 withGeneral, Int32 /*reserved*/)
    : attributes (&attributes), withGeneral (withGeneral != 0)
{
}

Tavi::Array<PickerEntry> MaterialPickerData::GetEntries () const
{
    Tavi::Array<PickerEntry> entries;
    // The general entry comes first and carries the invalid index, since no surface stands behind
    // it. If the library is not set up, the entry is still there but has an empty name.
    if (withGeneral) {
        const AttributeControlSetupData* setup = GetAttributeControlSetupData ();
        entries.push_back ({ ADB::InvalidAttributeIndex, setup != nullptr ? setup->generalMaterialText : Tavi::UniString () });
    }
    for (PickerEntry& e : AllOf<ADB::Surface> (*attributes))
        entries.push_back (std::move (e));
    return entries;
}

ProfilePickerData::ProfilePickerData (const ADB::AttributeSet& attributes, Int32 withCustomProfile, Tavi::UInt16 elementMask)
    : attributes (&attributes), withCustomProfile (withCustomProfile != 0), elementMask (elementMask)
{
}

Tavi::Array<PickerEntry> ProfilePickerData::GetEntries () const
{
    Tavi::Array<PickerEntry> entries;
    // The custom profile is placed ahead of the real ones and is not subject to the element mask.
    if (withCustomProfile) {
        const AttributeControlSetupData* setup = GetAttributeControlSetupData ();
        entries.push_back ({ CustomProfileIndex, setup != nullptr ? setup->customProfileText : Tavi::UniString () });
    }
    attributes->Enumerate<ADB::Profile> ([&] (const ADB::Profile& profile) {
        // A mask of 0 means no restriction; otherwise the profile itself decides whether it fits
        // the mask.
        if (elementMask == 0 || profile.IsUsableFor (elementMask))
            entries.push_back ({ profile.GetIndex (), profile.GetName () });
    });
    return entries;
}

// ---- pop-ups ----------------------------------------------------------------------------

AttributePickerPopUp::AttributePickerPopUp (const Tavi::UniString& title, Int16 anchorPanelId, Int16 anchorItemId,
                                            Tavi::Array<PickerEntry> pickerEntries, bool showOnButton)
    : ModalDialog (title, 220, DG::Int32 (std::clamp<Tavi::USize> (pickerEntries.size (), 1, 20)) * EntryHeight + 4),
      anchorPanelId (anchorPanelId),
      anchorItemId (anchorItemId),
      entries (std::move (pickerEntries)),
      showOnButton (showOnButton),
      list (*this, DG::Rect (2, 2, 218, GetClientHeight () - 2))
{
    // The dialog height was worked out from the number of entries, held between 1 and 20 rows: 5
    // entries give 5 * 18 + 4 = 94, none give 22, and 100 give 364. The row height set here must
    // match the one used there. The base class is built first, so the size is read before the
    // entries are moved into the member.
    list.SetItemHeight (Int16 (EntryHeight));
    list.SetTabFieldCount (2);
    list.SetTabFieldProperties (1, 0, 40, DG::ListBox::Right);
    list.SetTabFieldProperties (2, 40, 200);
    // Rows are appended in the order of entries, which sets up the match between line n and
    // entries[n - 1]. Sorting or filtering the list box alone would break it.
    for (const PickerEntry& e : entries) {
        list.AppendItem ();
        // Going through Int64 keeps the sign of a negative index: -1 becomes 64 set bits, and
        // casting back to Int64 gives -1 again.
        list.SetItemValue (DG::ListBox::BottomItem, DG::UInt64 (DG::Int64 (e.index.ToInt32 ())));
        // An entry with an invalid index, such as the general material, shows a blank number
        // column.
        list.SetTabItemText (DG::ListBox::BottomItem, 1, e.index.IsValid () ? Tavi::UniString::Printf ("%d", e.index.ToInt32 ()) : "");
        list.SetTabItemText (DG::ListBox::BottomItem, 2, e.name);
    }
    // Attached once the rows are in place; the destructor detaches again.
    list.Attach (*this);
}

AttributePickerPopUp::~AttributePickerPopUp ()
{
    list.Detach (*this);
}

bool AttributePickerPopUp::Offers (ADB::AttributeIndex index) const
{
    return std::any_of (entries.begin (), entries.end (), [&] (const PickerEntry& e) { return e.index == index; });
}

// Selects the first entry with this index, or clears the selection when there is none, without an
// error. Choose is the strict counterpart. The button text is updated in both cases, so a cleared
// selection also clears the text.
void AttributePickerPopUp::SetSelectedIndex (ADB::AttributeIndex index)
{
    for (Tavi::USize i = 0; i < entries.size (); ++i) {
        if (entries[i].index == index) {
            // List lines count from 1 and the array from 0.
            list.SelectItem (Int16 (i + 1));
            if (showOnButton)
                ShowSelectedOnButton ();
            return;
        }
    }
    list.DeselectItem (DG::ListBox::AllItems);
    if (showOnButton)
        ShowSelectedOnButton ();
}

// The invalid index is returned when no line is selected, and also for a selected entry that
// itself carries it, such as the general material.
ADB::AttributeIndex AttributePickerPopUp::GetSelectedIndex () const
{
    const Int16 selected = list.GetSelectedItem ();
    return selected > 0 ? entries[Tavi::USize (selected - 1)].index : ADB::InvalidAttributeIndex;
}

void AttributePickerPopUp::ShowSelectedOnButton () const
{
    // The button is looked up by its ids on each call, so if the panel or the item is not found,
    // nothing is updated.
    DG::Panel* panel = DG::Panel::FindPanel (anchorPanelId);
    DG::Item* button = panel != nullptr ? panel->GetItem (anchorItemId) : nullptr;
    if (button == nullptr)
        return;
    const Int16 selected = list.GetSelectedItem ();
    button->SetText (selected > 0 ? entries[Tavi::USize (selected - 1)].name : Tavi::UniString ());
}

void AttributePickerPopUp::Choose (ADB::AttributeIndex index)
{
    // Checked before anything changes, so a refused index leaves the selection, the button and the
    // dialog as they were.
    if (!Offers (index))
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "The picker does not offer attribute index " + std::to_string (index.ToInt32 ()) + ".");
    // The selection is set before the close request, so whoever opened the picker can read the
    // result from GetSelectedIndex.
    SetSelectedIndex (index);
    PostCloseRequest (Accept);
}

void AttributePickerPopUp::ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event)
{
    const Int16 line = event.GetListItem ();
    // Line numbers outside the entries are ignored, which also keeps the array access within
    // bounds.
    if (line >= 1 && line <= Int16 (entries.size ()))
        Choose (entries[Tavi::USize (line - 1)].index);
}

namespace {

template <typename Data>
Tavi::Array<PickerEntry> EntriesOf (const Data& data)
{
    return data.GetEntries ();
}

// Fills take their own path because the filter is separate from the picker data and is applied
// here.
Tavi::Array<PickerEntry> FillEntries (const FillPickerData& data, const FillPickerFilter& filter)
{
    Tavi::Array<PickerEntry> entries;
    data.GetAttributeSet ().Enumerate<ADB::Fill> ([&] (const ADB::Fill& fill) {
        if (filter.Shows (fill))
            entries.push_back ({ fill.GetIndex (), fill.GetName () });
    });
    return entries;
}

}  // namespace

// The entries are gathered once, while the pop-up is being constructed, so attributes added to the
// set later do not appear in an open picker. The pop-ups below work the same way.
BuildingMaterialPickerPopUp::BuildingMaterialPickerPopUp (Int16 panelId, Int16 itemId, const BuildingMaterialPickerData& data, Int32 showOnButton)
    : AttributePickerPopUp ("Building Materials", panelId, itemId, EntriesOf (data), showOnButton != 0)
{
}

CompositePickerPopUp::CompositePickerPopUp (Int16 panelId, Int16 itemId, const CompositePickerData& data, Int32 showOnButton)
    : AttributePickerPopUp ("Composites", panelId, itemId, EntriesOf (data), showOnButton != 0)
{
}

FillPickerPopUp::FillPickerPopUp (Int16 panelId, Int16 itemId, const FillPickerData& data, const FillPickerFilter& filter, Int32 showOnButton)
    : AttributePickerPopUp ("Fills", panelId, itemId, FillEntries (data, filter), showOnButton != 0)
{
}

LayerPickerPopUp::LayerPickerPopUp (Int16 panelId, Int16 itemId, const LayerPickerData& data, Int32 showOnButton)
    : AttributePickerPopUp ("Layers", panelId, itemId, EntriesOf (data), showOnButton != 0)
{
}

LineTypePickerPopUp::LineTypePickerPopUp (Int16 panelId, Int16 itemId, const LineTypePickerData& data, Int32 showOnButton)
    : AttributePickerPopUp ("Line Types", panelId, itemId, EntriesOf (data), showOnButton != 0)
{
}

MaterialPickerPopUp::MaterialPickerPopUp (Int16 panelId, Int16 itemId, const MaterialPickerData& data, Int32 showOnButton)
    : AttributePickerPopUp ("Surfaces", panelId, itemId, EntriesOf (data), showOnButton != 0)
{
}

ProfilePickerPopUp::ProfilePickerPopUp (Int16 panelId, Int16 itemId, const ProfilePickerData& data, Int32)
    // The profile picker keeps its button as it is.
    : AttributePickerPopUp ("Profiles", panelId, itemId, EntriesOf (data), false)
{
}

void ChooseInNextPicker (DG::Testing::Driver& driver, ADB::AttributeIndex index)
{
    // The index is captured by value, so the answer does not depend on this function's argument
    // still existing when it runs. Choose throws if the picker that opens does not offer the
    // index.
    driver.AnswerNextDialog<AttributePickerPopUp> ([index] (AttributePickerPopUp& picker) { picker.Choose (index); });
}

void CancelNextPicker (DG::Testing::Driver& driver)
{
    // Closes with Cancel and, unlike Choose, leaves the selection and the button text untouched.
    driver.AnswerNextDialog<AttributePickerPopUp> ([] (AttributePickerPopUp& picker) { picker.PostCloseRequest (DG::ModalDialog::Cancel); });
}

}  // namespace UC
