/*
 * Declares a row whose state is an anchor number plus a linked story that has meaning only for the
 * anchors IsStoryAnchor names. The handlers and both Setup overloads keep the two in step, and the
 * preview and the criterion are derived from them. Project and story data come through the
 * borrowed environment.
 */
#pragma once
// The anchor of an opening: one of six anchor kinds; anchors 2 and 5 refer to a story of
// the project, chosen in the host's story dialog.
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

class OpeningAnchorCriteriaListItem : public SingleCriteriaItem {
public:
    // Valid anchors run from 0 to AnchorCount - 1. The pop-up loop, the preview and the range
    // checks all use this bound.
    static constexpr Tavi::UInt32 AnchorCount = 6;

    OpeningAnchorCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    ~OpeningAnchorCriteriaListItem () override;

    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void ItemClicked (const DG::ListBoxClickEvent& ev) override;
    void ItemDoubleClicked (const DG::ListBoxDoubleClickEvent& ev) override;
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void PopupControlChanged (const DG::UserControlChangeEvent& ev) override;

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn1Text () const override;
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override;

public:
    bool Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings) override;
    void Setup (const MirelEF::IAttributedCriterion& criterion) override;
    OpeningAnchorCriteriaListItem* Clone () const override;
    // Null for an anchor outside 0 to 5.
    MirelEF::ICriterion* CreateCriterion () const override;

    Tavi::UInt32 GetAnchor () const { return anchor; }
    Tavi::Int16 GetLinkedStory () const { return linkedStory; }
    // Changes the story alone and does not look at the anchor, so callers should pass a real story
    // only while the anchor is 2 or 5.
    void SetLinkedStory (Tavi::Int16 story) { linkedStory = story; }

    static bool IsStoryAnchor (Tavi::UInt32 anchor) { return anchor == 2 || anchor == 5; }

private:
    // Private, so outside code duplicates a row through Clone.
    OpeningAnchorCriteriaListItem (const OpeningAnchorCriteriaListItem&) = default;
    bool OpensPopupOn (Tavi::Int16 tabFieldIndex, const DG::ListBox* clickedList) const;
    void ShowAnchorPopup ();
    void ChooseStory (Tavi::UInt32 storyAnchor);
    Tavi::UniString GetStoryText () const;

    Tavi::UInt32                         anchor = 0;
    // Set by the constructor to the invalid floor number, which means no story.
    Tavi::Int16                          linkedStory;
    // Taken as a reference, so never null at construction. It is not owned, and clones share it,
    // so it must outlive them all.
    const ICriteriaSetEditorEnvironment* environment;
};

}  // namespace CriteriaSetEditor
