#pragma once
// Internal to the project file reader: the reader's helpers (attribute parsing with the
// place of every problem) and the readers of the sections.
#include <initializer_list>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "base/Containers.hpp"
#include "model/Attributes.hpp"
#include "project/Project.hpp"

namespace SampleHost::FileReading {

// Thrown inside the reader only; turned into a ProjectFileError at the top.
struct ReadError {
    Tavi::Int32 line;
    std::string element;
    std::string message;
};

using Elements = Tavi::Array<pugi::xml_node>;

class FileReader {
public:
    FileReader (std::string_view text, std::string source);

    Tavi::Int32 LineOfOffset (std::ptrdiff_t offset) const;

    [[noreturn]] void Fail (const pugi::xml_node& node, const std::string& message) const;
    [[noreturn]] void UnknownElement (const pugi::xml_node& node) const;
    // Refuses attributes other than the given ones.
    void CheckNode (const pugi::xml_node& node, std::initializer_list<const char*> attributes) const;
    // CheckNode, and refuses any child element or text.
    void CheckLeaf (const pugi::xml_node& node, std::initializer_list<const char*> attributes) const;
    // The child elements; text between them is refused.
    Elements Children (const pugi::xml_node& node) const;

    std::string                 Required (const pugi::xml_node& node, const char* name) const;
    Tavi::Optional<std::string> Optional (const pugi::xml_node& node, const char* name) const;
    Tavi::Int64     Int (const pugi::xml_node& node, const char* name, Tavi::Int64 min, Tavi::Int64 max) const;
    Tavi::Int64     Int (const pugi::xml_node& node, const char* name, Tavi::Int64 min, Tavi::Int64 max, Tavi::Int64 fallback) const;
    double          Real (const pugi::xml_node& node, const char* name) const;
    double          Real (const pugi::xml_node& node, const char* name, double fallback) const;
    bool            Bool (const pugi::xml_node& node, const char* name, bool fallback) const;
    Tavi::Guid      GuidAttr (const pugi::xml_node& node, const char* name) const;     // required, not null
    Tavi::Guid      OptionalGuid (const pugi::xml_node& node, const char* name) const; // null when absent
    Tavi::UniString Text (const pugi::xml_node& node, const char* name) const;
    Tavi::UniString Text (const pugi::xml_node& node, const char* name, const char* fallback) const;
    ADB::Color      Color (const pugi::xml_node& node, const char* name) const;

    Tavi::Int64 ParseInt (const pugi::xml_node& node, const char* name, const std::string& value, Tavi::Int64 min, Tavi::Int64 max) const;
    double      ParseReal (const pugi::xml_node& node, const char* name, const std::string& value) const;
    bool        ParseBool (const pugi::xml_node& node, const char* name, const std::string& value) const;
    Tavi::Guid  ParseGuid (const pugi::xml_node& node, const char* name, const std::string& value) const;

    const std::string_view& GetText () const { return text; }

private:
    std::string_view         text;
    std::string              source;
    Tavi::Array<Tavi::USize> lineStarts;
};

struct SectionContext {
    const FileReader& reader;
    PRJ::Project&     project;
};

void ReadAttributes (SectionContext& context, const pugi::xml_node& node);
void ReadProperties (SectionContext& context, const pugi::xml_node& node);
void ReadClassification (SectionContext& context, const pugi::xml_node& node);
void ReadLibrary (SectionContext& context, const pugi::xml_node& node);
void ReadSourceReferences (SectionContext& context, const pugi::xml_node& node);
void ReadHotlinks (SectionContext& context, const pugi::xml_node& node);
void ReadElementSets (SectionContext& context, const pugi::xml_node& node);
void ReadCriteriaSets (SectionContext& context, const pugi::xml_node& node);

// A dynamic value written as <Value type="..." value="..."/> (string lists as <Item>s).
Tavi::Owner<Tavi::DynamicValue> ReadDynamicValue (const FileReader& reader, const pugi::xml_node& node,
                                                  std::initializer_list<const char*> extraAttributes);

}  // namespace SampleHost::FileReading

namespace SampleHost::FileReading {
// Refuses a value for a project property definition that the definition cannot take.
void CheckElemValue (SectionContext& context, const pugi::xml_node& node, const Tavi::Guid& guid, const Tavi::DynamicValue& value);
}  // namespace SampleHost::FileReading

namespace SampleHost::FileReading {
// Plan geometry: a <Plan> of an element; the walls the openings name are checked once all
// elements are read.
struct PendingPlanOpening {
    pugi::xml_node node;
    Tavi::Id       elem;
};
using PlanOpenings = Tavi::Array<PendingPlanOpening>;
void ReadPlanGeometry (SectionContext& context, const pugi::xml_node& node, EDB::GeneralElem& elem, PlanOpenings& openings);
void CheckPlanOpenings (SectionContext& context, const PlanOpenings& openings);
}  // namespace SampleHost::FileReading
