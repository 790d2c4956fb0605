#pragma once
// The project the project file benchmarks write and read: walls on ten floors, each with a
// layer, an element id text, a length and one string value.
#include "model/ElemClasses.hpp"
#include "samplehost/ProjectBuilder.hpp"

namespace BenchSupport {

inline Tavi::Owner<PRJ::Project> BuildWallProject (Tavi::Int64 elems)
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

}  // namespace BenchSupport
