// mirel runs with the library's module loaded (samplehost/main.cpp); so do these tests, so
// that resource texts (the default criteria sets' names among them) are real.
#include "support/LoadedModule.hpp"

namespace {

[[maybe_unused]] ::testing::Environment* const loadedModule =
    ::testing::AddGlobalTestEnvironment (new TestSupport::LoadedModule (4712));

}  // namespace
