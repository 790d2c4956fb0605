/*
 * Plain value records for one element's IFC type, attributes, properties, classifications,
 * assignments and type product, gathered in one struct that can be compared whole. The lookups
 * search the arrays by name and return pointers into them. Nothing here refuses duplicate names or
 * checks that a value's text fits its declared type.
 */
#pragma once
// IFC data that the project keeps per element, for the host's IFC layer to answer from.
// Entity types are the IFC layer's numbers; values are kept as the IFC export writes them.
#include "base/Containers.hpp"
#include "base/UniString.hpp"

namespace PRJ {

struct IFCPropertyRecord {
    // Says how value is to be read; value itself stays text whatever the type.
    enum ValueType : Tavi::Int32 { Logical = 0, Integer = 1, Real = 2, Text = 3 };

    Tavi::UniString propertySetName;
    Tavi::UniString name;
    ValueType       valueType = Text;
    Tavi::UniString value;

    bool operator== (const IFCPropertyRecord&) const = default;
};

struct IFCAttributeRecord {
    Tavi::UniString name;
    Tavi::UniString value;

    bool operator== (const IFCAttributeRecord&) const = default;
};

struct IFCClassificationRecord {
    Tavi::UniString classificationName;
    Tavi::UniString location;
    Tavi::UniString identification;
    Tavi::UniString referenceName;
    Tavi::UniString source;
    Tavi::UniString edition;
    Tavi::UniString editionDate;
    Tavi::UniString sourceName;
    Tavi::UniString sourceDescription;
    Tavi::UniString sourceLocation;

    bool operator== (const IFCClassificationRecord&) const = default;
};

struct IFCAssignmentRecord {
    Tavi::Int32     type = 0;
    Tavi::UniString name;

    bool operator== (const IFCAssignmentRecord&) const = default;
};

struct IFCTypeProductRecord {
    Tavi::Int32     type = 0;
    Tavi::Int32     specificType = 0;
    Tavi::UniString name;

    bool operator== (const IFCTypeProductRecord&) const = default;
};

struct ElemIFCData {
    Tavi::Int32                            entityType = 0;   // 0: no IFC type
    Tavi::Array<IFCAttributeRecord>        attributes;
    Tavi::Array<IFCPropertyRecord>         properties;
    Tavi::Array<IFCClassificationRecord>   classifications;
    Tavi::Array<IFCAssignmentRecord>       assignments;
    // Empty means no type product at all, which is not the same as a record whose numbers are 0.
    Tavi::Optional<IFCTypeProductRecord>   typeProduct;

    // Null when nothing matches. Changing the array afterwards can leave the returned pointer
    // dangling.
    const IFCPropertyRecord*  FindProperty (const Tavi::UniString& propertySet, const Tavi::UniString& name) const;
    const IFCAttributeRecord* FindAttribute (const Tavi::UniString& name) const;

    // Defaulted, so a member added later joins the comparison by itself, provided its type has an
    // operator==.
    bool operator== (const ElemIFCData&) const = default;
};

}  // namespace PRJ
