/*
 * Declares a row with two material indexes: the chosen one, from which the criterion is built, and
 * the tracked one, which the preview shows while the pop-up is open. SetMaterial sets both, so a
 * choice made in code appears in the preview at once. The attribute set provider is only borrowed,
 * and the preview reads names and colours through it.
 */
#pragma once
// A row that tests a material (surface) index of the element, chosen with the attribute
// pop-up; with the general flag the pop-up also offers the general material.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "base/AttributeIndex.hpp"

namespace ADB {
class AttributeAccess;
}

namespace CriteriaSetEditor {

class MaterialCriteriaListItem : public SingleCriteriaItem {
public:
    MaterialCriteriaListItem (const Tavi::UniString& name, const ADB::AttributeAccess* attributeSetProvider, bool withGeneral);
    ~MaterialCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void UC257Changed (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    MaterialCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    Tavi::AttributeIndex GetMaterial () const { return material; }
    // Use this instead of assigning material alone, otherwise the preview keeps showing the
    // earlier index.
    void SetMaterial (Tavi::AttributeIndex index) { material = trackedMaterial = index; }
    Tavi::AttributeIndex GetTrackedMaterial () const { return trackedMaterial; }
    bool GetWithGeneral () const { return withGeneral; }
    void SetWithGeneral (bool value) { withGeneral = value; }
    const ADB::AttributeAccess* GetAttributeSetProvider () const { return attributeSetProvider; }
    // Null is accepted: the preview then shows no swatch and falls back to a general text.
    void SetAttributeSetProvider (const ADB::AttributeAccess* provider) { attributeSetProvider = provider; }

private:
    // Private, so that outside code copies a row only through Clone, which keeps its real type.
    MaterialCriteriaListItem (const MaterialCriteriaListItem&) = default;

    Tavi::AttributeIndex        material = Tavi::CreateAttributeIndex (1);
    Tavi::AttributeIndex        trackedMaterial = Tavi::CreateAttributeIndex (1);
    bool                        withGeneral;
    // Not owned. Clones share the pointer, so the provider must outlive the row and its copies.
    const ADB::AttributeAccess* attributeSetProvider;
};

}  // namespace CriteriaSetEditor
