#include "model/Selection.hpp"

namespace EDB {

void SelectionData::Add (const ElemPartRef& part)
{
    items.DeleteAll (part);
    items.Push (part);
}

const SelectionData& Selection::GetSelectionData (Tavi::UInt32 index) const
{
    static const SelectionData invalid (false);
    return index < data.GetSize () ? data[index] : invalid;
}

SelectionData& Selection::GetSelectionDataForModification (Tavi::UInt32 index)
{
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
