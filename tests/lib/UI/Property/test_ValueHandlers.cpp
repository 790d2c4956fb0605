// Display and edit handlers, enumeration helpers and picker handlers on their own: the
// texts, pictures, pop-up contents and values they give for the small test project.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/AttributePickerHandlers.hpp"
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/EditHandlers.hpp"
#include "UI/Property/SingleEnumCriteriaHelper.hpp"
#include "model/Attributes.hpp"
#include "model/CurtainWallTypes.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"
#include "toolkit/usercontrols/AttributePickers.hpp"

using namespace CriteriaSetEditor;
using Tavi::IntValue;
using Tavi::NumValue;
using Tavi::UniString;

namespace {

// Gathers the classes' base element types for the handlers that depend on them. Classes with the
// same base type count once, and an empty list gives the empty set that the mask test uses as its
// zero case.
Tavi::HashSet<MirelElem::ElemType> TypesOf (std::initializer_list<const MirelElem::ClassInfo*> classes)
{
    Tavi::HashSet<MirelElem::ElemType> types;
    for (const MirelElem::ClassInfo* info : classes)
        types.Add (info->GetBaseElemType ());
    return types;
}

UniString TextOf (const DisplayHandler& handler, const Tavi::DynamicValue& value, bool enabled = true)
{
    return handler.CreateDisplayUpdater (enabled, value)->GetText ().value_or ("<none>");
}

// Handlers are tried on a list box with one line and no criteria list behind it. They work on the
// shared controls in items, so what a handler puts there can be checked after the call, even when
// the handler itself is gone.
class ValueHandlers : public ::testing::Test {
protected:
    ValueHandlers () : panel ("List", 700, 300), items (panel), listBox (panel, DG::Rect (0, 0, 660, 200))
    {
        listBox.SetItemHeight (22);
        listBox.SetTabFieldCount (7);
        // Eight bounds make seven fields: field n, counted from 1, runs from bounds[n - 1] to
        // bounds[n]. Field 4 is 420 to 520, which gives the 100 pixels that Draw uses as the cell
        // width.
        const Tavi::Int32 bounds[8] = { 0, 150, 250, 420, 520, 542, 612, 640 };
        for (Tavi::Int16 tab = 1; tab <= 7; ++tab)
            listBox.SetTabFieldProperties (tab, bounds[tab - 1], bounds[tab]);
        // The edit handlers put their controls into the selected line, so a line has to exist and
        // be selected before a test refreshes one.
        listBox.AppendItem ();
        listBox.SelectItem (1);
    }
    // The pen test switches the static unit preferences to feet and inches; without the reset, the
    // lengths expected in metres elsewhere would depend on the order of the tests.
    ~ValueHandlers () override { DG::UnitPreferences::ResetCurrent (); }

    // What the handler draws into a 100 x 22 cell of column 4.
    DG::DrawingRecord Draw (const DisplayHandler& handler, const Tavi::DynamicValue& value, bool enabled = true)
    {
        DG::DrawingRecord record;
        // The event is built by hand, so no redraw is needed and the drawing goes straight into
        // the local record. The expected rectangles in the tests are measured within this 100 x 22
        // cell.
        const DG::ListBoxTabItemUpdateEvent ev (listBox, 1, ValueColumn2, 100, 22, record);
        handler.CreateDisplayUpdater (enabled, value)->UpdateTabItem (ev);
        return record;
    }

    // Separators are pop-up items with a number of their own, so they are kept as "---". A text at
    // array index i is therefore pop-up item i + 1.
    Tavi::Array<UniString> PopupTexts (const DG::PopupControl& popup)
    {
        Tavi::Array<UniString> texts;
        for (Tavi::Int16 i = 1; i <= popup.GetItemCount (); ++i)
            texts.push_back (popup.IsSeparator (i) ? UniString ("---") : popup.GetItemText (i));
        return texts;
    }

    // The pop-up a single-choice handler fills for the helper and the value.
    Tavi::Array<UniString> Filled (const Tavi::Ref<SingleEnumCriteriaHelper>& helper, const Tavi::DynamicValue& value)
    {
        // The handler lives only for this call, but the pop-up belongs to items and keeps its
        // entries and selection. That is why tests can ask for GetSelectedItem afterwards; it
        // tells about the latest call to Filled.
        SingleEnumPopupEditHandler handler (items, helper);
        handler.InitializeOnTabItems (listBox);
        handler.RefreshOnTabItems (listBox, value);
        return PopupTexts (*items.popupControl);
    }

    TestSupport::TestEnvironment environment;
    DG::Panel panel;
    OnTabItems items;
    DG::SingleSelListBox listBox;
};

using Texts = Tavi::Array<UniString>;

}  // namespace

TEST_F (ValueHandlers, NumbersAndTextsByValueKind)
{
    // The values are held through the base class, as their kinds differ from case to case. The
    // last two cases pair a handler with a kind it does not expect.
    const struct {
        Tavi::Ref<DisplayHandler> handler;
        Tavi::Owner<Tavi::DynamicValue> value;
        UniString text;
    } cases[] = {
        { Tavi::NewRef<AngleDisplayHandler> (), Tavi::NewOwner<NumValue> (3.14159265358979), "180.00°" },
        { Tavi::NewRef<LengthDisplayHandler> (), Tavi::NewOwner<NumValue> (2.5), "2.500 m" },
        { Tavi::NewRef<AreaDisplayHandler> (), Tavi::NewOwner<NumValue> (12.0), "12.00 m²" },
        { Tavi::NewRef<IntDisplayHandler> (), Tavi::NewOwner<IntValue> (-42), "-42" },
        { Tavi::NewRef<LeadingDisplayHandler> (), Tavi::NewOwner<IntValue> (120), "120%" },
        { Tavi::NewRef<FontDisplayHandler> (), Tavi::NewOwner<IntValue> (DG::FontFamilyToId ("Verdana")), "Verdana" },
        { Tavi::NewRef<StringDisplayHandler> (), Tavi::NewOwner<Tavi::StringValue> ("REI 90"), "REI 90" },
        { Tavi::NewRef<DefaultValueDisplayHandler> (), Tavi::NewOwner<Tavi::StringListValue> (std::vector<UniString> { "a", "b" }), "a, b" },
        { Tavi::NewRef<MissingDisplayHandler> (), Tavi::NewOwner<NumValue> (1.0), MirelElemFilterUI::GetResourceString (5210, 49) },
        { Tavi::NewRef<TextAlignmentTextDisplayHandler> (), Tavi::NewOwner<IntValue> (-1), "Right" },
        { Tavi::NewRef<TextAlignmentTextDisplayHandler> (), Tavi::NewOwner<IntValue> (7), "Left" },    // not in the table
        // a stored value of the wrong kind shows nothing and breaks nothing
        { Tavi::NewRef<LengthDisplayHandler> (), Tavi::NewOwner<Tavi::StringValue> ("long"), "" },
        { Tavi::NewRef<IntDisplayHandler> (), Tavi::NewOwner<NumValue> (2.0), "" },
    };
    for (const auto& c : cases) {
        // Applied to a reference to the base class, typeid gives the actual handler class, so a
        // failure message tells which case went wrong.
        const DisplayHandler& handler = *c.handler;
        EXPECT_EQ (TextOf (handler, *c.value), c.text) << typeid (handler).name ();
    }
    // 2.5 mm x 72 / 25.4 = 7.087 points, shown with one decimal.
    EXPECT_EQ (TextOf (*Tavi::NewRef<FontSizeDisplayHandler> (environment), NumValue (2.5)), "7.1 pt");    // font sizes are kept in millimetres
    // This handler throws before there is an updater to ask for a text.
    EXPECT_THROW (ForceDisplayHandler (3).CreateDisplayUpdater (true, NumValue (1.0)), Tavi::IllegalReferenceException);
}

TEST_F (ValueHandlers, AttributeNamesAndTheGeneralLayer)
{
    const LayerNameDisplayHandler layers (environment);
    EXPECT_EQ (TextOf (layers, Tavi::AttributeIndexValue (ADB::GeneralLayerIndex)), "General layer");
    EXPECT_EQ (TextOf (layers, Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (2))), "Walls");
    EXPECT_EQ (TextOf (layers, IntValue (2)), "Walls");    // an integer stands for the index
    EXPECT_EQ (TextOf (layers, Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (99))), MirelElemFilterUI::GetResourceString (5210, 49));
    // Changed after the handler was built, and the same handler must then give the other text; the
    // setting is thus read when a text is made and not kept from construction.
    environment.Get ().GetSettings ().hasGeneralLayerText = false;
    EXPECT_EQ (TextOf (layers, Tavi::AttributeIndexValue (ADB::GeneralLayerIndex)), "General");
    // The invalid index and, below, a value without content are cases apart from an index that no
    // attribute has, such as 99 above. Their expected texts come from other resources than the
    // missing text.
    EXPECT_EQ (TextOf (SurfaceNameDisplayHandler (environment), Tavi::AttributeIndexValue (Tavi::InvalidAttributeIndex)),
               MirelElemFilterUI::GetResourceString (700, 1));
    EXPECT_EQ (TextOf (DefaultAttributeNameDisplayHandler (environment, ADB::MEPSystemTypeId), Tavi::AttributeIndexValue ()),
               MirelElemFilterUI::GetResourceString (5210, 29));
}

TEST_F (ValueHandlers, PenTextsPseudoPensAndTheWeightUnit)
{
    // Gives pen 3 a known weight and colour in the active pen table; the texts "0.35 mm" and "0.99
    // pt" and the red swatch below all come from this entry.
    environment.GetProject ().GetAttributeSet ().SetPen (environment.GetProject ().GetAttributeSet ().GetActivePenTable (), 3,
                                                         ADB::Pen { { 200, 0, 0 }, 0.35, "Contours" });
    // One data object is shared by the name, number and icon handlers. Since one handler's work on
    // it could affect the next, the calls below switch back and forth between handlers and between
    // real and pseudo pens.
    const PenControlDataRef data = Tavi::NewRef<UC::PenControlData> (environment.Get ().GetAttributeAccess ());
    const PenNameDisplayHandler name (data);
    const PenIndexDisplayHandler number (data);
    EXPECT_EQ (TextOf (name, IntValue (-1)), "Background");
    EXPECT_EQ (TextOf (name, IntValue (0)), "Transparent");
    EXPECT_EQ (TextOf (name, IntValue (3)), "0.35 mm");
    EXPECT_EQ (TextOf (number, IntValue (3)), "3");
    EXPECT_EQ (TextOf (name, IntValue (1017)), "Custom");
    EXPECT_EQ (TextOf (number, IntValue (1017)), "");    // a pseudo pen has no number
    // The number handler rebuilds the pseudo pens itself, whichever handler ran before.
    EXPECT_EQ (TextOf (name, IntValue (1008)), "RGB Color");
    EXPECT_EQ (TextOf (number, IntValue (1018)), "");
    EXPECT_EQ (TextOf (number, IntValue (3)), "3");

    DG::UnitPreferences imperial;
    imperial.length = { DG::FootFractionInch, 2 };
    DG::UnitPreferences::SetCurrent (imperial);
    // With a length unit of feet and inches the weight is given in points: 0.35 x 72 / 25.4 =
    // 0.992. The handler was built before the preferences changed, so the unit is looked up for
    // each text.
    EXPECT_EQ (TextOf (name, IntValue (3)), "0.99 pt");

    const DG::DrawingRecord swatch = Draw (PenIconDisplayHandler (data), IntValue (3));
    const auto fills = swatch.GetCommands (DG::DrawCommand::Kind::FillRect);
    ASSERT_EQ (fills.size (), 3u);
    // The swatch is 38 wide and ends at the right of the cell with a 2 pixel margin: 100 - 2 = 98
    // across, and 2 to 22 - 2 = 20 down.
    EXPECT_EQ (fills[0].rect, DG::Rect (60, 2, 98, 20));
    EXPECT_EQ (fills[2].color, DG::Color (200, 0, 0));
    EXPECT_EQ (fills[2].rect.GetWidth (), 4);    // 0.35 mm: int (0.35 x 10 + 0.5) pixels
    EXPECT_EQ (Draw (PenIconDisplayHandler (data), IntValue (0)).GetCommands (DG::DrawCommand::Kind::Icon).at (0).icon.GetResourceId (),
               UC::TransparentPenIconId);
}

TEST_F (ValueHandlers, IconsDrawDisabledForADisabledRowAndTextsStay)
{
    const LayerIconDisplayHandler icons (environment);
    // Layer 3 of the small project is hidden and not locked, so the two icons show different
    // states.
    const auto hidden = Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (3));
    const auto drawn = Draw (icons, hidden, false).GetCommands (DG::DrawCommand::Kind::Icon);
    ASSERT_EQ (drawn.size (), 2u);
    EXPECT_EQ (drawn[0].icon.GetResourceId (), 2201);    // not locked
    EXPECT_EQ (drawn[1].icon.GetResourceId (), 2204);    // hidden
    EXPECT_TRUE (drawn[0].IsDisabledLook ());
    EXPECT_EQ (drawn[0].rect, DG::Rect (56, 2, 78, 20));
    // "Hidden" is the name of this layer here, not its state; a disabled row leaves the text as it
    // is.
    EXPECT_EQ (TextOf (LayerNameDisplayHandler (environment), hidden, false), "Hidden");

    // Two rules in one drawing: 99 is not in the alignment table, so the first entry stands in,
    // and this icon keeps its normal look in a disabled row, unlike the layer icons above.
    const auto alignment = Draw (TextAlignmentIconDisplayHandler (), IntValue (99), false).GetCommands (DG::DrawCommand::Kind::Icon);
    ASSERT_EQ (alignment.size (), 1u);
    EXPECT_EQ (alignment[0].icon.GetResourceId (), 20174);    // the first entry
    EXPECT_FALSE (alignment[0].IsDisabledLook ());
}

TEST_F (ValueHandlers, TextStylesToggleAndTheirIconSlots)
{
    // Styles 512 and 1024 exclude each other: switching one on clears the other, so the result is
    // 512 and not 1536. Other bits are toggled independently, as 3 with 2 toggled gives 1.
    EXPECT_EQ (ToggleTextStyle (1024, 512), 512);
    EXPECT_EQ (ToggleTextStyle (512, 1024), 1024);
    EXPECT_EQ (ToggleTextStyle (1 | 2, 2), 1);

    // The handlers share this mode by reference. Giving the element types to one of them changes
    // the set of styles for the others too, so the test sets it through popup and reads it through
    // clicks, then does the reverse.
    const TextStyleModeRef mode = Tavi::NewRef<Tavi::Int32> (0);
    TextStyleIconEditHandler clicks (items, mode);
    TextStylePopupEditHandler popup (items, mode);
    const auto clickAt = [&] (Tavi::Int32 x) {
        // The click event takes a position in the list and not in the cell, so the start of field
        // 4, which is 420, is added to x. A click that hits no style returns null, given here as
        // -1.
        const DG::ListBoxClickEvent ev (listBox, 1, ValueColumn2, listBox.GetTabFieldBeginPosition (ValueColumn2) + x);
        const Tavi::Owner<Tavi::DynamicValue> value = clicks.ItemClicked (ev, IntValue (0));
        return value != nullptr ? IntValue::Get (*value) : -1;
    };
    popup.SetInternalCriteriaUIData (TypesOf ({ &MirelElem::Wall::GetClassInfo () }));
    EXPECT_EQ (clickAt (23), -1);    // slot 1, one pixel in: the gap
    // Slot n draws its icon from 2 + n x 22, so slot 1 starts at 24 and the pixel before it
    // belongs to the gap. By the same sum, 68 is the first pixel of slot 3, whose style is 512.
    EXPECT_EQ (clickAt (24), 2);
    EXPECT_EQ (clickAt (68), 512);
    // A dimension among the element types: three styles only.
    clicks.SetInternalCriteriaUIData (TypesOf ({ &MirelElem::LinearDimension::GetClassInfo () }));
    // The same position hit slot 3 a moment ago; with three styles only slots 0 to 2 are left.
    EXPECT_EQ (clickAt (68), -1);
    // The menu is filled here, so this has to come after the change of element types. The types
    // went to clicks alone, and the three items show that popup sees them through the shared mode.
    popup.InitializeOnTabItems (listBox);
    EXPECT_EQ (items.popupMenu->GetItemCount (), 3);
    EXPECT_EQ (Draw (TextStyleIconDisplayHandler (mode), IntValue (4)).GetCommands (DG::DrawCommand::Kind::Icon).size (), 3u);
}

TEST_F (ValueHandlers, StoryListsByNameModeAndTopLinks)
{
    const UniString notLinked = environment.Get ().GetHostResourceString (101, 2);
    // The second argument decides between numbers with names (1) and bare numbers (0). Stories are
    // listed from the top down, so the entry for story 0 is item 3.
    EXPECT_EQ (Filled (Tavi::NewRef<HomeStorySingleEnumCriteriaHelper> (environment, 1), IntValue (0)),
               (Texts { "2. Second Floor", "1. First Floor", "0. Ground Floor", "-1. Basement" }));
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 3);
    EXPECT_EQ (Filled (Tavi::NewRef<HomeStorySingleEnumCriteriaHelper> (environment, 0), IntValue (0)), (Texts { "2", "1", "0", "-1" }));
    // The basement, the lowest story, is not offered as a top link. The separator takes item 4,
    // which puts the entry for "not linked" at item 5.
    EXPECT_EQ (Filled (Tavi::NewRef<AbsoluteTopLinkStorySingleEnumCriteriaHelper> (environment), IntValue (NotLinkedStoryKey)),
               (Texts { "2. Second Floor", "1. First Floor", "0. Ground Floor", "---", notLinked }));
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 5);
    // Offsets also run downwards from the largest. With stories from -1 to 2 that is 2 - (-1) = 3,
    // and the value 2 selects the second item.
    EXPECT_EQ (Filled (Tavi::NewRef<RelativeTopLinkStorySingleEnumCriteriaHelper> (environment), IntValue (2)),
               (Texts { "Home + 3", "Home + 2", "Home + 1", "---", notLinked }));
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 2);
}

TEST_F (ValueHandlers, PopUpsHaveSeparatorsOnlyBetweenEntriesAndSelectOnlyShownKeys)
{
    // The pen set list's separator key is an integer while its keys are indices.
    EXPECT_EQ (Filled (Tavi::NewRef<PenSetIndexSingleEnumCriteriaHelper> (environment), Tavi::AttributeIndexValue ()),
               (Texts { MirelElemFilterUI::GetResourceString (2318, 1), "---", "Standard" }));
    // The generic panel's separator would end the list: there is none.
    EXPECT_EQ (Filled (Tavi::NewRef<CWPanelTypeSingleEnumCriteriaHelper> (environment), Tavi::StringValue ("Panel 7")),
               (Texts { environment.Get ().GetHostResourceString (13001, 16) }));
    // "Panel 7" is not among the shown keys, so nothing is selected; 0 stands for that, as items
    // count from 1.
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 0);

    // The chosen item maps back to its key, separators counted.
    const auto helper = Tavi::NewRef<AbsoluteTopLinkStorySingleEnumCriteriaHelper> (environment);
    SingleEnumPopupEditHandler handler (items, helper);
    // The refresh fills the pop-up for story 0. The choice is then made by hand on the control,
    // and the handler is told of it through the event below.
    handler.RefreshOnTabItems (listBox, IntValue (0));
    items.popupControl->SelectItem (5);
    const Tavi::Owner<Tavi::DynamicValue> key = handler.PopupControlChanged (DG::UserControlChangeEvent (*items.popupControl, 3), IntValue (0));
    // Fatal, because the next line dereferences the key. Item 5 is only the fourth key; without
    // skipping the separator at item 4 the lookup would be off by one.
    ASSERT_NE (key, nullptr);
    EXPECT_EQ (IntValue::Get (*key), NotLinkedStoryKey);
}

TEST_F (ValueHandlers, BuiltInCurtainWallIdsAndFreeText)
{
    // The pop-up entries, the text field and the display handler rely on this one helper to tell
    // built-in ids from free text, so they are tested against the same object.
    const auto panels = Tavi::NewRef<CWPanelTypeSingleEnumCriteriaHelper> (environment);
    EXPECT_TRUE (panels->IsBuiltInId (MirelElem::CWGenericPanelTypeId));
    EXPECT_FALSE (panels->IsBuiltInId ("Panel Spandrel"));
    EnumControlledStringEditHandler text (items, panels);
    text.RefreshOnTabItems (listBox, Tavi::StringValue (MirelElem::CWGenericPanelTypeId));
    EXPECT_EQ (listBox.GetOnTabItem (ValueColumn1), nullptr);    // the pop-up shows the built-in choice
    // The same handler is refreshed again with a free id: the field must now appear in the line
    // and hold the text.
    text.RefreshOnTabItems (listBox, Tavi::StringValue ("Panel Spandrel"));
    EXPECT_EQ (listBox.GetOnTabItem (ValueColumn1), items.textEdit.get ());
    EXPECT_EQ (items.textEdit->GetText (), "Panel Spandrel");
    // For a built-in id the display shows the host's name for it and not the stored id.
    EXPECT_EQ (TextOf (EnumControlledStringDisplayHandler (panels), Tavi::StringValue (MirelElem::CWGenericPanelTypeId)),
               environment.Get ().GetHostResourceString (13001, 16));
    // These two helpers have no text for a missing key; asking for one is an error in the calling
    // code and throws.
    EXPECT_THROW (panels->GetMissingKeyText (), Tavi::LogicErrorException);
    EXPECT_THROW (BoolCriteriaHelper (environment).GetMissingKeyText (), Tavi::LogicErrorException);
}

TEST_F (ValueHandlers, ProfileMaskFollowsTheElementTypes)
{
    using namespace MirelElem;
    // The mask collects one or more bits over the whole set of types. For a beam and a skylight it
    // is 16 + 4 = 20, and the empty set leaves 0.
    const struct {
        Tavi::HashSet<ElemType> types;
        Tavi::UInt16 mask;
    } cases[] = {
        { TypesOf ({ &Wall::GetClassInfo (), &Column::GetClassInfo () }), 3 },
        { TypesOf ({ &Door::GetClassInfo () }), 16 },
        { TypesOf ({ &Beam::GetClassInfo (), &Skylight::GetClassInfo () }), 20 },
        { TypesOf ({ &RailingHandrail::GetClassInfo () }), 8 },
        { TypesOf ({}), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ComputeProfileElementMask (c.types), c.mask);
}

TEST_F (ValueHandlers, TheLocalDescriptorIsNeverStored)
{
    DefaultEnumerationValueDescriptorForUI<bool> descriptor;
    EXPECT_TRUE (descriptor.AddEntry (Tavi::BoolValue (true), "Yes"));
    // The key alone decides: true is taken already, so the entry is refused although its text is
    // new. A value without content, in the next line, is refused as a key.
    EXPECT_FALSE (descriptor.AddEntry (Tavi::BoolValue (true), "Again"));
    EXPECT_FALSE (descriptor.AddEntry (Tavi::BoolValue (), "Undefined"));
    Tavi::Array<Tavi::Pair<Tavi::Owner<Tavi::DynamicValue>, Tavi::Owner<Tavi::DynamicValue>>> entries;
    // This descriptor serves the user interface only. Writing and reading both throw, so it can't
    // end up in stored data unnoticed.
    EXPECT_THROW (descriptor.WriteStoredEntries (entries), Tavi::LogicErrorException);
    EXPECT_THROW (descriptor.ReadStoredEntries (entries), Tavi::LogicErrorException);
    // Without attribute access the layer combination helper has no list; its users get the null reference.
    LayerCombinationSingleEnumCriteriaHelper combinations (environment);
    // This environment does provide attribute access, so the helper must return a descriptor.
    EXPECT_NE (combinations.GenerateDescriptor (), nullptr);
}

// Stands outside the fixture because it needs the sample building's attributes. The list box has
// no lines or fields; the handlers get the cell size from the event alone.
TEST (AttributeSwatches, FillsAndSurfacesOfTheSampleBuilding)
{
    TestSupport::TestEnvironment environment (SampleHost::BuildSampleBuilding ());
    DG::Panel panel ("List", 300, 100);
    DG::SingleSelListBox listBox (panel, DG::Rect (0, 0, 200, 60));
    const auto draw = [&] (const DisplayHandler& handler, const Tavi::DynamicValue& value) {
        DG::DrawingRecord record;
        handler.CreateDisplayUpdater (true, value)->UpdateTabItem (DG::ListBoxTabItemUpdateEvent (listBox, 1, ValueColumn2, 100, 22, record));
        return record;
    };
    const ADB::AttributeSet& attributes = environment.GetProject ().GetAttributeSet ();
    const FillIconDisplayHandler fills (environment, 0);
    const auto brick = draw (fills, Tavi::AttributeIndexValue (attributes.FindByName (ADB::FillTypeId, "Brick")))
                           .GetCommands (DG::DrawCommand::Kind::Sample);
    ASSERT_EQ (brick.size (), 1u);
    EXPECT_EQ (brick[0].sampleKind, "fill");
    // An index without an attribute still draws something: one sample of kind "invalid" with a
    // question mark, so the missing fill can be seen in the row.
    const auto missing = draw (fills, Tavi::AttributeIndexValue (Tavi::CreateAttributeIndex (99))).GetCommands (DG::DrawCommand::Kind::Sample);
    ASSERT_EQ (missing.size (), 1u);
    EXPECT_EQ (missing[0].sampleKind, "invalid");
    EXPECT_EQ (missing[0].text, "?");

    const auto surface = draw (SurfaceIconDisplayHandler (environment), Tavi::AttributeIndexValue (attributes.FindByName (ADB::SurfaceTypeId, "Brick - Red")));
    const auto squares = surface.GetCommands (DG::DrawCommand::Kind::FillRect);
    ASSERT_EQ (squares.size (), 3u);
    // The square is 18 x 18 and ends at the same 2 pixel margin as the pen swatch: 98 - 18 = 80.
    // The last of the three fills is inset by 2 pixels on each side and carries the surface's
    // colour.
    EXPECT_EQ (squares[0].rect, DG::Rect (80, 2, 98, 20));
    EXPECT_EQ (squares[2].rect, DG::Rect (82, 4, 96, 18));
    EXPECT_EQ (squares[2].color, DG::Color (160, 60, 40));
    // The fill sample stands to the left of the colour square: 16 pixels wide, ending at 77, 3
    // pixels before the square's start at 80.
    EXPECT_EQ (surface.GetCommands (DG::DrawCommand::Kind::Sample).at (0).rect, DG::Rect (61, 3, 77, 19));    // the surface's fill, framed
}

TEST (SampleBuildingLists, HotlinkSourcesMEPSystemsLayerCombinationsAndYesNo)
{
    TestSupport::TestEnvironment environment (SampleHost::BuildSampleBuilding ());
    DG::Panel panel ("List", 300, 100);
    OnTabItems items (panel);
    DG::SingleSelListBox listBox (panel, DG::Rect (0, 0, 200, 60));
    // Does the work of the fixture's Filled for this environment, with the refresh alone filling
    // the pop-up. The handler ends with the call, while items keeps the pop-up, so the selection
    // can be checked afterwards.
    const auto filled = [&] (Tavi::Ref<SingleEnumCriteriaHelper> helper, const Tavi::DynamicValue& value) {
        SingleEnumPopupEditHandler handler (items, std::move (helper));
        handler.RefreshOnTabItems (listBox, value);
        Texts texts;
        for (Tavi::Int16 i = 1; i <= items.popupControl->GetItemCount (); ++i)
            texts.push_back (items.popupControl->IsSeparator (i) ? UniString ("---") : items.popupControl->GetItemText (i));
        return texts;
    };
    // The entry for any source comes first, set off by a separator from the building's own
    // sources; its guid selects item 1.
    EXPECT_EQ (filled (Tavi::NewRef<HotlinkSourceSingleEnumCriteriaHelper> (environment), Tavi::GuidValue (MirelEF::AnyHotlinkSourceGuid)),
               (Texts { MirelElemFilterUI::GetResourceString (2312, 2), "---", "Bathroom Core.pln", "Sink Unit.pln", "Entrance Canopy.pln" }));
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 1);
    EXPECT_EQ (filled (Tavi::NewRef<MEPSystemCriteriaHelper> (environment), Tavi::AttributeIndexValue ()),
               (Texts { MirelElemFilterUI::GetResourceString (5210, 29), "Supply Air", "Exhaust Air", "Cold Water" }));
    EXPECT_EQ (filled (Tavi::NewRef<LayerCombinationSingleEnumCriteriaHelper> (environment), Tavi::AttributeIndexValue ()),
               (Texts { "Plans", "Structure only" }));
    // The list of layer combinations has no entry for an empty value, so nothing is selected. The
    // list of MEP systems above does begin with a text of its own for no system.
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 0);
    EXPECT_EQ (filled (Tavi::NewRef<BoolCriteriaHelper> (environment), Tavi::BoolValue (false)),
               (Texts { MirelElemFilterUI::GetResourceString (2301, 187), MirelElemFilterUI::GetResourceString (2301, 188) }));
    // The entry for true comes first, so false is item 2.
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 2);
    EXPECT_EQ (filled (Tavi::NewRef<CWFrameTypeSingleEnumCriteriaHelper> (environment), Tavi::StringValue ("Frame Cap 60")),
               (Texts { "Invisible", "Generic", "Butt-Glazed", "---", "Frame Box 50", "Frame Cap 60" }));
    // Three built-in frame types and the separator come before the building's own types, so "Frame
    // Cap 60" is item 4 + 2 = 6.
    EXPECT_EQ (items.popupControl->GetSelectedItem (), 6);
}
