#pragma once
// The offset of a wall's reference line: a length compared with six operators. The reveal
// depth row shares its operator mapping.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

// Row operators 0 to 5 and the operation types of the engine's real conditions, both ways;
// empty for what has no counterpart.
Tavi::Optional<Tavi::Int32> RealOperationTypeOf (MirelEF::CriteriaOperatorEnum op);
Tavi::Optional<MirelEF::CriteriaOperatorEnum> OperatorOfRealOperationType (Tavi::Int32 operationType);

// The operators of the length rows, in pop-up order.
inline constexpr MirelEF::CriteriaOperatorEnum LengthRowOperators[] = { MirelEF::Equal,       MirelEF::NotEqual,
                                                                         MirelEF::Less,        MirelEF::Greater,
                                                                         MirelEF::LessOrEqual, MirelEF::GreaterOrEqual };

class WallRefLineOffsetCriteriaListItem : public SingleCriteriaItem {
public:
    explicit WallRefLineOffsetCriteriaListItem (const Tavi::UniString& name);
    ~WallRefLineOffsetCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void LengthEditChanged (const DG::RealEditChangeEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    WallRefLineOffsetCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    double GetOffset () const { return offset; }
    void SetOffset (double value) { offset = value; }

private:
    WallRefLineOffsetCriteriaListItem (const WallRefLineOffsetCriteriaListItem&) = default;

    double offset = 0.0;
};

// Shared by the length rows: places the list's length edit into the value column.
void PlaceLengthEdit (DG::SingleSelListBox& listBox, OnTabItems& items, double value);
// Shared by the rows with a text pop-up: a click in the pop-up column opens it.
bool OpenTextPopupOnClick (const DG::ListBoxClickEvent& ev, OnTabItems* items);

}  // namespace CriteriaSetEditor
