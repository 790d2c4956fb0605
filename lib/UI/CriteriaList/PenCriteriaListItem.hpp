#pragma once
// A row that tests a pen of the element: a pen of the pen table (1 to 255; sub type 1 also
// the empty pens 0 and -1) or a pseudo pen, chosen with the attribute pop-up or typed into
// a number field.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace ADB {
class AttributeAccess;
}

namespace CriteriaSetEditor {

class PenCriteriaListItem : public SingleCriteriaItem {
public:
    enum SubType : Tavi::Int32 { OrdinaryPen = 0, PenWithEmptyPens = 1 };

    static constexpr Tavi::Int16 DefaultPen = 107;

    PenCriteriaListItem (const Tavi::UniString& name, const ADB::AttributeAccess* attributeSetProvider, SubType subType);
    ~PenCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void IntEditChanged (const DG::IntEditChangeEvent& ev) override;
    void PosIntEditChanged (const DG::PosIntEditChangeEvent& ev) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void UC257Changed (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    PenCriteriaListItem* Clone () const override;
    // Null for a pen that is neither a pen of the sub type's range nor a pseudo pen.
    MirelEF::ICriterion* CreateCriterion () const override;

    Tavi::Int16 GetPen () const { return pen; }
    Tavi::Int16 GetTrackedPen () const { return trackedPen; }
    // A value that does not fit a pen number (16 bits) is refused.
    void SetPen (int value);
    const UC::PenControlData& GetPenControlData () const { return penControlData; }
    SubType GetSubType () const { return subType; }
    void SetSubType (SubType newSubType) { subType = newSubType; }

    static bool IsPseudoPenIndex (Tavi::Int32 index);
    bool IsUsablePen (Tavi::Int32 index) const;

private:
    PenCriteriaListItem (const PenCriteriaListItem&) = default;
    void RefreshPenControlData ();
    bool IsPseudoPen (Tavi::Int32 index) const { return penControlData.IsAdditionalPen (index); }

    Tavi::Int16        pen = DefaultPen;
    Tavi::Int16        trackedPen = DefaultPen;
    UC::PenControlData penControlData;
    SubType            subType;
};

// Shared by the pen and material rows: a click from 40 pixels left of the end of tab field 4
// to the end of tab field 5 opens the attribute pop-up.
bool OpenAttributePopupOnClick (const DG::ListBoxClickEvent& ev, OnTabItems* items);

}  // namespace CriteriaSetEditor
