// Section readers of the project file: attributes, classification, library, source
// references, hotlinks, element sets with their elements and IFC data.
#include <algorithm>
#include <vector>

#include "IFCEntityType.hpp"
#include "base/TextEscaping.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileSections.hpp"

namespace SampleHost::FileReading {

namespace Format = ProjectFileFormat;

namespace {

// Fills the project from parsed nodes, one function per section. A section reader checks a node's
// attribute and child names, reads typed values through the reader in the shared SectionContext,
// and adds the result to the context's project at once, so an error halfway leaves the earlier
// additions in place. Errors go through Fail, and the code after such a call relies on it not
// returning. References are resolved against what the project already holds, so referenced things
// must be read first: source references before hotlinks, and within a section the passes are
// ordered the same way. The dynamic value readers at the end stand apart: they return a value and
// leave the project alone.
std::string IndexText (Tavi::AttributeIndex index)
{
    return std::to_string (index.ToInt32 ());
}

// ---- attributes -------------------------------------------------------------------------

Tavi::AttributeIndex ReadIndex (const FileReader& r, const Node& node)
{
    // Attribute indices in the file start at 1. Zero and negative numbers are rejected here, and
    // the upper bound keeps the cast to Int32 lossless.
    return Tavi::AttributeIndex (Tavi::Int32 (r.Int (node, "index", 1, INT32_MAX)));
}

// Common last step for all attribute kinds: callers build the object with its own data and, where
// the constructor takes a name, an empty one; index, name and GUID are filled in here. Ownership
// passes to the attribute set, so a caller must finish its changes first or reach the stored
// attribute by index afterwards.
void AddAttribute (SectionContext& c, const Node& node, Tavi::Owner<ADB::Attribute> attribute)
{
    const FileReader& r = c.reader;
    attribute->SetIndex (ReadIndex (r, node));
    attribute->SetName (r.Text (node, "name"));
    attribute->SetGuid (r.OptionalGuid (node, "guid"));
    // Type and index are copied out now because the attribute is moved away below, while the
    // failure message still needs both.
    const ADB::AttributeTypeId typeId = attribute->GetTypeId ();
    const Tavi::AttributeIndex index = attribute->GetIndex ();
    // Uniqueness is per type and index together: a Layer 3 and a Fill 3 can coexist, a second
    // Layer 3 fails. Testing before the add gives duplicates their own message, apart from other
    // reasons the set may refuse.
    if (c.project.GetAttributeSet ().Exists (typeId, index))
        r.Fail (node, std::string (Format::AttributeTypeName (typeId)) + " " + IndexText (index) + " is defined twice");
    if (!c.project.GetAttributeSet ().AddAttribute (std::move (attribute)).IsValid ())
        r.Fail (node, std::string ("cannot add ") + Format::AttributeTypeName (typeId) + " " + IndexText (index));
}

// An attribute index that must name an existing attribute of the type; absent gives the
// invalid index.
Tavi::AttributeIndex AttributeRef (SectionContext& c, const Node& node, const char* name, ADB::AttributeTypeId typeId)
{
    const FileReader& r = c.reader;
    const auto text = r.Optional (node, name);
    if (!text)
        return Tavi::InvalidAttributeIndex;
    // The text was already fetched to tell absent from present, so it is parsed directly. A
    // written 0 is a range error and not a way to say "no reference"; leaving the attribute out
    // is.
    const Tavi::AttributeIndex index (Tavi::Int32 (r.ParseInt (node, name, *text, 1, INT32_MAX)));
    if (!c.project.GetAttributeSet ().Exists (typeId, index))
        r.Fail (node, std::string ("'") + name + "' names " + Format::AttributeTypeName (typeId) + " " + IndexText (index) +
                          ", which does not exist");
    return index;
}

// The table goes into the attribute set first and its pens are set afterwards, because SetPen
// addresses the table by index inside the set.
void ReadPenTable (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, { "index", "name", "guid" });
    AddAttribute (c, node, Tavi::NewOwner<ADB::PenTable> ());
    // The index is read from the node again since the table object has been handed over to the
    // attribute set.
    const Tavi::AttributeIndex table = ReadIndex (r, node);
    // Pen numbers used so far in this table. The set is local to the call, so two tables may both
    // define pen 1, but one table may not define it twice.
    Tavi::HashSet<Tavi::Int32> seen;
    for (const Node child : r.Children (node)) {
        if (child.GetName () != "Pen")
            r.UnknownElement (child, node);
        r.CheckLeaf (child, { "number", "color", "weight", "description" });
        const Tavi::Int32 number = Tavi::Int32 (r.Int (child, "number", 1, ADB::MaxPenIndex));
        if (!seen.Add (number))
            r.Fail (child, "pen " + std::to_string (number) + " is defined twice");
        ADB::Pen pen;
        pen.color = r.Color (child, "color");
        pen.weight = r.Real (child, "weight", 0.18);
        pen.description = r.Text (child, "description", "");
        c.project.GetAttributeSet ().SetPen (table, number, pen);
    }
}

// Unlike a pen table, the combination is completed first and added last. Its layers must already
// be in the attribute set, which the kind order in ReadAttributes ensures.
void ReadLayerCombination (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, { "index", "name", "guid" });
    auto combination = Tavi::NewOwner<ADB::LayerCombination> ();
    for (const Node child : r.Children (node)) {
        if (child.GetName () != "LayerState")
            r.UnknownElement (child, node);
        r.CheckLeaf (child, { "layer", "hidden", "locked" });
        // AttributeRef treats a missing attribute as "no reference" and returns the invalid index,
        // so a required reference needs this separate test. Without it the state would be stored
        // under the invalid index.
        if (!r.Has (child, "layer"))
            r.Fail (child, "missing attribute 'layer'");
        const Tavi::AttributeIndex layer = AttributeRef (c, child, "layer", ADB::LayerTypeId);
        // The combination itself serves as the record of layers seen: a state already present
        // means the layer was listed before, and setting it again would hide the conflict.
        if (combination->GetLayerState (layer) != nullptr)
            r.Fail (child, "layer " + IndexText (layer) + " is listed twice");
        combination->SetLayerState (layer, ADB::LayerState { r.Bool (child, "hidden", false), r.Bool (child, "locked", false) });
    }
    AddAttribute (c, node, std::move (combination));
}

// Skins are gathered in file order and passed to the constructor together, so a composite enters
// the attribute set complete or, if a skin is bad, not at all.
void ReadComposite (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, { "index", "name", "guid", "usage" });
    Tavi::Array<ADB::CompositeSkin> skins;
    for (const Node child : r.Children (node)) {
        if (child.GetName () != "Skin")
            r.UnknownElement (child, node);
        r.CheckLeaf (child, { "material", "thickness", "core" });
        ADB::CompositeSkin skin;
        // The material is mandatory for a skin, and AttributeRef alone would let its absence
        // through as the invalid index.
        if (!r.Has (child, "material"))
            r.Fail (child, "missing attribute 'material'");
        skin.buildingMaterial = AttributeRef (c, child, "material", ADB::BuildingMaterialTypeId);
        skin.thickness = r.Real (child, "thickness");
        if (skin.thickness <= 0.0)
            r.Fail (child, "'thickness' must be positive");
        skin.core = r.Bool (child, "core", false);
        skins.Push (skin);
    }
    // Checked after the loop because only then is it known that no skin was given; a composite
    // node without children ends here.
    if (skins.IsEmpty ())
        r.Fail (node, "a composite needs at least one <Skin>");
    AddAttribute (c, node, Tavi::NewOwner<ADB::Composite> ("", std::move (skins), Tavi::UInt32 (r.Int (node, "usage", 0, UINT32_MAX, 1))));
}

}  // namespace

// Works in two passes over the same child list: the first rejects unknown names, the second walks
// the kinds in the fixed order and reads the matching children. A Surface written before the Fill
// it names therefore still resolves, since the Fill pass runs earlier. Within one kind the file
// order is kept.
void ReadAttributes (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, { "activePenTable" });
    // Referenced kinds first so that a reference never depends on the order in the file.
    const char* const order[] = { "PenTable", "Layer", "LayerCombination", "Fill", "LineType", "Surface", "BuildingMaterial",
                                  "Composite", "Profile", "RoomCategory", "MEPSystem" };
    const Elements children = r.Children (node);
    // The reading loops below pick children by name and would silently pass over one that matches
    // no kind. This pass turns such a child into an error before anything is added.
    for (const Node child : children)
        if (std::find_if (std::begin (order), std::end (order), [&] (const char* n) { return child.GetName () == n; }) ==
            std::end (order))
            r.UnknownElement (child, node);
    for (const char* kind : order) {
        const std::string_view name = kind;
        for (const Node child : children) {
            if (name != child.GetName ())
                continue;
            // A kind needs both an entry in the order list and a branch here. With the entry but
            // no branch, its children would pass the name check and then be dropped without a
            // message.
            if (name == "PenTable") {
                ReadPenTable (c, child);
            } else if (name == "Layer") {
                r.CheckLeaf (child, { "index", "name", "guid", "locked", "hidden", "intersectionGroup" });
                auto layer = Tavi::NewOwner<ADB::Layer> ("", r.Bool (child, "locked", false), r.Bool (child, "hidden", false));
                layer->SetIntersectionGroup (Tavi::Int32 (r.Int (child, "intersectionGroup", 0, INT32_MAX, 1)));
                AddAttribute (c, child, std::move (layer));
            } else if (name == "LayerCombination") {
                ReadLayerCombination (c, child);
            } else if (name == "Fill") {
                r.CheckLeaf (child, { "index", "name", "guid", "kind", "usage", "pattern" });
                const std::string_view kindText = r.Required (child, "kind");
                const auto fillKind = Format::FillKindFromName (kindText);
                if (!fillKind)
                    r.Fail (child, "unknown fill kind " + Tavi::QuotedPrefix (kindText));
                // Without a 'pattern' attribute all 64 bits are set. Written patterns have 16
                // hexadecimal digits of 4 bits each, which fills the same 64 bits exactly.
                Tavi::UInt64 pattern = ~Tavi::UInt64 (0);
                if (const auto text = r.Optional (child, "pattern")) {
                    const auto parsed = Format::PatternFromText (*text);
                    if (!parsed)
                        r.Fail (child, "'pattern' must be 16 hexadecimal digits");
                    pattern = *parsed;
                }
                AddAttribute (c, child, Tavi::NewOwner<ADB::Fill> ("", *fillKind, Tavi::UInt32 (r.Int (child, "usage", 0, 7, 7)), pattern));
            } else if (name == "LineType") {
                r.CheckLeaf (child, { "index", "name", "guid", "kind", "dashes" });
                const std::string_view kindText = r.Required (child, "kind");
                const auto lineKind = Format::LineTypeKindFromName (kindText);
                if (!lineKind)
                    r.Fail (child, "unknown line type kind " + Tavi::QuotedPrefix (kindText));
                Tavi::Array<double> dashes;
                if (const auto text = r.Optional (child, "dashes")) {
                    // Splitting at single spaces yields empty parts where spaces are doubled,
                    // leading or trailing; they are skipped. "2  1" gives the dashes 2 and 1, and
                    // an empty text gives no dashes.
                    for (const Tavi::UniString& part : Tavi::UniString (*text).Split (" "))
                        if (!part.IsEmpty ())
                            dashes.Push (r.ParseReal (child, "dashes", part.ToUtf8 ()));
                }
                AddAttribute (c, child, Tavi::NewOwner<ADB::LineType> ("", *lineKind, std::move (dashes)));
            } else if (name == "Surface") {
                r.CheckLeaf (child, { "index", "name", "guid", "color", "fill", "transparency" });
                // The fill is optional: without the attribute the surface gets the invalid index.
                // If it is given, the fill must exist, and it can be found because fills are read
                // before surfaces.
                auto surface = Tavi::NewOwner<ADB::Surface> ("", r.Color (child, "color"), AttributeRef (c, child, "fill", ADB::FillTypeId));
                const double transparency = r.Real (child, "transparency", 0.0);
                // Both ends are allowed: 0 and 1 pass, 1.01 fails. An absent attribute counts as
                // 0.
                if (transparency < 0.0 || transparency > 1.0)
                    r.Fail (child, "'transparency' must lie between 0 and 1");
                surface->SetTransparency (transparency);
                AddAttribute (c, child, std::move (surface));
            } else if (name == "BuildingMaterial") {
                r.CheckLeaf (child, { "index", "name", "guid", "cutFill", "surface", "priority", "cutFillPen", "cutFillBackgroundPen" });
                // Both references may be left out and are then the invalid index. Fills and
                // surfaces precede building materials in the kind order, so given ones can be
                // checked at once.
                auto material = Tavi::NewOwner<ADB::BuildingMaterial> ("", AttributeRef (c, child, "cutFill", ADB::FillTypeId),
                                                                       AttributeRef (c, child, "surface", ADB::SurfaceTypeId),
                                                                       Tavi::Int32 (r.Int (child, "priority", 0, 999, 0)));
                // Pens are only checked against the number range, not against a pen table. The
                // range starts at -1, which is also the value the background pen gets when the
                // attribute is absent; the cut fill pen falls back to 1.
                material->SetCutFillPens (Tavi::Int32 (r.Int (child, "cutFillPen", -1, ADB::MaxPenIndex, 1)),
                                          Tavi::Int32 (r.Int (child, "cutFillBackgroundPen", -1, ADB::MaxPenIndex, -1)));
                AddAttribute (c, child, std::move (material));
            } else if (name == "Composite") {
                ReadComposite (c, child);
            } else if (name == "Profile") {
                r.CheckLeaf (child, { "index", "name", "guid", "usage" });
                AddAttribute (c, child, Tavi::NewOwner<ADB::Profile> ("", Tavi::UInt32 (r.Int (child, "usage", 0, 31, 7))));
            } else if (name == "RoomCategory") {
                r.CheckLeaf (child, { "index", "name", "guid", "code", "color" });
                AddAttribute (c, child, Tavi::NewOwner<ADB::RoomCategory> ("", r.Text (child, "code", ""), r.Color (child, "color")));
            } else if (name == "MEPSystem") {
                r.CheckLeaf (child, { "index", "name", "guid", "color", "contourPen", "fill" });
                auto system = Tavi::NewOwner<ADB::MEPSystem> ("", r.Color (child, "color"));
                system->SetContourPen (Tavi::Int32 (r.Int (child, "contourPen", -1, ADB::MaxPenIndex, 1)));
                system->SetFill (AttributeRef (c, child, "fill", ADB::FillTypeId));
                AddAttribute (c, child, std::move (system));
            }
        }
    }
    // Done after the loops, when the file's pen tables are in the attribute set; earlier, a valid
    // choice would be refused. If the attribute is absent, the active table stays as it was.
    if (const auto text = r.Optional (node, "activePenTable")) {
        const Tavi::AttributeIndex table (Tavi::Int32 (r.ParseInt (node, "activePenTable", *text, 1, INT32_MAX)));
        if (c.project.GetAttributeSet ().SetActivePenTable (table) != Tavi::NoError)
            r.Fail (node, "'activePenTable' names pen table " + IndexText (table) + ", which does not exist");
    }
}

// ---- classification ---------------------------------------------------------------------

namespace {

// Reads the items below one node and calls itself for each item's own children. System stays the
// same all the way down, while parent is the item whose children are being read, or the null GUID
// directly under a system.
void ReadClassificationItems (SectionContext& c, const Node& node, const Tavi::Guid& system, const Tavi::Guid& parent,
                              Tavi::Int32 depth)
{
    const FileReader& r = c.reader;
    for (const Node child : r.Children (node)) {
        // Items directly under a system have depth 1, so the deepest allowed item has depth
        // MaxClassificationDepth and a child below it fails. The limit also bounds the recursion,
        // so a deeply nested file cannot exhaust the stack.
        if (depth > Format::MaxClassificationDepth)
            r.Fail (child, "classification items nest deeper than " + std::to_string (Format::MaxClassificationDepth) + " levels");
        if (child.GetName () != "Item")
            r.UnknownElement (child, node);
        r.CheckNode (child, { "guid", "id", "name", "description" });
        const Tavi::Guid guid = r.GuidAttr (child, "guid");
        const PRJ::ClassificationItem item (guid, r.Text (child, "id"), r.Text (child, "name", ""), r.Text (child, "description", ""));
        // The lookup uses the merged container, while the item is added to the project's own
        // container. It comes before the add so that a repeated GUID gets its own message.
        if (c.project.GetProjectData ().GetMergedClassificationContainer ().ContainsGuid (guid))
            r.Fail (child, "GUID " + guid.ToString () + " is used twice in the classification");
        if (!c.project.GetProjectData ().GetClassificationContainer ().AddItem (system, parent, item))
            r.Fail (child, "cannot add classification item " + guid.ToString ());
        // The item must already be in the container at this point, since its children are added
        // with its GUID as their parent.
        ReadClassificationItems (c, child, system, guid, depth + 1);
    }
}

}  // namespace

// Each system is added before its items, because items are added under the system's GUID. The null
// GUID passed on marks the first level, which has no parent item.
void ReadClassification (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    for (const Node child : r.Children (node)) {
        if (child.GetName () != "System")
            r.UnknownElement (child, node);
        r.CheckNode (child, { "guid", "name", "version" });
        const Tavi::Guid guid = r.GuidAttr (child, "guid");
        if (!c.project.GetProjectData ().GetClassificationContainer ().AddSystem ({ guid, r.Text (child, "name"), r.Text (child, "version", "") }))
            r.Fail (child, "GUID " + guid.ToString () + " is used twice in the classification");
        ReadClassificationItems (c, child, guid, Tavi::Guid (), 1);
    }
}

// ---- library ------------------------------------------------------------------------------

void ReadLibrary (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    PRJ::LibPartHandlerRegistry& registry = c.project.GetProjectData ().GetLibPartHandlerRegistry ();
    PRJ::LibrarySet& library = c.project.GetProjectData ().GetDefaultLibrarySet ();
    const Elements children = r.Children (node);
    // Subtypes first: parts name them, and a subtype may name a parent listed after it.
    Tavi::Array<Node> pending;
    // Collects the subtypes and checks names for the whole section. Parts are only let through
    // here; their attributes are checked in the last loop, once the subtypes are registered.
    for (const Node child : children) {
        const std::string_view name = child.GetName ();
        if (name == "Subtype") {
            r.CheckLeaf (child, { "id", "name", "parent" });
            pending.Push (child);
        } else if (name != "Part") {
            r.UnknownElement (child, node);
        }
    }
    // Duplicates must be ruled out before the position table is built, because that table keeps
    // one position per id and a parent reference has to lead to exactly one node.
    Tavi::HashSet<Tavi::Guid> subtypeIds;
    for (const Node child : pending)
        if (!subtypeIds.Add (r.GuidAttr (child, "id")))
            r.Fail (child, "subtype " + std::string (r.Required (child, "id")) + " is defined twice");
    // Each subtype is registered after its parent, whatever the order in the file: a walk up
    // the parents with an explicit chain visits every subtype once, so the reading is linear.
    enum class State : Tavi::UInt8 { Waiting, OnChain, Registered };
    // Maps a subtype id to its place in pending, so following a parent is a table lookup and not a
    // search through the list.
    Tavi::HashTable<Tavi::Guid, Tavi::USize> positionOf;
    for (Tavi::USize i = 0; i < pending.GetSize (); ++i)
        positionOf.Add (r.GuidAttr (pending[i], "id"), i);
    std::vector<State> states (pending.GetSize (), State::Waiting);
    std::vector<Tavi::USize> chain;
    // For subtypes listed as C (parent B), B (parent A), A, the first start builds the chain C, B,
    // A and registers it backwards as A, B, C. The later starts find B and A already registered
    // and do nothing.
    for (Tavi::USize start = 0; start < pending.GetSize (); ++start) {
        chain.clear ();
        // The walk ends at a subtype without a parent or at one registered by an earlier start. In
        // the second case the chain holds just the new subtypes, and the parent they hang from is
        // already in the registry.
        for (Tavi::USize at = start; states[at] == State::Waiting;) {
            states[at] = State::OnChain;
            chain.push_back (at);
            const Tavi::Guid parent = r.OptionalGuid (pending[at], "parent");
            if (parent.IsNull ())
                break;
            // Parents are looked up among this file's subtypes only. Every id is in the table
            // before the first walk, so a miss means the parent is absent from the file and not
            // merely listed later.
            const Tavi::USize* parentAt = positionOf.Find (parent);
            if (parentAt == nullptr)
                r.Fail (pending[at], "'parent' names subtype " + parent.ToString () + ", which does not exist");
            // A parent still on the current chain means the walk has come back to its own path.
            // With A naming B and B naming A, the walk from A marks both and then meets A again; a
            // subtype naming itself is caught on its first step. Without this test the loop would
            // stop quietly and register a child before its parent.
            if (states[*parentAt] == State::OnChain)
                r.Fail (pending[*parentAt], "the subtypes' parents form a cycle");
            at = *parentAt;
        }
        // The chain runs from child to ancestor, so it is taken in reverse to give the registry
        // each parent first.
        for (auto it = chain.rbegin (); it != chain.rend (); ++it) {
            const Node& child = pending[*it];
            if (!registry.RegisterSubtype (r.GuidAttr (child, "id"), r.OptionalGuid (child, "parent"), r.Text (child, "name", "")))
                r.Fail (child, "subtype " + std::string (r.Required (child, "id")) + " cannot be registered");
            states[*it] = State::Registered;
        }
    }
    for (const Node child : children) {
        if (child.GetName () != "Part")
            continue;
        r.CheckLeaf (child, { "id", "name", "localisedName", "subtype", "valid", "available", "status", "kind" });
        const Tavi::Guid subtype = r.GuidAttr (child, "subtype");
        // Asks the registry and not the list of this section, which works because all subtypes of
        // the file are registered by now.
        if (!registry.IsRegistered (subtype))
            r.Fail (child, "'subtype' names subtype " + subtype.ToString () + ", which does not exist");
        PRJ::LibraryPart part (r.GuidAttr (child, "id"), r.Text (child, "name"), subtype);
        // A part without a localised name shows its plain name instead.
        part.SetLocalisedName (r.Text (child, "localisedName", part.GetName ().ToCStr ()));
        part.SetValid (r.Bool (child, "valid", true));
        const bool hasData = r.Has (child, "available") || r.Has (child, "status");
        if (hasData || !r.Has (child, "available"))
            part.SetLibraryData (PRJ::LibraryPartData { r.Bool (child, "available", true), Tavi::Int32 (r.Int (child, "status", INT32_MIN, INT32_MAX, 0)) });
        part.SetKind (PRJ::LibraryPartKind (r.Int (child, "kind", 0, 2, 0)));
        if (!library.AddPart (part))
            r.Fail (child, "library part " + part.GetId ().ToString () + " is defined twice");
    }
}

// ---- source references and hotlinks ------------------------------------------------------

void ReadSourceReferences (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    PRJ::SourceReferenceRoot& root = c.project.GetProjectData ().GetSourceReferenceRoot ();
    for (const Node child : r.Children (node)) {
        const std::string_view name = child.GetName ();
        // Filled by one of the two branches; an unknown name ends in UnknownElement, so the node
        // is set by the time it is added.
        Tavi::Ref<PRJ::SourceNode> sourceNode;
        if (name == "HotlinkSource") {
            r.CheckLeaf (child, { "guid", "file" });
            sourceNode = Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::HotlinkSource, r.GuidAttr (child, "guid"), r.Text (child, "file"));
        } else if (name == "XRef") {
            r.CheckNode (child, { "guid", "file" });
            // Stays null when the XRef has no Reference child, which is allowed; the node is then
            // created without one. The null test in the loop also serves to detect a second
            // Reference.
            Tavi::Owner<PRJ::SourceReference> reference;
            for (const Node inner : r.Children (child)) {
                if (inner.GetName () != "Reference")
                    r.UnknownElement (inner, child);
                if (reference != nullptr)
                    r.Fail (inner, "a second <Reference>");
                r.CheckLeaf (inner, { "objectGuid", "file", "name" });
                reference = Tavi::NewOwner<PRJ::SourceReference> (r.GuidAttr (inner, "objectGuid"), r.Text (inner, "file"), r.Text (inner, "name", ""));
            }
            sourceNode = Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, r.GuidAttr (child, "guid"), r.Text (child, "file"),
                                                        std::move (reference));
        } else {
            r.UnknownElement (child, node);
        }
        if (!root.AddNode (sourceNode))
            r.Fail (child, "source node " + sourceNode->GetGuid ().ToString () + " is defined twice");
    }
}

// Links hotlink nodes to sources and groups to nodes, so the source references must have been read
// before this runs.
void ReadHotlinks (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    const PRJ::SourceReferenceRoot& root = c.project.GetProjectData ().GetSourceReferenceRoot ();
    // Nodes before groups; groups in file order, so a parent group is listed before its children.
    const Elements children = r.Children (node);
    for (const Node child : children) {
        const std::string_view name = child.GetName ();
        if (name == "Group")
            continue;
        if (name != "Node")
            r.UnknownElement (child, node);
        r.CheckLeaf (child, { "id", "name", "floor", "kind", "referenceFloor", "source", "cacheId", "cacheContent" });
        auto hotlinkNode = Tavi::NewRef<PRJ::HotlinkNode> (r.GuidAttr (child, "id"), r.Text (child, "name"),
                                                           Tavi::Int16 (r.Int (child, "floor", INT16_MIN, INT16_MAX, 0)),
                                                           Tavi::UInt32 (r.Int (child, "kind", 0, 1)));
        hotlinkNode->SetReferenceFloorName (r.Text (child, "referenceFloor", ""));
        const Tavi::Guid source = r.OptionalGuid (child, "source");
        if (!source.IsNull ()) {
            // Existence alone is not enough: an XRef node lives in the same root and would be
            // found too, so the kind is tested as well.
            const Tavi::Ref<PRJ::SourceNode> sourceNode = root.FindNode (source);
            if (sourceNode == nullptr || !sourceNode->IsHotlinkSourceNode ())
                r.Fail (child, "'source' names " + source.ToString () + ", which is no hotlink source");
            hotlinkNode->SetSourceGuid (source);
        }
        const Tavi::Guid cacheId = r.OptionalGuid (child, "cacheId");
        const auto content = r.Optional (child, "cacheContent");
        // Content is stored under the cache id, so content alone is an error. An id alone is
        // accepted and records a cache without content.
        if (content && cacheId.IsNull ())
            r.Fail (child, "'cacheContent' needs a 'cacheId'");
        if (!cacheId.IsNull ())
            hotlinkNode->SetCache (cacheId, content ? Tavi::Optional<PRJ::HotlinkCacheRawData> (PRJ::HotlinkCacheRawData::FromText (*content))
                                                    : std::nullopt);
        if (!c.project.AddHotlinkNode (hotlinkNode))
            r.Fail (child, "hotlink node " + hotlinkNode->GetId ().ToString () + " is defined twice");
    }
    // Runs after all nodes are in the project, so a group may be written before the node it names.
    // Names need no check here because the first loop has already rejected anything but Node and
    // Group.
    for (const Node child : children) {
        if (child.GetName () != "Group")
            continue;
        r.CheckLeaf (child, { "id", "node", "parent" });
        const Tavi::Guid nodeId = r.GuidAttr (child, "node");
        const Tavi::ConstRef<PRJ::HotlinkNode> hotlinkNode = c.project.FindHotlinkNode (nodeId);
        if (hotlinkNode == nullptr)
            r.Fail (child, "'node' names hotlink node " + nodeId.ToString () + ", which does not exist");
        const Tavi::Guid parentId = r.OptionalGuid (child, "parent");
        Tavi::ConstRef<PRJ::HotlinkGroup> parent;
        if (!parentId.IsNull ()) {
            // The group being read is not in the project yet, so one that names itself as parent
            // fails just like one naming a later group. As a parent must already exist, the groups
            // cannot form a cycle.
            parent = c.project.FindHotlinkGroup (parentId);
            if (parent == nullptr)
                r.Fail (child, "'parent' names group " + parentId.ToString () + ", which is not listed before it");
        }
        const Tavi::Guid id = r.GuidAttr (child, "id");
        // The result of AddHotlinkGroup is not looked at, so a repeated id has to be caught
        // beforehand.
        if (c.project.FindHotlinkGroup (id) != nullptr)
            r.Fail (child, "hotlink group " + id.ToString () + " is defined twice");
        c.project.AddHotlinkGroup (Tavi::NewRef<PRJ::HotlinkGroup> (id, hotlinkNode, parent));
    }
}

// ---- dynamic values -------------------------------------------------------------------------

namespace {

// The order matters: ReadDynamicValue is given the positions 0 and 1 for "type" and "value" as
// template arguments, so a change here must be matched there.
constexpr std::string_view PlainValueAttributes[] = { "type", "value" };

// Type and Value: the places of "type" and "value" in the attribute names.
template <std::size_t N, std::size_t Type, std::size_t Value>
ReadValue ReadDynamicValue (const FileReader& r, const Node& node, const Attributes<N>& a)
{
    const std::string_view typeText = a.Required (Type);
    const auto kind = Format::ValueKindFromName (typeText);
    if (!kind)
        r.Fail (node, "unknown value type " + Tavi::QuotedPrefix (typeText));
    using Kind = Tavi::DynamicValue::Kind;
    if (*kind == Kind::StringList) {
        if (a.Has (Value))
            r.Fail (node, "a string list keeps its texts in <Item> elements");
        // A string list without any Item is valid and gives an empty list.
        std::vector<Tavi::UniString> items;
        for (const Node child : r.Children (node)) {
            if (child.GetName () != "Item")
                r.UnknownElement (child, node);
            r.CheckLeaf (child, { "value" });
            items.push_back (r.Text (child, "value"));
        }
        return Tavi::StringListValue (std::move (items));
    }
    const Elements children = r.Children (node);
    // The child is reported as the culprit and not the value node, so the message points at the
    // element that does not belong.
    if (!children.IsEmpty ())
        r.Fail (children.GetFirst (), "unexpected element inside a value");
    const std::string_view value = a.Required (Value);
    switch (*kind) {
        case Kind::Integer: return Tavi::IntValue (r.ParseInt (node, "value", value, INT64_MIN, INT64_MAX));
        case Kind::Real:    return Tavi::NumValue (r.ParseReal (node, "value", value));
        case Kind::String:  return ReadValue (std::in_place_type<Tavi::StringValue>, Tavi::UniString (value));   // one move fewer
        case Kind::Bool:    return Tavi::BoolValue (r.ParseBool (node, "value", value));
        case Kind::Guid:    return Tavi::GuidValue (r.ParseGuid (node, "value", value));
        case Kind::AttributeIndex:
            // Zero is accepted here, unlike for the index of an attribute definition or reference,
            // which starts at 1.
            return Tavi::AttributeIndexValue (Tavi::AttributeIndex (Tavi::Int32 (r.ParseInt (node, "value", value, 0, INT32_MAX))));
        // String lists have returned above; the case is listed so that the switch names every kind
        // it can meet.
        case Kind::StringList: break;
    }
    // Ends the function for a kind no case returned for. No return statement follows because Fail
    // does not come back.
    r.Fail (node, "unknown value type " + Tavi::QuotedPrefix (typeText));
}

}  // namespace

// With withGuid set, the node may also carry the GUID attribute, but just the value is returned; a
// caller that needs the GUID has to read it itself.
ReadValue ReadDynamicValue (const FileReader& r, const Node& node, bool withGuid)
{
    if (withGuid)
        return ReadDynamicValue (r, node, Attributes (r, node, GuidValueAttributes));
    return ReadDynamicValue<std::size (PlainValueAttributes), 0, 1> (r, node, Attributes (r, node, PlainValueAttributes));
}

// For callers that have already collected the attributes, for instance to read the GUID from them,
// so the node's attributes are not gone through a second time.
ReadValue ReadDynamicValue (const FileReader& r, const Node& node, const Attributes<std::size (GuidValueAttributes)>& attributes)
{
    return ReadDynamicValue<std::size (GuidValueAttributes), GuidValueType, GuidValueValue> (r, node, attributes);
}

}  // namespace SampleHost::FileReading
