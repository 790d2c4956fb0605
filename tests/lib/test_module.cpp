/*
 * Drives the module's load hook by hand and watches the resource cache behind it. Loading opens a
 * cache whose handle is above 0, unloading releases it and sets the handle back to 0, and string
 * lookups work only in between. The handle is state shared by the whole process, so each test
 * loads what it needs and unloads at the end.
 */
#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "base/Assertions.hpp"
#include "base/Resources.hpp"

using namespace MirelElemFilterUI;

namespace {

constexpr Tavi::Int64 ModuleInstance = 77;

}  // namespace

TEST (Module, DummyAnswersOne)
{
    EXPECT_EQ (Dummy (), 1);
}

TEST (Module, LoadOpensTheImageCacheAndUnloadReleasesIt)
{
    Tavi::ResourceService& service = Tavi::ResourceService::GetInstance ();
    // Unloading first gives a known start, whatever ran earlier in this process. It answers 1 even
    // when nothing is loaded.
    ASSERT_EQ (ModuleLoadHook (ModuleInstance, ModuleUnload), 1);
    EXPECT_EQ (GetLibResModule (), 0);

    EXPECT_EQ (ModuleLoadHook (ModuleInstance, ModuleLoad), 1);
    const Tavi::Int64 handle = GetLibResModule ();
    EXPECT_GT (handle, 0);
    EXPECT_TRUE (service.IsOpen (handle));
    EXPECT_EQ (GetResourceString (2301, 154), "Element Type");
    EXPECT_EQ (GetResourceString (2319, 1), "and");

    // Reasons other than load and unload change nothing.
    EXPECT_EQ (ModuleLoadHook (ModuleInstance, 2), 1);
    EXPECT_EQ (GetLibResModule (), handle);

    // A second load does not leave the first cache open.
    EXPECT_EQ (ModuleLoadHook (ModuleInstance, ModuleLoad), 1);
    EXPECT_FALSE (service.IsOpen (handle));
    const Tavi::Int64 reloaded = GetLibResModule ();
    EXPECT_GT (reloaded, 0);

    EXPECT_EQ (ModuleLoadHook (ModuleInstance, ModuleUnload), 1);
    EXPECT_EQ (GetLibResModule (), 0);
    EXPECT_FALSE (service.IsOpen (reloaded));
    EXPECT_EQ (ModuleLoadHook (ModuleInstance, ModuleUnload), 1);   // nothing left to release
}

TEST (Module, MissingResourceStringIsReportedFromTheModuleEntry)
{
    ModuleLoadHook (ModuleInstance, ModuleLoad);
    Tavi::CapturingAssertionReporter reports;
    // A missing string gives empty text plus one report, so callers get a usable value.
    EXPECT_EQ (GetResourceString (2301, 9999), "");
    ASSERT_EQ (reports.GetCount (), 1u);
    EXPECT_EQ (reports.GetReports ()[0].sourceFile, "MirelElemFilterUIMain");
    EXPECT_EQ (reports.GetReports ()[0].line, 59);
    EXPECT_EQ (reports.GetReports ()[0].text, "Missing resource string 2301/9999");
    ModuleLoadHook (ModuleInstance, ModuleUnload);

    // After unloading, nothing is answered and the call is reported.
    reports.Clear ();
    EXPECT_EQ (GetResourceString (2301, 154), "");
    // Counts from the Clear above, so only the lookup after unloading is included.
    EXPECT_EQ (reports.GetCount (), 1u);
}
