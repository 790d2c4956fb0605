#pragma once
// Importing a criteria set file into the project: the set is read, checked against the
// caller's sub-element edit mode, given a new identity and a name no other set of the
// user has, and added to the project's private container. Nothing is added on any failure.
#include <string>
#include <string_view>

#include "CriteriaSetReferenceCheck.hpp"
#include "base/Containers.hpp"
#include "base/Guid.hpp"
#include "base/Location.hpp"
#include "base/Ref.hpp"
#include "engine/NamedExpression.hpp"

namespace CriteriaSetEditor {

class ICriteriaSetEditorEnvironment;

// Either the set added or the code of the failure with what went wrong.
struct ImportCriteriaSetResult {
    Tavi::Ref<FindAndSelect::NamedExpression> namedExpression;   // null on failure
    Tavi::Int32                               errorCode = 0;
    std::string                               errorText;
    // What the set refers to that the project lacks; the set was imported all the same.
    Tavi::Array<MissingReference>             missingReferences;

    bool IsOk () const { return namedExpression != nullptr; }
};

// `subElemEditMode` is the mode of the caller's criteria list (the null GUID for none);
// `userData` is passed to the container's observers. The set is owned by the current user
// and named after the file's name, with " (1)", " (2)", ... appended while the user already
// has a set of that name, the name is a default set's or the custom entry's.
ImportCriteriaSetResult ImportCriteriaSetFromXml (const Tavi::IO::Location& file, const ICriteriaSetEditorEnvironment& environment,
                                                  Tavi::Guid subElemEditMode, const Tavi::GenericAny& userData);
// The same for the text of a criteria set file.
ImportCriteriaSetResult ImportCriteriaSetFromXmlText (std::string_view text, const ICriteriaSetEditorEnvironment& environment,
                                                      Tavi::Guid subElemEditMode, const Tavi::GenericAny& userData);

}  // namespace CriteriaSetEditor
