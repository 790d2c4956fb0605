#pragma once
// The stories of a project. Floor indices are contiguous 16-bit numbers (the ground floor
// is 0, basements are negative); the display number a user sees may be shifted.
#include "base/Containers.hpp"
#include "base/UniString.hpp"

namespace EDB {

// Stands for "no story" wherever a story index is optional; no floor has this index.
inline constexpr Tavi::Int16 InvalidFloorNumber = -32768;

struct Floor {
    Tavi::Int16     index = 0;
    Tavi::UniString name;
    double          level = 0.0;     // elevation of the story, metres
    double          height = 3.0;    // story height, metres
};

class FloorStructure {
public:
    // Keeps the floors ordered by index; false when the index is taken, would leave a gap or
    // is InvalidFloorNumber.
    bool AddFloor (const Floor& floor);
    bool RemoveFloor (Tavi::Int16 index);
    void Clear () { floors.Clear (); }

    bool IsEmpty () const { return floors.IsEmpty (); }
    Tavi::USize GetFloorCount () const { return floors.GetSize (); }
    // 0 for an empty structure.
    Tavi::Int16 GetFirstFloorIndex () const { return floors.IsEmpty () ? Tavi::Int16 (0) : floors.GetFirst ().index; }
    Tavi::Int16 GetLastFloorIndex () const { return floors.IsEmpty () ? Tavi::Int16 (0) : floors.GetLast ().index; }
    const Floor* FindFloor (Tavi::Int16 index) const;
    const Tavi::Array<Floor>& GetFloors () const { return floors; }

    // The number shown for a floor: its index plus the display offset (0 by default).
    Tavi::Int32 FloorIndexToDisplayNumber (Tavi::Int16 index) const { return Tavi::Int32 (index) + displayOffset; }
    Tavi::Int32 FloorNumberToDisplayNumber (Tavi::Int16 index) const { return FloorIndexToDisplayNumber (index); }
    void SetDisplayOffset (Tavi::Int32 offset) { displayOffset = offset; }
    Tavi::Int32 GetDisplayOffset () const { return displayOffset; }

    // The floor whose level range contains the elevation; the nearest end floor outside.
    Tavi::Optional<Tavi::Int16> FindFloorAtLevel (double level) const;

private:
    Tavi::Array<Floor> floors;
    Tavi::Int32        displayOffset = 0;
};

}  // namespace EDB
