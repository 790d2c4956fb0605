#pragma once
// Internal to the project file writer: the output the sections are written into, attribute
// helpers, and the writers of the sections kept in their own files.
#include <string>
#include <string_view>
#include <vector>

#include "base/DynamicValue.hpp"
#include "base/XMLChannel.hpp"
#include "project/Project.hpp"

namespace SampleHost::FileWriting {

class Output;

// An element of the file being written. The file goes straight into an output channel in
// document order: adding a child to a node, or an attribute to it, first ends the elements
// opened inside it before, which are then complete. A node ended so takes nothing more
// (the writers go through the file in order; a late write is a fault and throws).
class Node {
public:
    Node AppendChild (const char* name) const;
    void SetAttribute (const char* name, std::string_view value) const;
    // The channel, with this node as its innermost element, for writers of whole objects.
    Tavi::XMLOChannel& GetChannel () const;

private:
    friend class Output;
    Node (Output& output, Tavi::USize depth, Tavi::UInt64 serial) : output (&output), depth (depth), serial (serial) {}

    Output* output;
    Tavi::USize depth;     // open elements around it
    Tavi::UInt64 serial;   // tells it from an earlier node at the same depth
};

class Output {
public:
    // The file's root element, started.
    Node Start (const char* rootName);
    // Every element ended; the file's text, declaration first.
    std::string Finish ();

private:
    friend class Node;
    // Ends the elements inside the node's; throws when the node itself is ended already.
    void MakeInnermost (const Node& node);

    Tavi::XMLOChannel channel;
    std::vector<Tavi::UInt64> open;   // the serials of the open elements, innermost last
    Tavi::UInt64 nextSerial = 1;
};

void SetText (const Node& node, const char* name, const Tavi::UniString& value);
void SetInt (const Node& node, const char* name, Tavi::Int64 value);
void SetReal (const Node& node, const char* name, double value);
void SetBool (const Node& node, const char* name, bool value);
void SetGuid (const Node& node, const char* name, const Tavi::Guid& value);
// type="..." value="..." (string lists as <Item>s)
void WriteDynamicValue (const Node& node, const Tavi::DynamicValue& value);

void WriteProperties (const Node& root, const PRJ::Project& project);
void WriteCriteriaSets (const Node& root, const PRJ::Project& project);
// The element's <Plan>, when it has plan geometry.
void WritePlanGeometry (const Node& elemNode, const PRJ::Project& project, const EDB::GeneralElem& elem);

}  // namespace SampleHost::FileWriting
