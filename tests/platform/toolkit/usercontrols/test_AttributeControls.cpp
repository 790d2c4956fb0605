/*
 * Checks that controls and pop-up pickers offer the right attributes from an attribute set, and
 * that drawing helpers turn attributes into recorded samples. The fixture fills one set with pens,
 * layers, profiles, fills, a surface and a room category, and hands it to the controls through an
 * access object. A control gets its data as user data and a callback that determines the choices;
 * a picker gets a data object that filters the set. Answers for a picker are queued with the
 * driver before the picker is invoked.
 */
#include <gtest/gtest.h>

#include "toolkit/Buttons.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/Testing/Driver.hpp"
#include "toolkit/usercontrols/AttributePickers.hpp"
#include "toolkit/usercontrols/AttributeUserControls.hpp"
#include "toolkit/usercontrols/DrawingUtilities.hpp"

using namespace UC;
using ADB::CreateAttributeIndex;

namespace {

struct Attributes : ::testing::Test {
    ADB::AttributeSet set;
    // Takes the address of set, so it is declared after it and goes away before it.
    ADB::AttributeAccess access { &set };
    DG::Panel panel { "Criteria", 400, 300 };
    DG::Testing::Driver driver;

    Attributes ()
    {
        const ADB::AttributeIndex table = set.AddAttribute (Tavi::NewOwner<ADB::PenTable> ("Default"));
        set.SetActivePenTable (table);
        set.SetPen (table, 3, ADB::Pen { { 200, 0, 0 }, 0.35, "Red" });
        set.AddAttribute (Tavi::NewOwner<ADB::Layer> ("General"));
        set.AddAttribute (Tavi::NewOwner<ADB::Layer> ("Walls"));
        // The first flag makes a layer visible and the second keeps it unlocked; the layer picker
        // data leave out a layer when either is false, unless told to include such layers.
        set.AddAttribute (Tavi::NewOwner<ADB::Layer> ("Hidden", false, true));
        set.AddAttribute (Tavi::NewOwner<ADB::Layer> ("Locked", true, false));
        set.AddAttribute (Tavi::NewOwner<ADB::Profile> ("Wall profile", ADB::WallProfileUsage));
        set.AddAttribute (Tavi::NewOwner<ADB::Profile> ("Door frame", ADB::OpeningProfileUsage));
        // The 64-bit pattern returns as hexadecimal text in the recorded fill sample.
        set.AddAttribute (Tavi::NewOwner<ADB::Fill> ("Hatch", ADB::FillKind::Vector, ADB::DraftingFillUsage, 0x8142241818244281ull));
        set.AddAttribute (Tavi::NewOwner<ADB::Fill> ("Brick", ADB::FillKind::Vector, ADB::CutFillUsage));
        set.AddAttribute (Tavi::NewOwner<ADB::Surface> ("Paint", ADB::Color { 10, 20, 30 }));
        set.AddAttribute (Tavi::NewOwner<ADB::RoomCategory> ("Office", "OF", ADB::Color { 0, 128, 0 }));
    }
};

Tavi::Array<Tavi::Int32> Values (const Tavi::Array<AttributeChoice>& choices)
{
    Tavi::Array<Tavi::Int32> values;
    for (const AttributeChoice& c : choices)
        values.push_back (c.value);
    return values;
}

}  // namespace

TEST_F (Attributes, PenControlsOfferThePenTableAndThePseudoPensOfTheirData)
{
    PenControlData pens (&access);
    UC257 control (panel, DG::Rect (0, 0, 16, 16));
    control.SetUserData (&pens);
    control.SetCallback (PenControlCallBack);
    control.SetControlType (1);

    const Tavi::Array<AttributeChoice> plain = control.GetChoices ();
    ASSERT_EQ (plain.size (), 255u) << "a pen table holds 255 pens";
    // The choices count from 0 and the pens from 1, so entry 2 is pen 3, coloured red in the
    // fixture.
    EXPECT_EQ (plain[2].color, DG::Color (200, 0, 0));

    AddCustomPseudoPen (pens);
    AddCustomPseudoPen (pens);
    EXPECT_EQ (pens.GetAdditionalPens ().size (), 1u) << "one custom pen, however often it is added";
    EXPECT_TRUE (control.OffersValue (CustomPenIndex));
    EXPECT_FALSE (control.OffersValue (RGBPenIndex));
    // No new SetUserData is needed after the pens change: the control's next answer already
    // reflects the changed data.
    pens.RemoveAdditionalPens ();
    EXPECT_FALSE (control.OffersValue (CustomPenIndex));

    control.SetCallback (GMPenWNullControlCallBack);
    const Tavi::Array<Tavi::Int32> values = Values (control.GetChoices ());
    // The null variant puts -1 and 0 ahead of the pens; -1 is shown with the background pen text.
    EXPECT_EQ (values[0], -1);
    EXPECT_EQ (values[1], 0);
    control.SetValue (-1);
    EXPECT_EQ (control.GetText (), GetAttributeControlSetupData ()->backgroundPenText);

    // An attribute access as user data works as well; without an attribute set nothing is offered.
    control.SetUserData (&access);
    control.SetCallback (OrvanZoneCatControlCallBack);
    EXPECT_EQ (Values (control.GetChoices ()), Tavi::Array<Tavi::Int32> { 1 });
    ADB::AttributeAccess empty;
    control.SetUserData (&empty);
    EXPECT_TRUE (control.GetChoices ().empty ());

    // The index is stored even though the control offers nothing at this point.
    SetAttributeIndexToUserControl (control, CreateAttributeIndex (7));
    EXPECT_EQ (control.GetAttributeIndex (), CreateAttributeIndex (7));
}

TEST_F (Attributes, MaterialControlsCanOfferTheGeneralEntry)
{
    UC257 control (panel, DG::Rect (0, 0, 16, 16));
    control.SetUserData (&access);
    control.SetCallback (MaterialControlCallBack);
    EXPECT_EQ (Values (control.GetChoices ()), Tavi::Array<Tavi::Int32> { 1 });
    control.SetCallback (MaterialWithGeneralControlCallBack);
    // Value 0 is the general entry and precedes the surface, which has index 1.
    EXPECT_EQ (Values (control.GetChoices ()), (Tavi::Array<Tavi::Int32> { 0, 1 }));
}

// A snapshot lists what the control offers (value, name, colour) and names the value shown,
// so that a page can offer the same choices by name.
TEST_F (Attributes, ASnapshotOfAControlListsItsChoicesByName)
{
    UC257 control (panel, DG::Rect (0, 0, 16, 16));
    control.SetUserData (&access);
    control.SetCallback (MaterialWithGeneralControlCallBack);
    const Tavi::Array<AttributeChoice> choices = control.GetChoices ();
    ASSERT_EQ (choices.size (), 2u);
    control.SetValue (choices[1].value);

    const DG::SnapshotNode shot = DG::TakeSnapshot (panel);
    const DG::SnapshotNode* node = shot.Find ("UC257");
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->Get ("shows").value_or ("<none>"), "Paint");
    ASSERT_EQ (node->table.size (), 3u);
    EXPECT_EQ (node->table[0], (Tavi::Array<Tavi::UniString> { "value", "text", "color" }));
    EXPECT_EQ (node->table[1][0], Tavi::UniString::Printf ("%d", choices[0].value));
    // Row 0 holds the headings, so the choice at 1 sits in row 2; its colour 10, 20, 30 reads 0a,
    // 14, 1e in hexadecimal.
    EXPECT_EQ (node->table[2], (Tavi::Array<Tavi::UniString> { Tavi::UniString::Printf ("%d", choices[1].value), "Paint", "#0a141e" }));

    // Without an attribute set there is nothing to choose and no table.
    ADB::AttributeAccess empty;
    control.SetUserData (&empty);
    control.SetCallback (MaterialControlCallBack);
    EXPECT_TRUE (DG::TakeSnapshot (panel).Find ("UC257")->table.empty ());
}

TEST_F (Attributes, PickersOfferWhatTheirDataAllowsAndAnswerTheChosenIndex)
{
    const struct {
        const char* what;
        Tavi::Array<Tavi::UniString> names;
        // Held by value, because the picker data that produce the entries are temporaries and gone
        // when the loop runs.
        Tavi::Array<PickerEntry> entries;
    } cases[] = {
        { "profiles for walls, with the custom entry", { "Custom Profile", "Wall profile" },
          ProfilePickerData (set, 1, ADB::WallProfileUsage).GetEntries () },
        { "profiles for doors", { "Door frame" }, ProfilePickerData (set, 0, ADB::OpeningProfileUsage).GetEntries () },
        { "every profile", { "Wall profile", "Door frame" }, ProfilePickerData (set, 0, 0).GetEntries () },
        { "layers without hidden and locked ones", { "General", "Walls" }, LayerPickerData (set, false, false).GetEntries () },
        { "every layer", { "General", "Walls", "Hidden", "Locked" }, LayerPickerData (set, true, true).GetEntries () },
    };
    for (const auto& c : cases) {
        Tavi::Array<Tavi::UniString> names;
        for (const PickerEntry& e : c.entries)
            names.push_back (e.name);
        EXPECT_EQ (names, c.names) << c.what;
    }

    // Fill presets: cut fills only, but the always-shown fill too.
    const FillPickerData fills (set);
    FillPickerPopUp cutFills (panel.GetId (), 1, fills, FillPickerFilter (2));
    ASSERT_EQ (cutFills.GetEntries ().size (), 1u);
    EXPECT_EQ (cutFills.GetEntries ()[0].name, "Brick");
    const ADB::AttributeIndex hatch = set.FindByName (ADB::FillTypeId, "Hatch");
    // Hatch is a drafting fill and would be filtered out by 2; passed as the second argument it is
    // offered all the same.
    FillPickerPopUp withHatch (panel.GetId (), 1, fills, FillPickerFilter (2, hatch));
    EXPECT_TRUE (withHatch.Offers (hatch));

    // Through the driver: a chosen entry, a cancel, an entry that is not offered.
    DG::PushCheck anchor (panel, DG::Rect (0, 0, 16, 16));
    const ProfilePickerData profiles (set, 1, ADB::WallProfileUsage);
    ProfilePickerPopUp picker (panel.GetId (), anchor.GetId (), profiles);
    // Invoke reports the outcome as its return value, so the answer must be waiting before it is
    // called.
    ChooseInNextPicker (driver, ProfilePickerData::CustomProfileIndex);
    ASSERT_TRUE (picker.Invoke ());
    EXPECT_EQ (picker.GetSelectedIndex (), ProfilePickerData::CustomProfileIndex);
    CancelNextPicker (driver);
    EXPECT_FALSE (picker.Invoke ());
    // The door frame has the opening usage and is not among these wall profiles, so Invoke throws;
    // the picker still has to end up closed.
    ChooseInNextPicker (driver, set.FindByName (ADB::ProfileTypeId, "Door frame"));
    EXPECT_THROW (picker.Invoke (), Tavi::IllegalArgumentException);
    EXPECT_FALSE (picker.IsOpen ());

    // A layer picker shows its selection on the button it is anchored on.
    const LayerPickerData layers (set, false, false);
    LayerPickerPopUp layerPicker (panel.GetId (), anchor.GetId (), layers);
    // Setting the selection alone updates the button, without opening the picker.
    layerPicker.SetSelectedIndex (set.FindByName (ADB::LayerTypeId, "Walls"));
    EXPECT_EQ (anchor.GetText (), "Walls");
}

TEST_F (Attributes, DrawingUtilitiesRecordSwatchesAndMarkMissingAttributes)
{
    DG::DrawingRecord record;
    DG::DrawContext context (record, DG::Rect (0, 0, 100, 20));
    DrawColorIntoRect (context, set, 3, DG::Rect (60, 2, 98, 18), true);
    // The table ends at pen 255, so this call records a sample of kind "invalid" instead of
    // drawing nothing or throwing.
    DrawColorIntoRect (context, set, 300, DG::Rect (60, 2, 98, 18));
    DrawFillPattern (context, set, set.FindByName (ADB::FillTypeId, "Hatch"), DG::Rect (60, 2, 98, 18), DG::Colors::Black,
                     DG::Colors::Black, DG::Colors::White);
    const auto samples = record.GetCommands (DG::DrawCommand::Kind::Sample);
    ASSERT_EQ (samples.size (), 3u);
    // Samples come in the order of the calls. The colour 200, 0, 0 is C80000, and the last
    // argument of the first call, true, adds "disabled".
    EXPECT_EQ (samples[0].ToString (), "sample(60,2,98,18) penColor 3 #C80000/#FFFFFF \"Red\" disabled");
    EXPECT_EQ (samples[1].sampleKind, "invalid") << "pen 300 does not exist";
    EXPECT_EQ (samples[2].text, "Hatch 8142241818244281");
    // The frame takes one unit on each side: 60,2,98,18 becomes 61,3,97,17.
    EXPECT_EQ (samples[2].rect, DG::Rect (61, 3, 97, 17)) << "inside its frame";
}
