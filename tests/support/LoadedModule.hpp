#pragma once
// A test environment that loads the library's module for the whole test program, so that
// resource texts are real. A test executable registers it once, in its ModuleSetup.cpp.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"

namespace TestSupport {

class LoadedModule : public ::testing::Environment {
public:
    static constexpr Tavi::Int64 ModuleInstance = 4711;

    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload); }
};

}  // namespace TestSupport
