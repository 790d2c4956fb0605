#pragma once
// An ordered run of rows joined by their logical operators. The composite owns its rows
// and turns them into one engine criterion, respecting operator precedence.
#include <unordered_set>

#include "base/Containers.hpp"
#include "UI/CriteriaList/CriteriaItemStatus.hpp"
#include "engine/Forward.hpp"

namespace CriteriaSetEditor {

class GroupCriteriaListItem;
class ICriteriaList;
class SingleCriteriaItem;

class CompositeCriteriaItem {
public:
    // Adds itself to the group, which owns it from then on.
    explicit CompositeCriteriaItem (GroupCriteriaListItem& group);
    ~CompositeCriteriaItem ();
    CompositeCriteriaItem (const CompositeCriteriaItem&) = delete;
    CompositeCriteriaItem& operator= (const CompositeCriteriaItem&) = delete;

    // Takes ownership of the row; inserts it right after `after` (at the front when `after`
    // is not held), or appends it without `after`. A null row is ignored.
    void AddItem (SingleCriteriaItem* row, SingleCriteriaItem* after = nullptr);
    // Removes the row without deleting it; the caller owns it again.
    void DeleteItem (SingleCriteriaItem* row);
    void DeleteItem (unsigned index);
    // Removes every row in `items` without deleting them, in one pass; true when any was held.
    bool DeleteItems (const std::unordered_set<const SingleCriteriaItem*>& items);
    // Forgets every row without deleting it.
    void DeleteAllItem ();
    // Puts `newRow` in the place of `oldRow` and destroys `oldRow`.
    void ReplaceItem (SingleCriteriaItem* oldRow, SingleCriteriaItem* newRow);

    const Tavi::Array<SingleCriteriaItem*>& EnumerateItems () const { return rows; }
    Tavi::USize GetItemsCount () const { return rows.size (); }
    SingleCriteriaItem* GetFirstItem () const;
    SingleCriteriaItem* GetLastItem () const;
    SingleCriteriaItem* GetPreviousItem (const SingleCriteriaItem* row) const;
    bool Contains (const SingleCriteriaItem* row) const;

    GroupCriteriaListItem& GetGroup () const { return group; }
    ICriteriaList& GetCriteriaList () const;

    void SetStatus (CriteriaItemStatus newStatus) { status = newStatus; }
    CriteriaItemStatus GetStatus () const { return status; }
    bool IsEnabledOnUI () const { return status == EnabledOnUI; }
    bool KeepWhenStoringCriteria () const { return status < DisabledOnUIDropWhenStoring; }

    // A CompositeCriterion, caller owns; null without rows or when a row gives none.
    MirelEF::ICriterion* CreateCriterion () const;

private:
    Tavi::Array<SingleCriteriaItem*> rows;
    GroupCriteriaListItem&           group;
    CriteriaItemStatus               status = EnabledOnUI;
};

}  // namespace CriteriaSetEditor
