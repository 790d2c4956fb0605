#pragma once
// A test environment that loads the library's module for the whole test program, so that
// resource texts are real. A test executable registers it once, in its ModuleSetup.cpp.
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"

namespace TestSupport {

class LoadedModule : public ::testing::Environment {
public:
    explicit LoadedModule (Tavi::Int64 instance = 4711) : instance (instance) {}

    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (instance, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (instance, MirelElemFilterUI::ModuleUnload); }

private:
    Tavi::Int64 instance;
};

}  // namespace TestSupport
