// A minimal host: it loads the library's module, gives it an environment over a project,
// puts a criteria list on a panel, lets the user (here a scripted driver) choose walls in
// the list's first row, then reads the list's expression and evaluates it on the project.
#include <cstdio>

#include "MirelElemFilterUIMain.hpp"
#include "MirelElemFilterUIVersion.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/OnTabItems.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/UserControl.hpp"
#include "toolkit/Testing/Driver.hpp"

namespace {

constexpr Tavi::Int64   ModuleInstance = 1;
constexpr DG::ResModule PanelModule = 100;
constexpr short         PanelId = 1;
constexpr short         ListBoxItem = 1;

// The entry of the element type pop-up that offers the tool.
Tavi::Int16 FindToolEntry (const CriteriaSetEditor::CriteriaList& list, const SampleHost::SampleEnvironment& environment,
                           const MirelElem::Tool& tool)
{
    Tavi::Array<MirelElem::Tool> offered;
    environment.GetToolsOfState (offered, list.GetCriteriaEnvironmentState (), list.GetSubElemEditMode ());
    const DG::PopupMenu& menu = *list.GetOnTabItems ().popupMenu;
    for (Tavi::Int16 i = 1; i <= menu.GetItemCount (); ++i)
        if (!menu.IsSeparator (i) && menu.GetItemData (i) == Tavi::Int64 (offered.FindFirst (tool)))
            return i;
    return 0;
}

int Run ()
{
    // The environment: the host's answers to the library, over the sample building.
    const Tavi::Ref<PRJ::Project> project = SampleHost::BuildSampleBuilding ();
    const SampleHost::SampleEnvironment& environment = SampleHost::StartUpCriteriaRegistry (project);

    // A panel with one list box item, which the criteria list takes over.
    DG::PanelResource resource;
    resource.title = "Find and Select";
    resource.width = 600;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 590, 390), "" });
    DG::RegisterPanelResource (PanelModule, PanelId, resource);
    DG::Panel panel (PanelModule, PanelId);
    CriteriaSetEditor::CriteriaList list (panel, ListBoxItem, environment, MirelEF::CriteriaEnvironmentType1);
    list.InitListBox ();

    // The user picks "Wall" in the element type row.
    DG::Testing::Driver driver;
    driver.SelectListBoxLine (list.GetListItem (), 1);
    const MirelElem::Tool wall = environment.GetToolRegistry ().GetTool (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()));
    const Tavi::Int16 entry = FindToolEntry (list, environment, wall);
    if (entry == 0) {
        std::fprintf (stderr, "minimal-host: the list offers no wall tool\n");
        return 1;
    }
    driver.ChoosePopupItem (*list.GetOnTabItems ().popupMenu, entry);

    // The list's expression, evaluated on every element of the project.
    const Tavi::Owner<MirelEF::CriterionExpression> expression = list.CreateCriterionExpression ();
    if (expression == nullptr) {
        std::fprintf (stderr, "minimal-host: the list gives no expression\n");
        return 1;
    }
    const PRJ::ProjectEvaluationSettings settings (*project, MirelEF::CriteriaEnvironmentType1, &environment.GetToolRegistry ());
    Tavi::USize walls = 0;
    Tavi::USize others = 0;
    project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        const bool matches = expression->Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr);
        const bool isWall = elem->GetClassGuid () == MirelElem::Wall::GetClassInfo ().GetClassGuid ();
        if (matches && isWall)
            ++walls;
        else if (matches != isWall)
            ++others;
    });
    std::printf ("MirelElemFilterUI %s: the list's expression matches %zu walls of %zu elements\n", MirelElemFilterUI::VersionString,
                 std::size_t (walls), std::size_t (project->GetElemCount ()));
    if (walls == 0 || others != 0) {
        std::fprintf (stderr, "minimal-host: the expression should match the walls and nothing else\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main ()
{
    MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad);
    const int result = Run ();
    MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload);
    return result;
}
