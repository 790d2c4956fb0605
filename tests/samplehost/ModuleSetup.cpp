// mirel runs with the library's module loaded (samplehost/main.cpp); so do these tests, so
// that resource texts (the default criteria sets' names among them) are real.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"

namespace {

constexpr Tavi::Int64 ModuleInstance = 4712;

class LoadedModule : public ::testing::Environment {
public:
    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload); }
};

[[maybe_unused]] ::testing::Environment* const loadedModule = ::testing::AddGlobalTestEnvironment (new LoadedModule);

}  // namespace
