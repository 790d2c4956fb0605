/*
 * Turns the state of a panel into a tree of nodes and prints that tree. TakeSnapshot lets pending
 * items paint, then DescribePanel visits the panel, its items and, by recursion, its child panels,
 * and each of them fills its own node through Describe. The nodes hold their own strings, so
 * ToText and ToJson need only the finished tree and no longer the panel.
 */
#include "toolkit/Snapshot.hpp"

#include <algorithm>
#include <cstdio>

#include "toolkit/Item.hpp"
#include "toolkit/Panel.hpp"

namespace DG {

void SnapshotNode::Set (const Tavi::UniString& key, const Tavi::UniString& value)
{
    // Setting a key again replaces its value where it stands, so the order of the output is that
    // in which the keys were first set.
    for (auto& [k, v] : properties) {
        if (k == key) {
            v = value;
            return;
        }
    }
    properties.emplace_back (key, value);
}

void SnapshotNode::Set (const Tavi::UniString& key, Int32 value)
{
    Set (key, Tavi::UniString::Printf ("%d", value));
}

void SnapshotNode::Set (const Tavi::UniString& key, bool value)
{
    Set (key, Tavi::UniString (value ? "true" : "false"));
}

void SnapshotNode::Set (const Tavi::UniString& key, const Rect& r)
{
    Set (key, Tavi::UniString::Printf ("%d,%d,%d,%d", r.GetLeft (), r.GetTop (), r.GetRight (), r.GetBottom ()));
}

Tavi::Optional<Tavi::UniString> SnapshotNode::Get (const Tavi::UniString& key) const
{
    for (const auto& [k, v] : properties)
        if (k == key)
            return v;
    // An empty result means that the key was never set; a key set to an empty text returns that
    // text.
    return {};
}

SnapshotNode& SnapshotNode::AddChild (const Tavi::UniString& childType, Int32 childId)
{
    SnapshotNode child;
    child.type = childType;
    child.id = childId;
    children.push_back (std::move (child));
    // The reference points into the children array, so finish with it before adding another child
    // to the same node, which may move the elements.
    return children.back ();
}

const SnapshotNode* SnapshotNode::Find (const Tavi::UniString& findType, Int32 findId) const
{
    // The node itself is tested before its children, so an outer match wins over a nested one. The
    // pointer returned leads into this tree and is good only while the tree exists and its
    // children arrays stay unchanged.
    if (type == findType && (findId == -1 || id == findId))
        return this;
    for (const SnapshotNode& child : children)
        if (const SnapshotNode* found = child.Find (findType, findId))
            return found;
    return nullptr;
}

namespace {

void DescribePanel (Panel& panel, SnapshotNode& node)
{
    node.type = panel.GetTypeName ();
    node.id = panel.GetId ();
    panel.Describe (node);
    for (Item* item : panel.GetItems ()) {
        SnapshotNode& child = node.AddChild (item->GetTypeName (), item->GetId ());
        item->Describe (child);
    }
    for (Panel* page : panel.GetChildPanels ()) {
        // A page sets its own type and id in the recursive call, so it is built apart and moved in
        // when complete. Pages follow all items of the panel.
        SnapshotNode child;
        DescribePanel (*page, child);
        node.children.push_back (std::move (child));
    }
}

Int32 DisplayWidth (const Tavi::UniString& s)
{
    // Counting code points rather than UTF-8 bytes keeps columns aligned: a precomposed e with an
    // accent takes two bytes but counts as 1.
    return Int32 (s.GetCodePointCount ());
}

Tavi::UniString Pad (const Tavi::UniString& s, Int32 width)
{
    Tavi::UniString result = s;
    // A text that already reaches the width comes back unchanged; nothing is cut off.
    for (Int32 i = DisplayWidth (s); i < width; ++i)
        result += " ";
    return result;
}

void AppendIndented (Tavi::UniString& out, const Tavi::UniString& text, const Tavi::UniString& indent)
{
    // Multi-line values continue under their first line.
    const auto lines = text.Split ("\n");
    for (Tavi::USize i = 0; i < lines.size (); ++i) {
        // The caller has already written what precedes the first line, so only the later lines get
        // the indent.
        if (i > 0)
            out += "\n" + indent;
        out += lines[i];
    }
}

void WriteText (const SnapshotNode& node, Int32 depth, Tavi::UniString& out)
{
    Tavi::UniString indent;
    for (Int32 i = 0; i < depth; ++i)
        indent += "  ";
    out += indent + node.type + Tavi::UniString::Printf (" #%d\n", node.id);

    Int32 keyWidth = 0;
    for (const auto& [k, v] : node.properties)
        keyWidth = std::max (keyWidth, DisplayWidth (k));
    for (const auto& [k, v] : node.properties) {
        Tavi::UniString line = indent + "  " + Pad (k, keyWidth) + " : ";
        Tavi::UniString continuation = indent + "  ";
        // The 3 stands for the " : " after the key. At depth 0 with keys of width 4, a value
        // starts after 2 + 4 + 3 = 9 characters, and its continuation lines get 2 + 7 = 9 spaces.
        for (Int32 i = 0; i < keyWidth + 3; ++i)
            continuation += " ";
        AppendIndented (line, v, continuation);
        out += line + "\n";
    }

    if (!node.table.empty ()) {
        Tavi::Array<Int32> widths;
        for (const auto& row : node.table)
            for (Tavi::USize c = 0; c < row.size (); ++c) {
                // Rows may differ in length, so the widths grow with the longest row seen so far.
                // The title row counts like the others.
                if (widths.size () <= c)
                    widths.push_back (0);
                widths[c] = std::max (widths[c], DisplayWidth (row[c]));
            }
        for (const auto& row : node.table) {
            Tavi::UniString line = indent + "  |";
            // The first pass has visited every cell, so widths[c] exists here; a shorter row
            // simply ends earlier.
            for (Tavi::USize c = 0; c < row.size (); ++c)
                line += " " + Pad (row[c], widths[c]) + " |";
            out += line + "\n";
        }
    }

    for (const SnapshotNode& child : node.children)
        WriteText (child, depth + 1, out);
}

void WriteJsonString (const Tavi::UniString& s, std::string& out)
{
    out += '"';
    for (const char ch : s.ToUtf8 ()) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; as unsigned they reach the output unchanged.
        const unsigned char c = static_cast<unsigned char> (ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf (buf, sizeof (buf), "\\u%04x", unsigned (c));
                    out += buf;
                } else {
                    out += ch;   // UTF-8 passes through
                }
        }
    }
    out += '"';
}

void WriteJson (const SnapshotNode& node, std::string& out)
{
    out += "{\"type\":";
    WriteJsonString (node.type, out);
    out += ",\"id\":" + std::to_string (node.id);
    out += ",\"properties\":{";
    for (Tavi::USize i = 0; i < node.properties.size (); ++i) {
        if (i > 0)
            out += ',';
        WriteJsonString (node.properties[i].first, out);
        out += ':';
        WriteJsonString (node.properties[i].second, out);
    }
    out += '}';
    // The table key is left out when there are no rows, whereas properties and children are
    // written even when empty. Cells and property values are JSON strings, numbers and booleans
    // included.
    if (!node.table.empty ()) {
        out += ",\"table\":[";
        for (Tavi::USize r = 0; r < node.table.size (); ++r) {
            if (r > 0)
                out += ',';
            out += '[';
            for (Tavi::USize c = 0; c < node.table[r].size (); ++c) {
                if (c > 0)
                    out += ',';
                WriteJsonString (node.table[r][c], out);
            }
            out += ']';
        }
        out += ']';
    }
    out += ",\"children\":[";
    for (Tavi::USize i = 0; i < node.children.size (); ++i) {
        if (i > 0)
            out += ',';
        WriteJson (node.children[i], out);
    }
    out += "]}";
}

}  // namespace

SnapshotNode TakeSnapshot (Panel& panel)
{
    PaintPendingItems ();
    SnapshotNode node;
    DescribePanel (panel, node);
    return node;
}

Tavi::UniString ToText (const SnapshotNode& node)
{
    Tavi::UniString out;
    WriteText (node, 0, out);
    return out;
}

Tavi::UniString ToJson (const SnapshotNode& node)
{
    std::string out;
    WriteJson (node, out);
    return Tavi::UniString (std::move (out));
}

}  // namespace DG
