/*
 * Keeps an ordered run of criteria rows and builds a tree of engine composites from it. AddItem,
 * DeleteItem and DeleteItems tell the group when an element type row came or went, while
 * DeleteAllItem only empties the array. Removed rows stay alive for the caller to delete, except
 * in ReplaceItem, which destroys the old one. CreateCriterion reads the rows without changing
 * them, so it can be called repeatedly.
 */
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"

#include <memory>

#include "UI/CriteriaList/ElemTypeCriteriaListItem.hpp"
#include "UI/CriteriaList/GroupCriteriaListItem.hpp"
#include "UI/CriteriaList/SingleCriteriaItem.hpp"
#include "engine/Criterion.hpp"

namespace CriteriaSetEditor {

namespace {

bool IsElemTypeRow (const SingleCriteriaItem* row)
{
    return dynamic_cast<const ElemTypeCriteriaListItem*> (row) != nullptr;
}

// The kind of the engine composite that a row's logical operator makes.
Tavi::Int32 KindOf (const SingleCriteriaItem& row)
{
    return row.GetLogicalOperator () == SingleCriteriaItem::And ? 2 : 1;
}

}  // namespace

CompositeCriteriaItem::CompositeCriteriaItem (GroupCriteriaListItem& group) : group (group)
{
    group.AddItem (*this);
}

CompositeCriteriaItem::~CompositeCriteriaItem ()
{
    for (SingleCriteriaItem* row : rows)
        delete row;
}

void CompositeCriteriaItem::AddItem (SingleCriteriaItem* row, SingleCriteriaItem* after)
{
    if (row == nullptr)
        return;
    // Set ahead of the group's notification below, so that the row already knows its composite by
    // then.
    row->SetCompositeItem (this);
    if (after != nullptr) {
        const Tavi::USize index = rows.FindFirst (after);
        // With rows A, B, C and `after` = B the index is 1, and the new row goes in at 2, ahead of
        // C.
        rows.Insert (index == rows.MaxUSize ? 0 : index + 1, row);
    } else {
        rows.Push (row);
    }
    if (IsElemTypeRow (row))
        group.ElemTypeCompositeChanged ();
}

void CompositeCriteriaItem::DeleteItem (SingleCriteriaItem* row)
{
    const Tavi::USize index = rows.FindFirst (row);
    if (index == rows.MaxUSize)
        return;
    rows.Delete (index);
    // The last row has no next row to be joined to. Without the reset, an Or meant for the removed
    // neighbour would join whatever row is appended later.
    if (!rows.IsEmpty ())
        rows.GetLast ()->SetLogicalOperator (SingleCriteriaItem::And);
    if (IsElemTypeRow (row))
        group.ElemTypeCompositeChanged ();
}

void CompositeCriteriaItem::DeleteItem (unsigned index)
{
    if (index < rows.size ())
        DeleteItem (rows[index]);
}

bool CompositeCriteriaItem::DeleteItems (const std::unordered_set<const SingleCriteriaItem*>& items)
{
    // Compacts in place: `kept` never runs ahead of the row being read, so no unread row is
    // overwritten. Removing B and D from A, B, C, D leaves A, C with `kept` = 2.
    Tavi::USize kept = 0;
    bool elemTypeRowRemoved = false;
    for (SingleCriteriaItem* row : rows) {
        if (items.count (row) == 0)
            rows[kept++] = row;
        else
            elemTypeRowRemoved = elemTypeRowRemoved || IsElemTypeRow (row);
    }
    if (kept == rows.size ())
        return false;
    rows.resize (kept);
    if (!rows.IsEmpty ())
        rows.GetLast ()->SetLogicalOperator (SingleCriteriaItem::And);
    if (elemTypeRowRemoved)
        group.ElemTypeCompositeChanged ();
    return true;
}

void CompositeCriteriaItem::DeleteAllItem ()
{
    rows.Clear ();
}

void CompositeCriteriaItem::ReplaceItem (SingleCriteriaItem* oldRow, SingleCriteriaItem* newRow)
{
    // The old row marks the place, so the new one must go in before it is taken out. If the old
    // row was last, the new one is last afterwards and gets And from DeleteItem.
    AddItem (newRow, oldRow);
    DeleteItem (oldRow);
    delete oldRow;
}

SingleCriteriaItem* CompositeCriteriaItem::GetFirstItem () const
{
    return rows.IsEmpty () ? nullptr : rows.GetFirst ();
}

SingleCriteriaItem* CompositeCriteriaItem::GetLastItem () const
{
    return rows.IsEmpty () ? nullptr : rows.GetLast ();
}

SingleCriteriaItem* CompositeCriteriaItem::GetPreviousItem (const SingleCriteriaItem* row) const
{
    // Starts at the second row: the first one has no predecessor and gives null, as does a row
    // that is not held.
    for (Tavi::USize i = 1; i < rows.size (); ++i)
        if (rows[i] == row)
            return rows[i - 1];
    return nullptr;
}

bool CompositeCriteriaItem::Contains (const SingleCriteriaItem* row) const
{
    return rows.Contains (row);
}

ICriteriaList& CompositeCriteriaItem::GetCriteriaList () const
{
    return group.GetCriteriaList ();
}

// Rows are read in order; each row's logical operator joins it to the next. A kind that
// binds more strongly opens a nested composite; a weaker one closes nested composites up to
// an ancestor of its kind, or wraps everything built so far in a new topmost composite.
MirelEF::ICriterion* CompositeCriteriaItem::CreateCriterion () const
{
    using MirelEF::CompositeCriterion;
    if (rows.IsEmpty ())
        return nullptr;

    struct Level {
        CompositeCriterion* composite;
        Tavi::Int32         kind;
    };
    // Owns the whole tree while it is built; `chain` only borrows pointers into it.
    std::unique_ptr<CompositeCriterion> topmost;
    Tavi::Array<Level> chain;    // from the topmost composite down to the current one

    for (Tavi::USize i = 0; i < rows.size (); ++i) {
        Tavi::Owner<MirelEF::ICriterion> criterion (rows[i]->CreateCriterion ());
        if (criterion == nullptr)
            return nullptr;    // everything built so far goes with `topmost`
        const Tavi::Int32 kind = KindOf (*rows[i]);
        const bool isLast = i + 1 == rows.size ();

        if (i == 0) {
            topmost = std::make_unique<CompositeCriterion> (kind);
            topmost->AddCriterion (std::move (criterion));
            chain.Push (Level { topmost.get (), kind });
            continue;
        }
        Level& current = chain.GetLast ();
        // The last row joins the current composite whatever its own operator says, since no row
        // follows for it to be joined to.
        if (current.kind == kind || isLast) {
            current.composite->AddCriterion (std::move (criterion));
        } else if (CompositeCriterion::GetOperatorPrecedence (current.kind) >= CompositeCriterion::GetOperatorPrecedence (kind)) {
            // Taking And to bind more strongly than Or, "A And B Or C" puts B beside A here. The
            // chain then runs empty, an Or wraps the And, and C joins it: Or (And (A, B), C).
            current.composite->AddCriterion (std::move (criterion));
            chain.DeleteLast ();
            while (!chain.IsEmpty () && chain.GetLast ().kind != kind)
                chain.DeleteLast ();
            if (chain.IsEmpty ()) {
                auto wrapper = std::make_unique<CompositeCriterion> (kind);
                CompositeCriterion* wrapperPtr = wrapper.get ();
                // The tree must be released into the wrapper before `topmost` is assigned, or the
                // assignment would delete it.
                wrapper->AddCriterion (Tavi::Owner<MirelEF::ICriterion> (topmost.release ()));
                topmost = std::move (wrapper);
                chain.Push (Level { wrapperPtr, kind });
            }
        } else {
            // In "A Or B And C", B opens an And inside the Or and C joins that And: Or (A, And (B,
            // C)).
            auto nested = std::make_unique<CompositeCriterion> (kind);
            CompositeCriterion* nestedPtr = nested.get ();
            nested->AddCriterion (std::move (criterion));
            current.composite->AddCriterion (Tavi::Owner<MirelEF::ICriterion> (nested.release ()));
            chain.Push (Level { nestedPtr, kind });
        }
    }
    return topmost.release ();
}

}  // namespace CriteriaSetEditor
