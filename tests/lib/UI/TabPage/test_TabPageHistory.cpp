// Undo and redo of the list on a real tab page: the set part reacts to every list change,
// and that reaction must not be taken for a new edit that drops the steps to redo.
#include "TabPageFixture.hpp"

#include "UI/Insight/CriteriaListHistory.hpp"

using namespace CriteriaSetEditor;
using namespace TabPageTests;

TEST_F (CriteriaTabPageTest, UndoAndRedoOnAPageBringTheEditBack)
{
    for (const int type : { 0, 1, 3 }) {
        SCOPED_TRACE (type);
        CriteriaTabPage& page = host.Open (MirelEF::CriteriaEnvironmentType (type));
        CriteriaList& list = page.GetCriteriaList ();
        {
            CriteriaListHistory history (list);
            driver.Idle ();
            const std::string before = list.CreateCriterionExpressionDisplayString ().ToUtf8 ();
            ChooseWalls (page);
            driver.Idle ();
            const std::string walls = list.CreateCriterionExpressionDisplayString ().ToUtf8 ();
            ASSERT_NE (walls, before);

            ASSERT_TRUE (driver.PressHotKey (page, DG::Key::Code ('Z'), DG::Key::Command));
            driver.Idle ();
            EXPECT_EQ (list.CreateCriterionExpressionDisplayString ().ToUtf8 (), before);
            EXPECT_TRUE (history.CanRedo ());

            ASSERT_TRUE (driver.PressHotKey (page, DG::Key::Code ('Y'), DG::Key::Command));
            driver.Idle ();
            EXPECT_EQ (list.CreateCriterionExpressionDisplayString ().ToUtf8 (), walls);
            EXPECT_FALSE (history.CanRedo ());
        }
        host.ClosePage ();
        CriteriaSetTabPagePart::ClearCache ();    // type 1 shares the cache of type 0
    }
}
