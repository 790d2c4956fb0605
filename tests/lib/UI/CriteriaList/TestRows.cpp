/*
 * Turns an engine criterion tree into a short string by recursion, so tests can compare whole
 * trees with one equality check.
 */
#include "TestRows.hpp"

#include "engine/Criterion.hpp"
#include "engine/ElemTypeCriteria.hpp"

namespace CriteriaListTests {

std::string Print (const MirelEF::ICriterion* criterion)
{
    if (criterion == nullptr)
        return "null";
    if (const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (criterion)) {
        std::string text = composite->GetOperatorType () == MirelEF::CompositeCriterion::Or ? "or(" : "and(";
        for (Tavi::USize i = 0; i < composite->GetSize (); ++i)
            text += (i > 0 ? "," : "") + Print (composite->GetCriterion (i));
        return text + ")";
    }
    // The value is the letter's character code, so 65 prints as "A"; a criterion without a
    // condition prints "?".
    if (const auto* letter = dynamic_cast<const MirelEF::IntCriterion*> (criterion))
        return letter->GetCondition () != nullptr ? std::string (1, char (letter->GetCondition ()->GetValue ())) : "?";
    return criterion->GetClassInfo ().GetName ();
}

}  // namespace CriteriaListTests
