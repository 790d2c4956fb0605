// Property rows on a real criteria list over the sample building, driven as a user would:
// every edited row's criterion finds the elements it describes.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "engine/CriterionExpression.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/NameDialog.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "support/ElemTypeChoice.hpp"
#include "support/ListBoxPanel.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributePickers.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"
#include "toolkit/usercontrols/PopUpDialogs.hpp"

using namespace CriteriaSetEditor;

namespace {

// Module under which the fixture's panel is registered; RegisteredPanel passes it on, so the
// registration and the panel built from it refer to the same number.
constexpr DG::ResModule PanelModule = 9301;

// Runs as an argument of the panel member's constructor, so the module is registered before the
// panel is created from it.
DG::ResModule RegisteredPanel ()
{
    return TestSupport::RegisterListBoxPanel (PanelModule, "Find and Select");
}

Tavi::UniString Text (const Tavi::Optional<Tavi::UniString>& text)
{
    return text.value_or ("<none>");
}

// A test picks a tool in the element type row, adds a property row, edits it through the driver
// and then compares up to three results of that one edit: the value held in the row's condition,
// the preview text, and the number of building elements the whole list finds. A new fixture object
// is made per test, so rows and removed properties don't carry over to the next one.
class PropertyRowsOnTheSampleBuilding : public ::testing::Test {
protected:
    PropertyRowsOnTheSampleBuilding ()
        : environment (SampleHost::BuildSampleBuilding ()),
          panel (RegisteredPanel (), 1),
          list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1)
    {
        // The tests work on the list box directly, so its set-up is finished here, before a test
        // body selects or adds a line.
        list.InitListBox ();
    }
    // The current unit preferences are static state that outlives the fixture. Resetting them
    // here, and not at the end of the test that changes them, also covers a test left early by a
    // fatal assertion; otherwise a later test could see "4000 mm" where it expects "4.000 m".
    ~PropertyRowsOnTheSampleBuilding () override { DG::UnitPreferences::ResetCurrent (); }

    OnTabItems& Items () { return list.GetOnTabItems (); }
    DG::SingleSelListBox& ListBox () { return list.GetListItem (); }

    // Chooses the tool of the class in the element type row.
    void ChooseElemType (const MirelElem::ClassInfo& info)
    {
        driver.SelectListBoxLine (ListBox (), 1);
        const Tavi::Int16 item = TestSupport::ToolItemOf (environment, list, info);
        // Item 0 means that the class has no tool. The fatal assertion keeps 0 from being chosen
        // in the menu, but it leaves only this helper; the calling test runs on.
        ASSERT_NE (item, 0) << "no tool for " << info.GetName ();
        driver.ChoosePopupItem (*Items ().popupMenu, item);
    }

    // Finds a project property by its name; the first match wins. An unknown name marks the test
    // as failed and returns a default guid, because a fatal assertion can't be used in a function
    // that returns a value.
    Tavi::Guid CustomProperty (const char* name)
    {
        for (const auto& definition : environment.GetProject ().GetPropertyDefinitions ().GetDefinitions ())
            if (definition->GetName () == name)
                return definition->GetGuid ();
        ADD_FAILURE () << "no property " << name;
        return {};
    }

    // Adds the property's row; it is the selected row afterwards.
    PropertyCriteriaListItem& Add (const Tavi::Guid& property)
    {
        list.CreateAndAddNewPropertyCriterion (property);
        // The new row is reached through the list box selection, so this must follow the adding
        // directly. The cast gives null both when the line has no row and when the row is of
        // another kind.
        auto* row = dynamic_cast<PropertyCriteriaListItem*> (list.GetRowOfLine (ListBox ().GetSelectedItem ()));
        // An exception ends the test here, as there is no row to return a reference to; gtest
        // reports it as a failure.
        if (row == nullptr)
            throw std::runtime_error ("the property row was not added");
        return *row;
    }

    // How many elements of the building the list's expression finds.
    int CountMatches ()
    {
        // The expression is made anew on each call, so the count follows the latest edit. A list
        // that gives no expression yields -1, which can't be mistaken for an expression that finds
        // 0 elements.
        const Tavi::Owner<MirelEF::CriterionExpression> expression = list.CreateCriterionExpression ();
        if (expression == nullptr)
            return -1;
        return TestSupport::CountMatches (environment, *expression->GetCriterion ());
    }

    // The order of these members matters: the list is constructed from the panel and the
    // environment, so both must be declared before it, and they are destroyed after it.
    TestSupport::TestEnvironment environment;
    DG::Panel panel;
    DG::Testing::Driver driver;
    CriteriaList list;
};

}  // namespace

TEST_F (PropertyRowsOnTheSampleBuilding, ALengthEditedInItsFieldIsHeldAndPreviewedInTheUnitPreferences)
{
    ChooseElemType (MirelElem::Wall::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::GeometryLengthPropertyId);
    // Checks that the length field really sits in the selected row before it is driven; a value
    // typed into a field that is not shown would prove nothing about the row.
    ASSERT_EQ (ListBox ().GetOnTabItem (ValueColumn1), Items ().lengthEdit.get ());
    driver.EnterValue (*Items ().lengthEdit, 4.0);
    EXPECT_EQ (Tavi::NumValue::Get (row.GetCondition ().GetValue ()), 4.0);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "4.000 m");
    EXPECT_EQ (CountMatches (), 3);    // the print corner partition of every story above the basement

    // Only the preferences change here, the row is not touched. The preview must therefore be
    // formatted when it is asked for: the stored 4.0 stays in metres and is shown as 4.0 x 1000 =
    // 4000 with 0 decimals.
    DG::UnitPreferences preferences;
    preferences.length = { DG::Millimeter, 0 };
    DG::UnitPreferences::SetCurrent (preferences);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "4000 mm");
}

TEST_F (PropertyRowsOnTheSampleBuilding, AnAngleOfNinetyDegreesIsStoredInRadians)
{
    ChooseElemType (MirelElem::Shell::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::GeometryAnglePropertyId);
    ASSERT_EQ (ListBox ().GetOnTabItem (ValueColumn1), Items ().angleEdit.get ());
    // The field takes degrees while the condition holds radians: 90 x pi / 180 =
    // 1.5707963267948966. The comparison below is exact, so the conversion must give this very
    // double, and the preview turns it back into degrees.
    driver.EnterValue (*Items ().angleEdit, 90.0);
    EXPECT_EQ (Tavi::NumValue::Get (row.GetCondition ().GetValue ()), 1.5707963267948966);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "90.00°");
    EXPECT_EQ (CountMatches (), 1);    // the wind screen
}

TEST_F (PropertyRowsOnTheSampleBuilding, APenChosenInItsPopUpAndAPseudoPenHidesTheNumberField)
{
    ChooseElemType (MirelElem::Wall::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::FloorPlanContourPenPropertyId);
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), Items ().userControl257.get ());

    // Sets the value on the row itself, without the pop-up. For this pseudo pen the row takes the
    // number field out of ValueColumn2 and leaves the second preview text empty.
    row.SetPropertyConditionValue (Tavi::IntValue (1017));
    EXPECT_EQ (ListBox ().GetOnTabItem (ValueColumn2), nullptr);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "Custom");
    EXPECT_EQ (Text (row.GetPreviewText2 ()), "");

    driver.ChangeUserControlValue (*Items ().userControl257, 3);
    EXPECT_EQ (Tavi::IntValue::Get (row.GetCondition ().GetValue ()), 3);
    // An ordinary pen brings the number field back. It already shows 3, the pen chosen in the
    // other control, because both controls edit the one condition value.
    ASSERT_EQ (ListBox ().GetOnTabItem (ValueColumn2), Items ().intEdit2.get ());
    EXPECT_EQ (Items ().intEdit2->GetValue (), 3);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "0.35 mm");
    EXPECT_EQ (Text (row.GetPreviewText2 ()), "3");
    EXPECT_EQ (CountMatches (), 16);    // the exterior walls of four stories

    // The number field sets the pen as well.
    driver.EnterValue (*Items ().intEdit2, 1);
    EXPECT_EQ (Tavi::IntValue::Get (row.GetCondition ().GetValue ()), 1);
    EXPECT_EQ (CountMatches (), 21);    // the interior walls: 3 in the basement, 6 on each story
}

TEST_F (PropertyRowsOnTheSampleBuilding, ATextStyleBitIsToggledInThePopUpAndDrawnAsIcons)
{
    ChooseElemType (MirelElem::Text::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::FloorPlanTextStylesPropertyId);
    DG::PopupMenu& styles = *Items ().popupMenu;
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), &styles);
    ASSERT_EQ (styles.GetItemCount (), 6);    // no dimension among the element types: all six styles
    driver.ChoosePopupItem (styles, 2);       // italic
    // Item 2 toggles the bit with value 2. The result is exactly 2 only if no other bit was set,
    // so this also pins the new row's starting value; a start of 1 would give 3.
    EXPECT_EQ (Tavi::IntValue::Get (row.GetCondition ().GetValue ()), 2);
    EXPECT_TRUE (styles.IsItemChecked (2));
    EXPECT_FALSE (styles.IsItemChecked (1));

    // The icons are read from what was last drawn, so the list must draw again after the toggle.
    ListBox ().Redraw ();
    const DG::DrawingRecord& drawing = ListBox ().GetTabItemDrawing (ListBox ().GetSelectedItem (), ValueColumn2);
    const auto icons = drawing.GetCommands (DG::DrawCommand::Kind::Icon);
    ASSERT_EQ (icons.size (), 6u);
    EXPECT_EQ (icons[0].icon.GetResourceId (), 2901);    // bold off
    EXPECT_EQ (icons[1].icon.GetResourceId (), 2902);    // italic on
    // Icon slots are 22 pixels apart and begin 2 pixels into the cell: slot 3 starts at 2 + 3 x 22
    // = 68 and is 20 wide. The bottom edge is taken from the icon itself, so the height is not
    // checked.
    EXPECT_EQ (icons[3].rect, DG::Rect (68, 2, 88, icons[3].rect.GetBottom ()));
    EXPECT_EQ (CountMatches (), 1);    // "Fire exit"
}

TEST_F (PropertyRowsOnTheSampleBuilding, AnEnumerationChosenInItsPopUpAndTrackingThatChangesOnlyThePreview)
{
    // No tool is chosen in this test, so the row can find elements of different classes, as the
    // wall and the window at the end show.
    PropertyCriteriaListItem& row = Add (CustomProperty ("Renovation Status"));
    DG::PopupControl& popup = *Items ().popupControl;
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), &popup);
    ASSERT_EQ (popup.GetItemCount (), 3);
    EXPECT_EQ (popup.GetItemText (3), "To Be Demolished");

    driver.ChoosePopupItem (popup, 3);
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "To Be Demolished");
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "To Be Demolished");
    EXPECT_EQ (CountMatches (), 1);    // the interior wall to be demolished on the first floor

    // Moving through the open pop-up shows the entry under the pointer, and nothing more.
    row.OnTabUserControlTracked (DG::UserControlTrackEvent (popup, 2));
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "Existing");
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "To Be Demolished");
    EXPECT_EQ (CountMatches (), 1);
    // Leaving it without a choice shows the criterion's value again.
    row.OnTabUserControlTrackExited (DG::UserControlTrackEvent (popup, 2));
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "To Be Demolished");

    // Unlike the direct calls above, this moves over items 1 and 2 and then chooses 2, so the
    // tracked entry becomes the condition's value.
    driver.TrackPopupItems (popup, { 1, 2 }, 2);
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "Existing");
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "Existing");
    EXPECT_EQ (CountMatches (), 2);    // a ground-floor wall and window
}

TEST_F (PropertyRowsOnTheSampleBuilding, AListPropertyThroughTheMultipleChoiceDialog)
{
    PropertyCriteriaListItem& row = Add (CustomProperty ("Inspection Tags"));
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), Items ().button.get ());
    // The answer has to be queued before the button is pressed, because the modal dialog runs
    // inside PressButton and the lambda is called from there. A fatal assertion in the lambda
    // leaves only the lambda.
    driver.AnswerNextDialog<UD::MultipleChoicePopUpDialog> ([] (UD::MultipleChoicePopUpDialog& dialog) {
        ASSERT_EQ (dialog.GetData ().GetItemCount (), 4u);
        dialog.GetData ().SetChecked (2, true);    // "Thermal"
        dialog.PostCloseRequest (DG::ModalDialog::Accept);
    });
    driver.PressButton (*Items ().button);
    // Fails if the button opened no dialog, in which case the queued answer would still be
    // waiting.
    driver.ExpectNoPendingAnswers ();
    EXPECT_EQ (Tavi::StringListValue::Get (row.GetCondition ().GetValue ()), (std::vector<Tavi::UniString> { "Thermal" }));
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "Thermal");
    EXPECT_EQ (CountMatches (), 24);    // the windows of three stories
}

TEST_F (PropertyRowsOnTheSampleBuilding, APropertyTheProjectNoLongerHasShowsAsMissingWithStatusTwo)
{
    PropertyCriteriaListItem& added = Add (CustomProperty ("Keywords"));
    added.SetPropertyConditionValue (Tavi::StringListValue ({ "quiet" }));
    EXPECT_EQ (Text (added.GetPreviewText1 ()), "quiet");
    EXPECT_EQ (CountMatches (), 1);    // the quiet room

    // The host tells its lists from the event loop when the project's properties change.
    ASSERT_TRUE (environment.GetProject ().GetPropertyDefinitions ().RemoveDefinition (CustomProperty ("Keywords")));
    // Removing the definition does not reach the list by itself; the notice waits in the event
    // loop. Checks made before this call would still see the old state.
    driver.ProcessEvents ();
    // The property row is kept although its property is gone: item 0 is the element type row, item
    // 1 the property row.
    ASSERT_EQ (list.GetGroup ().GetItemsCount (), 2u);
    // The row is fetched again from the group instead of through added, so the checks don't depend
    // on the list having kept the same row object.
    const CompositeCriteriaItem& composite = *list.GetGroup ().EnumerateItems ()[1];
    const auto* row = dynamic_cast<const PropertyCriteriaListItem*> (composite.GetFirstItem ());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->GetName (), MirelElemFilterUI::GetResourceString (2301, 248));
    EXPECT_EQ (Text (row->GetPreviewText1 ()), MirelElemFilterUI::GetResourceString (5210, 49));
    EXPECT_EQ (composite.GetStatus (), DisabledOnUIDropWhenStoring);
    EXPECT_TRUE (row->GetCriteriaListItemPropertyGuid ().IsNull ());
    // The criterion stays in the row, so that a restored property is found again.
    EXPECT_EQ (Tavi::StringListValue::Get (row->GetCondition ().GetValue ()), (std::vector<Tavi::UniString> { "quiet" }));
}

TEST_F (PropertyRowsOnTheSampleBuilding, AProfileFromItsPickerAndTheCustomProfileAsNoProfile)
{
    ChooseElemType (MirelElem::Column::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::ConstructionProfilePropertyId);
    DG::PushCheck& button = *Items ().pushCheck;
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), &button);
    // Looked up by name, so the test doesn't depend on the order in which the building creates its
    // profiles.
    const Tavi::AttributeIndex heb200 = environment.GetProject ().GetAttributeSet ().FindByName (ADB::ProfileTypeId, "HEB 200");
    driver.AnswerNextDialog<UC::ProfilePickerPopUp> ([&] (UC::ProfilePickerPopUp& picker) {
        EXPECT_EQ (picker.GetEntries ().size (), 3u);    // the custom profile and the two column profiles
        picker.Choose (heb200);
    });
    // The check button only serves to open the picker. It must be off again once the picker has
    // closed, or the next toggle would start from the wrong state.
    driver.Toggle (button);
    EXPECT_FALSE (button.IsChecked ());
    EXPECT_EQ (Tavi::AttributeIndexValue::Get (row.GetCondition ().GetValue ()), heb200);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), "HEB 200");
    EXPECT_EQ (CountMatches (), 12);    // four steel columns on each story

    // A click into the value cells opens the picker as well.
    UC::ChooseInNextPicker (driver, UC::ProfilePickerData::CustomProfileIndex);
    driver.ClickListBoxCell (ListBox (), ListBox ().GetSelectedItem (), ValueColumn2);
    driver.ExpectNoPendingAnswers ();
    // The picker's custom entry has an index of its own, CustomProfileIndex, but the condition
    // stores the invalid index in its place, and the preview has a separate text for that.
    EXPECT_EQ (Tavi::AttributeIndexValue::Get (row.GetCondition ().GetValue ()), Tavi::InvalidAttributeIndex);
    EXPECT_EQ (Text (row.GetPreviewText1 ()), MirelElemFilterUI::GetResourceString (700, 2));
}

TEST_F (PropertyRowsOnTheSampleBuilding, AListOfTextsThroughTheMultiLineDialogAndTextThatIsNoLength)
{
    PropertyCriteriaListItem& keywords = Add (CustomProperty ("Keywords"));
    driver.AnswerNextDialog<UD::MultiLineEditPopUpDialog> ([&] (UD::MultiLineEditPopUpDialog& dialog) {
        // The text ends with a line break, yet the result below has two entries: the empty last
        // line must not become a third keyword.
        driver.TypeText (dialog.GetEdit (), "quiet\ndaylight\n");
        dialog.PostCloseRequest (DG::ModalDialog::Accept);
    });
    driver.PressButton (*Items ().button);
    EXPECT_EQ (Tavi::StringListValue::Get (keywords.GetCondition ().GetValue ()), (std::vector<Tavi::UniString> { "quiet", "daylight" }));
    EXPECT_EQ (Text (keywords.GetPreviewText1 ()), "quiet, daylight");
    EXPECT_EQ (CountMatches (), 1);    // the quiet room

    ChooseElemType (MirelElem::Wall::GetClassInfo ());
    PropertyCriteriaListItem& length = Add (Property::GeometryLengthPropertyId);
    // A valid length is entered first, so that the refused text can be seen to leave 4.0 in place
    // and not merely a starting value.
    driver.EnterValue (*Items ().lengthEdit, 4.0);
    EXPECT_THROW (driver.TypeText (*Items ().lengthEdit, "long"), DG::Testing::DriverException);
    EXPECT_EQ (Tavi::NumValue::Get (length.GetCondition ().GetValue ()), 4.0);
}

TEST_F (PropertyRowsOnTheSampleBuilding, ANameFromTheHostsNameDialogAndCancelKeepsTheValue)
{
    ChooseElemType (MirelElem::Room::GetClassInfo ());
    PropertyCriteriaListItem& row = Add (Property::IdAndCategoriesNamePropertyId);
    ASSERT_EQ (ListBox ().GetOnTabItem (ElemTypePopupColumn), Items ().button.get ());
    driver.AnswerNextDialog<SampleHost::NameDialog> ([&] (SampleHost::NameDialog& dialog) {
        driver.TypeText (dialog.GetNameEdit (), "Lobby");
        driver.PressButton (dialog.GetOKButton ());
    });
    driver.PressButton (*Items ().button);
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "Lobby");
    EXPECT_EQ (Items ().textEdit->GetText (), "Lobby");
    EXPECT_EQ (CountMatches (), 1);    // the lobby on the ground floor

    // Cancelling is queued before the press, like an answer. The value must still be "Lobby"
    // afterwards, neither cleared nor replaced.
    driver.CancelNextDialog ();
    driver.PressButton (*Items ().button);
    EXPECT_EQ (Tavi::StringValue::Get (row.GetCondition ().GetValue ()), "Lobby");
}
