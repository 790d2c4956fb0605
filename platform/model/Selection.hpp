#pragma once
// The current element selection: one or more selection data (the host keeps one per
// view context), each an ordered list of selected element parts; the last one added is the
// last selected.
#include <unordered_set>

#include "base/Containers.hpp"
#include "model/ElemPartRef.hpp"

namespace EDB {

class SelectionData {
public:
    SelectionData () = default;
    explicit SelectionData (bool valid) : valid (valid) {}

    bool IsValid () const { return valid; }
    void SetValid (bool isValid) { valid = isValid; }
    bool IsEmpty () const { return items.IsEmpty (); }
    Tavi::USize GetCount () const { return items.GetSize (); }
    const Tavi::Array<ElemPartRef>& GetItems () const { return items; }

    // Selecting an element part again moves it to the end (it becomes the last selected).
    // Adding a part that is not selected yet takes constant time, so selecting many
    // elements stays linear.
    void Add (const ElemPartRef& part);
    bool Remove (const ElemPartRef& part);
    void Clear ();
    // An empty reference when nothing is selected.
    ElemPartRef GetLastSelected () const { return items.IsEmpty () ? ElemPartRef () : items.GetLast (); }

private:
    struct PartKeyHash {
        std::size_t operator() (const ElemPartRef& part) const noexcept;
    };

    bool                     valid = true;
    Tavi::Array<ElemPartRef> items;
    std::unordered_set<ElemPartRef, PartKeyHash> selected;   // the parts in items
};

class Selection {
public:
    Selection () : data (1) {}

    Tavi::UInt32 GetSelectionDataCount () const { return Tavi::UInt32 (data.GetSize ()); }
    // An invalid, empty selection data for an index out of range.
    const SelectionData& GetSelectionData (Tavi::UInt32 index) const;
    SelectionData& GetSelectionDataForModification (Tavi::UInt32 index);
    // Returns the index of the new selection data.
    Tavi::UInt32 AddSelectionData ();

    Tavi::UInt32 GetCurrentSelectionDataIndex () const { return currentIndex; }
    void SetCurrentSelectionDataIndex (Tavi::UInt32 index) { currentIndex = index; }
    const SelectionData& GetCurrentSelectionData () const { return GetSelectionData (currentIndex); }
    // The last selected element part of the current selection data.
    ElemPartRef GetLastSelectedNeig () const { return GetCurrentSelectionData ().GetLastSelected (); }

private:
    Tavi::Array<SelectionData> data;
    Tavi::UInt32               currentIndex = 0;
};

}  // namespace EDB
