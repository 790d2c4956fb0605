/*
 * Maps a sub-element edit mode to the place where its remembered sets are kept. The three
 * accessors each call SelectSlot first, then index a fixed array or, when the result is SlotCount,
 * the matching table by external element type. They return references, so callers read and write
 * the stored value directly.
 */
#include "UI/TabPage/CriteriaSetCache.hpp"

#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"

namespace CriteriaSetEditor {

CriteriaSetCache::Slot CriteriaSetCache::SelectSlot (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry,
                                                     MirelElem::ElemType& externalType)
{
    if (mode.IsNull ())
        return NoModeSlot;
    const struct {
        const MirelElem::ClassInfo& classInfo;
        Slot slot;
    } fixedSlots[] = {
        { MirelElem::CurtainWall::GetClassInfo (), CurtainWallSlot },
        { MirelElem::Stair::GetClassInfo (), StairSlot },
        { MirelElem::Railing::GetClassInfo (), RailingSlot },
        { MirelElem::Beam::GetClassInfo (), BeamSlot },
        { MirelElem::Column::GetClassInfo (), ColumnSlot },
    };
    // Tested before the registry, so a fixed class that is also registered still gets its array
    // slot: the stair GUID gives StairSlot, which is 2.
    for (const auto& fixed : fixedSlots)
        if (fixed.classInfo.GetClassGuid () == mode)
            return fixed.slot;
    if (registry.IsElemClassRegistered (mode)) {
        externalType = MirelElem::ElemType (mode, 0);
        // SlotCount is 6, one past the last array index, so callers must check for it before
        // indexing.
        return SlotCount;
    }
    return NoModeSlot;
}

Tavi::Id& CriteriaSetCache::LastLoadedId (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry)
{
    MirelElem::ElemType external;
    const Slot slot = SelectSlot (mode, registry, external);
    return slot == SlotCount ? externalLastLoadedIds[external] : lastLoadedIds[slot];
}

Tavi::Id& CriteriaSetCache::LastLoadedNotCustomId (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry)
{
    MirelElem::ElemType external;
    const Slot slot = SelectSlot (mode, registry, external);
    return slot == SlotCount ? externalLastLoadedNotCustomIds[external] : lastLoadedNotCustomIds[slot];
}

FindAndSelect::NamedExpression& CriteriaSetCache::CustomExpression (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry)
{
    MirelElem::ElemType external;
    const Slot slot = SelectSlot (mode, registry, external);
    if (slot != SlotCount)
        return customExpressions[slot];
    Tavi::Owner<FindAndSelect::NamedExpression>& entry = externalCustomExpressions[external];
    // A new table entry starts as a null owner and is filled on first use, which the dereference
    // below relies on.
    if (entry == nullptr)
        entry = std::make_unique<FindAndSelect::NamedExpression> ();
    return *entry;
}

}  // namespace CriteriaSetEditor
