#pragma once
// Builds projects in code: what the project file holds, one call per object, with
// deterministic GUIDs so that two builds of the same project are equal. The sample
// building and the tests use it.
//
//     ProjectBuilder b;
//     b.Floor (0, "Ground Floor").Floor (1, "First Floor");
//     const auto walls = b.Layer ("Walls");
//     auto plan = b.FloorPlan ();
//     b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).Layer (walls).Geometry (EDB::GeometryKind::Length, 5.0);
//     Tavi::Owner<PRJ::Project> project = b.Build ();
#include "engine/NamedExpression.hpp"
#include "model/Attributes.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyDefinition.hpp"
#include "project/Project.hpp"

namespace SampleHost {

class ProjectBuilder;

// Sets the fields of one element that the builder added to its project.
class ElemBuilder {
public:
    ElemBuilder (ProjectBuilder& builder, Tavi::Ref<EDB::GeneralElem> elem) : builder (builder), elem (std::move (elem)) {}

    ElemBuilder& Layer (Tavi::AttributeIndex layer);
    ElemBuilder& Pen (EDB::PenKind kind, Tavi::Int32 pen);
    ElemBuilder& Text (EDB::TextKind kind, const Tavi::UniString& text);
    ElemBuilder& Geometry (EDB::GeometryKind kind, double value);
    ElemBuilder& Plan (const EDB::PlanGeometry& geometry);
    ElemBuilder& AttributeRef (EDB::AttributeRefKind kind, Tavi::AttributeIndex index);
    ElemBuilder& Value (const Tavi::Guid& guid, const Tavi::DynamicValue& value);
    ElemBuilder& Owner (const Tavi::Id& ownerElem);
    ElemBuilder& Module (const Tavi::ConstRef<PRJ::HotlinkGroup>& group);
    ElemBuilder& XRef (const Tavi::Guid& sourceNode);
    ElemBuilder& IFC (const PRJ::ElemIFCData& data);

    const Tavi::Id&                    GetId () const { return elem->GetId (); }
    const Tavi::Ref<EDB::GeneralElem>& GetElem () const { return elem; }

private:
    ProjectBuilder&             builder;
    Tavi::Ref<EDB::GeneralElem> elem;
};

class ProjectBuilder {
public:
    // The seed decides the GUIDs the builder generates.
    explicit ProjectBuilder (Tavi::UInt64 seed = 0x4D6972656C);

    // A fresh GUID of the builder's sequence.
    Tavi::Guid NextGuid ();

    ProjectBuilder& Name (const Tavi::UniString& name);
    // Floors must be added bottom up or top down without gaps.
    ProjectBuilder& Floor (Tavi::Int16 index, const Tavi::UniString& name, double level = 0.0, double height = 3.0);
    ProjectBuilder& DisplayOffset (Tavi::Int32 offset);

    // Team project: the current user, Plexa mode and the user's permissions.
    ProjectBuilder& User (const Tavi::Id& userId, const Tavi::UniString& name);
    ProjectBuilder& Plexa (bool plexaMode, bool ownershipTracked = false);
    ProjectBuilder& Permission (Tavi::Int32 permission);

    // Attributes; each returns its index. Throws when the attribute set refuses one.
    Tavi::AttributeIndex PenTable (const Tavi::UniString& name, bool active = true);
    Tavi::AttributeIndex Layer (const Tavi::UniString& name, bool locked = false, bool hidden = false);
    Tavi::AttributeIndex LayerCombination (const Tavi::UniString& name, const Tavi::Array<Tavi::Pair<Tavi::AttributeIndex, ADB::LayerState>>& states = {});
    Tavi::AttributeIndex Fill (const Tavi::UniString& name, ADB::FillKind kind = ADB::FillKind::Vector, Tavi::UInt64 pattern = 0xAA55AA55AA55AA55ull);
    Tavi::AttributeIndex LineType (const Tavi::UniString& name, ADB::LineTypeKind kind = ADB::LineTypeKind::Solid, Tavi::Array<double> dashes = {});
    Tavi::AttributeIndex Surface (const Tavi::UniString& name, ADB::Color color, Tavi::AttributeIndex fill = Tavi::InvalidAttributeIndex);
    Tavi::AttributeIndex BuildingMaterial (const Tavi::UniString& name, Tavi::AttributeIndex cutFill, Tavi::AttributeIndex surface, Tavi::Int32 priority = 0);
    Tavi::AttributeIndex Composite (const Tavi::UniString& name, Tavi::Array<ADB::CompositeSkin> skins, Tavi::UInt32 usage = ADB::WallCompositeUsage);
    Tavi::AttributeIndex Profile (const Tavi::UniString& name, Tavi::UInt32 usage);
    Tavi::AttributeIndex RoomCategory (const Tavi::UniString& name, const Tavi::UniString& code, ADB::Color color);
    Tavi::AttributeIndex MEPSystem (const Tavi::UniString& name, ADB::Color color);

    // Property definitions of the project; each returns the definition's GUID.
    Tavi::Guid PropertyGroup (const Tavi::UniString& name);
    Tavi::Guid CustomProperty (const Tavi::UniString& name, const Tavi::Guid& group, Property::ValueType valueType,
                               Property::MeasureType measure = Property::MeasureDefault,
                               Property::CollectionType collection = Property::SingleValueCollectionType);
    // An enumeration of string keys; the display texts are the keys.
    Tavi::Guid EnumProperty (const Tavi::UniString& name, const Tavi::Guid& group, const Tavi::Array<Tavi::UniString>& keys, bool multiple = false);
    // Further settings of a definition the builder made.
    Property::PropertyDefinition& EditProperty (const Tavi::Guid& guid);

    // Classification.
    Tavi::Guid ClassificationSystem (const Tavi::UniString& name, const Tavi::UniString& version = {});
    Tavi::Guid ClassificationItem (const Tavi::Guid& system, const Tavi::Guid& parent, const Tavi::UniString& id, const Tavi::UniString& name);

    // Library.
    // A subtype the host fixes (curtain wall components) keeps its own id.
    Tavi::Guid LibrarySubtype (const Tavi::UniString& name, const Tavi::Guid& parent = {}, const Tavi::Guid& fixedId = {});
    Tavi::Guid LibraryPart (const Tavi::UniString& name, const Tavi::Guid& subtype, const Tavi::UniString& localisedName = {});
    PRJ::LibraryPart& EditLibraryPart (const Tavi::Guid& id);

    // Source references and hotlinks.
    Tavi::Guid HotlinkSource (const Tavi::UniString& file);
    Tavi::Guid XRef (const Tavi::UniString& file, const Tavi::UniString& name = {});
    Tavi::Ref<PRJ::HotlinkNode>  HotlinkNode (const Tavi::UniString& name, Tavi::Int16 floor, Tavi::UInt32 kind, const Tavi::Guid& source = {});
    Tavi::Ref<PRJ::HotlinkGroup> HotlinkGroup (const Tavi::Ref<PRJ::HotlinkNode>& node, const Tavi::ConstRef<PRJ::HotlinkGroup>& parent = nullptr);
    Tavi::Ref<PRJ::HotlinkElem>  HotlinkElem (PRJ::ElemSet& set, const Tavi::Ref<PRJ::HotlinkGroup>& group);

    // Element sets and elements.
    Tavi::Ref<PRJ::ElemSet> FloorPlan (const Tavi::UniString& name = "Floor Plan");
    Tavi::Ref<PRJ::ElemSet> ElemSet (PRJ::ElemSetKind kind, const Tavi::UniString& name);
    ElemBuilder Elem (PRJ::ElemSet& set, const MirelElem::ClassInfo& classInfo, Tavi::Int16 floor, Tavi::UInt32 variation = 0);

    // A stored criteria set with a fixed id: private sets belong to the current user, shared
    // ones to nobody.
    Tavi::Ref<FindAndSelect::NamedExpression> CriteriaSet (const Tavi::UniString& name, Tavi::Owner<MirelEF::CriterionExpression> expression,
                                                           bool shared = false);

    // The project built so far, for lookups while building.
    PRJ::Project&       GetProject () { return *project; }
    const PRJ::Project& GetProject () const { return *project; }
    // Hands the project over; the builder must not be used afterwards.
    Tavi::Owner<PRJ::Project> Build ();

private:
    template <typename T>
    Tavi::AttributeIndex AddAttribute (Tavi::Owner<T> attribute, const Tavi::UniString& name);

    Tavi::Owner<PRJ::Project> project;
    Tavi::UInt64              seed;
    Tavi::UInt64              counter = 0;
    Tavi::HashTable<Tavi::Guid, std::shared_ptr<Property::PropertyDefinition>> definitions;
};

}  // namespace SampleHost
