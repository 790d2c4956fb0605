// Every test of this executable runs with the library's module loaded, so that resource
// texts are real.
#include "support/LoadedModule.hpp"

namespace {

[[maybe_unused]] ::testing::Environment* const loadedModule = ::testing::AddGlobalTestEnvironment (new TestSupport::LoadedModule);

}  // namespace
