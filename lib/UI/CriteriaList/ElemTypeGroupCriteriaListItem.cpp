/*
 * Keeps the process-wide table of element type groups and implements the criteria row that offers
 * the choices of one group. The row stores a group GUID and a pop-up position, and asks the
 * registry for the group's info at each use. Item names from that info fill the pop-up, a pop-up
 * change updates the position, and the preview text and the new criterion are both derived from
 * it. A group has to be registered before its row is constructed for the row to get a name,
 * because the name is read just then.
 */
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItem.hpp"

#include <algorithm>

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/ElemTypeGroupCriteriaListItemInfo.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/UserControl.hpp"

namespace OrvanUserInterface::CriteriaSetEditor {

IElemTypeGroupCriteriaListItemInfo::~IElemTypeGroupCriteriaListItemInfo () = default;

// The function-local static is built on the first call, so a group can be registered during static
// initialization without depending on the order of translation units.
ElemTypeGroupCriteriaListItemInfoRegistry& ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ()
{
    static ElemTypeGroupCriteriaListItemInfoRegistry instance;
    return instance;
}

bool ElemTypeGroupCriteriaListItemInfoRegistry::Register (const Tavi::Guid& groupGuid, Tavi::Owner<IElemTypeGroupCriteriaListItemInfo> info)
{
    // Refusing null here means that an entry in the table holds an object, so a null result from
    // Find means that the GUID is not registered.
    if (info == nullptr)
        return false;
    return infos.Add (groupGuid, std::move (info));
}

void ElemTypeGroupCriteriaListItemInfoRegistry::Unregister (const Tavi::Guid& groupGuid)
{
    infos.Delete (groupGuid);
}

// Returns a borrowed pointer, as the table keeps ownership. Do not hold it across an Unregister of
// the same GUID.
const IElemTypeGroupCriteriaListItemInfo* ElemTypeGroupCriteriaListItemInfoRegistry::Find (const Tavi::Guid& groupGuid) const
{
    const auto* info = infos.Find (groupGuid);
    return info == nullptr ? nullptr : info->get ();
}

Tavi::Array<Tavi::Guid> ElemTypeGroupCriteriaListItemInfoRegistry::GetGroupGuids () const
{
    Tavi::Array<Tavi::Guid> guids;
    for (const auto& entry : infos)
        guids.Push (entry.first);
    return guids;
}

}  // namespace OrvanUserInterface::CriteriaSetEditor

namespace CriteriaSetEditor {

using OrvanUserInterface::CriteriaSetEditor::ElemTypeGroupCriteriaListItemInfoRegistry;
using OrvanUserInterface::CriteriaSetEditor::IElemTypeGroupCriteriaListItemInfo;

namespace {

// A free function because the base class needs the name before the groupGuid member is
// initialized, which rules out GetInfo at that point. An unregistered group gives an empty name.
Tavi::UniString GroupName (const Tavi::Guid& groupGuid)
{
    const IElemTypeGroupCriteriaListItemInfo* info = ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ().Find (groupGuid);
    return info != nullptr ? info->GetName () : Tavi::UniString ();
}

}  // namespace

ElemTypeGroupCriteriaListItem::ElemTypeGroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& groupGuid)
    : SingleCriteriaItem (GroupName (groupGuid), GetDefaultOperatorTextGetter ()), groupGuid (groupGuid), environment (&environment)
{
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

ElemTypeGroupCriteriaListItem::ElemTypeGroupCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& groupGuid,
                                                              MirelEF::CriteriaEnvironmentState)
    : SingleCriteriaItem (GroupName (groupGuid), GetDefaultOperatorTextGetter ()), groupGuid (groupGuid), environment (&environment)
{
}

ElemTypeGroupCriteriaListItem::~ElemTypeGroupCriteriaListItem () = default;

const IElemTypeGroupCriteriaListItemInfo* ElemTypeGroupCriteriaListItem::GetInfo () const
{
    return ElemTypeGroupCriteriaListItemInfoRegistry::GetInstance ().Find (groupGuid);
}

// Converts the 1-based pop-up position to the 0-based index the group info expects: position 3
// gives 2. Position 0, meaning no selection, is clamped to index 0, since -1 cast to an unsigned
// type would become a huge index.
Tavi::UInt32 ElemTypeGroupCriteriaListItem::GetItemIndex () const
{
    return Tavi::UInt32 (std::max<Tavi::Int32> (selectedItemIndex - 1, 0));
}

// The result is null when the group is not registered, and also when the info has no criterion for
// the index, so callers must test it. Otherwise the caller owns it.
MirelEF::ICriterion* ElemTypeGroupCriteriaListItem::CreateCriterion () const
{
    const IElemTypeGroupCriteriaListItemInfo* info = GetInfo ();
    return info != nullptr ? info->CreateCriterion (GetSelectedOperator (), GetItemIndex ()) : nullptr;
}

Tavi::Optional<Tavi::UniString> ElemTypeGroupCriteriaListItem::GetPreviewColumn1Text () const
{
    const IElemTypeGroupCriteriaListItemInfo* info = GetInfo ();
    if (info == nullptr)
        return Tavi::UniString ();
    const Tavi::Array<Tavi::UniString> names = info->GetItemNames ();
    const Tavi::UInt32 index = GetItemIndex ();
    // The stored position may exceed the names the group returns now: with two names and position
    // 3 the index is 2, and the text stays empty instead of reading past the end.
    return index < names.size () ? names[index] : Tavi::UniString ();
}

Tavi::Optional<Tavi::UniString> ElemTypeGroupCriteriaListItem::GetPreviewColumn2Text () const
{
    return {};
}

void ElemTypeGroupCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        const IElemTypeGroupCriteriaListItemInfo* info = GetInfo ();
        if (items == nullptr || info == nullptr)
            return;
        DG::TextPopup& popup = *items->textPopup;
        popup.DeleteAllItems ();
        popup.Prepare ("?", 100);
        // Items are appended in the order of GetItemNames, which is what lets GetItemIndex turn a
        // position into an index by subtracting 1.
        for (const Tavi::UniString& name : info->GetItemNames ())
            popup.AppendItem (name);
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        popup.SetStyle (0x22);
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
        // Set only after the items exist, because the value is a position among them.
        popup.SetValue (selectedItemIndex);
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

void ElemTypeGroupCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    if (ICriteriaList* list = GetICriteriaList ())
        list->SetRemoveButtonStatus (false);
    OnTabItems* items = GetOnTabItems ();
    if (items == nullptr)
        return;
    // A click in the pop-up's column opens the menu at once and is not passed on; clicks in other
    // columns go to the base class.
    if (ev.GetTabFieldIndex () == ElemTypePopupColumn) {
        items->textPopup->Show ();
        items->textPopup->ShowAndTrack ();
        return;
    }
    SingleCriteriaItem::ItemClicked (ev);
}

void ElemTypeGroupCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    OnTabItems* items = GetOnTabItems ();
    // Only the text pop-up's own events may change the position; a value from another control
    // would be stored as if it were a choice.
    if (GetICriteriaList () == nullptr || items == nullptr || ev.GetSource () != items->textPopup.get ())
        return;
    selectedItemIndex = Tavi::Int16 (items->textPopup->GetValue ());
}

void ElemTypeGroupCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    const DG::FontStyle style = GetPreviewTextStyle (ev);
    // The text starts at x = 26, the same offset ElementTypePopUpFiller uses for its preview, so
    // the texts of both kinds of row line up.
    context.DrawPlainText (DG::Rect (26, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn1Text ().value_or (""), style);
}

ElemTypeGroupCriteriaListItem* ElemTypeGroupCriteriaListItem::Clone () const
{
    // The copy takes over the GUID, the position and the environment pointer; the caller receives
    // the new object.
    return new ElemTypeGroupCriteriaListItem (*this);
}

}  // namespace CriteriaSetEditor
