// Writing and loading project files of growing size; both must stay linear in the number
// of elements. Also the sample building's stored sets evaluated over its elements.
#include <benchmark/benchmark.h>

#include "engine/NamedExpression.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectBuilder.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleBuilding.hpp"

namespace {

Tavi::Owner<PRJ::Project> BuildProject (Tavi::Int64 elems)
{
    SampleHost::ProjectBuilder b;
    for (Tavi::Int16 floor = 0; floor < 10; ++floor)
        b.Floor (floor, Tavi::UniString::Printf ("Floor %d", floor), 3.0 * floor);
    const auto layer = b.Layer ("Walls");
    const auto group = b.PropertyGroup ("Data");
    const auto rating = b.CustomProperty ("Fire Rating", group, Property::StringValueType);
    auto plan = b.FloorPlan ();
    for (Tavi::Int64 i = 0; i < elems; ++i)
        b.Elem (*plan, MirelElem::Wall::GetClassInfo (), Tavi::Int16 (i % 10))
            .Layer (layer)
            .Text (EDB::TextKind::ElementId, Tavi::UniString::Printf ("W-%ld", long (i)))
            .Geometry (EDB::GeometryKind::Length, 1.0 + double (i % 7))
            .Value (rating, Tavi::StringValue (i % 2 == 0 ? "REI 90" : "none"));
    return b.Build ();
}

void WriteProjectFile (benchmark::State& state)
{
    const auto project = BuildProject (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (SampleHost::WriteProjectToText (*project));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (WriteProjectFile)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);

void LoadProjectFile (benchmark::State& state)
{
    const std::string text = SampleHost::WriteProjectToText (*BuildProject (state.range (0)));
    for (auto _ : state) {
        const auto result = SampleHost::LoadProjectFromText (text);
        if (!result.IsOk ())
            state.SkipWithError (result.error->ToString ().c_str ());
    }
    state.SetComplexityN (state.range (0));
}
BENCHMARK (LoadProjectFile)->RangeMultiplier (10)->Range (100, 10000)->Complexity (benchmark::oN);

void EvaluateSampleSets (benchmark::State& state)
{
    const auto project = SampleHost::BuildSampleBuilding ();
    for (auto _ : state)
        for (const auto& set : *project->GetProjectData ().GetNamedExpressionContainer (false))
            benchmark::DoNotOptimize (SampleHost::FindMatchingElems (*project, *set->GetCriterionExpression ()));
}
BENCHMARK (EvaluateSampleSets);

}  // namespace

BENCHMARK_MAIN ();
