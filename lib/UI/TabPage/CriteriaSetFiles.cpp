#include "UI/TabPage/CriteriaSetFiles.hpp"

namespace CriteriaSetEditor {

// FIXME: criteria set files are written and read by the library's XML functions once they
// are in the tree; until then export and import report failure and change nothing.
Tavi::GSErrCode ExportCriteriaSetToFile (const FindAndSelect::NamedExpression&, const Tavi::IO::Location&)
{
    return Tavi::Error;
}

CriteriaSetImport ImportCriteriaSetFile (const Tavi::IO::Location&, const ICriteriaSetEditorEnvironment&, const Tavi::Guid&,
                                         const Tavi::GenericAny&)
{
    return { nullptr, "Criteria set files cannot be read yet." };
}

}  // namespace CriteriaSetEditor
