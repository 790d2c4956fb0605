/*
 * Translates set kinds to names and back through one table, so the two directions agree.
 */
#include "project/ElemSet.hpp"

namespace PRJ {

namespace {

struct KindName {
    ElemSetKind kind;
    const char* name;
};
// A kind without a row here would be named "unknown", which reads back as no kind.
constexpr KindName KindNames[] = {
    { ElemSetKind::FloorPlan, "floorplan" }, { ElemSetKind::Section, "section" }, { ElemSetKind::Elevation, "elevation" },
    { ElemSetKind::Detail, "detail" },       { ElemSetKind::Worksheet, "worksheet" }, { ElemSetKind::Layout, "layout" },
};

}  // namespace

const char* ElemSetKindName (ElemSetKind kind)
{
    for (const KindName& entry : KindNames)
        if (entry.kind == kind)
            return entry.name;
    return "unknown";
}

Tavi::Optional<ElemSetKind> ElemSetKindFromName (const std::string& name)
{
    // The match is exact: "section" is found, "Section" is not.
    for (const KindName& entry : KindNames)
        if (name == entry.name)
            return entry.kind;
    return std::nullopt;
}

}  // namespace PRJ
