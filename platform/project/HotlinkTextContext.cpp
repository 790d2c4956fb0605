/*
 * Builds the display text of hotlink nodes: the name, then floor details, a cache note and the
 * caller's suffix. Floor names come from a virtual method of the context, so a derived context can
 * word them differently.
 */
#include "project/HotlinkTextContext.hpp"

#include "project/Project.hpp"

namespace PRJ {

HotlinkTextContext::~HotlinkTextContext () = default;

Tavi::UniString HotlinkTextContext::ComposeFloorName (Tavi::Int16 floorIndex) const
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    const EDB::Floor* floor = floors.FindFloor (floorIndex);
    if (floor == nullptr)
        return "?";
    const Tavi::Int32 number = floors.FloorNumberToDisplayNumber (floorIndex);
    if (floor->name.IsEmpty ())
        return Tavi::UniString::Printf ("%d", number);
    return Tavi::UniString::Printf ("%d. %T", number, floor->name);
}

}  // namespace PRJ

namespace SRM {

Tavi::UniString GetHotlinkNodeUIItemText (const Tavi::ConstRef<PRJ::HotlinkNode>& node, const PRJ::HotlinkCacheRawData& cacheData,
                                          bool withFloor, bool withReferenceFloor, const PRJ::HotlinkTextContext& floorNameComposer,
                                          const Tavi::UniString* suffix)
{
    // A null node gives empty text; even the suffix is left out.
    if (node == nullptr)
        return {};
    // Name "Core", floor "2. First Floor", reference floor "Ground" and note "v1" give "Core (2.
    // First Floor, from Ground) [v1]".
    Tavi::UniString text = node->GetName ();
    Tavi::UniString details;
    if (withFloor && node->GetHotlinkKind () == PRJ::HotlinkNode::FloorModule)
        details = floorNameComposer.ComposeFloorName (node->GetFloor ());
    if (withReferenceFloor && !node->GetReferenceFloorName ().IsEmpty ()) {
        // The comma is added only after a floor name; alone, this part reads "(from Ground)".
        if (!details.IsEmpty ())
            details += ", ";
        details += "from " + node->GetReferenceFloorName ();
    }
    if (!details.IsEmpty ())
        text += " (" + details + ")";
    if (!cacheData.IsEmpty ())
        text += " [" + cacheData.ToText () + "]";
    if (suffix != nullptr)
        text += *suffix;
    return text;
}

}  // namespace SRM
