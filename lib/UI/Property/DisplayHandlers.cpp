// Display handlers that show a text: numbers, texts, fonts, enumerations, alignment and the
// generic display text. The attribute and pen handlers are in AttributeDisplayHandlers.cpp.
#include "UI/Property/DisplayHandlers.hpp"

#include <cmath>

#include "CriteriaSetEditorEnvironment.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "UI/Property/DisplayUpdaters.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "base/Exceptions.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/Units.hpp"

namespace CriteriaSetEditor {

using Tavi::DynamicValue;
using Tavi::Owner;
using Tavi::UniString;

namespace {

// 180 divided by pi.
constexpr double RadiansToDegrees = 57.29577951308232;

// The factor is applied to the stored number before it is formatted, so it converts into the unit
// that the kind expects. A value that holds no number gives an empty text.
UniString FormatNum (const DynamicValue& value, DG::ValueKind kind, double factor = 1.0)
{
    const Tavi::Optional<double> number = TryGetNum (value);
    return number.has_value () ? DG::NumberToText (*number * factor, kind) : UniString ();
}

UniString FormatInt (const DynamicValue& value)
{
    const Tavi::Optional<Tavi::Int64> number = TryGetInt (value);
    return number.has_value () ? DG::NumberToText (double (*number), DG::IntegerKind) : UniString ();
}

// Null both for a handler without a row and for a row without a definition, so callers need one
// test for the two cases.
PropertyDefinitionPtr DefinitionOfOwner (const ListItemHandler& handler)
{
    const PropertyCriteriaListItem* row = handler.GetOwnerListItem ();
    return row != nullptr ? row->GetPropertyDefinition () : nullptr;
}

}  // namespace

// ---- updaters -----------------------------------------------------------------------------

TextBasedUpdater::TextBasedUpdater (UniString text) : text (std::move (text)) {}

// The result is set even when the text is empty, which tells such a cell apart from one drawn
// without text.
Tavi::Optional<UniString> TextBasedUpdater::GetText () const
{
    return text;
}

void DrawTextInCell (const DG::ListBoxTabItemUpdateEvent& ev, const UniString& text, Tavi::UInt16 rightReserve)
{
    DG::DrawContext context (ev);
    // Leaves a margin of 2 on each side and keeps the reserved strip free on the right. In a cell
    // 100 wide with a reserve of 20, the text runs from 2 to 78.
    const DG::Rect rect (2, 2, ev.GetWidth () - Tavi::Int32 (rightReserve) - 2, ev.GetHeight () - 2);
    context.DrawPlainText (rect, text, GetPreviewTextStyle (ev));
}

void TextDrawerUpdater::UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev)
{
    DrawTextInCell (ev, GetTextValue (), 0);
}

void TruncatedTextDrawerUpdater::UpdateTabItem (const DG::ListBoxTabItemUpdateEvent& ev)
{
    DrawTextInCell (ev, GetTextValue (), rightReserve);
}

// No result at all, as opposed to an empty text, marks a cell whose content can't be given as
// text.
Tavi::Optional<UniString> NonTextBasedUpdater::GetText () const
{
    return {};
}

// ---- text handlers ------------------------------------------------------------------------

Owner<DisplayHandler::DisplayUpdater> TextDisplayHandler::CreateDisplayUpdater (bool, const DynamicValue& value) const
{
    // The text is worked out when the updater is created, not at each drawing. Text handlers
    // differ only in their GetValueText.
    return Tavi::NewOwner<TextDrawerUpdater> (GetValueText (value));
}

UniString MissingDisplayHandler::GetValueText (const DynamicValue&) const
{
    // The fixed resource text appears whatever the value is.
    return MirelElemFilterUI::GetResourceString (5210, 49);
}

UniString IntDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatInt (value);
}

UniString NumDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatNum (value, DG::RealKind);
}

UniString LengthDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatNum (value, DG::LengthKind);
}

UniString AreaDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatNum (value, DG::AreaKind);
}

UniString VolumeDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatNum (value, DG::VolumeKind);
}

UniString AngleDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // Angles are held in radians and shown in degrees: 1.5708 times the factor gives about 90.
    return FormatNum (value, DG::AngleKind, RadiansToDegrees);
}

Tavi::Int32 GetForceValueKind (Tavi::UInt32 forceKind)
{
    // The table is built on the first call and kept for later ones.
    static const Tavi::HashTable<Tavi::UInt32, Tavi::Int32> kinds = [] {
        Tavi::HashTable<Tavi::UInt32, Tavi::Int32> table;
        table.Add (0, DG::ForceKind);
        table.Add (1, DG::LinearForceKind);
        table.Add (2, DG::SurfaceForceKind);
        return table;
    }();
    const Tavi::Int32* kind = kinds.Find (forceKind);
    // An unknown kind throws instead of falling back to a unit that would misstate the number: 1
    // gives the linear force kind, 3 throws.
    if (kind == nullptr)
        throw Tavi::IllegalReferenceException ();
    return *kind;
}

Tavi::Int32 GetMomentValueKind (Tavi::UInt32 momentKind)
{
    static const Tavi::HashTable<Tavi::UInt32, Tavi::Int32> kinds = [] {
        Tavi::HashTable<Tavi::UInt32, Tavi::Int32> table;
        table.Add (0, DG::MomentKind);
        table.Add (1, DG::LinearMomentKind);
        return table;
    }();
    const Tavi::Int32* kind = kinds.Find (momentKind);
    // Moments have no surface kind, so 2 throws here although it is valid for forces.
    if (kind == nullptr)
        throw Tavi::IllegalReferenceException ();
    return *kind;
}

UniString ForceDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // The kind is looked up before the value is examined, so an unknown force kind throws even for
    // a value without a number.
    return FormatNum (value, DG::ValueKind (GetForceValueKind (forceKind)));
}

UniString MomentDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return FormatNum (value, DG::ValueKind (GetMomentValueKind (momentKind)));
}

UniString FontSizeDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::Optional<double> number = TryGetNum (value);
    // Returns early so that the unit never stands alone without a number.
    if (!number.has_value ())
        return {};
    // A copy, so switching off the suffix below affects this one text and not the current
    // preferences.
    DG::UnitPreferences preferences = DG::UnitPreferences::Current ();
    // The unit text comes from the host, so the number goes without a suffix of its own.
    preferences.showUnitSuffix = false;
    UniString unit;
    environment.GetFontSizeUnitText (unit);
    return DG::NumberToText (*number, DG::FontSizeKind, preferences) + " " + unit;
}

UniString FontDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const Tavi::Optional<Tavi::Int64> fontId = TryGetInt (value);
    return fontId.has_value () ? DG::FontIdToFontFamily (Tavi::Int32 (*fontId)) : UniString ();
}

UniString LeadingDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // Checked here because FormatInt would return an empty text and the suffix would still be
    // appended to it.
    if (!TryGetInt (value).has_value ())
        return {};
    return FormatInt (value) + MirelElemFilterUI::GetResourceString (2303, 2);
}

UniString StringDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return TryGetString (value).value_or (UniString ());
}

UniString GetGenericDisplayText (const DynamicValue& value)
{
    return value.ToDisplayText (DG::UnitPreferences::Current ().realDisplayDigits);
}

UniString DefaultValueDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return GetGenericDisplayText (value);
}

UniString MultiEnumValueDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // The stored value holds keys, and only the definition can turn them into what the user reads.
    // Without an owner row there is no definition and the cell stays empty.
    const PropertyDefinitionPtr definition = DefinitionOfOwner (*this);
    if (definition == nullptr)
        return {};
    const Owner<DynamicValue> display = definition->ConvertToDisplayValue (value);
    return display != nullptr ? GetGenericDisplayText (*display) : UniString ();
}

UniString ClassificationNameDisplayHandler::GetValueText (const DynamicValue& value) const
{
    const PropertyDefinitionPtr definition = DefinitionOfOwner (*this);
    if (definition == nullptr)
        return {};
    // The definition translates the stored value into its display form; a conversion that yields
    // nothing leaves the text empty.
    const Owner<DynamicValue> display = definition->ConvertToDisplayValue (value);
    return display != nullptr ? GetGenericDisplayText (*display) : UniString ();
}

// ---- enumerations -------------------------------------------------------------------------

SingleEnumValueDisplayHandler::SingleEnumValueDisplayHandler (Tavi::Ref<SingleEnumCriteriaHelper> helper) : helper (std::move (helper))
{
    // The parameter has the same name and has already been moved from, so the test must name the
    // member. Later methods use the helper without checking it.
    if (this->helper == nullptr)
        throw Tavi::NullReferenceException ();
}

UniString SingleEnumValueDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // Comes before the key test, so that the value is checked against the refreshed descriptor.
    helper->RefreshDescriptor ();
    // A new row without a default has chosen nothing yet; that is not a missing key.
    if (value.IsUndefined ())
        return {};
    const PropertyDefinitionPtr definition = DefinitionOfOwner (*this);
    // A valid key without a display value also ends at the missing-key text below. A display value
    // that is no string gives an empty text instead.
    if (helper->IsValidKey (definition, value)) {
        const Owner<DynamicValue> display = helper->GetDisplayValue (definition, value);
        if (display != nullptr)
            return TryGetString (*display).value_or (UniString ());
    }
    return helper->GetMissingKeyText ();
}

EnumControlledStringDisplayHandler::EnumControlledStringDisplayHandler (Tavi::Ref<SingleEnumCriteriaHelper> helper)
    : helper (std::move (helper))
{
    // As above, this-> reaches the member and not the moved-from parameter.
    if (this->helper == nullptr)
        throw Tavi::NullReferenceException ();
}

// Unlike the single enumeration, a value that is not among the keys is shown as it is and not
// reported as missing: if "Oak" is no key, the cell reads "Oak". A value that is neither a valid
// key nor a string gives an empty text.
UniString GetEnumControlledText (SingleEnumCriteriaHelper& helper, const PropertyDefinitionPtr& definition, const DynamicValue& value)
{
    helper.RefreshDescriptor ();
    if (helper.IsValidKey (definition, value)) {
        const Owner<DynamicValue> display = helper.GetDisplayValue (definition, value);
        if (display != nullptr)
            return TryGetString (*display).value_or (UniString ());
    }
    return TryGetString (value).value_or (UniString ());
}

UniString EnumControlledStringDisplayHandler::GetValueText (const DynamicValue& value) const
{
    return GetEnumControlledText (*helper, DefinitionOfOwner (*this), value);
}

// ---- text alignment -----------------------------------------------------------------------

const Tavi::Array<TextAlignmentEntry>& GetTextAlignmentTable ()
{
    // The resource texts are read once, on the first call, and the returned reference stays valid
    // afterwards. The order of the entries matters, because FindTextAlignmentPosition returns
    // positions in it.
    static const Tavi::Array<TextAlignmentEntry> table = [] {
        Tavi::Array<TextAlignmentEntry> entries;
        entries.Push ({ 0, 20174, MirelElemFilterUI::GetResourceString (5210, 9) });
        entries.Push ({ 1, 27572, MirelElemFilterUI::GetResourceString (5210, 10) });
        entries.Push ({ -1, 27573, MirelElemFilterUI::GetResourceString (5210, 11) });
        entries.Push ({ 20, 27574, MirelElemFilterUI::GetResourceString (5210, 12) });
        return entries;
    }();
    return table;
}

// Returns a position in the table, not an alignment value: -1 gives 2 and 20 gives 3. A value not
// listed, such as 7, gives 0, the first entry, so the result can be used as an index without a
// check.
Tavi::USize FindTextAlignmentPosition (Tavi::Int64 value)
{
    const Tavi::Array<TextAlignmentEntry>& table = GetTextAlignmentTable ();
    for (Tavi::USize i = 0; i < table.size (); ++i)
        if (table[i].value == value)
            return i;
    return 0;
}

UniString TextAlignmentTextDisplayHandler::GetValueText (const DynamicValue& value) const
{
    // A value without an integer counts as 0 and shows the text of the first entry.
    return GetTextAlignmentTable ()[FindTextAlignmentPosition (TryGetInt (value).value_or (0))].text;
}

// Styles are bits of one number, and 512 and 1024 exclude each other. Turning on 1024 in 513 (512
// + 1) first gives 1537, then 512 is cleared and 1025 remains.
Tavi::Int64 ToggleTextStyle (Tavi::Int64 styles, Tavi::Int32 bit)
{
    // Turning a style off clears its bit alone; the exclusion matters only when one is turned on.
    if ((styles & bit) != 0)
        return styles & ~Tavi::Int64 (bit);
    styles |= bit;
    if (bit == 512)
        styles &= ~Tavi::Int64 (1024);
    else if (bit == 1024)
        styles &= ~Tavi::Int64 (512);
    return styles;
}

}  // namespace CriteriaSetEditor
