#include "UI/CriteriaList/HotlinkedModuleCriteriaListItem.hpp"

#include <algorithm>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/LinkPopupPositions.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/RefConditions.hpp"
#include "project/FileNames.hpp"
#include "project/HotlinkTextContext.hpp"
#include "project/Project.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

namespace {

using HLModulType = HotlinkedModuleCriteriaListItem::HLModulType;

bool SameModule (const HLModulType& a, const HLModulType& b)
{
    if (a.hotlinkKind != b.hotlinkKind || !CHEqualFileNames (a.name, b.name))
        return false;
    return a.hotlinkKind == PRJ::HotlinkNode::StandaloneModule || a.floor == b.floor;
}

bool ComesBefore (const HLModulType& a, const HLModulType& b)
{
    const Tavi::Int32 byName = CHCompareFileNames (a.name, b.name);
    if (byName != 0)
        return byName < 0;
    if (a.hotlinkKind != b.hotlinkKind)
        return a.hotlinkKind == PRJ::HotlinkNode::StandaloneModule;
    if (a.hotlinkKind == PRJ::HotlinkNode::FloorModule && a.floor != b.floor)
        return a.floor > b.floor;
    const Tavi::UInt64 stampA = a.elemSet != nullptr ? a.elemSet->GetCreationStamp () : 0;
    const Tavi::UInt64 stampB = b.elemSet != nullptr ? b.elemSet->GetCreationStamp () : 0;
    return stampA < stampB;
}

}  // namespace

HotlinkedModuleCriteriaListItem::HotlinkedModuleCriteriaListItem (const ICriteriaSetEditorEnvironment& environment,
                                                                  const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), environment (environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

// NOTE: the clone keeps the module list, so that the module it shows is still the one it
// selects and turns into a criterion (an empty list would make it "any module").
HotlinkedModuleCriteriaListItem::HotlinkedModuleCriteriaListItem (const HotlinkedModuleCriteriaListItem& source) = default;

HotlinkedModuleCriteriaListItem::~HotlinkedModuleCriteriaListItem () = default;

void HotlinkedModuleCriteriaListItem::SetSelected (Tavi::UInt32 index)
{
    selectedIndex = index;
    trackedIndex = LinkPopup::TrackedIndexFromIndex (index);
}

bool HotlinkedModuleCriteriaListItem::GatherHotlinks (const Tavi::ConstRef<PRJ::ElemSet>& elemSet, Tavi::Array<HLModulType>& records)
{
    for (const Tavi::ConstRef<PRJ::HotlinkElem>& hotlink : elemSet->GetHotlinkElems ()) {
        if (hotlink == nullptr || hotlink->GetAssociatedGroup () == nullptr)
            return false;
        const PRJ::HotlinkGroup& group = *hotlink->GetAssociatedGroup ();
        if (!group.IsRootGroup ())
            continue;   // a module placed inside another module
        const Tavi::ConstRef<PRJ::HotlinkNode>& node = group.GetHotlinkNode ();
        if (node == nullptr)
            return false;
        HLModulType record;
        record.name = node->GetName ();
        record.floor = node->GetFloor ();
        record.referenceFloorName = node->GetReferenceFloorName ();
        record.hotlinkNode = node;
        record.instanceCount = 1;
        record.elemSet = elemSet;
        record.hotlinkKind = node->GetHotlinkKind ();
        records.Push (std::move (record));
    }
    return true;
}

void HotlinkedModuleCriteriaListItem::SortAndMerge (Tavi::Array<HLModulType>& records)
{
    std::stable_sort (records.begin (), records.end (), ComesBefore);
    Tavi::UInt32 group = 0;
    for (Tavi::USize i = 0; i < records.GetSize (); ++i)
        records[i].groupNumber = i > 0 && SameModule (records[i - 1], records[i]) ? group : ++group;

    Tavi::Array<HLModulType> merged;
    for (HLModulType& record : records) {
        if (!merged.IsEmpty () && merged.GetLast ().groupNumber == record.groupNumber) {
            HLModulType& first = merged.GetLast ();
            first.instanceCount += record.instanceCount;
            if (first.hotlinkNode == nullptr && record.hotlinkNode != nullptr)
                first.hotlinkNode = record.hotlinkNode;
            continue;
        }
        merged.Push (std::move (record));
    }
    records = std::move (merged);
}

void HotlinkedModuleCriteriaListItem::InitializeArray () const
{
    moduleList.Clear ();
    moduleList.Push (HLMData ());

    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    if (project == nullptr)
        return;
    Tavi::Array<HLModulType> records;
    const Tavi::ConstRef<PRJ::ElemSet> floorPlan = project->GetFloorPlanElemSet ();
    bool ok = floorPlan != nullptr && GatherHotlinks (floorPlan, records);
    if (ok) {
        for (const Tavi::Ref<PRJ::ElemSet>& set : project->GetElemSets ()) {
            if (!set->IsDetailKind () || !set->HasConnectedHotlinkElems ())
                continue;
            if (!GatherHotlinks (set, records)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok)
        return;
    SortAndMerge (records);
    for (const HLModulType& record : records) {
        HLMData data;
        data.floorNumber = record.floor;
        data.referenceFloorName = record.referenceFloorName.ToUtf8 ();
        data.fileName = record.name.ToUtf8 ();
        data.hotlinkNode = record.hotlinkNode;
        if (record.hotlinkNode != nullptr && record.hotlinkNode->HasCache () && record.hotlinkNode->HasAdditionalCacheContent ())
            data.cacheData = record.hotlinkNode->GetAdditionalCacheContent ();
        moduleList.Push (std::move (data));
    }
}

Tavi::UniString HotlinkedModuleCriteriaListItem::GetModuleText (const HLMData& module) const
{
    const Tavi::Owner<PRJ::HotlinkTextContext> context = environment.CreateHotlinkTextContext ();
    if (context == nullptr || module.hotlinkNode == nullptr)
        return Tavi::UniString (module.fileName);
    return SRM::GetHotlinkNodeUIItemText (module.hotlinkNode,
                                          module.cacheData != nullptr ? *module.cacheData : PRJ::EmptyHotlinkCacheRawData (), true,
                                          true, *context);
}

void HotlinkedModuleCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        InitializeArray ();
        DG::TextPopup& popup = *items->textPopup;
        popup.DeleteAllItems ();
        popup.Prepare ("?", 100);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (2312, 1));
        if (moduleList.GetSize () >= 2) {
            popup.AppendSeparator ();
            for (Tavi::USize i = 1; i < moduleList.GetSize (); ++i)
                popup.AppendItem (GetModuleText (moduleList[i]));
        }
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        popup.SetStyle (0x22);
        popup.SetValue (LinkPopup::PopupValueFromIndex (selectedIndex));
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void HotlinkedModuleCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (items != nullptr && ev.GetTabFieldIndex () == ElemTypePopupColumn) {
        items->textPopup->Show ();
        items->textPopup->ShowAndTrack ();
        return;
    }
    SingleCriteriaItem::ItemClicked (ev);
}

void HotlinkedModuleCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    trackedIndex = LinkPopup::TrackedIndexFromIndex (selectedIndex);
}

void HotlinkedModuleCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        trackedIndex = LinkPopup::TrackedIndexFromPopupValue (popup->GetValue ());
}

void HotlinkedModuleCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        SetSelected (LinkPopup::IndexFromPopupValue (popup->GetValue ()));
}

Tavi::UniString HotlinkedModuleCriteriaListItem::GetPreviewText () const
{
    if (trackedIndex == 0)
        return MirelElemFilterUI::GetResourceString (2312, 1);
    if (moduleList.IsEmpty ())
        InitializeArray ();
    const Tavi::USize entry = trackedIndex - 1;
    return entry < moduleList.GetSize () ? GetModuleText (moduleList[entry]) : Tavi::UniString ();
}

Tavi::Optional<Tavi::UniString> HotlinkedModuleCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetPreviewText ();
}

Tavi::Optional<Tavi::UniString> HotlinkedModuleCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString ();
}

void HotlinkedModuleCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewText (), GetPreviewTextStyle (ev));
}

bool HotlinkedModuleCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    InitializeArray ();
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RefAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    MirelEF::HotlinkedModuleCondition condition;
    if (!attribute->SetupCondition (elemPart, condition, settings))
        return false;
    Tavi::UInt32 found = 0;
    if (condition.GetRelation () == MirelEF::SpecificReference) {
        for (Tavi::USize i = 1; i < moduleList.GetSize () && found == 0; ++i)
            if (moduleList[i].floorNumber == condition.GetFloorNumber () &&
                CHEqualFileNames (Tavi::UniString (moduleList[i].fileName), condition.GetFileName ()))
                found = Tavi::UInt32 (i);
    }
    SetSelected (found);
    SelectOperator (condition.GetRelation () == MirelEF::NoReference ? MirelEF::NotEqual : MirelEF::Equal, false);
    return true;
}

void HotlinkedModuleCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    InitializeArray ();
    const auto* refCriterion = dynamic_cast<const MirelEF::RefCriterion*> (&criterion);
    if (refCriterion == nullptr)
        return;
    const auto* condition = dynamic_cast<const MirelEF::HotlinkedModuleCondition*> (refCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    // NOTE: the search starts after the "any" entry, which an unnamed module on floor 0
    // would otherwise match.
    Tavi::UInt32 found = 0;
    if (condition->GetRelation () == MirelEF::SpecificReference) {
        for (Tavi::USize i = 1; i < moduleList.GetSize () && found == 0; ++i)
            if (moduleList[i].floorNumber == condition->GetFloorNumber () &&
                Tavi::UniString (moduleList[i].fileName) == condition->GetFileName ())
                found = Tavi::UInt32 (i);
    }
    SetSelected (found);
    SelectOperator (condition->GetType () == 1 ? MirelEF::NotEqual : MirelEF::Equal, false);
}

HotlinkedModuleCriteriaListItem* HotlinkedModuleCriteriaListItem::Clone () const
{
    return new HotlinkedModuleCriteriaListItem (*this);
}

MirelEF::ICriterion* HotlinkedModuleCriteriaListItem::CreateCriterion () const
{
    MirelEF::HotlinkedModuleCondition condition;
    if (selectedIndex == 0 || selectedIndex >= moduleList.GetSize ()) {
        condition.SetRelation (MirelEF::AnyReference);
    } else {
        const HLMData& module = moduleList[selectedIndex];
        condition.SetRelation (MirelEF::SpecificReference);
        condition.SetFloorNumber (module.floorNumber);
        condition.SetFileName (Tavi::UniString (module.fileName));
    }
    condition.SetType (GetSelectedOperator () == MirelEF::NotEqual ? 1 : 0);
    return new MirelEF::RefCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
