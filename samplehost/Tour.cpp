/*
 * Prints a text report that exercises the library from load to unload: module handle, a few
 * resource strings, then the state each environment descriptor yields. The load hook runs before
 * the other library calls and the unload hook after the descriptors are gone. The return value is
 * 0 unless the resource module handle is not positive after loading.
 */
#include "samplehost/Tour.hpp"

#include <iomanip>

#include "CriteriaEnvironmentDescriptor.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "model/ElemClasses.hpp"

namespace SampleHost {

namespace {

// The identity the sample host gives the library's module when it loads it.
constexpr Tavi::Int64 LibraryModuleInstance = 1;

const char* TypeName (Tavi::Int32 type)
{
    switch (type) {
        case 0: return "host page with sub-element modes";
        case 1: return "host page";
        case 2: return "visual override";
        case 3: return "collision detection";
        case 4: return "notification";
        case 5: return "model comparison in 3D";
        case 6: return "generation rules";
        case 7: return "host page";
        case 8: return "floor plan display override";
        default: return "unknown";
    }
}

}  // namespace

int PrintTour (std::ostream& out)
{
    using namespace MirelElemFilterUI;
    int result = 0;

    out << "MirelElemFilterUI sample host\n\n";
    out << "1. Module\n";
    ModuleLoadHook (LibraryModuleInstance, ModuleLoad);
    out << "   Dummy () = " << Dummy () << "\n";
    out << "   resource module handle = " << GetLibResModule () << "\n";
    // A bad handle only sets the result; the report still runs to its end and the module is still
    // unloaded.
    if (GetLibResModule () <= 0)
        result = 1;

    out << "\n2. Resource strings\n";
    const struct {
        int list;
        int index;
    } texts[] = { { 2301, 154 }, { 2311, 4 }, { 2311, 5 }, { 2311, 1 }, { 2319, 1 }, { 2319, 2 }, { 30501, 3 }, { 5210, 24 } };
    // The width applies to one output only, but left alignment persists, so right is restored for
    // the next row's list number. List 5210 with index 24 prints as " 5210/24  " before the quote.
    for (const auto& t : texts)
        out << "   " << std::setw (5) << t.list << "/" << std::left << std::setw (4) << t.index << std::right << "\""
            << GetResourceString (t.list, t.index) << "\"\n";

    out << "\n3. Environment descriptors and their states\n";
    // Type 0 is left to the second loop, which varies its mode guid. Type 9 has no case in
    // TypeName and prints as "unknown".
    for (Tavi::Int32 type = 1; type <= 9; ++type) {
        const CriteriaSetEditor::CriteriaEnvironmentDescriptor descriptor (MirelEF::CriteriaEnvironmentType (type), Tavi::NullGuid);
        out << "   type " << type << " (" << TypeName (type) << ") -> state " << descriptor.GetCriteriaEnvironmentState () << "\n";
    }
    const struct {
        const char* name;
        Tavi::Guid mode;
    } modes[] = {
        { "no sub-element", Tavi::NullGuid },
        { "curtain wall", MirelElem::CurtainWall::GetClassInfo ().GetClassGuid () },
        { "stair", MirelElem::Stair::GetClassInfo ().GetClassGuid () },
        { "railing", MirelElem::Railing::GetClassInfo ().GetClassGuid () },
        { "beam", MirelElem::Beam::GetClassInfo ().GetClassGuid () },
        { "column", MirelElem::Column::GetClassInfo ().GetClassGuid () },
        { "wall", MirelElem::Wall::GetClassInfo ().GetClassGuid () },
    };
    // A null guid stands for no sub-element being edited; the other rows pass the class guid of
    // the element type.
    for (const auto& mode : modes) {
        const CriteriaSetEditor::CriteriaEnvironmentDescriptor descriptor (MirelEF::CriteriaEnvironmentType0, mode.mode);
        out << "   type 0, editing " << mode.name << " -> state " << descriptor.GetCriteriaEnvironmentState () << "\n";
    }

    ModuleLoadHook (LibraryModuleInstance, ModuleUnload);
    out << "\nModule unloaded; resource module handle = " << GetLibResModule () << "\n";
    return result;
}

}  // namespace SampleHost
