#include "UI/CriteriaList/SingleCriteriaItem.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ItemEvents.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/StandardDialogs.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

namespace {

constexpr Tavi::Int32 LogicalOperatorTextList = 2319;
constexpr Tavi::Int32 InfoIconId = 24007;
constexpr Tavi::Int32 FirstOperatorAfterSeparator = 16;
constexpr Tavi::Int32 LastOperatorAfterSeparator = 21;

bool StandsAfterSeparator (MirelEF::CriteriaOperatorEnum op)
{
    return op >= FirstOperatorAfterSeparator && op <= LastOperatorAfterSeparator;
}

// Position of the first operator shown after the separator; the count when there is none.
Tavi::USize SeparatorPosition (const Tavi::Array<MirelEF::CriteriaOperatorEnum>& operators)
{
    for (Tavi::USize i = 0; i < operators.size (); ++i)
        if (StandsAfterSeparator (operators[i]))
            return i;
    return operators.size ();
}

DG::Icon LibraryIcon (Tavi::Int32 id)
{
    return DG::Icon (DG::ResModule (MirelElemFilterUI::GetLibResModule ()), id);
}

}  // namespace

SingleCriteriaItem::SingleCriteriaItem (const Tavi::UniString& name, const Tavi::Owner<OperatorTextGetter>& getter)
    : CriteriaListItem (name),
      operatorTextGetter (getter != nullptr ? getter->Clone () : new DefaultOperatorTextGetter ())
{
}

SingleCriteriaItem::SingleCriteriaItem (const SingleCriteriaItem& source)
    : CriteriaListItem (source),
      composite (source.composite),
      logicalOperator (source.logicalOperator),
      operators (source.operators),
      selectedOperator (source.selectedOperator),
      operatorTextGetter (source.operatorTextGetter->Clone ()),
      referredAttributeGuid (source.referredAttributeGuid)
{
    // A copy is not being edited: it has no controls of its own.
    ClearOnTabItems ();
}

SingleCriteriaItem& SingleCriteriaItem::operator= (const SingleCriteriaItem& source)
{
    if (this == &source)
        return *this;
    CriteriaListItem::operator= (source);
    ClearOnTabItems ();
    composite = source.composite;
    logicalOperator = source.logicalOperator;
    operators = source.operators;
    selectedOperator = source.selectedOperator;
    operatorTextGetter.reset (source.operatorTextGetter->Clone ());
    referredAttributeGuid = source.referredAttributeGuid;
    return *this;
}

SingleCriteriaItem::~SingleCriteriaItem () = default;

SingleCriteriaItem::InfoIconDetails SingleCriteriaItem::GetInfoIconDetails () const
{
    return InfoIconDetails::NoInfoIcon ();
}

ICriteriaList* SingleCriteriaItem::GetICriteriaList () const
{
    return composite != nullptr ? &composite->GetCriteriaList () : nullptr;
}

bool SingleCriteriaItem::RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum)
{
    return false;
}

void SingleCriteriaItem::SetReferredAttributeGuid (const Tavi::Guid& guid)
{
    referredAttributeGuid = guid;
}

const Tavi::Guid& SingleCriteriaItem::GetReferredAttributeGuid () const
{
    return referredAttributeGuid;
}

bool SingleCriteriaItem::IsPropertyCriteriaItem ()
{
    return false;
}

bool SingleCriteriaItem::Setup (const EDB::ElemPartRef&, const MirelEF::IEvaluationSettings&)
{
    return false;
}

void SingleCriteriaItem::Setup (const MirelEF::IAttributedCriterion&) {}

SingleCriteriaItem* SingleCriteriaItem::Clone () const
{
    return nullptr;
}

void SingleCriteriaItem::AddOperator (MirelEF::CriteriaOperatorEnum op)
{
    if (!operators.Contains (op))
        operators.Push (op);
}

void SingleCriteriaItem::RemoveOperator (MirelEF::CriteriaOperatorEnum op)
{
    operators.DeleteAll (op);
}

void SingleCriteriaItem::ClearOperators ()
{
    operators.Clear ();
}

void SingleCriteriaItem::SelectOperator (MirelEF::CriteriaOperatorEnum op, bool forceRefresh)
{
    const MirelEF::CriteriaOperatorEnum previous = selectedOperator;
    selectedOperator = op;
    DG::SingleSelListBox* listBox = GetListBox ();
    if (listBox != nullptr && (RefreshOnOperatorChange (previous) || forceRefresh))
        InitializeOnTabItems (*listBox);
}

Tavi::UniString SingleCriteriaItem::GetSelectedOperatorText () const
{
    return operatorTextGetter->GetText (selectedOperator);
}

Tavi::UniString SingleCriteriaItem::GetLogicalOperatorText (LogicalOperator op)
{
    switch (op) {
        case Or:  return MirelElemFilterUI::GetResourceString (LogicalOperatorTextList, 2);
        case And: return MirelElemFilterUI::GetResourceString (LogicalOperatorTextList, 1);
    }
    return {};
}

Tavi::UniString SingleCriteriaItem::GetDisplayedLogicalOperatorText () const
{
    return NeedsAndOrPopup () ? GetLogicalOperatorText (logicalOperator) : Tavi::UniString ();
}

void SingleCriteriaItem::SetOperatorTextGetter (const Tavi::Owner<OperatorTextGetter>& getter)
{
    if (getter != nullptr)
        operatorTextGetter.reset (getter->Clone ());
}

GroupCriteriaListItem* SingleCriteriaItem::GetGroup () const
{
    return composite != nullptr ? &composite->GetGroup () : nullptr;
}

bool SingleCriteriaItem::IsEnabledOnUI () const
{
    return composite != nullptr && composite->IsEnabledOnUI ();
}

bool SingleCriteriaItem::IsFirstInComposite () const
{
    return composite != nullptr && composite->GetFirstItem () == this;
}

bool SingleCriteriaItem::IsLastInComposite () const
{
    return composite != nullptr && composite->GetLastItem () == this;
}

bool SingleCriteriaItem::NeedsAndOrPopup () const
{
    return composite != nullptr && !IsLastInComposite ();
}

void SingleCriteriaItem::FullRefreshList ()
{
    if (ICriteriaList* list = GetICriteriaList ())
        list->FullRefreshList (false);
}

Tavi::UniString SingleCriteriaItem::GetColumnText (short column) const
{
    switch (column) {
        case NameColumn:            return IsFirstInComposite () ? GetName () : Tavi::UniString ();
        case OperatorColumn:        return GetSelectedOperatorText ();
        case ValueColumn1:          return GetPreviewColumn1Text ().value_or (Tavi::UniString ());
        case ValueColumn2:          return GetPreviewColumn2Text ().value_or (Tavi::UniString ());
        case LogicalOperatorColumn: return GetDisplayedLogicalOperatorText ();
        default:                    return {};
    }
}

void SingleCriteriaItem::DrawListItem (DG::SingleSelListBox& listBox, short index) const
{
    listBox.SetItemValue (index, reinterpret_cast<Tavi::UInt64> (static_cast<const CriteriaListItem*> (this)));
    for (short column = NameColumn; column <= InformationColumn; ++column)
        listBox.SetTabItemText (index, column, GetColumnText (column));
    listBox.SetTabItemIcon (index, InformationColumn, GetInfoIconDetails ().visible ? LibraryIcon (InfoIconId) : DG::Icon ());
}

void SingleCriteriaItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        if (GetGroup () == nullptr)
            return;
        if (IsLastInComposite ())
            logicalOperator = Or;
        RefreshOperatorPopup (listBox);
        RefreshAndOrPopup (listBox);
    }
    RefreshInformationButton (listBox);
}

void SingleCriteriaItem::RefreshOperatorPopup (DG::SingleSelListBox& listBox)
{
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr)
        return;
    DG::TextPopup& popup = *items->operatorPopup;
    popup.DeleteAllItems ();
    const Tavi::USize separatorAt = SeparatorPosition (operators);
    for (Tavi::USize i = 0; i < operators.size (); ++i) {
        if (i == separatorAt)
            popup.AppendSeparator ();
        popup.AppendItem (operatorTextGetter->GetText (operators[i]));
    }
    popup.SetHeight (GetListItemHeight (listBox) - 4);
    popup.SetWidth (listBox.GetTabFieldWidth (OperatorColumn) - 2);

    const Tavi::USize selectedAt = operators.FindFirst (selectedOperator);
    if (selectedAt != operators.MaxUSize)
        popup.SelectItem (Tavi::Int16 (selectedAt + 1 + (selectedAt >= separatorAt ? 1 : 0)));

    // NOTE: counted in operators, not entries: a single operator after the separator is
    // still shown as text only.
    if (IsEnabledOnUI () && operators.size () >= 2) {
        listBox.SetOnTabItem (OperatorColumn, popup);
        popup.Show ();
    } else if (listBox.GetOnTabItem (OperatorColumn) == &popup) {
        listBox.RemoveOnTabItem (OperatorColumn);
        popup.Hide ();
    }
}

void SingleCriteriaItem::RefreshAndOrPopup (DG::SingleSelListBox& listBox)
{
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr || GetICriteriaList () == nullptr)
        return;
    DG::TextPopup& popup = *items->andOrPopup;
    if (NeedsAndOrPopup ()) {
        popup.DeleteAllItems ();
        popup.AppendItem (MirelElemFilterUI::GetResourceString (LogicalOperatorTextList, 1));
        popup.AppendItem (MirelElemFilterUI::GetResourceString (LogicalOperatorTextList, 2));
        popup.SetHeight (GetListItemHeight (listBox) - 4);
        popup.SetWidth (listBox.GetTabFieldWidth (LogicalOperatorColumn) - 2);
        popup.SelectItem (logicalOperator == Or ? 2 : 1);
        listBox.SetOnTabItem (LogicalOperatorColumn, popup);
        popup.Show ();
    } else {
        listBox.RemoveOnTabItem (LogicalOperatorColumn);
        popup.Hide ();
    }
}

void SingleCriteriaItem::RefreshInformationButton (DG::SingleSelListBox& listBox)
{
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr)
        return;
    if (GetInfoIconDetails ().visible) {
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        items->infoButton->SetSize (size, size);
        listBox.SetOnTabItem (InformationColumn, *items->infoButton);
        items->infoButton->Show ();
    } else {
        listBox.RemoveOnTabItem (InformationColumn);
    }
}

void SingleCriteriaItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (ev.GetTabFieldIndex () == InformationColumn) {
        const InfoIconDetails details = GetInfoIconDetails ();
        if (details.visible && items != nullptr)
            DG::ShowInformationDialogWithHelpLink (details.helpTextId, details.helpIndex, DG::ResModule (MirelElemFilterUI::GetLibResModule ()),
                                        items->infoButton->GetPanelId (), items->infoButton->GetId ());
        return;
    }
    if (!IsEnabledOnUI () || items == nullptr)
        return;
    if (ev.GetTabFieldIndex () == OperatorColumn) {
        items->operatorPopup->Show ();
        items->operatorPopup->ShowAndTrack ();
    } else if (ev.GetTabFieldIndex () == LogicalOperatorColumn && NeedsAndOrPopup ()) {
        items->andOrPopup->Show ();
        items->andOrPopup->ShowAndTrack ();
    }
}

void SingleCriteriaItem::OperatorChanged (const DG::UserControlChangeEvent& ev, DG::SingleSelListBox*)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    const Tavi::Int32 entry = popup->GetValue ();
    const Tavi::USize separatorAt = SeparatorPosition (operators);
    Tavi::Int32 index = entry - 1;
    if (separatorAt < operators.size () && entry > Tavi::Int32 (separatorAt) + 1)
        --index;
    if (index < 0 || Tavi::USize (index) >= operators.size ())
        return;
    SelectOperator (operators[Tavi::USize (index)], false);
    if (dynamic_cast<ElemTypeCriteriaListItem*> (this) != nullptr) {
        if (ICriteriaList* list = GetICriteriaList ())
            list->ElemTypeCompositeChanged ();
    }
}

Tavi::UniString GetLengthValueText (double value)
{
    return DG::NumberToText (value, DG::LengthKind, DG::UnitPreferences::Current (), 6);
}

Tavi::Int32 GetPreviewTextStyle (const DG::ListBoxTabItemUpdateEvent& ev)
{
    const auto* listBox = ev.GetSource<DG::ListBox> ();
    if (listBox == nullptr)
        return 0;
    DG::FontStyle style = listBox->GetItemStyle (ev.GetListItem ());
    if (listBox->GetFont () != DG::Font::DefaultFont)
        style |= listBox->GetFont () & 12;
    return style;
}

}  // namespace CriteriaSetEditor
