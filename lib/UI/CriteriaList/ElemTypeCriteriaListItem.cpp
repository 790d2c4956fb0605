/*
 * Lets the user choose an element type, with a sub-element for free shapes, and converts that
 * choice to and from engine criteria. The filler holds the chosen tool, subElemInfos the
 * sub-elements on offer for it, and selectedSubElem the GUID of the chosen one.
 * InitializeOnTabItems places the pop-ups, the change and tracking handlers write the user's
 * choice into this state, and CreateCriterion builds a criterion from it, while the Setup
 * overloads fill it from an element part or an existing criterion. The tool and the sub-element
 * list have to change together, since a sub-element missing from the list is left out of the
 * criterion.
 */
#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"

#include "AttributeUIRegistry.hpp"
#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/ElemClasses.hpp"
#include "model/ElemPartRef.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

namespace {

// States in which the row starts from the first tool the state offers.
bool StartsFromFirstTool (MirelEF::CriteriaEnvironmentState state)
{
    // In a state not listed here the constructor leaves the filler with the tool it starts with.
    switch (state) {
        case 3: case 4: case 5: case 8: case 9: case 14: return true;
        default:                                          return false;
    }
}

// Environment types without the sub-element pop-up.
bool OffersSubElemPopup (MirelEF::CriteriaEnvironmentType type)
{
    // The listed types are the exceptions, so a type added later offers the pop-up unless it is
    // named here.
    switch (type) {
        case 2: case 4: case 5: case 6: case 8: return false;
        default:                                return true;
    }
}

// The engine's element type operators: 1 is, 2 is not.
Tavi::Optional<Tavi::Int32> EngineOperator (MirelEF::CriteriaOperatorEnum op)
{
    // An operator other than these two gives no value, and CreateCriterion then leaves the new
    // criterion with its initial operator.
    switch (op) {
        case MirelEF::Equal:    return 1;
        case MirelEF::NotEqual: return 2;
        default:                return {};
    }
}

}  // namespace

// No state is known here, so no tool is preset and the sub-element list stays empty until a tool
// is set or picked.
ElemTypeCriteriaListItem::ElemTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment)
    : SingleCriteriaItem (GetElemTypeCriteriaListItemName (), GetDefaultOperatorTextGetter ()),
      filler (environment),
      environment (&environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

ElemTypeCriteriaListItem::ElemTypeCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, MirelEF::CriteriaEnvironmentState state,
                                                    const Tavi::Guid& subElemEditMode)
    : SingleCriteriaItem (GetElemTypeCriteriaListItemName (), GetDefaultOperatorTextGetter ()),
      filler (environment),
      environment (&environment)
{
    SetReferredAttributeGuid (MirelEF::ElemTypeGuid);
    if (StartsFromFirstTool (state)) {
        Tavi::Array<MirelElem::Tool> tools;
        // The list may come back empty; the filler then keeps its initial tool.
        environment.GetToolsOfState (tools, state, subElemEditMode);
        if (!tools.IsEmpty ())
            filler.SetCurrentlySelectedTool (OrvanToolType::CreateCritToolTypeByTool (tools.GetFirst (), environment.GetToolRegistry ()));
    }
    // Follows the choice of the tool, so that the tracked tool matches it before the sub-elements
    // are listed below.
    filler.TrackSelectedTool ();
    AddOperator (MirelEF::Equal);
    if (state != MirelEF::CriteriaEnvironmentState13)
        AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
    filler.FillSubElems (subElemInfos);
}

// The filler is built from the source's environment pointer, not from this object's own member, so
// it does not depend on the order in which members are initialized. The environment itself is
// shared by pointer and has to outlive the source and the copy.
ElemTypeCriteriaListItem::ElemTypeCriteriaListItem (const ElemTypeCriteriaListItem& source)
    : SingleCriteriaItem (source),
      filler (*source.environment),
      subElemInfos (source.subElemInfos),
      selectedSubElem (source.selectedSubElem),
      environment (source.environment)
{
    // A copy chooses the same tool (the filler is the copy's own).
    filler.SetCurrentlySelectedTool (source.filler.GetCurrentlySelectedTool ());
    filler.SetTrackedTool (source.filler.GetTrackedTool ());
}

ElemTypeCriteriaListItem::~ElemTypeCriteriaListItem () = default;

Tavi::UniString ElemTypeCriteriaListItem::GetElemTypeCriteriaListItemName ()
{
    return MirelElemFilterUI::GetResourceString (2301, 154);
}

void ElemTypeCriteriaListItem::SetCurrentlySelectedTool (const MirelElem::ToolType& tool)
{
    // The sub-element list is refilled last because it depends on the tool held by the filler. The
    // selected sub-element is left alone, so callers set or clear it themselves.
    filler.SetTrackedTool (tool);
    filler.SetCurrentlySelectedTool (tool);
    filler.FillSubElems (subElemInfos);
}

bool ElemTypeCriteriaListItem::HasFreeShapeTool () const
{
    // The variation part has to be 0 as well; a free shape type with another variation does not
    // count.
    const MirelElem::ElemType& type = GetCurrentlySelectedTool ().GetElemType ();
    return type == MirelElem::ElemType (MirelElem::FreeShape::GetClassInfo ().GetClassGuid (), 0);
}

void ElemTypeCriteriaListItem::FillSubElemPopup (DG::PopupControl& popup) const
{
    popup.DeleteAllItems ();
    for (Tavi::USize i = 0; i < subElemInfos.size (); ++i) {
        const SubElemInfo& info = subElemInfos[i];
        // The first entry is an ordinary item even when its GUID is null, so a null selection
        // picks it; later null GUIDs become separators. GUIDs null, A, null, B give item, item,
        // separator, item, and the items carry the indexes 0, 1 and 3.
        if (i != 0 && info.guid.IsNull ()) {
            popup.AppendSeparator ();
            continue;
        }
        const Tavi::Int16 position = popup.AppendItem (info.name, info.icon, Tavi::Int64 (i));
        if (info.guid == selectedSubElem)
            popup.SelectItem (position);
    }
}

void ElemTypeCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    // A disabled row gets what the base class sets up, without the tool and sub-element pop-ups.
    if (!IsEnabledOnUI ()) {
        SingleCriteriaItem::InitializeOnTabItems (listBox);
        return;
    }
    OnTabItems* items = GetOnTabItems ();
    ICriteriaList* list = GetICriteriaList ();
    if (items == nullptr || list == nullptr)
        return;
    const MirelEF::CriteriaEnvironmentState state = list->GetCriteriaEnvironmentState ();
    const Tavi::Guid mode = list->GetSubElemEditMode ();
    Tavi::Array<MirelElem::Tool> tools;
    // When the state offers no tools, the method ends before placing a control, and the base class
    // set-up is skipped too.
    environment->GetToolsOfState (tools, state, mode);
    if (tools.IsEmpty ())
        return;

    const Tavi::Int16 itemHeight = GetListItemHeight (listBox);
    filler.InitializeToolPopup (*items->popupMenu, itemHeight, list->GetCriteriaEnvironmentType (), state, mode);
    listBox.SetOnTabItem (ElemTypePopupColumn, *items->popupMenu);
    items->popupMenu->Show ();

    if (HasFreeShapeTool () && OffersSubElemPopup (list->GetCriteriaEnvironmentType ())) {
        DG::PopupControl& popup = *items->popupControl;
        // The square button is 4 smaller than the row's height: a height of 20 gives 16 by 16.
        popup.SetSize (itemHeight - 4, itemHeight - 4);
        popup.SetButtonType (3);
        popup.SetPopupItemHeight (20);
        {
            // The inner block releases the lock before the pop-up is placed and shown, so the
            // registry is held just while the entries are filled in.
            MirelElem::ToolRegistryLock lock (environment->GetToolRegistry ());
            FillSubElemPopup (popup);
        }
        listBox.SetOnTabItem (ValueColumn2, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void ElemTypeCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr)
        return;
    ICriteriaList* list = GetICriteriaList ();
    // In this environment a click on the row being edited also enables the remove button,
    // whichever column was hit.
    if (list != nullptr && list->GetCriteriaEnvironmentType () == MirelEF::GenerationRulesEnvironment)
        list->SetRemoveButtonStatus (true);
    // A click on the type column opens the tool pop-up at once and does not reach the base class.
    if (ev.GetTabFieldIndex () == ElemTypePopupColumn) {
        items->popupMenu->Show ();
        items->popupMenu->ShowAndTrack ();
        return;
    }
    SingleCriteriaItem::ItemClicked (ev);
}

void ElemTypeCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    // Tracking begins from the tool now selected, not from one left over from an earlier pass
    // through the pop-up.
    filler.TrackSelectedTool ();
}

void ElemTypeCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr || ev.GetSource () != items->popupControl.get ())
        return;
    // This index counts from 0 and is used on subElemInfos directly. A negative or too large index
    // leaves the selection as it was.
    const int index = filler.TrackZoneShapeToolExtraPopup (*items->popupControl);
    if (index >= 0 && Tavi::USize (index) < subElemInfos.size ())
        selectedSubElem = subElemInfos[Tavi::USize (index)].guid;
}

void ElemTypeCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    ICriteriaList* list = GetICriteriaList ();
    if (items == nullptr || list == nullptr)
        return;
    if (ev.GetSource () == items->popupMenu.get ()) {
        // The filler takes over the picked tool and is handed subElemInfos, so that the
        // sub-elements can follow the tool.
        const auto changed = filler.HandleToolPopupClickEvent (*items->popupMenu, true, list->GetCriteriaEnvironmentType (),
                                                               list->GetCriteriaEnvironmentState (), list->GetSubElemEditMode (),
                                                               subElemInfos);
        if (changed == ElementTypePopUpFiller::ElemTypeChanged) {
            // The old GUID belongs to the previous tool's sub-elements, so it is cleared before
            // the list is told. The list may react with a refresh, which is why this call comes
            // last.
            selectedSubElem = Tavi::NullGuid;
            list->ElemTypeCompositeChanged ();
        }
    } else if (ev.GetSource () == items->popupControl.get () && HasFreeShapeTool ()) {
        // Pop-up positions count from 1 and the array from 0: entry 3 is subElemInfos[2], and 0
        // means that nothing is selected. Separators must hold a position of their own for later
        // entries to match.
        const Tavi::Int32 entry = items->popupControl->GetSelectedItem ();
        if (entry >= 1 && Tavi::USize (entry) <= subElemInfos.size ())
            selectedSubElem = subElemInfos[Tavi::USize (entry - 1)].guid;
    }
}

void ElemTypeCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () == ValueColumn1)
        filler.UpdatePreviewTab (ev, IsEnabledOnUI (), selectedSubElem, subElemInfos);
}

Tavi::Optional<Tavi::UniString> ElemTypeCriteriaListItem::GetPreviewColumn1Text () const
{
    // The filler receives the sub-element along with its list, so the first column's text can
    // cover both and the second column has none.
    return filler.GetPreviewText (selectedSubElem, subElemInfos);
}

Tavi::Optional<Tavi::UniString> ElemTypeCriteriaListItem::GetPreviewColumn2Text () const
{
    return {};
}

bool ElemTypeCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    // Without a registered GUID attribute for the row the method fails and the row stays as it
    // was.
    const auto* attribute = MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::GuidAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    // A part without a sub-group is accepted: the row becomes "is" with no sub-element, and the
    // chosen tool is kept.
    if (elemPart.GetSubGroupId () == EDB::NoSubGroupId) {
        SelectOperator (MirelEF::Equal, false);
        selectedSubElem = Tavi::NullGuid;
        return true;
    }
    MirelEF::GuidCondition condition;
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken) {
        selectedSubElem = condition.GetValue ();
        SelectOperator (MirelEF::Equal, false);
        // A sub-group that is not registered leaves the tool unchanged, yet the set-up still
        // counts as successful.
        if (const auto* subGroup = MirelEF::AttributeUIRegistry::GetInstance ().FindSubGroup (selectedSubElem)) {
            const MirelElem::IToolRegistry& registry = environment->GetToolRegistry ();
            SetCurrentlySelectedTool (OrvanToolType (MirelEF::CreateCritToolTypeByElemType (registry, subGroup->elemType), registry));
        }
    }
    return taken;
}

// Takes over tool, operator and sub-element from the criterion kinds this row can build. A
// criterion of another kind leaves the row unchanged.
void ElemTypeCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto selectFromEngineOperator = [this] (Tavi::Int32 op) {
        // Reverses EngineOperator: 1 becomes enum value 0 and 2 becomes 1, which needs Equal and
        // NotEqual to keep those values. Other numbers leave the operator alone.
        if (op == 1 || op == 2)
            SelectOperator (MirelEF::CriteriaOperatorEnum (op - 1), false);
    };
    if (const auto* elemType = dynamic_cast<const MirelEF::ElemTypeCriterion*> (&criterion)) {
        selectedSubElem = Tavi::NullGuid;
        SetCurrentlySelectedTool (OrvanToolType (elemType->GetTool (), environment->GetToolRegistry ()));
        selectFromEngineOperator (elemType->GetOperator ());
    } else if (const auto* drawing = dynamic_cast<const MirelEF::DrawingElementCriterion*> (&criterion)) {
        selectedSubElem = Tavi::NullGuid;
        SetCurrentlySelectedTool (OrvanToolType (MirelElem::DrawingElemTypes));
        selectFromEngineOperator (drawing->GetOperator ());
    } else if (const auto* model = dynamic_cast<const MirelEF::ModelElementCriterion*> (&criterion)) {
        selectedSubElem = Tavi::NullGuid;
        SetCurrentlySelectedTool (OrvanToolType (MirelElem::ModelElemTypes));
        selectFromEngineOperator (model->GetOperator ());
    } else if (const auto* subElem = dynamic_cast<const MirelEF::SubElemTypeCriterion*> (&criterion)) {
        if (const MirelEF::GuidCondition* condition = subElem->GetCondition ()) {
            selectedSubElem = condition->GetValue ();
            // A GUID condition counts its operators from 0, so the value is cast without the shift
            // used for the other criteria.
            const Tavi::Int32 op = condition->GetOperationType ();
            if (op == 0 || op == 1)
                SelectOperator (MirelEF::CriteriaOperatorEnum (op), false);
        }
    }
}

ElemTypeCriteriaListItem* ElemTypeCriteriaListItem::Clone () const
{
    // The caller owns the copy.
    return new ElemTypeCriteriaListItem (*this);
}

// Returns a new criterion owned by the caller, or null when the choice is a composite kind without
// a matching criterion.
MirelEF::ICriterion* ElemTypeCriteriaListItem::CreateCriterion () const
{
    const MirelElem::ToolType& tool = GetCurrentlySelectedTool ();
    const Tavi::Optional<Tavi::Int32> op = EngineOperator (GetSelectedOperator ());
    // The generic parameter keeps the concrete criterion type, and handing the pointer back lets
    // each case create, adjust and return in one expression.
    const auto withOperator = [&op] (auto* criterion) {
        if (op.has_value ())
            criterion->SetOperator (*op);
        return criterion;
    };

    // An invalid element type means the tool stands for a whole group of types, so the composite
    // kind decides which criterion is built.
    if (!tool.GetElemType ().IsValid ()) {
        switch (tool.GetCompositeKind ()) {
            case MirelElem::AllElemTypes:     return withOperator (new MirelEF::ElemTypeCriterion (MirelEF::CritToolType ()));
            case MirelElem::DrawingElemTypes: return withOperator (new MirelEF::DrawingElementCriterion ());
            case MirelElem::ModelElemTypes:   return withOperator (new MirelEF::ModelElementCriterion ());
            default:                          return nullptr;
        }
    }
    const MirelEF::CritToolType critTool = OrvanToolType (tool).ToCritToolType ();
    // The sub-element is used only if the current list still contains it; otherwise the loop finds
    // nothing and a plain element type criterion is built below.
    if (!selectedSubElem.IsNull ()) {
        for (const SubElemInfo& info : subElemInfos) {
            if (info.guid != selectedSubElem)
                continue;
            // Here 1 is "is not" and 0 is "is", the same numbering that Setup reads back from the
            // condition.
            const MirelEF::GuidCondition condition (selectedSubElem, GetSelectedOperator () == MirelEF::NotEqual ? 1 : 0);
            return new MirelEF::SubElemTypeCriterion (condition, GetReferredAttributeGuid (), critTool);
        }
    }
    return withOperator (new MirelEF::ElemTypeCriterion (critTool));
}

}  // namespace CriteriaSetEditor
