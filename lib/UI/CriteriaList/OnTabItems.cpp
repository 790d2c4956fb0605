/*
 * Builds the set of edit controls that rows borrow, all on one panel. Each goes through one helper
 * that creates it at an off-screen place, hides it and records it in a common list, so HideAll can
 * later treat them alike whatever their type. Each named member owns its control, while the list
 * holds plain pointers to the same objects.
 */
#include "UI/CriteriaList/OnTabItems.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

namespace {

// Out of sight until a row places the control into its line.
constexpr DG::Rect HiddenRect = DG::Rect::FromSize (0, -100, 80, 16);

// Extra arguments are forwarded to the control's constructor after the panel and the rectangle, as
// with the force kind of the quantity edits. The caller must keep the returned owner, because the
// list entry does not keep the control alive.
template <typename Control, typename... Args>
Tavi::Owner<Control> Create (DG::Panel& panel, Tavi::Array<DG::Item*>& all, Args&&... args)
{
    // The 80 by 16 size is only a start value; a row may set its own when it borrows the control.
    auto control = Tavi::NewOwner<Control> (panel, HiddenRect, std::forward<Args> (args)...);
    control->Hide ();
    all.Push (control.get ());
    return control;
}

}  // namespace

OnTabItems::OnTabItems (DG::Panel& panel)
{
    // The order of these calls is the order of GetAll: operatorPopup at index 0, andOrPopup at 1.
    // A new control must not be put before them if callers depend on that.
    operatorPopup = Create<DG::TextPopup> (panel, all);
    andOrPopup = Create<DG::TextPopup> (panel, all);
    textPopup = Create<DG::TextPopup> (panel, all);
    textPopup2 = Create<DG::TextPopup> (panel, all);
    iconTextPopup = Create<DG::IconTextPopup> (panel, all);
    popupMenu = Create<DG::PopupMenu> (panel, all);
    popupControl = Create<DG::PopupControl> (panel, all);
    userControl257 = Create<UC::UC257> (panel, all);
    userControl261 = Create<UC::UC261> (panel, all);
    fontPopup = Create<DG::FontPopUp> (panel, all);
    intEdit = Create<DG::IntEdit> (panel, all);
    intEdit2 = Create<DG::IntEdit> (panel, all);
    posIntEdit = Create<DG::PosIntEdit> (panel, all);
    posIntEdit2 = Create<DG::PosIntEdit> (panel, all);
    realEdit = Create<DG::RealEdit> (panel, all);
    realEdit2 = Create<DG::RealEdit> (panel, all);
    fontSizeEdit = Create<DG::RealEdit> (panel, all);
    lengthEdit = Create<DG::LengthEdit> (panel, all);
    lengthEdit2 = Create<DG::LengthEdit> (panel, all);
    areaEdit = Create<DG::AreaEdit> (panel, all);
    areaEdit2 = Create<DG::AreaEdit> (panel, all);
    volumeEdit = Create<DG::VolumeEdit> (panel, all);
    volumeEdit2 = Create<DG::VolumeEdit> (panel, all);
    angleEdit = Create<DG::PolarAngleEdit> (panel, all);
    angleEdit2 = Create<DG::PolarAngleEdit> (panel, all);
    // Both quantity edits are created for forces.
    quantityEdit = Create<DG::SAMQuantityEdit> (panel, all, DG::ForceKind);
    quantityEdit2 = Create<DG::SAMQuantityEdit> (panel, all, DG::ForceKind);
    pointEdit = Create<DG::MMPointEdit> (panel, all);
    textEdit = Create<DG::TextEdit> (panel, all);
    textEdit2 = Create<DG::TextEdit> (panel, all);
    button = Create<DG::Button> (panel, all);
    ifcDataButton = Create<DG::Button> (panel, all);
    infoButton = Create<DG::IconButton> (panel, all);
    pushCheck = Create<DG::PushCheck> (panel, all);

    // Tooltips and the icon are set once here and are not touched by HideAll, so a row that
    // changes them changes them for later borrowers as well.
    button->SetTooltipString (MirelElemFilterUI::GetResourceString (5210, 45));
    infoButton->SetTooltipString (MirelElemFilterUI::GetResourceString (5210, 46));
    pushCheck->SetTooltipString (MirelElemFilterUI::GetResourceString (5210, 48));
    popupControl->SetTooltipString (MirelElemFilterUI::GetResourceString (5210, 50));
    infoButton->SetIcon (DG::Icon (DG::ResModule (MirelElemFilterUI::GetLibResModule ()), 24007));
}

OnTabItems::~OnTabItems () = default;

void OnTabItems::HideAll ()
{
    // The list makes this independent of which controls are in use. A control created without the
    // helper would be missed.
    for (DG::Item* item : all) {
        item->Hide ();
        item->SetPosition (0, -100);
    }
}

}  // namespace CriteriaSetEditor
