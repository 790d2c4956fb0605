#pragma once
// The two-column item selection dialog: available items in groups on the left (groups can
// be expanded and collapsed), the chosen items on the right. The selection data holds
// groups, items and the chosen items; its observers hear of the choice when the dialog is
// accepted.
#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "base/Guid.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace UD {

using DG::Int16;
using DG::Int32;

// An id with a kind, so that different id spaces (properties, other items, ...) can share
// one dialog.
struct SelectionId {
    Tavi::Guid guid;
    Int32 kind = 0;
    bool operator== (const SelectionId&) const = default;
};

struct ItemSelectionGroup {
    SelectionId id;
    Tavi::UniString name;
    Tavi::Optional<Tavi::USize> parent;    // index of the enclosing group
};

struct ItemSelectionItem {
    SelectionId id;
    Tavi::UniString name;
    Tavi::USize group = 0;                 // index of its group
    Tavi::UInt64 userData = 0;             // tells whose item it is
};

class ItemSelectionData;

class BaseItemSelectionDataObserver {
public:
    virtual ~BaseItemSelectionDataObserver ();
    virtual void SelectedItemsChanged (const ItemSelectionData& data) = 0;
};

class ItemSelectionData {
public:
    Tavi::USize AddGroup (const SelectionId& id, const Tavi::UniString& name, Tavi::Optional<Tavi::USize> parent = {});
    Tavi::USize AddItem (const SelectionId& id, const Tavi::UniString& name, Tavi::USize group, Tavi::UInt64 userData = 0);

    const Tavi::Array<ItemSelectionGroup>& GetGroups () const { return groups; }
    const Tavi::Array<ItemSelectionItem>& GetItems () const { return items; }
    Tavi::Optional<Tavi::USize> FindGroup (const SelectionId& id) const;
    Tavi::Optional<Tavi::USize> FindItem (const SelectionId& id) const;

    // The chosen items in the order they were chosen (item indices).
    const Tavi::Array<Tavi::USize>& GetSelectedItems () const { return selected; }
    bool IsSelected (Tavi::USize item) const { return selected.Contains (item); }
    void SelectItem (Tavi::USize item);
    void DeselectItem (Tavi::USize item);
    void ClearSelection () { selected.clear (); }

    void Attach (BaseItemSelectionDataObserver& observer) { observers.Attach (observer); }
    void Detach (BaseItemSelectionDataObserver& observer) { observers.Detach (observer); }
    void NotifySelectedItemsChanged ();

private:
    Tavi::Array<ItemSelectionGroup> groups;
    Tavi::Array<ItemSelectionItem> items;
    Tavi::Array<Tavi::USize> selected;
    Tavi::EventSource<BaseItemSelectionDataObserver> observers;
};

class MultiItemSelectionDialog : public DG::ModalDialog, public DG::ButtonObserver, public DG::ListBoxObserver {
public:
    // Opens over the item (the list the dialog belongs to).
    MultiItemSelectionDialog (ItemSelectionData& data, const DG::Item& anchor);
    ~MultiItemSelectionDialog () override;
    const char* GetTypeName () const override { return "MultiItemSelectionDialog"; }

    void SetMinClientHeight (Int32 height);
    Int32 GetMinClientHeight () const { return minClientHeight; }

    void ExpandGroup (Tavi::USize group);
    void CollapseGroup (Tavi::USize group);
    bool IsGroupExpanded (Tavi::USize group) const { return expanded.Contains (group); }
    // Group indices, ascending.
    Tavi::Array<Tavi::USize> GetExpandedGroups () const;

    // The line of the available list that shows the item or group; 0 when it is not shown
    // (its group is collapsed).
    Int16 FindItemLine (Tavi::USize item) const;
    Int16 FindGroupLine (Tavi::USize group) const;

    DG::SingleSelListBox& GetAvailableList () { return available; }
    DG::SingleSelListBox& GetChosenList () { return chosen; }
    DG::Button& GetAddButton () { return addButton; }
    DG::Button& GetRemoveButton () { return removeButton; }
    DG::Button& GetOKButton () { return okButton; }
    DG::Button& GetCancelButton () { return cancelButton; }

    void ButtonClicked (const DG::ButtonClickEvent& event) override;
    void ListBoxSelectionChanged (const DG::ListBoxSelectionEvent& event) override;
    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event) override;

private:
    struct Line {
        bool isGroup;
        Tavi::USize index;
    };
    void Refill ();
    void AddLine (const Line& line, Int32 depth, const Tavi::UniString& text);
    void UpdateButtons ();
    Tavi::Array<Tavi::USize> ChildGroups (Tavi::Optional<Tavi::USize> parent) const;
    void FillGroup (Tavi::USize group, Int32 depth);

    ItemSelectionData& data;
    Int16 anchorPanelId;
    Int16 anchorItemId;
    Int32 minClientHeight = 0;
    Tavi::HashSet<Tavi::USize> expanded;
    Tavi::Array<Line> lines;
    DG::SingleSelListBox available;
    DG::SingleSelListBox chosen;
    DG::Button addButton;
    DG::Button removeButton;
    DG::Button okButton;
    DG::Button cancelButton;
};

}  // namespace UD

template <>
struct std::hash<UD::SelectionId> {
    std::size_t operator() (const UD::SelectionId& id) const noexcept
    {
        return std::hash<Tavi::Guid> {}(id.guid) * 31u + std::size_t (id.kind);
    }
};
