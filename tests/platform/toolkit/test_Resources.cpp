/*
 * Registers a module image given as text with the resource service, opens it, and checks that a
 * dialog and an alert built from that module carry the texts and rectangles written there. The
 * image has to be registered before it is opened, and it is taken down in reverse at the end.
 */
#include <gtest/gtest.h>

#include "base/Resources.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/StandardDialogs.hpp"
#include "toolkit/StaticItems.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace DG;

TEST (Resources, DialogResourcesOfTheResourceServiceLayOutPanelsAndAlertsTakeTheirTexts)
{
    const char* text = R"([dialog 5240]
title = Rename Criteria Set
size = 320, 110
item = 1, button, 220, 76, 90, 24, Rename
item = 3, static text, 10, 10, 300, 18, New name, please:
item = x, button, 1, 2, 3, 4, not an item
item = 11, icon, 10, 62, 20, 20, 24008
[alert 1914]
title = Rename
message = "^1" cannot be used.
button = OK
)";
    auto& service = Tavi::ResourceService::GetInstance ();
    ASSERT_EQ (service.RegisterModuleImage (9901, "en", text), Tavi::NoError);
    const ResModule module = service.OpenImageCache (9901);
    ASSERT_NE (module, NoResModule);

    ModalDialog dialog (module, 5240);
    EXPECT_EQ (dialog.GetTitle (), "Rename Criteria Set");
    EXPECT_EQ (dialog.GetClientWidth (), 320);
    Button ok (dialog, 1);
    LeftText label (dialog, 3);
    IconItem warning (dialog, 11);
    // The text gives left, top, width and height, so 220 + 90 and 76 + 24 yield right 310 and
    // bottom 100.
    EXPECT_EQ (ok.GetRect (), Rect (220, 76, 310, 100));
    EXPECT_EQ (ok.GetText (), "Rename");
    EXPECT_EQ (label.GetText (), "New name, please:") << "the text keeps its commas";
    EXPECT_EQ (warning.GetIcon (), Icon (module, 24008));
    ASSERT_NE (FindPanelResource (module, 5240), nullptr);
    EXPECT_EQ (FindPanelResource (module, 5240)->items.size (), 3u) << "a line that does not read is left out";
    // One above the highest item id that was read, 11.
    EXPECT_EQ (dialog.GetNextFreeItemId (), 12);

    Testing::Driver driver;
    // The answer is queued first, so that it is waiting when ShowAlert runs.
    driver.AnswerNextAlert ();
    ShowAlert (module, 1914, "Custom");
    ASSERT_EQ (driver.GetAlerts ().size (), 1u);
    EXPECT_EQ (driver.GetAlerts ()[0].GetMessage (), "\"Custom\" cannot be used.");

    UnregisterPanelResources (module);
    service.ReleaseImageCache (module);
    service.UnregisterModuleImage (9901);
}
