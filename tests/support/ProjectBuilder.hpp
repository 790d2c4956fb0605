#pragma once
// Tests build their projects with the sample host's builder: the same objects the project
// file holds, made in code with deterministic GUIDs. See samplehost/ProjectBuilder.hpp.
#include "samplehost/ProjectBuilder.hpp"

namespace TestSupport {

using SampleHost::ElemBuilder;
using SampleHost::ProjectBuilder;

}  // namespace TestSupport
