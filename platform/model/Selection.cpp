/*
 * Keeps the ordered list and the hash set of selected parts in step, and finds selection data by
 * index, with one shared invalid instance for reads out of range.
 */
#include "model/Selection.hpp"

namespace EDB {

std::size_t SelectionData::PartKeyHash::operator() (const ElemPartRef& part) const noexcept
{
    std::size_t h = std::hash<const void*> {}(part.GetElem ().Get ());
    h = h * 31u + std::hash<Int32> {}(part.GetSubGroupId ());
    return h * 31u + std::hash<Int32> {}(part.GetPartIndex ());
}

void SelectionData::Add (const ElemPartRef& part)
{
    // The set tells whether the part is present, so the list is searched only for a repeat: A, B,
    // C plus A gives B, C, A.
    if (selected.count (part) != 0)
        items.DeleteAll (part);
    items.Push (part);
    selected.insert (part);
}

bool SelectionData::Remove (const ElemPartRef& part)
{
    if (selected.erase (part) == 0)
        return false;
    items.DeleteAll (part);
    return true;
}

void SelectionData::Clear ()
{
    items.Clear ();
    selected.clear ();
}

const SelectionData& Selection::GetSelectionData (Tavi::UInt32 index) const
{
    static const SelectionData invalid (false);
    return index < data.GetSize () ? data[index] : invalid;
}

SelectionData& Selection::GetSelectionDataForModification (Tavi::UInt32 index)
{
    // Throws rather than hand out the shared invalid data for writing.
    if (index >= data.GetSize ())
        throw Tavi::IllegalArgumentException (Tavi::ErrParam, "No such selection data.");
    return data[index];
}

Tavi::UInt32 Selection::AddSelectionData ()
{
    data.Push (SelectionData ());
    return Tavi::UInt32 (data.GetSize () - 1);
}

}  // namespace EDB
