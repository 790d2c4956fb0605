#pragma once
// The state of a composite of rows.
#include "base/Types.hpp"

namespace CriteriaSetEditor {

enum CriteriaItemStatus : Tavi::Int32 {
    EnabledOnUI = 0,                    // editable
    DisabledOnUIKeepWhenStoring = 1,    // shown, not editable, still stored
    DisabledOnUIDropWhenStoring = 2     // shown, not editable, left out when stored
};

}  // namespace CriteriaSetEditor
