#pragma once
// What the criteria set part remembers beyond one tab page: the set shown last, the last
// stored set shown, and the user's unsaved custom expression, each per sub-element edit
// mode. The five modes of the host's own element classes have fixed slots; any other
// registered element class gets a slot in the tables by external element type.
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Ref.hpp"
#include "engine/NamedExpression.hpp"
#include "model/ElemType.hpp"

namespace MirelElem {
class IToolRegistry;
}

namespace CriteriaSetEditor {

struct CriteriaSetCache {
    enum Slot : Tavi::UInt32 { NoModeSlot = 0, CurtainWallSlot, StairSlot, RailingSlot, BeamSlot, ColumnSlot, SlotCount };

    // Which slot a sub-element edit mode uses. An element class the registry knows, other
    // than the five with fixed slots, uses the tables by external element type (the result
    // is then SlotCount and externalType is set); everything else uses the first slot.
    static Slot SelectSlot (const Tavi::Guid& subElemEditMode, const MirelElem::IToolRegistry& registry,
                            MirelElem::ElemType& externalType);

    // Fields of the slot of a mode; an absent external entry is created.
    Tavi::Id& LastLoadedId (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry);
    Tavi::Id& LastLoadedNotCustomId (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry);
    FindAndSelect::NamedExpression& CustomExpression (const Tavi::Guid& mode, const MirelElem::IToolRegistry& registry);

    Tavi::Id lastLoadedIds[SlotCount];
    Tavi::HashTable<MirelElem::ElemType, Tavi::Id> externalLastLoadedIds;
    Tavi::Id lastLoadedNotCustomIds[SlotCount];
    Tavi::HashTable<MirelElem::ElemType, Tavi::Id> externalLastLoadedNotCustomIds;
    FindAndSelect::NamedExpression customExpressions[SlotCount];
    Tavi::HashTable<MirelElem::ElemType, Tavi::Owner<FindAndSelect::NamedExpression>> externalCustomExpressions;
};

}  // namespace CriteriaSetEditor
