#pragma once
// The seven columns (tab fields) of a criteria list row.
#include "base/Types.hpp"

namespace CriteriaSetEditor {

enum CriteriaColumnIds : Tavi::Int16 {
    NameColumn = 1,
    OperatorColumn = 2,
    ValueColumn1 = 3,
    ValueColumn2 = 4,
    ElemTypePopupColumn = 5,
    LogicalOperatorColumn = 6,
    InformationColumn = 7
};

constexpr Tavi::Int16 CriteriaColumnCount = 7;

}  // namespace CriteriaSetEditor
