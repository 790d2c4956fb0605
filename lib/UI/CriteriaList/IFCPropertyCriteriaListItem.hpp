#pragma once
// The row of an IFC property or attribute picked in the host's IFC chooser: the element's
// value compared with the row's. Logical properties offer only "is" with True or False;
// numbers the comparisons; texts the text tests.
#include "IFCConditions.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class IFCPropertyCriteriaListItem : public SingleCriteriaItem {
public:
    IFCPropertyCriteriaListItem ();
    ~IFCPropertyCriteriaListItem () override;

    // Sets the row up for the property or attribute picked in the host's dialog.
    void Initialize (const PropertyAttributeForIES& property);
    const FindAndSelect::IFCPropertyCondition& GetCondition () const { return condition; }
    // Whether the first of the two fixed values (True) is chosen.
    bool IsFirstValueChosen () const { return firstValueChosen; }

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous) override;
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    IFCPropertyCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

private:
    void InitializeOperators ();
    void RefreshName ();
    bool HasValueTest () const;

    bool firstValueChosen = true;
    FindAndSelect::IFCPropertyCondition condition;
};

}  // namespace CriteriaSetEditor
