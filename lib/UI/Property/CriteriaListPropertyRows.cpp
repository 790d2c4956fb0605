// The criteria list's operations on property rows: adding one, finding its composite, and
// keeping the rows in step with the project's property definitions.
#include <typeinfo>

#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "UI/Property/PropertyCriteriaListItem.hpp"
#include "UI/Property/PropertyCriteriaListItemFactory.hpp"
#include "toolkit/ListBox.hpp"

namespace CriteriaSetEditor {

namespace {

// Same row class and the same handler classes in the same order.
bool HasSameHandlers (const PropertyCriteriaListItem& a, const PropertyCriteriaListItem& b)
{
    // typeid on a reference gives the class the object really has, so two subclasses behind the
    // same base type count as different. The sizes must match before the loops below, which index
    // both rows with the length of the first.
    if (typeid (a) != typeid (b) || a.GetDisplayHandlers ().size () != b.GetDisplayHandlers ().size ()
        || a.GetEditHandlers ().size () != b.GetEditHandlers ().size ())
        return false;
    for (Tavi::USize i = 0; i < a.GetDisplayHandlers ().size (); ++i) {
        // Bound to references because typeid on the pointers would compare only the declared
        // pointer type and call every pair equal.
        const DisplayHandler& x = *a.GetDisplayHandlers ()[i];
        const DisplayHandler& y = *b.GetDisplayHandlers ()[i];
        if (typeid (x) != typeid (y))
            return false;
    }
    for (Tavi::USize i = 0; i < a.GetEditHandlers ().size (); ++i) {
        const EditHandler& x = *a.GetEditHandlers ()[i];
        const EditHandler& y = *b.GetEditHandlers ()[i];
        if (typeid (x) != typeid (y))
            return false;
    }
    return true;
}

}  // namespace

// A composite is judged by its first row alone, and the first match in group order wins. A row
// that is not a well-defined property condition matches nothing.
CompositeCriteriaItem* CriteriaList::FindMatchingPropertyComposite (const PropertyCriteriaListItem& row) const
{
    if (!row.IsWellDefinedPropertyCondition ())
        return nullptr;
    const Tavi::Guid& property = row.GetCriteriaListItemPropertyGuid ();
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        // The cast gives null for a null first item as well as for a row that is no property row,
        // so both are passed over by the one test.
        const auto* first = dynamic_cast<const PropertyCriteriaListItem*> (composite->GetFirstItem ());
        if (first != nullptr && first->IsWellDefinedPropertyCondition () && first->GetCriteriaListItemPropertyGuid () == property)
            return composite;
    }
    return nullptr;
}

void CriteriaList::CreateAndAddNewPropertyCriterion (const Tavi::Guid& property)
{
    AddNewCriterion (CreateNewPropertyCriteriaListItem (environment, property, GetCriteriaEnvironmentType (), *onTabItems));
}

// Updates the property rows where they stand and leaves other kinds of rows alone. No row is
// replaced here, unlike in ReinitializePropertyCriteriaListItems.
void CriteriaList::RefreshPropertyCriteriaListItems ()
{
    const Tavi::HashSet<MirelElem::ElemType>& elemTypes = group.GetSelectedToolsSet ();
    for (CompositeCriteriaItem* composite : group.EnumerateItems ())
        for (SingleCriteriaItem* row : composite->EnumerateItems ())
            if (auto* propertyRow = dynamic_cast<PropertyCriteriaListItem*> (row))
                propertyRow->RefreshPropertyUI (elemTypes);
}

void CriteriaList::ReinitializePropertyCriteriaListItems ()
{
    struct Replacement {
        CompositeCriteriaItem* composite;
        PropertyCriteriaListItem* oldRow;
        PropertyCriteriaListItem* newRow;
    };
    // Replacements are collected first and made after the loops, so that no composite changes
    // while its items are being enumerated.
    Tavi::Array<Replacement> replacements;
    for (CompositeCriteriaItem* composite : group.EnumerateItems ()) {
        for (SingleCriteriaItem* row : composite->EnumerateItems ()) {
            auto* propertyRow = dynamic_cast<PropertyCriteriaListItem*> (row);
            if (propertyRow == nullptr)
                continue;
            PropertyCriteriaListItem* fresh =
                PropertyCriteriaListItem::CloneCriteriaItemDependingOnActualProperties (environment, propertyRow, *onTabItems);
            // NOTE: a row that can no longer be built keeps its criterion rather than losing it.
            if (fresh == nullptr || HasSameHandlers (*propertyRow, *fresh)) {
                // Until it is queued as a replacement, the fresh row belongs to this loop.
                // Deleting null does nothing, so one line serves both cases.
                delete fresh;
                continue;
            }
            // The logical operator is copied by hand here; the new row then stands in the same
            // place of the condition as the old one.
            fresh->SetLogicalOperator (propertyRow->GetLogicalOperator ());
            replacements.Push ({ composite, propertyRow, fresh });
        }
    }
    // With nothing to replace, the list box, its selection and the on-tab controls stay untouched.
    if (replacements.empty ())
        return;
    DrawSuspension suspension (*this);
    // The lines point at their rows: they go before any row does.
    const short selectedLine = listBox->GetSelectedItem ();
    // The shared controls are taken off the lines before the lines are deleted, and both happen
    // before ReplaceItem touches an old row.
    TakeBackOnTabControls ();
    listBox->DeleteItem (DG::ListBox::AllItems);
    for (const Replacement& replacement : replacements)
        replacement.composite->ReplaceItem (replacement.oldRow, replacement.newRow);
    FullRefreshList (true);
    if (selectedLine > 0 && selectedLine <= listBox->GetItemCount ()) {
        listBox->SelectItem (selectedLine);
        ProcessSelectionChange ();
    }
}

void CriteriaList::RefreshAfterPropertyChange ()
{
    // Drawing stays suspended until the method returns, across both the row replacement and the
    // refreshes below.
    DrawSuspension suspension (*this);
    // Rows are renewed first, so the enabled set, the list and the add pop-up are filled from the
    // rows that remain. The refresh below also runs when no row was replaced.
    ReinitializePropertyCriteriaListItems ();
    group.FillEnabledCriteriaSet ();
    FullRefreshList (false);
    ReFillAddPopup ();
}

}  // namespace CriteriaSetEditor
