/*
 * Joins one dialog panel, a criteria list and six buttons into a single object that listens to
 * them itself. A caller constructs it on a panel with an environment and an environment type,
 * hands in an expression through SetCriterionExpression and takes the edited one back through
 * GetCriterionExpression. User input arrives through the event overrides, with private helpers for
 * adding rows and handing over. Factories registered on the class supply extra observers, which
 * the part owns, and several static functions deal with pop-up entry values without needing a
 * part.
 */
#pragma once
// The lower half of the criteria tab page: the criteria list and the controls around it
// (add split button or push-check, remove, pick-up, parameters from the selection, hand-over).
// Turns the user's picks in the chooser into rows, keeps the controls in line with the
// environment type and the list, and passes list events on to the page's observers.
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/TabPage/CriteriaListEventSource.hpp"
#include "UI/TabPage/PopupInterfaces.hpp"
#include "engine/NamedExpression.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/usercontrols/ItemSelectionDialog.hpp"

// Used only as array element types in reference parameters below, so forward declarations are
// enough; code that touches the elements needs the full definitions.
struct ClassificationReferenceForIES;
struct PropertyAttributeForIES;

namespace CriteriaSetEditor {

class CriteriaListTabPagePart : public DG::PanelObserver,
                                public DG::PopUpObserver,
                                public DG::UserControlObserver,
                                public CriteriaListObserver,
                                public DG::CheckItemObserver,
                                public DG::SplitButtonObserver,
                                public FindAndSelect::NamedExpressionContainerObserver,
                                public CriteriaListEventSource,
                                public UD::BaseItemSelectionDataObserver {
public:
    // The two add controls have separate ids, 6 and 7, because both exist as members even though
    // the page offers one or the other. The fixed Int16 base keeps the ids in a 16-bit type, and
    // being unscoped they convert to it without a cast.
    enum : Tavi::Int16 {
        ListBoxId = 5, AddSplitButtonId = 6, AddPushCheckId = 7, RemoveButtonId = 8, PickUpPushCheckId = 9,
        ParametersFromSelectionButtonId = 10, HandOverButtonId = 11
    };

    class IExternalObserver {
    public:
        // Virtual because the part holds observers as Owner<IExternalObserver> and destroys them
        // through this base type.
        virtual ~IExternalObserver ();
        virtual void SelectionChanged () = 0;
    };
    class IExternalObserverFactory {
    public:
        virtual ~IExternalObserverFactory ();
        // Ownership of the new observer passes to the caller, while the observer gets just a
        // reference to the part and must not use it once the part is gone.
        virtual Tavi::Owner<IExternalObserver> CreateObserver (CriteriaListTabPagePart& part) = 0;
    };

    // The environment and the panel are kept as reference members, so both must outlive the part.
    CriteriaListTabPagePart (DG::Panel& panel, const ICriteriaSetEditorEnvironment& environment,
                             MirelEF::CriteriaEnvironmentType environmentType);
    ~CriteriaListTabPagePart () override;
    // Copying is ruled out because the part is tied to one panel and is the sole owner of its
    // external observers.
    CriteriaListTabPagePart (const CriteriaListTabPagePart&) = delete;
    CriteriaListTabPagePart& operator= (const CriteriaListTabPagePart&) = delete;

    // The result belongs to the caller, so changing it does not touch the list unless it is passed
    // back through SetCriterionExpression.
    virtual Tavi::Owner<MirelEF::CriterionExpression> GetCriterionExpression () const;
    // Takes a pointer without taking ownership. The type admits null, so an override has to be
    // ready for it.
    virtual void SetCriterionExpression (const MirelEF::CriterionExpression* expression);
    virtual bool CriterionExpressionChanged ();
    virtual void EnableTabPageItems ();
    virtual void DisableTabPageItems ();

    // Registration is per class, not per part. The factory is passed by reference and stays the
    // caller's, who has to keep it alive until it is unregistered.
    static void RegisterExternalObserverFactory (IExternalObserverFactory& factory);
    static void UnregisterExternalObserverFactory (IExternalObserverFactory& factory);
    void CallSelectionChanged ();

    CriteriaList& GetCriteriaList () { return criteriaList; }
    const CriteriaList& GetCriteriaList () const { return criteriaList; }
    void ShowCriteriaListElements ();
    void HideCriteriaListElements ();
    void InitTabPagePart ();
    Tavi::Int32 GetPublicContainerState (bool refresh) const;

    static const Tavi::Guid& GetCustomExpressionGuid ();
    static bool IsCustomExpressionGuid (const Tavi::Guid& id);
    static bool IsPublicSetHeaderGuid (const Tavi::Guid& id);
    // Whether a pop-up entry value points at one of the constant GUIDs (never freed).
    static bool IsConstantEntryValue (Tavi::UInt64 value);
    // An entry value carries a GUID's address as a 64-bit integer, so it identifies one particular
    // object: a copy with equal content has another value. Code that frees entry values must leave
    // the constant ones alone.
    static Tavi::UInt64 GetPublicSetHeaderEntryValue ();
    static Tavi::UInt64 GetCustomExpressionEntryValue ();
    static void CleanPopup (IPopupCleaner& cleaner);

    // The process-wide groups the chooser opens expanded.
    static const Tavi::HashSet<UD::SelectionId>& GetExpandedCriteriaGroups ();

    DG::SplitButton& GetAddSplitButton () { return addSplitButton; }
    DG::PushCheck&   GetAddPushCheck () { return addPushCheck; }
    DG::Button&      GetRemoveButton () { return removeButton; }
    DG::IconPushCheck& GetPickUpPushCheck () { return pickUpPushCheck; }
    DG::IconButton&  GetParametersFromSelectionButton () { return parametersFromSelectionButton; }
    DG::IconButton&  GetHandOverButton () { return handOverButton; }

    // ---- events ----
    void PanelOpened (const DG::PanelOpenEvent& ev) override;
    void PanelClosed (const DG::PanelCloseEvent& ev) override;
    void PanelResized (const DG::PanelResizeEvent& ev) override;
    void PanelResizeExited (const DG::PanelResizeEvent& ev) override;
    void PanelScaleChanged (const DG::PanelScaleChangeEvent& ev) override;
    void PanelHotkeyPressed (const DG::PanelHotKeyEvent& ev, bool& processed) override;
    // Remove, parameters and hand-over are all buttons, so this one handler has to tell them apart
    // by the event's source.
    void ButtonClicked (const DG::ButtonClickEvent& ev) override;
    void SplitButtonPopupChanged (const DG::SplitButtonChangeEvent& ev) override;
    void CheckItemChanged (const DG::CheckItemChangeEvent& ev) override;
    void ActGroupChanged (GroupCriteriaListItem& group) override;
    void ListContentChanged () override;
    void SubElemEditModeChanged (Tavi::Guid mode) override;
    void RemoveButtonStatusChanged (bool enable) override;
    void SelectedItemsChanged (const UD::ItemSelectionData& data) override;

private:
    void InitSplitButton ();
    bool HasRealIFCCallback () const;
    void AddParametersAndProperties ();
    void AddIFCItems ();
    void ProcessSelectedCriteriaListItem (const Tavi::Guid& attribute);
    void ProcessSelectedPropertiesFromIFC (const Tavi::Array<PropertyAttributeForIES>& properties);
    void ProcessSelectedClassificationFromIFC (const Tavi::Array<ClassificationReferenceForIES>& classifications);
    void AddParametersFromSelection ();
    void HandOver ();

    // Members are destroyed in reverse order, so observers still held here at that point go after
    // the buttons and the list; their destructors must not reach for those.
    Tavi::Array<Tavi::Owner<IExternalObserver>> externalObservers;
    // Initialisation follows declaration order, so the environment and the panel are bound before
    // the list and buttons that depend on them. Keep these two ahead of the controls.
    const ICriteriaSetEditorEnvironment&        environment;
    DG::Panel&                                  panel;
    CriteriaList                                criteriaList;
    DG::SplitButton                             addSplitButton;
    DG::PushCheck                               addPushCheck;
    DG::Button                                  removeButton;
    DG::IconPushCheck                           pickUpPushCheck;
    DG::IconButton                              parametersFromSelectionButton;
    DG::IconButton                              handOverButton;
    bool                                        listChanged = false;
    // Has no default value, unlike its neighbours, so each constructor must set it.
    MirelEF::CriteriaEnvironmentType            environmentType;
    Tavi::Int16                                 hotKeyId = 0;
    // While the chooser runs: the data it was filled from, to tell this part's entries.
    const UD::ItemSelectionData*                chooserData = nullptr;
};

}  // namespace CriteriaSetEditor
