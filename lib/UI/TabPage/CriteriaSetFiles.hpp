#pragma once
// The criteria set part's way to criteria set files: export of one set and import of a
// file into the project.
#include <string>

#include "base/Containers.hpp"
#include "base/Location.hpp"
#include "engine/NamedExpression.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// 0 when the set was written.
Tavi::GSErrCode ExportCriteriaSetToFile (const FindAndSelect::NamedExpression& set, const Tavi::IO::Location& file);

struct CriteriaSetImport {
    Tavi::Ref<FindAndSelect::NamedExpression> set;   // null on failure
    std::string                               problem;   // why it failed; what the user should know otherwise
};
CriteriaSetImport ImportCriteriaSetFile (const Tavi::IO::Location& file, const ICriteriaSetEditorEnvironment& environment,
                                         const Tavi::Guid& subElemEditMode, const Tavi::GenericAny& userData);

}  // namespace CriteriaSetEditor
