// Edit handlers that open a dialog from the value-selector button: multiple choice, a list
// of texts, the host's name dialog, the classification item selector and the value-selector
// dialogs of the property UI.
#include "CriteriaSetEditorEnvironment.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/EditHandlers.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "base/Assertions.hpp"
#include "model/PropertyGroups.hpp"
#include "model/ToolRegistry.hpp"
#include "model/UIDataQuery.hpp"
#include "model/ViewSetting.hpp"
#include "project/Project.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/usercontrols/ValueSelectorDialogs.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

namespace {

const DG::Item* SourceItem (const DG::ItemEvent& ev)
{
    return ev.GetSource ();
}

}  // namespace

void IconButtonEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    PlaceSquareButton (listBox, *GetOnTabItems ().button);
}

// The button looks the same for every value, so there is nothing to update.
void IconButtonEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue&) {}

// ---- multiple choice ----------------------------------------------------------------------

void MultiEnumPopupEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue& value)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    const DG::Item* anchor = SourceItem (ev);
    // A handler answers only to the shared button it placed, and only while it belongs to a row.
    if (row == nullptr || anchor == nullptr || anchor != GetOnTabItems ().button.get ())
        return;
    const PropertyDefinitionPtr definition = row->GetPropertyDefinition ();
    const Property::EnumerationValueDescriptor* descriptor = definition != nullptr ? definition->GetEnumerationValueDescriptor () : nullptr;
    if (descriptor == nullptr)
        return;
    const auto* current = dynamic_cast<const Tavi::StringListValue*> (&value);
    // A value of another type, or an undefined one, opens the dialog with nothing checked.
    const std::vector<UniString> chosen = current != nullptr && !current->IsUndefined () ? current->GetValue () : std::vector<UniString> ();
    UD::MultipleChoiceData data;
    // The handler outlives a single dialog, so keys from an earlier opening must go before the new
    // items are numbered.
    keys.clear ();
    descriptor->EnumerateKeysAndDisplayValues ([&] (const DynamicValue& key, const DynamicValue& display) {
        const Tavi::Optional<UniString> keyText = TryGetString (key);
        // Keys without a text form and keys the descriptor hides are not offered. Because they are
        // skipped before numbering, item values stay in step with the keys array: with A, hidden B
        // and C, A gets 0, C gets 1, and keys holds A and C.
        if (!keyText.has_value () || !descriptor->IsKeyShown (key))
            return;
        const bool checked = std::find (chosen.begin (), chosen.end (), *keyText) != chosen.end ();
        // The item's value is the index its key is about to take, so this call has to come before
        // the Push. A display value that is no string falls back to its generic display text.
        data.AddItem (TryGetString (display).value_or (display.ToDisplayText ()), keys.size (), checked);
        keys.Push (key.Clone ());
    });
    UD::MultipleChoicePopUpDialog dialog (*anchor, data);
    // Observing starts after the items are filled in and covers only Invoke. Changes reach the row
    // through MultipleChoiceDataChanged, and the local data object does not keep this handler as
    // an observer afterwards.
    data.Attach (*this);
    dialog.Invoke ();
    data.Detach (*this);
}

// Builds the whole list anew from the checked items on each change instead of adding or removing
// one key. With nothing checked, the row gets an empty list, not an undefined value.
void MultiEnumPopupEditHandler::MultipleChoiceDataChanged (const UD::MultipleChoiceData& data)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    if (row == nullptr)
        return;
    std::vector<UniString> chosen;
    for (const Tavi::USize item : data.GetCheckedItems ()) {
        // A checked entry is a position in the item list, and the value stored there is the index
        // into keys. In the example of A and C, position 1 holds value 1, which leads to key C.
        const Tavi::USize keyIndex = Tavi::USize (data.GetItems ()[item].value);
        // An index outside the array is ignored, so it can't read past the keys of the current
        // opening.
        if (keyIndex < keys.size ())
            chosen.push_back (TryGetString (*keys[keyIndex]).value_or (UniString ()));
    }
    row->SetPropertyConditionValue (Tavi::StringListValue (std::move (chosen)));
}

// ---- a list of texts ----------------------------------------------------------------------

void StringListPopupEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue& value)
{
    const DG::Item* anchor = SourceItem (ev);
    if (GetOwnerListItem () == nullptr || anchor == nullptr || anchor != GetOnTabItems ().button.get ())
        return;
    // NOTE: one item per line, so that editing keeps the items apart (the one-line display
    // text joins them with commas, which items may contain).
    UniString text;
    // The line break goes before each item except the first, so the items "a,b" and "c" become two
    // lines and no empty line is added at the end.
    if (const auto* list = dynamic_cast<const Tavi::StringListValue*> (&value); list != nullptr && !list->IsUndefined ()) {
        for (Tavi::USize i = 0; i < list->GetValue ().size (); ++i)
            text += (i > 0 ? UniString ("\n") : UniString ()) + list->GetValue ()[i];
    } else {
        // Values that are no string list, and undefined ones, start from the same text that the
        // generic display shows.
        text = value.ToDisplayText (DG::UnitPreferences::Current ().realDisplayDigits);
    }
    UD::MultiLineEditPopUpDialog dialog (*anchor, 200, 150, text);
    // The cast picks the observer base to register. Detach uses the same cast, so it removes the
    // same registration before the local dialog goes out of scope.
    dialog.Attach (static_cast<UD::MultiLineEditPopUpDialogObserver&> (*this));
    dialog.Invoke ();
    dialog.Detach (static_cast<UD::MultiLineEditPopUpDialogObserver&> (*this));
}

// The reverse of the joining above: each line the dialog reports becomes one item. The row is
// looked up again at every change, and without one the change is dropped.
void StringListPopupEditHandler::MultiLineEditPopUpDialogChanged (const UD::MultiLineEditPopUpDialog& dialog)
{
    if (PropertyCriteriaListItem* row = GetOwnerListItem ())
        row->SetPropertyConditionValue (Tavi::StringListValue (std::vector<UniString> (dialog.GetLines ())));
}

// ---- the host's name dialog ---------------------------------------------------------------

void NameDialogEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue&)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    if (row == nullptr || SourceItem (ev) != GetOnTabItems ().button.get ())
        return;
    GroupCriteriaListItem* group = row->GetGroup ();
    // Stays empty when the row is in no group or the group has no element types selected.
    Tavi::Array<MirelElem::Tool> tools;
    if (group != nullptr) {
        for (const MirelElem::ElemType& type : group->GetSelectedToolsSet ()) {
            const MirelElem::Tool tool = environment.GetToolRegistry ().GetTool (type);
            DBASSERT (!tool.IsInvalid ());
            tools.Push (tool);
        }
    }
    // NOTE: without tools no dialog opens and the value stays as it is.
    if (tools.empty ())
        return;
    const ICriteriaList* list = row->GetICriteriaList ();
    // A row outside a list counts as not being in the element edit context.
    const bool inElementEditContext = list != nullptr && list->GetCriteriaEnvironmentType () == MirelEF::CriteriaEnvironmentType0;
    Tavi::Array<MirelElem::Tool> offered;
    bool multipleTools = false;
    // Kinds 1 and 2 offer one special tool in place of the group's tools, yet they too need at
    // least one selected tool to get past the check above. Other kinds offer the group's tools,
    // and only 3 and 5 allow several: with walls and columns, kind 3 offers both with
    // multipleTools true, kind 4 offers both with it false.
    switch (kind) {
        case 1:  offered.Push (MirelElem::Tool (-1, 0)); break;
        case 2:  offered.Push (MirelElem::Tool (-2, 0)); break;
        default:
            offered = tools;
            multipleTools = kind == 3 || kind == 5;
            break;
    }
    // Zero-filled, so the buffer reads as an empty text until the dialog writes a name. Its size
    // goes along as the limit.
    char buffer[1024] = {};
    // NOTE: a cancelled dialog keeps the user's value.
    if (environment.InvokeNameDialog (buffer, sizeof (buffer), offered, inElementEditContext, multipleTools) != Tavi::NoError)
        return;
    row->SetPropertyConditionValue (Tavi::StringValue (UniString (buffer)));
}

// ---- classification -----------------------------------------------------------------------

namespace {

// Flattens the tree depth first, each item directly before its children. The depth number alone
// carries the nesting, so the order of the entries must be kept.
void AddClassificationItems (const PRJ::ClassificationContainer& container, const Tavi::Array<Tavi::Guid>& items, Tavi::Int32 depth,
                             Tavi::Array<UD::ClassificationSelectorEntry>& entries)
{
    for (const Tavi::Guid& guid : items) {
        const PRJ::ClassificationItem* item = container.FindItem (guid);
        // An unknown guid is left out together with everything below it, since its children can't
        // be reached.
        if (item == nullptr)
            continue;
        entries.push_back ({ item->GetGuid (), item->GetDisplayText (), depth });
        AddClassificationItems (container, item->GetChildren (), depth + 1, entries);
    }
}

}  // namespace

void ClassificationPopupEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue& value)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    const DG::Item* anchor = SourceItem (ev);
    if (row == nullptr || anchor == nullptr || anchor != GetOnTabItems ().button.get ())
        return;
    const PropertyDefinitionPtr definition = row->GetPropertyDefinition ();
    // The guid in the value is looked up among classification items, which makes sense only for
    // definitions of the built-in classification group.
    if (definition == nullptr || definition->GetGroupGuid () != Property::GetClassificationBuiltInPropertyGroupGuid ())
        return;
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    if (project == nullptr)
        return;
    // This reference leads into the project's data, so the project reference above has to stay in
    // scope until the entries are built.
    const PRJ::ClassificationContainer& container = project->GetProjectData ().GetMergedClassificationContainer ();
    Tavi::Guid current;
    const PRJ::ClassificationItem* currentItem = nullptr;
    if (const auto* guid = dynamic_cast<const Tavi::GuidValue*> (&value); guid != nullptr && !guid->IsUndefined ()) {
        current = guid->GetValue ();
        // An item that the project does not contain gives null, and the selector then lists every
        // system, just as for a value without a guid.
        currentItem = container.FindItem (current);
    }
    // The system of the current item; every system while the value names none.
    Tavi::Array<UD::ClassificationSelectorEntry> entries;
    container.EnumerateSystems ([&] (const PRJ::ClassificationSystem& system) {
        // Leaves out this one system and goes on with the next. If the current item belongs to
        // system S, only S and its items are listed.
        if (currentItem != nullptr && currentItem->GetSystemGuid () != system.GetGuid ())
            return;
        // A system's own line has an empty guid and depth 0. Its root items start at depth 1,
        // their children at 2.
        entries.push_back ({ Tavi::Guid (), system.GetName (), 0 });
        AddClassificationItems (container, system.GetRootItems (), 1, entries);
    });
    UD::ClassificationItemSelectorPopUp popup (*anchor, std::move (entries), current, true);
    if (!popup.Invoke ())
        return;
    // A confirmed pop-up can still come back without an item; the row then keeps its value.
    if (const Tavi::Optional<Tavi::Guid> chosen = popup.GetSelectedItem ())
        row->SetPropertyConditionValue (Tavi::GuidValue (*chosen));
}

// ---- value-selector dialogs of the property UI --------------------------------------------

UIDataQueryBasedEditHandler::UIDataQueryBasedEditHandler (const ICriteriaSetEditorEnvironment& environment, OnTabItems& onTabItems,
                                                          const Property::PropertyDefinition& definition)
    : EditHandler (onTabItems)
{
    // The dialog is obtained once, when the handler is built. Without a query, or when the query
    // has no dialog for the definition, it stays null and clicks do nothing.
    Property::ValueSelectorContext context;
    context.viewSetting = &environment.GetViewSetting ();
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    context.project = project.Get ();
    Tavi::Owner<Property::UIDataQuery> query;
    environment.GetUIDataQuery (query);
    if (query != nullptr)
        dialog = query->GetValueSelectorDialog (definition, context);
}

UIDataQueryBasedEditHandler::~UIDataQueryBasedEditHandler () = default;

void UIDataQueryBasedEditHandler::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    // This handler uses the push-check control where the other dialog handlers here use the plain
    // button, so the click test below must compare with the same control.
    PlaceSquareButton (listBox, *GetOnTabItems ().pushCheck);
}

void UIDataQueryBasedEditHandler::RefreshOnTabItems (DG::SingleSelListBox&, const DynamicValue&) {}

void UIDataQueryBasedEditHandler::ValueSelectorClicked (const DG::ItemEvent& ev, const DynamicValue& value)
{
    PropertyCriteriaListItem* row = GetOwnerListItem ();
    if (row == nullptr || dialog == nullptr || SourceItem (ev) != GetOnTabItems ().pushCheck.get ())
        return;
    const bool confirmed = dialog->Invoke (value);
    // The check is released before the result is looked at, so that it does not stay pressed after
    // a cancelled dialog either.
    GetOnTabItems ().pushCheck->SetState (false);
    if (!confirmed)
        return;
    // A confirmed dialog may return no value, and the row's condition is then left alone.
    if (const Owner<DynamicValue> result = dialog->GetResult ())
        row->SetPropertyConditionValue (*result);
}

}  // namespace CriteriaSetEditor
