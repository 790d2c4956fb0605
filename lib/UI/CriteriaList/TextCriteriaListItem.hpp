#pragma once
// A row that compares a text with a text attribute of the element (the content of texts and
// labels). Sub types 2 to 5 compare without regard to case, the others exactly.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class TextCriteriaListItem : public SingleCriteriaItem {
public:
    enum SubType : Tavi::Int32 {};

    TextCriteriaListItem (const Tavi::UniString& name, SubType subType);
    ~TextCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    TextCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    const Tavi::UniString& GetText () const { return text; }
    void SetText (const Tavi::UniString& newText) { text = newText; }
    SubType GetSubType () const { return subType; }
    // Also sets the operators the sub type offers.
    void SetSubType (SubType newSubType);

    static bool IsValidSubType (SubType type) { return type >= 0 && type <= 11; }
    static bool IsCaseInsensitiveSubType (SubType type) { return type >= 2 && type <= 5; }

private:
    TextCriteriaListItem (const TextCriteriaListItem&) = default;
    void SetOperatorsOfSubType ();

    Tavi::UniString text;
    SubType         subType;
};

}  // namespace CriteriaSetEditor
