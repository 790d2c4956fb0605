/*
 * Gives list rows their do-nothing event handlers and manages the controls a row borrows while it
 * is edited. A concrete row overrides the handlers it needs and inherits the empty ones for the
 * rest. Editing starts with SetOnTabItems, which stores the borrowed pointers and then lets the
 * row place its controls, and ends with ClearOnTabItems.
 */
#include "UI/CriteriaList/CriteriaListItem.hpp"

#include "UI/CriteriaList/ICriteriaList.hpp"
#include "toolkit/ListBox.hpp"

namespace CriteriaSetEditor {

ICriteriaList::~ICriteriaList () = default;

CriteriaListItem::~CriteriaListItem () = default;

void CriteriaListItem::DrawListItem (DG::SingleSelListBox&, short) const {}
void CriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox&) {}
void CriteriaListItem::IntEditChanged (const DG::IntEditChangeEvent&) {}
void CriteriaListItem::PosIntEditChanged (const DG::PosIntEditChangeEvent&) {}
void CriteriaListItem::ItemClicked (const DG::ListBoxClickEvent&) {}
void CriteriaListItem::ItemDoubleClicked (const DG::ListBoxDoubleClickEvent&) {}
void CriteriaListItem::RealEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::LengthEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::AreaEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::VolumeEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::AngleEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::SAMQuantityEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::FontSizeEditChanged (const DG::RealEditChangeEvent&) {}
void CriteriaListItem::TextEditChanged (const DG::TextEditChangeEvent&) {}
void CriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent&) {}
void CriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&) {}
void CriteriaListItem::OnTabUserControlTrackExited (const DG::UserControlTrackEvent&) {}
void CriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent&) {}
void CriteriaListItem::UC257Changed (const DG::UserControlChangeEvent&) {}
void CriteriaListItem::UC261Changed (const DG::UserControlChangeEvent&) {}
void CriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent&) {}
void CriteriaListItem::OperatorChanged (const DG::UserControlChangeEvent&, DG::SingleSelListBox*) {}
void CriteriaListItem::ValueSelectorClicked (const DG::ItemEvent&) {}
void CriteriaListItem::FontPopupChanged (const DG::FontPopUpChangeEvent&) {}
void CriteriaListItem::IFCDataButtonClicked (const DG::ButtonClickEvent&) {}

short CriteriaListItem::GetListItemHeight (const DG::SingleSelListBox& listBox)
{
    // With separator lines an item height of 21 gives 20, without them it stays 21. The
    // subtraction is done in int, hence the cast back to short.
    const short height = short (listBox.GetItemHeight ());
    return listBox.HasSeparatorLines () ? short (height - 1) : height;
}

void CriteriaListItem::SetOnTabItems (DG::SingleSelListBox& newListBox, OnTabItems& items)
{
    // Both pointers are set before InitializeOnTabItems is called, because overrides fetch the
    // controls through GetOnTabItems and give up when it returns null.
    onTabItems = &items;
    listBox = &newListBox;
    InitializeOnTabItems (newListBox);
}

void CriteriaListItem::ClearOnTabItems ()
{
    // The controls belong to the list, so they are just forgotten here and not deleted. Handlers
    // that test GetOnTabItems for null ignore later events.
    onTabItems = nullptr;
    listBox = nullptr;
}

}  // namespace CriteriaSetEditor
