#pragma once
// What a criteria set refers to that a project lacks: a set written in another project may
// name properties, layers, stories, materials or sources this one does not have. Such rows
// still load but match nothing (or something else), so the user is told before relying on
// the set.
#include <string>

#include "base/Containers.hpp"
#include "base/Types.hpp"

namespace MirelEF {
class CriterionExpression;
}

namespace PRJ {
class Project;
}

namespace CriteriaSetEditor {

struct MissingReference {
    // The row as the criteria list shows it, counted from 1 over all composites.
    Tavi::USize row = 0;
    // In plain words, for example "the layer with index 7 does not exist in this project".
    std::string text;
};

class ICriteriaSetEditorEnvironment;

// The references of the expression's rows that the project cannot resolve, in row order.
// Element types and IFC types need the environment's tool registry and IFC callback: only
// the second form checks them (IFC types not with the fallback callback, which knows none).
Tavi::Array<MissingReference> CheckCriteriaSetReferences (const MirelEF::CriterionExpression& expression, const PRJ::Project& project);
Tavi::Array<MissingReference> CheckCriteriaSetReferences (const MirelEF::CriterionExpression& expression,
                                                          const ICriteriaSetEditorEnvironment& environment);

// One line per reference: "Row 2: the layer with index 7 does not exist in this project".
std::string FormatMissingReferences (const Tavi::Array<MissingReference>& references);

}  // namespace CriteriaSetEditor
