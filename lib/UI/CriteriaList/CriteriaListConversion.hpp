#pragma once
// What turning a criterion expression into rows could not keep, and the rows a composite of
// an expression becomes.
#include <string>

#include "base/Containers.hpp"
#include "engine/Forward.hpp"
#include "model/CriteriaEnvironment.hpp"

namespace CriteriaSetEditor {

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

}  // namespace CriteriaSetEditor
