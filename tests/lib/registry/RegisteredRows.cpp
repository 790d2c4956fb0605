/*
 * Sets up one sample building with the criteria registry started over it, once per process, and
 * drives a criteria list on a panel for the registry tests. Start builds both on its first call,
 * and the free functions reach them through it, so the first caller triggers the start-up. The
 * fixture's constructor needs the panel resource that the suite set-up registers. Picking an
 * operator works on the controls of the selected row, so a row has to be selected first.
 */
#include "RegisteredRows.hpp"

#include "MirelElemFilterUIMain.hpp"
#include "engine/Evaluation.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "toolkit/UserControl.hpp"

namespace RegistryTests {

namespace {

constexpr DG::ResModule PanelModule = 9860;
constexpr Tavi::Int32 PanelId = 1;
constexpr Tavi::Int16 ListBoxItem = 5;

// Googletest runs a global environment's SetUp before the first suite's set-up and its TearDown
// after the last suite, so the module stays loaded around every fixture and Start call made from
// them.
class LoadedModule : public ::testing::Environment {
public:
    void SetUp () override { MirelElemFilterUI::ModuleLoadHook (4716, MirelElemFilterUI::ModuleLoad); }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (4716, MirelElemFilterUI::ModuleUnload); }
};
// The pointer exists only so that the registration runs during static initialisation, before the
// tests start. Googletest takes ownership and deletes the object.
[[maybe_unused]] ::testing::Environment* const loadedModule = ::testing::AddGlobalTestEnvironment (new LoadedModule);

struct Started {
    Tavi::Ref<PRJ::Project>              project;
    const SampleHost::SampleEnvironment* environment;
};

const Started& Start ()
{
    // A function-local static is initialised once, on the first call. If the lambda throws,
    // nothing is kept and the next call tries again.
    static const Started started = [] {
        Tavi::Ref<PRJ::Project> project = SampleHost::BuildSampleBuilding ();
        const SampleHost::SampleEnvironment& environment = SampleHost::StartUpCriteriaRegistry (project);
        return Started { project, &environment };
    }();
    return started;
}

}  // namespace

PRJ::Project& Building ()
{
    return *Start ().project;
}

const SampleHost::SampleEnvironment& BuildingEnvironment ()
{
    return *Start ().environment;
}

Tavi::Array<Tavi::Id> Matches (const MirelEF::ICriterion& criterion)
{
    const PRJ::ProjectEvaluationSettings settings (Building (), MirelEF::CriteriaEnvironmentType1,
                                                   &BuildingEnvironment ().GetToolRegistry ());
    Tavi::Array<Tavi::Id> ids;
    Building ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (criterion.Evaluate (MirelEF::ElemDataGetter (*elem), settings, nullptr))
            ids.Push (elem->GetId ());
    });
    return ids;
}

Tavi::Array<Tavi::Id> ElemsWhere (const std::function<bool (const EDB::GeneralElem&)>& predicate)
{
    Tavi::Array<Tavi::Id> ids;
    Building ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (predicate (*elem))
            ids.Push (elem->GetId ());
    });
    return ids;
}

Tavi::ConstRef<EDB::GeneralElem> FirstElemWhere (const std::function<bool (const EDB::GeneralElem&)>& predicate)
{
    Tavi::ConstRef<EDB::GeneralElem> found;
    Building ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        // The callback returns nothing, so the walk goes on after a hit; the null test keeps the
        // first match and spares the predicate further calls.
        if (found == nullptr && predicate (*elem))
            found = elem;
    });
    if (found == nullptr)
        throw std::runtime_error ("the sample building has no such element");
    return found;
}

Tavi::UniString Res (int list, int index)
{
    return MirelElemFilterUI::GetResourceString (list, index);
}

void RegisteredRows::SetUpTestSuite ()
{
    DG::PanelResource resource;
    resource.title = "Criteria";
    resource.width = 800;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { ListBoxItem, "ListBox", DG::Rect (10, 10, 790, 390), "" });
    DG::RegisterPanelResource (PanelModule, PanelId, resource);
    Start ();
}

RegisteredRows::RegisteredRows () : panel (PanelModule, PanelId)
{
    // The panel is declared before the list and so already exists here; the destructor drops the
    // list while the panel is still alive.
    list = Tavi::NewOwner<CriteriaSetEditor::CriteriaList> (panel, ListBoxItem, BuildingEnvironment (), MirelEF::CriteriaEnvironmentType1);
    list->InitListBox ();
}

RegisteredRows::~RegisteredRows ()
{
    list.reset ();
}

void RegisteredRows::Select (const CriteriaSetEditor::SingleCriteriaItem& row)
{
    const Tavi::Int16 line = list->SearchItem (row);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_GT (line, 0);
    // Away and back, so that the row places its controls again.
    if (Lines ().GetItemCount () > 1)
        driver.SelectListBoxLine (Lines (), line == 1 ? Tavi::Int16 (2) : Tavi::Int16 (1));
    driver.SelectListBoxLine (Lines (), line);
}

void RegisteredRows::ChooseOperator (CriteriaSetEditor::SingleCriteriaItem& row, MirelEF::CriteriaOperatorEnum op)
{
    const Tavi::USize index = row.GetOperators ().FindFirst (op);
    ASSERT_NE (index, Tavi::Array<int>::MaxUSize);
    DG::TextPopup& popup = *Controls ().operatorPopup;
    // Entries count from 1 and include separators, while position counts operators from 0. With
    // operators A and B around a separator, index 1 skips entry 2 and chooses entry 3.
    for (Tavi::Int16 entry = 1, position = 0; entry <= popup.GetItemCount (); ++entry) {
        if (popup.IsSeparator (entry))
            continue;
        if (Tavi::USize (position++) == index) {
            driver.ChoosePopupItem (popup, entry);
            return;
        }
    }
    FAIL () << "operator not in the pop-up";
}

Tavi::Array<Tavi::UniString> RegisteredRows::Drawn (const CriteriaSetEditor::SingleCriteriaItem& row, Tavi::Int16 column)
{
    list->QuickRefreshItem (row);
    return Lines ().GetTabItemDrawing (list->SearchItem (row), column).GetTexts ();
}

}  // namespace RegistryTests
