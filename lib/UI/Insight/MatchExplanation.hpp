#pragma once
// Why an element does (not) match: for one element and one expression, the answer row by
// row (matched or not, and why), the composite that decided the result, and the fewest rows
// that, changed, would let the element match.
//
// An expression is read as the engine evaluates it: the root joins its children (the
// composites of a list) and every leaf criterion is a row. A list is read as its rows
// build the expression: a composite's rows joined by and bind before or, the composites
// that are stored joined by and; composites left out of the expression are reported as
// disabled rows that took no part.
//
// A row "can match" when changing that row alone lets it hold for the element: the element
// has the attribute or property the row tests (a row then can take the element's value),
// or it is an element type row (the element's type can be chosen). The shortest change is
// exact: the fewest such rows over the and/or tree.
#include "base/Containers.hpp"
#include "base/Ref.hpp"
#include "base/UniString.hpp"
#include "engine/Forward.hpp"

namespace EDB {
class ElemPartRef;
}
namespace MirelEF {
class IEvaluationSettings;
}

namespace CriteriaSetEditor {

class CriteriaList;
class SingleCriteriaItem;

enum class RowVerdict {
    Matched,
    ValueDiffers,        // the element's value does not meet the row
    NoSuchProperty,      // the element lacks what the row tests
    ElemTypeNotChosen,   // an element type row that does not choose the element's type
    RowDisabled          // the row's composite is disabled (and maybe left out)
};

struct RowAnswer {
    Tavi::USize composite = 0;   // 0-based, in order
    Tavi::USize row = 0;         // 0-based within the composite
    // The list's row; null when an expression was explained.
    const SingleCriteriaItem* item = nullptr;
    bool matched = false;
    // False for a row left out of the expression (its composite is not stored).
    bool evaluated = true;
    RowVerdict verdict = RowVerdict::ValueDiffers;
    bool canMatch = false;
    // The row's own texts: name, operator and value as the list shows them (for an
    // expression: what the engine can tell).
    Tavi::UniString name;
    Tavi::UniString operatorText;
    Tavi::UniString rowValue;
    // The element's value as the row would show it; none when the element has none or it
    // cannot be told.
    Tavi::Optional<Tavi::UniString> elemValue;
};

struct CompositeAnswer {
    bool matched = false;
    bool leftOut = false;    // not part of the expression
    bool disabled = false;   // shown disabled
};

struct MatchAnswer {
    bool matched = false;
    // False when the list builds no expression (a row without a criterion); nothing
    // matches then.
    bool complete = true;
    Tavi::Array<CompositeAnswer> composites;
    // The composite whose result is the answer: the first that failed under an and (the
    // first that held under an or); none when every composite was needed.
    Tavi::Optional<Tavi::USize> decidingComposite;
    Tavi::Array<RowAnswer> rows;
    // Indices into rows, in row order: the fewest rows that, changed, let the element
    // match. Empty when it matches or when no change of rows can make it match.
    Tavi::Array<Tavi::USize> shortestChange;
    bool canBeMadeToMatch = false;
};

MatchAnswer ExplainMatch (const MirelEF::CriterionExpression& expression, const EDB::ElemPartRef& elem,
                          const MirelEF::IEvaluationSettings& settings);
MatchAnswer ExplainMatch (const CriteriaList& list, const EDB::ElemPartRef& elem, const MirelEF::IEvaluationSettings& settings);

// One line for a row: "matches", or why not ("the element has no such property", "the row
// is disabled", "the element type is not chosen", or the element's value beside the
// row's), with " (change this row)" for a row of the shortest change.
Tavi::UniString GetRowAnswerText (const MatchAnswer& answer, Tavi::USize rowIndex);
// The text the list shows for one of its rows; empty when the row is not in the list.
Tavi::UniString GetWhyNotText (const CriteriaList& list, const SingleCriteriaItem& row, const EDB::ElemPartRef& elem,
                               const MirelEF::IEvaluationSettings& settings);

}  // namespace CriteriaSetEditor
