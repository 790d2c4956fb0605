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
    Node AppendChild (Tavi::XMLName name) const;
    void SetAttribute (Tavi::XMLName name, std::string_view value) const { GetChannel ().AttributeText (name, value); }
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
    // Room for a file of about this many bytes.
    explicit Output (Tavi::USize expectedSize);
    // The file's root element, started.
    Node Start (Tavi::XMLName rootName);
    // Every element ended; the file's text, declaration first.
    std::string Finish ();

private:
    friend class Node;
    // The channel with the node's element innermost: ends the elements inside it.
    Tavi::XMLOChannel& At (const Node& node)
    {
        if (node.depth + 1 != open.size () || open.back () != node.serial)
            EndInside (node);
        return channel;
    }
    // Throws when the node itself is ended already.
    void EndInside (const Node& node);

    Tavi::XMLOChannel channel;
    std::vector<Tavi::UInt64> open;   // the serials of the open elements, innermost last
    Tavi::UInt64 nextSerial = 1;
};

inline Tavi::XMLOChannel& Node::GetChannel () const
{
    return output->At (*this);
}

inline Node Node::AppendChild (Tavi::XMLName name) const
{
    output->At (*this).Start (name);
    output->open.push_back (output->nextSerial++);
    return Node (*output, output->open.size () - 1, output->open.back ());
}

inline void SetText (const Node& node, Tavi::XMLName name, const Tavi::UniString& value) { node.SetAttribute (name, value.ToUtf8 ()); }
inline void SetInt (const Node& node, Tavi::XMLName name, Tavi::Int64 value) { node.GetChannel ().AttributeInt (name, value); }
inline void SetReal (const Node& node, Tavi::XMLName name, double value) { node.GetChannel ().AttributeReal (name, value); }
inline void SetBool (const Node& node, Tavi::XMLName name, bool value) { node.SetAttribute (name, value ? "true" : "false"); }
inline void SetGuid (const Node& node, Tavi::XMLName name, const Tavi::Guid& value) { node.GetChannel ().AttributeGuid (name, value); }
// type="..." value="..." (string lists as <Item>s)
void WriteDynamicValue (const Node& node, const Tavi::DynamicValue& value);

void WriteProperties (const Node& root, const PRJ::Project& project);
void WriteCriteriaSets (const Node& root, const PRJ::Project& project);
// The element's <Plan>, when it has plan geometry.
void WritePlanGeometry (const Node& elemNode, const PRJ::Project& project, const EDB::GeneralElem& elem);

}  // namespace SampleHost::FileWriting
