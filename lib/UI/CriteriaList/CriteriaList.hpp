#pragma once

#include <memory>
// The editor of one criterion expression: a list box on a host panel with one line per row,
// the shared on-tab controls that the selected row borrows, and the group that holds the
// composites and rows. Routes every event of its controls to the row being edited, keeps
// the lines up to date (full refresh and the cheaper quick refresh) and tells its
// observers when its content, remove button state, add pop-up group or sub-element edit
// mode change.
//
// Index: construction and layout; rows; refresh; removal and the remove button; event
// routing; observers and process-wide state.
#include "CriteriaEnvironmentDescriptor.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "base/Events.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/Geometry.hpp"
#include "toolkit/Observers.hpp"

namespace CriteriaSetEditor {

class CompositeCriteriaItem;
struct CriteriaListSetupReport;
class ICriteriaSetEditorEnvironment;
class IFCPropertyCriteriaListItem;
class PropertyCriteriaListItem;
class SingleCriteriaItem;
struct OnTabItems;

class CriteriaList : public ICriteriaList,
                     public DG::ListBoxObserver,
                     public DG::IntEditObserver,
                     public DG::PosIntEditObserver,
                     public DG::RealEditObserver,
                     public DG::TextEditBaseObserver,
                     public DG::UserControlObserver,
                     public DG::ButtonObserver,
                     public DG::CheckItemObserver,
                     public DG::FontPopUpObserver,
                     public ADB::AttributeSetObserver {
public:
    // Other modules attach to every list through these.
    class IExternalObserver {
    public:
        virtual ~IExternalObserver ();
        // Called once the list is fully built, after every external observer was created.
        virtual void ListCreated (CriteriaList& /*list*/) {}
    };
    class IExternalObserverFactory {
    public:
        virtual ~IExternalObserverFactory ();
        virtual Tavi::Owner<IExternalObserver> CreateObserver (CriteriaList& list) = 0;
    };

    // Draws the list box once at the end of the outermost suspension.
    class DrawSuspension {
    public:
        explicit DrawSuspension (CriteriaList& list);
        ~DrawSuspension ();
        DrawSuspension (const DrawSuspension&) = delete;
        DrawSuspension& operator= (const DrawSuspension&) = delete;

    private:
        CriteriaList& list;
    };

    // Builds the list box on the panel's list box item `listBoxItemId` (which is hidden and
    // lends its rectangle and header). `hostListBoxOption` is passed through by the host's
    // tab page and has no effect here.
    CriteriaList (DG::Panel& panel, short listBoxItemId, const ICriteriaSetEditorEnvironment& environment,
                  MirelEF::CriteriaEnvironmentType environmentType, Tavi::Int32 listBoxScrollType = 16, short hostListBoxOption = 60);
    ~CriteriaList () override;
    CriteriaList (const CriteriaList&) = delete;
    CriteriaList& operator= (const CriteriaList&) = delete;

    // ---- ICriteriaList ----
    MirelEF::CriteriaEnvironmentType GetCriteriaEnvironmentType () const override;
    MirelEF::CriteriaEnvironmentState GetCriteriaEnvironmentState () const override;
    Tavi::Guid GetSubElemEditMode () const override;
    bool IsSubElemEditMode () const override;
    void ElemTypeCompositeChanged () override;
    void SetRemoveButtonStatus (bool enable) override;
    void RemoveListItem (CriteriaListItem* item) override;
    void FullRefreshList (bool keepSelectionCleared) override;
    void ListContentChanged () override;
    void ForceRedraw () override;

    // ---- rows ----
    // Starts the empty expression: one composite with one element type row.
    void InitListBox ();
    // Takes ownership; joins the first matching composite or a new one.
    void AddNewCriterion (SingleCriteriaItem* row);
    void ActivateOrAddCriteriaItem (const Tavi::Guid& attribute);
    void DeactivateCriteriaItem (const Tavi::Guid& attribute);
    void ClearListItems ();
    // The 1-based line of the row; 0 when it is not shown.
    short SearchItem (const SingleCriteriaItem& row) const;
    bool IsCriteriaItemGuidInList (const Tavi::Guid& attribute) const;
    Tavi::USize GetGroupCriteriaCount () const;
    // The first composite whose first row refers to the row's attribute; null for none.
    CompositeCriteriaItem* FindMatchingComposite (const SingleCriteriaItem& row) const;
    // The first composite whose first row is an IFC property row of the same name.
    CompositeCriteriaItem* FindMatchingIFCComposite (const IFCPropertyCriteriaListItem& row) const;
    // The first composite whose first row is a well-defined property row of the same
    // property (CriteriaListPropertyRows.cpp, as the property operations below).
    CompositeCriteriaItem* FindMatchingPropertyComposite (const PropertyCriteriaListItem& row) const;
    // Adds a row for the property with its default condition; nothing for an unknown one.
    void CreateAndAddNewPropertyCriterion (const Tavi::Guid& property);
    // The row shown on a line; null for none.
    SingleCriteriaItem* GetRowOfLine (short line) const;

    // The expression of the rows; empty when a composite cannot build its criterion.
    Tavi::Owner<MirelEF::CriterionExpression> CreateCriterionExpression () const;

    // ---- conversion and pick-up (CriteriaListConversion.cpp) ----
    // Replaces the rows with those of the expression. False, with the list unchanged, when
    // the expression is not allowed in the sub-element edit mode or cannot be shown as rows;
    // false after clearing the list when it has no root. The report says why, and what had
    // no row.
    bool SetupCriteriaListItems (const MirelEF::CriterionExpression& expression, CriteriaListSetupReport* report = nullptr);
    // "Layer is Walls and Name contains A, ..." over every row.
    Tavi::UniString CreateCriterionExpressionDisplayString () const;
    // Takes the values of the environment's last selected element into the rows.
    void PickUpParameters ();
    // Does nothing from pick-up while the pick-up control is off.
    void SetParametersFrom (const EDB::ElemPartRef& part, const MirelEF::IEvaluationSettings& settings, bool fromPickUp);
    static void TransformLastSelectedNeigToSetParameters (EDB::ElemPartRef& part);

    // ---- refresh ----
    void QuickRefreshAllItems ();
    void QuickRefreshItem (const SingleCriteriaItem& row);
    // Asks the environment to run QuickRefreshAllItems later from its event loop, once.
    void QuickRefreshFromEventLoop ();
    static void EnableQuickRefreshFromEventLoop ();
    static void DisableQuickRefreshFromEventLoop ();
    static bool IsQuickRefreshFromEventLoopEnabled ();
    bool IsQuickRefreshPending () const { return quickRefreshPending; }
    // Expires when the list is destroyed. An environment that posts work for the list to its
    // event loop keeps this beside the reference and drops the work once it has expired.
    std::weak_ptr<const void> GetLifetimeToken () const { return lifetimeToken; }
    void ReFillAddPopup ();
    // After the project's property definitions changed: rows whose definition changed kind
    // are rebuilt, the enabled criteria refilled and the list redrawn.
    void RefreshAfterPropertyChange ();
    // Every property row takes the group's element types and the definitions again.
    void RefreshPropertyCriteriaListItems ();
    // Replaces every property row whose handlers no longer fit its definition.
    void ReinitializePropertyCriteriaListItems ();
    Tavi::Array<CriteriaPopUpControlDataGroup> GetFilteredCritiriaItems () const;
    Tavi::Array<Tavi::Guid> GetSelectedToolClassIds () const;
    bool IsIFCPropertyAvailableForToolSet () const;

    // ---- remove button ----
    // Applies the remove rules to the row of the selected line.
    void SetRemoveButtonStatus ();
    // The selected line's row gets the on-tab items, every other row gives them back.
    void ProcessSelectionChange ();

    // ---- layout and visibility ----
    // 0 stands for the current value of an argument.
    void LayoutTabs (short nameWidth, short operatorWidth, short totalWidth);
    void Move (short dh, short dv);
    void Resize (short dh, short dv);
    void ShowListBox ();
    void HideListBox ();
    void EnableListBox ();
    void DisableListBox ();
    void SetFocusOnListBox ();
    bool IsListBoxFocused () const;
    DG::Color GetSectionHeaderBackgroundColor (short index);
    DG::SingleSelListBox& GetListItem () const { return *listBox; }
    DG::Panel& GetPanel () const { return panel; }
    OnTabItems& GetOnTabItems () const { return *onTabItems; }
    GroupCriteriaListItem& GetGroup () { return group; }
    const GroupCriteriaListItem& GetGroup () const { return group; }
    const ICriteriaSetEditorEnvironment& GetEnvironment () const { return environment; }
    DG::Color GetEnabledRowColor () const { return enabledRowColor; }
    DG::Color GetDisabledRowColor () const { return disabledRowColor; }
    Tavi::UInt32 GetDrawSuspensionCount () const { return drawSuspensionCount; }
    // Minimum widths of the header items.
    Tavi::Int32 GetMinimumNameWidth () const { return minNameWidth; }
    Tavi::Int32 GetMinimumOperatorWidth () const { return minOperatorWidth; }
    Tavi::Int32 GetMinimumValueWidth () const { return minValueWidth; }

    // ---- sub-element edit mode ----
    void InitSubElemEditMode ();
    void SetSubElemEditMode (const Tavi::Guid& mode);
    void SubElemEditModeChanged (const Tavi::Guid& mode);

    // ---- observers ----
    void Attach (CriteriaListObserver& observer) { observers.Attach (observer); }
    void Detach (CriteriaListObserver& observer) { observers.Detach (observer); }
    static void RegisterExternalObserverFactory (IExternalObserverFactory& factory);
    static void UnregisterExternalObserverFactory (IExternalObserverFactory& factory);
    static void SetPickUpState (bool checked);
    static bool IsPickUpChecked ();

    // ---- event routing ----
    void ListBoxSelectionChanged (const DG::ListBoxSelectionEvent& ev) override;
    void ListBoxClicked (const DG::ListBoxClickEvent& ev) override;
    void ListBoxDoubleClicked (const DG::ListBoxDoubleClickEvent& ev) override;
    void ListBoxTabFieldUpdate (const DG::ListBoxTabItemUpdateEvent& ev) override;
    void IntEditChanged (const DG::IntEditChangeEvent& ev) override;
    void PosIntEditChanged (const DG::PosIntEditChangeEvent& ev) override;
    void RealEditChanged (const DG::RealEditChangeEvent& ev) override;
    void TextEditChanged (const DG::TextEditChangeEvent& ev) override;
    void UserControlChanged (const DG::UserControlChangeEvent& ev) override;
    void UserControlTrackEntered (const DG::UserControlTrackEvent& ev) override;
    void UserControlTrackExited (const DG::UserControlTrackEvent& ev) override;
    void UserControlTracked (const DG::UserControlTrackEvent& ev) override;
    void ButtonClicked (const DG::ButtonClickEvent& ev) override;
    void CheckItemChanged (const DG::CheckItemChangeEvent& ev) override;
    void FontPopUpChanged (const DG::FontPopUpChangeEvent& ev) override;

    void AttributeCreated (ADB::AttributeTypeId typeId, Tavi::AttributeIndex index) override;
    void AttributeChanged (ADB::AttributeTypeId typeId, Tavi::AttributeIndex index) override;
    void AttributeDeleted (ADB::AttributeTypeId typeId, Tavi::AttributeIndex index) override;

private:
    void AttachToControls ();
    void DetachFromControls ();
    template <typename Connect>
    void ConnectToControls (Connect connect);
    // Hands an event to the row being edited, with drawing suspended.
    template <typename RowEvent, typename Event>
    void ToSelectedRow (void (CriteriaListItem::*handler) (const RowEvent&), const Event& ev);
    // Hands a value typed into an on-tab edit to the row being edited (HANDLE returns false
    // when the event is not the row's), then redraws the row and announces a change of its
    // criterion, once: rows that announce their own changes are not announced again.
    template <typename Handle>
    void ToEditedRow (Handle handle);
    void TakeBackOnTabControls ();
    void QuickRefreshLine (short line, const SingleCriteriaItem& row);
    // Removes rows other than element type rows, given in list order, with the outcome of
    // removing them one after another.
    void RemoveRows (const Tavi::Array<SingleCriteriaItem*>& rows);
    SingleCriteriaItem* GetSelectedRow () const;
    void RedrawLine (short line);
    bool ComputeRemoveButtonStatus (const SingleCriteriaItem& row, bool fromSelectionChange, bool& status) const;

    const ICriteriaSetEditorEnvironment&       environment;
    DG::Panel&                                 panel;
    Tavi::Owner<DG::SingleSelListBox>          panelListBox;
    Tavi::Owner<OnTabItems>                    onTabItems;
    Tavi::Owner<DG::SingleSelListBox>          listBox;
    Tavi::Optional<DG::Color>                  sectionHeaderBackgroundColor;
    Tavi::UInt32                               drawSuspensionCount = 0;
    bool                                       quickRefreshPending = false;
    std::shared_ptr<const void>                lifetimeToken = std::make_shared<int> (0);
    DG::Color                                  enabledRowColor;
    DG::Color                                  disabledRowColor;
    GroupCriteriaListItem                      group;
    CriteriaEnvironmentDescriptor              descriptor;
    Tavi::EventSource<CriteriaListObserver>    observers;
    Tavi::UInt64                               contentChangeCount = 0;   // announcements so far
    Tavi::Array<Tavi::Owner<IExternalObserver>> externalObservers;
    ADB::AttributeSet*                         observedAttributeSet = nullptr;
    Tavi::Int32                                minNameWidth = 0;
    Tavi::Int32                                minOperatorWidth = 0;
    Tavi::Int32                                minValueWidth = 0;
    Tavi::Int32                                logicalOperatorWidth = 40;
    Tavi::Int32                                elemTypeColumnWidth = 0;
};

// While alive, quick refreshes from the event loop are not requested; guards nest.
class CriteriaListQuickRefreshDisablerGuard {
public:
    CriteriaListQuickRefreshDisablerGuard ();
    ~CriteriaListQuickRefreshDisablerGuard ();
    CriteriaListQuickRefreshDisablerGuard (const CriteriaListQuickRefreshDisablerGuard&) = delete;
    CriteriaListQuickRefreshDisablerGuard& operator= (const CriteriaListQuickRefreshDisablerGuard&) = delete;

    static Tavi::UInt32 GetCounter () { return counter; }

private:
    static Tavi::UInt32 counter;
};

}  // namespace CriteriaSetEditor
