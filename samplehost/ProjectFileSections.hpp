#pragma once
// Internal to the project file reader: the reader's helpers (attribute parsing with the
// place of every problem) and the readers of the sections.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/Containers.hpp"
#include "base/DynamicValue.hpp"
#include "base/XMLChannel.hpp"
#include "model/Attributes.hpp"
#include "project/Project.hpp"

namespace SampleHost::FileReading {

// Thrown inside the reader only; turned into a ProjectFileError at the top.
struct ReadError {
    Tavi::Int32 line;
    std::string element;
    std::string message;
};

using Node = Tavi::XMLElementView;

// The child elements of a node, walked in place.
class Elements {
public:
    class Iterator {
    public:
        explicit Iterator (Node node) : node (node) {}
        Node operator* () const { return node; }
        Iterator& operator++ ()
        {
            node = node.GetNextSibling ();
            return *this;
        }
        bool operator!= (const Iterator& other) const { return node != other.node; }

    private:
        Node node;
    };

    explicit Elements (Node parent) : first (parent.GetFirstChild ()) {}
    Iterator begin () const { return Iterator (first); }
    Iterator end () const { return Iterator (Node ()); }
    bool IsEmpty () const { return !first; }
    Node GetFirst () const { return first; }
    Tavi::USize GetSize () const;

private:
    Node first;
};

class FileReader {
public:
    explicit FileReader (std::string_view text);

    // Counted when a message needs it: only a failing read asks.
    Tavi::Int32 LineOfOffset (std::ptrdiff_t offset) const;

    [[noreturn]] void Fail (const Node& node, const std::string& message) const;
    [[noreturn]] void UnknownElement (const Node& node, const Node& parent) const;
    // Refuses attributes other than the given ones.
    void CheckNode (const Node& node, std::initializer_list<std::string_view> attributes) const;
    // CheckNode, and refuses any child element or text.
    void CheckLeaf (const Node& node, std::initializer_list<std::string_view> attributes) const;
    // Refuses any child element or text, whichever comes first.
    void CheckNoContent (const Node& node) const;
    // The child elements; text between them is refused.
    Elements Children (const Node& node) const;

    bool                             Has (const Node& node, std::string_view name) const;
    std::string_view                 Required (const Node& node, std::string_view name) const;
    Tavi::Optional<std::string_view> Optional (const Node& node, std::string_view name) const;
    Tavi::Int64     Int (const Node& node, std::string_view name, Tavi::Int64 min, Tavi::Int64 max) const;
    Tavi::Int64     Int (const Node& node, std::string_view name, Tavi::Int64 min, Tavi::Int64 max, Tavi::Int64 fallback) const;
    double          Real (const Node& node, std::string_view name) const;
    double          Real (const Node& node, std::string_view name, double fallback) const;
    bool            Bool (const Node& node, std::string_view name, bool fallback) const;
    Tavi::Guid      GuidAttr (const Node& node, std::string_view name) const;     // required, not null
    Tavi::Guid      OptionalGuid (const Node& node, std::string_view name) const; // null when absent
    Tavi::UniString Text (const Node& node, std::string_view name) const;
    Tavi::UniString Text (const Node& node, std::string_view name, const char* fallback) const;
    ADB::Color      Color (const Node& node, std::string_view name) const;

    // Inline for a short integer in range and a GUID that parses, as nearly all of a file's
    // are: the call and its frame cost more than the parse. The rest, and every failure, out
    // of line.
    Tavi::Int64 ParseInt (const Node& node, std::string_view name, std::string_view value, Tavi::Int64 min, Tavi::Int64 max) const
    {
        Tavi::Int64 parsed = 0;
        if (ParseShortInteger (value, parsed) && parsed >= min && parsed <= max)
            return parsed;
        return ParseAnyInt (node, name, value, min, max);
    }
    double      ParseReal (const Node& node, std::string_view name, std::string_view value) const;
    bool        ParseBool (const Node& node, std::string_view name, std::string_view value) const;
    Tavi::Guid  ParseGuid (const Node& node, std::string_view name, std::string_view value) const
    {
        // Text that does not parse reads as the null GUID, which is refused as well.
        const Tavi::Guid guid = Tavi::Guid::FromText (value);
        if (guid.IsNull ())
            NotAGuid (node, name, value);
        return guid;
    }

    const std::string_view& GetText () const { return text; }

private:
    // "[-]digits" of at most 18 digits, which cannot overflow: most integers of a file.
    // Anything else (a plus sign, more digits, no digits) is left to the full parse, which
    // reads these the same.
    static bool ParseShortInteger (std::string_view text, Tavi::Int64& value)
    {
        const bool negative = !text.empty () && text.front () == '-';
        const std::size_t first = negative ? 1 : 0;
        if (text.size () == first || text.size () - first > 18)
            return false;
        Tavi::Int64 parsed = 0;
        for (std::size_t i = first; i < text.size (); ++i) {
            const unsigned digit = unsigned (text[i]) - unsigned ('0');
            if (digit > 9)
                return false;
            parsed = parsed * 10 + Tavi::Int64 (digit);
        }
        value = negative ? -parsed : parsed;
        return true;
    }
    Tavi::Int64 ParseAnyInt (const Node& node, std::string_view name, std::string_view value, Tavi::Int64 min, Tavi::Int64 max) const;
    [[noreturn]] void NotAGuid (const Node& node, std::string_view name, std::string_view value) const;

    std::string_view text;
};

// A list of attribute names given to Attributes as a constant: each name is then compared
// as the compiler knows it (a length and a word or two), for the nodes a file has most of.
template <const auto& Names>
struct ConstantNames {};
template <const auto& Names>
inline constexpr ConstantNames<Names> NamesOf {};

// The attributes of a node, found in one pass over them by their place in the list of names
// the node may have; any other name is refused as CheckNode refuses it. Of a name given
// twice the first value counts, as for the lookups by name.
template <std::size_t N>
class Attributes {
public:
    static_assert (N <= 32);

    Attributes (const FileReader& reader, const Node& node, const std::string_view (&names)[N]) : Attributes (reader, node, names, false)
    {
        CheckKnown ();
    }
    // The same, refusing an unknown name only when CheckKnown is called: for a reader that
    // checks some of the attributes before it looks at the others.
    struct LaterCheck {};
    Attributes (const FileReader& reader, const Node& node, const std::string_view (&names)[N], LaterCheck) : Attributes (reader, node, names, false) {}
    // The same with names given as a constant (NamesOf<List>).
    template <const auto& Names>
    Attributes (const FileReader& reader, const Node& node, ConstantNames<Names>) : Attributes (reader, node, NamesOf<Names>, LaterCheck {})
    {
        CheckKnown ();
    }
    template <const auto& Names>
    Attributes (const FileReader& reader, const Node& node, ConstantNames<Names>, LaterCheck) : reader (reader), node (node), names (Names)
    {
        const Tavi::XMLAttributeView* attribute = node.GetAttributes ();
        for (Tavi::UInt32 k = node.GetAttributeCount (); k > 0; --k, ++attribute)
            Take<Names> (*attribute, std::make_index_sequence<N> {});
    }

    void CheckKnown () const
    {
        if (unknown != nullptr)
            reader.Fail (node, "unknown attribute '" + std::string (unknown->name) + "'");
    }

    bool Has (std::size_t i) const { return (present & (1u << i)) != 0; }

    Tavi::Optional<std::string_view> Optional (std::size_t i) const
    {
        return Has (i) ? Tavi::Optional<std::string_view> (Value (i)) : std::nullopt;
    }
    std::string_view Required (std::size_t i) const
    {
        if (!Has (i))
            reader.Fail (node, "missing attribute '" + std::string (names[i]) + "'");
        return Value (i);
    }
    Tavi::Int64 Int (std::size_t i, Tavi::Int64 min, Tavi::Int64 max) const { return reader.ParseInt (node, names[i], Required (i), min, max); }
    Tavi::Int64 Int (std::size_t i, Tavi::Int64 min, Tavi::Int64 max, Tavi::Int64 fallback) const
    {
        return Has (i) ? reader.ParseInt (node, names[i], Value (i), min, max) : fallback;
    }
    double Real (std::size_t i) const { return reader.ParseReal (node, names[i], Required (i)); }
    double Real (std::size_t i, double fallback) const { return Has (i) ? reader.ParseReal (node, names[i], Value (i)) : fallback; }
    bool Bool (std::size_t i, bool fallback) const { return Has (i) ? reader.ParseBool (node, names[i], Value (i)) : fallback; }
    Tavi::Guid Guid (std::size_t i) const { return reader.ParseGuid (node, names[i], Required (i)); }
    Tavi::Guid OptionalGuid (std::size_t i) const { return Has (i) ? reader.ParseGuid (node, names[i], Value (i)) : Tavi::Guid (); }
    Tavi::UniString Text (std::size_t i) const { return Tavi::UniString (Required (i)); }
    Tavi::UniString Text (std::size_t i, std::string_view fallback) const { return Tavi::UniString (Has (i) ? Value (i) : fallback); }

private:
    Attributes (const FileReader& reader, const Node& node, const std::string_view (&names)[N], bool) : reader (reader), node (node), names (names)
    {
        const Tavi::XMLAttributeView* attribute = node.GetAttributes ();
        const Tavi::UInt32 count = node.GetAttributeCount ();
        // Files list the attributes in the order of the names: the search starts after the
        // last one found. Those that start the list in the names' own order are taken first,
        // each by one comparison of a name whose length the compiler knows.
        const Tavi::UInt32 taken = TakeInOrder (names, attribute, count, std::make_index_sequence<N> {});
        attribute += taken;
        std::size_t i = taken == N ? 0 : taken;
        for (Tavi::UInt32 k = count - taken; k > 0; --k, ++attribute) {
            std::size_t tried = 0;
            for (; tried < N && !Tavi::SameXMLName (attribute->name, names[i]); ++tried)
                i = i + 1 == N ? 0 : i + 1;
            if (tried == N) {
                if (unknown == nullptr)
                    unknown = attribute;
                continue;
            }
            if ((present & (1u << i)) == 0) {
                present |= 1u << i;
                data[i] = attribute->value.data ();
                sizes[i] = attribute->value.size ();
            }
            i = i + 1 == N ? 0 : i + 1;
        }
    }

    template <std::size_t... K>
    Tavi::UInt32 TakeInOrder (const std::string_view (&names)[N], const Tavi::XMLAttributeView* attribute, Tavi::UInt32 count,
                              std::index_sequence<K...>)
    {
        Tavi::UInt32 taken = 0;
        const auto take = [&] (std::size_t k) {
            if (k >= count || !Tavi::SameXMLName (attribute[k].name, names[k]))
                return false;
            data[k] = attribute[k].value.data ();
            sizes[k] = attribute[k].value.size ();
            ++taken;
            return true;
        };
        (void) (take (K) && ...);
        present = Tavi::UInt32 ((Tavi::UInt64 (1) << taken) - 1u);
        return taken;
    }

    // The names are distinct, so the first that matches is the only one.
    template <const auto& Names, std::size_t... K>
    void Take (const Tavi::XMLAttributeView& attribute, std::index_sequence<K...>)
    {
        static_assert (std::size (Names) == N);
        std::size_t i = N;
        const std::string_view name = attribute.name;
        (void) ((name.size () == Names[K].size () && std::memcmp (name.data (), Names[K].data (), Names[K].size ()) == 0 ? (i = K, true) : false) || ...);
        if (i == N) {
            if (unknown == nullptr)
                unknown = &attribute;
        } else if ((present & (1u << i)) == 0) {
            present |= 1u << i;
            data[i] = attribute.value.data ();
            sizes[i] = attribute.value.size ();
        }
    }

    std::string_view Value (std::size_t i) const { return std::string_view (data[i], sizes[i]); }

    const FileReader& reader;
    Node node;
    const std::string_view (&names)[N];
    // Set only where present has the bit, so that nothing is cleared for each node read.
    const char* data[N];
    std::size_t sizes[N];
    Tavi::UInt32 present = 0;
    const Tavi::XMLAttributeView* unknown = nullptr;   // the first name not in the list
};

template <const auto& Names>
Attributes (const FileReader&, const Node&, ConstantNames<Names>) -> Attributes<std::size (Names)>;

struct SectionContext {
    const FileReader& reader;
    PRJ::Project&     project;
};

void ReadAttributes (SectionContext& context, const Node& node);
void ReadProperties (SectionContext& context, const Node& node);
void ReadClassification (SectionContext& context, const Node& node);
void ReadLibrary (SectionContext& context, const Node& node);
void ReadSourceReferences (SectionContext& context, const Node& node);
void ReadHotlinks (SectionContext& context, const Node& node);
void ReadElementSets (SectionContext& context, const Node& node);
void ReadCriteriaSets (SectionContext& context, const Node& node);

// A value as read, kept by value rather than on the heap.
using ReadValue = std::variant<Tavi::IntValue, Tavi::NumValue, Tavi::StringValue, Tavi::BoolValue, Tavi::GuidValue, Tavi::AttributeIndexValue,
                               Tavi::StringListValue>;
inline const Tavi::DynamicValue& AsDynamicValue (const ReadValue& value)
{
    return std::visit ([] (const auto& v) -> const Tavi::DynamicValue& { return v; }, value);
}
inline Tavi::DynamicValue& AsDynamicValue (ReadValue& value)
{
    return std::visit ([] (auto& v) -> Tavi::DynamicValue& { return v; }, value);
}

// A dynamic value written as <Value type="..." value="..."/> (string lists as <Item>s), with
// a "guid" attribute too where withGuid.
ReadValue ReadDynamicValue (const FileReader& reader, const Node& node, bool withGuid);
// The same with a "guid", from its attributes as already found.
inline constexpr std::string_view GuidValueAttributes[] = { "guid", "type", "value" };   // as files give them
enum { GuidValueGuid, GuidValueType, GuidValueValue };
ReadValue ReadDynamicValue (const FileReader& reader, const Node& node, const Attributes<std::size (GuidValueAttributes)>& attributes);

}  // namespace SampleHost::FileReading

namespace SampleHost::FileReading {
// Refuses a value for a project property definition that the definition cannot take; the
// definition of the value's GUID in the project, null for none.
void CheckElemValue (SectionContext& context, const Node& node, const Property::PropertyDefinition* definition, const Tavi::DynamicValue& value);
}  // namespace SampleHost::FileReading

namespace SampleHost::FileReading {
// Plan geometry: a <Plan> of an element; the walls the openings name are checked once all
// elements are read.
struct PendingPlanOpening {
    Node node;
    Tavi::Id       elem;
};
using PlanOpenings = Tavi::Array<PendingPlanOpening>;
// The element is read from, and filled through fill.
void ReadPlanGeometry (SectionContext& context, const Node& node, const EDB::GeneralElem& elem, EDB::GeneralElem::Filler& fill,
                       PlanOpenings& openings);
void CheckPlanOpenings (SectionContext& context, const PlanOpenings& openings);
}  // namespace SampleHost::FileReading
