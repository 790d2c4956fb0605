#pragma once
// A line of the criteria list. The list owns the list box and the on-tab controls; a row
// only borrows them while it is the row being edited, and handles the events the list
// routes to it. Every handler does nothing by default.
#include "base/UniString.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/ItemEvents.hpp"

namespace CriteriaSetEditor {

struct OnTabItems;

class CriteriaListItem {
public:
    virtual ~CriteriaListItem ();

    virtual void DrawListItem (DG::SingleSelListBox& listBox, short index) const;
    virtual void InitializeOnTabItems (DG::SingleSelListBox& listBox);
    virtual void IntEditChanged (const DG::IntEditChangeEvent& ev);
    virtual void PosIntEditChanged (const DG::PosIntEditChangeEvent& ev);
    virtual void ItemClicked (const DG::ListBoxClickEvent& ev);
    virtual void ItemDoubleClicked (const DG::ListBoxDoubleClickEvent& ev);
    virtual void RealEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void LengthEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void AreaEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void VolumeEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void AngleEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void SAMQuantityEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void FontSizeEditChanged (const DG::RealEditChangeEvent& ev);
    virtual void TextEditChanged (const DG::TextEditChangeEvent& ev);
    virtual void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev);
    virtual void OnTabUserControlTrackEntered (const DG::UserControlTrackEvent& ev);
    // The user left an open pop-up, with or without a choice (a choice came as a change).
    virtual void OnTabUserControlTrackExited (const DG::UserControlTrackEvent& ev);
    virtual void OnTabUserControlTracked (const DG::UserControlTrackEvent& ev);
    virtual void UC257Changed (const DG::UserControlChangeEvent& ev);
    virtual void UC261Changed (const DG::UserControlChangeEvent& ev);
    virtual void PopupControlChanged (const DG::UserControlChangeEvent& ev);
    virtual void OperatorChanged (const DG::UserControlChangeEvent& ev, DG::SingleSelListBox* listBox);
    virtual void ValueSelectorClicked (const DG::ItemEvent& ev);
    virtual void FontPopupChanged (const DG::FontPopUpChangeEvent& ev);
    virtual void IFCDataButtonClicked (const DG::ButtonClickEvent& ev);

    void SetName (const Tavi::UniString& newName) { name = newName; }
    const Tavi::UniString& GetName () const { return name; }

    // The list box's item height, less the separator line when the list box draws one.
    static short GetListItemHeight (const DG::SingleSelListBox& listBox);

    // Null while the row is not being edited.
    OnTabItems* GetOnTabItems () const { return onTabItems; }
    DG::SingleSelListBox* GetListBox () const { return listBox; }

protected:
    friend class CriteriaList;

    // The list lends its controls to the row being edited and takes them back.
    void SetOnTabItems (DG::SingleSelListBox& listBox, OnTabItems& items);
    void ClearOnTabItems ();

    CriteriaListItem () = default;
    explicit CriteriaListItem (const Tavi::UniString& name) : name (name) {}
    CriteriaListItem (const CriteriaListItem&) = default;
    CriteriaListItem& operator= (const CriteriaListItem&) = default;

private:
    Tavi::UniString       name;
    OnTabItems*           onTabItems = nullptr;
    DG::SingleSelListBox* listBox = nullptr;
};

}  // namespace CriteriaSetEditor
