#pragma once
// The controls the list creates once on its own panel and lends to the row being edited.
// Every control starts hidden and out of sight (vertical position -100); a row places a
// control into a column of its line with the list box's SetOnTabItem and takes it away
// with RemoveOnTabItem. Value kinds come twice so that value columns 3 and 4 can each hold
// one.
#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "toolkit/Forward.hpp"

namespace UC {
class UC257;
class UC261;
}  // namespace UC

namespace CriteriaSetEditor {

struct OnTabItems {
    explicit OnTabItems (DG::Panel& panel);
    ~OnTabItems ();
    OnTabItems (const OnTabItems&) = delete;
    OnTabItems& operator= (const OnTabItems&) = delete;

    // Hides every control and moves it out of sight again.
    void HideAll ();
    // Every control, in creation order (the operator pop-up first).
    const Tavi::Array<DG::Item*>& GetAll () const { return all; }

    Tavi::Owner<DG::TextPopup>       operatorPopup;
    Tavi::Owner<DG::TextPopup>       andOrPopup;
    Tavi::Owner<DG::TextPopup>       textPopup;          // list-select and group rows
    Tavi::Owner<DG::TextPopup>       textPopup2;
    Tavi::Owner<DG::IconTextPopup>   iconTextPopup;
    Tavi::Owner<DG::PopupMenu>       popupMenu;          // the element type row's tool pop-up
    Tavi::Owner<DG::PopupControl>    popupControl;       // the element type row's sub-element pop-up
    Tavi::Owner<UC::UC257>           userControl257;
    Tavi::Owner<UC::UC261>           userControl261;
    Tavi::Owner<DG::FontPopUp>       fontPopup;
    Tavi::Owner<DG::IntEdit>         intEdit;
    Tavi::Owner<DG::IntEdit>         intEdit2;
    Tavi::Owner<DG::PosIntEdit>      posIntEdit;
    Tavi::Owner<DG::PosIntEdit>      posIntEdit2;
    Tavi::Owner<DG::RealEdit>        realEdit;
    Tavi::Owner<DG::RealEdit>        realEdit2;
    Tavi::Owner<DG::RealEdit>        fontSizeEdit;
    Tavi::Owner<DG::LengthEdit>      lengthEdit;
    Tavi::Owner<DG::LengthEdit>      lengthEdit2;
    Tavi::Owner<DG::AreaEdit>        areaEdit;
    Tavi::Owner<DG::AreaEdit>        areaEdit2;
    Tavi::Owner<DG::VolumeEdit>      volumeEdit;
    Tavi::Owner<DG::VolumeEdit>      volumeEdit2;
    Tavi::Owner<DG::PolarAngleEdit>  angleEdit;
    Tavi::Owner<DG::PolarAngleEdit>  angleEdit2;
    Tavi::Owner<DG::SAMQuantityEdit> quantityEdit;
    Tavi::Owner<DG::SAMQuantityEdit> quantityEdit2;
    Tavi::Owner<DG::MMPointEdit>     pointEdit;
    Tavi::Owner<DG::TextEdit>        textEdit;
    Tavi::Owner<DG::TextEdit>        textEdit2;
    Tavi::Owner<DG::Button>          button;             // value selector
    Tavi::Owner<DG::Button>          ifcDataButton;
    Tavi::Owner<DG::IconButton>      infoButton;
    Tavi::Owner<DG::PushCheck>       pushCheck;

private:
    Tavi::Array<DG::Item*> all;
};

}  // namespace CriteriaSetEditor
