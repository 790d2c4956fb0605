#pragma once
// The comparisons of property conditions, shared by the condition and the prepared form of
// expressions so that both answer alike.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "model/CriteriaEnvironment.hpp"

namespace MirelEF::ValueTests {

constexpr double RealEpsilon = 1e-5;

// -1, 0, 1 for the ordering operators.
inline bool CompareOrdered (CriteriaOperatorEnum op, int order)
{
    switch (op) {
        case Equal:          return order == 0;
        case NotEqual:       return order != 0;
        case Less:           return order < 0;
        case Greater:        return order > 0;
        case LessOrEqual:    return order <= 0;
        case GreaterOrEqual: return order >= 0;
        default:             return false;
    }
}

// Equality of reals within the tolerance; anything against NaN is only not equal.
inline bool MeetsNumber (CriteriaOperatorEnum op, double elem, double value)
{
    if (std::isnan (elem) || std::isnan (value))
        return op == NotEqual;
    const int order = std::fabs (elem - value) <= RealEpsilon ? 0 : (elem < value ? -1 : 1);
    return CompareOrdered (op, order);
}

// MeetsNumber against a fixed finite value as one range test on the difference: the test
// holds where lo <= elem - value <= hi (outside it when inverted). NaN falls outside.
struct NumberRange {
    double lo = 0.0;
    double hi = 0.0;
    bool invert = false;
};

// False for values the range cannot stand for (infinite ones) and operators that are no
// ordering.
inline bool MakeNumberRange (CriteriaOperatorEnum op, double value, NumberRange& range)
{
    constexpr double inf = std::numeric_limits<double>::infinity ();
    if (std::isinf (value))
        return false;
    range = {};
    switch (op) {
        case Equal:          range = { -RealEpsilon, RealEpsilon, false }; break;
        case NotEqual:       range = { -RealEpsilon, RealEpsilon, true }; break;
        case Less:           range = { -inf, std::nextafter (-RealEpsilon, -inf), false }; break;
        case Greater:        range = { std::nextafter (RealEpsilon, inf), inf, false }; break;
        case LessOrEqual:    range = { -inf, RealEpsilon, false }; break;
        case GreaterOrEqual: range = { -RealEpsilon, inf, false }; break;
        default:             return false;
    }
    return true;
}

inline bool InNumberRange (const NumberRange& range, double elem, double value)
{
    const double difference = elem - value;
    return (range.lo <= difference && difference <= range.hi) != range.invert;
}

inline bool MeetsText (CriteriaOperatorEnum op, std::string_view text, std::string_view value)
{
    switch (op) {
        case Contains:       return text.find (value) != std::string_view::npos;
        case DoesNotContain: return text.find (value) == std::string_view::npos;
        case BeginsWith:     return text.size () >= value.size () && text.compare (0, value.size (), value) == 0;
        case EndsWith:       return text.size () >= value.size () && text.compare (text.size () - value.size (), value.size (), value) == 0;
        // Texts of another length are told apart by it.
        case Equal:          return text == value;
        case NotEqual:       return text != value;
        default: {
            const int c = text.compare (value);
            return CompareOrdered (op, c == 0 ? 0 : (c < 0 ? -1 : 1));
        }
    }
}

}  // namespace MirelEF::ValueTests
