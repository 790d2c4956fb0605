/*
 * Linear scans for an element's IFC records by exact name.
 */
#include "project/ElemIFCData.hpp"

namespace PRJ {

const IFCPropertyRecord* ElemIFCData::FindProperty (const Tavi::UniString& propertySet, const Tavi::UniString& name) const
{
    // Duplicates are not refused, so the first match wins; the pointer aims into the array and
    // lasts only while that is unchanged.
    for (const IFCPropertyRecord& record : properties)
        if (record.propertySetName == propertySet && record.name == name)
            return &record;
    return nullptr;
}

const IFCAttributeRecord* ElemIFCData::FindAttribute (const Tavi::UniString& name) const
{
    for (const IFCAttributeRecord& record : attributes)
        if (record.name == name)
            return &record;
    return nullptr;
}

}  // namespace PRJ
