/*
 * Builds the small project that tests work on and counts what a criterion finds in a project.
 * BuildSmallProject makes it in code, the TestEnvironment constructor takes a project over and
 * sets the sample host's environment on it, and CountMatches evaluates a criterion against its
 * elements. Tests count on the fixed contents, so one more wall or slab here changes the results
 * they expect.
 */
#include "support/TestEnvironment.hpp"

#include "engine/Criterion.hpp"
#include "engine/Evaluation.hpp"
#include "project/ProjectEvaluationSettings.hpp"

namespace TestSupport {

Tavi::Owner<PRJ::Project> BuildSmallProject ()
{
    ProjectBuilder b;
    b.Name ("Small project");
    b.Floor (-1, "Basement", -3.0).Floor (0, "Ground Floor", 0.0).Floor (1, "First Floor", 3.0).Floor (2, "Second Floor", 6.0);
    b.User (Tavi::Id (b.NextGuid ()), "Test User").Permission (1023);
    b.PenTable ("Standard");
    const auto general = b.Layer ("General");
    const auto walls = b.Layer ("Walls");
    // The returned layer is not kept, since no element is placed on it.
    b.Layer ("Hidden", false, true);
    const auto plan = b.FloorPlan ();
    // The two walls differ only in their element id.
    for (const char* id : { "W-01", "W-02" })
        b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).Layer (walls).Text (EDB::TextKind::ElementId, id).Geometry (EDB::GeometryKind::Length, 4.0);
    b.Elem (*plan, MirelElem::Slab::GetClassInfo (), 0).Layer (general).Text (EDB::TextKind::ElementId, "S-01");
    b.Elem (*plan, MirelElem::Room::GetClassInfo (), 0).Layer (general).Text (EDB::TextKind::Name, "Lobby").Text (EDB::TextKind::ElementId, "Z-01");
    b.Elem (*plan, MirelElem::Door::GetClassInfo (), 0).Layer (walls).Text (EDB::TextKind::ElementId, "D-01");
    return b.Build ();
}

// The environment is built from the member, not the parameter, which is already moved from; this
// needs project to stay declared before environment.
TestEnvironment::TestEnvironment (Tavi::Owner<PRJ::Project> ownedProject, SampleHost::SampleEnvironmentSettings settings)
    : project (std::move (ownedProject)),
      environment (Tavi::NewOwner<SampleHost::SampleEnvironment> (project, std::move (settings)))
{
}

int CountMatches (TestEnvironment& environment, const MirelEF::ICriterion& criterion)
{
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    int matches = 0;
    environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (criterion.Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
            ++matches;
    });
    return matches;
}

}  // namespace TestSupport
