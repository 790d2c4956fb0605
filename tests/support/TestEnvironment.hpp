#pragma once
// A ready environment for tests: a small project (four stories, a few layers, walls, a
// slab, a zone, a door) inside the sample host's environment.
#include "engine/Forward.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "support/ProjectBuilder.hpp"

namespace TestSupport {

// Floors -1 ("Basement") to 2 ("Second Floor"), display offset 0; layers "General" (1),
// "Walls" (2) and "Hidden" (3, hidden); a user with permission 1023; on the ground floor
// two walls (element ids "W-01", "W-02"), a slab, a zone named "Lobby" and a door.
Tavi::Owner<PRJ::Project> BuildSmallProject ();

class TestEnvironment {
public:
    explicit TestEnvironment (Tavi::Owner<PRJ::Project> project = BuildSmallProject (), SampleHost::SampleEnvironmentSettings settings = {});

    SampleHost::SampleEnvironment&       Get () { return *environment; }
    const SampleHost::SampleEnvironment& Get () const { return *environment; }
    PRJ::Project&                        GetProject () { return *project; }

    operator const CriteriaSetEditor::ICriteriaSetEditorEnvironment& () const { return *environment; }

private:
    Tavi::Ref<PRJ::Project>                     project;
    Tavi::Owner<SampleHost::SampleEnvironment>  environment;
};

// How many elements of the environment's project the criterion finds (first criteria
// environment, the environment's tools).
int CountMatches (TestEnvironment& environment, const MirelEF::ICriterion& criterion);

}  // namespace TestSupport
