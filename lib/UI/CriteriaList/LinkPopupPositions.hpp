#pragma once
// Positions of the link rows' pop-ups (modules and X-refs). Item 1 is the "any" entry;
// when the list has real entries, item 2 is a separator and item k + 2 shows entry k.
// The tracked index counts pop-up positions from 0 (the separator is position 1).
#include "base/Types.hpp"

namespace CriteriaSetEditor::LinkPopup {

// The tracked index that shows the entry: 0 for "any", else one past the separator.
constexpr Tavi::UInt32 TrackedIndexFromIndex (Tavi::UInt32 index)
{
    return index == 0 ? 0 : index + 1;
}

// The pop-up value that shows the entry.
constexpr Tavi::Int32 PopupValueFromIndex (Tavi::UInt32 index)
{
    return index > 0 ? Tavi::Int32 (index + 2) : 1;
}

// The entry a chosen pop-up value stands for.
constexpr Tavi::UInt32 IndexFromPopupValue (Tavi::Int32 value)
{
    return value < 3 ? Tavi::UInt32 (value > 0 ? value - 1 : 0) : Tavi::UInt32 (value - 2);
}

// The tracked index of a pop-up value while the user tracks (positions from 0, 16 bits).
constexpr Tavi::UInt32 TrackedIndexFromPopupValue (Tavi::Int32 value)
{
    return Tavi::UInt32 (Tavi::UInt16 (value - 1));
}

}  // namespace CriteriaSetEditor::LinkPopup
