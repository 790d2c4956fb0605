#pragma once
// The criteria set part's way to criteria set files: export of one set and import of a
// file into the project.
#include <string>

#include "ImportCriteriaSetFromXml.hpp"
#include "base/Location.hpp"
#include "engine/NamedExpression.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// 0 when the set was written.
Tavi::GSErrCode ExportCriteriaSetToFile (const ICriteriaSetEditorEnvironment& environment, const FindAndSelect::NamedExpression& set,
                                         const Tavi::IO::Location& file);

}  // namespace CriteriaSetEditor
