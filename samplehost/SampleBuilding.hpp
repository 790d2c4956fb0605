#pragma once
// The sample building: a small office house with a basement and three stories, built in
// code so that it is part of the program; samplehost/data/sample-building.xml is the same
// building in the project file form.
#include "base/Ref.hpp"
#include "project/Project.hpp"

namespace SampleHost {

Tavi::Owner<PRJ::Project> BuildSampleBuilding ();

}  // namespace SampleHost
