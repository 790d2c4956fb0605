#pragma once
// The row of an IFC classification reference: the element's reference is (or is not, or
// contains) the one picked in the host's classification dialog.
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"

namespace CriteriaSetEditor {

class IFCClassificationCriteriaListItem : public IFCDataButtonCriteriaListItem {
public:
    explicit IFCClassificationCriteriaListItem (const ICriteriaSetEditorEnvironment& environment);
    ~IFCClassificationCriteriaListItem () override;

    // Takes the reference (a classification system picked in the host's IFC chooser).
    void Initialize (const ClassificationReferenceForIES& reference);
    const ClassificationReferenceForIES& GetClassification () const { return classification; }

    void IFCDataButtonClicked (const DG::ButtonClickEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    IFCClassificationCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

private:
    void RefreshName ();

    ClassificationReferenceForIES classification;
};

}  // namespace CriteriaSetEditor
