// The project's own property definitions and groups in the project file, and the check of
// element values against them.
#include <algorithm>

#include "model/BuiltInProperties.hpp"
#include "base/TextEscaping.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyGroups.hpp"
#include "samplehost/ProjectFileFormat.hpp"
#include "samplehost/ProjectFileSections.hpp"
#include "samplehost/ProjectFileWriting.hpp"

namespace SampleHost::FileReading {

namespace Format = ProjectFileFormat;

// The index equals the Property::CollectionType value, both when ReadName turns text into a number
// and when WriteProperties picks a name. Reordering the names would change what files already
// written mean.
const char* const CollectionNames[] = { "undefined", "single", "list", "enumeration" };
// Indexed by Property::ValueType in the same way: "real" at index 2 is read as value 2 and written
// back from it.
const char* const ValueTypeNames[] = { "undefined", "integer", "real", "string", "bool", "guid" };

namespace {

// Turns an attribute's text into its index in names, whose length N is deduced from the array
// itself. The caller casts the result to the enum that belongs to that array.
template <std::size_t N>
Tavi::Int32 ReadName (const FileReader& r, const Node& node, const char* attribute, const char* const (&names)[N])
{
    const std::string_view text = r.Required (node, attribute);
    // Starts at 1, so the text "undefined" at index 0 is refused like an unknown name. With
    // CollectionNames, "single" gives 1 and "enumeration" gives 3.
    for (std::size_t i = 1; i < N; ++i)
        if (text == names[i])
            return Tavi::Int32 (i);
    r.Fail (node, std::string ("unknown ") + attribute + " " + Tavi::QuotedPrefix (text));
}

// An enumeration key of the definition's value type, given as text.
Tavi::Owner<Tavi::DynamicValue> ParseKey (const FileReader& r, const Node& node, Property::ValueType type)
{
    const std::string_view text = r.Required (node, "key");
    // The cases with a value type return or fail in their parser; the undefined type breaks out to
    // the Fail at the end, which does not return.
    switch (type) {
        case Property::IntegerValueType: return Tavi::NewOwner<Tavi::IntValue> (r.ParseInt (node, "key", text, INT64_MIN, INT64_MAX));
        case Property::RealValueType:    return Tavi::NewOwner<Tavi::NumValue> (r.ParseReal (node, "key", text));
        case Property::StringValueType:  return Tavi::NewOwner<Tavi::StringValue> (Tavi::UniString (text));
        case Property::BoolValueType:    return Tavi::NewOwner<Tavi::BoolValue> (r.ParseBool (node, "key", text));
        case Property::GuidValueType:    return Tavi::NewOwner<Tavi::GuidValue> (r.ParseGuid (node, "key", text));
        case Property::UndefinedValueType: break;
    }
    r.Fail (node, "an enumeration needs a value type");
}

// T is the type the descriptor stores and has to agree with type, which decides the kind of key
// ParseKey makes; the switch in ReadProperties pairs the two. Entries are added in file order.
template <typename T>
Tavi::Owner<Property::EnumerationValueDescriptorWithStoredValues<T>> ReadEnumeration (const FileReader& r, const Tavi::Array<Node>& entries,
                                                                                      Property::ValueType type, bool multiple)
{
    auto descriptor = Tavi::NewOwner<Property::EnumerationValueDescriptorWithStoredValues<T>> (3, Property::ChoiceState (multiple));
    for (const Node entry : entries) {
        r.CheckLeaf (entry, { "key", "display", "shown" });
        const Tavi::Owner<Tavi::DynamicValue> key = ParseKey (r, entry, type);
        // A false from Add is reported as a repeated key. An entry is shown unless the file says
        // otherwise, which is why the writer gives the attribute to hidden keys alone.
        if (!descriptor->Add (*key, Tavi::StringValue (r.Text (entry, "display")), -1, r.Bool (entry, "shown", true)))
            r.Fail (entry, "enumeration key " + Tavi::QuotedPrefix (r.Required (entry, "key")) + " is listed twice");
    }
    return descriptor;
}

}  // namespace

// Goes over the children twice: the first pass adds the groups and refuses unknown elements, the
// second reads the definitions. A definition may thus name a group that stands after it in the
// file. Each definition is filled and checked in full before the set gets it.
void ReadProperties (SectionContext& c, const Node& node)
{
    const FileReader& r = c.reader;
    r.CheckNode (node, {});
    Property::PropertyDefinitionSet& set = c.project.GetPropertyDefinitions ();
    const Elements children = r.Children (node);
    for (const Node child : children) {
        const std::string_view name = child.GetName ();
        if (name == "Group") {
            r.CheckLeaf (child, { "guid", "name" });
            const Property::PropertyGroup group { r.GuidAttr (child, "guid"), r.Text (child, "name") };
            // The built-in groups are asked first, so a project group cannot take the GUID of one
            // of them. AddGroup is then not called at all.
            if (Property::FindBuiltInPropertyGroup (group.guid) != nullptr || !set.AddGroup (group))
                r.Fail (child, "property group " + group.guid.ToString () + " is defined twice");
        } else if (name != "Definition") {
            r.UnknownElement (child, node);
        }
    }
    for (const Node child : children) {
        if (child.GetName () != "Definition")
            continue;
        r.CheckNode (child, { "guid", "name", "group", "kind", "collection", "type", "measure", "description", "editable", "available", "multiple" });
        const Tavi::Guid guid = r.GuidAttr (child, "guid");
        const std::string_view kindText = r.Optional (child, "kind").value_or ("custom");
        if (kindText != "custom" && kindText != "dynamic")
            r.Fail (child, "'kind' must be custom or dynamic: " + Tavi::QuotedPrefix (kindText));
        const auto collection = Property::CollectionType (ReadName (r, child, "collection", CollectionNames));
        const auto valueType = Property::ValueType (ReadName (r, child, "type", ValueTypeNames));
        const auto measure = Property::MeasureType (r.Int (child, "measure", 0, 100, Property::MeasureDefault));
        auto definition = std::make_shared<Property::PropertyDefinition> (
            guid, r.Text (child, "name"), kindText == "custom" ? Property::CustomDefinition : Property::DynamicBuiltInDefinition, collection,
            valueType, measure);
        const Tavi::Guid group = r.GuidAttr (child, "group");
        // A definition may belong to a built-in group or to one the first pass has added; for the
        // latter, the set has to hold the file's groups by now.
        if (Property::FindBuiltInPropertyGroup (group) == nullptr && set.FindGroup (group) == nullptr)
            r.Fail (child, "'group' names property group " + group.ToString () + ", which does not exist");
        definition->SetGroupGuid (group);
        definition->SetDescription (r.Text (child, "description", ""));
        definition->SetEditable (r.Bool (child, "editable", true));
        // Without the attribute no availability is added. The text is a list of class names parted
        // by spaces; empty parts, as from two spaces in a row, are skipped, and an unknown name
        // fails the read.
        if (const auto available = r.Optional (child, "available")) {
            for (const Tavi::UniString& className : Tavi::UniString (*available).Split (" ")) {
                if (className.IsEmpty ())
                    continue;
                const auto& infos = MirelElem::GetBuiltInClassInfos ();
                const auto it = std::find_if (infos.begin (), infos.end (), [&] (const MirelElem::ClassInfo* info) {
                    return className.ToUtf8 () == info->GetName ();
                });
                if (it == infos.end ())
                    r.Fail (child, "'available' names unknown element class " + Tavi::QuotedPrefix (className.ToUtf8 ()));
                // The definition keeps the GUID of the class, not its name; WriteProperties looks
                // the name up again.
                definition->AddAvailability ((*it)->GetClassGuid ());
            }
        }
        // The children are gathered first and used further down, so <Enum> and <Default> may come
        // in either order. The default is checked against the definition once the entries are in
        // place.
        Tavi::Array<Node> entries;
        Node defaultNode;
        const Elements inner = r.Children (child);
        for (const Node entry : inner) {
            const std::string_view entryName = entry.GetName ();
            // An empty defaultNode tests false, so the first <Default> takes the second branch,
            // and a further one falls through to the third, which refuses it.
            if (entryName == "Enum")
                entries.Push (entry);
            else if (entryName == "Default" && !defaultNode)
                defaultNode = entry;
            else if (entryName == "Default")
                r.Fail (entry, "a second <Default>");
            else
                r.UnknownElement (entry, child);
        }
        const bool multiple = r.Bool (child, "multiple", false);
        // Collection and entries have to agree both ways: an enumeration without entries is
        // refused, and so are entries under another collection.
        if (collection == Property::EnumerationCollectionType) {
            if (entries.IsEmpty ())
                r.Fail (child, "an enumeration needs <Enum> entries");
            switch (valueType) {
                // The template argument matches the key ParseKey makes for the same value type:
                // Int64 for an integer, UniString for a string, and so on. A value type without a
                // case here, real among them, ends in the default.
                case Property::IntegerValueType: definition->SetValueDescriptor (ReadEnumeration<Tavi::Int64> (r, entries, valueType, multiple)); break;
                case Property::StringValueType:  definition->SetValueDescriptor (ReadEnumeration<Tavi::UniString> (r, entries, valueType, multiple)); break;
                case Property::BoolValueType:    definition->SetValueDescriptor (ReadEnumeration<bool> (r, entries, valueType, multiple)); break;
                case Property::GuidValueType:    definition->SetValueDescriptor (ReadEnumeration<Tavi::Guid> (r, entries, valueType, multiple)); break;
                default: r.Fail (child, "enumerations of this value type are not supported");
            }
        } else if (!entries.IsEmpty ()) {
            r.Fail (entries.GetFirst (), "<Enum> entries need collection=\"enumeration\"");
        }
        if (defaultNode) {
            const ReadValue read = ReadDynamicValue (r, defaultNode, false);
            // value is a reference obtained from read, so read stays in a local of its own until
            // the default has been set.
            const Tavi::DynamicValue& value = AsDynamicValue (read);
            if (!definition->CanTakeValue (value))
                r.Fail (defaultNode, "the default value does not fit the definition");
            definition->SetDefaultValue (value);
        }
        // Looked up before the definition is added, so that a repeated GUID gets its own message.
        // If AddDefinition still refuses, the message is the general one.
        if (Property::FindBuiltInPropertyDefinition (guid) != nullptr || set.Find (guid) != nullptr)
            r.Fail (child, "property definition " + guid.ToString () + " is defined twice");
        if (!set.AddDefinition (definition))
            r.Fail (child, "cannot add property definition " + guid.ToString ());
    }
}

// BuildElement calls this for a <Value> before storing it, with the definition found for the
// value's GUID or nullptr. node is the place the message points to.
void CheckElemValue (SectionContext& c, const Node& node, const Property::PropertyDefinition* definition, const Tavi::DynamicValue& value)
{
    if (definition == nullptr)
        return;   // values of the host's own attributes are kept as given
    if (!definition->CanTakeValue (value))
        c.reader.Fail (node, "the value does not fit property " + Tavi::QuotedPrefix (definition->GetName ().ToUtf8 ()));
}

}  // namespace SampleHost::FileReading

namespace SampleHost::FileWriting {

namespace {

// The counterpart of ParseKey: integers, reals, strings, bools and GUIDs become text to be parsed
// again under the definition's value type. Other kinds fall back to their display text.
std::string KeyText (const Tavi::DynamicValue& key)
{
    using Kind = Tavi::DynamicValue::Kind;
    switch (key.GetKind ()) {
        case Kind::Integer: return std::to_string (Tavi::IntValue::Get (key));
        case Kind::Real:    return ProjectFileFormat::RealToText (Tavi::NumValue::Get (key));
        case Kind::String:  return Tavi::StringValue::Get (key).ToUtf8 ();
        case Kind::Bool:    return Tavi::BoolValue::Get (key) ? "true" : "false";
        case Kind::Guid:    return Tavi::GuidValue::Get (key).ToString ();
        default:            return key.ToDisplayText ().ToUtf8 ();
    }
}

}  // namespace

// Writes the groups, then the definitions. Optional attributes that equal the reader's default are
// left out: an empty description, editable true, multiple false, shown true. If a default changes
// in ReadProperties or ReadEnumeration, the test here has to change with it, or files would read
// back differently.
void WriteProperties (const Node& root, const PRJ::Project& project)
{
    using namespace SampleHost::FileReading;
    const Property::PropertyDefinitionSet& set = project.GetPropertyDefinitions ();
    const Node node = root.AppendChild ("Properties");
    for (const Property::PropertyGroup& group : set.GetGroups ()) {
        const Node child = node.AppendChild ("Group");
        SetGuid (child, "guid", group.guid);
        SetText (child, "name", group.name);
    }
    for (const Property::ConstSharedPtr<Property::PropertyDefinition>& definition : set.GetDefinitions ()) {
        const Node child = node.AppendChild ("Definition");
        SetGuid (child, "guid", definition->GetGuid ());
        SetText (child, "name", definition->GetName ());
        SetGuid (child, "group", definition->GetGroupGuid ());
        child.SetAttribute ("kind", definition->IsCustom () ? "custom" : "dynamic");
        // The mask keeps the index inside the four names: 3 stays 3, "enumeration", while 4 would
        // become 0. The next line does the same with a remainder, as its array has six names and a
        // mask works for powers of two.
        child.SetAttribute ("collection", CollectionNames[definition->GetCollectionType () & 3]);
        child.SetAttribute ("type", ValueTypeNames[std::size_t (definition->GetValueType ()) % std::size (ValueTypeNames)]);
        SetInt (child, "measure", definition->GetMeasureType ());
        if (!definition->GetDescription ().IsEmpty ())
            SetText (child, "description", definition->GetDescription ());
        if (!definition->IsEditable ())
            SetBool (child, "editable", false);
        if (definition->HasAvailabilityRestriction ()) {
            std::string classes;
            // Ids without a built-in class are passed over, since the file refers to classes by
            // name. The separator goes before each name but the first: names A and B give "A B",
            // which the reader splits at the space.
            for (const Property::ClassId& classId : definition->GetAvailableClassIds ())
                if (const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (classId))
                    classes += (classes.empty () ? "" : " ") + std::string (info->GetName ());
            child.SetAttribute ("available", classes);
        }
        if (const Property::EnumerationValueDescriptor* enumeration = definition->GetEnumerationValueDescriptor ()) {
            if (enumeration->HasMultiValue ())
                SetBool (child, "multiple", true);
            // Each pair owns its key and its display value, so entries has to outlive the loop
            // that dereferences them.
            Tavi::Array<Tavi::Pair<Tavi::Owner<Tavi::DynamicValue>, Tavi::Owner<Tavi::DynamicValue>>> entries;
            enumeration->WriteStoredEntries (entries);
            for (const auto& [key, display] : entries) {
                const Node entry = child.AppendChild ("Enum");
                entry.SetAttribute ("key", KeyText (*key));
                SetText (entry, "display", display->ToDisplayText ());
                if (!enumeration->IsKeyShown (*key))
                    SetBool (entry, "shown", false);
            }
        }
        // The position after the <Enum> entries is no requirement: the reader gathers the children
        // before it uses them.
        if (definition->HasDefaultValue ())
            WriteDynamicValue (child.AppendChild ("Default"), definition->GetDefaultValue ());
    }
}

}  // namespace SampleHost::FileWriting
