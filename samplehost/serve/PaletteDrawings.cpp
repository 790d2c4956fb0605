/*
 * Turns the drawing records of list box cells into JSON that a page can paint again.
 * CellDrawingsJson starts an array, and CollectDrawings walks the panel tree depth first, adding
 * one object per cell that has a drawing. CommandJson translates each draw command of such a cell,
 * with small helpers for colours, rectangles and icon names. Nothing is painted here: the records
 * were made earlier and are only read.
 */
#include "samplehost/serve/PaletteDrawings.hpp"

#include <cstdio>

#include "base/Resources.hpp"
#include "toolkit/DrawContext.hpp"
#include "toolkit/ListBox.hpp"

namespace SampleHost {

namespace {

using json = nlohmann::json;

std::string ColorJson (const DG::Color& color)
{
    // Eight characters hold "#", six hex digits and the closing zero. Red 255, green 128, blue 0
    // gives "#ff8000".
    char text[8];
    std::snprintf (text, sizeof (text), "#%02x%02x%02x", unsigned (color.red), unsigned (color.green), unsigned (color.blue));
    return text;
}

json RectJson (const DG::Rect& rect)
{
    // The order is left, top, right, bottom: two corners, not a corner with a width and height.
    return json::array ({ rect.GetLeft (), rect.GetTop (), rect.GetRight (), rect.GetBottom () });
}

// The name the resources give the icon; empty for icons of the host's own (element types).
std::string IconName (const DG::Icon& icon)
{
    if (icon.GetResModule () == DG::NoResModule)
        return {};
    const Tavi::ResourceImage* image = Tavi::ResourceService::GetInstance ().GetImage (icon.GetResModule ());
    // Both the module's image and the icon in it may be missing; either case ends in an empty
    // name, and the icon's id is still sent by CommandJson.
    const Tavi::IconResource* resource = image != nullptr ? image->FindIcon (icon.GetResourceId ()) : nullptr;
    return resource != nullptr ? resource->name.ToUtf8 () : std::string ();
}

json CommandJson (const DG::DrawCommand& command)
{
    json result;
    result["rect"] = RectJson (command.rect);
    // The "rect" is common to the kinds; the other keys depend on "kind", so a new kind needs a
    // case here and a reader in the page.
    switch (command.kind) {
        case DG::DrawCommand::Kind::Text:
            result["kind"] = "text";
            result["text"] = command.text.ToUtf8 ();
            result["bold"] = (command.style & DG::Font::Bold) != 0;
            result["italic"] = (command.style & DG::Font::Italic) != 0;
            result["underline"] = (command.style & DG::Font::Underline) != 0;
            result["color"] = ColorJson (command.color);
            break;
        case DG::DrawCommand::Kind::Icon:
            result["kind"] = "icon";
            result["icon"] = command.icon.GetResourceId ();
            result["name"] = IconName (command.icon);
            result["disabled"] = command.IsDisabledLook ();
            break;
        case DG::DrawCommand::Kind::FillRect:
            result["kind"] = "fill";
            result["color"] = ColorJson (command.color);
            break;
        case DG::DrawCommand::Kind::FrameRect:
            result["kind"] = "frame";
            result["color"] = ColorJson (command.color);
            break;
        case DG::DrawCommand::Kind::Line:
            result["kind"] = "line";
            result["color"] = ColorJson (command.color);
            break;
        case DG::DrawCommand::Kind::Sample:
            result["kind"] = "sample";
            result["sample"] = command.sampleKind.ToUtf8 ();
            result["value"] = command.sampleValue;
            result["text"] = command.text.ToUtf8 ();
            result["color"] = ColorJson (command.color);
            result["back"] = ColorJson (command.backColor);
            result["disabled"] = command.IsDisabledLook ();
            break;
    }
    return result;
}

void CollectDrawings (DG::Panel& panel, json& out)
{
    for (DG::Item* item : panel.GetItems ()) {
        const auto* list = dynamic_cast<const DG::ListBox*> (item);
        if (list == nullptr || !list->IsVisible ())
            continue;
        // Lines and tab fields count from 1. A list without lines or without tab fields adds
        // nothing.
        for (Tavi::Int16 line = 1; line <= list->GetItemCount (); ++line)
            for (Tavi::Int16 tab = 1; tab <= list->GetTabFieldCount (); ++tab) {
                const DG::DrawingRecord& drawing = list->GetTabItemDrawing (line, tab);
                if (drawing.IsEmpty ())
                    continue;
                const DG::Rect cell = list->GetCellRect (line, tab);
                json commands = json::array ();
                for (const DG::DrawCommand& command : drawing.commands)
                    commands.push_back (CommandJson (command));
                // The cell's place is given by panel, item, line and tab, and its size goes along
                // because the commands carry only their own rectangles.
                out.push_back ({ { "panel", panel.GetId () },
                                 { "item", list->GetId () },
                                 { "line", line },
                                 { "tab", tab },
                                 { "width", cell.GetWidth () },
                                 { "height", cell.GetHeight () },
                                 { "description", list->GetTabItemDescription (line, tab).ToUtf8 () },
                                 { "commands", commands } });
            }
    }
    // Child panels add to the same array, so the result is flat and the "panel" key tells whose
    // cell it is.
    for (DG::Panel* child : panel.GetChildPanels ())
        CollectDrawings (*child, out);
}

}  // namespace

json CellDrawingsJson (DG::Panel& panel)
{
    json out = json::array ();
    CollectDrawings (panel, out);
    return out;
}

}  // namespace SampleHost
