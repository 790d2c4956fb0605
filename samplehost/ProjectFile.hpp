#pragma once
// The project file: a readable XML form of a whole project (stories, attributes, property
// definitions, classification, library, source references and hotlinks, element sets
// with their elements and their IFC data, stored criteria sets, team-project state).
//
// The loader refuses a malformed or inconsistent file with a message that names the line
// and the element, and then returns no project: a file is loaded whole or not at all.
#include <string>
#include <string_view>

#include "base/Location.hpp"
#include "base/Ref.hpp"
#include "project/Project.hpp"

namespace SampleHost {

struct ProjectFileError {
    std::string   source;        // file name or "<text>"
    Tavi::Int32   line = 0;      // 1-based; 0 when the file could not be read at all
    std::string   element;       // the XML element the problem is in, e.g. "Element"
    std::string   message;

    // "sample.xml:12: <Element>: floor 7 does not exist"
    std::string ToString () const;
};

struct ProjectFileLoadResult {
    Tavi::Owner<PRJ::Project>      project;   // null on failure
    Tavi::Optional<ProjectFileError> error;

    bool IsOk () const { return project != nullptr; }
};

ProjectFileLoadResult LoadProjectFromText (std::string_view text, const std::string& sourceName = "<text>");
// Refuses an illegal location; the project's location is set to the file.
ProjectFileLoadResult LoadProjectFromFile (const Tavi::IO::Location& file);

// The file text of a project. Deterministic: the same project gives the same text. Throws
// Tavi::Exception when a stored criteria set cannot be written (nothing is left out).
std::string WriteProjectToText (const PRJ::Project& project);
// ErrParam for an illegal location, ErrIO when the file cannot be written, the code of a
// criteria set that cannot be written; the file is not touched then. The error text names
// the file and the reason.
Tavi::GSErrCode WriteProjectToFile (const PRJ::Project& project, const Tavi::IO::Location& file,
                                    std::string* errorText = nullptr);

}  // namespace SampleHost
