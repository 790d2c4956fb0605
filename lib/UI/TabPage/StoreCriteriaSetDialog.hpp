/*
 * Keeps the user's choices in the controls themselves, and the getters read them from there. A
 * caller creates the store dialog, may preset a name, runs it, and then asks IsReplaceMode whether
 * GetName or the selected set applies, with IsSharedSelected giving the container. The rename
 * dialog follows the same pattern with a single text. Both derive from the observer interfaces of
 * their controls and handle those events themselves.
 */
#pragma once
// The dialogs that ask for a criteria set name: the store dialog (a new name or an existing
// set to replace, in the private or the shared container) and the rename dialog. They only
// collect input; the criteria set part checks the names.
#include "base/Guid.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/StaticItems.hpp"

namespace FindAndSelect {
class NamedExpressionContainer;
}

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Container and mode are independent choices, but the container also decides which existing sets
// are offered, so a change of container refills the list.
class StoreCriteriaSetDialog : public DG::ModalDialog,
                               public DG::PanelObserver,
                               public DG::ButtonObserver,
                               public DG::TextEditBaseObserver,
                               public DG::RadioItemObserver,
                               public DG::ListBoxObserver {
public:
    static constexpr Tavi::Int32 ResourceId = 5230;
    // These numbers tie the members to the items of dialog resource 5230, so the two have to
    // change together.
    enum : Tavi::Int16 {
        OKButtonId = 1, CancelButtonId = 2, LabelId = 3, SharedRadioId = 4, PrivateRadioId = 5, SeparatorId = 6,
        NewSetRadioId = 7, NameEditId = 8, ReplaceRadioId = 9, ExistingSetsListId = 10, WarningIconId = 11, WarningTextId = 12
    };

    explicit StoreCriteriaSetDialog (const ICriteriaSetEditorEnvironment& environment);
    ~StoreCriteriaSetDialog () override;

    // Leaves the OK button alone. A name set before the dialog opens is taken into account by the
    // Update call in PanelOpened.
    void SetName (const Tavi::UniString& name) { nameEdit.SetText (name); }
    Tavi::UniString GetName () const { return nameEdit.GetText (); }
    bool IsSharedSelected () const { return sharedRadio.IsSelected (); }
    // Derived from the new set radio alone, so anything other than a selected new set radio counts
    // as replace mode.
    bool IsReplaceMode () const { return !newSetRadio.IsSelected (); }
    // Of the existing set chosen in the list; empty and null when none is chosen.
    Tavi::UniString GetSelectedSetName () const;
    // The id is copied out of the list line, so it stays valid after the list is refilled.
    Tavi::Id GetSelectedSetId () const;
    bool IsWarningShown () const { return warningShown; }

    DG::Button&            GetOKButton () { return okButton; }
    DG::Button&            GetCancelButton () { return cancelButton; }
    DG::RadioButton&       GetSharedRadio () { return sharedRadio; }
    DG::RadioButton&       GetPrivateRadio () { return privateRadio; }
    DG::RadioButton&       GetNewSetRadio () { return newSetRadio; }
    DG::RadioButton&       GetReplaceRadio () { return replaceRadio; }
    DG::TextEdit&          GetNameEdit () { return nameEdit; }
    DG::SingleSelListBox&  GetExistingSetsList () { return existingSets; }

    void PanelOpened (const DG::PanelOpenEvent& ev) override;
    void PanelResized (const DG::PanelResizeEvent& ev) override;
    void ButtonClicked (const DG::ButtonClickEvent& ev) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void RadioItemChanged (const DG::RadioItemChangeEvent& ev) override;
    void ListBoxSelectionChanged (const DG::ListBoxSelectionEvent& ev) override;
    void ListBoxClicked (const DG::ListBoxClickEvent& ev) override;

private:
    // True lists the shared container, false the current user's sets in the private one.
    void FillList (bool shared);
    void ShowWarning ();
    void HideWarning ();
    // Derives the OK button and the name field from the current mode, so it can be repeated
    // without harm.
    void Update ();

    // Not owned; it is read again whenever the container changes, so it must outlive the dialog.
    const ICriteriaSetEditorEnvironment& environment;
    DG::Button           okButton;
    DG::Button           cancelButton;
    DG::LeftText         label;
    DG::RadioButton      sharedRadio;
    DG::RadioButton      privateRadio;
    DG::Separator        separator;
    DG::RadioButton      newSetRadio;
    DG::TextEdit         nameEdit;
    DG::RadioButton      replaceRadio;
    DG::SingleSelListBox existingSets;
    DG::IconItem         warningIcon;
    DG::LeftText         warningText;
    // Tells whether the list is currently shortened for the warning. ShowWarning and HideWarning
    // resize by a relative amount, so callers test this flag to keep the calls paired.
    bool                 warningShown = false;
    // Vertical distance from the private radio to the name field, used to close the gap when the
    // container radios are hidden.
    Tavi::Int16          radioToNameOffset = 0;
    // Vertical distance from the warning icon to the Cancel button, which is the height the list
    // gains or gives up as the warning goes or comes.
    Tavi::Int16          warningToCancelOffset = 0;
    // Set while the dialog changes the name field itself, so that this does not count as
    // the user typing.
    bool                 updatingName = false;
};

// OK is enabled exactly while the name field holds text; an unchanged name is accepted too.
class RenameCriteriaSetDialog : public DG::ModalDialog, public DG::ButtonObserver, public DG::TextEditBaseObserver {
public:
    static constexpr Tavi::Int32 ResourceId = 5240;
    enum : Tavi::Int16 { OKButtonId = 1, CancelButtonId = 2, LabelId = 3, NameEditId = 4 };

    RenameCriteriaSetDialog ();
    ~RenameCriteriaSetDialog () override;

    // Presets the name, normally the current one, and enables OK unless it is empty.
    void SetText (const Tavi::UniString& name);
    Tavi::UniString GetText () const { return nameEdit.GetText (); }

    DG::Button&   GetOKButton () { return okButton; }
    DG::Button&   GetCancelButton () { return cancelButton; }
    DG::TextEdit& GetNameEdit () { return nameEdit; }

    void ButtonClicked (const DG::ButtonClickEvent& ev) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;

private:
    DG::Button   okButton;
    DG::Button   cancelButton;
    DG::LeftText label;
    DG::TextEdit nameEdit;
};

}  // namespace CriteriaSetEditor
