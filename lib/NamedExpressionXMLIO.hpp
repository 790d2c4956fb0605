#pragma once
// Stored criteria sets (named expressions) and their containers as XML.
//
//     <NamedExpression>                 class version (major 1), object part,
//       ...                             "Name", "UserId", the criterion expression
//     </NamedExpression>
//     <NamedExpressionContainer>        class version (majors 1 to 4 share one layout),
//       ...                             object part, "Size", then "Size" NamedExpressions
//     </NamedExpressionContainer>
//
// A criteria set file is an XML document whose single top-level element is one
// NamedExpression. Every function returns 0 on success, -7003 when a version or content is
// not acceptable, and otherwise the code of the channel, object database or filter engine.
// Readers change nothing they were given when they fail: the named expression keeps its
// fields, the container its sets and id.
#include <string>

#include "base/ClassInfo.hpp"
#include "base/Types.hpp"
#include "base/XMLChannel.hpp"
#include "engine/NamedExpression.hpp"

namespace CriteriaSetEditor {
class ICriteriaSetEditorEnvironment;
}

namespace NamedExpressionXMLIO {

using CriteriaSetEditor::ICriteriaSetEditorEnvironment;
using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;

// The code of a version or content that is not acceptable.
constexpr Tavi::Int32 RefusedCode = -7003;
// Names longer than this (in bytes of UTF-8) are refused on reading.
constexpr Tavi::USize MaxNameLength = 1024;

// Refuses a set that holds no criterion expression.
Tavi::Int32 WriteXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpression& namedExpression, Tavi::XMLOChannel& oc);
// Reads one "NamedExpression" element. When `problem` is given it receives, on failure, what
// was wrong in words a user understands.
Tavi::Int32 ReadXML (const ICriteriaSetEditorEnvironment& environment, NamedExpression& namedExpression, Tavi::XMLIChannel& ic,
                     std::string* problem = nullptr);

Tavi::Int32 WriteContainerXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpressionContainer& container,
                               Tavi::XMLOChannel& oc);
// Adds the sets read to the container, all of them or, on any failure, none.
Tavi::Int32 ReadContainerXML (const ICriteriaSetEditorEnvironment& environment, NamedExpressionContainer& container,
                              Tavi::XMLIChannel& ic, std::string* problem = nullptr);

// The writers with the class version they write given by the caller, so that the handling
// of versions other than the current one can be exercised.
namespace Versioned {
Tavi::Int32 WriteXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpression& namedExpression, Tavi::XMLOChannel& oc,
                      Tavi::ClassVersion version);
Tavi::Int32 WriteContainerXML (const ICriteriaSetEditorEnvironment& environment, const NamedExpressionContainer& container,
                               Tavi::XMLOChannel& oc, Tavi::ClassVersion version);
}  // namespace Versioned

}  // namespace NamedExpressionXMLIO
