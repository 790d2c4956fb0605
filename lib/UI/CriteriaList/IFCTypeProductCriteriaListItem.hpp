#pragma once
// The row of an IFC type product: the element has (or has not) the type product picked in
// the host's dialog or taken from a picked element.
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"

namespace CriteriaSetEditor {

class IFCTypeProductCriteriaListItem : public IFCDataButtonCriteriaListItem {
public:
    IFCTypeProductCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    ~IFCTypeProductCriteriaListItem () override;

    const IFCTypeProductForIES& GetIFCTypeProduct () const { return typeProduct; }
    void SetIFCTypeProduct (const IFCTypeProductForIES& newTypeProduct) { typeProduct = newTypeProduct; }

    void IFCDataButtonClicked (const DG::ButtonClickEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    IFCTypeProductCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

private:
    IFCTypeProductForIES typeProduct;
};

}  // namespace CriteriaSetEditor
