#pragma once
// A reference to an element, or to one part (sub-group) of it, as picking gives it.
#include "base/Ref.hpp"
#include "model/ElemSubGroups.hpp"
#include "model/GeneralElem.hpp"

namespace EDB {

class ElemPartRef {
public:
    ElemPartRef () = default;
    explicit ElemPartRef (Tavi::ConstRef<GeneralElem> elem, Int32 subGroupId = NoSubGroupId, Int32 partIndex = -1)
        : elem (std::move (elem)), subGroupId (subGroupId), partIndex (partIndex) {}

    // The reference may hold no object (an element that is not available).
    const Tavi::ConstRef<GeneralElem>& GetElem () const { return elem; }
    bool HasElem () const { return !elem.IsNull (); }
    // The element's id; the null id without an element.
    Id GetElemId () const { return elem.IsNull () ? Id () : elem->GetId (); }

    // NoSubGroupId (-1) when the whole element is meant.
    Int32 GetSubGroupId () const { return subGroupId; }
    Int32 GetPartIndex () const { return partIndex; }
    // The sub-group of the element's type with this part's id; null for none.
    const ElemSubGroup* GetSubGroup () const
    {
        return elem.IsNull () || subGroupId == NoSubGroupId ? nullptr : FindElemSubGroup (elem->GetElemType (), subGroupId);
    }
    // The whole element.
    ElemPartRef GetWholeElem () const { return ElemPartRef (elem); }

    bool operator== (const ElemPartRef& other) const
    {
        return elem.Get () == other.elem.Get () && subGroupId == other.subGroupId && partIndex == other.partIndex;
    }

private:
    Tavi::ConstRef<GeneralElem> elem;
    Int32                       subGroupId = NoSubGroupId;
    Int32                       partIndex = -1;
};

}  // namespace EDB
