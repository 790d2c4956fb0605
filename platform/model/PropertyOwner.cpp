/*
 * Default answers for an owner, both taken from GetElem: without an element there is no category
 * and no stored value, unless a derived class overrides them.
 */
#include "model/PropertyOwner.hpp"

namespace Property {

using namespace Tavi;

IPropertyOwner::~IPropertyOwner () = default;

OwnerCategory IPropertyOwner::GetOwnerCategory () const
{
    const EDB::GeneralElem* elem = GetElem ();
    return elem == nullptr ? OwnerCategory () : OwnerCategory::ElemBased (elem->GetClassGuid ());
}

const DynamicValue* IPropertyOwner::GetStoredValue (const Guid& propertyGuid) const
{
    const EDB::GeneralElem* elem = GetElem ();
    return elem == nullptr ? nullptr : elem->GetValue (propertyGuid);
}

}  // namespace Property
