/*
 * Collects the names that elements already carry and offers them in a modal dialog.
 * CollectElemNames builds the distinct, sorted list, and NameDialog shows the list given to its
 * constructor. Picking a row copies its text into the edit field, which GetName reads, so picked
 * and typed names take the same path.
 */
#include "samplehost/NameDialog.hpp"

#include <algorithm>

namespace SampleHost {

Tavi::Array<Tavi::UniString> CollectElemNames (const PRJ::Project& project, const MirelElem::IToolRegistry& registry,
                                               const Tavi::Array<MirelElem::Tool>& tools)
{
    const bool elementIds = tools.Contains (ElementIdNamesTool);
    const bool everything = tools.Contains (AllNamesTool);
    Tavi::HashSet<MirelElem::ElemType> types;
    for (const MirelElem::Tool& tool : tools) {
        const MirelElem::ElemType type = registry.GetElemType (tool);
        if (type.IsValid ())
            types.Add (type);
    }
    Tavi::HashSet<Tavi::UniString> seen;
    Tavi::Array<Tavi::UniString> names;
    // The result of seen.Add decides whether a text is pushed, so a repeated name is kept once, at
    // its first place in project order.
    const auto add = [&] (const Tavi::Optional<Tavi::UniString>& text) {
        if (text && !text->IsEmpty () && seen.Add (*text))
            names.Push (*text);
    };
    project.EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        // Independent of the tool test below: an element can add its id here and its name further
        // down.
        if (elementIds)
            add (elem->GetText (EDB::TextKind::ElementId));
        // The base type is tried too, so a tool that stands for a base type also brings in
        // elements of the types built on it.
        const bool ofTool = everything || types.Contains (elem->GetElemType ()) || types.Contains (elem->GetElemType ().GetBaseType ());
        if (!ofTool)
            return;
        const auto& name = elem->GetText (EDB::TextKind::Name);
        add (name && !name->IsEmpty () ? name : elem->GetText (EDB::TextKind::ElementId));
    });
    // The sort is stable, so names that differ only in case stay in project order.
    std::stable_sort (names.begin (), names.end (), [] (const Tavi::UniString& a, const Tavi::UniString& b) {
        return a.Compare (b, Tavi::CaseSensitivity::CaseInsensitive) < 0;
    });
    return names;
}

NameDialog::NameDialog (const Tavi::Array<Tavi::UniString>& names, const Tavi::UniString& promptText)
    : DG::ModalDialog ("Name", 320, 300),
      okButton (*this, DG::Rect::FromSize (230, 266, 80, 24)),
      cancelButton (*this, DG::Rect::FromSize (140, 266, 80, 24)),
      prompt (*this, DG::Rect::FromSize (10, 10, 300, 18)),
      nameList (*this, DG::Rect::FromSize (10, 32, 300, 190)),
      nameEdit (*this, DG::Rect::FromSize (10, 232, 300, 22))
{
    okButton.SetText ("OK");
    cancelButton.SetText ("Cancel");
    prompt.SetText (promptText);
    nameList.SetTabFieldCount (1);
    nameList.SetTabFieldProperties (1, 0, 300);
    for (const Tavi::UniString& name : names) {
        nameList.AppendItem ();
        // Rows count from 1, so right after AppendItem the item count is the index of the new row.
        nameList.SetTabItemText (nameList.GetItemCount (), 1, name);
    }
    okButton.Attach (*this);
    SetDefaultButton (okButton);
    cancelButton.Attach (*this);
    nameList.Attach (*this);
}

// Undoes the constructor's Attach calls while the items still exist; members are destroyed only
// after this body.
NameDialog::~NameDialog ()
{
    okButton.Detach (*this);
    cancelButton.Detach (*this);
    nameList.Detach (*this);
}

void NameDialog::ButtonClicked (const DG::ButtonClickEvent& event)
{
    if (event.GetSource () == &okButton)
        PostCloseRequest (Accept);
    else if (event.GetSource () == &cancelButton)
        PostCloseRequest (Cancel);
}

void NameDialog::ListBoxSelectionChanged (const DG::ListBoxSelectionEvent&)
{
    const Tavi::Int16 selected = nameList.GetSelectedItem ();
    // With no row selected the index is not positive, and the text typed so far stays.
    if (selected > 0)
        nameEdit.SetText (nameList.GetTabItemText (selected, 1));
}

}  // namespace SampleHost
