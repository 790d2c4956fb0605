#pragma once
// The value strategies of a property row. A row owns two ordered arrays of them: display
// handlers, which turn the row's value into a text or a picture in one value column, and
// edit handlers, which place, fill and read the on-tab controls that edit the value. Both
// are shared by counted reference and know the row that holds them.
#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "base/Ref.hpp"
#include "model/ElemType.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/ItemEvents.hpp"

namespace CriteriaSetEditor {

class PropertyCriteriaListItem;
struct OnTabItems;

class ListItemHandler {
public:
    virtual void SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes);
    virtual ~ListItemHandler ();

    void SetOwnerListItem (PropertyCriteriaListItem* row) { ownerRow = row; }
    // Null until a row took the handler.
    PropertyCriteriaListItem* GetOwnerListItem () const { return ownerRow; }

private:
    PropertyCriteriaListItem* ownerRow = nullptr;
};

class DisplayHandler : public ListItemHandler {
public:
    // What the handler yields for one value: a text, or a drawing into the cell.
    class DisplayUpdater {
    public:
        virtual ~DisplayUpdater ();
        virtual void UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev) = 0;
        virtual Tavi::Optional<Tavi::UniString> GetText () const = 0;
    };

    explicit DisplayHandler (Tavi::Int16 column) : column (column) {}

    Tavi::Int16 GetColumn () const { return column; }
    virtual Tavi::Owner<DisplayUpdater> CreateDisplayUpdater (bool enabledOnUI, const Tavi::DynamicValue& value) const = 0;

private:
    Tavi::Int16 column;
};

class EditHandler : public ListItemHandler {
public:
    explicit EditHandler (OnTabItems& onTabItems) : onTabItems (onTabItems) {}

    virtual void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) = 0;
    virtual Tavi::Owner<Tavi::DynamicValue> PopupControlChanged (const DG::UserControlChangeEvent& ev, const Tavi::DynamicValue& value);
    virtual void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value);
    virtual Tavi::Owner<Tavi::DynamicValue> OnTabUserControlTracked (const DG::UserControlTrackEvent& ev);
    virtual Tavi::Owner<Tavi::DynamicValue> ItemClicked (const DG::ListBoxClickEvent& ev, const Tavi::DynamicValue& value);
    virtual Tavi::Owner<Tavi::DynamicValue> TextEditChanged (const Tavi::StringValue& text);
    virtual bool NeedsRefreshWhileTracking () const;
    virtual void InitializeOnTabItems (DG::SingleSelListBox& listBox) = 0;

    OnTabItems& GetOnTabItems () const { return onTabItems; }

private:
    OnTabItems& onTabItems;
};

using DisplayHandlerArray = Tavi::Array<Tavi::Ref<DisplayHandler>>;
using EditHandlerArray = Tavi::Array<Tavi::Ref<EditHandler>>;

// ---- small helpers shared by the handler files ------------------------------------------

// The value as a number of the kind asked; empty for a value of another kind or undefined.
Tavi::Optional<Tavi::Int64> TryGetInt (const Tavi::DynamicValue& value);
Tavi::Optional<double> TryGetNum (const Tavi::DynamicValue& value);
Tavi::Optional<Tavi::UniString> TryGetString (const Tavi::DynamicValue& value);
// An attribute index value's index; an integer value turned into an index; else invalid.
Tavi::AttributeIndex GetAttributeIndexOfValue (const Tavi::DynamicValue& value);

// Places a control into column c of the line being edited: height h - 4, width of the
// column less 4 and the right reserve.
void PlaceField (DG::SingleSelListBox& listBox, Tavi::Int16 column, DG::Item& control, Tavi::Int32 rightReserve = 0);
// A square control of side h - 4 in column 5.
void PlaceSquareButton (DG::SingleSelListBox& listBox, DG::Item& control);

}  // namespace CriteriaSetEditor
