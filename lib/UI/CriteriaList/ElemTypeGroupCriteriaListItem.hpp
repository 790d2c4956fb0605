/*
 * Declares a list row that is defined by a group GUID and a 1-based pop-up position. The group's
 * info is looked up by GUID when needed and not cached, so the row holds no pointer into the
 * registry that could outlive a registration.
 */
#pragma once
// A row whose choices come from an element type group the host registered.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace OrvanUserInterface::CriteriaSetEditor {
class IElemTypeGroupCriteriaListItemInfo;
}

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class ElemTypeGroupCriteriaListItem : public SingleCriteriaItem {
public:
    ElemTypeGroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& groupGuid);
    // The same without operators.
    ElemTypeGroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& groupGuid,
                                   MirelEF::CriteriaEnvironmentState state);
    ~ElemTypeGroupCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    ElemTypeGroupCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    const Tavi::Guid& GetElemTypeGroupGuid () const { return groupGuid; }
    // The raw pop-up position, without the shift and clamp of GetItemIndex.
    unsigned GetSelectedItemIndex () const { return unsigned (selectedItemIndex); }
    // Expects a pop-up position, so a 0-based item index needs 1 added first: item 2 is set as 3.
    void SetSelectedItemIndex (unsigned index) { selectedItemIndex = Tavi::Int16 (index); }
    const OrvanUserInterface::CriteriaSetEditor::IElemTypeGroupCriteriaListItemInfo* GetInfo () const;

private:
    Tavi::UInt32 GetItemIndex () const;

    Tavi::Guid                           groupGuid;
    Tavi::Int16                          selectedItemIndex = 1;    // 1-based, as in the pop-up
    // Not owned; clones share the same pointer.
    const ICriteriaSetEditorEnvironment* environment;
};

}  // namespace CriteriaSetEditor
