#pragma once
// The host's name dialog: lists the names that elements of the given tools already carry
// and lets the user pick one or type a new one. It is a toolkit modal dialog, so the user
// (or the driver standing in for the user) answers it like any other.
#include "model/Tool.hpp"
#include "model/ToolRegistry.hpp"
#include "project/Project.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/StaticItems.hpp"

namespace SampleHost {

// Pseudo tools the name dialog understands besides the real ones.
inline constexpr MirelElem::Tool ElementIdNamesTool { -1, 0 };   // the element ids of every element
inline constexpr MirelElem::Tool AllNamesTool { -2, 0 };         // the names of every element

// The names used by elements of the tools, distinct, in case-insensitive order. Elements
// are named by their name text, and by their element id when they have no name.
Tavi::Array<Tavi::UniString> CollectElemNames (const PRJ::Project& project, const MirelElem::IToolRegistry& registry,
                                               const Tavi::Array<MirelElem::Tool>& tools);

class NameDialog : public DG::ModalDialog, private DG::ButtonObserver, private DG::ListBoxObserver {
public:
    enum : Tavi::Int16 { OKButtonId = 1, CancelButtonId = 2, PromptId = 3, NameListId = 4, NameEditId = 5 };

    NameDialog (const Tavi::Array<Tavi::UniString>& names, const Tavi::UniString& prompt);
    ~NameDialog () override;

    Tavi::UniString GetName () const { return nameEdit.GetText (); }
    DG::Button&     GetOKButton () { return okButton; }
    DG::Button&     GetCancelButton () { return cancelButton; }
    DG::ListBox&    GetNameList () { return nameList; }
    DG::TextEdit&   GetNameEdit () { return nameEdit; }

private:
    void ButtonClicked (const DG::ButtonClickEvent& event) override;
    void ListBoxSelectionChanged (const DG::ListBoxSelectionEvent& event) override;

    DG::Button   okButton;
    DG::Button   cancelButton;
    DG::LeftText prompt;
    DG::ListBox  nameList;
    DG::TextEdit nameEdit;
};

}  // namespace SampleHost
