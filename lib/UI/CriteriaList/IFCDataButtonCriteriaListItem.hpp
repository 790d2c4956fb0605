#pragma once
// What the IFC rows share: the preview drawing of their first value column, the text that
// stands for a missing value, and the rows whose value comes from a host IFC dialog opened
// by a button in the row (classification, assignment, type product).
#include "ICriteriaIFCCallbackInterface.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Draws the row's text into value column 1 of its line; other columns are left alone.
void DrawIFCPreview (const DG::ListBoxTabItemUpdateEvent& ev, const Tavi::UniString& text);
// The host's text for a missing value (from the attribute controls' set-up data).
Tavi::UniString GetIFCFallbackText ();
// The environment's IFC callback; null when the host has none.
ICriteriaIFCCallbackInterface* GetIFCCallback (const ICriteriaSetEditorEnvironment* environment);

class IFCDataButtonCriteriaListItem : public SingleCriteriaItem {
public:
    IFCDataButtonCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name);
    ~IFCDataButtonCriteriaListItem () override;

    // The dialog button in column 5 of the line.
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    // Draws the first preview text.
    void UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev) override;

protected:
    IFCDataButtonCriteriaListItem (const IFCDataButtonCriteriaListItem&) = default;

    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return *environment; }
    ICriteriaIFCCallbackInterface* GetIFCCallback () const { return CriteriaSetEditor::GetIFCCallback (environment); }
    // After a dialog: the list shows the row's new value.
    void RefreshListAfterDialog ();

private:
    Tavi::Optional<Tavi::UniString> GetPreviewColumn2Text () const override { return Tavi::UniString (); }

    const ICriteriaSetEditorEnvironment* environment;
};

}  // namespace CriteriaSetEditor
