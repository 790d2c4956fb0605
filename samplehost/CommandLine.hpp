#pragma once
// The `mirel` command line:
//
//     mirel                        the tour: the project's summary and the matches of its
//                                  stored criteria sets
//     mirel info                   the project's summary
//     mirel find FILE.xml          evaluates the criteria set file on the project and lists
//                                  the matching elements (--set NAME: a stored or default set)
//     mirel show FILE.xml          the set as the criteria list shows it: its rows and its
//                                  one-line text (--set NAME as for find)
//     mirel sets                   the stored criteria sets and their matches
//     mirel defaults               the default criteria sets and their matches
//     mirel save FILE.xml          writes the project file
//     mirel export NAME FILE.xml   writes a stored or default set as a criteria set file
//     mirel import FILE.xml        stores the file's set into the --project file, numbering
//                                  its name when taken, and says what it refers to that the
//                                  project lacks
//     mirel why ELEMENT-ID FILE.xml | --set NAME
//                                  why the element does or does not match, row by row
//
// Every command takes --project FILE.xml (or --project=FILE.xml); without it the built-in
// sample building is used. `mirel COMMAND --help` describes a command, `mirel --version`
// prints the version. The commands themselves are in samplehost/commands/.
#include <ostream>
#include <string>
#include <vector>

#include "engine/CriterionExpression.hpp"
#include "base/Location.hpp"
#include "engine/NamedExpression.hpp"
#include "project/Project.hpp"

namespace SampleHost {

// Returns the process exit code: 0 success, 1 a refused input, 2 a usage error.
int RunCommandLine (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The elements of the project that the expression selects, in project order.
Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> FindMatchingElems (const PRJ::Project& project,
                                                                 const MirelEF::CriterionExpression& expression);

// "Wall WE-005 (Ground Floor, layer Walls - Exterior)".
std::string DescribeElem (const PRJ::Project& project, const EDB::GeneralElem& elem);

void PrintProjectSummary (const PRJ::Project& project, std::ostream& out);

// The criteria sets stored in the project, private ones first.
Tavi::Array<Tavi::Ref<FindAndSelect::NamedExpression>> StoredSets (const PRJ::Project& project);

// "  "NAME": N elements" and the first LIMIT of them, one a line.
void PrintMatches (const PRJ::Project& project, const FindAndSelect::NamedExpression& set, std::ostream& out, Tavi::USize limit);

// A path given on the command line as an absolute location.
Tavi::IO::Location ToLocation (const std::string& path);

}  // namespace SampleHost
