#include "model/GeneralElem.hpp"

namespace EDB {

GeneralElem::GeneralElem (const GeneralElem& other)
    : id (other.id),
      type (other.type),
      floorIndex (other.floorIndex),
      layer (other.layer),
      ownerElemId (other.ownerElemId),
      pens (other.pens),
      texts (other.texts),
      geometry (other.geometry),
      attributeRefs (other.attributeRefs)
{
    for (const auto& [guid, value] : other.values)
        values.Add (guid, value->Clone ());
}

GeneralElem& GeneralElem::operator= (const GeneralElem& other)
{
    if (this != &other) {
        GeneralElem copy (other);
        *this = std::move (copy);
    }
    return *this;
}

const Tavi::DynamicValue* GeneralElem::GetValue (const Guid& guid) const
{
    const auto* value = values.Find (guid);
    return value == nullptr ? nullptr : value->get ();
}

void GeneralElem::SetValue (const Guid& guid, const Tavi::DynamicValue& value)
{
    values.Put (guid, value.Clone ());
}

}  // namespace EDB
