/*
 * Runs a list row that compares one property with a value. The row keeps its own copy of the
 * condition and, beside it, a tracked value, which is what the preview columns draw. Events of the
 * on-tab controls either build a value directly or ask the edit handlers for one, and both ways
 * end in SetPropertyConditionValue, which updates the condition, the tracked value, the controls
 * and the list. Tracking events change the tracked value alone. RefreshPropertyUI brings
 * operators, name, handlers and status in line with the property and the selected element types.
 */
#include "UI/Property/PropertyCriteriaListItem.hpp"

#include <cmath>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/ICriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/Evaluation.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/ElemPartRef.hpp"
#include "model/UIDataQuery.hpp"
#include "project/Project.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

namespace {

// Pi divided by 180, the inverse of the factor in AngleEditHandler: 90 degrees become about
// 1.5708.
constexpr double DegreesToRadians = 0.017453292519943295;

// GetCriteriaListItemPropertyGuid returns a reference, so the guid for a missing property needs an
// object that outlives the call.
const Tavi::Guid NullGuid;

}  // namespace

Property::PropertyQuery CreatePropertyQuery (const ICriteriaSetEditorEnvironment& environment)
{
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    // Without a project the query is still built, over no definitions. With one it gets a plain
    // pointer, and the local reference ends here, so the project must be kept alive elsewhere
    // while the query is in use.
    return Property::PropertyQuery (project != nullptr ? &project->GetPropertyDefinitions () : nullptr);
}

Tavi::Int32 GetPropertyDefinitionKind (const ICriteriaSetEditorEnvironment& environment, const Tavi::Guid& propertyGuid)
{
    return CreatePropertyQuery (environment).GetDefinitionKind (propertyGuid);
}

// ---- construction -------------------------------------------------------------------------

PropertyCriteriaListItem::PropertyCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const MirelEF::PropertyCondition& source,
                                                    const DisplayHandlerArray& displays, const EditHandlerArray& edits,
                                                    MirelEF::CriteriaEnvironmentType environmentType)
    : SingleCriteriaItem (UniString (), GetDefaultOperatorTextGetter ()),
      condition (source.CopyToRef ()),
      displayHandlers (displays),
      editHandlers (edits),
      environmentType (environmentType),
      environment (&environment),
      trackedValue (source.GetValue ().Clone ())
{
    // A handler has room for one row pointer only, so handlers given to two rows would report to
    // the one built last.
    for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers)
        handler->SetOwnerListItem (this);
    for (const Tavi::Ref<EditHandler>& handler : editHandlers)
        handler->SetOwnerListItem (this);
}

PropertyCriteriaListItem::~PropertyCriteriaListItem ()
{
    trackedValue.reset ();
    // Handlers may outlive the row in a caller's array; they must not point at it.
    for (const Tavi::Ref<EditHandler>& handler : editHandlers)
        if (handler != nullptr && handler->GetOwnerListItem () == this)
            handler->SetOwnerListItem (nullptr);
    // The owner test matters if another row has taken the handler meanwhile: clearing the pointer
    // then would cut that row off.
    for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers)
        if (handler != nullptr && handler->GetOwnerListItem () == this)
            handler->SetOwnerListItem (nullptr);
}

PropertyCriteriaListItem* PropertyCriteriaListItem::CloneCriteriaItemDependingOnActualProperties (const ICriteriaSetEditorEnvironment& environment,
                                                                                                 const PropertyCriteriaListItem* item,
                                                                                                 OnTabItems& onTabItems)
{
    if (item == nullptr)
        return nullptr;
    // Goes through the factory instead of copying the row, so the row class and the handlers are
    // chosen anew and the controls are those of the given OnTabItems. No handler is shared with
    // the source row.
    return CreatePropertyCriteriaListItem (environment, item->GetCondition (), item->GetEnvironmentType (), onTabItems);
}

// Gives write access from a const method. Constness of the row therefore does not protect the
// condition, and whoever changes it must also refresh what depends on it.
MirelEF::PropertyCondition& PropertyCriteriaListItem::Condition () const
{
    return *condition;
}

const MirelEF::PropertyCondition& PropertyCriteriaListItem::GetCondition () const
{
    return *condition;
}

Property::PropertyQuery PropertyCriteriaListItem::GetPropertyQuery () const
{
    // Built anew on each call, so the row works with the project the environment names at that
    // moment.
    return CreatePropertyQuery (*environment);
}

// ---- the property ---------------------------------------------------------------------------

Property::ConstSharedPtr<Property::PropertyDefinition> PropertyCriteriaListItem::GetPropertyDefinition () const
{
    return GetPropertyQuery ().GetDefinition (Condition ().GetPropertyGuid ());
}

const Tavi::Guid& PropertyCriteriaListItem::GetCriteriaListItemPropertyGuid () const
{
    // The caller always gets a valid reference; the null guid stands for a condition whose
    // property cannot be resolved.
    return IsWellDefinedPropertyCondition () ? Condition ().GetPropertyGuid () : NullGuid;
}

bool PropertyCriteriaListItem::IsWellDefinedPropertyCondition () const
{
    return Condition ().IsWellDefined (GetPropertyQuery ());
}

bool PropertyCriteriaListItem::IsPropertyCriteriaItem ()
{
    return true;
}

UniString PropertyCriteriaListItem::GetPropertyCriteriaNameTail () const
{
    return {};
}

Owner<DynamicValue> PropertyCriteriaListItem::GetPropertyConditionValue () const
{
    return Condition ().GetValue ().Clone ();
}

MirelEF::ICriterion* PropertyCriteriaListItem::CreateCriterion () const
{
    // The criterion is a new object on each call, and the caller has to take charge of it.
    return new MirelEF::PropertyCriterion (Condition ());
}

bool PropertyCriteriaListItem::NeedToShowValueAndPopup (MirelEF::CriteriaOperatorEnum op)
{
    return MirelEF::IsCriteriaOperatorNeedsValueForEvaluation (op);
}

// ---- operators, name, status ----------------------------------------------------------------

void PropertyCriteriaListItem::GetOperatorList (Tavi::Array<MirelEF::CriteriaOperatorEnum>& operators) const
{
    // Kind 0 marks a custom property; the accepted operators depend on that as well as on the
    // condition itself.
    const bool custom = GetPropertyDefinitionKind (*environment, Condition ().GetPropertyGuid ()) == 0;
    operators = MirelEF::PropertyConditionUtils::GetAcceptedOperators (Condition (), custom);
}

void PropertyCriteriaListItem::SetPropertyCriteriaItemOperators ()
{
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = GetPropertyDefinition ();
    // Set on every call, even if the operators turn out unchanged, because the texts depend on the
    // definition.
    SetOperatorTextGetter (GetOperatorTextGetterForProperty (definition.get ()));
    Tavi::Array<MirelEF::CriteriaOperatorEnum> accepted;
    GetOperatorList (accepted);
    // The list is rebuilt only if the accepted operators differ from those shown, which spares
    // needless work when this runs after each value change.
    const bool changed = accepted != GetOperators ();
    if (changed) {
        ClearOperators ();
        for (const MirelEF::CriteriaOperatorEnum op : accepted)
            AddOperator (op);
    }
    // The condition is the source of the selection. After a rebuild the former selection is gone,
    // and the flag says that this happened.
    SelectOperator (Condition ().GetOperator (), changed);
}

void PropertyCriteriaListItem::SetPropertyCriteriaItemName ()
{
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = GetPropertyDefinition ();
    // With no definition to take a name from, the row keeps the one it has.
    if (definition == nullptr)
        return;
    UniString name;
    switch (definition->GetDefinitionKind ()) {
        case Property::CustomDefinition:
            name = definition->GetUserId ().ToString ();
            // A custom property made without a user id is known by its name.
            if (name.IsEmpty ())
                name = definition->GetName ();
            break;
        case Property::BuiltInDefinition:
        case Property::DynamicBuiltInDefinition: name = definition->GetName (); break;
    }
    const UniString tail = GetPropertyCriteriaNameTail ();
    // The separating space is added only for a tail that has text, so a plain row's name does not
    // end in a blank.
    SetName (tail.IsEmpty () ? name : name + " " + tail);
}

void PropertyCriteriaListItem::SetToMissingPropertyCriterion ()
{
    // Puts the row into a placeholder state with a fixed name and Equal as its only operator. The
    // condition is not written, so what it held before is still there.
    SetOperatorTextGetter (GetDefaultOperatorTextGetter ());
    SetName (MirelElemFilterUI::GetResourceString (2301, 248));
    ClearOperators ();
    AddOperator (MirelEF::Equal);
    SelectOperator (MirelEF::Equal, false);
}

bool PropertyCriteriaListItem::IsAllowedPropertyCondition () const
{
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = GetPropertyDefinition ();
    return definition != nullptr && MirelEF::PropertyUsesOnlyAllowedTechnologies (*definition, environmentType);
}

void PropertyCriteriaListItem::SetPropertyCriteriaItemStatus ()
{
    // The status belongs to the composite item, so a row that is not part of one has nothing to
    // set.
    CompositeCriteriaItem* composite = GetCompositeItem ();
    if (composite == nullptr)
        return;
    const GroupCriteriaListItem* group = GetGroup ();
    // The order decides: a row that fails both tests gets the status that drops it when storing.
    // Only a property that is resolved and enabled for the group, but not allowed in this
    // environment, gets the status that keeps it. A row without a group counts as not enabled.
    if (!IsWellDefinedPropertyCondition () || group == nullptr || !group->IsPropertyEnabled (GetCriteriaListItemPropertyGuid ()))
        composite->SetStatus (DisabledOnUIDropWhenStoring);
    else if (!IsAllowedPropertyCondition ())
        composite->SetStatus (DisabledOnUIKeepWhenStoring);
    else
        composite->SetStatus (EnabledOnUI);
}

void PropertyCriteriaListItem::SetInternalCriteriaUIData (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers)
        handler->SetInternalCriteriaUIData (elemTypes);
    for (const Tavi::Ref<EditHandler>& handler : editHandlers)
        handler->SetInternalCriteriaUIData (elemTypes);
}

void PropertyCriteriaListItem::RefreshPropertyUI (const Tavi::HashSet<MirelElem::ElemType>& elemTypes)
{
    // The operators, the name and the handlers need a definition to work from, so they are left
    // out for a missing property. The status is set last and in both cases.
    if (IsWellDefinedPropertyCondition ()) {
        SetPropertyCriteriaItemOperators ();
        SetPropertyCriteriaItemName ();
        SetInternalCriteriaUIData (elemTypes);
    } else {
        SetToMissingPropertyCriterion ();
    }
    SetPropertyCriteriaItemStatus ();
}

bool PropertyCriteriaListItem::RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous)
{
    // Returns before the operator is written: the Equal of the placeholder row must not overwrite
    // the operator of a condition whose property is missing. True asks for a refresh.
    if (!IsWellDefinedPropertyCondition ())
        return true;
    const MirelEF::CriteriaOperatorEnum selected = GetSelectedOperator ();
    Condition ().SetOperator (selected);
    // Controls appear or vanish only if one of the two operators needs a value and the other does
    // not. Between two operators that both need one, the line can stay as it is.
    return NeedToShowValueAndPopup (previous) != NeedToShowValueAndPopup (selected);
}

// ---- value ----------------------------------------------------------------------------------

void PropertyCriteriaListItem::SetPropertyConditionValue (const DynamicValue& value)
{
    // An equal value is not reported as a change of the list. This also ends the round trip if
    // filling a control makes it send its change event with the same value.
    if (Condition ().GetValue ().Equals (value)) {
        // NOTE: a value tracked meanwhile must not stay shown when the same value comes back.
        if (!trackedValue->Equals (value)) {
            trackedValue = value.Clone ();
            ShowTrackedValue ();
            if (ICriteriaList* list = GetICriteriaList ())
                list->ForceRedraw ();
        }
        return;
    }
    // The condition must be written first, because the notification and the refresh below let
    // others read the new value from it.
    Condition ().SetValue (value);
    if (ICriteriaList* list = GetICriteriaList ())
        list->ListContentChanged ();
    trackedValue = value.Clone ();
    RefreshAfterValueChange ();
}

void PropertyCriteriaListItem::RefreshAfterValueChange ()
{
    // The accepted operators are computed from the whole condition, so a new value may change
    // them.
    SetPropertyCriteriaItemOperators ();
    // Controls can be filled only while the row has a list box and on-tab items; otherwise the
    // redraw below is enough.
    if (DG::SingleSelListBox* listBox = GetListBox (); listBox != nullptr && GetOnTabItems () != nullptr) {
        const Owner<DynamicValue> value = GetPropertyConditionValue ();
        for (const Tavi::Ref<EditHandler>& handler : editHandlers)
            handler->RefreshOnTabItems (*listBox, *value);
    }
    if (ICriteriaList* list = GetICriteriaList ())
        list->ForceRedraw ();
}

// Fills the controls from the tracked value, not from the condition, and passes over handlers that
// do not want this during tracking. RefreshAfterValueChange, by contrast, refreshes all edit
// handlers.
void PropertyCriteriaListItem::ShowTrackedValue ()
{
    DG::SingleSelListBox* listBox = GetListBox ();
    if (listBox == nullptr || GetOnTabItems () == nullptr)
        return;
    for (const Tavi::Ref<EditHandler>& handler : editHandlers)
        if (handler->NeedsRefreshWhileTracking ())
            handler->RefreshOnTabItems (*listBox, *trackedValue);
}

// Shared by events in which a handler may answer with a new value. The loop runs over a copy of
// the array, whose counted references keep the handlers alive even if an answer makes the row's
// own array change.
template <typename Ask>
void PropertyCriteriaListItem::SetFirstAnswer (Ask ask)
{
    Owner<DynamicValue> first;
    // Later handlers are still asked; only the first answer counts.
    for (const Tavi::Ref<EditHandler>& handler : EditHandlerArray (editHandlers)) {
        Owner<DynamicValue> answer = ask (*handler);
        if (first == nullptr && answer != nullptr)
            first = std::move (answer);
    }
    // If no handler answers, the value stays untouched and nothing is redrawn.
    if (first != nullptr)
        SetPropertyConditionValue (*first);
}

void PropertyCriteriaListItem::SetNumValue (double value)
{
    SetPropertyConditionValue (Tavi::NumValue (value));
}

// ---- edit events ----------------------------------------------------------------------------

void PropertyCriteriaListItem::IntEditChanged (const DG::IntEditChangeEvent& ev)
{
    // The source is null when the event does not come from an integer edit, and the event is then
    // ignored.
    if (const auto* edit = ev.GetSource<DG::IntEdit> ())
        SetPropertyConditionValue (Tavi::IntValue (edit->GetValue ()));
}

void PropertyCriteriaListItem::AngleEditChanged (const DG::RealEditChangeEvent& ev)
{
    // The edit holds degrees and the condition radians: 180 typed is stored as about 3.14159.
    if (const auto* edit = ev.GetSource<DG::RealEdit> ())
        SetNumValue (edit->GetValue () * DegreesToRadians);
}

// Generates events that store the edit's number as it is. The angle event is written out above
// because it alone has to convert.
#define MIREL_REAL_EDIT_EVENT(Event)                                           \
    void PropertyCriteriaListItem::Event (const DG::RealEditChangeEvent& ev)   \
    {                                                                          \
        if (const auto* edit = ev.GetSource<DG::RealEdit> ())                  \
            SetNumValue (edit->GetValue ());                                   \
    }

// All of these store the same kind of value, so the meaning of the number comes from the property
// and not from the value's type.
MIREL_REAL_EDIT_EVENT (AreaEditChanged)
MIREL_REAL_EDIT_EVENT (LengthEditChanged)
MIREL_REAL_EDIT_EVENT (RealEditChanged)
MIREL_REAL_EDIT_EVENT (VolumeEditChanged)
MIREL_REAL_EDIT_EVENT (SAMQuantityEditChanged)
MIREL_REAL_EDIT_EVENT (FontSizeEditChanged)

#undef MIREL_REAL_EDIT_EVENT

void PropertyCriteriaListItem::UC257Changed (const DG::UserControlChangeEvent& ev)
{
    const auto* control = ev.GetSource<UC::AttributeUserControl> ();
    if (control == nullptr)
        return;
    // For the listed control types the number is an attribute index and is stored as such; for the
    // rest it stays a plain integer. The difference matters because values of different types are
    // read differently, although GetAttributeIndexOfValue accepts both.
    switch (control->GetControlType ()) {
        case 2: case 3: case 4: case 9: case 10: case 11:
            SetPropertyConditionValue (Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (control->GetValue ())));
            break;
        default:
            SetPropertyConditionValue (Tavi::IntValue (control->GetValue ()));
            break;
    }
}

void PropertyCriteriaListItem::UC261Changed (const DG::UserControlChangeEvent& ev)
{
    // Here the number is taken as an attribute index whatever the control, without the distinction
    // made in UC257Changed.
    if (const auto* control = ev.GetSource<DG::UserControl> ())
        SetPropertyConditionValue (Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (control->GetValue ())));
}

void PropertyCriteriaListItem::FontPopupChanged (const DG::FontPopUpChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::FontPopUp> ();
    if (popup == nullptr)
        return;
    const Tavi::Int32 fontId = DG::FontFamilyToId (popup->GetSelectedFontFamily (), 0);
    // A negative id means that there is no usable font, and the stored value is kept.
    if (fontId >= 0)
        SetPropertyConditionValue (Tavi::IntValue (fontId));
}

void PropertyCriteriaListItem::TextEditChanged (const DG::TextEditChangeEvent& ev)
{
    const DG::Item* source = ev.GetSource ();
    if (source == nullptr)
        return;
    // The text is read through the general item type, so any control that has a text can be the
    // source.
    const Tavi::StringValue text (source->GetText ());
    Owner<DynamicValue> first;
    for (const Tavi::Ref<EditHandler>& handler : EditHandlerArray (editHandlers)) {
        Owner<DynamicValue> answer = handler->TextEditChanged (text);
        if (first == nullptr && answer != nullptr)
            first = std::move (answer);
    }
    // SetFirstAnswer would not do here: with no answer the typed text itself must be stored. The
    // cast gives both branches the same reference type, so neither value is copied or cut down to
    // its base class.
    SetPropertyConditionValue (first != nullptr ? *first : static_cast<const DynamicValue&> (text));
}

void PropertyCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    // A copy, so the handlers keep a steady value to work from while an answer is being made.
    const Owner<DynamicValue> current = GetPropertyConditionValue ();
    SetFirstAnswer ([&] (EditHandler& handler) { return handler.PopupControlChanged (ev, *current); });
}

void PropertyCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    // A disabled row must not change its value by a click, but the base class still gets the event
    // below.
    if (IsEnabledOnUI ()) {
        const Owner<DynamicValue> current = GetPropertyConditionValue ();
        SetFirstAnswer ([&] (EditHandler& handler) { return handler.ItemClicked (ev, *current); });
    }
    SingleCriteriaItem::ItemClicked (ev);
}

void PropertyCriteriaListItem::ValueSelectorClicked (const DG::ItemEvent& ev)
{
    const Owner<DynamicValue> current = GetPropertyConditionValue ();
    // Nothing is collected, since this call returns no value; a handler that opens a dialog has to
    // bring its result to the row itself.
    for (const Tavi::Ref<EditHandler>& handler : EditHandlerArray (editHandlers))
        handler->ValueSelectorClicked (ev, *current);
}

void PropertyCriteriaListItem::OnTabUserControlTracked (const DG::UserControlTrackEvent& ev)
{
    Owner<DynamicValue> first;
    for (const Tavi::Ref<EditHandler>& handler : EditHandlerArray (editHandlers)) {
        Owner<DynamicValue> answer = handler->OnTabUserControlTracked (ev);
        if (first == nullptr && answer != nullptr)
            first = std::move (answer);
    }
    // With no answer the stored value is shown again, so a preview from an earlier tracking event
    // does not linger. The condition is not written on this path.
    trackedValue = first != nullptr ? std::move (first) : GetPropertyConditionValue ();
    ShowTrackedValue ();
    if (ICriteriaList* list = GetICriteriaList ())
        list->ForceRedraw ();
}

void PropertyCriteriaListItem::OnTabUserControlTrackExited (const DG::UserControlTrackEvent&)
{
    // Tracking ended without a new value: show the value the criterion holds again.
    if (trackedValue->Equals (Condition ().GetValue ()))
        return;
    trackedValue = GetPropertyConditionValue ();
    ShowTrackedValue ();
    if (ICriteriaList* list = GetICriteriaList ())
        list->ForceRedraw ();
}

// ---- controls and drawing -------------------------------------------------------------------

void PropertyCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    // A disabled row gets no value controls of its own, but the base class sets up its part in
    // either case.
    if (IsEnabledOnUI ()) {
        if (IsWellDefinedPropertyCondition ()) {
            // Must come before the next test, which reads the selected operator that this call
            // takes from the condition.
            SetPropertyCriteriaItemOperators ();
            if (NeedToShowValueAndPopup (GetSelectedOperator ())) {
                const Owner<DynamicValue> value = GetPropertyConditionValue ();
                for (const Tavi::Ref<EditHandler>& handler : editHandlers) {
                    // Each control is placed before it is filled, so that it is in the line with
                    // its size set when the value arrives.
                    handler->InitializeOnTabItems (listBox);
                    handler->RefreshOnTabItems (listBox, *value);
                }
            } else {
                // NOTE: the pen number field of column 4 goes too: no value, nothing to edit.
                listBox.RemoveOnTabItem (ValueColumn1);
                // Controls left from an earlier operator would otherwise stay in the line although
                // there is no value to edit.
                listBox.RemoveOnTabItem (ValueColumn2);
                listBox.RemoveOnTabItem (ElemTypePopupColumn);
            }
        } else {
            // With a missing property there is nothing to select, so the button of column 5 is
            // removed.
            listBox.RemoveOnTabItem (ElemTypePopupColumn);
        }
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

Tavi::Optional<UniString> PropertyCriteriaListItem::GetPreviewColumnText (Tavi::Int16 column) const
{
    // If several handlers serve the column, the last one that yields a text wins, while among the
    // edit handlers the first answer counts. A handler that only draws yields no text and leaves
    // the result alone.
    Tavi::Optional<UniString> result;
    const bool enabled = IsEnabledOnUI ();
    for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers) {
        if (handler->GetColumn () != column)
            continue;
        // The tracked value is used, so the preview follows the control while the user is still
        // choosing.
        const Tavi::Optional<UniString> text = handler->CreateDisplayUpdater (enabled, *trackedValue)->GetText ();
        if (text.has_value ())
            result = text;
    }
    // NOTE: the narrow column 5 is not drawn by the list; a value shown only there (a list of
    // texts) is the first preview text, so that the list and its one-line text show it.
    if (!result.has_value () && column == ValueColumn1)
        return GetPreviewColumnText (ElemTypePopupColumn);
    // The fallback above calls this method once more at most, because its condition is not met for
    // column 5.
    return result;
}

Tavi::Optional<UniString> PropertyCriteriaListItem::GetPreviewColumn1Text () const
{
    return GetPreviewColumnText (ValueColumn1);
}

Tavi::Optional<UniString> PropertyCriteriaListItem::GetPreviewColumn2Text () const
{
    return GetPreviewColumnText (ValueColumn2);
}

void PropertyCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    // An operator that needs no value leaves the value columns empty, matching
    // InitializeOnTabItems, which places no value controls then.
    if (!NeedToShowValueAndPopup (GetSelectedOperator ()))
        return;
    const bool enabled = IsEnabledOnUI ();
    bool drawn = false;
    for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers) {
        if (handler->GetColumn () != ev.GetTabFieldIndex ())
            continue;
        handler->CreateDisplayUpdater (enabled, *trackedValue)->UpdateTabItem (ev);
        // Any handler of this column counts as drawn. The text method differs here: it falls back
        // if no text was found, even though a handler exists.
        drawn = true;
    }
    // Draws the handlers of column 5 into the first value column if that column has none of its
    // own.
    if (!drawn && ev.GetTabFieldIndex () == ValueColumn1)
        for (const Tavi::Ref<DisplayHandler>& handler : displayHandlers)
            if (handler->GetColumn () == ElemTypePopupColumn)
                handler->CreateDisplayUpdater (enabled, *trackedValue)->UpdateTabItem (ev);
}

SingleCriteriaItem::InfoIconDetails PropertyCriteriaListItem::GetInfoIconDetails () const
{
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition = GetPropertyDefinition ();
    if (definition == nullptr)
        return InfoIconDetails::NoInfoIcon ();
    const Property::AdditionalDataQuery additionalData;
    // This case is decided completely in its own branch, so for such a property the icon for a
    // disallowed technology below is not reached.
    if (additionalData.IsApproximatelyCalculating (*definition)) {
        const GroupCriteriaListItem* group = GetGroup ();
        if (!IsEnabledOnUI () || group == nullptr)
            return InfoIconDetails::NoInfoIcon ();
        const Tavi::HashSet<Property::ClassId>& affected = additionalData.GetClassIdsAffectedByApproximateCalculation ();
        // One affected class among the selected ones is enough to show the icon; if there is none,
        // the row shows no icon.
        for (const Tavi::Guid& classId : group->GetSelectedToolClassIDs ())
            if (affected.Contains (classId))
                return InfoIconDetails::VisibleWithHelpPopup (5241, 1);
        return InfoIconDetails::NoInfoIcon ();
    }
    if (!MirelEF::PropertyUsesOnlyAllowedTechnologies (*definition, environmentType)) {
        // The environment selects the help page. One without a case of its own falls through to no
        // icon, even though the property is not allowed there.
        switch (environmentType) {
            case MirelEF::VisualOverrideEnvironment:
            case MirelEF::NotificationEnvironment:
            case MirelEF::ModelComparison3DEnvironment:
            case MirelEF::GenerationRulesEnvironment:
            case MirelEF::FloorPlanDisplayOverrideEnvironment: return InfoIconDetails::VisibleWithHelpPopup (5242, 1);
            case MirelEF::CollisionDetectionEnvironment:       return InfoIconDetails::VisibleWithHelpPopup (5243, 1);
            default:                                           break;
        }
    }
    return InfoIconDetails::NoInfoIcon ();
}

// ---- pick-up --------------------------------------------------------------------------------

bool PropertyCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    // Fills the condition from a picked element. Each false return leaves both the condition's
    // value and the tracked value to the caller as not picked up.
    if (!IsWellDefinedPropertyCondition ())
        return false;
    const MirelEF::PropertyEvaluationEnvironment evaluation = settings.GetPropertyEvaluationEnvironment ();
    // The value is looked up in the definitions of the evaluation environment, while the condition
    // is checked below against the project the editor works with.
    const Property::PropertyQuery accessor (evaluation.definitions);
    const Property::ConstSharedPtr<Property::PropertyDefinition> definition =
        accessor.GetDefinition (Condition ().GetPropertyGuid (), Property::LookupAll);
    Owner<DynamicValue> value;
    if (definition != nullptr) {
        // Without an element there is no owner to ask, so the default value of the property is
        // taken.
        if (!elemPart.HasElem ()) {
            value = definition->GetDefaultValue ().Clone ();
        } else {
            const MirelEF::ElemDataGetter getter (elemPart, nullptr, false, nullptr);
            const Owner<Property::IPropertyOwner> owner = MirelEF::CreateOwnerFromElemDataGetter (getter, evaluation);
            value = definition->GetValue (*owner);
        }
    }
    const Property::PropertyQuery query = GetPropertyQuery ();
    // Nothing is written until the value is known to exist, to be normal and to suit the
    // condition. The null test has to come first, as the others use the value.
    if (value == nullptr || !value->IsNormal () || !Condition ().CanTakeValue (*value, query))
        return false;
    if (!Condition ().TakeValue (*value, query))
        return false;
    // The condition may hold the value in another form than the one picked, so the tracked value
    // is read back from it. Controls and list are not refreshed here.
    trackedValue = GetPropertyConditionValue ();
    return true;
}

// ---- the two subclasses ---------------------------------------------------------------------

ContainsNameDecoratorPropertyCriteriaListItem::~ContainsNameDecoratorPropertyCriteriaListItem () = default;

UniString ContainsNameDecoratorPropertyCriteriaListItem::GetPropertyCriteriaNameTail () const
{
    // SetPropertyCriteriaItemName appends this text to the property's name after a space, which
    // tells the row apart from a plain one for the same property.
    return MirelElemFilterUI::GetResourceString (2303, 1);
}

IFCIdPropertyCriteriaListItem::~IFCIdPropertyCriteriaListItem () = default;

const Tavi::Array<MirelEF::CriteriaOperatorEnum>& IFCIdPropertyCriteriaListItem::GetIFCIdSpecificOperators ()
{
    // Built on the first call and kept, so the returned reference stays valid for all rows.
    static const Tavi::Array<MirelEF::CriteriaOperatorEnum> operators { MirelEF::HasValue, MirelEF::HasNoValue };
    return operators;
}

bool IFCIdPropertyCriteriaListItem::RefreshOnOperatorChange (MirelEF::CriteriaOperatorEnum previous)
{
    // Called first and unconditionally, because it also writes the new operator into the
    // condition; placed behind a short-circuit test it could be skipped.
    const bool refresh = PropertyCriteriaListItem::RefreshOnOperatorChange (previous);
    const Tavi::Array<MirelEF::CriteriaOperatorEnum>& idOperators = GetIFCIdSpecificOperators ();
    const bool wasId = idOperators.Contains (previous);
    const bool isId = idOperators.Contains (GetSelectedOperator ());
    // Also asks for a refresh when the selection crosses between the two groups of operators. From
    // HasValue to Equal the flags are true and false, so the answer is true; from HasValue to
    // HasNoValue both are true, and the base class alone decides.
    return refresh || wasId != isId;
}

}  // namespace CriteriaSetEditor
