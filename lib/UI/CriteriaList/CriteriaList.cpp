/*
 * Shows the rows of a criteria group as lines of a list box and keeps the two in step. The value
 * of a line is the address of its row, taken as a CriteriaListItem pointer, and lines and rows are
 * found from one another through it. A single set of edit controls serves the whole list: it sits
 * on the selected line and is taken back before lines are rebuilt or the selection moves on.
 * Changes to the rows end in a refresh and in calls to the observers, which learn about content,
 * the add pop-up and the remove button.
 */
#include "UI/CriteriaList/CriteriaList.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItemInfo.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "base/Assertions.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/CriterionExpression.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

namespace {

// One switch for every list of the process; CriteriaListQuickRefreshDisablerGuard turns it off for
// as long as a guard lives.
bool quickRefreshFromEventLoopEnabled = true;
bool pickUpState = false;

Tavi::HashSet<CriteriaList::IExternalObserverFactory*>& ExternalObserverFactories ()
{
    // Made on first use, so a factory may register itself during static initialisation, whatever
    // the order of the units.
    static Tavi::HashSet<CriteriaList::IExternalObserverFactory*> factories;
    return factories;
}

// Widths of the name and operator columns, shared by every list of the process; 0 until
// the first list measures them.
Tavi::Int32 sharedNameWidth = 0;
Tavi::Int32 sharedOperatorWidth = 0;

constexpr Tavi::Int32 InformationColumnWidth = 28;
constexpr short MaxLines = 32767;
constexpr Tavi::Int32 InformationButtonWidth = 26;

// Takes the mean of each channel, rounded down: 200 and 101 give 150.
DG::Color Average (DG::Color a, DG::Color b)
{
    return DG::Color (Tavi::UInt8 ((a.red + b.red) / 2), Tavi::UInt8 ((a.green + b.green) / 2), Tavi::UInt8 ((a.blue + b.blue) / 2));
}

bool IsElemTypeRow (const SingleCriteriaItem& row)
{
    return dynamic_cast<const ElemTypeCriteriaListItem*> (&row) != nullptr;
}

}  // namespace

CriteriaListObserver::~CriteriaListObserver () = default;
CriteriaList::IExternalObserver::~IExternalObserver () = default;
CriteriaList::IExternalObserverFactory::~IExternalObserverFactory () = default;

// Number of guards alive in the process.
Tavi::UInt32 CriteriaListQuickRefreshDisablerGuard::counter = 0;

CriteriaListQuickRefreshDisablerGuard::CriteriaListQuickRefreshDisablerGuard ()
{
    ++counter;
    CriteriaList::DisableQuickRefreshFromEventLoop ();
}

CriteriaListQuickRefreshDisablerGuard::~CriteriaListQuickRefreshDisablerGuard ()
{
    // Guards may be nested. When the inner one of two goes, the counter falls to 1 and the refresh
    // stays off until the outer one goes too.
    if (--counter == 0)
        CriteriaList::EnableQuickRefreshFromEventLoop ();
}

// Suspensions nest through a count kept in the list: only the outermost turns drawing off and on
// again. Methods can therefore hold one each and still call one another without drawing in
// between.
CriteriaList::DrawSuspension::DrawSuspension (CriteriaList& list) : list (list)
{
    if (list.drawSuspensionCount == 0)
        list.listBox->DisableDraw ();
    ++list.drawSuspensionCount;
}

CriteriaList::DrawSuspension::~DrawSuspension ()
{
    // Drawing was off while the lines changed, so the end of the last suspension redraws the box
    // once for all of it.
    if (--list.drawSuspensionCount == 0) {
        list.listBox->EnableDraw ();
        list.listBox->Redraw ();
    }
}

// ---- construction and layout ----------------------------------------------------------

CriteriaList::CriteriaList (DG::Panel& panel, short listBoxItemId, const ICriteriaSetEditorEnvironment& environment,
                            MirelEF::CriteriaEnvironmentType environmentType, Tavi::Int32 listBoxScrollType, short /*hostListBoxOption*/)
    : environment (environment),
      panel (panel),
      panelListBox (Tavi::NewOwner<DG::SingleSelListBox> (panel, listBoxItemId)),
      onTabItems (Tavi::NewOwner<OnTabItems> (panel)),
      listBox (Tavi::NewOwner<DG::SingleSelListBox> (panel, panelListBox->GetRect (), listBoxScrollType,
                                                     panelListBox->HasHeader () ? panelListBox->GetHeaderHeight () : Tavi::Int16 (0))),
      group (environment, *this),
      descriptor (environmentType, Tavi::NullGuid)
{
    // The panel's own list box only lends its rectangle, header height and item height to the list
    // box made in its place.
    panelListBox->Hide ();
    const Tavi::Int16 itemHeight = panelListBox->GetItemHeight ();
    listBox->SetItemHeight (itemHeight);

    const Tavi::Int32 h = itemHeight;
    // The width of the and/or column is stored as text in the resources; an empty text, or one
    // that does not begin with a number, counts as 0.
    const Tavi::Int32 resourceWidth = MirelElemFilterUI::GetResourceString (5210, 32).IsEmpty ()
                                          ? 0
                                          : std::atoi (MirelElemFilterUI::GetResourceString (5210, 32).ToCStr ());
    // The stored width counts only when it exceeds the height of a line. With a height of 20, a
    // stored 36 is used, while 18 gives way to 40.
    logicalOperatorWidth = resourceWidth > h ? resourceWidth : 40;
    elemTypeColumnWidth = h;
    minNameWidth = 3 * h;
    minOperatorWidth = 50;
    // With an and/or column of 40 and a height of 20 this is 238. LayoutTabs takes off 40, 20 and
    // the 28 of the information column, which leaves 150 for the two value columns.
    minValueWidth = logicalOperatorWidth + h + 178;

    listBox->EnableSeparatorLines (false);
    listBox->SetHeaderSynchronState (false);
    listBox->SetHeaderPushableButtons (false);
    listBox->SetHeaderDragableButtons (false);
    listBox->SetHeaderItemCount (3);
    const Tavi::Int32 minimumWidths[] = { minNameWidth, minOperatorWidth, minValueWidth };
    for (Tavi::Int16 i = 1; i <= 3; ++i) {
        listBox->SetHeaderItemSizeableFlag (i, true);
        listBox->SetHeaderItemMinSize (i, minimumWidths[i - 1]);
    }
    listBox->SetHeaderItemText (1, MirelElemFilterUI::GetResourceString (5210, 30));
    listBox->SetHeaderItemText (3, MirelElemFilterUI::GetResourceString (5210, 31));
    listBox->SetTabFieldCount (CriteriaColumnCount);

    // The toolkit's own colours of a line, read from a probe line.
    listBox->AppendItem ();
    const DG::Color textColor = listBox->GetItemColor (1);
    const DG::Color backgroundColor = listBox->GetItemBackgroundColor (1);
    listBox->DeleteItem (1);
    enabledRowColor = textColor;
    // Halfway between text and background, so rows that cannot be edited look faded in any colour
    // scheme.
    disabledRowColor = Average (textColor, backgroundColor);

    // A factory may return null to stay out of this list. The observers are collected here but
    // hear of the list only at the end of the constructor, when it is complete.
    for (IExternalObserverFactory* factory : ExternalObserverFactories ())
        if (Tavi::Owner<IExternalObserver> observer = factory->CreateObserver (*this))
            externalObservers.Push (std::move (observer));

    // Only the first list of the process measures. The operator column takes the width of a
    // resource text, and the name column half of the rest: 500 wide with an operator of 100 gives
    // 200. Later lists start from the widths last laid out.
    if (sharedOperatorWidth == 0) {
        sharedOperatorWidth = DG::MeasureTextWidth (MirelElemFilterUI::GetResourceString (2301, 157), listBox->GetFont ());
        sharedNameWidth = (listBox->GetItemWidth () - sharedOperatorWidth) / 2;
    }
    listBox->SetHeaderItemSize (1, sharedNameWidth);
    listBox->SetHeaderItemSize (2, sharedOperatorWidth);
    // Zeros stand for the current sizes, so the header items must have been set just before.
    LayoutTabs (0, 0, 0);
    listBox->Show ();

    // Events are heard only from here on, so the setup steps above do not come back to the list as
    // user actions.
    AttachToControls ();
    if (const ADB::AttributeAccess* access = environment.GetAttributeAccess ())
        if (access->HasAttributeSet ()) {
            // NOTE: observing does not change the set; the event source is mutable state.
            observedAttributeSet = const_cast<ADB::AttributeSet*> (access->GetAttributeSetPtr ());
            observedAttributeSet->Attach (*this);
        }
    environment.RegisterCriteriaList (*this);
    for (const Tavi::Owner<IExternalObserver>& observer : externalObservers)
        observer->ListCreated (*this);
}

CriteriaList::~CriteriaList ()
{
    // Set only when the constructor found an attribute set and attached to it, so attaching and
    // detaching stay paired.
    if (observedAttributeSet != nullptr)
        observedAttributeSet->Detach (*this);
    DetachFromControls ();
    // Rows must not keep pointers to controls that go away with the list.
    for (CompositeCriteriaItem* composite : group.EnumerateItems ())
        for (SingleCriteriaItem* row : composite->EnumerateItems ())
            row->ClearOnTabItems ();
}

// Attaching and detaching both walk the one list in ConnectToControls, so a control added there is
// also let go of in the destructor.
void CriteriaList::AttachToControls ()
{
    ConnectToControls ([] (auto& source, auto& observer) { source.Attach (observer); });
}

void CriteriaList::DetachFromControls ()
{
    ConnectToControls ([] (auto& source, auto& observer) { source.Detach (observer); });
}

// Every control whose events the list routes, each with the observer role it is heard in.
template <typename Connect>
void CriteriaList::ConnectToControls (Connect connect)
{
    // The cast picks the one observer base under which the list is to hear this control; the list
    // has several such bases.
    connect (*listBox, static_cast<DG::ListBoxObserver&> (*this));
    OnTabItems& items = *onTabItems;
    for (DG::UserControl* control : std::initializer_list<DG::UserControl*> { static_cast<DG::UserControl*> (items.operatorPopup.get ()), items.andOrPopup.get (), items.textPopup.get (),
                                      items.textPopup2.get (), items.iconTextPopup.get (), items.popupMenu.get (), items.popupControl.get (),
                                      items.userControl257.get (), items.userControl261.get () })
        connect (*control, static_cast<DG::UserControlObserver&> (*this));
    connect (*items.fontPopup, static_cast<DG::FontPopUpObserver&> (*this));
    for (DG::IntEdit* edit : { items.intEdit.get (), items.intEdit2.get () })
        connect (*edit, static_cast<DG::IntEditObserver&> (*this));
    for (DG::PosIntEdit* edit : { items.posIntEdit.get (), items.posIntEdit2.get () })
        connect (*edit, static_cast<DG::PosIntEditObserver&> (*this));
    for (DG::RealEdit* edit : std::initializer_list<DG::RealEdit*> { items.realEdit.get (), items.realEdit2.get (), items.fontSizeEdit.get (),
                                static_cast<DG::RealEdit*> (items.lengthEdit.get ()), items.lengthEdit2.get (), items.areaEdit.get (),
                                items.areaEdit2.get (), items.volumeEdit.get (), items.volumeEdit2.get (), items.angleEdit.get (),
                                items.angleEdit2.get (), items.quantityEdit.get (), items.quantityEdit2.get (), items.pointEdit.get () })
        connect (*edit, static_cast<DG::RealEditObserver&> (*this));
    connect (*items.textEdit, static_cast<DG::TextEditBaseObserver&> (*this));
    connect (*items.textEdit2, static_cast<DG::TextEditBaseObserver&> (*this));
    for (DG::ButtonItem* button : std::initializer_list<DG::ButtonItem*> { items.button.get (), items.ifcDataButton.get (), items.infoButton.get () })
        connect (*button, static_cast<DG::ButtonObserver&> (*this));
    connect (*items.pushCheck, static_cast<DG::CheckItemObserver&> (*this));
}

// Shares the width of a line among the three header columns and the seven tab fields beneath them.
// A zero argument means the size in force now. The resulting name and operator widths are also
// stored for the lists created later.
void CriteriaList::LayoutTabs (short nameWidth, short operatorWidth, short totalWidth)
{
    // A width asked below a column's minimum is raised to it, as the toolkit does for the
    // header items, so that tab fields and headers agree.
    Tavi::Int32 name = std::max<Tavi::Int32> (nameWidth != 0 ? nameWidth : listBox->GetHeaderItemSize (1), minNameWidth);
    Tavi::Int32 op = std::max<Tavi::Int32> (operatorWidth != 0 ? operatorWidth : listBox->GetHeaderItemSize (2), minOperatorWidth);
    const Tavi::Int32 total = totalWidth != 0 ? totalWidth : listBox->GetItemWidth ();

    // The value header takes the rest but keeps its minimum; then the name and operator
    // columns give way in turn, each down to its own minimum.
    const Tavi::Int32 value = std::max (total - name - op, minValueWidth);
    // With a total of 500, a name of 200, an operator of 100 and a value minimum of 238, the sum
    // is 538. The excess of 38 comes off the name, which ends at 162. When the line is narrower
    // than all three minimums together, the columns keep their minimums and run past its end.
    Tavi::Int32 excess = name + op + value - total;
    if (excess > 0) {
        const Tavi::Int32 fromName = std::min (excess, std::max (name - minNameWidth, 0));
        name -= fromName;
        excess -= fromName;
        const Tavi::Int32 fromOperator = std::min (excess, std::max (op - minOperatorWidth, 0));
        op -= fromOperator;
    }
    const Tavi::Int32 valueWidth = std::max (total - name - op, minValueWidth);
    listBox->SetHeaderItemSize (1, name);
    listBox->SetHeaderItemSize (2, op);
    listBox->SetHeaderItemSize (3, valueWidth);
    sharedNameWidth = name;
    sharedOperatorWidth = op;

    listBox->SetTabFieldBeginEndPosition (NameColumn, 0, name);
    listBox->SetTabFieldBeginEndPosition (OperatorColumn, name, name + op);
    onTabItems->operatorPopup->SetWidth (op - 2);

    // NOTE: the element type pop-up column is laid out beside the value columns so that
    // the tool button never covers the preview.
    const Tavi::Int32 valueBegin = name + op;
    // What is left for the two value columns once the three fixed columns have their width.
    const Tavi::Int32 split = std::max (valueWidth - logicalOperatorWidth - InformationColumnWidth - elemTypeColumnWidth, 0);
    // The fraction is cut off here and the first column takes the remainder, so the two always add
    // up to the split: 151 gives 60 and 91.
    const Tavi::Int32 second = Tavi::Int32 (split * 0.4);
    const Tavi::Int32 first = split - second;
    // The fields are laid end to end from here, each beginning where the one before it ended.
    Tavi::Int32 x = valueBegin;
    listBox->SetTabFieldBeginEndPosition (ValueColumn1, x, x + first);
    x += first;
    listBox->SetTabFieldBeginEndPosition (ValueColumn2, x, x + second);
    x += second;
    listBox->SetTabFieldBeginEndPosition (ElemTypePopupColumn, x, x + elemTypeColumnWidth);
    x += elemTypeColumnWidth;
    listBox->SetTabFieldBeginEndPosition (LogicalOperatorColumn, x, x + logicalOperatorWidth);
    x += logicalOperatorWidth;
    listBox->SetTabFieldBeginEndPosition (InformationColumn, x, x + InformationColumnWidth);
    listBox->SetTabFieldOwnerDrawFlag (ValueColumn1, true);
    listBox->SetTabFieldOwnerDrawFlag (ValueColumn2, true);

    onTabItems->andOrPopup->SetWidth (logicalOperatorWidth - 2);
    onTabItems->infoButton->SetWidth (InformationButtonWidth);
    // Kept from going negative, since a split of 0 would otherwise give -4.
    const Tavi::Int32 valueControlWidth = std::max (first - 4, 0);
    for (DG::Item* item : std::initializer_list<DG::Item*> { static_cast<DG::Item*> (onTabItems->intEdit.get ()), onTabItems->intEdit2.get (), onTabItems->posIntEdit.get (),
                            onTabItems->posIntEdit2.get (), onTabItems->realEdit.get (), onTabItems->realEdit2.get (),
                            onTabItems->fontSizeEdit.get (), onTabItems->lengthEdit.get (), onTabItems->lengthEdit2.get (),
                            onTabItems->areaEdit.get (), onTabItems->areaEdit2.get (), onTabItems->volumeEdit.get (),
                            onTabItems->volumeEdit2.get (), onTabItems->angleEdit.get (), onTabItems->angleEdit2.get (),
                            onTabItems->quantityEdit.get (), onTabItems->quantityEdit2.get (), onTabItems->pointEdit.get (),
                            onTabItems->textEdit.get (), onTabItems->textEdit2.get (), onTabItems->fontPopup.get (),
                            onTabItems->textPopup2.get (), onTabItems->iconTextPopup.get () })
        item->SetWidth (valueControlWidth);
}

void CriteriaList::Move (short dh, short dv)
{
    listBox->Move (dh, dv);
}

void CriteriaList::Resize (short dh, short dv)
{
    listBox->Resize (dh, dv);
}

void CriteriaList::ShowListBox () { listBox->Show (); }
void CriteriaList::HideListBox () { listBox->Hide (); }
void CriteriaList::EnableListBox () { listBox->Enable (); }
void CriteriaList::DisableListBox () { listBox->Disable (); }
void CriteriaList::SetFocusOnListBox () { listBox->SetFocus (); }
bool CriteriaList::IsListBoxFocused () const { return listBox->IsFocused (); }

DG::Color CriteriaList::GetSectionHeaderBackgroundColor (short)
{
    // Asked of the toolkit on the first call and kept from then on.
    if (!sectionHeaderBackgroundColor.has_value ())
        sectionHeaderBackgroundColor = listBox->GetSectionHeaderBackgroundColor ();
    return *sectionHeaderBackgroundColor;
}

// ---- context ------------------------------------------------------------------------------

MirelEF::CriteriaEnvironmentType CriteriaList::GetCriteriaEnvironmentType () const
{
    return descriptor.GetCriteriaEnvironmentType ();
}

MirelEF::CriteriaEnvironmentState CriteriaList::GetCriteriaEnvironmentState () const
{
    return descriptor.GetCriteriaEnvironmentState ();
}

Tavi::Guid CriteriaList::GetSubElemEditMode () const
{
    return descriptor.GetSubElemEditMode ();
}

bool CriteriaList::IsSubElemEditMode () const
{
    return descriptor.IsSubElemEditMode ();
}

void CriteriaList::InitSubElemEditMode ()
{
    // The rows are rebuilt first, so observers that look at the list when they hear of the mode
    // find the new rows.
    InitListBox ();
    SubElemEditModeChanged (GetSubElemEditMode ());
}

void CriteriaList::SetSubElemEditMode (const Tavi::Guid& mode)
{
    // Setting the mode already in force must do nothing, because a change of mode throws away all
    // rows.
    if (mode == descriptor.GetSubElemEditMode ())
        return;
    // Stored before the rebuild: InitListBox reads the mode from the descriptor when it makes the
    // element type row.
    descriptor.SetSubElemEditMode (mode);
    InitSubElemEditMode ();
}

void CriteriaList::SubElemEditModeChanged (const Tavi::Guid& mode)
{
    observers.NotifyAll ([&mode] (CriteriaListObserver& observer) { observer.SubElemEditModeChanged (mode); });
}

// ---- rows ---------------------------------------------------------------------------------

void CriteriaList::InitListBox ()
{
    ClearListItems ();
    // The composite adds itself to the group, which owns it from then on, so the plain pointer
    // needs no delete here.
    auto* composite = new CompositeCriteriaItem (group);
    composite->AddItem (new ElemTypeCriteriaListItem (environment, GetCriteriaEnvironmentState (), GetSubElemEditMode ()));
    FullRefreshList (false);
    ReFillAddPopup ();
}

// Looks only at the first row of each composite, which stands for the rest because AddNewCriterion
// puts rows of the same attribute together. A composite without rows is passed over.
CompositeCriteriaItem* CriteriaList::FindMatchingComposite (const SingleCriteriaItem& row) const
{
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        const SingleCriteriaItem* first = composite->GetFirstItem ();
        if (first != nullptr && first->GetReferredAttributeGuid () == row.GetReferredAttributeGuid ())
            return composite;
    }
    return nullptr;
}

CompositeCriteriaItem* CriteriaList::FindMatchingIFCComposite (const IFCPropertyCriteriaListItem& row) const
{
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        // IFC rows are matched by name, not by attribute. The cast gives null both for an empty
        // composite and for a row of another type.
        const auto* first = dynamic_cast<const IFCPropertyCriteriaListItem*> (composite->GetFirstItem ());
        if (first != nullptr && first->GetName () == row.GetName ())
            return composite;
    }
    return nullptr;
}

// Takes over the row and puts it into the composite it belongs with, or into a new one at the end
// of the search. The new row ends up selected and holding the controls.
void CriteriaList::AddNewCriterion (SingleCriteriaItem* row)
{
    if (row == nullptr)
        return;
    const auto* ifcRow = dynamic_cast<const IFCPropertyCriteriaListItem*> (row);
    const auto* propertyRow = dynamic_cast<const PropertyCriteriaListItem*> (row);
    CompositeCriteriaItem* composite = ifcRow != nullptr        ? FindMatchingIFCComposite (*ifcRow)
                                       : propertyRow != nullptr ? FindMatchingPropertyComposite (*propertyRow)
                                                                : FindMatchingComposite (*row);
    if (composite == nullptr)
        composite = new CompositeCriteriaItem (group);
    composite->AddItem (row);
    // The group recomputes its selections; the refresh and the add pop-up follow below once.
    if (IsElemTypeRow (*row))
        group.ElemTypeCompositeChanged ();

    FullRefreshList (false);
    SetRemoveButtonStatus ();
    ListContentChanged ();
    ReFillAddPopup ();
    // The row has a line only since the refresh above. It has none, and 0 is returned, when it
    // lies beyond the last line the box can number.
    const short line = SearchItem (*row);
    if (line > 0)
        listBox->SelectItem (line);
    // Draws again with the new selection in force; this refresh finds the selected row and keeps
    // it selected.
    FullRefreshList (false);
    ProcessSelectionChange ();
}

// Rows that already name the attribute are enabled again; only when there are none is a new row
// added.
void CriteriaList::ActivateOrAddCriteriaItem (const Tavi::Guid& attribute)
{
    bool found = false;
    // An attribute the add pop-up cannot offer stays disabled, so every row naming it is
    // redrawn: their lines are looked up once, and the list is drawn once at the end.
    std::unordered_map<Tavi::UInt64, short> lines;
    // Started at the first row that needs redrawing, so a call that changes nothing does not
    // redraw the box.
    Tavi::Optional<DrawSuspension> suspension;
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        for (SingleCriteriaItem* row : composite->EnumerateItems ()) {
            if (row->GetReferredAttributeGuid () != attribute)
                continue;
            found = true;
            if (group.IsItemEnabled (attribute))
                continue;
            group.EnableAttributeGuid (attribute);
            composite->SetStatus (EnabledOnUI);
            if (!suspension.has_value ()) {
                suspension.emplace (*this);
                // Runs from the bottom up, so that the lowest line would win if a value stood on
                // two lines, as it does in SearchItem.
                for (short line = listBox->GetItemCount (); line >= 1; --line)
                    lines[listBox->GetItemValue (line)] = line;
            }
            const auto line = lines.find (reinterpret_cast<Tavi::UInt64> (static_cast<const CriteriaListItem*> (row)));
            if (line != lines.end ())
                QuickRefreshLine (line->second, *row);
        }
    }
    if (found)
        return;
    // The registry's row is only a pattern. The list deletes its rows, so it must be given a copy.
    // An attribute the registry does not know adds nothing.
    if (const SingleCriteriaItem* prototype = MirelEF::AttributeUIRegistry::GetInstance ().SearchUI (attribute))
        AddNewCriterion (prototype->Clone ());
}

void CriteriaList::DeactivateCriteriaItem (const Tavi::Guid& attribute)
{
    if (group.IsItemEnabled (attribute))
        group.DisableAttributeGuid (attribute);
    // Gathered before anything is removed, because removal changes the very arrays these loops run
    // over.
    Tavi::Array<SingleCriteriaItem*> referring;
    bool elemTypeRows = false;
    for (const CompositeCriteriaItem* composite : group.EnumerateItems ())
        for (SingleCriteriaItem* row : composite->EnumerateItems ())
            if (row->GetReferredAttributeGuid () == attribute) {
                referring.Push (row);
                elemTypeRows = elemTypeRows || IsElemTypeRow (*row);
            }
    if (referring.IsEmpty ())
        return;
    // Element type rows may have to stay, depending on the rows left before them.
    if (elemTypeRows) {
        // One at a time, so that RemoveListItem decides for each row with the rows before it
        // already gone.
        for (SingleCriteriaItem* row : referring)
            RemoveListItem (row);
        return;
    }
    RemoveRows (referring);
}

// Removes many rows with one rebuild of the list, instead of one search and redraw per row.
// Deletes the rows, and also the composites left empty.
void CriteriaList::RemoveRows (const Tavi::Array<SingleCriteriaItem*>& rows)
{
    DrawSuspension suspension (*this);
    const auto valueOf = [] (const SingleCriteriaItem* row) {
        return reinterpret_cast<Tavi::UInt64> (static_cast<const CriteriaListItem*> (row));
    };
    std::unordered_map<Tavi::UInt64, short> lines;
    // Every row starts with 0, meaning no line, and one walk over the box then fills in the lines
    // of those that are shown.
    for (const SingleCriteriaItem* row : rows)
        lines.emplace (valueOf (row), short (0));
    short count = listBox->GetItemCount ();
    for (short line = 1; line <= count; ++line) {
        const auto it = lines.find (listBox->GetItemValue (line));
        if (it != lines.end ())
            it->second = line;
    }

    // The selection moves as it does when the rows go one by one: it stays above the
    // removed line, else it takes the removed line's place.
    short selected = listBox->GetSelectedItem ();
    short removedAbove = 0;
    for (const SingleCriteriaItem* row : rows) {
        short removedLine = lines.find (valueOf (row))->second;
        if (removedLine > 0) {
            removedLine = short (removedLine - removedAbove);
            ++removedAbove;
            --count;
        }
        if (selected > 0 && selected < removedLine)
            continue;
        selected = count > 0 ? std::min<short> (std::max<short> (removedLine, 1), count) : short (0);
    }

    // The lines go first: a line's value points at its row.
    const Tavi::Int16 scrollPosition = listBox->GetScrollPosition ();
    TakeBackOnTabControls ();
    listBox->DeleteItem (DG::ListBox::AllItems);

    const std::unordered_set<const SingleCriteriaItem*> removing (rows.begin (), rows.end ());
    std::unordered_set<const CompositeCriteriaItem*> emptied;
    // Emptied composites are only noted here; taking them out of the group inside the loop would
    // change the list being walked.
    for (CompositeCriteriaItem* composite : group.EnumerateItems ())
        if (composite->DeleteItems (removing) && composite->GetItemsCount () == 0)
            emptied.insert (composite);
    // The group must let go of the composites before they are deleted, or it would hold pointers
    // to dead ones.
    group.DeleteItems (emptied);
    for (const CompositeCriteriaItem* composite : emptied)
        delete composite;
    // The composites have already given these rows up, so nobody else deletes them.
    for (SingleCriteriaItem* row : rows) {
        row->ClearOnTabItems ();
        delete row;
    }

    // The selection is worked out above and set below, so the refresh is told to leave all lines
    // unselected.
    FullRefreshList (true);
    listBox->SetScrollPosition (scrollPosition);
    ReFillAddPopup ();
    if (selected > 0) {
        listBox->SelectItem (selected);
        ProcessSelectionChange ();
    } else {
        listBox->DeselectItem (DG::ListBox::AllItems);
    }
    ListContentChanged ();
}

// NOTE: the lines go before the rows: a line's value points at its row.
void CriteriaList::ClearListItems ()
{
    DrawSuspension suspension (*this);
    TakeBackOnTabControls ();
    listBox->DeleteItem (DG::ListBox::AllItems);
    group.ClearCriteria ();
}

SingleCriteriaItem* CriteriaList::GetRowOfLine (short line) const
{
    if (line < 1 || line > listBox->GetItemCount ())
        return nullptr;
    // The value must be turned back into the pointer type it was made from; the cast to the row
    // type comes after that. The row has to be alive, as the cast looks into it.
    auto* item = reinterpret_cast<CriteriaListItem*> (listBox->GetItemValue (line));
    return dynamic_cast<SingleCriteriaItem*> (item);
}

SingleCriteriaItem* CriteriaList::GetSelectedRow () const
{
    return GetRowOfLine (listBox->GetSelectedItem ());
}

// Returns the line of a row counted from 1, or 0 when no line shows it.
short CriteriaList::SearchItem (const SingleCriteriaItem& row) const
{
    // Converted to the base pointer first, as the line values hold the address of that base, which
    // need not equal the address of the whole row.
    const auto value = reinterpret_cast<Tavi::UInt64> (static_cast<const CriteriaListItem*> (&row));
    const short count = listBox->GetItemCount ();
    for (short line = 1; line <= count; ++line)
        if (listBox->GetItemValue (line) == value)
            return line;
    return 0;
}

bool CriteriaList::IsCriteriaItemGuidInList (const Tavi::Guid& attribute) const
{
    for (const CompositeCriteriaItem* composite : group.EnumerateItems ())
        for (const SingleCriteriaItem* row : composite->EnumerateItems ())
            if (row->GetReferredAttributeGuid () == attribute)
                return true;
    return false;
}

Tavi::USize CriteriaList::GetGroupCriteriaCount () const
{
    return group.GetItemsCount ();
}

Tavi::Owner<MirelEF::CriterionExpression> CriteriaList::CreateCriterionExpression () const
{
    Tavi::Owner<MirelEF::CompositeCriterion> root (group.CreateCriterion ());
    // The group gives no criterion, so there is no expression either; callers must be ready for
    // null.
    if (root == nullptr)
        return nullptr;
    auto expression = Tavi::NewOwner<MirelEF::CriterionExpression> ();
    expression->SetCriterion (std::move (root));
    return expression;
}

// ---- refresh ------------------------------------------------------------------------------

void CriteriaList::TakeBackOnTabControls ()
{
    // The controls are taken off every column before they are hidden, so none stays tied to a line
    // that is about to go.
    for (short column = NameColumn; column <= InformationColumn; ++column)
        listBox->RemoveOnTabItem (column);
    onTabItems->HideAll ();
}

void CriteriaList::FullRefreshList (bool keepSelectionCleared)
{
    // Position and selection are read while the old lines still stand. GetSelectedRow looks into
    // the row behind the line, so a row must not be deleted while its line is still in the box.
    const Tavi::Int16 scrollPosition = listBox->GetScrollPosition ();
    const SingleCriteriaItem* selectedRow = GetSelectedRow ();
    {
        DrawSuspension suspension (*this);
        TakeBackOnTabControls ();
        listBox->DeleteItem (DG::ListBox::AllItems);
        // Done while no line points at a row and before the rows are walked, so the loop draws
        // whatever this leaves.
        RefreshPropertyCriteriaListItems ();
        bool full = false;
        for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
            for (SingleCriteriaItem* row : composite->EnumerateItems ()) {
                // NOTE: lines are numbered with 16 bits; rows beyond the last line are kept
                // in the expression but cannot be shown.
                if (listBox->GetItemCount () == MaxLines) {
                    // Reported once per refresh, not once for each row that finds no line.
                    if (!full)
                        DBBREAK_STR ("The criteria list has more rows than a list box can show.");
                    full = true;
                    row->ClearOnTabItems ();
                    continue;
                }
                listBox->AppendItem ();
                const short line = listBox->GetItemCount ();
                row->DrawListItem (*listBox, line);
                listBox->SetItemColor (line, row->IsEnabledOnUI () ? enabledRowColor : disabledRowColor);
                // Compares addresses only. If the formerly selected row is gone, none matches and
                // the list stays without a selection.
                if (!keepSelectionCleared && row == selectedRow) {
                    listBox->SelectItem (line);
                    row->SetOnTabItems (*listBox, *onTabItems);
                } else {
                    row->ClearOnTabItems ();
                }
            }
        }
        // Set once the lines are back; an empty box would have nothing to scroll.
        listBox->SetScrollPosition (scrollPosition);
    }
}

// Redraws colour and contents of one line in place. Lines, selection and controls stay as they
// are, which is why it fits only when no row was added or removed.
void CriteriaList::QuickRefreshLine (short line, const SingleCriteriaItem& row)
{
    DrawSuspension suspension (*this);
    listBox->SetItemColor (line, row.IsEnabledOnUI () ? enabledRowColor : disabledRowColor);
    row.DrawListItem (*listBox, line);
}

void CriteriaList::QuickRefreshItem (const SingleCriteriaItem& row)
{
    const short line = SearchItem (row);
    if (line > 0)
        QuickRefreshLine (line, row);
}

void CriteriaList::QuickRefreshAllItems ()
{
    {
        DrawSuspension suspension (*this);
        for (short line = listBox->GetItemCount (); line >= 1; --line)
            if (const SingleCriteriaItem* row = GetRowOfLine (line))
                QuickRefreshLine (line, *row);
    }
    // Lets the next QuickRefreshFromEventLoop ask again.
    quickRefreshPending = false;
}

void CriteriaList::QuickRefreshFromEventLoop ()
{
    // While one request is pending, further ones are dropped, so many changes in a row lead to one
    // request. A request made while the switch is off is not caught up later.
    if (!quickRefreshFromEventLoopEnabled || quickRefreshPending)
        return;
    quickRefreshPending = true;
    environment.RequestQuickRefreshFromEventLoop (*this);
}

void CriteriaList::EnableQuickRefreshFromEventLoop () { quickRefreshFromEventLoopEnabled = true; }
void CriteriaList::DisableQuickRefreshFromEventLoop () { quickRefreshFromEventLoopEnabled = false; }
bool CriteriaList::IsQuickRefreshFromEventLoopEnabled () { return quickRefreshFromEventLoopEnabled; }

void CriteriaList::ForceRedraw ()
{
    listBox->Redraw ();
}

void CriteriaList::RedrawLine (short line)
{
    if (const SingleCriteriaItem* row = GetRowOfLine (line))
        QuickRefreshLine (line, *row);
}

void CriteriaList::ElemTypeCompositeChanged ()
{
    // The group goes first, because IsItemEnabled below depends on the element types it finds
    // selected.
    group.ElemTypeCompositeChanged ();
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        SingleCriteriaItem* first = composite->GetFirstItem ();
        if (first == nullptr || first->IsPropertyCriteriaItem ())
            continue;
        const Tavi::Guid& attribute = first->GetReferredAttributeGuid ();
        // Composites of element types and IFC properties keep their status, as do the property
        // composites skipped above.
        if (attribute == MirelEF::ElemTypeGuid || attribute == MirelEF::IFCPropertyGuid)
            continue;
        // A composite whose attribute no longer applies is greyed and left out when stored, but
        // not deleted. It becomes editable again when the element types change back.
        composite->SetStatus (group.IsItemEnabled (attribute) ? EnabledOnUI : DisabledOnUIDropWhenStoring);
    }
    FullRefreshList (false);
    ReFillAddPopup ();
}

void CriteriaList::ReFillAddPopup ()
{
    observers.NotifyAll ([this] (CriteriaListObserver& observer) { observer.ActGroupChanged (group); });
}

Tavi::Array<CriteriaPopUpControlDataGroup> CriteriaList::GetFilteredCritiriaItems () const
{
    return group.GetSelectablePopUpDataItems ();
}

Tavi::Array<Tavi::Guid> CriteriaList::GetSelectedToolClassIds () const
{
    return group.GetSelectedToolClassIDs ();
}

bool CriteriaList::IsIFCPropertyAvailableForToolSet () const
{
    // One suitable type among the selected ones is enough; without a selected type the answer is
    // false.
    for (const MirelElem::ElemType& type : group.GetSelectedToolsSet ())
        if (group.IsIFCPropertyAvailableForToolSet (type))
            return true;
    return false;
}

void CriteriaList::ListContentChanged ()
{
    // Raised before the observers are called, so the count is already the new one when they run.
    ++contentChangeCount;
    observers.NotifyAll ([] (CriteriaListObserver& observer) { observer.ListContentChanged (); });
}

// ---- removal and the remove button ----------------------------------------------------------

void CriteriaList::RemoveListItem (CriteriaListItem* item)
{
    DrawSuspension suspension (*this);
    SingleCriteriaItem* row = nullptr;
    short removedLine = 0;
    const short selectedLine = listBox->GetSelectedItem ();
    // A null item stands for the selected row.
    if (item != nullptr) {
        row = dynamic_cast<SingleCriteriaItem*> (item);
        if (row == nullptr)
            return;
        removedLine = SearchItem (*row);
    } else {
        row = GetSelectedRow ();
        if (row == nullptr)
            return;
        removedLine = selectedLine;
    }
    CompositeCriteriaItem* composite = row->GetCompositeItem ();
    if (composite == nullptr)
        return;
    const bool elemTypeRow = IsElemTypeRow (*row);
    // A row that stays keeps its controls.
    if (composite->GetItemsCount () == 1 && elemTypeRow &&
        (removedLine == 1 || GetCriteriaEnvironmentType () != MirelEF::GenerationRulesEnvironment))
        return;
    if (item == nullptr)
        TakeBackOnTabControls ();

    if (composite->GetItemsCount () > 1) {
        // Both questions need the row still in its place, so they come before DeleteItem.
        const bool wasFirst = composite->GetFirstItem () == row;
        SingleCriteriaItem* previous = composite->GetPreviousItem (row);
        composite->DeleteItem (row);
        row->ClearOnTabItems ();
        if (removedLine > 0)
            listBox->DeleteItem (removedLine);
        // The new first row now shows the name; the previous row may have lost its and/or.
        if (wasFirst)
            RedrawLine (removedLine);
        else if (previous != nullptr && removedLine > 1)
            RedrawLine (short (removedLine - 1));
        // The composite gave the row up in DeleteItem, so it is deleted here, after its line has
        // gone.
        delete row;
    } else {
        row->ClearOnTabItems ();
        // The destructor of the composite deletes its only row along with it, so the row needs no
        // delete of its own.
        group.DeleteItem (composite);
        delete composite;
        if (removedLine > 0)
            listBox->DeleteItem (removedLine);
    }
    ReFillAddPopup ();

    short lineToSelect = 0;
    const short count = listBox->GetItemCount ();
    if (selectedLine > 0 && selectedLine < removedLine)
        lineToSelect = selectedLine;
    else if (count > 0)
        lineToSelect = std::min<short> (std::max<short> (removedLine, 1), count);
    if (lineToSelect > 0) {
        listBox->SelectItem (lineToSelect);
        ProcessSelectionChange ();
    } else {
        listBox->DeselectItem (DG::ListBox::AllItems);
    }

    // Comes after the row and its line are gone, since it rebuilds every line and recomputes which
    // composites stay enabled.
    if (elemTypeRow)
        ElemTypeCompositeChanged ();
    ListContentChanged ();
}

// Returns false when the button is to stay as it is, and leaves `status` untouched then. That
// happens for an element type row that is not alone in its composite, when the call does not come
// from a selection change.
bool CriteriaList::ComputeRemoveButtonStatus (const SingleCriteriaItem& row, bool fromSelectionChange, bool& status) const
{
    if (IsElemTypeRow (row)) {
        const CompositeCriteriaItem* composite = row.GetCompositeItem ();
        if (composite != nullptr && composite->GetItemsCount () == 1) {
            status = !(SearchItem (row) == 1 || group.GetItemsCount () > 1);
            return true;
        }
        if (fromSelectionChange) {
            status = true;
            return true;
        }
        return false;    // left as it is
    }
    if (const auto* groupRow = dynamic_cast<const ElemTypeGroupCriteriaListItem*> (&row)) {
        const auto* info = groupRow->GetInfo ();
        // Removal is allowed unless the row's info forbids it for this environment; a row without
        // info can be removed.
        status = info == nullptr || !info->IsRemoveDisabledIn (GetCriteriaEnvironmentType ());
        return true;
    }
    status = true;
    return true;
}

void CriteriaList::SetRemoveButtonStatus ()
{
    const SingleCriteriaItem* row = GetSelectedRow ();
    // Without a selected row the button keeps its state.
    if (row == nullptr)
        return;
    bool status = false;
    if (ComputeRemoveButtonStatus (*row, false, status))
        SetRemoveButtonStatus (status);
}

void CriteriaList::SetRemoveButtonStatus (bool enable)
{
    observers.NotifyAll ([enable] (CriteriaListObserver& observer) { observer.RemoveButtonStatusChanged (enable); });
}

void CriteriaList::ProcessSelectionChange ()
{
    SingleCriteriaItem* selected = GetSelectedRow ();
    if (selected != nullptr) {
        bool status = false;
        if (ComputeRemoveButtonStatus (*selected, true, status))
            SetRemoveButtonStatus (status);
    }
    // The controls exist once for the whole list, so they must come off the old line before the
    // selected row places them on its own.
    TakeBackOnTabControls ();
    // Every other row drops its pointers to the controls, so only the selected row works with
    // them.
    for (short line = listBox->GetItemCount (); line >= 1; --line) {
        SingleCriteriaItem* row = GetRowOfLine (line);
        if (row == nullptr)
            continue;
        if (row == selected)
            row->SetOnTabItems (*listBox, *onTabItems);
        else
            row->ClearOnTabItems ();
    }
}

// ---- process-wide state ---------------------------------------------------------------------

void CriteriaList::RegisterExternalObserverFactory (IExternalObserverFactory& factory)
{
    // Keeps the address and does not own the factory, which must therefore unregister before it is
    // destroyed. Lists that already exist get no observer from it, as only the constructor asks
    // the factories.
    ExternalObserverFactories ().Add (&factory);
}

void CriteriaList::UnregisterExternalObserverFactory (IExternalObserverFactory& factory)
{
    ExternalObserverFactories ().Delete (&factory);
}

// One state for the whole process, shared by all lists.
void CriteriaList::SetPickUpState (bool checked) { pickUpState = checked; }
bool CriteriaList::IsPickUpChecked () { return pickUpState; }

}  // namespace CriteriaSetEditor
