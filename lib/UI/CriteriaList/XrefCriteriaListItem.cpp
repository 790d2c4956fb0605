#include "UI/CriteriaList/XrefCriteriaListItem.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/LinkPopupPositions.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/RefConditions.hpp"
#include "project/Project.hpp"
#include "project/SourceReferences.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"

namespace CriteriaSetEditor {

XrefCriteriaListItem::XrefCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), environment (environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

// NOTE: the clone keeps the X-ref list, so that it still builds the criterion of the X-ref
// it shows.
XrefCriteriaListItem::XrefCriteriaListItem (const XrefCriteriaListItem& source) = default;

XrefCriteriaListItem::~XrefCriteriaListItem () = default;

Tavi::UInt32 XrefCriteriaListItem::CalculateTrackedIndexFromIndex (Tavi::UInt32 index)
{
    return LinkPopup::TrackedIndexFromIndex (index);
}

void XrefCriteriaListItem::SetSelected (Tavi::UInt32 index)
{
    selectedIndex = index;
    trackedIndex = CalculateTrackedIndexFromIndex (index);
}

void XrefCriteriaListItem::InitializeArray () const
{
    xrefList.Clear ();
    xrefList.Push (XrefData ());
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    if (project == nullptr)
        return;
    const Tavi::UniString projectPath = Tavi::UniString (project->GetLocation ().ToString ());
    Tavi::HashSet<Tavi::Guid> seen;
    for (const Tavi::Ref<PRJ::SourceNode>& node : project->GetProjectData ().GetSourceReferenceRoot ().GetNodes ()) {
        if (node == nullptr || !node->IsXRefNode () || !node->HasSourceReference ())
            continue;
        const PRJ::SourceReference& reference = *node->GetSourceReference ();
        // A null GUID stands for "no X-ref": an entry with it could not be told from "any".
        if (reference.GetObjectGuid ().IsNull () || seen.Contains (reference.GetObjectGuid ()))
            continue;
        seen.Add (reference.GetObjectGuid ());
        Tavi::UniString name = reference.ComposeDisplayName (projectPath);
        if (name.IsEmpty ())
            name = node->GetNameFromLocation ();
        if (name.IsEmpty ())
            name = reference.GetObjectGuid ().ToString ();
        xrefList.Push ({ name, reference.GetObjectGuid () });
    }
}

Tavi::Optional<Tavi::UInt32> XrefCriteriaListItem::FindEntry (const Tavi::Guid& guid) const
{
    for (Tavi::USize i = 1; i < xrefList.GetSize (); ++i)
        if (xrefList[i].guid == guid)
            return Tavi::UInt32 (i);
    return {};
}

void XrefCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        InitializeArray ();
        DG::TextPopup& popup = *items->textPopup;
        popup.DeleteAllItems ();
        popup.Prepare ("?", 100);
        popup.AppendItem (MirelElemFilterUI::GetResourceString (2312, 3));
        if (xrefList.GetSize () >= 2) {
            popup.AppendSeparator ();
            for (Tavi::USize i = 1; i < xrefList.GetSize (); ++i)
                popup.AppendItem (xrefList[i].name);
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

void XrefCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    if (items != nullptr && ev.GetTabFieldIndex () == ElemTypePopupColumn) {
        items->textPopup->Show ();
        items->textPopup->ShowAndTrack ();
        return;
    }
    SingleCriteriaItem::ItemClicked (ev);
}

void XrefCriteriaListItem::OnTabUserControlTrackEntered (const DG::UserControlTrackEvent&)
{
    trackedIndex = CalculateTrackedIndexFromIndex (selectedIndex);
}

void XrefCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        trackedIndex = LinkPopup::TrackedIndexFromPopupValue (popup->GetValue ());
}

void XrefCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    if (const auto* popup = ev.GetSource<DG::PopupControl> ())
        SetSelected (LinkPopup::IndexFromPopupValue (popup->GetValue ()));
}

Tavi::UniString XrefCriteriaListItem::GetPreviewText () const
{
    if (trackedIndex == 0)
        return MirelElemFilterUI::GetResourceString (2312, 3);
    if (xrefList.IsEmpty ())
        InitializeArray ();
    const Tavi::USize entry = trackedIndex - 1;
    return entry < xrefList.GetSize () ? xrefList[entry].name : Tavi::UniString ();
}

Tavi::Optional<Tavi::UniString> XrefCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetPreviewText ();
}

Tavi::Optional<Tavi::UniString> XrefCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString ();
}

void XrefCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewText (), GetPreviewTextStyle (ev));
}

bool XrefCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    InitializeArray ();
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RefAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    MirelEF::XRefCondition condition;
    if (!attribute->SetupCondition (elemPart, condition, settings))
        return false;
    const bool specific = condition.GetRelation () == MirelEF::SpecificReference;
    SetSelected (specific ? FindEntry (condition.GetGuid ()).value_or (0) : 0);
    SelectOperator (condition.GetRelation () == MirelEF::NoReference ? MirelEF::NotEqual : MirelEF::Equal, false);
    return true;
}

void XrefCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    InitializeArray ();
    const auto* refCriterion = dynamic_cast<const MirelEF::RefCriterion*> (&criterion);
    if (refCriterion == nullptr)
        return;
    const auto* condition = dynamic_cast<const MirelEF::XRefCondition*> (refCriterion->GetCondition ());
    if (condition == nullptr)
        return;
    const bool specific = condition->GetRelation () == MirelEF::SpecificReference;
    SetSelected (specific ? FindEntry (condition->GetGuid ()).value_or (0) : 0);
    SelectOperator (condition->GetType () == 1 ? MirelEF::NotEqual : MirelEF::Equal, false);
}

XrefCriteriaListItem* XrefCriteriaListItem::Clone () const
{
    return new XrefCriteriaListItem (*this);
}

MirelEF::ICriterion* XrefCriteriaListItem::CreateCriterion () const
{
    MirelEF::XRefCondition condition;
    if (selectedIndex == 0 || selectedIndex >= xrefList.GetSize ()) {
        condition.SetRelation (MirelEF::AnyReference);
        condition.SetGuid (Tavi::NullGuid);
    } else {
        condition.SetRelation (MirelEF::SpecificReference);
        condition.SetGuid (xrefList[selectedIndex].guid);
    }
    condition.SetType (GetSelectedOperator () == MirelEF::NotEqual ? 1 : 0);
    return new MirelEF::RefCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
