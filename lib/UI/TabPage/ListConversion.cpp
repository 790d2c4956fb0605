#include "UI/TabPage/ListConversion.hpp"

namespace CriteriaSetEditor {

// FIXME: the list turns expressions into rows once its conversion is in the tree; until then
// no stored set can be shown.
bool ShowExpressionInList (CriteriaList&, const MirelEF::CriterionExpression&)
{
    return false;
}

// FIXME: as above, the one-line text comes with the conversion.
Tavi::UniString GetListDisplayString (const CriteriaList&)
{
    return {};
}

}  // namespace CriteriaSetEditor
