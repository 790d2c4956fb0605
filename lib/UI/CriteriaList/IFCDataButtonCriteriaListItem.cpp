/*
 * Gives the IFC rows their common drawing and host access, and puts the dialog button into the
 * line. A derived row's click handler asks the callback for a value, stores it and calls
 * RefreshListAfterDialog. The free functions also serve rows that do not derive from the class
 * here.
 */
#include "UI/CriteriaList/IFCDataButtonCriteriaListItem.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"

namespace CriteriaSetEditor {

void DrawIFCPreview (const DG::ListBoxTabItemUpdateEvent& ev, const Tavi::UniString& text)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    // The text keeps a margin of 2 on every side of the field.
    const DG::FontStyle style = DG::FontStyle (GetPreviewTextStyle (ev));
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), text, style);
}

Tavi::UniString GetIFCFallbackText ()
{
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    return setup != nullptr ? setup->fallbackText : Tavi::UniString ();
}

ICriteriaIFCCallbackInterface* GetIFCCallback (const ICriteriaSetEditorEnvironment* environment)
{
    return environment != nullptr ? environment->GetIFCCallbackInterface () : nullptr;
}

// Only the address of the environment is kept, and copies of the row share it, so the environment
// must outlive the row and its clones.
IFCDataButtonCriteriaListItem::IFCDataButtonCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                              const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), environment (&environment)
{
}

IFCDataButtonCriteriaListItem::~IFCDataButtonCriteriaListItem () = default;

void IFCDataButtonCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    OnTabItems* items = GetOnTabItems ();
    if (IsEnabledOnUI () && items != nullptr) {
        DG::Button& button = *items->ifcDataButton;
        // The button is a square 4 smaller than the line: a height of 22 gives 18 by 18.
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        button.SetSize (size, size);
        listBox.SetOnTabItem (ElemTypePopupColumn, button);
        button.Show ();
        RefreshOperatorPopup (listBox);
        RefreshAndOrPopup (listBox);
    }
    // The base step runs even when the row is disabled or has no controls to place.
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void IFCDataButtonCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    // A missing preview text is drawn as an empty one.
    DrawIFCPreview (ev, GetPreviewText1 ().value_or (Tavi::UniString ()));
}

void IFCDataButtonCriteriaListItem::RefreshListAfterDialog ()
{
    // A row that is in no list has nothing to refresh.
    if (ICriteriaList* list = GetICriteriaList ())
        list->FullRefreshList (false);
}

}  // namespace CriteriaSetEditor
