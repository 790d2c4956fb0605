#pragma once
// Where the criteria set commands take their set from: a criteria set file (read with the
// library's reader), or a set of the project or a default set, by name.
#include <string>

#include "base/Ref.hpp"
#include "engine/NamedExpression.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace SampleHost {

struct CriteriaSetSource {
    std::string file;      // FILE.xml, or empty
    std::string setName;   // --set NAME, or empty
};

struct LoadedCriteriaSet {
    Tavi::Ref<FindAndSelect::NamedExpression> set;   // null on failure
    std::string                               error;
};

LoadedCriteriaSet ReadCriteriaSetFile (const SampleEnvironment& environment, const std::string& file);
// A stored set (private first, then shared) or a default set of that exact name.
LoadedCriteriaSet FindCriteriaSetByName (const SampleEnvironment& environment, const std::string& name);
// Exactly one of file and set name must be given.
LoadedCriteriaSet LoadCriteriaSet (const SampleEnvironment& environment, const CriteriaSetSource& source);

}  // namespace SampleHost
