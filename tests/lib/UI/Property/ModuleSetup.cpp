// Every test of this executable runs with the library's module loaded, so that resource
// texts are real.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"

namespace {

constexpr Tavi::Int64 ModuleInstance = 4711;

class LoadedModule : public ::testing::Environment {
public:
    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload); }
};

[[maybe_unused]] ::testing::Environment* const loadedModule = ::testing::AddGlobalTestEnvironment (new LoadedModule);

}  // namespace
