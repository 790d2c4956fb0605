#pragma once
// A row that stands for one criterion: an attribute, an operator and a value. The row
// kinds derive from it and supply the value part and the criterion.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "UI/CriteriaList/CriteriaListItem.hpp"
#include "UI/CriteriaList/OperatorTextGetter.hpp"
#include "engine/Forward.hpp"

namespace CriteriaSetEditor {

class CompositeCriteriaItem;
class GroupCriteriaListItem;
class ICriteriaList;

class SingleCriteriaItem : public CriteriaListItem {
public:
    // How this row is joined to the next row of its composite; equals the kind of the
    // engine composite that joins them.
    enum LogicalOperator : Tavi::Int32 { Or = 1, And = 2 };

    struct InfoIconDetails {
        bool        visible = false;
        Tavi::Int64 helpTextId = 0;
        Tavi::Int16 helpIndex = 0;

        static InfoIconDetails NoInfoIcon () { return InfoIconDetails {}; }
        static InfoIconDetails VisibleWithHelpPopup (Tavi::Int64 helpTextId, Tavi::Int16 helpIndex)
        {
            return InfoIconDetails { true, helpTextId, helpIndex };
        }
    };

    SingleCriteriaItem (const Tavi::UniString& name, const Tavi::Owner<OperatorTextGetter>& operatorTextGetter);
    SingleCriteriaItem (const SingleCriteriaItem& source);
    SingleCriteriaItem& operator= (const SingleCriteriaItem& source);
    ~SingleCriteriaItem () override;

    void DrawListItem (DG::SingleSelListBox& listBox, short index) const override;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void OperatorChanged (const DG::UserControlChangeEvent& ev, DG::SingleSelListBox* listBox) override;

private:
    virtual InfoIconDetails GetInfoIconDetails () const;
    virtual Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const = 0;
    virtual Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const = 0;

public:
    virtual ICriteriaList* GetICriteriaList () const;
    // Whether the controls must be rebuilt when the operator changes away from `previous`.
    virtual bool RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous);
    virtual void SetReferredAttributeGuid (const Tavi::Guid& guid);
    virtual const Tavi::Guid& GetReferredAttributeGuid () const;
    virtual bool IsPropertyCriteriaItem ();
    // Takes the value from an element (pick-up); false when nothing was taken.
    virtual bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings);
    // Takes operator and value from an engine criterion.
    virtual void Setup (const MirelEF::IAttributedCriterion& criterion);
    // New copy, caller owns; null for a kind that cannot be cloned.
    virtual SingleCriteriaItem* Clone () const;
    // New criterion, caller owns; null when the row cannot build one.
    virtual MirelEF::ICriterion* CreateCriterion () const = 0;

    // Texts of the value columns, for the one-line text of the list and for tests.
    Tavi::Optional<Tavi::UniString> GetPreviewText1 () const { return GetPreviewColumn1Text (); }
    Tavi::Optional<Tavi::UniString> GetPreviewText2 () const { return GetPreviewColumn2Text (); }
    InfoIconDetails GetInfoIcon () const { return GetInfoIconDetails (); }

    void AddOperator (MirelEF::CriteriaOperatorEnum op);
    void RemoveOperator (MirelEF::CriteriaOperatorEnum op);
    void ClearOperators ();
    const Tavi::Array<MirelEF::CriteriaOperatorEnum>& GetOperators () const { return operators; }
    void SelectOperator (MirelEF::CriteriaOperatorEnum op, bool forceRefresh);
    MirelEF::CriteriaOperatorEnum GetSelectedOperator () const { return selectedOperator; }
    Tavi::UniString GetSelectedOperatorText () const;

    void SetLogicalOperator (LogicalOperator op) { logicalOperator = op; }
    LogicalOperator GetLogicalOperator () const { return logicalOperator; }
    // The text of the logical operator column; empty for the last row of a composite.
    Tavi::UniString GetDisplayedLogicalOperatorText () const;
    static Tavi::UniString GetLogicalOperatorText (LogicalOperator op);

    void SetOperatorTextGetter (const Tavi::Owner<OperatorTextGetter>& getter);
    const OperatorTextGetter& GetOperatorTextGetter () const { return *operatorTextGetter; }

    void SetCompositeItem (CompositeCriteriaItem* newComposite) { composite = newComposite; }
    CompositeCriteriaItem* GetCompositeItem () const { return composite; }
    GroupCriteriaListItem* GetGroup () const;
    bool IsEnabledOnUI () const;
    bool IsFirstInComposite () const;
    bool IsLastInComposite () const;
    void FullRefreshList ();

    // The text of a column as DrawListItem sets it.
    Tavi::UniString GetColumnText (short column) const;

protected:
    void RefreshOperatorPopup (DG::SingleSelListBox& listBox);
    void RefreshAndOrPopup (DG::SingleSelListBox& listBox);
    void RefreshInformationButton (DG::SingleSelListBox& listBox);
    bool NeedsAndOrPopup () const;

private:
    CompositeCriteriaItem*                  composite = nullptr;
    LogicalOperator                         logicalOperator = Or;
    Tavi::Array<MirelEF::CriteriaOperatorEnum> operators;
    MirelEF::CriteriaOperatorEnum           selectedOperator = MirelEF::Equal;
    Tavi::Owner<OperatorTextGetter>         operatorTextGetter;
    Tavi::Guid                              referredAttributeGuid;
};

// A length in the host's current length unit with precision 6.
Tavi::UniString GetLengthValueText (double value);

// Style of a preview text drawn into a cell: the line's style with the bold and italic
// bits of the list box font.
Tavi::Int32 GetPreviewTextStyle (const DG::ListBoxTabItemUpdateEvent& ev);

}  // namespace CriteriaSetEditor
