// A list-select row's value preview follows only its own pop-up: tracking the row's and/or
// pop-up once showed another value than the one the row tests.
#include <gtest/gtest.h>

#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ListSelectCriteriaListItem.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopupItems.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace CriteriaSetEditor;

TEST (ListSelectTracking, TheAndOrPopUpLeavesTheValueAndTheValuePopUpPreviewsTheTrackedEntry)
{
    DG::PanelResource resource;
    resource.title = "Criteria";
    resource.width = 600;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { 5, "ListBox", DG::Rect (10, 10, 590, 390), "" });
    DG::RegisterPanelResource (9320, 1, resource);
    TestSupport::TestEnvironment environment;
    DG::Panel panel (9320, 1);
    DG::Testing::Driver driver;
    CriteriaList list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1);
    list.InitListBox ();
    // Texts and values pair by position: entry 2 shows Skin and stands for 2. A new row starts
    // with the first entry, Drafting with 1.
    const auto row = [] {
        auto* made = new ListSelectCriteriaListItem ("Line Category", ListSelectCriteriaListItem::SubType (0), { "Drafting", "Skin", "Hidden" },
                                                     { 1, 2, 3 });
        made->SetReferredAttributeGuid (MirelEF::LineCategoryGuid);
        return made;
    };
    list.AddNewCriterion (row ());
    list.AddNewCriterion (row ());
    ListSelectCriteriaListItem& first = *static_cast<ListSelectCriteriaListItem*> (list.GetRowOfLine (2));
    // Builds a new criterion at each call, so the value read is the row's current one, and the
    // owner frees it afterwards. The cast relies on the row making an IntCriterion that has a
    // condition.
    const auto tested = [&first] {
        const Tavi::Owner<MirelEF::ICriterion> criterion (first.CreateCriterion ());
        return static_cast<const MirelEF::IntCriterion&> (*criterion).GetCondition ()->GetValue ();
    };
    driver.SelectListBoxLine (list.GetListItem (), 2);
    DG::PopupControl& andOr = *list.GetOnTabItems ().andOrPopup;
    driver.ChoosePopupItem (andOr, andOr.GetSelectedItem () == 1 ? 2 : 1);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (2, ValueColumn1), "Drafting");
    EXPECT_EQ (tested (), 1);

    // Tracking the value pop-up previews the tracked entry (not the value before it).
    DG::PopupControl& values = *list.GetOnTabItems ().textPopup;
    // Entry 3 is Hidden. The choice of entry 2 below has to replace this preview, giving Skin and
    // 2, so neither Hidden nor 3 may stay behind.
    driver.TrackPopupItems (values, { 3 });
    EXPECT_EQ (first.GetPreviewText1 (), Tavi::Optional<Tavi::UniString> ("Hidden")) << "the last tracked entry";
    driver.ChoosePopupItem (values, 2);
    EXPECT_EQ (list.GetListItem ().GetTabItemText (2, ValueColumn1), "Skin");
    EXPECT_EQ (tested (), 2);
    DG::UnregisterPanelResources (9320);
}
