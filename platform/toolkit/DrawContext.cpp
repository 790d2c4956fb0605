/*
 * Appends each drawing call as a DrawCommand to a DrawingRecord and turns such records back into
 * text. A DrawContext method fills the fields its kind uses, leaves the rest at their defaults and
 * moves the command to the end of the record, so the record keeps drawing order. The read-back
 * side filters commands by kind or prints them one after another. The context holds only a pointer
 * to a record owned elsewhere, so that record must outlive it.
 */
#include "toolkit/DrawContext.hpp"

#include "toolkit/ItemEvents.hpp"

namespace DG {

namespace {

Tavi::UniString RectText (const Rect& r)
{
    return Tavi::UniString::Printf ("%d,%d,%d,%d", r.GetLeft (), r.GetTop (), r.GetRight (), r.GetBottom ());
}

// Two upper-case hex digits per channel, zero padded: red 255, green 128, blue 0 gives #FF8000.
Tavi::UniString ColorText (Color c)
{
    char buf[16];
    std::snprintf (buf, sizeof (buf), "#%02X%02X%02X", unsigned (c.red), unsigned (c.green), unsigned (c.blue));
    return Tavi::UniString (buf);
}

}  // namespace

Tavi::UniString DrawCommand::ToString () const
{
    switch (kind) {
        case Kind::Text:
            // The colour is stored with a text command but not printed, so two texts that differ
            // only in colour give the same line.
            return Tavi::UniString ("text(") + RectText (rect) + Tavi::UniString::Printf (" style=%d) \"", style) + text + "\"";
        case Kind::Icon:
            // The scale is printed only when it isn't exactly 1.0, the default, which keeps the
            // line of an unscaled icon short; 0.5 prints as scale=0.50.
            return Tavi::UniString ("icon(") + RectText (rect) + Tavi::UniString::Printf (") %d", icon.GetResourceId ()) +
                   (IsDisabledLook () ? " disabled" : "") + (scale != 1.0 ? Tavi::UniString::Printf (" scale=%.2f", scale) : "");
        case Kind::FillRect:
            return Tavi::UniString ("fill(") + RectText (rect) + ") " + ColorText (color);
        case Kind::FrameRect:
            return Tavi::UniString ("frame(") + RectText (rect) + ") " + ColorText (color);
        case Kind::Line:
            return Tavi::UniString ("line(") + RectText (rect) + ") " + ColorText (color);
        case Kind::Sample:
            return Tavi::UniString ("sample(") + RectText (rect) + ") " + sampleKind + Tavi::UniString::Printf (" %ld ", long (sampleValue)) +
                   ColorText (color) + "/" + ColorText (backColor) + (text.IsEmpty () ? Tavi::UniString () : " \"" + text + "\"") +
                   ((flags & DrawIconFlags::Disabled) != 0 ? " disabled" : "");
    }
    // Reached only when kind holds a value outside the enumerators; the result is then empty.
    return {};
}

Tavi::Array<Tavi::UniString> DrawingRecord::GetTexts () const
{
    Tavi::Array<Tavi::UniString> texts;
    for (const DrawCommand& c : commands)
        if (c.kind == DrawCommand::Kind::Text)
            texts.push_back (c.text);
    return texts;
}

Tavi::Array<DrawCommand> DrawingRecord::GetCommands (DrawCommand::Kind kind) const
{
    Tavi::Array<DrawCommand> result;
    for (const DrawCommand& c : commands)
        if (c.kind == kind)
            result.push_back (c);
    return result;
}

Tavi::UniString DrawingRecord::ToString () const
{
    Tavi::UniString result;
    for (const DrawCommand& c : commands) {
        // The separator goes before each command but the first, so there is no trailing newline,
        // and an empty record gives an empty string.
        if (!result.IsEmpty ())
            result += "\n";
        result += c.ToString ();
    }
    return result;
}

// Drawing goes straight into the record the event hands out, while the cell rectangle is kept as a
// copy. The drawing methods don't clip to it.
DrawContext::DrawContext (const ListBoxTabItemUpdateEvent& event)
    : record (&event.GetDrawingRecord ()), bounds (event.GetCellRect ())
{
}

DrawContext::DrawContext (DrawingRecord& record, const Rect& bounds) : record (&record), bounds (bounds) {}

void DrawContext::DrawPlainText (const Rect& rect, const Tavi::UniString& text, FontStyle style, Color color)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.text = text;
    c.style = style;
    c.color = color;
    record->commands.push_back (std::move (c));
}

void DrawContext::DrawIcon (const Rect& rect, const Icon& icon, Int32 flags, double scale)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Icon;
    c.rect = rect;
    c.icon = icon;
    c.flags = flags;
    c.scale = scale;
    record->commands.push_back (std::move (c));
}

void DrawContext::FillRect (const Rect& rect, Color color)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::FillRect;
    c.rect = rect;
    c.color = color;
    record->commands.push_back (std::move (c));
}

void DrawContext::FrameRect (const Rect& rect, Color color)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::FrameRect;
    c.rect = rect;
    c.color = color;
    record->commands.push_back (std::move (c));
}

void DrawContext::DrawLine (Point from, Point to, Color color)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Line;
    // The start point is passed as left and top, the end point as right and bottom: a line from
    // (10,5) to (2,8) is passed as 10,5,2,8.
    c.rect = Rect (from.x, from.y, to.x, to.y);
    c.color = color;
    record->commands.push_back (std::move (c));
}

void DrawContext::DrawSample (const Rect& rect, const Tavi::UniString& sampleKind, Int64 sampleValue, const Tavi::UniString& text,
                              Color foreColor, Color backColor, bool disabledLook)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sample;
    c.rect = rect;
    c.sampleKind = sampleKind;
    c.sampleValue = sampleValue;
    c.text = text;
    c.color = foreColor;
    c.backColor = backColor;
    c.flags = disabledLook ? DrawIconFlags::Disabled : DrawIconFlags::Normal;
    record->commands.push_back (std::move (c));
}

}  // namespace DG
