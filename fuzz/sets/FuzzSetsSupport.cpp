/*
 * Builds, on first use, the small project environment that the criteria set targets run in, and
 * renders a container as text so that a target can compare its state before and after a read. The
 * environment is one object for the whole process, so whatever a run adds to its containers has to
 * be removed before the next input.
 */
#include "FuzzSetsSupport.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EngineAttributes.hpp"
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectBuilder.hpp"

namespace FuzzSets {

SampleHost::SampleEnvironment& GetEnvironment ()
{
    // The lambda runs on the first call only. The environment is never deleted, so its destructor
    // does not run at exit.
    static SampleHost::SampleEnvironment* const environment = [] {
        MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
        MirelEF::InitializeAttributeRegistry ();
        SampleHost::ProjectBuilder b;
        b.Name ("Fuzz project");
        b.Floor (0, "Ground Floor", 0.0).Floor (1, "First Floor", 3.0);
        b.User (Tavi::Id (b.NextGuid ()), "Fuzzer");
        const auto walls = b.Layer ("Walls");
        const auto plan = b.FloorPlan ();
        for (const char* id : { "W-01", "W-02" })
            b.Elem (*plan, MirelElem::Wall::GetClassInfo (), 0).Layer (walls).Text (EDB::TextKind::ElementId, id);
        Tavi::Ref<PRJ::Project> project (b.Build ());
        auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
        auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        any->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> ());
        root->AddCriterion (std::move (any));
        // The import target relies on this being the only private set: it expects a size of 2
        // after an import.
        project->GetProjectData ().GetNamedExpressionContainer (false)->Add (
            Tavi::NewRef<FindAndSelect::NamedExpression> ("Walls", Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root))));
        return new SampleHost::SampleEnvironment (project);
    }();
    return *environment;
}

std::string Describe (const FindAndSelect::NamedExpressionContainer& container)
{
    std::string text = container.GetId ().ToString ();
    // Sets are listed in container order, so a changed order shows up as well as a changed name.
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : container)
        text += "\n" + set->GetId ().ToString () + " " + set->GetName ().ToUtf8 () + " " + set->GetUserId ().ToString ();
    return text;
}

}  // namespace FuzzSets
