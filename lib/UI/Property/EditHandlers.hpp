/*
 * A row calls InitializeOnTabItems and then RefreshOnTabItems on its handlers: the first puts a
 * control into the list line, the second loads the stored value into it. User actions then come
 * back along two paths. Plain edits notify the row's own event methods, while handlers that
 * override PopupControlChanged, ItemClicked, OnTabUserControlTracked or TextEditChanged return a
 * new value, or null for no answer, and the row takes the first one. Dialog handlers differ, as
 * their click method returns nothing. The controls are shared through the OnTabItems reference
 * given to the constructor, so that object must outlive the handlers.
 */
#pragma once
// The edit handlers of property rows: each places the on-tab controls that edit one kind of
// value, shows the value in them and, for pop-ups, buttons, dialogs and clicks, turns the
// user's action into a new value. Simple edits report their changes to the row directly.
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/ListItemHandler.hpp"
#include "UI/Property/SingleEnumCriteriaHelper.hpp"
#include "toolkit/usercontrols/PopUpDialogs.hpp"

namespace Property {
class ValueSelectorDialog;
}

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// ---- numbers and texts --------------------------------------------------------------------

class IntEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;

protected:
    // -2147483647 is one above the smallest 32-bit integer, so the range is symmetric and the
    // negated bound still fits the type. A subclass narrows the range by overriding this method
    // alone.
    virtual Tavi::Int32 GetMinimum () const { return -2147483647; }
};

class LeadingEditHandler : public IntEditHandler {
public:
    using IntEditHandler::IntEditHandler;

protected:
    // Raises the lower bound to 0; placing and filling the edit stay those of IntEditHandler.
    Tavi::Int32 GetMinimum () const override { return 0; }
};

// A real-valued edit of column 3 with the range -1e35 to 1e35.
class RealValuedEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;

protected:
    // A subclass has to name the edit control; the placing and filling code of this class then
    // works on that one. The reference cannot be null, so the control must exist before the
    // handler is used.
    virtual DG::RealEdit& GetEdit () const = 0;
    // What the edit shows for one unit of the stored value.
    virtual double GetShownFactor () const { return 1.0; }
};

// Each generated class differs from its base only in GetEdit. The macro merely declares that
// method, so every name listed below needs its own definition in a source file or the program does
// not link.
#define MIREL_REAL_EDIT_HANDLER(Name)                      \
    class Name : public RealValuedEditHandler {            \
    public:                                                \
        using RealValuedEditHandler::RealValuedEditHandler; \
                                                           \
    protected:                                             \
        DG::RealEdit& GetEdit () const override;           \
    };

// These classes keep the shown factor of 1.0, so the edit shows the stored number itself. The
// row's matching change events likewise store the edit's number without converting it.
MIREL_REAL_EDIT_HANDLER (NumEditHandler)
MIREL_REAL_EDIT_HANDLER (LengthEditHandler)
MIREL_REAL_EDIT_HANDLER (AreaEditHandler)
MIREL_REAL_EDIT_HANDLER (VolumeEditHandler)
MIREL_REAL_EDIT_HANDLER (FontSizeEditHandler)

#undef MIREL_REAL_EDIT_HANDLER

// The edit shows degrees; the value holds radians.
class AngleEditHandler : public RealValuedEditHandler {
public:
    using RealValuedEditHandler::RealValuedEditHandler;

protected:
    DG::RealEdit& GetEdit () const override;
    // The factor is 180 divided by pi: a stored 1.5707963 is shown as 90.
    // PropertyCriteriaListItem::AngleEditChanged multiplies by the inverse, so the two constants
    // must be changed together or an angle would drift with each edit.
    double GetShownFactor () const override { return 57.29577951308232; }
};

class ForceEditHandler : public RealValuedEditHandler {
public:
    // The kind is fixed here and has a getter but no setter, so a row for another kind of force
    // needs a new handler.
    ForceEditHandler (OnTabItems& onTabItems, Tavi::UInt32 forceKind) : RealValuedEditHandler (onTabItems), forceKind (forceKind) {}
    Tavi::UInt32 GetKind () const { return forceKind; }

protected:
    DG::RealEdit& GetEdit () const override;

private:
    Tavi::UInt32 forceKind;
};

class MomentEditHandler : public RealValuedEditHandler {
public:
    // Follows the pattern of ForceEditHandler, but stays a separate type with its own edit control
    // and its own kind.
    MomentEditHandler (OnTabItems& onTabItems, Tavi::UInt32 momentKind) : RealValuedEditHandler (onTabItems), momentKind (momentKind) {}
    Tavi::UInt32 GetKind () const { return momentKind; }

protected:
    DG::RealEdit& GetEdit () const override;

private:
    Tavi::UInt32 momentKind;
};

// TextEditChanged is not overridden, so this handler answers null when the user types and the row
// stores the typed text itself.
class StringEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
};

// The row's FontPopupChanged turns the chosen family into a font id and stores it as an integer,
// so nothing here has to answer for a change.
class FontEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
};

// ---- pop-ups and icons ----------------------------------------------------------------------

class TextAlignmentPopupEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    // The value passed in is a copy of the row's current one, for answers that change only a part
    // of it. A null answer leaves the condition as it is.
    Tavi::Owner<Tavi::DynamicValue> PopupControlChanged (const DG::UserControlChangeEvent& ev, const Tavi::DynamicValue& value) override;
    // The answer is a preview: the row draws it as its tracked value and does not write it to the
    // condition.
    Tavi::Owner<Tavi::DynamicValue> OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
};

class TextStylePopupEditHandler : public EditHandler {
public:
    TextStylePopupEditHandler (OnTabItems& onTabItems, TextStyleModeRef mode);
    // The row passes the element types on from RefreshPropertyUI if its condition is well defined;
    // for a missing property this call is skipped.
    void SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes) override;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    Tavi::Owner<Tavi::DynamicValue> PopupControlChanged (const DG::UserControlChangeEvent& ev, const Tavi::DynamicValue& value) override;
    const TextStyleModeRef& GetMode () const { return mode; }

private:
    TextStyleModeRef mode;
};

class TextStyleIconEditHandler : public EditHandler {
public:
    TextStyleIconEditHandler (OnTabItems& onTabItems, TextStyleModeRef mode);
    void SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes) override;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    // This handler answers to clicks on the list line instead of a pop-up change. The row asks it
    // only while the row is enabled, so no check for that is needed here.
    Tavi::Owner<Tavi::DynamicValue> ItemClicked (const DG::ListBoxClickEvent& ev, const Tavi::DynamicValue& value) override;
    const TextStyleModeRef& GetMode () const { return mode; }

private:
    TextStyleModeRef mode;
};

// 1 when none of the element types is a dimension, else 0.
Tavi::Int32 ComputeTextStyleMode (const Tavi::HashSet<MirelElem::ElemType>& elemTypes);

class SingleEnumPopupEditHandler : public EditHandler {
public:
    SingleEnumPopupEditHandler (OnTabItems& onTabItems, Tavi::Ref<SingleEnumCriteriaHelper> helper);
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    Tavi::Owner<Tavi::DynamicValue> PopupControlChanged (const DG::UserControlChangeEvent& ev, const Tavi::DynamicValue& value) override;
    Tavi::Owner<Tavi::DynamicValue> OnTabUserControlTracked (const DG::UserControlTrackEvent& ev) override;
    // If this returns false, the row's ShowTrackedValue passes the handler over, and its control
    // is not refilled while the user is still tracking in it.
    bool NeedsRefreshWhileTracking () const override;
    const Tavi::Ref<SingleEnumCriteriaHelper>& GetHelper () const { return helper; }

private:
    // The key at a pop-up position, counted as RefreshOnTabItems fills the pop-up.
    Tavi::Owner<Tavi::DynamicValue> KeyOfPopupItem (Tavi::Int32 item) const;

    // A counted reference, so the helper lives at least as long as the handler that reads keys
    // from it.
    Tavi::Ref<SingleEnumCriteriaHelper> helper;
};

class EnumControlledStringEditHandler : public EditHandler {
public:
    // The helper must be a text-edit controller (the selection builds it so).
    EnumControlledStringEditHandler (OnTabItems& onTabItems, Tavi::Ref<SingleEnumCriteriaHelper> helper);
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    // A non-null answer replaces the plain string value that the row would otherwise store for the
    // typed text.
    Tavi::Owner<Tavi::DynamicValue> TextEditChanged (const Tavi::StringValue& text) override;
    const Tavi::Ref<SingleEnumCriteriaHelper>& GetHelper () const { return helper; }

private:
    // Relies on the constructor's precondition: it returns a reference and so has no way to report
    // a helper of another type.
    TextEditControllerSingleEnumCriteriaHelper& Controller () const;

    Tavi::Ref<SingleEnumCriteriaHelper> helper;
};

// ---- dialogs ------------------------------------------------------------------------------

// The value-selector button of column 5; the dialog is the subclass's.
class IconButtonEditHandler : public EditHandler {
public:
    using EditHandler::EditHandler;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
};

class MultiEnumPopupEditHandler : public IconButtonEditHandler, public UD::MultipleChoiceDataObserver {
public:
    using IconButtonEditHandler::IconButtonEditHandler;
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;
    // The change arrives through this observer call and not as a return value of the click. The
    // way from here to the row is GetOwnerListItem, which is null when no row holds the handler.
    void MultipleChoiceDataChanged (const UD::MultipleChoiceData& data) override;

private:
    // A member because the observer call brings only the dialog's data, and the choices in it must
    // still be turned back into values.
    Tavi::Array<Tavi::Owner<Tavi::DynamicValue>> keys;   // what the dialog's items stand for
};

class StringListPopupEditHandler : public IconButtonEditHandler, public UD::MultiLineEditPopUpDialogObserver {
public:
    using IconButtonEditHandler::IconButtonEditHandler;
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;
    void MultiLineEditPopUpDialogChanged (const UD::MultiLineEditPopUpDialog& dialog) override;
};

class NameDialogEditHandler : public IconButtonEditHandler {
public:
    // The environment is kept as a reference, not copied, so it must outlive the handler.
    NameDialogEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems, Tavi::Int32 kind)
        : IconButtonEditHandler (onTabItems), environment (environment), kind (kind) {}
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;
    Tavi::Int32 GetKind () const { return kind; }

private:
    const ICriteriaSetEditorEnvironment& environment;
    Tavi::Int32 kind;
};

class ClassificationPopupEditHandler : public IconButtonEditHandler {
public:
    ClassificationPopupEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems)
        : IconButtonEditHandler (onTabItems), environment (environment) {}
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;

private:
    const ICriteriaSetEditorEnvironment& environment;
};

// Unlike the handlers above it does not build on IconButtonEditHandler, so it places and refreshes
// its control itself. The dialog depends on the property definition given at construction.
class UIDataQueryBasedEditHandler : public EditHandler {
public:
    UIDataQueryBasedEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems,
                                 const Property::PropertyDefinition& definition);
    // Declared here and defined in a source file because ValueSelectorDialog is only forward
    // declared in this header, and deleting the owned dialog needs the complete type.
    ~UIDataQueryBasedEditHandler () override;
    void InitializeOnTabItems (DG::SingleSelListBox& listBox) override;
    void RefreshOnTabItems (DG::SingleSelListBox& listBox, const Tavi::DynamicValue& value) override;
    void ValueSelectorClicked (const DG::ItemEvent& ev, const Tavi::DynamicValue& value) override;
    // Having no dialog is a possible state, so callers can ask before they rely on one.
    bool HasDialog () const { return dialog != nullptr; }

private:
    Tavi::Owner<Property::ValueSelectorDialog> dialog;
};

}  // namespace CriteriaSetEditor
