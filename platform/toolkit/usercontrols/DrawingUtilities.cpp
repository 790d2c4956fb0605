/*
 * Turns attributes into drawing calls on a draw context. The public functions look the attribute
 * up in the given set and, when it is missing, draw the invalid mark and return, so callers need
 * not check the index first. Otherwise they lay down any fills and frames and record one sample
 * with the attribute's index, a descriptive text and its colours. Nothing is kept between calls.
 */
#include "toolkit/usercontrols/DrawingUtilities.hpp"

#include <cstdio>

namespace UC {

namespace {

DG::Color ToColor (const ADB::Color& c)
{
    return DG::Color (c.red, c.green, c.blue);
}

// Writes the 64-bit pattern as exactly 16 upper-case hex digits, padded with zeros: 255 becomes
// "00000000000000FF". With the terminator that takes 17 of the buffer's 24 characters.
Tavi::UniString PatternText (Tavi::UInt64 pattern)
{
    char buf[24];
    std::snprintf (buf, sizeof (buf), "%016llX", static_cast<unsigned long long> (pattern));
    return Tavi::UniString (buf);
}

}  // namespace

void DrawColorIntoRect (DG::DrawContext& context, const ADB::AttributeSet& attributes, DG::Int32 pen, const DG::Rect& rect, bool disabledLook)
{
    const ADB::Pen* p = attributes.GetPen (pen);
    if (p == nullptr) {
        DrawInvalidAttr (context, rect, "?");
        return;
    }
    context.DrawSample (rect, "penColor", pen, p->description, ToColor (p->color), DG::Colors::White, disabledLook);
}

void DrawFillPattern (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex fill, const DG::Rect& rect,
                      DG::Color foreColor, DG::Color frameColor, DG::Color backColor, bool disabledLook)
{
    const ADB::Fill* f = attributes.Get<ADB::Fill> (fill);
    if (f == nullptr) {
        DrawInvalidAttr (context, rect, "?");
        return;
    }
    context.FrameRect (rect, frameColor);
    // The sample is inset by one so that it lies within the frame drawn just before.
    context.DrawSample (rect.Inset (1), "fill", fill.ToInt32 (), f->GetName () + " " + PatternText (f->GetPattern ()), foreColor, backColor,
                        disabledLook);
}

void DrawLineIntoRect (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex lineType, const DG::Rect& rect,
                       DG::Color foreColor, DG::Color backColor)
{
    const ADB::LineType* l = attributes.Get<ADB::LineType> (lineType);
    if (l == nullptr) {
        DrawInvalidAttr (context, rect, "?");
        return;
    }
    // Joins the dash lengths with single spaces, two decimals each: 1.5 and 0.5 give "1.50 0.50",
    // shown after the name as " [1.50 0.50]". A line type without dashes shows its name alone.
    Tavi::UniString dashes;
    for (double d : l->GetDashes ())
        dashes += (dashes.IsEmpty () ? "" : " ") + Tavi::UniString::Printf ("%.2f", d);
    context.FillRect (rect, backColor);
    context.DrawSample (rect, "lineType", lineType.ToInt32 (), l->GetName () + (dashes.IsEmpty () ? "" : " [" + dashes + "]"), foreColor,
                        backColor, false);
}

void DrawCompWall (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex composite, const DG::Rect& rect,
                   DG::Color skinLineColor, DG::Color coreColor, DG::Color contourColor, DG::Color separatorColor, bool skinLines,
                   bool core, bool contour, bool separators, bool disabledLook)
{
    const ADB::Composite* c = attributes.Get<ADB::Composite> (composite);
    if (c == nullptr) {
        DrawInvalidAttr (context, rect, "?");
        return;
    }
    const auto& skins = c->GetSkins ();
    const double total = c->GetTotalThickness ();
    // One band per skin, as thick as its share of the composite.
    DG::Int32 left = rect.GetLeft ();
    // With a width of 100 and skins of 10, 20 and 10, the shares are 0.25, 0.5 and 0.25, so the
    // bands end at 25, 75 and 100 from the left. The last band takes the rectangle's right edge
    // instead of a computed one, so rounding leaves no gap: three equal skins get 33, 33 and 34.
    for (Tavi::USize i = 0; i < skins.size (); ++i) {
        // A total of zero would make the division meaningless, so the skins then share the width
        // equally. A composite without skins never enters the loop.
        const double share = total > 0.0 ? skins[i].thickness / total : 1.0 / double (skins.size ());
        const DG::Int32 right = i + 1 == skins.size () ? rect.GetRight () : left + DG::Int32 (share * rect.GetWidth () + 0.5);
        const DG::Rect band (left, rect.GetTop (), right, rect.GetBottom ());
        DG::Color fill = DG::Colors::White;
        // The band's colour is found through two lookups, skin to building material to surface. If
        // either is missing the band stays white and the drawing goes on.
        if (const ADB::BuildingMaterial* material = attributes.Get<ADB::BuildingMaterial> (skins[i].buildingMaterial))
            if (const ADB::Surface* surface = attributes.Get<ADB::Surface> (material->GetSurface ()))
                fill = ToColor (surface->GetColor ());
        context.FillRect (band, fill);
        // Drawn at the band's left edge after its fill, which would otherwise cover the line; the
        // first band has no neighbour on that side. The skinLines flag decides whether the line
        // appears, the separators flag only which colour it gets.
        if (skinLines && i > 0)
            context.DrawLine ({ left, rect.GetTop () }, { left, rect.GetBottom () }, separators ? separatorColor : skinLineColor);
        if (core && skins[i].core)
            context.FrameRect (band, coreColor);
        left = right;
    }
    // Comes after the loop so that no band's fill paints over the outline.
    if (contour)
        context.FrameRect (rect, contourColor);
    context.DrawSample (rect, "composite", composite.ToInt32 (),
                        c->GetName () + Tavi::UniString::Printf (" %d skins", DG::Int32 (skins.size ())), skinLineColor, DG::Colors::White,
                        disabledLook);
}

void DrawBuildingMaterial (DG::DrawContext& context, const ADB::AttributeSet& attributes, ADB::AttributeIndex buildingMaterial,
                           const DG::Rect& rect, bool disabledLook)
{
    const ADB::BuildingMaterial* m = attributes.Get<ADB::BuildingMaterial> (buildingMaterial);
    if (m == nullptr) {
        DrawInvalidAttr (context, rect, "?");
        return;
    }
    // Surface, pen and cut fill are looked up separately, each with its own fallback: white
    // behind, black in front and no pattern text. A material with a missing reference is therefore
    // still drawn, by name.
    DG::Color back = DG::Colors::White;
    if (const ADB::Surface* surface = attributes.Get<ADB::Surface> (m->GetSurface ()))
        back = ToColor (surface->GetColor ());
    DG::Color fore = DG::Colors::Black;
    if (const ADB::Pen* pen = attributes.GetPen (m->GetCutFillPen ()))
        fore = ToColor (pen->color);
    Tavi::UniString pattern;
    if (const ADB::Fill* fill = attributes.Get<ADB::Fill> (m->GetCutFill ()))
        pattern = " " + PatternText (fill->GetPattern ());
    context.DrawSample (rect, "buildingMaterial", buildingMaterial.ToInt32 (), m->GetName () + pattern, fore, back, disabledLook);
}

// Records index 0 and ignores any disabled look, so the mark is the same whichever function asked
// for it.
void DrawInvalidAttr (DG::DrawContext& context, const DG::Rect& rect, const Tavi::UniString& text)
{
    context.FrameRect (rect, DG::Colors::Black);
    context.DrawSample (rect, "invalid", 0, text, DG::Colors::Black, DG::Colors::White, false);
}

}  // namespace UC
