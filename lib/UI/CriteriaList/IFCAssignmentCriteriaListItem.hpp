#pragma once
// The row of an IFC assignment: the element has (or has not) the assignment picked in the
// host's assignment dialog. Assignments cannot be picked up from an element.
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"

namespace CriteriaSetEditor {

class IFCAssignmentCriteriaListItem : public IFCDataButtonCriteriaListItem {
public:
    IFCAssignmentCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    ~IFCAssignmentCriteriaListItem () override;

    const IFCAssignmentForIES& GetIFCAssignment () const { return assignment; }
    void SetIFCAssignment (const IFCAssignmentForIES& newAssignment) { assignment = newAssignment; }

    void IFCDataButtonClicked (const DG::ButtonClickEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;

public:
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    using SingleCriteriaItem::Setup;
    IFCAssignmentCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

private:
    IFCAssignmentForIES assignment;
};

}  // namespace CriteriaSetEditor
