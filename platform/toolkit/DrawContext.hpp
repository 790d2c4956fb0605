#pragma once
// Drawing without pixels: a draw context appends commands to a record, which keeps them
// so that everything drawn can be read back (tests, snapshots, the palette server).
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "toolkit/Font.hpp"
#include "toolkit/Geometry.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

class ListBoxTabItemUpdateEvent;

namespace DrawIconFlags {
inline constexpr Int32 Normal   = 0x0000;
inline constexpr Int32 Disabled = 0x0400;   // the greyed look of a disabled item
}  // namespace DrawIconFlags

struct DrawCommand {
    enum class Kind { Text, Icon, FillRect, FrameRect, Line, Sample };

    Kind kind = Kind::Text;
    Rect rect;
    Tavi::UniString text;          // Text: the text; Sample: what the sample shows
    Icon icon;
    Color color;                   // Text/FillRect/FrameRect/Line: the colour; Sample: fore colour
    Color backColor = Colors::White;
    FontStyle style = 0;
    Int32 flags = 0;               // Icon: DrawIconFlags
    double scale = 1.0;
    Tavi::UniString sampleKind;    // Sample: "pen", "fill", "lineType", "composite", ...
    Int64 sampleValue = 0;         // Sample: the attribute index or pen shown

    bool IsDisabledLook () const { return (flags & DrawIconFlags::Disabled) != 0; }
    // One line, e.g. text(2,2,98,14 style=4) "Wall"
    Tavi::UniString ToString () const;
};

struct DrawingRecord {
    Tavi::Array<DrawCommand> commands;

    bool IsEmpty () const { return commands.empty (); }
    void Clear () { commands.clear (); }
    // The texts drawn, in order (handy for tests).
    Tavi::Array<Tavi::UniString> GetTexts () const;
    // The commands of one kind, in order.
    Tavi::Array<DrawCommand> GetCommands (DrawCommand::Kind kind) const;
    Tavi::UniString ToString () const;   // one command per line
};

class DrawContext {
public:
    // Draws into the cell of an owner-drawn list box tab field.
    explicit DrawContext (const ListBoxTabItemUpdateEvent& event);
    DrawContext (DrawingRecord& record, const Rect& bounds);

    const Rect& GetBounds () const { return bounds; }
    Int32 GetWidth () const { return bounds.GetWidth (); }
    Int32 GetHeight () const { return bounds.GetHeight (); }

    void DrawPlainText (const Rect& rect, const Tavi::UniString& text, FontStyle style = 0, Color color = Colors::ListBoxText);
    void DrawIcon (const Rect& rect, const Icon& icon, Int32 flags = DrawIconFlags::Normal, double scale = 1.0);
    void FillRect (const Rect& rect, Color color);
    void FrameRect (const Rect& rect, Color color);
    void DrawLine (Point from, Point to, Color color);
    // A sample drawn by a host drawing utility (pen swatch, fill pattern, line type, ...).
    void DrawSample (const Rect& rect, const Tavi::UniString& sampleKind, Int64 sampleValue, const Tavi::UniString& text,
                     Color foreColor, Color backColor, bool disabledLook);

    DrawingRecord& GetRecord () const { return *record; }

private:
    DrawingRecord* record;
    Rect bounds;
};

}  // namespace DG
