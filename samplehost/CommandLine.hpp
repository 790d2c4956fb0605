#pragma once
// The `mirel` command line:
//
//     mirel                        the tour: the project's summary and the matches of its
//                                  stored criteria sets
//     mirel info                   the project's summary
//     mirel find FILE.xml          evaluates the criteria set file on the project and lists
//                                  the matching elements
//     mirel sets                   the stored criteria sets and their matches
//     mirel save FILE.xml          writes the project file
//     mirel export NAME FILE.xml   writes a stored criteria set as a criteria set file
//
// Every command takes --project FILE.xml; without it the built-in sample building is used.
#include <ostream>
#include <string>
#include <vector>

#include "engine/CriterionExpression.hpp"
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

}  // namespace SampleHost
