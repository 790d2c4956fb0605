// Writing the project file: every section in a fixed order, every list in the project's
// own order, so that the same project always gives the same text.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "IFCEntityType.hpp"
#include "base/FileAccess.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileWriting.hpp"

namespace SampleHost {

namespace Format = ProjectFileFormat;

namespace FileWriting {

void SetText (pugi::xml_node node, const char* name, const Tavi::UniString& value)
{
    node.append_attribute (name).set_value (value.ToCStr ());
}

void SetInt (pugi::xml_node node, const char* name, Tavi::Int64 value)
{
    node.append_attribute (name).set_value (std::to_string (value).c_str ());
}

void SetReal (pugi::xml_node node, const char* name, double value)
{
    node.append_attribute (name).set_value (Format::RealToText (value).c_str ());
}

void SetBool (pugi::xml_node node, const char* name, bool value)
{
    node.append_attribute (name).set_value (value ? "true" : "false");
}

void SetGuid (pugi::xml_node node, const char* name, const Tavi::Guid& value)
{
    node.append_attribute (name).set_value (value.ToString ().c_str ());
}

void WriteDynamicValue (pugi::xml_node node, const Tavi::DynamicValue& value)
{
    using Kind = Tavi::DynamicValue::Kind;
    node.append_attribute ("type").set_value (Format::ValueKindName (value.GetKind ()));
    switch (value.GetKind ()) {
        case Kind::Integer:        SetInt (node, "value", Tavi::IntValue::Get (value)); break;
        case Kind::Real:           SetReal (node, "value", Tavi::NumValue::Get (value)); break;
        case Kind::String:         SetText (node, "value", Tavi::StringValue::Get (value)); break;
        case Kind::Bool:           SetBool (node, "value", Tavi::BoolValue::Get (value)); break;
        case Kind::Guid:           SetGuid (node, "value", Tavi::GuidValue::Get (value)); break;
        case Kind::AttributeIndex: SetInt (node, "value", Tavi::AttributeIndexValue::Get (value).ToInt32 ()); break;
        case Kind::StringList:
            for (const Tavi::UniString& item : Tavi::StringListValue::Get (value))
                SetText (node.append_child ("Item"), "value", item);
            break;
    }
}

}  // namespace FileWriting

using namespace FileWriting;

namespace {

void SetIndex (pugi::xml_node node, const ADB::Attribute& attribute)
{
    SetInt (node, "index", attribute.GetIndex ().ToInt32 ());
    SetText (node, "name", attribute.GetName ());
    if (!attribute.GetGuid ().IsNull ())
        SetGuid (node, "guid", attribute.GetGuid ());
}

void SetOptionalIndex (pugi::xml_node node, const char* name, Tavi::AttributeIndex index)
{
    if (index.IsValid ())
        SetInt (node, name, index.ToInt32 ());
}

void WriteTeamProject (pugi::xml_node root, const PRJ::Project& project)
{
    const PRJ::TeamProjectState& state = project.GetProjectData ().GetTeamProjectState ();
    pugi::xml_node node = root.append_child ("TeamProject");
    SetBool (node, "plexa", state.IsPlexaMode ());
    SetBool (node, "ownershipTracked", state.IsOwnershipTracked ());
    SetBool (node, "sharedContainerAvailable", state.IsSharedContainerAvailable (false));
    SetInt (node, "publicContainerState", Tavi::Int64 (state.GetPublicContainerState ()));
    SetBool (node, "readOnly", project.IsReadOnly ());
    const PRJ::PlexaUserAttributes& user = state.GetUserAttributes ();
    if (!user.GetUserId ().IsNull ()) {
        pugi::xml_node userNode = node.append_child ("User");
        SetGuid (userNode, "id", user.GetUserId ().GetGuid ());
        SetText (userNode, "name", user.GetUserName ());
    }
    for (Tavi::Int32 permission : user.GetPermissions ())
        SetInt (node.append_child ("Permission"), "value", permission);
}

void WriteFloors (pugi::xml_node root, const PRJ::Project& project)
{
    const EDB::FloorStructure& floors = project.GetFloorStructure ();
    pugi::xml_node node = root.append_child ("Floors");
    SetInt (node, "displayOffset", floors.GetDisplayOffset ());
    for (const EDB::Floor& floor : floors.GetFloors ()) {
        pugi::xml_node child = node.append_child ("Floor");
        SetInt (child, "index", floor.index);
        SetText (child, "name", floor.name);
        SetReal (child, "level", floor.level);
        SetReal (child, "height", floor.height);
    }
}

void WriteAttributes (pugi::xml_node root, const PRJ::Project& project)
{
    const ADB::AttributeSet& set = project.GetAttributeSet ();
    pugi::xml_node node = root.append_child ("Attributes");
    SetOptionalIndex (node, "activePenTable", set.GetActivePenTable ());
    set.Enumerate<ADB::PenTable> ([&] (const ADB::PenTable& table) {
        pugi::xml_node child = node.append_child ("PenTable");
        SetIndex (child, table);
        const ADB::Pen standard;
        for (Tavi::Int32 number = 1; number <= ADB::MaxPenIndex; ++number) {
            const ADB::Pen* pen = table.GetPen (number);
            if (pen == nullptr || *pen == standard)
                continue;
            pugi::xml_node penNode = child.append_child ("Pen");
            SetInt (penNode, "number", number);
            penNode.append_attribute ("color").set_value (Format::ColorToText (pen->color).c_str ());
            SetReal (penNode, "weight", pen->weight);
            if (!pen->description.IsEmpty ())
                SetText (penNode, "description", pen->description);
        }
    });
    set.Enumerate<ADB::Layer> ([&] (const ADB::Layer& layer) {
        pugi::xml_node child = node.append_child ("Layer");
        SetIndex (child, layer);
        SetBool (child, "locked", layer.IsLocked ());
        SetBool (child, "hidden", layer.IsHidden ());
        SetInt (child, "intersectionGroup", layer.GetIntersectionGroup ());
    });
    set.Enumerate<ADB::LayerCombination> ([&] (const ADB::LayerCombination& combination) {
        pugi::xml_node child = node.append_child ("LayerCombination");
        SetIndex (child, combination);
        for (const auto& [layer, state] : combination.GetLayerStates ()) {
            pugi::xml_node stateNode = child.append_child ("LayerState");
            SetInt (stateNode, "layer", layer.ToInt32 ());
            SetBool (stateNode, "hidden", state.hidden);
            SetBool (stateNode, "locked", state.locked);
        }
    });
    set.Enumerate<ADB::Fill> ([&] (const ADB::Fill& fill) {
        pugi::xml_node child = node.append_child ("Fill");
        SetIndex (child, fill);
        child.append_attribute ("kind").set_value (Format::FillKindName (fill.GetKind ()));
        SetInt (child, "usage", fill.GetUsage ());
        child.append_attribute ("pattern").set_value (Format::PatternToText (fill.GetPattern ()).c_str ());
    });
    set.Enumerate<ADB::LineType> ([&] (const ADB::LineType& lineType) {
        pugi::xml_node child = node.append_child ("LineType");
        SetIndex (child, lineType);
        child.append_attribute ("kind").set_value (Format::LineTypeKindName (lineType.GetKind ()));
        std::string dashes;
        for (double dash : lineType.GetDashes ())
            dashes += (dashes.empty () ? "" : " ") + Format::RealToText (dash);
        if (!dashes.empty ())
            child.append_attribute ("dashes").set_value (dashes.c_str ());
    });
    set.Enumerate<ADB::Surface> ([&] (const ADB::Surface& surface) {
        pugi::xml_node child = node.append_child ("Surface");
        SetIndex (child, surface);
        child.append_attribute ("color").set_value (Format::ColorToText (surface.GetColor ()).c_str ());
        SetOptionalIndex (child, "fill", surface.GetFill ());
        if (surface.GetTransparency () != 0.0)
            SetReal (child, "transparency", surface.GetTransparency ());
    });
    set.Enumerate<ADB::BuildingMaterial> ([&] (const ADB::BuildingMaterial& material) {
        pugi::xml_node child = node.append_child ("BuildingMaterial");
        SetIndex (child, material);
        SetOptionalIndex (child, "cutFill", material.GetCutFill ());
        SetOptionalIndex (child, "surface", material.GetSurface ());
        SetInt (child, "priority", material.GetPriority ());
        SetInt (child, "cutFillPen", material.GetCutFillPen ());
        SetInt (child, "cutFillBackgroundPen", material.GetCutFillBackgroundPen ());
    });
    set.Enumerate<ADB::Composite> ([&] (const ADB::Composite& composite) {
        pugi::xml_node child = node.append_child ("Composite");
        SetIndex (child, composite);
        SetInt (child, "usage", composite.GetUsage ());
        for (const ADB::CompositeSkin& skin : composite.GetSkins ()) {
            pugi::xml_node skinNode = child.append_child ("Skin");
            SetInt (skinNode, "material", skin.buildingMaterial.ToInt32 ());
            SetReal (skinNode, "thickness", skin.thickness);
            if (skin.core)
                SetBool (skinNode, "core", true);
        }
    });
    set.Enumerate<ADB::Profile> ([&] (const ADB::Profile& profile) {
        pugi::xml_node child = node.append_child ("Profile");
        SetIndex (child, profile);
        SetInt (child, "usage", profile.GetUsage ());
    });
    set.Enumerate<ADB::RoomCategory> ([&] (const ADB::RoomCategory& category) {
        pugi::xml_node child = node.append_child ("RoomCategory");
        SetIndex (child, category);
        SetText (child, "code", category.GetCode ());
        child.append_attribute ("color").set_value (Format::ColorToText (category.GetColor ()).c_str ());
    });
    set.Enumerate<ADB::MEPSystem> ([&] (const ADB::MEPSystem& system) {
        pugi::xml_node child = node.append_child ("MEPSystem");
        SetIndex (child, system);
        child.append_attribute ("color").set_value (Format::ColorToText (system.GetColor ()).c_str ());
        SetInt (child, "contourPen", system.GetContourPen ());
        SetOptionalIndex (child, "fill", system.GetFill ());
    });
}

void WriteClassificationItems (pugi::xml_node node, const PRJ::ClassificationContainer& container, const Tavi::Array<Tavi::Guid>& items)
{
    for (const Tavi::Guid& guid : items) {
        const PRJ::ClassificationItem* item = container.FindItem (guid);
        if (item == nullptr)
            continue;
        pugi::xml_node child = node.append_child ("Item");
        SetGuid (child, "guid", item->GetGuid ());
        SetText (child, "id", item->GetId ());
        SetText (child, "name", item->GetName ());
        if (!item->GetDescription ().IsEmpty ())
            SetText (child, "description", item->GetDescription ());
        WriteClassificationItems (child, container, item->GetChildren ());
    }
}

void WriteClassification (pugi::xml_node root, const PRJ::Project& project)
{
    const PRJ::ClassificationContainer& container = project.GetProjectData ().GetMergedClassificationContainer ();
    pugi::xml_node node = root.append_child ("Classification");
    container.EnumerateSystems ([&] (const PRJ::ClassificationSystem& system) {
        pugi::xml_node child = node.append_child ("System");
        SetGuid (child, "guid", system.GetGuid ());
        SetText (child, "name", system.GetName ());
        SetText (child, "version", system.GetVersion ());
        WriteClassificationItems (child, container, system.GetRootItems ());
    });
}

void WriteLibrary (pugi::xml_node root, const PRJ::Project& project)
{
    const PRJ::ProjectData& data = project.GetProjectData ();
    pugi::xml_node node = root.append_child ("Library");
    data.GetLibPartHandlerRegistry ().EnumerateSubtypes ([&] (const Tavi::Guid& subtype, const Tavi::Guid& parent, const Tavi::UniString& name) {
        pugi::xml_node child = node.append_child ("Subtype");
        SetGuid (child, "id", subtype);
        SetText (child, "name", name);
        if (!parent.IsNull ())
            SetGuid (child, "parent", parent);
    });
    data.GetDefaultLibrarySet ().EnumerateParts ([&] (const PRJ::LibraryPart& part) {
        pugi::xml_node child = node.append_child ("Part");
        SetGuid (child, "id", part.GetId ());
        SetText (child, "name", part.GetName ());
        if (part.GetLocalisedName () != part.GetName ())
            SetText (child, "localisedName", part.GetLocalisedName ());
        SetGuid (child, "subtype", part.GetSubtypeId ());
        if (!part.IsValid ())
            SetBool (child, "valid", false);
        if (const auto& libraryData = part.GetLibraryData ()) {
            SetBool (child, "available", libraryData->available);
            SetInt (child, "status", libraryData->status);
        }
        if (part.GetKind () != PRJ::LibraryPartKind::Regular)
            SetInt (child, "kind", Tavi::Int64 (part.GetKind ()));
    });
}

void WriteSourceReferences (pugi::xml_node root, const PRJ::Project& project)
{
    pugi::xml_node node = root.append_child ("SourceReferences");
    for (const Tavi::Ref<PRJ::SourceNode>& sourceNode : project.GetProjectData ().GetSourceReferenceRoot ().GetNodes ()) {
        pugi::xml_node child = node.append_child (sourceNode->IsXRefNode () ? "XRef" : "HotlinkSource");
        SetGuid (child, "guid", sourceNode->GetGuid ());
        SetText (child, "file", sourceNode->GetFilePath ());
        if (const PRJ::SourceReference* reference = sourceNode->GetSourceReference ()) {
            pugi::xml_node referenceNode = child.append_child ("Reference");
            SetGuid (referenceNode, "objectGuid", reference->GetObjectGuid ());
            SetText (referenceNode, "file", reference->GetFilePath ());
            if (!reference->GetName ().IsEmpty ())
                SetText (referenceNode, "name", reference->GetName ());
        }
    }
}

void WriteHotlinks (pugi::xml_node root, const PRJ::Project& project)
{
    pugi::xml_node node = root.append_child ("Hotlinks");
    for (const Tavi::Ref<PRJ::HotlinkNode>& hotlinkNode : project.GetHotlinkNodes ()) {
        pugi::xml_node child = node.append_child ("Node");
        SetGuid (child, "id", hotlinkNode->GetId ());
        SetText (child, "name", hotlinkNode->GetName ());
        SetInt (child, "floor", hotlinkNode->GetFloor ());
        SetInt (child, "kind", hotlinkNode->GetHotlinkKind ());
        if (!hotlinkNode->GetReferenceFloorName ().IsEmpty ())
            SetText (child, "referenceFloor", hotlinkNode->GetReferenceFloorName ());
        if (!hotlinkNode->GetSourceGuid ().IsNull ())
            SetGuid (child, "source", hotlinkNode->GetSourceGuid ());
        if (hotlinkNode->HasCache ()) {
            SetGuid (child, "cacheId", hotlinkNode->GetCacheId ());
            if (const PRJ::HotlinkCacheRawData* content = hotlinkNode->GetAdditionalCacheContent ())
                SetText (child, "cacheContent", content->ToText ());
        }
    }
    for (const Tavi::Ref<PRJ::HotlinkGroup>& group : project.GetHotlinkGroups ()) {
        pugi::xml_node child = node.append_child ("Group");
        SetGuid (child, "id", group->GetId ());
        SetGuid (child, "node", group->GetHotlinkNode ()->GetId ());
        if (!group->IsRootGroup ())
            SetGuid (child, "parent", group->GetParentGroup ()->GetId ());
    }
}

const char* IFCValueTypeName (PRJ::IFCPropertyRecord::ValueType type)
{
    const char* const names[] = { "logical", "integer", "real", "text" };
    return names[Tavi::Int32 (type) & 3];
}

void WriteIFCData (pugi::xml_node elemNode, const PRJ::ElemIFCData& data)
{
    pugi::xml_node node = elemNode.append_child ("IFC");
    SetText (node, "type", IFCSchema::ToString (IFCType (data.entityType)));
    for (const PRJ::IFCAttributeRecord& record : data.attributes) {
        pugi::xml_node child = node.append_child ("Attribute");
        SetText (child, "name", record.name);
        SetText (child, "value", record.value);
    }
    for (const PRJ::IFCPropertyRecord& record : data.properties) {
        pugi::xml_node child = node.append_child ("Property");
        SetText (child, "set", record.propertySetName);
        SetText (child, "name", record.name);
        child.append_attribute ("type").set_value (IFCValueTypeName (record.valueType));
        SetText (child, "value", record.value);
    }
    for (const PRJ::IFCClassificationRecord& record : data.classifications) {
        pugi::xml_node child = node.append_child ("Classification");
        SetText (child, "name", record.classificationName);
        const std::pair<const char*, const Tavi::UniString*> fields[] = {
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
        pugi::xml_node child = node.append_child ("Assignment");
        SetInt (child, "type", record.type);
        SetText (child, "name", record.name);
    }
    if (data.typeProduct) {
        pugi::xml_node child = node.append_child ("TypeProduct");
        SetText (child, "type", IFCSchema::ToString (IFCType (data.typeProduct->type)));
        SetInt (child, "specificType", data.typeProduct->specificType);
        SetText (child, "name", data.typeProduct->name);
    }
}

void WriteElement (pugi::xml_node setNode, const PRJ::Project& project, const EDB::GeneralElem& elem)
{
    pugi::xml_node node = setNode.append_child ("Element");
    SetGuid (node, "id", elem.GetId ().GetGuid ());
    const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (elem.GetClassGuid ());
    node.append_attribute ("class").set_value (info != nullptr ? info->GetName () : "?");
    if (elem.GetVariation () != 0)
        node.append_attribute ("variation").set_value (Format::VariationToText (elem.GetVariation ()).c_str ());
    SetInt (node, "floor", elem.GetFloorIndex ());
    SetOptionalIndex (node, "layer", elem.GetLayer ());
    if (!elem.GetOwnerElemId ().IsNull ())
        SetGuid (node, "owner", elem.GetOwnerElemId ().GetGuid ());
    if (const Tavi::ConstRef<PRJ::HotlinkGroup> group = project.GetElemHotlinkGroup (elem.GetId ()); group != nullptr)
        SetGuid (node, "module", group->GetId ());
    if (const Tavi::Guid xref = project.GetElemXRefSource (elem.GetId ()); !xref.IsNull ())
        SetGuid (node, "xref", xref);

    for (std::size_t i = 0; i < std::size_t (EDB::PenKind::Count); ++i)
        if (const auto pen = elem.GetPen (EDB::PenKind (i))) {
            pugi::xml_node child = node.append_child ("Pen");
            child.append_attribute ("kind").set_value (Format::PenKindName (EDB::PenKind (i)));
            SetInt (child, "value", *pen);
        }
    for (std::size_t i = 0; i < std::size_t (EDB::TextKind::Count); ++i)
        if (const auto& text = elem.GetText (EDB::TextKind (i))) {
            pugi::xml_node child = node.append_child ("Text");
            child.append_attribute ("kind").set_value (Format::TextKindName (EDB::TextKind (i)));
            SetText (child, "value", *text);
        }
    for (std::size_t i = 0; i < std::size_t (EDB::GeometryKind::Count); ++i)
        if (const auto value = elem.GetGeometry (EDB::GeometryKind (i))) {
            pugi::xml_node child = node.append_child ("Geometry");
            child.append_attribute ("kind").set_value (Format::GeometryKindName (EDB::GeometryKind (i)));
            SetReal (child, "value", *value);
        }
    for (std::size_t i = 0; i < std::size_t (EDB::AttributeRefKind::Count); ++i)
        if (const auto index = elem.GetAttributeRef (EDB::AttributeRefKind (i))) {
            pugi::xml_node child = node.append_child ("AttributeRef");
            child.append_attribute ("kind").set_value (Format::AttributeRefKindName (EDB::AttributeRefKind (i)));
            SetInt (child, "index", index->ToInt32 ());
        }
    elem.EnumerateValues ([&] (const Tavi::Guid& guid, const Tavi::DynamicValue& value) {
        pugi::xml_node child = node.append_child ("Value");
        SetGuid (child, "guid", guid);
        WriteDynamicValue (child, value);
    });
    WritePlanGeometry (node, project, elem);
    if (const PRJ::ElemIFCData* ifc = project.GetElemIFCData (elem.GetId ()))
        WriteIFCData (node, *ifc);
}

void WriteElementSets (pugi::xml_node root, const PRJ::Project& project)
{
    pugi::xml_node node = root.append_child ("ElementSets");
    for (const Tavi::Ref<PRJ::ElemSet>& set : project.GetElemSets ()) {
        pugi::xml_node child = node.append_child ("ElementSet");
        SetGuid (child, "guid", set->GetGuid ());
        child.append_attribute ("kind").set_value (PRJ::ElemSetKindName (set->GetKind ()));
        SetText (child, "name", set->GetName ());
        for (const Tavi::ConstRef<PRJ::HotlinkElem>& hotlink : set->GetHotlinkElems ()) {
            pugi::xml_node hotlinkNode = child.append_child ("HotlinkElem");
            SetGuid (hotlinkNode, "guid", hotlink->GetGuid ());
            SetGuid (hotlinkNode, "group", hotlink->GetAssociatedGroup ()->GetId ());
        }
        for (const Tavi::Ref<EDB::GeneralElem>& elem : set->GetElems ())
            WriteElement (child, project, *elem);
    }
}

class StringWriter : public pugi::xml_writer {
public:
    void write (const void* data, size_t size) override { text.append (static_cast<const char*> (data), size); }
    std::string text;
};

}  // namespace

std::string WriteProjectToText (const PRJ::Project& project)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child (pugi::node_declaration);
    declaration.append_attribute ("version").set_value ("1.0");
    declaration.append_attribute ("encoding").set_value ("UTF-8");
    pugi::xml_node root = document.append_child (Format::RootElementName);
    SetInt (root, "formatVersion", Format::FormatVersion);
    SetText (root, "name", project.GetName ());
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
    StringWriter writer;
    document.save (writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

Tavi::GSErrCode WriteProjectToFile (const PRJ::Project& project, const Tavi::IO::Location& file, std::string* errorText)
{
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
        return refuse (e.GetCode () != Tavi::NoError ? e.GetCode () : Tavi::Error, file.ToString () + ": " + e.what ());
    }
    const Tavi::IO::FileResult result = Tavi::IO::WriteFileSafely (file.ToString (), text);
    return refuse (result.code, result.message);
}

}  // namespace SampleHost
