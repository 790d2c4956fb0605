/*
 * Lets the user pick an opening's anchor from a pop-up and, for two of the six anchors, a project
 * story from a dialog. The anchor and its linked story form one state: plain anchors carry the
 * invalid floor number, and story anchors take the story along. Pop-up choices, element values and
 * existing criteria all end in these two fields, from which the preview text and the new criterion
 * are made. The project is fetched from the environment whenever it is needed and may be absent.
 */
#include "UI/CriteriaList/OpeningAnchorCriteriaListItem.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/RefConditions.hpp"
#include "model/FloorStructure.hpp"
#include "project/Project.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"
#include "toolkit/usercontrols/SelectStoryDialog.hpp"

namespace CriteriaSetEditor {

namespace {

// Pop-up items 1, 2, 3, 5, 6, 7 choose anchors 0 to 5; item 4 is the separator, items 3
// and 7 open the story dialog.
constexpr Tavi::Int32 SeparatorItem = 4;

// Anchors 0 to 5 map to strings 55 to 60. The anchor must be below 6, because 61 and 62 are the
// patterns that take a story name.
Tavi::UniString AnchorText (Tavi::UInt32 anchor)
{
    return MirelElemFilterUI::GetResourceString (5210, int (55 + anchor));
}

Tavi::UniString FallbackText ()
{
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    return setup != nullptr ? setup->fallbackText : Tavi::UniString ();
}

}  // namespace

OpeningAnchorCriteriaListItem::OpeningAnchorCriteriaListItem (const ICriteriaSetEditorEnvironment& environment, const Tavi::UniString& name)
    : SingleCriteriaItem (name, GetDefaultOperatorTextGetter ()), linkedStory (EDB::InvalidFloorNumber), environment (&environment)
{
    // The row offers only these two operators, which the condition stores as type 0 and type 1.
    AddOperator (MirelEF::Equal);
    AddOperator (MirelEF::NotEqual);
    SelectOperator (MirelEF::Equal, false);
}

OpeningAnchorCriteriaListItem::~OpeningAnchorCriteriaListItem () = default;

void OpeningAnchorCriteriaListItem::InitializeOnTabItems (DG::SingleSelListBox& listBox)
{
    if (IsEnabledOnUI ()) {
        OnTabItems* items = GetOnTabItems ();
        if (items == nullptr)
            return;
        DG::TextPopup& popup = *items->textPopup;
        // Other kinds of rows borrow the same pop-up, so their entries have to go before this row
        // adds its own.
        popup.DeleteAllItems ();
        popup.SetButtonType (3);
        popup.SetPopupItemHeight (0);
        for (Tavi::UInt32 a = 0; a < AnchorCount; ++a) {
            // The separator takes up a position of its own. Before anchor 3 the count is 3, so the
            // separator becomes item 4 and anchor 3 becomes item 5; anchor 5 ends up as item 7.
            if (popup.GetItemCount () + 1 == SeparatorItem)
                popup.AppendSeparator ();
            popup.AppendItem (AnchorText (a));
        }
        const Tavi::Int32 size = GetListItemHeight (listBox) - 4;
        popup.SetSize (size, size);
        listBox.SetOnTabItem (ElemTypePopupColumn, popup);
        popup.Show ();
    }
    SingleCriteriaItem::InitializeOnTabItems (listBox);
}

// Also makes sure that the shared controls exist, which ShowAnchorPopup relies on.
bool OpeningAnchorCriteriaListItem::OpensPopupOn (Tavi::Int16 tabFieldIndex, const DG::ListBox* clickedList) const
{
    return IsEnabledOnUI () && GetOnTabItems () != nullptr && clickedList != nullptr && tabFieldIndex == ElemTypePopupColumn;
}

// Call only after OpensPopupOn returned true, as the shared controls are used here without a null
// check.
void OpeningAnchorCriteriaListItem::ShowAnchorPopup ()
{
    DG::TextPopup& popup = *GetOnTabItems ()->textPopup;
    popup.Show ();
    popup.ShowAndTrack ();
}

void OpeningAnchorCriteriaListItem::ItemClicked (const DG::ListBoxClickEvent& ev)
{
    if (OpensPopupOn (ev.GetTabFieldIndex (), ev.GetSource<DG::ListBox> ()))
        ShowAnchorPopup ();
    // The base class gets each click, whether or not the pop-up was opened, whereas a double click
    // is not passed on.
    SingleCriteriaItem::ItemClicked (ev);
}

void OpeningAnchorCriteriaListItem::ItemDoubleClicked (const DG::ListBoxDoubleClickEvent& ev)
{
    if (OpensPopupOn (ev.GetTabFieldIndex (), ev.GetSource<DG::ListBox> ()))
        ShowAnchorPopup ();
}

// Asks for the story first and changes the row only after a valid answer, so cancelling keeps both
// the old anchor and the old story.
void OpeningAnchorCriteriaListItem::ChooseStory (Tavi::UInt32 storyAnchor)
{
    Tavi::ConstRef<PRJ::Project> project;
    environment->GetProject (project);
    const ICriteriaSetEditorEnvironment& env = *environment;
    // The environment is captured by reference and the project by value. Without a project no name
    // can be found and the callback returns false.
    const auto storyName = [&env, project] (Tavi::Int16 storyIndex, Tavi::UniString& name) {
        return project != nullptr && env.GetStoryName (*project, storyIndex, name);
    };
    // The present linked story is handed to the dialog, and a missing project is passed on as a
    // null floor structure.
    OrvanUserInterface::SelectStoryDialog dialog (0, project != nullptr ? &project->GetFloorStructure () : nullptr,
                                                  environment->GetSelection (), linkedStory, storyName, false, {}, false);
    if (!dialog.Invoke () || dialog.GetResponse () != DG::ModalDialog::Accept)
        return;
    const Tavi::Int16 story = dialog.GetSelectedStoryIdx ();
    // Even an accepted dialog can come back without a story, and a story anchor must not be stored
    // without one.
    if (story == EDB::InvalidFloorNumber)
        return;
    // Both fields change together, so an anchor never ends up with a story chosen for another one.
    anchor = storyAnchor;
    linkedStory = story;
}

void OpeningAnchorCriteriaListItem::PopupControlChanged (const DG::UserControlChangeEvent& ev)
{
    const auto* popup = ev.GetSource<DG::PopupControl> ();
    if (popup == nullptr)
        return;
    const Tavi::Int32 item = popup->GetValue ();
    switch (item) {
        case 1: case 2: case 5: case 6:
            // Items after the separator are shifted by one more: item 2 gives anchor 1, item 5
            // gives anchor 3 and item 6 gives anchor 4.
            anchor = item < SeparatorItem ? Tavi::UInt32 (item - 1) : Tavi::UInt32 (item - 2);
            // A plain anchor drops the story that an earlier story anchor may have left.
            linkedStory = EDB::InvalidFloorNumber;
            break;
        // The argument is the anchor, not the item: item 3 stands for anchor 2 and item 7 for
        // anchor 5.
        case 3: ChooseStory (2); break;
        case 7: ChooseStory (5); break;
        default: break;
    }
}

// Empty when no story is linked or no project is available, which makes the preview use its
// fallback text.
Tavi::UniString OpeningAnchorCriteriaListItem::GetStoryText () const
{
    if (linkedStory == EDB::InvalidFloorNumber)
        return {};
    Tavi::ConstRef<PRJ::Project> project;
    environment->GetProject (project);
    if (project == nullptr)
        return {};
    Tavi::UniString name;
    if (!environment->GetStoryName (*project, linkedStory, name))
        return name;
    // The stored value is a floor index, while the text shows the display number that the floor
    // structure assigns to it.
    const Tavi::Int32 displayNumber = project->GetFloorStructure ().FloorNumberToDisplayNumber (linkedStory);
    return Tavi::UniString::Printf ("%d. %T", displayNumber, name);
}

Tavi::Optional<Tavi::UniString> OpeningAnchorCriteriaListItem::GetPreviewColumn1Text () const
{
    Tavi::UniString text;
    // Anchors 0, 1, 3 and 4 show their own text. Anchors 2 and 5 put the story text into pattern
    // 61 or 62, and if that story text is empty the fallback appears.
    if (anchor < AnchorCount && !IsStoryAnchor (anchor)) {
        text = AnchorText (anchor);
    } else if (IsStoryAnchor (anchor)) {
        const Tavi::UniString story = GetStoryText ();
        if (!story.IsEmpty ())
            text = Tavi::UniString::Printf (MirelElemFilterUI::GetResourceString (5210, anchor == 2 ? 61 : 62), story);
    }
    return text.IsEmpty () ? FallbackText () : text;
}

Tavi::Optional<Tavi::UniString> OpeningAnchorCriteriaListItem::GetPreviewColumn2Text () const
{
    return Tavi::UniString ();
}

void OpeningAnchorCriteriaListItem::UpdatePreviewTab (const DG::ListBoxTabItemUpdateEvent& ev)
{
    if (ev.GetTabFieldIndex () != ValueColumn1)
        return;
    DG::DrawContext context (ev);
    context.DrawPlainText (DG::Rect (2, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), GetPreviewColumn1Text ().value_or (""),
                           GetPreviewTextStyle (ev));
}

bool OpeningAnchorCriteriaListItem::Setup (const EDB::ElemPartRef& elemPart, const MirelEF::IEvaluationSettings& settings)
{
    const auto* attribute =
        MirelEF::AttributeRegistry::GetInstance ().SearchAttributeAs<MirelEF::RefAttribute> (GetReferredAttributeGuid ());
    if (attribute == nullptr)
        return false;
    MirelEF::OpeningAnchorCondition condition;
    // The return value reports only whether the attribute supplied a condition. An anchor of 6 or
    // more leaves the row as it was.
    const bool taken = attribute->SetupCondition (elemPart, condition, settings);
    if (taken && condition.GetAnchor () < AnchorCount) {
        anchor = condition.GetAnchor ();
        // The condition's story is read only for anchors 2 and 5, so the other anchors keep the
        // invalid number.
        linkedStory = IsStoryAnchor (anchor) ? condition.GetStory () : EDB::InvalidFloorNumber;
        SelectOperator (condition.GetType () != 0 ? MirelEF::NotEqual : MirelEF::Equal, false);
    }
    return taken;
}

void OpeningAnchorCriteriaListItem::Setup (const MirelEF::IAttributedCriterion& criterion)
{
    const auto* refCriterion = dynamic_cast<const MirelEF::RefCriterion*> (&criterion);
    if (refCriterion == nullptr)
        return;
    const auto* condition = dynamic_cast<const MirelEF::OpeningAnchorCondition*> (refCriterion->GetCondition ());
    // The range is checked before anything is assigned, so a rejected criterion changes neither
    // anchor, story nor operator.
    if (condition == nullptr || condition->GetAnchor () >= AnchorCount)
        return;
    anchor = condition->GetAnchor ();
    // Only the story anchors carry a story; the others keep the row's "no story".
    linkedStory = IsStoryAnchor (anchor) ? condition->GetStory () : EDB::InvalidFloorNumber;
    SelectOperator (condition->GetType () != 0 ? MirelEF::NotEqual : MirelEF::Equal, false);
}

OpeningAnchorCriteriaListItem* OpeningAnchorCriteriaListItem::Clone () const
{
    return new OpeningAnchorCriteriaListItem (*this);
}

MirelEF::ICriterion* OpeningAnchorCriteriaListItem::CreateCriterion () const
{
    // Each write to anchor keeps it within 0 to 5, so this guard matters only if a new writer
    // breaks that rule.
    if (anchor >= AnchorCount)
        return nullptr;
    // NotEqual becomes type 1 and everything else type 0, matching how both Setup overloads read
    // the type back.
    const MirelEF::OpeningAnchorCondition condition (anchor, linkedStory, GetSelectedOperator () == MirelEF::NotEqual ? 1 : 0);
    return new MirelEF::RefCriterion (condition, GetReferredAttributeGuid ());
}

}  // namespace CriteriaSetEditor
