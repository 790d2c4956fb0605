// Display handlers of attribute values: names, pens, swatches and icons. Pictures go through
// the attribute-control library's drawing utilities; nothing is drawn without attribute
// access.
#include <algorithm>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/Property/DisplayHandlers.hpp"
#include "UI/Property/DisplayUpdaters.hpp"
#include "model/AttributeSet.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Units.hpp"
#include "toolkit/usercontrols/AttributeControlSetup.hpp"
#include "toolkit/usercontrols/AttributePickers.hpp"
#include "toolkit/usercontrols/DrawingUtilities.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

// Gives null when the environment has no attribute access. Callers must test for that: the Draw
// methods then paint nothing and the name handlers fall back to a fixed text.
const ADB::AttributeSet* AttributeHandlers::AttributesOf (const ICriteriaSetEditorEnvironment& environment)
{
    const ADB::AttributeAccess* access = environment.GetAttributeAccess ();
    return access != nullptr ? access->GetAttributeSetPtr () : nullptr;
}

// The presets are not in the order of the kinds: kind 1 becomes preset 2, kind 2 becomes preset 3,
// and a kind above 2 becomes preset 1. The fill swatch and the fill picker both go through here,
// so they agree on which fills belong to a kind.
Tavi::Int32 AttributeHandlers::FillPresetOf (Tavi::UInt32 fillKind)
{
    switch (fillKind) {
        case 0:  return 0;
        case 1:  return 2;
        case 2:  return 3;
        default: return 1;
    }
}

namespace {

using AttributeHandlers::AttributesOf;
using AttributeHandlers::FillPresetOf;

// Points per millimetre, 72 / 25.4. A pen of 0.25 mm is shown as 0.71 points.
constexpr double MillimetresToPoints = 2.8346456692913;

DG::Icon LibIcon (Tavi::Int32 id)
{
    return DG::Icon (DG::ResModule (MirelElemFilterUI::GetLibResModule ()), id);
}

DG::Color ToDGColor (const ADB::Color& color)
{
    return DG::Color (color.red, color.green, color.blue);
}

Tavi::Int32 IconFlags (bool enabledOnUI)
{
    return enabledOnUI ? DG::DrawIconFlags::Normal : DG::DrawIconFlags::Disabled;
}

// Black, then white one pixel in, then the colour one more pixel in.
void DrawFrameSquare (DG::DrawContext& context, const DG::Rect& rect, DG::Color color)
{
    // The order matters: each fill covers the inside of the one before, so one pixel of black and
    // one pixel of white remain as the frame.
    context.FillRect (rect, DG::Colors::Black);
    context.FillRect (rect.Inset (1), DG::Colors::White);
    context.FillRect (rect.Inset (2), color);
}

// A failed lookup gives the same resource text as absent attribute access, whatever the call may
// have left in the name. Handlers for which an invalid index is a real choice must test for it
// before they come here.
UniString AttributeName (const ICriteriaSetEditorEnvironment& environment, Tavi::UInt16 typeId, Tavi::AttributeIndex index)
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    UniString name;
    if (attributes == nullptr || attributes->AttributeIndexToName (ADB::AttributeTypeId (typeId), index, name) != Tavi::NoError)
        return MirelElemFilterUI::GetResourceString (5210, 49);
    return name;
}

// A band 38 pixels wide at the right end of the field, 2 pixels off the right, top and bottom
// edges. In a field 100 wide it runs from 60 to 98.
DG::Rect SwatchRect (const DG::ListBoxTabItemUpdateEvent& ev)
{
    return DG::Rect (ev.GetWidth () - 40, 2, ev.GetWidth () - 2, ev.GetHeight () - 2);
}

// Carries all that one drawing needs until the list box asks for it: the enabled state, its own
// copy of the value and the function that draws.
class IconUpdater : public NonTextBasedUpdater {
public:
    using DrawFn = std::function<void (DG::DrawContext&, const DG::ListBoxTabItemUpdateEvent&, bool, const DynamicValue&)>;
    IconUpdater (bool enabledOnUI, Owner<DynamicValue> value, DrawFn draw) : enabledOnUI (enabledOnUI), value (std::move (value)), draw (std::move (draw)) {}

    void UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev) override
    {
        DG::DrawContext context (ev);
        draw (context, ev, enabledOnUI, *value);
    }

private:
    bool enabledOnUI;
    // A clone made by CreateDisplayUpdater, so the value that was passed in need not outlive this
    // updater.
    Owner<DynamicValue> value;
    DrawFn draw;
};

}  // namespace

// The lambda keeps a bare pointer to this handler and calls its virtual Draw at each update, so
// the handler must live as long as the updaters it hands out.
Owner<DisplayHandler::DisplayUpdater> IconDisplayHandler::CreateDisplayUpdater (bool enabledOnUI, const DynamicValue& value) const
{
    return Tavi::NewOwner<IconUpdater> (enabledOnUI, value.Clone (),
                                        [this] (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabled,
                                                const DynamicValue& v) { Draw (context, ev, enabled, v); });
}

// ---- names --------------------------------------------------------------------------------

UniString DefaultAttributeNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::AttributeIndex index = GetAttributeIndexOfValue (value);
    // NOTE: "no MEP system" is a choice of the MEP pop-up, not a missing attribute.
    if (attributeTypeId == ADB::MEPSystemTypeId && !index.IsValid ())
        return MirelElemFilterUI::GetResourceString (5210, 29);
    // For the other attribute types an invalid index gets no text of its own and goes to the
    // common lookup.
    return AttributeName (GetEnvironment (), attributeTypeId, index);
}

UniString LayerNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::AttributeIndex index = GetAttributeIndexOfValue (value);
    // The general layer takes the environment's own wording only where there is one; otherwise it
    // is looked up by index like the other layers.
    if (index == ADB::GeneralLayerIndex && GetEnvironment ().HasGeneralLayerText ()) {
        UniString text;
        return GetEnvironment ().GetGeneralLayerText (text);
    }
    return AttributeName (GetEnvironment (), ADB::LayerTypeId, index);
}

UniString SurfaceNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::AttributeIndex index = GetAttributeIndexOfValue (value);
    // No surface is a value of its own here, so it gets a separate text and never reaches the
    // lookup.
    if (!index.IsValid ())
        return MirelElemFilterUI::GetResourceString (700, 1);
    return AttributeName (GetEnvironment (), ADB::SurfaceTypeId, index);
}

UniString ProfileNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::AttributeIndex index = GetAttributeIndexOfValue (value);
    // An invalid index stands for the custom profile, which is also what the profile picker
    // returns for that choice, so it must not be shown as a failed lookup.
    if (!index.IsValid ())
        return MirelElemFilterUI::GetResourceString (700, 2);
    return AttributeName (GetEnvironment (), ADB::ProfileTypeId, index);
}

UniString CompositeNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return AttributeName (GetEnvironment (), ADB::CompositeTypeId, GetAttributeIndexOfValue (value));
}

// ---- swatches and icons -------------------------------------------------------------------

void BuildingMaterialIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                                               const DynamicValue& value) const
{
    // The library takes the flag the other way round from this method, hence the negation. Without
    // attributes the field stays empty.
    if (const ADB::AttributeSet* attributes = AttributesOf (environment))
        UC::DrawBuildingMaterial (context, *attributes, GetAttributeIndexOfValue (value), SwatchRect (ev), !enabledOnUI);
}

void CompositeIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                                        const DynamicValue& value) const
{
    if (const ADB::AttributeSet* attributes = AttributesOf (environment))
        UC::DrawCompWall (context, *attributes, GetAttributeIndexOfValue (value), SwatchRect (ev), DG::Colors::Black, DG::Colors::Black,
                          DG::Colors::Black, DG::Colors::Black, true, true, true, true, !enabledOnUI);
}

void LineTypeIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool,
                                       const DynamicValue& value) const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return;
    DG::Color foreColor = DG::Colors::Black;
    // The line follows the colour the list gives to this item, if it has one, and is black
    // otherwise. An event whose source is not a list box also leaves it black.
    if (const auto* listBox = ev.GetSource<DG::ListBox> (); listBox != nullptr && listBox->HasItemColor (ev.GetListItem ()))
        foreColor = listBox->GetItemColor (ev.GetListItem ());
    UC::DrawLineIntoRect (context, *attributes, GetAttributeIndexOfValue (value), SwatchRect (ev), foreColor, DG::Colors::White);
}

void FillIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool,
                                   const DynamicValue& value) const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return;
    // The same filter as the one the fill picker is built with, so a fill that the picker would
    // not offer for this kind is not shown as a valid pattern here.
    const UC::FillPickerFilter filter (FillPresetOf (fillKind), Tavi::InvalidAttributeIndex, {});
    const Tavi::AttributeIndex index = GetAttributeIndexOfValue (value);
    const ADB::Fill* fill = attributes->Get<ADB::Fill> (index);
    // A fill that does not exist and one that the filter rejects end alike, with a question mark
    // in place of the pattern.
    if (fill != nullptr && filter.Shows (*fill))
        UC::DrawFillPattern (context, *attributes, index, SwatchRect (ev), DG::Colors::Black, DG::Colors::Black, DG::Colors::White);
    else
        UC::DrawInvalidAttr (context, SwatchRect (ev), "?");
}

void SurfaceIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool,
                                      const DynamicValue& value) const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return;
    const ADB::Surface* surface = attributes->Get<ADB::Surface> (GetAttributeIndexOfValue (value));
    // An index with no surface behind it leaves the field empty, unlike the fill icon, which marks
    // such a case.
    if (surface == nullptr)
        return;
    const Tavi::Int32 w = ev.GetWidth ();
    const Tavi::Int32 h = ev.GetHeight ();
    // The swatch band is split into two parts of 18 pixels with a gap of 2: the surface's fill on
    // the left and its colour on the right. In a field 100 wide they run from 60 to 78 and from 80
    // to 98.
    UC::DrawFillPattern (context, *attributes, surface->GetFill (), DG::Rect (w - 40, 2, w - 22, h - 2), DG::Colors::Black,
                         DG::Colors::Black, DG::Colors::White);
    DrawFrameSquare (context, DG::Rect (w - 20, 2, w - 2, h - 2), ToDGColor (surface->GetColor ()));
}

void RoomCategoryIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool,
                                           const DynamicValue& value) const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return;
    const ADB::RoomCategory* category = attributes->Get<ADB::RoomCategory> (GetAttributeIndexOfValue (value));
    if (category == nullptr)
        return;
    // Takes the place of the colour square of a surface, so the colours of both kinds of row line
    // up at the right edge.
    DrawFrameSquare (context, DG::Rect (ev.GetWidth () - 20, 2, ev.GetWidth () - 2, ev.GetHeight () - 2), ToDGColor (category->GetColor ()));
}

void LayerIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                                    const DynamicValue& value) const
{
    const ADB::AttributeSet* attributes = AttributesOf (environment);
    if (attributes == nullptr)
        return;
    const ADB::Layer* layer = attributes->Get<ADB::Layer> (GetAttributeIndexOfValue (value));
    if (layer == nullptr)
        return;
    const Tavi::Int32 w = ev.GetWidth ();
    const Tavi::Int32 h = ev.GetHeight ();
    // Each icon gets a slot as wide as the row is high, counted from the right edge. With a field
    // of 100 by 20 the lock state is drawn from 60 to 80 and the visibility from 80 to 100.
    context.DrawIcon (DG::Rect (w - 2 * h, 2, w - h, h - 2), LibIcon (layer->IsLocked () ? 2202 : 2201), IconFlags (enabledOnUI));
    context.DrawIcon (DG::Rect (w - h, 2, w, h - 2), LibIcon (layer->IsHidden () ? 2204 : 2203), IconFlags (enabledOnUI));
}

void TextAlignmentIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool,
                                            const DynamicValue& value) const
{
    // A value that is not an integer is looked up as 0. The table is indexed directly, so
    // FindTextAlignmentPosition has to give a position inside it for unknown numbers too.
    const TextAlignmentEntry& entry = GetTextAlignmentTable ()[FindTextAlignmentPosition (TryGetInt (value).value_or (0))];
    context.DrawIcon (DG::Rect (ev.GetWidth () - 30, 2, ev.GetWidth () - 10, ev.GetHeight () - 2), LibIcon (entry.iconId),
                      DG::DrawIconFlags::Normal, 1.0);
}

TextStyleIconDisplayHandler::TextStyleIconDisplayHandler (TextStyleModeRef mode) : mode (std::move (mode))
{
    // Null is refused here because Draw reads through the mode without a test. The member is
    // checked, not the parameter, which has already been moved from.
    if (this->mode == nullptr)
        throw Tavi::NullReferenceException ();
}

void TextStyleIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                                        const DynamicValue& value) const
{
    const Tavi::Int64 styles = TryGetInt (value).value_or (0);
    // The mode is read at each drawing, not kept from construction, so the number of icons follows
    // what the mode holds at that moment: six for 1, otherwise three.
    const Tavi::Int32 slots = *mode == 1 ? 6 : 3;
    for (Tavi::Int32 k = 0; k < slots; ++k) {
        const bool set = (styles & TextStyleBits[k]) != 0;
        // The icons come in pairs, the set one first, and the slots are 22 pixels apart with 20
        // used. For k = 2 the icon is 2904 when the bit is set and 2905 when it is not, drawn from
        // 46 to 66.
        context.DrawIcon (DG::Rect (2 + 22 * k, 2, 22 + 22 * k, ev.GetHeight () - 2), LibIcon (2900 + 2 * k + (set ? 0 : 1)),
                          IconFlags (enabledOnUI));
    }
}

// ---- pens ---------------------------------------------------------------------------------

void RebuildAdditionalPens (UC::PenControlData& data, Tavi::Int64 penNumber)
{
    // The pen data is shared by several handlers, so what an earlier row added is dropped first.
    // Afterwards the data holds at most the one pseudo pen that this number needs, and none for an
    // ordinary pen.
    data.RemoveAdditionalPens ();
    // Both sides are cut to 16 bits, so a number matches whether it was stored as signed or
    // unsigned: -2 and 65534 compare equal.
    switch (Tavi::UInt16 (penNumber)) {
        case Tavi::UInt16 (UC::RGBPenIndex):       UC::AddRGBPseudoPen (data); break;
        case Tavi::UInt16 (UC::CustomPenIndex):    UC::AddCustomPseudoPen (data); break;
        case Tavi::UInt16 (UC::NoOutlinePenIndex): UC::AddNoOutlinePseudoPen (data); break;
        default:                                   break;
    }
}

PenNameDisplayHandler::PenNameDisplayHandler (PenControlDataRef penControlData) : penControlData (std::move (penControlData))
{
    // The pen methods use the shared data without testing it, so a null reference has to be
    // stopped at construction.
    if (this->penControlData == nullptr)
        throw Tavi::NullReferenceException ();
}

UniString PenNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::Int64 n = TryGetInt (value).value_or (0);
    // Must come before GetAdditionalPen below, which can find only the pseudo pens that are in the
    // data at that time. A value that is not an integer counts as 0 here and so clears them.
    RebuildAdditionalPens (*penControlData, n);
    const UC::AttributeControlSetupData* setup = UC::GetAttributeControlSetupData ();
    if (setup == nullptr || !TryGetInt (value).has_value ())
        return {};
    // Asked before the special numbers and the pen table, so the text of a pseudo pen wins over
    // both.
    if (const UC::AdditionalPen* pen = penControlData->GetAdditionalPen (Tavi::Int32 (n)))
        return pen->text;
    if (n == -1)
        return setup->backgroundPenText;
    if (n == 0)
        return setup->transparentPenText;
    const ADB::AttributeSet* attributes = penControlData->GetAttributeSet ();
    const ADB::Pen* pen = attributes != nullptr ? attributes->GetPen (Tavi::Int32 (n)) : nullptr;
    // A number with no pen in the table, or no table at all, gives an empty text instead of a
    // weight.
    if (pen == nullptr)
        return {};
    // Weights are held in millimetres and are converted just for the text, when the user's length
    // unit is imperial.
    if (DG::IsImperialLengthUnit (DG::UnitPreferences::Current ().length.unit))
        return UniString::Printf ("%.2f %s", pen->weight * MillimetresToPoints, setup->pointUnitText);
    return UniString::Printf ("%.2f %s", pen->weight, setup->millimeterUnitText);
}

PenIndexDisplayHandler::PenIndexDisplayHandler (PenControlDataRef penControlData) : DisplayHandler (4), penControlData (std::move (penControlData))
{
    if (this->penControlData == nullptr)
        throw Tavi::NullReferenceException ();
}

Owner<DisplayHandler::DisplayUpdater> PenIndexDisplayHandler::CreateDisplayUpdater (bool, const DynamicValue& value) const
{
    const Tavi::Optional<Tavi::Int64> n = TryGetInt (value);
    // NOTE: rebuilt here as well, so that the text never depends on which pen handler ran last.
    RebuildAdditionalPens (*penControlData, n.value_or (0));
    UniString text;
    // The text stays empty for a value that is not an integer, for a pseudo pen and for a number
    // outside 16 bits, such as 40000. The range test also means that the cast to 16 bits cannot
    // change the number.
    if (n.has_value () && !penControlData->IsAdditionalPen (Tavi::Int32 (*n)) && *n >= -32768 && *n <= 32767)
        text = UniString::Printf ("%d", Tavi::Int32 (Tavi::Int16 (*n)));
    return Tavi::NewOwner<TruncatedTextDrawerUpdater> (text, 40);
}

PenIconDisplayHandler::PenIconDisplayHandler (PenControlDataRef penControlData) : penControlData (std::move (penControlData))
{
    if (this->penControlData == nullptr)
        throw Tavi::NullReferenceException ();
}

void PenIconDisplayHandler::Draw (DG::DrawContext& context, const DG::ListBoxTabItemUpdateEvent& ev, bool enabledOnUI,
                                  const DynamicValue& value) const
{
    const Tavi::Int64 n = TryGetInt (value).value_or (0);
    // The last branch below looks up a pseudo pen, so the shared data has to be set up for this
    // row's number first.
    RebuildAdditionalPens (*penControlData, n);
    const DG::Rect r = SwatchRect (ev);
    context.FillRect (r, DG::Colors::Black);
    // Leaves a black frame one pixel wide. The contents start at an inset of 3, which keeps two
    // pixels of white around them.
    context.FillRect (r.Inset (1), DG::Colors::White);
    const DG::Rect r3 = r.Inset (3);
    DG::Rect s = r3;
    // The left part, at most 10 pixels wide, shows the weight, and the rest shows the colour after
    // a gap of 2. In a field 100 wide the inner area runs from 63 to 95, the weight part from 63
    // to 73 and the colour part from 75 to 95.
    s.SetRight (std::min (r3.GetRight (), r3.GetLeft () + 10));
    DG::Rect t = r3;
    t.SetLeft (s.GetRight () + 2);
    const ADB::AttributeSet* attributes = penControlData->GetAttributeSet ();
    if (n >= 1 && n <= 255) {
        const ADB::Pen* pen = attributes != nullptr ? attributes->GetPen (Tavi::Int32 (n)) : nullptr;
        // The emptiness test also protects the clamp below, whose upper limit must not be less
        // than 1. A very low row can leave no room inside the frame.
        if (pen != nullptr && !s.IsEmpty ()) {
            // Ten pixels per millimetre, rounded, at least 1 and at most the width of the part:
            // 0.25 mm gives 3 pixels, while 2 mm would give 20 and is cut to 10.
            const Tavi::Int32 width = std::clamp (Tavi::Int32 (pen->weight * 10 + 0.5), Tavi::Int32 (1), s.GetWidth ());
            // Centres the bar: 3 pixels in a part 10 wide leave (10 - 3) / 2 = 3 on the left, so
            // the bar runs from 66 to 69 in the example above.
            const Tavi::Int32 left = s.GetLeft () + (s.GetWidth () - width) / 2;
            context.FillRect (DG::Rect (left, s.GetTop (), left + width, s.GetBottom ()), ToDGColor (pen->color));
        }
        // Does not depend on the pen having been found: the number itself is handed to the
        // library, even when no weight bar was drawn.
        if (attributes != nullptr)
            UC::DrawColorIntoRect (context, *attributes, Tavi::Int32 (n), t, !enabledOnUI);
    } else if (n == 0) {
        context.DrawIcon (r3, DG::Icon (UC::AttributeControlResModule, UC::TransparentPenIconId));
    } else if (n == -1) {
        context.DrawIcon (r3, DG::Icon (UC::AttributeControlResModule, UC::BackgroundPenIconId));
    } else if (const UC::AdditionalPen* pen = penControlData->GetAdditionalPen (Tavi::Int32 (n))) {
        // Reached by numbers outside -1 to 255. One that is no pseudo pen leaves just the empty
        // frame.
        context.DrawIcon (r3, pen->icon);
    }
}

}  // namespace CriteriaSetEditor
