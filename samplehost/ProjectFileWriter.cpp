// Writing the project file: every section in a fixed order, every list in the project's
// own order, so that the same project always gives the same text.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "IFCEntityType.hpp"
#include "base/FileAccess.hpp"
#include "base/Numbers.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileWriting.hpp"

namespace SampleHost {

namespace Format = ProjectFileFormat;

namespace FileWriting {

// The declaration goes into the channel here, before an element exists, because it has to be the
// first thing in the XML text. The list of open elements is still empty at this point, so Start
// has to come before a node can be written to.
Output::Output (Tavi::USize expectedSize)
{
    channel.Reserve (expectedSize);
    channel.WriteDeclaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// The root gets depth 0, and the open list is set to its serial alone. Serials count up from 1 and
// are not used again within one output, which is how a stale node is told from a later one at the
// same depth.
Node Output::Start (Tavi::XMLName rootName)
{
    channel.Start (rootName);
    open.assign (1, nextSerial++);
    return Node (*this, 0, open[0]);
}

// Reached from At when the node is not the innermost open element. With the open serials 1, 5, 9,
// writing to the root (depth 0, serial 1) ends 9 and then 5, and leaves the root innermost. A node
// of depth 1 with serial 4 throws instead, because position 1 now belongs to 5.
void Output::EndInside (const Node& node)
{
    // The depth is tested first, since the serial at that position can only be read when the list
    // is long enough. The serial then catches a node whose place has been taken by a later
    // sibling.
    if (node.depth >= open.size () || open[node.depth] != node.serial)
        throw Tavi::Exception ("the project file writer wrote into an element it had ended", Tavi::Error);
    // Innermost elements go first, as XML nesting demands. The list and the channel are shortened
    // together; if one ran ahead of the other, the serials would no longer describe what the
    // channel has open.
    while (open.size () > node.depth + 1) {
        open.pop_back ();
        channel.EndElement ();
    }
}

// Ends what is still open, the root last, and hands the text over. The open list is empty
// afterwards, so a write through a node that was kept fails the depth test in EndInside and
// throws.
std::string Output::Finish ()
{
    while (!open.empty ()) {
        open.pop_back ();
        channel.EndElement ();
    }
    return channel.TakeString ();
}

// Adds to an element that the caller has opened and may already have given attributes, such as the
// guid of an element's value. The type is written first for each kind, so the form of what follows
// can be told from it.
void WriteDynamicValue (const Node& node, const Tavi::DynamicValue& value)
{
    using Kind = Tavi::DynamicValue::Kind;
    node.SetAttribute ("type", Format::ValueKindName (value.GetKind ()));
    switch (value.GetKind ()) {
        case Kind::Integer:        SetInt (node, "value", Tavi::IntValue::Get (value)); break;
        case Kind::Real:           SetReal (node, "value", Tavi::NumValue::Get (value)); break;
        case Kind::String:         SetText (node, "value", Tavi::StringValue::Get (value)); break;
        case Kind::Bool:           SetBool (node, "value", Tavi::BoolValue::Get (value)); break;
        case Kind::Guid:           SetGuid (node, "value", Tavi::GuidValue::Get (value)); break;
        case Kind::AttributeIndex: SetInt (node, "value", Tavi::AttributeIndexValue::Get (value).ToInt32 ()); break;
        case Kind::StringList:
            // A list has no value attribute of its own: each text becomes an Item child, in list
            // order. An empty list leaves just the type attribute, which still tells it from an
            // empty string.
            for (const Tavi::UniString& item : Tavi::StringListValue::Get (value))
                SetText (node.AppendChild ("Item"), "value", item);
            break;
    }
}

}  // namespace FileWriting

using namespace FileWriting;

namespace {

// The attributes shared by the kinds of project attribute, written right after the element is
// opened and before it gets children. A null GUID is left out rather than written as zeros.
void SetIndex (const Node& node, const ADB::Attribute& attribute)
{
    SetInt (node, "index", attribute.GetIndex ().ToInt32 ());
    SetText (node, "name", attribute.GetName ());
    if (!attribute.GetGuid ().IsNull ())
        SetGuid (node, "guid", attribute.GetGuid ());
}

// An index that is not valid means that nothing is referred to, and it is shown by the missing
// attribute, not by a number. Element layers, surface fills and the active pen table go through
// here.
void SetOptionalIndex (const Node& node, Tavi::XMLName name, Tavi::AttributeIndex index)
{
    if (index.IsValid ())
        SetInt (node, name, index.ToInt32 ());
}

// The state flags are attributes of the TeamProject element, so they are written before its
// children. User and Permission elements are siblings: the first permission ends the User element
// by being appended to the outer node.
void WriteTeamProject (const Node& root, const PRJ::Project& project)
{
    const PRJ::TeamProjectState& state = project.GetProjectData ().GetTeamProjectState ();
    const Node node = root.AppendChild ("TeamProject");
    SetBool (node, "plexa", state.IsPlexaMode ());
    SetBool (node, "ownershipTracked", state.IsOwnershipTracked ());
    SetBool (node, "sharedContainerAvailable", state.IsSharedContainerAvailable (false));
    SetInt (node, "publicContainerState", Tavi::Int64 (state.GetPublicContainerState ()));
    SetBool (node, "readOnly", project.IsReadOnly ());
    const PRJ::PlexaUserAttributes& user = state.GetUserAttributes ();
    // Without a user id there is no User element at all, though permissions may still follow.
    if (!user.GetUserId ().IsNull ()) {
        const Node userNode = node.AppendChild ("User");
        SetGuid (userNode, "id", user.GetUserId ().GetGuid ());
        SetText (userNode, "name", user.GetUserName ());
    }
    for (Tavi::Int32 permission : user.GetPermissions ())
        SetInt (node.AppendChild ("Permission"), "value", permission);
}

// Each Floor is written with the story index that elements name in their floor attribute, so the
// two can be matched by number. Basements have negative indexes, which is why the signed integer
// writer is used and not the position in the list.
void WriteFloors (const Node& root, const PRJ::Project& project)
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    const Node node = root.AppendChild ("Floors");
    SetInt (node, "displayOffset", floors.GetDisplayOffset ());
    for (const EDB::Floor& floor : floors.GetFloors ()) {
        const Node child = node.AppendChild ("Floor");
        SetInt (child, "index", floor.index);
        SetText (child, "name", floor.name);
        SetReal (child, "level", floor.level);
        SetReal (child, "height", floor.height);
    }
}

// One pass over the attribute set per kind, in a fixed sequence of kinds. Links between
// attributes, such as a surface's fill or a skin's material, are written as index numbers and not
// as names, so renaming an attribute changes one place in the text.
void WriteAttributes (const Node& root, const PRJ::Project& project)
{
    const ADB::AttributeSet& set = project.GetAttributeSet ();
    const Node node = root.AppendChild ("Attributes");
    SetOptionalIndex (node, "activePenTable", set.GetActivePenTable ());
    set.Enumerate<ADB::PenTable> ([&] (const ADB::PenTable& table) {
        const Node child = node.AppendChild ("PenTable");
        SetIndex (child, table);
        // A default-made pen serves as the yardstick: pens equal to it are left out, as are
        // numbers the table has no pen for. Changing the defaults of the pen type therefore
        // changes which pens appear in the file.
        const ADB::Pen standard;
        // Pen numbers start at 1 and include MaxPenIndex. The number is written with each pen,
        // because skipped pens leave gaps: a table with pens 1, 3 and 20 changed gives three Pen
        // elements, not twenty.
        for (Tavi::Int32 number = 1; number <= ADB::MaxPenIndex; ++number) {
            const ADB::Pen* pen = table.GetPen (number);
            if (pen == nullptr || *pen == standard)
                continue;
            const Node penNode = child.AppendChild ("Pen");
            SetInt (penNode, "number", number);
            penNode.SetAttribute ("color", Format::ColorToText (pen->color));
            SetReal (penNode, "weight", pen->weight);
            if (!pen->description.IsEmpty ())
                SetText (penNode, "description", pen->description);
        }
    });
    set.Enumerate<ADB::Layer> ([&] (const ADB::Layer& layer) {
        const Node child = node.AppendChild ("Layer");
        SetIndex (child, layer);
        SetBool (child, "locked", layer.IsLocked ());
        SetBool (child, "hidden", layer.IsHidden ());
        SetInt (child, "intersectionGroup", layer.GetIntersectionGroup ());
    });
    set.Enumerate<ADB::LayerCombination> ([&] (const ADB::LayerCombination& combination) {
        const Node child = node.AppendChild ("LayerCombination");
        SetIndex (child, combination);
        // Layer states are children keyed by layer index. A layer without a state in the
        // combination gets no LayerState element, so its absence is not the same as a state with
        // both flags false.
        for (const auto& [layer, state] : combination.GetLayerStates ()) {
            const Node stateNode = child.AppendChild ("LayerState");
            SetInt (stateNode, "layer", layer.ToInt32 ());
            SetBool (stateNode, "hidden", state.hidden);
            SetBool (stateNode, "locked", state.locked);
        }
    });
    set.Enumerate<ADB::Fill> ([&] (const ADB::Fill& fill) {
        const Node child = node.AppendChild ("Fill");
        SetIndex (child, fill);
        child.SetAttribute ("kind", Format::FillKindName (fill.GetKind ()));
        SetInt (child, "usage", fill.GetUsage ());
        child.SetAttribute ("pattern", Format::PatternToText (fill.GetPattern ()));
    });
    set.Enumerate<ADB::LineType> ([&] (const ADB::LineType& lineType) {
        const Node child = node.AppendChild ("LineType");
        SetIndex (child, lineType);
        child.SetAttribute ("kind", Format::LineTypeKindName (lineType.GetKind ()));
        std::string dashes;
        // The lengths are joined by single spaces in drawing order, with no space before the
        // first. A line type without dashes keeps the string empty and gets no dashes attribute.
        for (double dash : lineType.GetDashes ())
            dashes += (dashes.empty () ? "" : " ") + Format::RealToText (dash);
        if (!dashes.empty ())
            child.SetAttribute ("dashes", dashes);
    });
    set.Enumerate<ADB::Surface> ([&] (const ADB::Surface& surface) {
        const Node child = node.AppendChild ("Surface");
        SetIndex (child, surface);
        child.SetAttribute ("color", Format::ColorToText (surface.GetColor ()));
        SetOptionalIndex (child, "fill", surface.GetFill ());
        // Zero counts as the default and is left out, so an opaque surface has no transparency
        // attribute.
        if (surface.GetTransparency () != 0.0)
            SetReal (child, "transparency", surface.GetTransparency ());
    });
    set.Enumerate<ADB::BuildingMaterial> ([&] (const ADB::BuildingMaterial& material) {
        const Node child = node.AppendChild ("BuildingMaterial");
        SetIndex (child, material);
        SetOptionalIndex (child, "cutFill", material.GetCutFill ());
        SetOptionalIndex (child, "surface", material.GetSurface ());
        SetInt (child, "priority", material.GetPriority ());
        SetInt (child, "cutFillPen", material.GetCutFillPen ());
        SetInt (child, "cutFillBackgroundPen", material.GetCutFillBackgroundPen ());
    });
    set.Enumerate<ADB::Composite> ([&] (const ADB::Composite& composite) {
        const Node child = node.AppendChild ("Composite");
        SetIndex (child, composite);
        SetInt (child, "usage", composite.GetUsage ());
        // Skins are told apart by their order alone, since they carry no number; the same material
        // may occur twice in one composite. The core mark is written just for skins that have it.
        for (const ADB::CompositeSkin& skin : composite.GetSkins ()) {
            const Node skinNode = child.AppendChild ("Skin");
            SetInt (skinNode, "material", skin.buildingMaterial.ToInt32 ());
            SetReal (skinNode, "thickness", skin.thickness);
            if (skin.core)
                SetBool (skinNode, "core", true);
        }
    });
    set.Enumerate<ADB::Profile> ([&] (const ADB::Profile& profile) {
        const Node child = node.AppendChild ("Profile");
        SetIndex (child, profile);
        SetInt (child, "usage", profile.GetUsage ());
    });
    set.Enumerate<ADB::RoomCategory> ([&] (const ADB::RoomCategory& category) {
        const Node child = node.AppendChild ("RoomCategory");
        SetIndex (child, category);
        SetText (child, "code", category.GetCode ());
        child.SetAttribute ("color", Format::ColorToText (category.GetColor ()));
    });
    set.Enumerate<ADB::MEPSystem> ([&] (const ADB::MEPSystem& system) {
        const Node child = node.AppendChild ("MEPSystem");
        SetIndex (child, system);
        child.SetAttribute ("color", Format::ColorToText (system.GetColor ()));
        SetInt (child, "contourPen", system.GetContourPen ());
        SetOptionalIndex (child, "fill", system.GetFill ());
    });
}

// Walks one level of the tree and calls itself for the children, so that nesting in the file
// mirrors nesting in the classification. The lists hold GUIDs, which are looked up in the
// container; the recursion ends at items with an empty child list.
void WriteClassificationItems (const Node& node, const PRJ::ClassificationContainer& container, const Tavi::Array<Tavi::Guid>& items)
{
    for (const Tavi::Guid& guid : items) {
        // A GUID the container cannot find is passed over, and with it whatever would have hung
        // below it. Its siblings are still written.
        const PRJ::ClassificationItem* item = container.FindItem (guid);
        if (item == nullptr)
            continue;
        const Node child = node.AppendChild ("Item");
        SetGuid (child, "guid", item->GetGuid ());
        SetText (child, "id", item->GetId ());
        SetText (child, "name", item->GetName ());
        if (!item->GetDescription ().IsEmpty ())
            SetText (child, "description", item->GetDescription ());
        WriteClassificationItems (child, container, item->GetChildren ());
    }
}

// The merged container is used for both the systems and the item lookups. Looking items up in a
// different container from the one that gave the root GUIDs could leave entries out.
void WriteClassification (const Node& root, const PRJ::Project& project)
{
    const PRJ::ClassificationContainer& container = project.GetProjectData ().GetMergedClassificationContainer ();
    const Node node = root.AppendChild ("Classification");
    container.EnumerateSystems ([&] (const PRJ::ClassificationSystem& system) {
        const Node child = node.AppendChild ("System");
        SetGuid (child, "guid", system.GetGuid ());
        SetText (child, "name", system.GetName ());
        SetText (child, "version", system.GetVersion ());
        WriteClassificationItems (child, container, system.GetRootItems ());
    });
}

// Subtypes come before parts, and parts name their subtype by id. The optional attributes mark
// departures from the usual case: a part that is valid, of the Regular kind, without library data
// and with equal names gets just id, name and subtype.
void WriteLibrary (const Node& root, const PRJ::Project& project)
{
    const PRJ::ProjectData& data = project.GetProjectData ();
    const Node node = root.AppendChild ("Library");
    data.GetLibPartHandlerRegistry ().EnumerateSubtypes ([&] (const Tavi::Guid& subtype, const Tavi::Guid& parent, const Tavi::UniString& name) {
        const Node child = node.AppendChild ("Subtype");
        SetGuid (child, "id", subtype);
        SetText (child, "name", name);
        if (!parent.IsNull ())
            SetGuid (child, "parent", parent);
    });
    data.GetDefaultLibrarySet ().EnumerateParts ([&] (const PRJ::LibraryPart& part) {
        const Node child = node.AppendChild ("Part");
        SetGuid (child, "id", part.GetId ());
        SetText (child, "name", part.GetName ());
        if (part.GetLocalisedName () != part.GetName ())
            SetText (child, "localisedName", part.GetLocalisedName ());
        SetGuid (child, "subtype", part.GetSubtypeId ());
        if (!part.IsValid ())
            SetBool (child, "valid", false);
        // Availability and status exist only when the part has library data. Leaving both out
        // keeps the case of no data apart from data that says the part is not available.
        if (const auto& libraryData = part.GetLibraryData ()) {
            SetBool (child, "available", libraryData->available);
            SetInt (child, "status", libraryData->status);
        }
        if (part.GetKind () != PRJ::LibraryPartKind::Regular)
            SetInt (child, "kind", Tavi::Int64 (part.GetKind ()));
    });
}

// X-ref and hotlink sources share one list and differ by element name. The node's own file path
// and the path in its Reference are written separately, because they can differ: two nodes may
// carry the same reference under different paths.
void WriteSourceReferences (const Node& root, const PRJ::Project& project)
{
    const Node node = root.AppendChild ("SourceReferences");
    for (const Tavi::Ref<PRJ::SourceNode>& sourceNode : project.GetProjectData ().GetSourceReferenceRoot ().GetNodes ()) {
        const Node child = node.AppendChild (sourceNode->IsXRefNode () ? Tavi::XMLName ("XRef") : Tavi::XMLName ("HotlinkSource"));
        SetGuid (child, "guid", sourceNode->GetGuid ());
        SetText (child, "file", sourceNode->GetFilePath ());
        if (const PRJ::SourceReference* reference = sourceNode->GetSourceReference ()) {
            const Node referenceNode = child.AppendChild ("Reference");
            SetGuid (referenceNode, "objectGuid", reference->GetObjectGuid ());
            SetText (referenceNode, "file", reference->GetFilePath ());
            if (!reference->GetName ().IsEmpty ())
                SetText (referenceNode, "name", reference->GetName ());
        }
    }
}

// Nodes are written before groups, because groups point back at them by id. The source attribute
// in turn holds a GUID from the source references section.
void WriteHotlinks (const Node& root, const PRJ::Project& project)
{
    const Node node = root.AppendChild ("Hotlinks");
    for (const Tavi::Ref<PRJ::HotlinkNode>& hotlinkNode : project.GetHotlinkNodes ()) {
        const Node child = node.AppendChild ("Node");
        SetGuid (child, "id", hotlinkNode->GetId ());
        SetText (child, "name", hotlinkNode->GetName ());
        SetInt (child, "floor", hotlinkNode->GetFloor ());
        SetInt (child, "kind", hotlinkNode->GetHotlinkKind ());
        if (!hotlinkNode->GetReferenceFloorName ().IsEmpty ())
            SetText (child, "referenceFloor", hotlinkNode->GetReferenceFloorName ());
        if (!hotlinkNode->GetSourceGuid ().IsNull ())
            SetGuid (child, "source", hotlinkNode->GetSourceGuid ());
        // The content is asked for only when there is a cache, and it may still be absent; then
        // cacheId stands alone.
        if (hotlinkNode->HasCache ()) {
            SetGuid (child, "cacheId", hotlinkNode->GetCacheId ());
            if (const PRJ::HotlinkCacheRawData* content = hotlinkNode->GetAdditionalCacheContent ())
                SetText (child, "cacheContent", content->ToText ());
        }
    }
    // The nesting of modules is kept as a parent id and not as nested elements, so the Group list
    // stays flat. The parent group is read only after the root test, since a root group has none
    // to name.
    for (const Tavi::Ref<PRJ::HotlinkGroup>& group : project.GetHotlinkGroups ()) {
        const Node child = node.AppendChild ("Group");
        SetGuid (child, "id", group->GetId ());
        SetGuid (child, "node", group->GetHotlinkNode ()->GetId ());
        if (!group->IsRootGroup ())
            SetGuid (child, "parent", group->GetParentGroup ()->GetId ());
    }
}

// The value itself is the position in the array, so the order of the names has to follow the order
// of the enum. The mask keeps the position between 0 and 3: a value of 4 would give the first
// name.
const char* IFCValueTypeName (PRJ::IFCPropertyRecord::ValueType type)
{
    const char* const names[] = { "logical", "integer", "real", "text" };
    return names[Tavi::Int32 (type) & 3];
}

// The element's IFC records, list by list, each record as its own child so that equal names may
// repeat. Property values stay as the text they are stored as; the type attribute says how to read
// them.
void WriteIFCData (const Node& elemNode, const PRJ::ElemIFCData& data)
{
    const Node node = elemNode.AppendChild ("IFC");
    SetText (node, "type", IFCSchema::ToString (IFCType (data.entityType)));
    for (const PRJ::IFCAttributeRecord& record : data.attributes) {
        const Node child = node.AppendChild ("Attribute");
        SetText (child, "name", record.name);
        SetText (child, "value", record.value);
    }
    for (const PRJ::IFCPropertyRecord& record : data.properties) {
        const Node child = node.AppendChild ("Property");
        SetText (child, "set", record.propertySetName);
        SetText (child, "name", record.name);
        child.SetAttribute ("type", IFCValueTypeName (record.valueType));
        SetText (child, "value", record.value);
    }
    for (const PRJ::IFCClassificationRecord& record : data.classifications) {
        const Node child = node.AppendChild ("Classification");
        SetText (child, "name", record.classificationName);
        // Pairs each attribute name with a pointer into the record, so that one loop can apply the
        // same rule to all of them. Nothing is copied; the pointers are used while the record is
        // at hand. A new text field needs one more pair here.
        const struct {
            Tavi::XMLName name;
            const Tavi::UniString* value;
        } fields[] = {
            { "location", &record.location },       { "identification", &record.identification },
            { "referenceName", &record.referenceName }, { "source", &record.source },
            { "edition", &record.edition },         { "editionDate", &record.editionDate },
            { "sourceName", &record.sourceName },   { "sourceDescription", &record.sourceDescription },
            { "sourceLocation", &record.sourceLocation },
        };
        for (const auto& [name, value] : fields)
            if (!value->IsEmpty ())
                SetText (child, name, *value);
    }
    for (const PRJ::IFCAssignmentRecord& record : data.assignments) {
        const Node child = node.AppendChild ("Assignment");
        SetInt (child, "type", record.type);
        SetText (child, "name", record.name);
    }
    // The type product is optional and comes last. It has its own IFC type, distinct from the
    // element's: a wall may carry a wall type here.
    if (data.typeProduct) {
        const Node child = node.AppendChild ("TypeProduct");
        SetText (child, "type", IFCSchema::ToString (IFCType (data.typeProduct->type)));
        SetInt (child, "specificType", data.typeProduct->specificType);
        SetText (child, "name", data.typeProduct->name);
    }
}

// What every element needs, looked up once for the file rather than once per element: the
// names of the kinds of pens, texts, geometry and attribute references, and the class name
// of the element before (neighbours are mostly of one class).
struct ElementNames {
    template <typename Kind>
    using Table = std::array<std::string_view, std::size_t (Kind::Count)>;

    // Calls the naming function once for each value from 0 up to Count and keeps views of the
    // results. The names must therefore live as long as the table, as string literals do.
    template <typename Kind>
    static Table<Kind> Of (const char* (*name) (Kind))
    {
        Table<Kind> names;
        for (std::size_t i = 0; i < names.size (); ++i)
            names[i] = name (Kind (i));
        return names;
    }

    // Remembers one class only, which pays when neighbours share it: three walls and then a door
    // cost two lookups. An unknown class gives a question mark, and that answer is remembered in
    // the same way.
    std::string_view ClassName (const Tavi::Guid& classGuid)
    {
        // The test for an empty name is for the first call, when lastClass still has its initial
        // value and could equal the GUID asked for without a lookup having been made.
        if (classGuid != lastClass || className.empty ()) {
            const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (classGuid);
            className = info != nullptr ? info->GetName () : "?";
            lastClass = classGuid;
        }
        return className;
    }

    const Table<EDB::PenKind> pens = Of (Format::PenKindName);
    const Table<EDB::TextKind> texts = Of (Format::TextKindName);
    const Table<EDB::GeometryKind> geometry = Of (Format::GeometryKindName);
    const Table<EDB::AttributeRefKind> attributeRefs = Of (Format::AttributeRefKindName);
    Tavi::Guid lastClass;
    std::string_view className;
};

// Attributes of the Element come first and children after them, since XML keeps attributes in the
// start tag. What an element does not have is left out: no variation attribute for 0, no owner,
// module or xref for a null id, no child for an unset kind.
void WriteElement (const Node& setNode, const PRJ::Project& project, const EDB::GeneralElem& elem, ElementNames& names)
{
    const Node node = setNode.AppendChild ("Element");
    SetGuid (node, "id", elem.GetId ().GetGuid ());
    node.SetAttribute ("class", names.ClassName (elem.GetClassGuid ()));
    if (elem.GetVariation () != 0)
        node.SetAttribute ("variation", Format::VariationToText (elem.GetVariation ()));
    SetInt (node, "floor", elem.GetFloorIndex ());
    SetOptionalIndex (node, "layer", elem.GetLayer ());
    if (!elem.GetOwnerElemId ().IsNull ())
        SetGuid (node, "owner", elem.GetOwnerElemId ().GetGuid ());
    // The group and the X-ref source are asked of the project by element id, not of the element.
    // The group declared in the condition stays alive just for the statement that writes its id.
    if (const Tavi::ConstRef<PRJ::HotlinkGroup> group = project.GetElemHotlinkGroup (elem.GetId ()); group != nullptr)
        SetGuid (node, "module", group->GetId ());
    if (const Tavi::Guid xref = project.GetElemXRefSource (elem.GetId ()); !xref.IsNull ())
        SetGuid (node, "xref", xref);

    // (The optionals are tested before their values are taken: taken whole, each is stored
    // in parts and read back at once, which stalls on every kind, set or not.)
    for (std::size_t i = 0; i < std::size_t (EDB::PenKind::Count); ++i)
        if (elem.GetPen (EDB::PenKind (i)).has_value ()) {
            const Node child = node.AppendChild ("Pen");
            child.SetAttribute ("kind", names.pens[i]);
            SetInt (child, "value", *elem.GetPen (EDB::PenKind (i)));
        }
    for (std::size_t i = 0; i < std::size_t (EDB::TextKind::Count); ++i)
        if (const auto& text = elem.GetText (EDB::TextKind (i))) {
            const Node child = node.AppendChild ("Text");
            child.SetAttribute ("kind", names.texts[i]);
            SetText (child, "value", *text);
        }
    for (std::size_t i = 0; i < std::size_t (EDB::GeometryKind::Count); ++i)
        if (elem.GetGeometry (EDB::GeometryKind (i)).has_value ()) {
            const Node child = node.AppendChild ("Geometry");
            child.SetAttribute ("kind", names.geometry[i]);
            SetReal (child, "value", *elem.GetGeometry (EDB::GeometryKind (i)));
        }
    for (std::size_t i = 0; i < std::size_t (EDB::AttributeRefKind::Count); ++i)
        if (elem.GetAttributeRef (EDB::AttributeRefKind (i)).has_value ()) {
            const Node child = node.AppendChild ("AttributeRef");
            child.SetAttribute ("kind", names.attributeRefs[i]);
            SetInt (child, "index", elem.GetAttributeRef (EDB::AttributeRefKind (i))->ToInt32 ());
        }
    // Values are keyed by property GUID. The guid goes on the new child first, then
    // WriteDynamicValue adds type and value to that same child, with Items below it for a list.
    elem.EnumerateValues ([&] (const Tavi::Guid& guid, const Tavi::DynamicValue& value) {
        const Node child = node.AppendChild ("Value");
        SetGuid (child, "guid", guid);
        WriteDynamicValue (child, value);
    });
    WritePlanGeometry (node, project, elem);
    if (const PRJ::ElemIFCData* ifc = project.GetElemIFCData (elem.GetId ()))
        WriteIFCData (node, *ifc);
}

// One ElementNames serves all sets, so its tables are built once per file and the remembered class
// carries over from set to set. Hotlink placements come before the elements of their set.
void WriteElementSets (const Node& root, const PRJ::Project& project)
{
    ElementNames names;
    const Node node = root.AppendChild ("ElementSets");
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ()) {
        const Node child = node.AppendChild ("ElementSet");
        SetGuid (child, "guid", set->GetGuid ());
        child.SetAttribute ("kind", PRJ::ElemSetKindName (set->GetKind ()));
        SetText (child, "name", set->GetName ());
        for (const Tavi::ConstRef<PRJ::HotlinkElem>& hotlink : set->GetHotlinkElems ()) {
            const Node hotlinkNode = child.AppendChild ("HotlinkElem");
            SetGuid (hotlinkNode, "guid", hotlink->GetGuid ());
            SetGuid (hotlinkNode, "group", hotlink->GetAssociatedGroup ()->GetId ());
        }
        for (const Tavi::Ref<EDB::GeneralElem>& elem : set->GetElems ())
            WriteElement (child, project, *elem, names);
    }
}

}  // namespace

std::string WriteProjectToText (const PRJ::Project& project)
{
    // Room for an element of a few values each: the file is then not copied as it grows.
    // (Room reserved and not written costs address space only; past the cap the text grows
    // as it needs, so that a huge project does not ask for far more than it writes.)
    Tavi::USize elems = 0;
    // Counts first, as the output has to know its size when it is made. The estimate is 64 KiB
    // plus 512 bytes per element: 1000 elements give 577,536 bytes. The cap of 256 MiB is reached
    // at 524,160 elements.
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ())
        elems += set->GetElems ().size ();
    Output output (std::min<Tavi::USize> (64 * 1024 + 512 * elems, Tavi::USize (256) << 20));
    // The output lives in this function, and the nodes point to it without owning it, so a section
    // writer must not keep its node. The root's two attributes are set before the first section
    // becomes its child.
    const Node root = output.Start (Format::RootElementName);
    SetInt (root, "formatVersion", Format::FormatVersion);
    SetText (root, "name", project.GetName ());
    // From here the call order is the section order in the file. A section needs no closing call:
    // the next one appends to the root, which ends whatever the one before left open.
    WriteTeamProject (root, project);
    WriteFloors (root, project);
    WriteAttributes (root, project);
    WriteProperties (root, project);
    WriteClassification (root, project);
    WriteLibrary (root, project);
    WriteSourceReferences (root, project);
    WriteHotlinks (root, project);
    WriteElementSets (root, project);
    WriteCriteriaSets (root, project);
    return output.Finish ();
}

// The text is built completely before the file is written, so an exception while writing the
// sections leaves an existing file as it was. The result is a code; errorText may be null when the
// caller has no use for the words.
Tavi::GSErrCode WriteProjectToFile (const PRJ::Project& project, const Tavi::IO::Location& file, std::string* errorText)
{
    // Stores the text if wanted and passes the code through. The last return uses it for success
    // as well, so errorText is then overwritten with whatever message came with the result.
    const auto refuse = [&] (Tavi::GSErrCode code, const std::string& text) {
        if (errorText != nullptr)
            *errorText = text;
        return code;
    };
    if (!file.IsLegal ())
        return refuse (Tavi::ErrParam, file.ToString () + ": not a legal file location (an absolute path is needed)");
    std::string text;
    try {
        text = WriteProjectToText (project);
    } catch (const Tavi::Exception& e) {
        // An exception may carry the code NoError; it is turned into the general Error so that a
        // failure cannot be returned as success. Exceptions that are not a Tavi::Exception go on
        // to the caller.
        return refuse (e.GetCode () != Tavi::NoError ? e.GetCode () : Tavi::Error, file.ToString () + ": " + e.what ());
    }
    const Tavi::IO::FileResult result = Tavi::IO::WriteFileSafely (file.ToString (), text);
    return refuse (result.code, result.message);
}

}  // namespace SampleHost
