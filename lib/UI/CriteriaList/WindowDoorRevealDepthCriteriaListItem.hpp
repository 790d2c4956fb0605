/*
 * Declares the list row that carries a length and a wall-face location between the controls of the
 * criteria list and a criterion. Its state is filled by one of two Setup overloads, from an
 * element part or from an existing criterion, or by the setters, and CreateCriterion is the way
 * back to a criterion.
 */
#pragma once
// The reveal depth of a window or door: a length compared with six operators, measured from
// one of two locations (outside face 0, inside face 1) chosen in a pop-up.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

#include "model/ElemClasses.hpp"

namespace CriteriaSetEditor {

class WindowDoorRevealDepthCriteriaListItem : public SingleCriteriaItem {
public:
    explicit WindowDoorRevealDepthCriteriaListItem (const Tavi::UniString& name);
    ~WindowDoorRevealDepthCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void LengthEditChanged (const DG::RealEditChangeEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    // The covariant return type lets a caller keep the concrete row type; the copy is made with
    // new and belongs to the caller.
    WindowDoorRevealDepthCriteriaListItem* Clone () const override;
    MirelEF::ICriterion* CreateCriterion () const override;

    double GetDepth () const { return depth; }
    // A plain assignment: neither the range is checked nor a control refreshed.
    void SetDepth (double value) { depth = value; }
    MirelElem::WallOpeningFillerRevealDepthLocation GetRevealDepthLocation () const { return location; }
    void SetRevealDepthLocation (MirelElem::WallOpeningFillerRevealDepthLocation value) { location = value; }

private:
    // Private, so code outside the class copies a row through Clone.
    WindowDoorRevealDepthCriteriaListItem (const WindowDoorRevealDepthCriteriaListItem&) = default;
    Tavi::UniString GetLocationText () const;
    void TakeLocation (Tavi::Int32 revealAnchorType);

    double                                          depth = 0.0;
    MirelElem::WallOpeningFillerRevealDepthLocation location = MirelElem::RevealDepthFromOutsideFace;
};

}  // namespace CriteriaSetEditor
