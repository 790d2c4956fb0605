#pragma once
// What a property is evaluated on: usually an element, with the attribute set and the
// stories of its project so that computed properties (layer visibility, story names) can
// be answered.
#include "base/Ref.hpp"
#include "model/GeneralElem.hpp"
#include "model/PropertyTypes.hpp"

namespace ADB { class AttributeSet; }
namespace EDB { class FloorStructure; }

namespace Property {

class IPropertyOwner {
public:
    virtual ~IPropertyOwner ();

    // Null for an owner that is not an element, or whose element is not available.
    virtual const EDB::GeneralElem* GetElem () const = 0;
    virtual const ADB::AttributeSet* GetAttributeSet () const { return nullptr; }
    virtual const EDB::FloorStructure* GetFloorStructure () const { return nullptr; }

    // The element's class; no category for an owner without element.
    virtual OwnerCategory GetOwnerCategory () const;
    // A value the owner keeps for a property GUID; null for none.
    virtual const Tavi::DynamicValue* GetStoredValue (const Guid& propertyGuid) const;
};

class ElemPropertyOwner : public IPropertyOwner {
public:
    explicit ElemPropertyOwner (Tavi::ConstRef<EDB::GeneralElem> elem, const ADB::AttributeSet* attributes = nullptr,
                                const EDB::FloorStructure* floors = nullptr)
        : elem (std::move (elem)), attributes (attributes), floors (floors) {}

    const EDB::GeneralElem* GetElem () const override { return elem.Get (); }
    const ADB::AttributeSet* GetAttributeSet () const override { return attributes; }
    const EDB::FloorStructure* GetFloorStructure () const override { return floors; }

private:
    Tavi::ConstRef<EDB::GeneralElem> elem;
    const ADB::AttributeSet*         attributes;
    const EDB::FloorStructure*       floors;
};

}  // namespace Property
