#pragma once
// The criteria tab page a host dialog of a context shows, for `mirel page` and the palette.
#include "UI/TabPage/CriteriaTabPage.hpp"

namespace SampleHost {

// The factory's pages for the dialogs it names (2 to 6, 8), the constructor's for the
// contexts the host builds itself (0, 1 and 7).
Tavi::Owner<OrvanUserInterface::ICriteriaPage> CreateContextPage (int context, const DG::TabControl& tabs,
                                                                  const CriteriaSetEditor::ICriteriaSetEditorEnvironment& environment);

}  // namespace SampleHost
