#pragma once
// Helpers of the criteria set tests: expressions built in code, a text form of their tree
// for comparisons, and a project's containers in comparable form.
#include <string>

#include "engine/CriterionExpression.hpp"
#include "engine/NamedExpression.hpp"
#include "project/Project.hpp"

namespace SetsTests {

// "and(or(type(*)),or(prop({GUID} 0 true)))": composites with their operator, leaves by kind.
std::string Describe (const MirelEF::ICriterion& criterion);
std::string Describe (const MirelEF::CriterionExpression& expression);

// Every set of both containers with its id, name, owner, flag and the expression's XML.
std::string DescribeContainers (const PRJ::Project& project);

// and(or(walls)) or and(or(walls), or(layer is `layerIndex`)).
Tavi::Owner<MirelEF::CriterionExpression> WallsExpression ();
Tavi::Owner<MirelEF::CriterionExpression> WallsOnLayerExpression (Tavi::Int32 layerIndex);

}  // namespace SetsTests
