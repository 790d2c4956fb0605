// IFC rows made from a stored expression: their composites are used only where the host
// answers IFC questions; with the fallback callback they are shown disabled and left out
// when the set is stored again.
#include <gtest/gtest.h>

#include "AttributeUIRegistry.hpp"
#include "CommonAttributes.hpp"
#include "IFCEntityType.hpp"
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/CriteriaListConversion.hpp"
#include "UI/CriteriaList/IFCPropertyCriteriaListItem.hpp"
#include "UI/CriteriaList/IFCTypeCriteriaListItem.hpp"
#include "engine/AttributeRegistry.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/Panel.hpp"

using namespace CriteriaSetEditor;

namespace {

constexpr DG::ResModule PanelModule = 9810;

// Row prototypes live in a process-wide registry, so the environment they were made with
// must live as long.
const SampleHost::SampleEnvironment& PrototypeEnvironment ()
{
    // Created on the first call and never deleted, so no destructor run at exit can take it away
    // from the prototypes still registered.
    static const TestSupport::TestEnvironment* const environment = new TestSupport::TestEnvironment ();
    return environment->Get ();
}

// Builds an And of three Ors with one criterion each: element type, IFC type, IFC property. The
// list turns each Or into one composite, in the same order, so the test finds the IFC rows at
// indices 1 and 2.
MirelEF::CriterionExpression AllTypesWithIFCRows ()
{
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    for (MirelEF::ICriterion* criterion : std::initializer_list<MirelEF::ICriterion*> {
             new MirelEF::ElemTypeCriterion (),
             new MirelEF::IntCriterion (MirelEF::IntCondition (IfcWallStandardCase), MirelEF::IFCTypeGuid),
             new FindAndSelect::IFCPropertyCriterion (FindAndSelect::IFCPropertyCondition ()) }) {
        auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        any->AddCriterion (criterion);
        root->AddCriterion (std::move (any));
    }
    return MirelEF::CriterionExpression (std::move (root));
}

}  // namespace

TEST (IFCRowsFromAnExpression, AreUsedWithTheHostsCallbackAndLeftOutWithTheFallback)
{
    DG::PanelResource resource;
    resource.title = "Criteria";
    resource.width = 700;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { 5, "ListBox", DG::Rect (10, 10, 690, 390), "" });
    DG::RegisterPanelResource (PanelModule, 1, resource);
    const SampleHost::SampleEnvironment& prototypes = PrototypeEnvironment ();
    MirelEF::AttributeRegistry& registry = MirelEF::AttributeRegistry::GetInstance ();
    const MirelEF::AttributeAvailability availability (1);
    // Made from the lasting prototype environment, because the environments in the loop below are
    // destroyed at the end of each pass while the registry remains.
    registry.RegisterCommonAttribute (MirelEF::IFCTypeGuid, FindAndSelect::IFCTypeAttribute (prototypes), availability);
    registry.RegisterCommonAttribute (MirelEF::IFCPropertyGuid, FindAndSelect::IFCPropertyAttribute (prototypes), availability);
    MirelEF::AttributeUIRegistry& ui = MirelEF::AttributeUIRegistry::GetInstance ();
    const MirelEF::UIGroupId group = MirelEF::NonPropertyBasedGroupId (Tavi::Guid ("{D4300000-0000-0000-0000-0000000000A0}"));
    ui.RegisterAttributeUI (MirelEF::IFCTypeGuid, Tavi::NewOwner<IFCTypeCriteriaListItem> (prototypes, "IFC Type"), group);
    ui.RegisterAttributeUI (MirelEF::IFCPropertyGuid, Tavi::NewOwner<IFCPropertyCriteriaListItem> (), group);

    const MirelEF::CriterionExpression stored = AllTypesWithIFCRows ();
    // The same stored expression is loaded in both passes; just the host's answer to IFC questions
    // differs.
    for (const bool ifcSupport : { true, false }) {
        SCOPED_TRACE (ifcSupport ? "host callback" : "fallback");
        SampleHost::SampleEnvironmentSettings settings;
        settings.ifcSupport = ifcSupport;
        TestSupport::TestEnvironment environment (TestSupport::BuildSmallProject (), std::move (settings));
        // The callback pointer is set in both passes; without IFC support the interface behind it
        // reports itself as a dummy. Asserted so that a pass cannot run with the wrong kind.
        ASSERT_EQ (environment.Get ().GetIFCCallbackInterface ()->IsDummyInterface (), !ifcSupport);
        DG::Panel panel (PanelModule, 1);
        CriteriaList list (panel, 5, environment, MirelEF::CriteriaEnvironmentType1);
        CriteriaListSetupReport report;
        ASSERT_TRUE (list.SetupCriteriaListItems (stored, &report)) << report.refusal;
        // Even with the fallback nothing is dropped on loading: the rows are made, and the loss
        // comes when storing.
        EXPECT_TRUE (report.dropped.empty ());
        const auto& composites = list.GetGroup ().EnumerateItems ();
        // The count is asserted first because the next lines index into the composites.
        ASSERT_EQ (composites.size (), 3u);
        ASSERT_NE (dynamic_cast<const IFCTypeCriteriaListItem*> (composites[1]->GetFirstItem ()), nullptr);
        ASSERT_NE (dynamic_cast<const IFCPropertyCriteriaListItem*> (composites[2]->GetFirstItem ()), nullptr);
        const CriteriaItemStatus expected = ifcSupport ? EnabledOnUI : DisabledOnUIDropWhenStoring;
        EXPECT_EQ (composites[1]->GetStatus (), expected);
        EXPECT_EQ (composites[2]->GetStatus (), expected);
        const Tavi::Owner<MirelEF::CriterionExpression> again = list.CreateCriterionExpression ();
        ASSERT_NE (again, nullptr);
        // With the fallback the two IFC composites are left out and the element type composite
        // alone remains, so the root's size falls from 3 to 1. The stored expression itself is
        // untouched.
        EXPECT_EQ (again->GetCriterion ()->GetSize (), ifcSupport ? 3u : 1u);
    }
    // Empties the attribute registry for later tests. The row prototypes stay in the UI registry,
    // which is why their environment has to stay alive too.
    registry.Clear ();
}
