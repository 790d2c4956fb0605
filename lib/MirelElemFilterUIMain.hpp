#pragma once
// Module functions of the library: the presence probe, the resource module handle, resource
// strings, and the hook the host's module loader calls on load and unload.
#include "base/Types.hpp"
#include "base/UniString.hpp"

namespace MirelElemFilterUI {

// Always 1: lets the host check that the module is loaded and bound.
int Dummy ();

// Handle of the library's resource module; 0 while the module is not loaded.
Tavi::Int64 GetLibResModule ();

// The text at a 1-based index of a string list of the library's resources.
Tavi::UniString GetResourceString (int stringListId, int index);

// Reasons the module loader passes to the load hook.
enum ModuleLoadReason : Tavi::Int32 { ModuleUnload = 0, ModuleLoad = 1 };

// The module load hook. Load (1) opens the module's image cache and keeps its handle;
// unload (0) releases it. Always returns 1.
Tavi::Int32 ModuleLoadHook (Tavi::Int64 moduleInstance, Tavi::Int32 reason);

}  // namespace MirelElemFilterUI
