#pragma once
// What the criteria set fuzz targets share: a small project in the sample host's
// environment, and a description of a container to compare before and after.
#include <string>

#include "engine/NamedExpression.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace FuzzSets {

// Built once: two stories, a layer, two walls, one stored set; the library's module loaded.
SampleHost::SampleEnvironment& GetEnvironment ();

// Ids and names of the sets, in order, and the container's own id.
std::string Describe (const FindAndSelect::NamedExpressionContainer& container);

}  // namespace FuzzSets
