/*
 * Passes both calls straight to CriteriaList, which does the conversion; its success flag comes
 * back unchanged.
 */
#include "UI/TabPage/ListConversion.hpp"

namespace CriteriaSetEditor {

bool ShowExpressionInList (CriteriaList& list, const MirelEF::CriterionExpression& expression)
{
    return list.SetupCriteriaListItems (expression);
}

Tavi::UniString GetListDisplayString (const CriteriaList& list)
{
    return list.CreateCriterionExpressionDisplayString ();
}

}  // namespace CriteriaSetEditor
