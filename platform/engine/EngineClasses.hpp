#pragma once
// Registers the engine's criterion and condition classes with the base library's class
// registry, so that stored criteria are re-created by class GUID. Safe to call any number
// of times; readers of the engine call it themselves.
namespace MirelEF {

void RegisterEngineClasses ();

}  // namespace MirelEF
