/*
 * Turns a context number into a criteria tab page: numbers that have a factory method of their own
 * go to that method, and the rest get a plain CriteriaTabPage built directly.
 */
#include "samplehost/ContextPage.hpp"

namespace SampleHost {

Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateContextPage (int context, const DG::TabControl& tabs,
                                                                  const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment)
{
    CriteriaSetEditor::CriteriaTabPageFactory factory (environment);
    switch (context) {
        case 2: return factory.CreateVisualOverrideTabPage (tabs);
        case 3: return factory.CreateCollisionDetectionTabPage (tabs);
        case 4: return factory.CreateNotificationTabPage (tabs);
        case 5: return factory.CreateCompare3DTabPage (tabs);
        case 6: return factory.CreateAMGenerationRulesTabPage (tabs);
        case 8: return factory.CreateFloorPlanDisplayOverrideTabPage (tabs);
        default:
            // The cast checks no range, so the number must already be a value of
            // CriteriaEnvironmentType; 0, 1 and 7 come this way.
            return std::make_unique<CriteriaSetEditor::CriteriaTabPage> (tabs, environment, MirelEF::CriteriaEnvironmentType (context),
                                                                        CriteriaSetEditor::CriteriaTabPage::GrowingParentDialog);
    }
}

}  // namespace SampleHost
