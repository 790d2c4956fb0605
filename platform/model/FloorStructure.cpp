/*
 * Keeps the floors in one array sorted by index without gaps, by adding and removing at its two
 * ends alone; finding a floor by index is then a subtraction instead of a search.
 */
#include "model/FloorStructure.hpp"

namespace EDB {

bool FloorStructure::AddFloor (const Floor& floor)
{
    // The invalid number is also what one above the highest index wraps round to.
    if (floor.index == InvalidFloorNumber)
        return false;
    // The first floor may take any valid index; each later one must adjoin an end.
    if (floors.IsEmpty ()) {
        floors.Push (floor);
        return true;
    }
    if (floor.index == Tavi::Int16 (GetLastFloorIndex () + 1)) {
        floors.Push (floor);
        return true;
    }
    if (floor.index == Tavi::Int16 (GetFirstFloorIndex () - 1)) {
        floors.Insert (0, floor);
        return true;
    }
    return false;
}

bool FloorStructure::RemoveFloor (Tavi::Int16 index)
{
    // Only an end floor can go, so that the indices stay contiguous.
    if (floors.IsEmpty ())
        return false;
    if (index == GetLastFloorIndex ()) {
        floors.DeleteLast ();
        return true;
    }
    if (index == GetFirstFloorIndex ()) {
        floors.Delete (0);
        return true;
    }
    return false;
}

const Floor* FloorStructure::FindFloor (Tavi::Int16 index) const
{
    if (floors.IsEmpty () || index < GetFirstFloorIndex () || index > GetLastFloorIndex ())
        return nullptr;
    // With floors -2 to 3, index 0 lies at place 0 - (-2) = 2.
    return &floors[Tavi::USize (index - GetFirstFloorIndex ())];
}

Tavi::Optional<Tavi::Int16> FloorStructure::FindFloorAtLevel (double level) const
{
    if (floors.IsEmpty ())
        return {};
    // The upper bound is exclusive: an elevation of 3.0 is not in a floor at 0.0 with height 3.0.
    for (const Floor& f : floors)
        if (level >= f.level && level < f.level + f.height)
            return f.index;
    return level < floors.GetFirst ().level ? GetFirstFloorIndex () : GetLastFloorIndex ();
}

}  // namespace EDB
