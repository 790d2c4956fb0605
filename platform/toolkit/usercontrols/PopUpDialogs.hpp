#pragma once
// Small modal dialogs that open next to a button: the multiple-choice pop-up dialog (check
// any number of entries) and the multi-line edit pop-up dialog. Both tell their observers
// of every change while they are open; closing them changes nothing more.
#include "base/Containers.hpp"
#include "base/Events.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace UD {

using DG::Int16;
using DG::Int32;

// ---- multiple choice ----------------------------------------------------------------------

struct MultipleChoiceItem {
    Tavi::UniString text;
    Tavi::UInt64 value = 0;      // what the item stands for
    bool checked = false;
};

class MultipleChoiceData;

class MultipleChoiceDataObserver {
public:
    virtual ~MultipleChoiceDataObserver ();
    virtual void MultipleChoiceDataChanged (const MultipleChoiceData& data) = 0;
};

class MultipleChoiceData {
public:
    Tavi::USize AddItem (const Tavi::UniString& text, Tavi::UInt64 value = 0, bool checked = false);
    const Tavi::Array<MultipleChoiceItem>& GetItems () const { return items; }
    Tavi::USize GetItemCount () const { return items.size (); }
    bool IsChecked (Tavi::USize index) const { return items.at (index).checked; }
    // Sets the check and tells the observers when it changed.
    void SetChecked (Tavi::USize index, bool checked);
    Tavi::Array<Tavi::USize> GetCheckedItems () const;

    void Attach (MultipleChoiceDataObserver& observer) { observers.Attach (observer); }
    void Detach (MultipleChoiceDataObserver& observer) { observers.Detach (observer); }

private:
    Tavi::Array<MultipleChoiceItem> items;
    Tavi::EventSource<MultipleChoiceDataObserver> observers;
};

class MultipleChoicePopUpDialog : public DG::ModalDialog, public DG::ListBoxObserver, public DG::ButtonObserver {
public:
    MultipleChoicePopUpDialog (const DG::Item& anchor, MultipleChoiceData& data);
    ~MultipleChoicePopUpDialog () override;
    const char* GetTypeName () const override { return "MultipleChoicePopUpDialog"; }

    Int16 GetAnchorPanelId () const { return anchorPanelId; }
    Int16 GetAnchorItemId () const { return anchorItemId; }
    MultipleChoiceData& GetData () { return data; }
    // Line n shows item n - 1; a click in it toggles the check.
    DG::SingleSelListBox& GetList () { return list; }
    DG::Button& GetCloseButton () { return closeButton; }

    void ListBoxClicked (const DG::ListBoxClickEvent& event) override;
    void ButtonClicked (const DG::ButtonClickEvent& event) override;

private:
    void Refresh ();

    MultipleChoiceData& data;
    Int16 anchorPanelId;
    Int16 anchorItemId;
    DG::SingleSelListBox list;
    DG::Button closeButton;
};

// ---- multi-line edit ----------------------------------------------------------------------

class MultiLineEditPopUpDialog;

class MultiLineEditPopUpDialogObserver {
public:
    virtual ~MultiLineEditPopUpDialogObserver ();
    virtual void MultiLineEditPopUpDialogChanged (const MultiLineEditPopUpDialog& dialog) = 0;
};

class MultiLineEditPopUpDialog : public DG::ModalDialog, public DG::TextEditBaseObserver, public DG::ButtonObserver {
public:
    MultiLineEditPopUpDialog (const DG::Item& anchor, Int32 width, Int32 height, const Tavi::UniString& text);
    ~MultiLineEditPopUpDialog () override;
    const char* GetTypeName () const override { return "MultiLineEditPopUpDialog"; }

    void Attach (MultiLineEditPopUpDialogObserver& observer) { observers.Attach (observer); }
    void Detach (MultiLineEditPopUpDialogObserver& observer) { observers.Detach (observer); }

    Int16 GetAnchorPanelId () const { return anchorPanelId; }
    Int16 GetAnchorItemId () const { return anchorItemId; }
    Tavi::UniString GetText () const { return edit.GetText (); }
    // The lines of the text, without empty ones at the end.
    Tavi::Array<Tavi::UniString> GetLines () const;
    DG::MultiLineEdit& GetEdit () { return edit; }
    DG::Button& GetCloseButton () { return closeButton; }

    void TextEditChanged (const DG::TextEditChangeEvent& event) override;
    void ButtonClicked (const DG::ButtonClickEvent& event) override;

    // Panel observers attach as to any dialog.
    using DG::ModalDialog::Attach;
    using DG::ModalDialog::Detach;

private:
    Int16 anchorPanelId;
    Int16 anchorItemId;
    DG::MultiLineEdit edit;
    DG::Button closeButton;
    Tavi::EventSource<MultiLineEditPopUpDialogObserver> observers;
};

}  // namespace UD
