#pragma once
// Value-selector dialogs that the property UI offers for some properties, and the
// classification item selector pop-up. Both show a list to choose one entry from; the user
// confirms a choice or closes the dialog without one.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "model/UIDataQuery.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace UD {

using DG::Int16;
using DG::Int32;

struct ValueSelectorEntry {
    Tavi::UniString text;
    Tavi::Owner<Tavi::DynamicValue> value;
};

// A list of values to choose one from, as a property's value-selector dialog.
class ValueListSelectorDialog : public DG::ModalDialog, public Property::ValueSelectorDialog, public DG::ListBoxObserver {
public:
    ValueListSelectorDialog (const Tavi::UniString& title, Tavi::Array<ValueSelectorEntry> entries);
    ~ValueListSelectorDialog () override;
    const char* GetTypeName () const override { return "ValueListSelectorDialog"; }

    // Selects the entry of the current value, runs the dialog; true when the user confirmed.
    bool Invoke (const Tavi::DynamicValue& currentValue) override;
    Tavi::Owner<Tavi::DynamicValue> GetResult () const override;

    const Tavi::Array<ValueSelectorEntry>& GetEntries () const { return entries; }
    DG::SingleSelListBox& GetList () { return list; }
    // The user's choice by entry position (from 1), confirmed. Used by drivers.
    void Choose (Int16 entry);

    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event) override;

private:
    Tavi::Array<ValueSelectorEntry> entries;
    DG::SingleSelListBox list;
    Tavi::Owner<Tavi::DynamicValue> result;
};

// ---- classification items -------------------------------------------------------------------

struct ClassificationSelectorEntry {
    Tavi::Guid guid;            // the null GUID for a system line (not choosable)
    Tavi::UniString text;
    Int32 depth = 0;
};

class ClassificationItemSelectorPopUp : public DG::ModalDialog, public DG::ListBoxObserver {
public:
    // With showNoClassification the first line stands for "no classification" (the null GUID).
    ClassificationItemSelectorPopUp (const DG::Item& anchor, Tavi::Array<ClassificationSelectorEntry> entries,
                                     const Tavi::Guid& selectedItem, bool showNoClassification = true);
    ~ClassificationItemSelectorPopUp () override;
    const char* GetTypeName () const override { return "ClassificationItemSelectorPopUp"; }

    Int16 GetAnchorPanelId () const { return anchorPanelId; }
    Int16 GetAnchorItemId () const { return anchorItemId; }
    const Tavi::Array<ClassificationSelectorEntry>& GetEntries () const { return entries; }
    // The chosen item after a confirmed run; empty otherwise.
    Tavi::Optional<Tavi::Guid> GetSelectedItem () const { return chosen; }
    // The user's choice of an item (confirms). A GUID that is not offered throws
    // IllegalArgumentException.
    void Choose (const Tavi::Guid& item);

    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& event) override;

private:
    Int16 anchorPanelId;
    Int16 anchorItemId;
    Tavi::Array<ClassificationSelectorEntry> entries;
    DG::SingleSelListBox list;
    Tavi::Optional<Tavi::Guid> chosen;
};

}  // namespace UD
