#pragma once
// A panel resource holding one list box (item 5, or the item given) with a 10-pixel margin:
// what the criteria list tests put their list on.
#include "toolkit/Panel.hpp"

namespace TestSupport {

// Registers (or registers again, the same) panel 1 of the module and returns the module.
inline DG::ResModule RegisterListBoxPanel (DG::ResModule module, const char* title, DG::Int32 width = 700, DG::Int32 height = 400,
                                           DG::Int16 listBoxItem = 5, DG::Int32 panelId = 1)
{
    DG::PanelResource resource;
    resource.title = title;
    resource.width = width;
    resource.height = height;
    resource.items.push_back (DG::ItemTemplate { listBoxItem, "ListBox", DG::Rect (10, 10, width - 10, height - 10), "" });
    DG::RegisterPanelResource (module, panelId, resource);
    return module;
}

}  // namespace TestSupport
