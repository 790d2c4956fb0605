#pragma once
// The entries of a pop-up: text, icon, 64-bit data, separators, enabled state, font style
// and check mark. Indices are 1-based; -1 stands for the last entry.
#include "base/Containers.hpp"
#include "base/UniString.hpp"
#include "toolkit/Font.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

struct SnapshotNode;

struct PopupEntry {
    Tavi::UniString text;
    Icon icon;
    Int64 data = 0;
    bool separator = false;
    bool enabled = true;
    FontStyle fontStyle = 0;
    bool checked = false;
};

class PopupEntryList {
public:
    static constexpr Int16 BottomItem = -1;

    Int16 Append (PopupEntry entry);
    Int16 Insert (Int16 index, PopupEntry entry);   // before index; count + 1 appends
    void Delete (Int16 index);
    void Clear () { entries.clear (); }
    Int16 GetCount () const { return Int16 (entries.size ()); }

    // Index after resolving BottomItem; 0 when out of range.
    Int16 Resolve (Int16 index) const;
    PopupEntry& Get (Int16 index);              // throws IllegalArgumentException when out of range
    const PopupEntry& Get (Int16 index) const;
    const Tavi::Array<PopupEntry>& GetAll () const { return entries; }

    void Describe (SnapshotNode& node, Int16 selected) const;

private:
    Tavi::Array<PopupEntry> entries;
};

}  // namespace DG
