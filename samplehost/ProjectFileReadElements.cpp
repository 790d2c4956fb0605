// Element sets, their elements and the IFC data of elements.
#include <algorithm>
#include <utility>
#include <vector>

#include "IFCEntityType.hpp"
#include "base/TextEscaping.hpp"
#include "model/ChangeStamp.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileSections.hpp"

namespace SampleHost::FileReading {

namespace Format = ProjectFileFormat;

namespace {

// Gives one registry shared by the elements of each read. It is made at the first call and kept in
// a function-local static, which the language initialises once even when threads race for it, so
// the returned reference stays good for later calls.
const MirelElem::ToolRegistry& DefaultRegistry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

// Searches the built-in classes by exact name and gives nullptr when none matches. The list holds
// string views, which do not own their text, so the names have to last as long as the static list.
// BuildElement comes here through Lookups, which saves the search for runs of one class.
const MirelElem::ClassInfo* FindClassInList (std::string_view name)
{
    // Names measured once: every element of a file looks its class up.
    static const std::vector<std::pair<std::string_view, const MirelElem::ClassInfo*>> classes = [] {
        std::vector<std::pair<std::string_view, const MirelElem::ClassInfo*>> all;
        for (const MirelElem::ClassInfo* info : MirelElem::GetBuiltInClassInfos ())
            all.emplace_back (info->GetName (), info);
        return all;
    }();
    for (const auto& [className, info] : classes)
        if (name == className)
            return info;
    return nullptr;
}

// FromString answers unknown text with IFCUndefinedType, which is turned into a failure here.
// Callers therefore never get the undefined type back.
IFCType ReadIFCType (const FileReader& r, const Node& node, const char* name)
{
    const std::string_view text = r.Required (node, name);
    const IFCType type = IFCSchema::FromString (Tavi::UniString (text));
    if (type == IFCUndefinedType)
        r.Fail (node, "unknown IFC type " + Tavi::QuotedPrefix (text));
    return type;
}

// Collects the data of one <IFC> node and hands it back by value; nothing reaches the project
// here. Attributes are unique by name, properties by set and name together, and there is at most
// one type product. Classifications and assignments are appended in file order without a search
// for repeats.
PRJ::ElemIFCData ReadIFCData (const FileReader& r, const Node& node)
{
    r.CheckNode (node, { "type" });
    PRJ::ElemIFCData data;
    data.entityType = ReadIFCType (r, node, "type");
    for (const Node child : r.Children (node)) {
        const std::string_view name = child.GetName ();
        if (name == "Attribute") {
            r.CheckLeaf (child, { "name", "value" });
            PRJ::IFCAttributeRecord record { r.Text (child, "name"), r.Text (child, "value", "") };
            // The search has to come before the push, or the record would find itself.
            if (data.FindAttribute (record.name) != nullptr)
                r.Fail (child, "IFC attribute " + Tavi::QuotedPrefix (record.name.ToUtf8 ()) + " is listed twice");
            data.attributes.Push (record);
        } else if (name == "Property") {
            r.CheckLeaf (child, { "set", "name", "type", "value" });
            PRJ::IFCPropertyRecord record;
            record.propertySetName = r.Text (child, "set");
            record.name = r.Text (child, "name");
            const std::string_view type = r.Required (child, "type");
            // The position in this list is cast to IFCPropertyRecord::ValueType, so the order has
            // to follow that enum: "real" at index 2 becomes ValueType (2).
            const char* const types[] = { "logical", "integer", "real", "text" };
            const auto it = std::find_if (std::begin (types), std::end (types), [&] (const char* t) { return type == t; });
            if (it == std::end (types))
                r.Fail (child, "unknown IFC value type " + Tavi::QuotedPrefix (type));
            record.valueType = PRJ::IFCPropertyRecord::ValueType (it - std::begin (types));
            record.value = r.Text (child, "value", "");
            // The parsers are called for their checks alone and their results dropped: the record
            // keeps the text as given. An integer has to fit 32 bits, so 2147483648 is refused. A
            // value of type text takes anything, and a missing value counts as an empty text.
            if (record.valueType == PRJ::IFCPropertyRecord::Integer)
                r.ParseInt (child, "value", record.value.ToUtf8 (), INT32_MIN, INT32_MAX);
            else if (record.valueType == PRJ::IFCPropertyRecord::Real)
                r.ParseReal (child, "value", record.value.ToUtf8 ());
            else if (record.valueType == PRJ::IFCPropertyRecord::Logical)
                r.ParseBool (child, "value", record.value.ToUtf8 ());
            // The same property name may appear in two different sets; the pair of set and name is
            // what must not repeat.
            if (data.FindProperty (record.propertySetName, record.name) != nullptr)
                r.Fail (child, "IFC property " + Tavi::QuotedPrefix (record.name.ToUtf8 ()) + " of " + Tavi::QuotedPrefix (record.propertySetName.ToUtf8 ()) + " is listed twice");
            data.properties.Push (record);
        } else if (name == "Classification") {
            r.CheckLeaf (child, { "name", "location", "identification", "referenceName", "source", "edition", "editionDate", "sourceName",
                                  "sourceDescription", "sourceLocation" });
            PRJ::IFCClassificationRecord record;
            // The name is the one field read without a default; the others become empty texts when
            // they are missing.
            record.classificationName = r.Text (child, "name");
            record.location = r.Text (child, "location", "");
            record.identification = r.Text (child, "identification", "");
            record.referenceName = r.Text (child, "referenceName", "");
            record.source = r.Text (child, "source", "");
            record.edition = r.Text (child, "edition", "");
            record.editionDate = r.Text (child, "editionDate", "");
            record.sourceName = r.Text (child, "sourceName", "");
            record.sourceDescription = r.Text (child, "sourceDescription", "");
            record.sourceLocation = r.Text (child, "sourceLocation", "");
            data.classifications.Push (record);
        } else if (name == "Assignment") {
            r.CheckLeaf (child, { "type", "name" });
            // Kinds 1 to 8: group, system, zone, spatial zone, building system, distribution
            // system, structural analysis model, circuit.
            data.assignments.Push ({ Tavi::Int32 (r.Int (child, "type", 1, 8)), r.Text (child, "name") });
        } else if (name == "TypeProduct") {
            r.CheckLeaf (child, { "type", "specificType", "name" });
            // typeProduct is empty until the first <TypeProduct> fills it, so a filled one here
            // means a repeat.
            if (data.typeProduct)
                r.Fail (child, "a second <TypeProduct>");
            data.typeProduct = PRJ::IFCTypeProductRecord { ReadIFCType (r, child, "type"),
                                                          Tavi::Int32 (r.Int (child, "specificType", 0, INT32_MAX, 0)), r.Text (child, "name") };
        } else {
            r.UnknownElement (child, node);
        }
    }
    return data;
}

// An owner link waiting for its check: elem is the owned element, owner the one it names, and node
// the place for the message. The links wait because an owner may stand later in the file, or in
// another set, than what it owns.
struct PendingOwner {
    Node node;
    Tavi::Id       elem;
    Tavi::Id       owner;
};

// The kind a child names in its "kind" attribute; an unknown kind, and one the element
// already has, are refused.
template <typename FromName, typename IsGiven>
auto ReadKind (const FileReader& r, const Node& child, std::string_view name, const char* what, FromName fromName, IsGiven isGiven)
{
    // What it is named only in a message: no string is made for a leaf read well.
    const auto kind = fromName (name);
    // fromName gives an empty result for a name it does not know. This test has to come first,
    // since the lines after it dereference kind.
    if (!kind)
        r.Fail (child, "unknown " + std::string (what) + " kind " + Tavi::QuotedPrefix (name));
    // isGiven asks the element whether the field already has a value, so a caller has to call
    // ReadKind before it sets the field.
    if (isGiven (*kind))
        r.Fail (child, std::string (what) + " " + Tavi::QuotedPrefix (name) + " is given twice");
    return *kind;
}

// The attributes of an element and of its leaf children.
constexpr std::string_view ElementAttributes[] = { "id", "class", "variation", "floor", "layer", "owner", "module", "xref" };
// Indices into ElementAttributes, in the same order: ElemFloor is 3, and "floor" stands at 3. An
// attribute added to one list needs its place in the other, or values would be taken from the
// wrong attribute.
enum { ElemId, ElemClass, ElemVariation, ElemFloor, ElemLayer, ElemOwner, ElemModule, ElemXRef };
constexpr std::string_view KindValueAttributes[] = { "kind", "value" };
constexpr std::string_view KindIndexAttributes[] = { "kind", "index" };
// Serves both leaf lists above: "kind" is at 0 in each, and LeafValue, 1, means "value" in the
// first and "index" in the second.
enum { LeafKind, LeafValue };

// References to elements that may not have been read yet. One object gathers them over the sets of
// a file, and ReadElementSets resolves them once the last set is done.
struct PendingReferences {
    Tavi::Array<PendingOwner> owners;
    PlanOpenings              openings;
};

// What the elements of a file look up most, the last found kept: elements of one class, with
// values of the same properties, follow each other. The property definitions do not change
// while elements are read.
class Lookups {
public:
    // Keeps a reference to the project's definitions, so the project has to outlive this object.
    explicit Lookups (const PRJ::Project& project) : definitions (project.GetPropertyDefinitions ()) {}

    // Searches the class list when the name differs from the last one or the last search found
    // nothing. lastClassName is a view, not a copy, so the text behind name has to stay alive
    // between calls.
    const MirelElem::ClassInfo* FindClassByName (std::string_view name)
    {
        if (lastClass == nullptr || !Tavi::SameXMLName (name, lastClassName)) {
            lastClass = FindClassInList (name);
            lastClassName = name;
        }
        return lastClass;
    }
    // A nullptr result is kept too, so a run of values without a definition costs one search.
    // definitionFound says that a search was made, not that it succeeded; without it, the first
    // call could match the initial lastDefinitionGuid and return a result never looked up.
    const Property::PropertyDefinition* FindDefinition (const Tavi::Guid& guid)
    {
        if (!definitionFound || guid != lastDefinitionGuid) {
            lastDefinition = definitions.FindDefinition (guid);
            lastDefinitionGuid = guid;
            definitionFound = true;
        }
        return lastDefinition;
    }

private:
    const Property::PropertyDefinitionSet& definitions;
    const MirelElem::ClassInfo*            lastClass = nullptr;
    std::string_view                       lastClassName;
    const Property::PropertyDefinition*    lastDefinition = nullptr;
    Tavi::Guid                             lastDefinitionGuid;
    bool                                   definitionFound = false;
};

using ElementAttributeValues = Attributes<std::size (ElementAttributes)>;

// The element a node describes, with all of its children, not yet added; its IFC data, which
// goes to the project, in ifc. Held apart, as few elements have any: an empty optional of it
// was cleared whole for every element.
Tavi::Ref<EDB::GeneralElem> BuildElement (SectionContext& c, const Node& node, const ElementAttributeValues& a, const Tavi::Id& id,
                                          PendingReferences& pending, Lookups& lookups, Tavi::Owner<PRJ::ElemIFCData>& ifc)
{
    const FileReader& r = c.reader;
    const std::string_view className = a.Required (ElemClass);
    const MirelElem::ClassInfo* info = lookups.FindClassByName (className);
    // Abstract classes and selection tools have names in the list but cannot be placed as elements
    // here, so they are reported in the same way as an unknown name.
    if (info == nullptr || info->HasTrait (MirelElem::AbstractClassTrait) || info->HasTrait (MirelElem::SelectionToolTrait))
        r.Fail (node, "unknown element class " + Tavi::QuotedPrefix (className));
    const std::string_view variationText = a.Optional (ElemVariation).value_or ("");
    const auto variation = Format::VariationFromText (variationText);
    if (!variation)
        r.Fail (node, "'variation' must be four characters: " + Tavi::QuotedPrefix (variationText));
    // Variation 0 passes without a question to the registry; another one has to be among those
    // registered for the class.
    if (*variation != 0 && !DefaultRegistry ().GetVariations (info->GetClassGuid ()).Contains (*variation))
        r.Fail (node, std::string (className) + " has no variation " + Tavi::QuotedPrefix (variationText));

    auto elem = c.project.MakeElem (id, MirelElem::ElemType (info->GetClassGuid (), *variation));
    // Nothing else reaches the element before the project has it: filled without a change
    // noted for each field.
    EDB::GeneralElem::Filler fill (*elem);
    // Int is given the 16-bit range, so the cast loses nothing. A missing floor means 0.
    const Tavi::Int16 floor = Tavi::Int16 (a.Int (ElemFloor, INT16_MIN, INT16_MAX, 0));
    // In a project without a floor structure, the index is taken as it is. With one, the floor has
    // to exist, and that goes for the default 0 as well.
    if (!c.project.GetFloorStructure ().IsEmpty () && c.project.GetFloorStructure ().FindFloor (floor) == nullptr)
        r.Fail (node, "floor " + std::to_string (floor) + " does not exist");
    fill.SetFloorIndex (floor);
    if (const auto layer = a.Optional (ElemLayer)) {
        // The bounds start at 1 and end at the 32-bit maximum, so the cast is exact. The project's
        // layers have to be in place before elements are read, or the existence test below would
        // refuse them.
        const Tavi::AttributeIndex index (Tavi::Int32 (r.ParseInt (node, "layer", *layer, 1, INT32_MAX)));
        if (!c.project.GetAttributeSet ().Exists (ADB::LayerTypeId, index))
            r.Fail (node, "layer " + std::string (*layer) + " does not exist");
        fill.SetLayer (index);
    }
    // A missing owner comes back as a null GUID. Whether the owner exists is left to the end of
    // ReadElementSets.
    const Tavi::Guid owner = a.OptionalGuid (ElemOwner);
    if (!owner.IsNull ())
        pending.owners.Push ({ node, id, Tavi::Id (owner) });

    // Children may come in mixed order. The tests for repeats look at elem while the values are
    // set through fill, so they depend on the filler writing into that same element.
    for (const Node child : r.Children (node)) {
        const std::string_view name = child.GetName ();
        if (name == "Pen") {
            const Attributes leaf (r, child, NamesOf<KindValueAttributes>);
            r.CheckNoContent (child);
            const auto kind = ReadKind (r, child, leaf.Required (LeafKind), "pen", Format::PenKindFromName,
                                        [&] (auto k) { return bool (elem->GetPen (k)); });
            fill.SetPen (kind, Tavi::Int32 (leaf.Int (LeafValue, -2, ADB::MaxPenIndex + 100)));
        } else if (name == "Text") {
            const Attributes leaf (r, child, NamesOf<KindValueAttributes>);
            r.CheckNoContent (child);
            const auto kind = ReadKind (r, child, leaf.Required (LeafKind), "text", Format::TextKindFromName,
                                        [&] (auto k) { return bool (elem->GetText (k)); });
            fill.SetText (kind, leaf.Text (LeafValue));
        } else if (name == "Geometry") {
            const Attributes leaf (r, child, NamesOf<KindValueAttributes>);
            r.CheckNoContent (child);
            const auto kind = ReadKind (r, child, leaf.Required (LeafKind), "geometry", Format::GeometryKindFromName,
                                        [&] (auto k) { return bool (elem->GetGeometry (k)); });
            fill.SetGeometry (kind, leaf.Real (LeafValue));
        } else if (name == "AttributeRef") {
            const Attributes leaf (r, child, NamesOf<KindIndexAttributes>);
            r.CheckNoContent (child);
            const auto kind = ReadKind (r, child, leaf.Required (LeafKind), "attribute reference", Format::AttributeRefKindFromName,
                                        [&] (auto k) { return bool (elem->GetAttributeRef (k)); });
            // The kind of the reference settles which type of attribute the index belongs to: the
            // same number may exist for one type and be missing for another.
            const ADB::AttributeTypeId typeId = Format::AttributeTypeOfRef (kind);
            const Tavi::AttributeIndex index (Tavi::Int32 (leaf.Int (LeafValue, 1, INT32_MAX)));
            if (!c.project.GetAttributeSet ().Exists (typeId, index))
                r.Fail (child, std::string (Format::AttributeTypeName (typeId)) + " " + std::to_string (index.ToInt32 ()) + " does not exist");
            fill.SetAttributeRef (kind, index);
        } else if (name == "Value") {
            // Found once; checked in the order of the messages: the GUID, then the others.
            const Attributes<std::size (GuidValueAttributes)> leaf (r, child, NamesOf<GuidValueAttributes>, Attributes<std::size (GuidValueAttributes)>::LaterCheck {});
            const Tavi::Guid guid = leaf.Guid (GuidValueGuid);
            if (elem->GetValue (guid) != nullptr)
                r.Fail (child, "value " + guid.ToString () + " is given twice");
            leaf.CheckKnown ();
            // Handing over leaf lets the value be read from the attributes already found.
            ReadValue read = ReadDynamicValue (r, child, leaf);
            Tavi::DynamicValue& value = AsDynamicValue (read);
            // The check has to come before the move in the next statement, as value is not to be
            // relied on after it. A GUID without a definition passes unchecked.
            CheckElemValue (c, child, lookups.FindDefinition (guid), value);
            fill.SetValue (guid, std::move (value));
        } else if (name == "IFC") {
            // ifc comes in empty, so a filled one means a second node. The data waits with the
            // caller, which gives it to the project after the element is added.
            if (ifc)
                r.Fail (child, "a second <IFC>");
            ifc = Tavi::NewOwner<PRJ::ElemIFCData> (ReadIFCData (r, child));
        } else if (name == "Plan") {
            // elem is passed for the test against a second <Plan>, and pending.openings takes the
            // opening until its wall can be checked.
            ReadPlanGeometry (c, child, *elem, fill, pending.openings);
        } else {
            r.UnknownElement (child, node);
        }
    }
    return elem;
}

// Reads one <Element> and adds it to the set. The order is fixed: the element is built, then
// added, and then its hotlink group, X-ref source and IFC data are set, because those calls find
// the element in the project by its id.
void ReadElement (SectionContext& c, const Node& node, PRJ::ElemSet& set, PendingReferences& pending, Lookups& lookups)
{
    const FileReader& r = c.reader;
    const ElementAttributeValues a (r, node, NamesOf<ElementAttributes>);
    const Tavi::Id id (a.Guid (ElemId));
    // A used id is reported before anything else wrong with the element, but it is looked
    // for only once the element is built (or found wrong): the index's slot for it is then
    // in the cache rather than a miss the build waits on.
    c.project.PrefetchElem (id);
    const auto usedTwice = [&] { return "element id " + id.ToString () + " is used twice"; };
    // Both are declared outside the try block because they are used after it.
    Tavi::Ref<EDB::GeneralElem> elem;
    Tavi::Owner<PRJ::ElemIFCData> ifc;
    try {
        elem = BuildElement (c, node, a, id, pending, lookups, ifc);
    } catch (const ReadError&) {
        // A build error gives way to the repeated id if the project already has one like it.
        // Otherwise the bare throw passes the same exception on, with its own message and place.
        if (c.project.ContainsElem (id))
            r.Fail (node, usedTwice ());
        throw;
    }
    // The element is moved into the project, so the steps below work with id and no longer with
    // elem. If the call is refused, ContainsElem tells a repeated id from other reasons. The
    // change is noted later, by noteChange in ReadElementSets.
    if (c.project.AddElemNotingLater (set, std::move (elem)) != Tavi::NoError)
        r.Fail (node, c.project.ContainsElem (id) ? usedTwice () : std::string ("the element cannot be added"));
    // A null GUID means that the element belongs to no hotlink group. A named group has to be in
    // the project by now, as it is looked up at once rather than left pending.
    const Tavi::Guid module = a.OptionalGuid (ElemModule);
    if (!module.IsNull () && !c.project.SetElemHotlinkGroup (id, c.project.FindHotlinkGroup (module)))
        r.Fail (node, "'module' names hotlink group " + module.ToString () + ", which does not exist");
    const Tavi::Guid xref = a.OptionalGuid (ElemXRef);
    if (!xref.IsNull () && !c.project.SetElemXRefSource (id, xref))
        r.Fail (node, "'xref' names " + xref.ToString () + ", which is no X-ref of the source references");
    if (ifc)
        c.project.SetElemIFCData (id, *ifc);
}

// About as many as the set's children, from the text they span over the size of the first:
// the elements of a set are much alike. Counting them would walk every child's record, a
// load the next one waits on, before the build reads them again. Where the guess is short
// the set and the index grow as they would unreserved; it is long by no more than the text
// over the first child's size, which holds at least an id.
Tavi::USize EstimateChildCount (const FileReader& r, const Node& sets, const Node& setNode, const Elements& children)
{
    const Node first = children.GetFirst ();
    if (!first)
        return 0;
    // With a single child there is no second offset to measure its size by, and the count is known
    // to be 1.
    const Node second = first.GetNextSibling ();
    if (!second)
        return 1;
    // The text of the set ends where the next node begins: the next set, else what follows the
    // parent of the sets, else the end of the file's text. In the last two cases, closing tags are
    // counted in, which makes the guess slightly longer.
    Node after = setNode.GetNextSibling ();
    if (!after)
        after = sets.GetNextSibling ();
    const Tavi::USize end = after ? after.GetOffset () : r.GetText ().size ();
    // Measured from the start of the first child to the start of the second, so the space between
    // them counts as part of the size.
    const Tavi::USize firstSize = second.GetOffset () - first.GetOffset ();
    // Guards the unsigned subtraction and the division below: an end before the first child would
    // wrap to a huge number, and a size of 0 cannot divide.
    if (end <= first.GetOffset () || firstSize == 0)
        return 1;
    const Tavi::USize estimate = (end - first.GetOffset ()) / firstSize;
    // Adds an eighth and one as a margin for children smaller than the first. A span of 10000 with
    // a first child of 400 gives 25, and 25 + 3 + 1 = 29.
    return estimate + estimate / 8 + 1;
}

}  // namespace

// Reads the sets one after another, adding elements as they come, and then resolves what they
// refer to: owners first, openings last. A failure on the way leaves by exception, so what was
// added until then is still in the project at that point.
void ReadElementSets (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    PendingReferences pending;
    // Shared by the sets, so the last class and definition found carry over from one set to the
    // next.
    Lookups lookups (c.project);
    // Once for all the elements added, whether or not the read goes on to fail.
    struct NoteChange {
        // Runs when the function is left, by return or by exception, and makes up for the notes
        // that AddElemNotingLater puts off.
        ~NoteChange () { EDB::NoteElemChange (); }
    } noteChange;
    for (const Node setNode : r.Children (node)) {
        if (setNode.GetName () != "ElementSet")
            r.UnknownElement (setNode, node);
        r.CheckNode (setNode, { "guid", "kind", "name" });
        const std::string_view kindText = r.Required (setNode, "kind");
        const auto kind = PRJ::ElemSetKindFromName (std::string (kindText));
        if (!kind)
            r.Fail (setNode, "unknown element set kind " + Tavi::QuotedPrefix (kindText));
        const Tavi::Guid guid = r.GuidAttr (setNode, "guid");
        // A null result is reported as a repeated set GUID; past the check below, set can be
        // dereferenced.
        const Tavi::Ref<PRJ::ElemSet> set = c.project.AddElemSet (*kind, r.Text (setNode, "name", ""), guid);
        if (set == nullptr)
            r.Fail (setNode, "element set " + guid.ToString () + " is defined twice");
        const Elements children = r.Children (setNode);
        // Bounded: a file of many empty children is refused at the first, before it costs much.
        c.project.ReserveElems (*set, std::min<Tavi::USize> (EstimateChildCount (r, node, setNode, children), 1u << 16));
        for (const Node child : children) {
            const std::string_view name = child.GetName ();
            if (name == "Element") {
                ReadElement (c, child, *set, pending, lookups);
            } else if (name == "HotlinkElem") {
                r.CheckLeaf (child, { "guid", "group" });
                const Tavi::Guid groupId = r.GuidAttr (child, "group");
                // Hotlink groups have to be in the project before the sets are read, since the new
                // hotlink element is given its group when it is made.
                const Tavi::ConstRef<PRJ::HotlinkGroup> group = c.project.FindHotlinkGroup (groupId);
                if (group == nullptr)
                    r.Fail (child, "'group' names hotlink group " + groupId.ToString () + ", which does not exist");
                if (!c.project.AddHotlinkElem (*set, Tavi::NewRef<PRJ::HotlinkElem> (r.GuidAttr (child, "guid"), group)))
                    r.Fail (child, "hotlink element " + std::string (r.Required (child, "guid")) + " is defined twice");
            } else {
                r.UnknownElement (child, setNode);
            }
        }
    }
    // Runs after the last set, so an owner may stand anywhere in the file. An element naming
    // itself would pass the existence test, and therefore has a test of its own before it.
    for (const PendingOwner& owner : pending.owners) {
        if (owner.owner == owner.elem)
            r.Fail (owner.node, "an element cannot own itself");
        if (c.project.FindElem (owner.owner) == nullptr)
            r.Fail (owner.node, "'owner' names element " + owner.owner.ToString () + ", which does not exist");
        // The result is used without a null test: a link gets this far only if its element was
        // added, because a failed add would have ended the read.
        c.project.FindElemForModification (owner.elem)->SetOwnerElemId (owner.owner);
    }
    // Needs the elements of all the sets in the project, since an opening and its wall may be in
    // different sets.
    CheckPlanOpenings (c, pending.openings);
}

}  // namespace SampleHost::FileReading
