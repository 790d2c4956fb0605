/*
 * Assembles a project in memory through chained calls. ProjectBuilder owns the project, and its
 * methods add parts to it and return the builder itself or a handle to the new part, which later
 * calls take as an argument; Elem returns an ElemBuilder that goes on to fill in the element. An
 * addition that fails a Check ends in an exception. Guids come from the seed and a running
 * counter, so the same seed and the same order of calls give the same guids. Build hands the
 * project out and must come last.
 */
#include "samplehost/ProjectBuilder.hpp"

#include "model/ValueDescriptor.hpp"

namespace SampleHost {

namespace {

// The SplitMix64 generator: it moves state on by a fixed odd step and returns a scrambled copy.
// The sequence depends only on the starting state, and the unsigned arithmetic is meant to wrap.
Tavi::UInt64 SplitMix (Tavi::UInt64& state)
{
    Tavi::UInt64 z = (state += 0x9E3779B97F4A7C15ull);
    // The shifts bring high bits down to the low ones, which a multiplication alone cannot do,
    // since its carries only move upwards.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

[[noreturn]] void Refused (const char* what, const Tavi::UniString& name)
{
    throw Tavi::Exception (std::string ("ProjectBuilder: ") + what + " refused: " + name.ToUtf8 ());
}

// Stops a chain of calls at the first refusal with a text such as "ProjectBuilder: floor refused:
// Attic"; what was added before stays in the project. It is a function and not an assert, so the
// adding call can stand in its condition and runs in every build.
void Check (bool ok, const char* what, const Tavi::UniString& name = {})
{
    if (!ok)
        Refused (what, name);
}

}  // namespace

// ---- ElemBuilder --------------------------------------------------------------------------

ElemBuilder& ElemBuilder::Layer (Tavi::AttributeIndex layer)
{
    // Elem has already added the element to the project, so these setters need no closing step.
    elem->SetLayer (layer);
    return *this;
}

ElemBuilder& ElemBuilder::Pen (EDB::PenKind kind, Tavi::Int32 pen)
{
    elem->SetPen (kind, pen);
    return *this;
}

ElemBuilder& ElemBuilder::Text (EDB::TextKind kind, const Tavi::UniString& text)
{
    elem->SetText (kind, text);
    return *this;
}

ElemBuilder& ElemBuilder::Geometry (EDB::GeometryKind kind, double value)
{
    elem->SetGeometry (kind, value);
    return *this;
}

ElemBuilder& ElemBuilder::Plan (const EDB::PlanGeometry& geometry)
{
    elem->SetPlanGeometry (geometry);
    return *this;
}

ElemBuilder& ElemBuilder::AttributeRef (EDB::AttributeRefKind kind, Tavi::AttributeIndex index)
{
    elem->SetAttributeRef (kind, index);
    return *this;
}

ElemBuilder& ElemBuilder::Value (const Tavi::Guid& guid, const Tavi::DynamicValue& value)
{
    elem->SetValue (guid, value);
    return *this;
}

ElemBuilder& ElemBuilder::Owner (const Tavi::Id& ownerElem)
{
    elem->SetOwnerElemId (ownerElem);
    return *this;
}

ElemBuilder& ElemBuilder::Module (const Tavi::ConstRef<PRJ::HotlinkGroup>& group)
{
    // The link is made through the project by element id, so the element has to be in the project
    // already, which Elem ensures. No name is passed, so the exception text ends after "refused:
    // ".
    Check (builder.GetProject ().SetElemHotlinkGroup (elem->GetId (), group), "module of element");
    return *this;
}

ElemBuilder& ElemBuilder::XRef (const Tavi::Guid& sourceNode)
{
    // The guid expected here is that of a source node, which is what ProjectBuilder::XRef returns,
    // and not the guid of the reference inside the node.
    Check (builder.GetProject ().SetElemXRefSource (elem->GetId (), sourceNode), "X-ref of element");
    return *this;
}

ElemBuilder& ElemBuilder::IFC (const PRJ::ElemIFCData& data)
{
    // The IFC data is filed with the project under the element's id, so it too needs the project
    // that Build gives away.
    builder.GetProject ().SetElemIFCData (elem->GetId (), data);
    return *this;
}

// ---- ProjectBuilder -----------------------------------------------------------------------

ProjectBuilder::ProjectBuilder (Tavi::UInt64 seed) : project (Tavi::NewOwner<PRJ::Project> ()), seed (seed) {}

// The nth guid depends only on the seed and on n, because the state is made afresh from both. A
// new call placed between existing ones therefore shifts every guid drawn after it, which matters
// wherever those guids are stored or compared.
Tavi::Guid ProjectBuilder::NextGuid ()
{
    // The counter is raised before use, so the first guid is drawn with 1. Multiplying by an odd
    // number modulo 2^64 keeps different counters different, so under one seed each counter value
    // starts from its own state.
    Tavi::UInt64 state = seed ^ (++counter * 0xD1B54A32D192ED03ull);
    const Tavi::UInt64 high = SplitMix (state);
    // Below, six of the 128 bits are fixed. The third group keeps 12 bits and gets a leading 4, so
    // 0xABCD becomes 0x4BCD; the byte after it is forced into 0x80 to 0xBF, so 0xFF becomes 0xBF.
    // These bits also mean that a generated guid is not null.
    const Tavi::UInt64 low = SplitMix (state);
    // A version-4 shape, so the GUIDs look like what users see elsewhere.
    return Tavi::Guid (Tavi::UInt32 (high >> 32), Tavi::UInt16 (high >> 16), Tavi::UInt16 ((high & 0x0FFF) | 0x4000),
                       { Tavi::UInt8 (((low >> 56) & 0x3F) | 0x80), Tavi::UInt8 (low >> 48), Tavi::UInt8 (low >> 40), Tavi::UInt8 (low >> 32),
                         Tavi::UInt8 (low >> 24), Tavi::UInt8 (low >> 16), Tavi::UInt8 (low >> 8), Tavi::UInt8 (low) });
}

ProjectBuilder& ProjectBuilder::Name (const Tavi::UniString& name)
{
    project->SetName (name);
    return *this;
}

ProjectBuilder& ProjectBuilder::Floor (Tavi::Int16 index, const Tavi::UniString& name, double level, double height)
{
    Check (project->GetFloorStructure ().AddFloor ({ index, name, level, height }), "floor", name);
    return *this;
}

ProjectBuilder& ProjectBuilder::DisplayOffset (Tavi::Int32 offset)
{
    project->GetFloorStructure ().SetDisplayOffset (offset);
    return *this;
}

ProjectBuilder& ProjectBuilder::User (const Tavi::Id& userId, const Tavi::UniString& name)
{
    project->GetProjectData ().GetTeamProjectState ().GetUserAttributes ().SetUser (userId, name);
    return *this;
}

ProjectBuilder& ProjectBuilder::Plexa (bool plexaMode, bool ownershipTracked)
{
    PRJ::TeamProjectState& state = project->GetProjectData ().GetTeamProjectState ();
    state.SetPlexaMode (plexaMode);
    state.SetOwnershipTracked (ownershipTracked);
    // The container state follows plexaMode alone; ownershipTracked has no part in it.
    state.SetPublicContainerState (plexaMode ? PRJ::PublicContainerState::Free : PRJ::PublicContainerState::NotShared);
    return *this;
}

ProjectBuilder& ProjectBuilder::Permission (Tavi::Int32 permission)
{
    project->GetProjectData ().GetTeamProjectState ().GetUserAttributes ().GrantPermission (permission);
    return *this;
}

// Shared path of the attribute methods. The name and guid are set before the move, since the
// pointer is empty afterwards, and the name set here replaces the one given to the attribute's
// constructor. The index assigned by the attribute set is how later calls refer to the attribute.
template <typename T>
Tavi::AttributeIndex ProjectBuilder::AddAttribute (Tavi::Owner<T> attribute, const Tavi::UniString& name)
{
    attribute->SetName (name);
    attribute->SetGuid (NextGuid ());
    const Tavi::AttributeIndex index = project->GetAttributeSet ().AddAttribute (std::move (attribute));
    Check (index.IsValid (), "attribute", name);
    return index;
}

Tavi::AttributeIndex ProjectBuilder::PenTable (const Tavi::UniString& name, bool active)
{
    const Tavi::AttributeIndex index = AddAttribute (Tavi::NewOwner<ADB::PenTable> (), name);
    // The table is made active by its index, which exists only once it has been added.
    if (active)
        project->GetAttributeSet ().SetActivePenTable (index);
    return index;
}

Tavi::AttributeIndex ProjectBuilder::Layer (const Tavi::UniString& name, bool locked, bool hidden)
{
    return AddAttribute (Tavi::NewOwner<ADB::Layer> ("", locked, hidden), name);
}

Tavi::AttributeIndex ProjectBuilder::LayerCombination (const Tavi::UniString& name,
                                                       const Tavi::Array<Tavi::Pair<Tavi::AttributeIndex, ADB::LayerState>>& states)
{
    auto combination = Tavi::NewOwner<ADB::LayerCombination> ();
    // Layers are named by index, so they have to be added before the combination. A layer missing
    // from states gets no entry here.
    for (const auto& [layer, state] : states)
        combination->SetLayerState (layer, state);
    return AddAttribute (std::move (combination), name);
}

Tavi::AttributeIndex ProjectBuilder::Fill (const Tavi::UniString& name, ADB::FillKind kind, Tavi::UInt64 pattern)
{
    // The three usage flags are set on each fill made here; the caller chooses only kind and
    // pattern.
    return AddAttribute (Tavi::NewOwner<ADB::Fill> ("", kind, ADB::DraftingFillUsage | ADB::CutFillUsage | ADB::CoverFillUsage, pattern), name);
}

Tavi::AttributeIndex ProjectBuilder::LineType (const Tavi::UniString& name, ADB::LineTypeKind kind, Tavi::Array<double> dashes)
{
    return AddAttribute (Tavi::NewOwner<ADB::LineType> ("", kind, std::move (dashes)), name);
}

Tavi::AttributeIndex ProjectBuilder::Surface (const Tavi::UniString& name, ADB::Color color, Tavi::AttributeIndex fill)
{
    return AddAttribute (Tavi::NewOwner<ADB::Surface> ("", color, fill), name);
}

Tavi::AttributeIndex ProjectBuilder::BuildingMaterial (const Tavi::UniString& name, Tavi::AttributeIndex cutFill, Tavi::AttributeIndex surface,
                                                       Tavi::Int32 priority)
{
    // Both indices refer to attributes added earlier, so Fill and Surface calls come before this
    // one.
    return AddAttribute (Tavi::NewOwner<ADB::BuildingMaterial> ("", cutFill, surface, priority), name);
}

Tavi::AttributeIndex ProjectBuilder::Composite (const Tavi::UniString& name, Tavi::Array<ADB::CompositeSkin> skins, Tavi::UInt32 usage)
{
    return AddAttribute (Tavi::NewOwner<ADB::Composite> ("", std::move (skins), usage), name);
}

Tavi::AttributeIndex ProjectBuilder::Profile (const Tavi::UniString& name, Tavi::UInt32 usage)
{
    return AddAttribute (Tavi::NewOwner<ADB::Profile> ("", usage), name);
}

Tavi::AttributeIndex ProjectBuilder::RoomCategory (const Tavi::UniString& name, const Tavi::UniString& code, ADB::Color color)
{
    return AddAttribute (Tavi::NewOwner<ADB::RoomCategory> ("", code, color), name);
}

Tavi::AttributeIndex ProjectBuilder::MEPSystem (const Tavi::UniString& name, ADB::Color color)
{
    return AddAttribute (Tavi::NewOwner<ADB::MEPSystem> ("", color), name);
}

Tavi::Guid ProjectBuilder::PropertyGroup (const Tavi::UniString& name)
{
    const Tavi::Guid guid = NextGuid ();
    Check (project->GetPropertyDefinitions ().AddGroup ({ guid, name }), "property group", name);
    return guid;
}

Tavi::Guid ProjectBuilder::CustomProperty (const Tavi::UniString& name, const Tavi::Guid& group, Property::ValueType valueType,
                                           Property::MeasureType measure, Property::CollectionType collection)
{
    const Tavi::Guid guid = NextGuid ();
    auto definition = std::make_shared<Property::PropertyDefinition> (guid, name, Property::CustomDefinition, collection, valueType, measure);
    // The group is set before the definition is added, so the project receives it with its group
    // in place.
    definition->SetGroupGuid (group);
    Check (project->GetPropertyDefinitions ().AddDefinition (definition), "property", name);
    // Kept under its guid so that EditProperty can still change the definition after it has been
    // added.
    definitions.Add (guid, definition);
    return guid;
}

Tavi::Guid ProjectBuilder::EnumProperty (const Tavi::UniString& name, const Tavi::Guid& group, const Tavi::Array<Tavi::UniString>& keys, bool multiple)
{
    // The property is added first and gets its keys afterwards. A refused key therefore throws
    // when the property is already in the project, without its descriptor.
    const Tavi::Guid guid = CustomProperty (name, group, Property::StringValueType, Property::MeasureDefault, Property::EnumerationCollectionType);
    // The bool is cast straight to ChoiceState, false as 0 and true as 1, so this relies on the
    // numeric values of that enum.
    auto descriptor = std::make_shared<Property::EnumerationValueDescriptorWithStoredValues<Tavi::UniString>> (3, Property::ChoiceState (multiple));
    for (const Tavi::UniString& key : keys)
        Check (descriptor->Add (Tavi::StringValue (key), Tavi::StringValue (key)), "enumeration key", key);
    EditProperty (guid).SetValueDescriptor (descriptor);
    return guid;
}

// The guid must come from CustomProperty or EnumProperty of this same builder, since only those
// put entries into definitions.
Property::PropertyDefinition& ProjectBuilder::EditProperty (const Tavi::Guid& guid)
{
    return *definitions.Get (guid);
}

Tavi::Guid ProjectBuilder::ClassificationSystem (const Tavi::UniString& name, const Tavi::UniString& version)
{
    const Tavi::Guid guid = NextGuid ();
    Check (project->GetProjectData ().GetClassificationContainer ().AddSystem ({ guid, name, version }), "classification system", name);
    return guid;
}

Tavi::Guid ProjectBuilder::ClassificationItem (const Tavi::Guid& system, const Tavi::Guid& parent, const Tavi::UniString& id, const Tavi::UniString& name)
{
    const Tavi::Guid guid = NextGuid ();
    // A refusal is reported with the item's id, not its name.
    Check (project->GetProjectData ().GetClassificationContainer ().AddItem (system, parent, { guid, id, name }), "classification item", id);
    return guid;
}

Tavi::Guid ProjectBuilder::LibrarySubtype (const Tavi::UniString& name, const Tavi::Guid& parent, const Tavi::Guid& fixedId)
{
    // The generated id is drawn in any case, so that the ids after it stay as they were.
    const Tavi::Guid generated = NextGuid ();
    // A null fixedId asks for the generated guid; otherwise the caller's id is used as it is.
    const Tavi::Guid guid = fixedId.IsNull () ? generated : fixedId;
    Check (project->GetProjectData ().GetLibPartHandlerRegistry ().RegisterSubtype (guid, parent, name), "library subtype", name);
    return guid;
}

Tavi::Guid ProjectBuilder::LibraryPart (const Tavi::UniString& name, const Tavi::Guid& subtype, const Tavi::UniString& localisedName)
{
    PRJ::LibraryPart part (NextGuid (), name, subtype);
    if (!localisedName.IsEmpty ())
        part.SetLocalisedName (localisedName);
    Check (project->GetProjectData ().GetDefaultLibrarySet ().AddPart (part), "library part", name);
    // This is the id drawn in the constructor call above, and EditLibraryPart takes it to find the
    // part again.
    return part.GetId ();
}

// Finds the part in the library set itself, because LibraryPart built its own as a local that is
// gone by now.
PRJ::LibraryPart& ProjectBuilder::EditLibraryPart (const Tavi::Guid& id)
{
    PRJ::LibraryPart* part = project->GetProjectData ().GetDefaultLibrarySet ().FindPartForModification (id);
    // Check throws on null, so the dereference below is reached only with a part.
    Check (part != nullptr, "library part lookup");
    return *part;
}

Tavi::Guid ProjectBuilder::HotlinkSource (const Tavi::UniString& file)
{
    const Tavi::Guid guid = NextGuid ();
    Check (project->GetProjectData ().GetSourceReferenceRoot ().AddNode (
               Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::HotlinkSource, guid, file)),
           "hotlink source", file);
    return guid;
}

Tavi::Guid ProjectBuilder::XRef (const Tavi::UniString& file, const Tavi::UniString& name)
{
    // Two guids are drawn, first the node's and then the reference's. Only the node's is returned,
    // and changing the order of the draws would change both.
    const Tavi::Guid guid = NextGuid ();
    auto reference = Tavi::NewOwner<PRJ::SourceReference> (NextGuid (), file, name);
    Check (project->GetProjectData ().GetSourceReferenceRoot ().AddNode (
               Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, guid, file, std::move (reference))),
           "X-ref", file);
    return guid;
}

Tavi::Ref<PRJ::HotlinkNode> ProjectBuilder::HotlinkNode (const Tavi::UniString& name, Tavi::Int16 floor, Tavi::UInt32 kind, const Tavi::Guid& source)
{
    auto node = Tavi::NewRef<PRJ::HotlinkNode> (NextGuid (), name, floor, kind);
    // The source is set before the node is added; HotlinkSource returns a guid that fits here.
    node->SetSourceGuid (source);
    Check (project->AddHotlinkNode (node), "hotlink node", name);
    return node;
}

Tavi::Ref<PRJ::HotlinkGroup> ProjectBuilder::HotlinkGroup (const Tavi::Ref<PRJ::HotlinkNode>& node, const Tavi::ConstRef<PRJ::HotlinkGroup>& parent)
{
    auto group = Tavi::NewRef<PRJ::HotlinkGroup> (NextGuid (), node, parent);
    // The node's name is fetched on success as well, because arguments are evaluated before Check
    // runs, so node must not be null.
    Check (project->AddHotlinkGroup (group), "hotlink group", node->GetName ());
    return group;
}

Tavi::Ref<PRJ::HotlinkElem> ProjectBuilder::HotlinkElem (PRJ::ElemSet& set, const Tavi::Ref<PRJ::HotlinkGroup>& group)
{
    auto hotlink = Tavi::NewRef<PRJ::HotlinkElem> (NextGuid (), group);
    // For the same reason both the group and its node must be present, even when nothing is
    // refused.
    Check (project->AddHotlinkElem (set, hotlink), "hotlink element", group->GetHotlinkNode ()->GetName ());
    return hotlink;
}

Tavi::Ref<PRJ::ElemSet> ProjectBuilder::FloorPlan (const Tavi::UniString& name)
{
    return ElemSet (PRJ::ElemSetKind::FloorPlan, name);
}

Tavi::Ref<PRJ::ElemSet> ProjectBuilder::ElemSet (PRJ::ElemSetKind kind, const Tavi::UniString& name)
{
    Tavi::Ref<PRJ::ElemSet> set = project->AddElemSet (kind, name, NextGuid ());
    // AddElemSet reports a refusal by returning null, so callers of ElemSet and FloorPlan always
    // get a set or an exception.
    Check (set != nullptr, "element set", name);
    return set;
}

// The floor is set before the element is added, so the project gets it with its floor in place.
// The returned ElemBuilder calls back into this builder for Module, XRef and IFC, so finish with
// it before Build.
ElemBuilder ProjectBuilder::Elem (PRJ::ElemSet& set, const MirelElem::ClassInfo& classInfo, Tavi::Int16 floor, Tavi::UInt32 variation)
{
    auto elem = Tavi::NewRef<EDB::GeneralElem> (Tavi::Id (NextGuid ()), MirelElem::ElemType (classInfo.GetClassGuid (), variation));
    elem->SetFloorIndex (floor);
    Check (project->AddElem (set, elem) == Tavi::NoError, "element", classInfo.GetName ());
    return ElemBuilder (*this, elem);
}

Tavi::Ref<FindAndSelect::NamedExpression> ProjectBuilder::CriteriaSet (const Tavi::UniString& name,
                                                                       Tavi::Owner<MirelEF::CriterionExpression> expression, bool shared)
{
    // A shared set has no owner. A private one belongs to whoever is the current user at the time
    // of this call, so that user has to be set up first.
    const Tavi::Id owner = shared ? Tavi::NullId : project->GetProjectData ().GetTeamProjectState ().GetCurrentUserId ();
    auto set = Tavi::NewRef<FindAndSelect::NamedExpression> (name, std::move (expression), owner);
    set->SetId (Tavi::Id (NextGuid ()));
    // The same flag picks the container and, above, the owner, which keeps the two in agreement.
    Check (project->GetProjectData ().GetNamedExpressionContainer (shared)->Add (set) == Tavi::NoError, "criteria set", name);
    return set;
}

// Moves the project out and leaves the builder without one. Methods that reach into the project
// must not be called after this, nor may Build be called again to get a second project.
Tavi::Owner<PRJ::Project> ProjectBuilder::Build ()
{
    return std::move (project);
}

}  // namespace SampleHost
