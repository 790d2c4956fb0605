/*
 * Writes one criteria set as XML to a file, returning the first error met or the result of the
 * final flush.
 */
#include "UI/TabPage/CriteriaSetFiles.hpp"

#include "NamedExpressionXMLIO.hpp"
#include "base/XMLChannel.hpp"

namespace CriteriaSetEditor {

Tavi::GSErrCode ExportCriteriaSetToFile (const ICriteriaSetEditorEnvironment& environment, const FindAndSelect::NamedExpression& set,
                                         const Tavi::IO::Location& file)
{
    if (!file.IsLegal ())
        return Tavi::ErrParam;
    Tavi::XMLOChannel oc (file);
    const Tavi::GSErrCode written = NamedExpressionXMLIO::WriteXML (environment, set, oc);
    if (written != Tavi::NoError)
        return written;
    // Flushing can fail too, so its code is the result.
    return oc.Flush ();
}

}  // namespace CriteriaSetEditor
