/*
 * Holds a row's choice as a position in two parallel lists, one of texts and one of integers.
 * SetSelected writes the chosen and the tracked position together, so both agree until one of them
 * is moved on its own. A value must first be turned into a position before it can be selected,
 * since SetSelected and GetSelected deal only in positions.
 */
#pragma once
// A row that picks one entry of a fixed list of texts, each bound to an integer value, and
// tests an integer attribute for equality with it.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ListSelectCriteriaListItem : public SingleCriteriaItem {
public:
    // There are no enumerators, but the fixed underlying type makes each Int32 value a legal
    // SubType, so callers can make one with a cast.
    enum SubType : Tavi::Int32 {};

    ListSelectCriteriaListItem (const Tavi::UniString& name, SubType subType, const Tavi::Array<Tavi::UniString>& strings,
                                const Tavi::Array<unsigned int>& values);
    ~ListSelectCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    ListSelectCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    // Stores the index without a range check. With three entries only 0 to 2 point at a text, and
    // the integer bound to an entry must not be passed here.
    void SetSelected (unsigned index) { selectedIndex = index; trackedIndex = index; }
    unsigned GetSelected () const { return selectedIndex; }
    void SetSubType (SubType type) { subType = type; }
    SubType GetSubType () const { return subType; }
    const Tavi::Array<Tavi::UniString>& GetListStrings () const { return listStrings; }
    const Tavi::Array<unsigned int>& GetListValues () const { return listValues; }

private:
    unsigned IndexOfValue (Tavi::Int32 value) const;
    bool IsOwnPopup (const DG::ItemEvent& ev) const;

    Tavi::UInt32                 selectedIndex = 0;
    Tavi::UInt32                 trackedIndex = 0;
    // Unlike the two positions this has no default initializer, so the constructor must set it.
    SubType                      subType;
    // Entry i here belongs to entry i of listValues, so the two arrays must keep the same length
    // and order.
    Tavi::Array<Tavi::UniString> listStrings;
    Tavi::Array<unsigned int>    listValues;
};

}  // namespace CriteriaSetEditor
