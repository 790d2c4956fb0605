#pragma once
// Alerts from resource modules, the information dialog with a help link, and the file
// dialogs. All of them are answered by the modal responder (EventLoop.hpp).
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "toolkit/EventLoop.hpp"

namespace DG {

// Shows alert alertId of the module with up to three parameters; returns the button
// pressed (1 is the default button).
Int32 ShowAlert (ResModule module, Int32 alertId, const Tavi::UniString& parameter1 = {},
                 const Tavi::UniString& parameter2 = {}, const Tavi::UniString& parameter3 = {});

// Shows the help text (helpTextId, helpIndex) of the module next to the item (panelId,
// itemId). It needs no answer.
void ShowInformationDialogWithHelpLink (Int64 helpTextId, Int16 helpIndex, ResModule module, Int16 panelId, Int16 itemId);

struct FileTypeFilter {
    Tavi::UniString description;
    Tavi::Array<Tavi::UniString> extensions;   // without the dot, e.g. "xml"

    static FileTypeFilter XML ();
    bool Accepts (const Tavi::UniString& path) const;   // by extension, any letter case
};

class FileDialog {
public:
    enum Type { OpenFile = 1, OpenMultiFile = 2, OpenFolder = 3, Save = 4 };

    explicit FileDialog (Type type);

    Type GetType () const { return type; }
    void SetTitle (const Tavi::UniString& newTitle) { title = newTitle; }
    const Tavi::UniString& GetTitle () const { return title; }
    void AddFilter (const FileTypeFilter& filter) { filters.push_back (filter); }
    const Tavi::Array<FileTypeFilter>& GetFilters () const { return filters; }
    // Several files may be chosen (always so for OpenMultiFile).
    void SetMultipleSelection (bool on) { multipleSelection = on; }
    bool IsMultipleSelection () const { return multipleSelection || type == OpenMultiFile; }
    // The name proposed in a save dialog.
    void SetSelectedFileName (const Tavi::UniString& name) { proposedName = name; }
    const Tavi::UniString& GetProposedFileName () const { return proposedName; }
    void SetFolder (const Tavi::UniString& folder) { initialFolder = folder; }
    const Tavi::UniString& GetFolder () const { return initialFolder; }

    // Runs the dialog; true when the user chose OK with at least one file.
    bool Invoke ();

    Tavi::USize GetSelectedFileCount () const { return selected.size (); }
    const Tavi::UniString& GetSelectedFile (Tavi::USize index = 0) const { return selected.at (index); }
    const Tavi::Array<Tavi::UniString>& GetSelectedFiles () const { return selected; }

    // For the responder: adds a chosen file (a single-selection dialog keeps the last one).
    void SelectFile (const Tavi::UniString& path);
    void ClearSelection () { selected.clear (); }

private:
    Type type;
    Tavi::UniString title;
    Tavi::Array<FileTypeFilter> filters;
    bool multipleSelection = false;
    Tavi::UniString proposedName;
    Tavi::UniString initialFolder;
    Tavi::Array<Tavi::UniString> selected;
};

}  // namespace DG
