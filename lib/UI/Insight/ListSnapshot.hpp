#pragma once
// The state of a criteria list as the user edits it: its composites with their status, a
// copy of every row (operators, values, and/or) and the selected line. Undo and redo keep
// these; the live counts compare fingerprints to see that the list changed.
#include <vector>

#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "UI/CriteriaList/CriteriaItemStatus.hpp"

namespace CriteriaSetEditor {

class CriteriaList;
class SingleCriteriaItem;

// What the rows mean and show: for every composite its status and for every row its kind,
// name, operators, logical operator, column texts and the binary form of its criterion.
// Two lists with equal fingerprints build the same expression and show the same rows.
std::vector<Tavi::UInt8> FingerprintList (const CriteriaList& list);

// A copy of a row of the list, outside any composite: the row's own Clone, or for a
// property row (which has none) a row made again for its condition; null when the row
// cannot be copied.
Tavi::Owner<SingleCriteriaItem> CopyListRow (const CriteriaList& list, const SingleCriteriaItem& row);

class ListSnapshot {
public:
    // Null when a row cannot be copied (a row kind without Clone).
    static Tavi::Owner<ListSnapshot> Take (const CriteriaList& list);

    ListSnapshot (const ListSnapshot&) = delete;
    ListSnapshot& operator= (const ListSnapshot&) = delete;
    ~ListSnapshot ();

    // Replaces the list's rows with copies of the snapshot's, selects the snapshot's line
    // and tells the list's observers that the content changed.
    void Restore (CriteriaList& list) const;

    const std::vector<Tavi::UInt8>& GetFingerprint () const { return fingerprint; }
    // Takes the fingerprint of the list again (after Restore, the list as it now is).
    void RefreshFingerprint (const CriteriaList& list);
    short GetSelectedLine () const { return selectedLine; }
    void SetSelectedLine (short line) { selectedLine = line; }
    Tavi::USize GetRowCount () const;

private:
    ListSnapshot () = default;

    struct Composite {
        CriteriaItemStatus status = EnabledOnUI;
        Tavi::Array<Tavi::Owner<SingleCriteriaItem>> rows;
    };

    Tavi::Array<Composite> composites;
    short selectedLine = 0;
    std::vector<Tavi::UInt8> fingerprint;
};

}  // namespace CriteriaSetEditor
