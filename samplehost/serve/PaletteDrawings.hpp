#pragma once
// What the handlers drew in the owner-drawn cells of the list boxes of a panel, as records
// the page draws again: texts with their style and colour, icons (by id, with their resource
// name and disabled look), filled and framed rectangles, lines and attribute samples.
#include <nlohmann/json.hpp>

#include "toolkit/Panel.hpp"

namespace SampleHost {

// One entry per drawn cell of every visible list box in the panel and its tab pages:
// {"panel", "item", "line", "tab", "width", "height", "description", "commands": [...]}.
nlohmann::json CellDrawingsJson (DG::Panel& panel);

}  // namespace SampleHost
