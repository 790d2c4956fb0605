// The cache's slots by sub-element edit mode, and the contract of the default strategies.
#include <gtest/gtest.h>

#include "UI/TabPage/CriteriaSetCache.hpp"
#include "UI/TabPage/CriteriaSetTabPagePartStrategies.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"

using namespace CriteriaSetEditor;

TEST (CriteriaSetCache, EveryModeHasItsOwnSlotAndUnknownModesShareTheFirst)
{
    const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    const Tavi::Guid slab = MirelElem::Slab::GetClassInfo ().GetClassGuid ();
    // The slab case depends on this: an unregistered class would be treated like the unknown mode
    // in the last row.
    ASSERT_TRUE (registry->IsElemClassRegistered (slab));
    const struct {
        Tavi::Guid mode;
        CriteriaSetCache::Slot slot;
    } cases[] = {
        { Tavi::NullGuid, CriteriaSetCache::NoModeSlot },
        { MirelElem::CurtainWall::GetClassInfo ().GetClassGuid (), CriteriaSetCache::CurtainWallSlot },
        { MirelElem::Stair::GetClassInfo ().GetClassGuid (), CriteriaSetCache::StairSlot },
        { MirelElem::Railing::GetClassInfo ().GetClassGuid (), CriteriaSetCache::RailingSlot },
        { MirelElem::Beam::GetClassInfo ().GetClassGuid (), CriteriaSetCache::BeamSlot },
        { MirelElem::Column::GetClassInfo ().GetClassGuid (), CriteriaSetCache::ColumnSlot },
        { slab, CriteriaSetCache::SlotCount },                                              // by external element type
        { Tavi::Guid ("{D4170000-0000-0000-0000-00000000DEAD}"), CriteriaSetCache::NoModeSlot },   // no element class
    };
    CriteriaSetCache cache;
    for (const auto& c : cases) {
        SCOPED_TRACE (c.mode.ToString ());
        MirelElem::ElemType external;
        EXPECT_EQ (CriteriaSetCache::SelectSlot (c.mode, *registry, external), c.slot);
        // SlotCount is no slot but the sign that the mode is kept by element type. Only then is
        // the out parameter filled in and worth checking, here with the slab class and variation
        // 0.
        if (c.slot == CriteriaSetCache::SlotCount) {
            EXPECT_EQ (external, MirelElem::ElemType (slab, 0));
        }
    }
    // Each slot keeps its own values; an unknown mode writes into the first slot.
    for (const auto& c : cases)
        cache.LastLoadedId (c.mode, *registry) = Tavi::Id (c.mode);
    EXPECT_EQ (cache.lastLoadedIds[CriteriaSetCache::StairSlot], Tavi::Id (cases[2].mode));
    EXPECT_EQ (cache.lastLoadedIds[CriteriaSetCache::NoModeSlot], Tavi::Id (cases[7].mode));
    EXPECT_EQ (cache.LastLoadedId (slab, *registry), Tavi::Id (slab));
    // Only the slab went into the external table, and reading it back adds no second entry.
    EXPECT_EQ (cache.externalLastLoadedIds.GetSize (), 1u);
    // Asking for a custom expression creates its entry on the spot, which is why the table has
    // size 1 afterwards although nothing was stored.
    EXPECT_EQ (cache.CustomExpression (slab, *registry).GetCriterionExpression (), nullptr);    // created empty
    EXPECT_EQ (cache.externalCustomExpressions.GetSize (), 1u);
    // The id of the last set that was not custom is kept apart: the loop wrote a last loaded id
    // for this mode, yet this one is still null.
    EXPECT_TRUE (cache.LastLoadedNotCustomId (cases[1].mode, *registry).IsNull ());
}

TEST (BasicCriteriaSetStrategies, TheExecutorRunsEachCommandOnceAndTheHandlerGrantsNothing)
{
    BasicCriteriaSetTabPagePartCommandExecutor executor;
    using Execute = int (CriteriaSetTabPagePartCommandExecutor::*) (const CriteriaSetTabPagePartCommandExecutor::Command&);
    // The five operations share one signature, so member pointers let a single loop check them
    // all.
    const Execute operations[] = {
        &CriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorStoreExpressionCommand,
        &CriteriaSetTabPagePartCommandExecutor::ExecuteRenameFindAndSelectCriteriaExpressionCommand,
        &CriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorDeleteExpressionCommand,
        &CriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorMoveExpressionCommand,
        &CriteriaSetTabPagePartCommandExecutor::ExecuteCriteriaSetEditorImportExpressionCommand,
    };
    int result = 0;
    for (const Execute operation : operations) {
        int runs = 0;
        // Counts down from -1 to -5, giving each operation its own result. A value left over from
        // an earlier command, or a fixed return code, could not pass.
        const int expected = --result;
        // The counter is captured by reference, so a command that is skipped or run twice shows up
        // in the next check.
        EXPECT_EQ ((executor.*operation) ([&runs, expected] { ++runs; return expected; }), expected);
        EXPECT_EQ (runs, 1);
    }
    BasicCriteriaSetTabPagePartPlexaHandler handler;
    EXPECT_FALSE (handler.HasCreateRight ());
    EXPECT_FALSE (handler.HasDeleteModifyRight ());
    EXPECT_FALSE (handler.IsPublicContainerEditable ());
    EXPECT_FALSE (handler.ReleasePublicContainer (true, {}));
}
