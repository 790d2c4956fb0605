#pragma once
// Snapshots of what panels show: a plain tree of nodes with ordered properties, optional
// tables (list lines) and children, printed as aligned text or as JSON.
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/Geometry.hpp"

namespace DG {

struct SnapshotNode {
    Tavi::UniString type;     // "Panel", "ListBox", "Button", "Line", ...
    Int32 id = 0;             // item id, line number, ...
    Tavi::Array<Tavi::Pair<Tavi::UniString, Tavi::UniString>> properties;
    // Rows of cells; the first row holds the column titles. Empty when the node has none.
    Tavi::Array<Tavi::Array<Tavi::UniString>> table;
    Tavi::Array<SnapshotNode> children;

    void Set (const Tavi::UniString& key, const Tavi::UniString& value);
    void Set (const Tavi::UniString& key, const char* value) { Set (key, Tavi::UniString (value)); }
    void Set (const Tavi::UniString& key, Int32 value);
    void Set (const Tavi::UniString& key, bool value);
    void Set (const Tavi::UniString& key, const Rect& value);
    Tavi::Optional<Tavi::UniString> Get (const Tavi::UniString& key) const;

    SnapshotNode& AddChild (const Tavi::UniString& type, Int32 id);
    // First descendant (depth first, this node included) of the type and id; id -1 matches any.
    const SnapshotNode* Find (const Tavi::UniString& type, Int32 id = -1) const;
};

// Takes the state of the panel, its items and its tab pages. Pending list box drawing is
// done first, so that the cells show what the user would see.
SnapshotNode TakeSnapshot (Panel& panel);

Tavi::UniString ToText (const SnapshotNode& node);
Tavi::UniString ToJson (const SnapshotNode& node);

}  // namespace DG
