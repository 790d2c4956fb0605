#pragma once
// Edit handlers that let the user choose an attribute of the project: an attribute user
// control placed in the row (pens, zone categories) or an attribute picker pop-up opened
// from the row's push button (fills, surfaces, building materials, composites, profiles,
// layers, line types), and the pen number field beside the pen pop-up.
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/ListItemHandler.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class DefaultAttributePopupEditHandler : public EditHandler {
public:
    DefaultAttributePopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems)
        : EditHandler (onTabItems), environment (environment) {}
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    Tavi::Owner<Tavi::DynamicValue> OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    virtual void SetupAttributeControl () = 0;

protected:
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }

private:
    const ICriteriaSetEditorEnvironment& environment;
};

class PenPopupEditHandler : public DefaultAttributePopupEditHandler {
public:
    PenPopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems, PenControlDataRef penControlData);
    void SetupAttributeControl () override;
    const PenControlDataRef& GetPenControlData () const { return penControlData; }

private:
    PenControlDataRef penControlData;
};

class RoomCategoryPopupEditHandler : public DefaultAttributePopupEditHandler {
public:
    using DefaultAttributePopupEditHandler::DefaultAttributePopupEditHandler;
    void SetupAttributeControl () override;
};

class PenIndexEditHandler : public EditHandler {
public:
    PenIndexEditHandler (OnTabItems& onTabItems, PenControlDataRef penControlData);
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    const PenControlDataRef& GetPenControlData () const { return penControlData; }

private:
    PenControlDataRef penControlData;
};

class NewDefaultAttributePopupEditHandler : public EditHandler {
public:
    class Picker {
    public:
        // Empty when the user closed the picker without a choice.
        virtual Tavi::Optional<Tavi::AttributeIndex> Run (Tavi::AttributeIndex startIndex) = 0;
        // Puts the name of the index on the button the picker opens from (nothing when the
        // index is not offered).
        virtual void ShowOnButton (Tavi::AttributeIndex index) = 0;
        virtual ~Picker ();
    };

    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;
    Tavi::Owner<Tavi::DynamicValue> ItemClicked (const DG::ListBoxClickEvent& ev, const Tavi::DynamicValue& value) override;
    // Null when the project has no attributes to pick from.
    virtual Tavi::Owner<Picker> CreatePicker () const = 0;
};

#define MIREL_PICKER_EDIT_HANDLER(Name)                                                                                  \
    class Name : public NewDefaultAttributePopupEditHandler {                                                            \
    public:                                                                                                              \
        Name (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems)                                  \
            : NewDefaultAttributePopupEditHandler (onTabItems), environment (environment) {}                             \
        Tavi::Owner<Picker> CreatePicker () const override;                                                              \
                                                                                                                         \
    private:                                                                                                             \
        const ICriteriaSetEditorEnvironment& environment;                                                                \
    };

MIREL_PICKER_EDIT_HANDLER (BuildingMaterialPopupEditHandler)
MIREL_PICKER_EDIT_HANDLER (CompositePickerPopupEditHandler)
MIREL_PICKER_EDIT_HANDLER (LayerPopupEditHandler)
MIREL_PICKER_EDIT_HANDLER (LineTypePopupEditHandler)
MIREL_PICKER_EDIT_HANDLER (SurfacePopupEditHandler)

#undef MIREL_PICKER_EDIT_HANDLER

class FillPopupEditHandler : public NewDefaultAttributePopupEditHandler {
public:
    FillPopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems, Tavi::UInt32 fillKind)
        : NewDefaultAttributePopupEditHandler (onTabItems), fillKind (fillKind), environment (environment) {}
    Tavi::Owner<Picker> CreatePicker () const override;

private:
    Tavi::UInt32 fillKind;
    const ICriteriaSetEditorEnvironment& environment;
};

class ProfilePickerPopupEditHandler : public NewDefaultAttributePopupEditHandler {
public:
    ProfilePickerPopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems)
        : NewDefaultAttributePopupEditHandler (onTabItems), environment (environment) {}
    void SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes) override;
    Tavi::Owner<Picker> CreatePicker () const override;
    Tavi::UInt16 GetProfileElementMask () const { return profileElementMask; }

private:
    Tavi::UInt16 profileElementMask = 0;
    const ICriteriaSetEditorEnvironment& environment;
};

// The profile element mask of a group's element types: walls 1, columns 2, beams 4,
// handrails 8, openings and objects 16.
Tavi::UInt16 ComputeProfileElementMask (const Tavi::HashSet<MirelElem::ElemType>& elemTypes);

}  // namespace CriteriaSetEditor
