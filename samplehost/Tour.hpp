#pragma once
// A short tour of what the library offers so far: the module loaded through its hook, a few
// of its resource texts and how environment descriptors map to states.
#include <ostream>

namespace SampleHost {

// Prints the tour; returns 0 when every step worked.
int PrintTour (std::ostream& out);

}  // namespace SampleHost
