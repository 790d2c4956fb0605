#pragma once
// The tab page's way into the list's conversion between rows and an expression.
#include "UI/CriteriaList/CriteriaList.hpp"

namespace CriteriaSetEditor {

// Replaces the rows with those of the expression; false (list unchanged or emptied) when
// the list cannot show it.
bool ShowExpressionInList (CriteriaList& list, const MirelEF::CriterionExpression& expression);
// The one-line text of the rows.
Tavi::UniString GetListDisplayString (const CriteriaList& list);

}  // namespace CriteriaSetEditor
