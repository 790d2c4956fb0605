// A copy of an element type row chooses the tool of the row it was made from: undo and the
// stored prototypes rebuild rows from copies.
#include <gtest/gtest.h>

#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/OrvanToolType.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "model/ElemClasses.hpp"
#include "support/TestEnvironment.hpp"

using namespace CriteriaSetEditor;

// A row in this state starts on a composite choice, so a slab found in the copy can only have come
// from the row that was cloned.
TEST (ElemTypeRowCopy, ACloneKeepsTheChosenToolAndBuildsTheSameCriterion)
{
    TestSupport::TestEnvironment environment;
    const MirelElem::IToolRegistry& registry = environment.Get ().GetToolRegistry ();
    ElemTypeCriteriaListItem row (environment.Get (), MirelEF::CriteriaEnvironmentState0, Tavi::NullGuid);
    const MirelElem::ElemType slab (MirelElem::Slab::GetClassInfo ().GetClassGuid ());
    row.SetCurrentlySelectedTool (OrvanToolType (MirelEF::CreateCritToolTypeByElemType (registry, slab), registry));
    row.SelectOperator (MirelEF::NotEqual, false);

    const Tavi::Owner<ElemTypeCriteriaListItem> copy (row.Clone ());
    EXPECT_EQ (copy->GetCurrentlySelectedTool ().GetElemType (), slab);
    EXPECT_EQ (copy->GetPreviewText1 (), row.GetPreviewText1 ());
    const Tavi::Owner<MirelEF::ICriterion> original (row.CreateCriterion ());
    const Tavi::Owner<MirelEF::ICriterion> copied (copy->CreateCriterion ());
    // The cast to a reference throws std::bad_cast when the row builds another kind of criterion,
    // so the test fails here instead of comparing unrelated objects.
    const auto& a = dynamic_cast<const MirelEF::ElemTypeCriterion&> (*original);
    const auto& b = dynamic_cast<const MirelEF::ElemTypeCriterion&> (*copied);
    EXPECT_EQ (b.GetTool (), a.GetTool ());
    // The operator is compared with a fixed value and not with the original's, so a row and a copy
    // that both lost the NotEqual choice would still fail.
    EXPECT_EQ (b.GetOperator (), MirelEF::ElemTypeCriterionBase::IsNot);
}
