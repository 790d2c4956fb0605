#pragma once
// The row that tests one property of the property system: a property, an operator and a
// value. The row owns its copy of the engine's property condition and shows and edits the
// value through its display and edit handlers, chosen for the property's definition by the
// handler selection (PropertyCriteriaListItemFactory.hpp).
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Property/ListItemHandler.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/PropertyQuery.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class PropertyCriteriaListItem : public SingleCriteriaItem {
public:
    PropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const MirelEF::PropertyCondition& condition,
                              const DisplayHandlerArray& displayHandlers, const EditHandlerArray& editHandlers,
                              MirelEF::CriteriaEnvironmentType environmentType);
    ~PropertyCriteriaListItem () override;

    // A fresh row for the item's condition with handlers chosen for the definition the
    // project holds now; null for a null item or when no row can be built. Caller owns.
    static PropertyCriteriaListItem* CloneCriteriaItemDependingOnActualProperties (const ICriteriaSetEditorEnvironment& environment,
                                                                                  const PropertyCriteriaListItem* item, OnTabItems& onTabItems);

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void IntEditChanged (const DG::IntEditChangeEvent& ev) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void AreaEditChanged (const DG::RealEditChangeEvent& ev) override;
    void LengthEditChanged (const DG::RealEditChangeEvent& ev) override;
    void RealEditChanged (const DG::RealEditChangeEvent& ev) override;
    void VolumeEditChanged (const DG::RealEditChangeEvent& ev) override;
    void AngleEditChanged (const DG::RealEditChangeEvent& ev) override;
    void SAMQuantityEditChanged (const DG::RealEditChangeEvent& ev) override;
    void FontSizeEditChanged (const DG::RealEditChangeEvent& ev) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void OnTabUserControlTrackExited (const DG::UserControlTrackEvent& ev) override;
    void UC257Changed (const DG::UserControlChangeEvent& ev) override;
    void UC261Changed (const DG::UserControlChangeEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;
    void ValueSelectorClicked (const DG::ItemEvent& ev) override;
    void FontPopupChanged (const DG::FontPopUpChangeEvent& ev) override;

private:
    InfoIconDetails GetInfoIconDetails () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous) override;
    bool IsPropertyCriteriaItem () override;
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    using SingleCriteriaItem::Setup;
    MirelEF::ICriterion* CreateCriterion () const override;

    virtual Tavi::UniString GetPropertyCriteriaNameTail () const;

    // Null when the project has no such property.
    Property::ConstSharedPtr<Property::PropertyDefinition> GetPropertyDefinition () const;
    // The null GUID while the condition is not well defined.
    const Tavi::Guid& GetCriteriaListItemPropertyGuid () const;
    bool IsWellDefinedPropertyCondition () const;
    Tavi::Owner<Tavi::DynamicValue> GetPropertyConditionValue () const;
    void SetPropertyConditionValue (const Tavi::DynamicValue& value);
    // The element types of the row's group changed, or the project's properties did.
    void RefreshPropertyUI (const Tavi::HashSet<MirelElem::ElemType>& elemTypes);

    const MirelEF::PropertyCondition& GetCondition () const;
    const DisplayHandlerArray& GetDisplayHandlers () const { return displayHandlers; }
    const EditHandlerArray& GetEditHandlers () const { return editHandlers; }
    MirelEF::CriteriaEnvironmentType GetEnvironmentType () const { return environmentType; }
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return *environment; }
    // What the preview columns show: the condition's value, or the value being tracked.
    const Tavi::DynamicValue& GetTrackedValue () const { return *trackedValue; }

private:
    Property::PropertyQuery GetPropertyQuery () const;
    MirelEF::PropertyCondition& Condition () const;
    void SetPropertyCriteriaItemOperators ();
    void SetPropertyCriteriaItemName ();
    void SetPropertyCriteriaItemStatus ();
    void SetToMissingPropertyCriterion ();
    void SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes);
    bool IsAllowedPropertyCondition () const;
    void GetOperatorList (Tavi::Array<MirelEF::CriteriaOperatorEnum>& operators) const;
    void RefreshAfterValueChange ();
    void ShowTrackedValue ();
    Tavi::Optional<Tavi::UniString> GetPreviewColumnText (Tavi::Int16 column) const;
    static bool NeedToShowValueAndPopup (MirelEF::CriteriaOperatorEnum op);
    void SetNumValue (double value);
    // Asks every edit handler; the first answer becomes the value.
    template <typename Ask>
    void SetFirstAnswer (Ask ask);

    Tavi::Ref<MirelEF::PropertyCondition>   condition;
    DisplayHandlerArray                     displayHandlers;
    EditHandlerArray                        editHandlers;
    MirelEF::CriteriaEnvironmentType        environmentType;
    const ICriteriaSetEditorEnvironment*    environment;
    Tavi::Owner<Tavi::DynamicValue>         trackedValue;
};

// A row whose test is a containment test on a list: its name ends with a fixed word.
class ContainsNameDecoratorPropertyCriteriaListItem : public PropertyCriteriaListItem {
public:
    using PropertyCriteriaListItem::PropertyCriteriaListItem;
    ~ContainsNameDecoratorPropertyCriteriaListItem () override;
    Tavi::UniString GetPropertyCriteriaNameTail () const override;
};

// An identifier row: its value controls change when the operator moves into or out of the
// identifier operators (has value, has no value).
class IFCIdPropertyCriteriaListItem : public PropertyCriteriaListItem {
public:
    using PropertyCriteriaListItem::PropertyCriteriaListItem;
    ~IFCIdPropertyCriteriaListItem () override;
    bool RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous) override;

    static const Tavi::Array<MirelEF::CriteriaOperatorEnum>& GetIFCIdSpecificOperators ();
};

// 0 for a custom property or an unknown GUID, 1 built-in, 2 dynamic built-in, looked up in
// the environment's project.
Tavi::Int32 GetPropertyDefinitionKind (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& propertyGuid);
// The property query over the built-in definitions and the environment's project.
Property::PropertyQuery CreatePropertyQuery (const ICriteriaSetEditorEnvironment& environment);

}  // namespace CriteriaSetEditor
