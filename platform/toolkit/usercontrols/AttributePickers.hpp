#pragma once
// Attribute picker pop-ups: modal choosers of one attribute (building material, composite,
// fill, layer, line type, material, profile), anchored on the button that opened them.
// Each is built from picker data that lists what it offers; the user chooses one entry or
// closes the pop-up without a choice.
#include "base/Containers.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace DG::Testing {
class Driver;
}

namespace UC {

struct PickerEntry {
    ADB::AttributeIndex index;
    Tavi::UniString name;
};

// ---- picker data ------------------------------------------------------------------------

class BuildingMaterialPickerData {
public:
    // usageFilter 0 offers every building material.
    BuildingMaterialPickerData (const ADB::AttributeSet& attributes, Int32 usageFilter = 0);
    Tavi::Array<PickerEntry> GetEntries () const;
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
    Int32 usageFilter;
};

class CompositePickerData {
public:
    explicit CompositePickerData (const ADB::AttributeSet& attributes);
    Tavi::Array<PickerEntry> GetEntries () const;
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
};

class FillPickerData {
public:
    explicit FillPickerData (const ADB::AttributeSet& attributes);
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
};

// Which fills a fill picker shows. Presets: 0 every fill, 1 drafting fills, 2 cut fills,
// 3 cover fills. The always-shown index is shown whatever the preset; hidden indices never.
class FillPickerFilter {
public:
    FillPickerFilter (Int32 preset = 0, ADB::AttributeIndex alwaysShown = ADB::InvalidAttributeIndex,
                      Tavi::HashSet<ADB::AttributeIndex> hidden = {});
    bool Shows (const ADB::Fill& fill) const;
    Int32 GetPreset () const { return preset; }

private:
    Int32 preset;
    ADB::AttributeIndex alwaysShown;
    Tavi::HashSet<ADB::AttributeIndex> hidden;
};

class LayerPickerData {
public:
    // Hidden and locked layers are offered only when asked for; the general layer always.
    LayerPickerData (const ADB::AttributeSet& attributes, bool offerHiddenLayers, bool offerLockedLayers, bool sortByName = false,
                     Int32 reserved = 0);
    Tavi::Array<PickerEntry> GetEntries () const;
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
    bool offerHidden;
    bool offerLocked;
    bool sortByName;
};

class LineTypePickerData {
public:
    explicit LineTypePickerData (const ADB::AttributeSet& attributes);
    Tavi::Array<PickerEntry> GetEntries () const;
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
};

class MaterialPickerData {
public:
    // withGeneral adds the general entry (index 0) first.
    MaterialPickerData (const ADB::AttributeSet& attributes, Int32 withGeneral = 0, Int32 reserved = 0);
    Tavi::Array<PickerEntry> GetEntries () const;
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
    bool withGeneral;
};

class ProfilePickerData {
public:
    // The index of the custom-profile entry (a profile drawn in the element itself).
    static constexpr ADB::AttributeIndex CustomProfileIndex = ADB::CreateAttributeIndex (-1);

    // Offers the profiles usable for the element mask (0: every profile) and, when asked
    // for, the custom-profile entry first.
    ProfilePickerData (const ADB::AttributeSet& attributes, Int32 withCustomProfile, Tavi::UInt16 elementMask);
    Tavi::Array<PickerEntry> GetEntries () const;
    Tavi::UInt16 GetElementMask () const { return elementMask; }
    const ADB::AttributeSet& GetAttributeSet () const { return *attributes; }

private:
    const ADB::AttributeSet* attributes;
    bool withCustomProfile;
    Tavi::UInt16 elementMask;
};

// ---- pop-ups ----------------------------------------------------------------------------

class AttributePickerPopUp : public DG::ModalDialog, public DG::ListBoxObserver {
public:
    // With showOnButton set, every selection is shown on the anchor button at once.
    AttributePickerPopUp (const Tavi::UniString& title, Int16 anchorPanelId, Int16 anchorItemId, Tavi::Array<PickerEntry> entries,
                          bool showOnButton = false);
    ~AttributePickerPopUp () override;
    const char* GetTypeName () const override { return "AttributePickerPopUp"; }

    Int16 GetAnchorPanelId () const { return anchorPanelId; }
    Int16 GetAnchorItemId () const { return anchorItemId; }
    const Tavi::Array<PickerEntry>& GetEntries () const { return entries; }
    bool Offers (ADB::AttributeIndex index) const;

    // An index that is not offered leaves nothing selected.
    void SetSelectedIndex (ADB::AttributeIndex index);
    ADB::AttributeIndex GetSelectedIndex () const;
    bool HasSelection () const { return list.GetSelectedItem () > 0; }

    // Puts the selected entry's name on the anchor button (when it is still there).
    void ShowSelectedOnButton () const;

    // The user's choice: an offered entry, confirmed (closes the pop-up accepting). Used
    // by drivers; an entry that is not offered throws IllegalArgumentException.
    void Choose (ADB::AttributeIndex index);

    DG::SingleSelListBox& GetList () { return list; }

    // A double click on an entry chooses it.
    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event) override;

private:
    Int16 anchorPanelId;
    Int16 anchorItemId;
    Tavi::Array<PickerEntry> entries;
    bool showOnButton;
    DG::SingleSelListBox list;
};

class BuildingMaterialPickerPopUp : public AttributePickerPopUp {
public:
    BuildingMaterialPickerPopUp (Int16 panelId, Int16 itemId, const BuildingMaterialPickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "BuildingMaterialPickerPopUp"; }
};

class CompositePickerPopUp : public AttributePickerPopUp {
public:
    CompositePickerPopUp (Int16 panelId, Int16 itemId, const CompositePickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "CompositePickerPopUp"; }
};

class FillPickerPopUp : public AttributePickerPopUp {
public:
    FillPickerPopUp (Int16 panelId, Int16 itemId, const FillPickerData& data, const FillPickerFilter& filter, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "FillPickerPopUp"; }
};

class LayerPickerPopUp : public AttributePickerPopUp {
public:
    LayerPickerPopUp (Int16 panelId, Int16 itemId, const LayerPickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "LayerPickerPopUp"; }
};

class LineTypePickerPopUp : public AttributePickerPopUp {
public:
    LineTypePickerPopUp (Int16 panelId, Int16 itemId, const LineTypePickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "LineTypePickerPopUp"; }
};

class MaterialPickerPopUp : public AttributePickerPopUp {
public:
    MaterialPickerPopUp (Int16 panelId, Int16 itemId, const MaterialPickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "MaterialPickerPopUp"; }
};

class ProfilePickerPopUp : public AttributePickerPopUp {
public:
    ProfilePickerPopUp (Int16 panelId, Int16 itemId, const ProfilePickerData& data, Int32 showOnButton = 1);
    const char* GetTypeName () const override { return "ProfilePickerPopUp"; }
};

// Queues the driver's answer to the next picker: choose the index, or close without a choice.
void ChooseInNextPicker (DG::Testing::Driver& driver, ADB::AttributeIndex index);
void CancelNextPicker (DG::Testing::Driver& driver);

}  // namespace UC
