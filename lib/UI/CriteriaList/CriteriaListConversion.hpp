#pragma once
// What turning a criterion expression into rows could not keep, and how property rows are
// made while doing it.
#include <string>

#include "base/Containers.hpp"
#include "engine/Forward.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;
class SingleCriteriaItem;
struct OnTabItems;

// Filled by CriteriaList::SetupCriteriaListItems.
struct CriteriaListSetupReport {
    // Why the expression was not loaded at all; empty when it was.
    std::string refusal;
    // One line per criterion or composite that has no row in the list, in expression order,
    // for example "composite 2: no row can show the criterion {GUID}".
    Tavi::Array<std::string> dropped;
};

// Leaves of one composite in list order, each with the operator type that joins it to the
// next one.
using CriteriaListRowItems = Tavi::Array<Tavi::Pair<const MirelEF::ICriterion*, Tavi::Int32>>;

// The rows a composite of the expression becomes: its flattened items when reading them with
// "and before or" keeps what the composite matches, otherwise the same criteria rewritten as
// an or of and-runs (the only form the list shows). False when that rewrite would need more
// than `maxRows` rows or cannot be written as rows; `why` says so.
bool GetCriteriaListRowItems (const MirelEF::CompositeCriterion& composite, CriteriaListRowItems& items, std::string& why,
                              Tavi::USize maxRows = 256);

// Makes the row of a property condition (the handler selection of the property UI). Null
// until the property UI registers itself; property criteria then get no rows.
using PropertyCriteriaListItemCreator = SingleCriteriaItem* (*) (const ICriteriaSetEditorEnvironment& environment,
                                                                  const MirelEF::PropertyCondition& condition,
                                                                  MirelEF::CriteriaEnvironmentType environmentType, OnTabItems& onTabItems);
void SetPropertyCriteriaListItemCreator (PropertyCriteriaListItemCreator creator);
PropertyCriteriaListItemCreator GetPropertyCriteriaListItemCreator ();

}  // namespace CriteriaSetEditor
