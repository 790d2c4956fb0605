#pragma once
// Criteria set files: an XML document whose single top-level element is one stored
// criteria set ("NamedExpression": class version, object part, "Name", "UserId", the
// criterion expression). The project file keeps its stored sets in the same form.
#include <string>
#include <string_view>

#include "base/Ref.hpp"
#include "base/XMLChannel.hpp"
#include "engine/NamedExpression.hpp"

namespace SampleHost {

// Reads one "NamedExpression" element from the channel into set; on failure problem says
// what was wrong and the set may be partly filled (callers discard it).
Tavi::GSErrCode ReadNamedExpression (FindAndSelect::NamedExpression& set, Tavi::XMLIChannel& ic, std::string& problem);
Tavi::GSErrCode WriteNamedExpression (const FindAndSelect::NamedExpression& set, Tavi::XMLOChannel& oc);

struct CriteriaSetFileResult {
    Tavi::Ref<FindAndSelect::NamedExpression> set;   // null on failure
    std::string                               error;
};

CriteriaSetFileResult ReadCriteriaSetFromText (std::string_view text);
// Refuses an illegal location.
CriteriaSetFileResult ReadCriteriaSetFromFile (const Tavi::IO::Location& file);
// ErrParam for an illegal location; the code of the writer otherwise, with the error text
// naming the file and the reason.
Tavi::GSErrCode WriteCriteriaSetToFile (const FindAndSelect::NamedExpression& set, const Tavi::IO::Location& file,
                                        std::string* errorText = nullptr);

}  // namespace SampleHost
