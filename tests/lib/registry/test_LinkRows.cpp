// The hotlinked module and X-ref rows as the registry creates them, over the sample building:
// the lists they gather, their pop-up positions, criteria that find the elements of a
// module or X-ref, set-ups, pick-up and clones.
#include "RegisteredRows.hpp"
#include "UI/CriteriaList/HotlinkedModuleCriteriaListItem.hpp"
#include "UI/CriteriaList/XrefCriteriaListItem.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/Evaluation.hpp"
#include "project/Project.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/ProjectBuilder.hpp"
#include "toolkit/UserControl.hpp"

using namespace CriteriaSetEditor;
using namespace RegistryTests;
using Tavi::UniString;

namespace {

// The tests choose entries in a row's pop-up, or set them directly, and check the criteria built
// from them against elements found by following hotlink groups or X-ref source nodes. Three
// numberings run through the code: entry 0 of a list is "any" and stands at pop-up position 1 with
// tracked index 0, while a later entry n stands at position n + 2, behind the separator, with
// tracked index n + 1. Most tests use the shared sample building; the last one builds a small
// project of its own with unnamed and duplicate entries, and then takes the project away.
class LinkRows : public RegisteredRows {};

// The module an element was placed with: the node of its outermost group.
Tavi::ConstRef<PRJ::HotlinkNode> ModuleOf (const EDB::GeneralElem& elem)
{
    Tavi::ConstRef<PRJ::HotlinkGroup> group = Building ().GetElemHotlinkGroup (elem.GetId ());
    // Climbs one parent at a time and stops at the root group or at null. The basin nested inside
    // the bathroom core thus counts as part of the core, not of its own inner module.
    while (group != nullptr && !group->IsRootGroup ())
        group = group->GetParentGroup ();
    // Null means the element was not placed through a module; callers test for it before reading
    // the node.
    return group != nullptr ? group->GetHotlinkNode () : nullptr;
}

Tavi::Array<UniString> PopupTexts (const DG::PopupControl& popup)
{
    Tavi::Array<UniString> texts;
    // Items count from 1. A separator is written as a marker, so a test can compare the whole
    // pop-up, including where the line stands, with one list.
    for (Tavi::Int16 item = 1; item <= popup.GetItemCount (); ++item)
        texts.Push (popup.IsSeparator (item) ? UniString ("---") : popup.GetItemText (item));
    return texts;
}

}  // namespace

TEST_F (LinkRows, ModuleListIsSortedMergedAndLeavesOutNestedModules)
{
    HotlinkedModuleCriteriaListItem& row = Add<HotlinkedModuleCriteriaListItem> (MirelEF::HotlinkedModuleGuid);
    const Tavi::Array<HotlinkedModuleCriteriaListItem::HLMData>& modules = row.GetModuleList ();
    // Any; the floor module on each of its two floors, the upper first; the stand-alone
    // canopy once for its three placements (one in a detail, its name in capitals).
    ASSERT_EQ (modules.GetSize (), 4u);
    // The entry without a node is "any" and comes first.
    EXPECT_EQ (modules[0].hotlinkNode, nullptr);
    EXPECT_EQ (modules[1].fileName, "Bathroom Core");
    // The next two entries share a name, so the floor decides their order, from the top down.
    EXPECT_EQ (modules[1].floorNumber, 2);
    EXPECT_EQ (modules[2].fileName, "Bathroom Core");
    EXPECT_EQ (modules[2].floorNumber, 1);
    EXPECT_EQ (modules[3].fileName, "Entrance Canopy");
    // An assert and not an expectation, since the next line reads through the pointer.
    ASSERT_NE (modules[1].cacheData, nullptr);
    EXPECT_EQ (modules[1].cacheData->ToText (), UniString ("Bathroom Core.pln, revision 7"));
    // The canopy has no cache data, which is why its pop-up text below lacks the part in square
    // brackets.
    EXPECT_EQ (modules[3].cacheData, nullptr);

    const DG::TextPopup& popup = *Controls ().textPopup;
    // Both core entries have the same name, source floor and revision; only the floor they were
    // placed on tells them apart for the user.
    EXPECT_EQ (PopupTexts (popup), (Tavi::Array<UniString> {
                                       Res (2312, 1), "---",
                                       "Bathroom Core (2. Second Floor, from Ground Floor) [Bathroom Core.pln, revision 7]",
                                       "Bathroom Core (1. First Floor, from Ground Floor) [Bathroom Core.pln, revision 7]",
                                       "Entrance Canopy" }));
    EXPECT_EQ (popup.GetValue (), 1);
    EXPECT_EQ (popup.GetStyle (), 0x22);
    EXPECT_EQ (row.GetPreviewText1 (), Res (2312, 1));
}

TEST_F (LinkRows, ChosenModuleFindsItsElementsAndSetsUpAgain)
{
    HotlinkedModuleCriteriaListItem& row = Add<HotlinkedModuleCriteriaListItem> (MirelEF::HotlinkedModuleGuid);
    DG::TextPopup& popup = *Controls ().textPopup;
    driver.ChoosePopupItem (popup, 4);
    // Position 4 less the "any" item and the separator gives entry 2; the tracked index counts one
    // higher.
    EXPECT_EQ (row.GetSelected (), 2u);
    EXPECT_EQ (row.GetTrackedIndex (), 3u);
    EXPECT_EQ (row.GetPreviewText1 (), popup.GetItemText (4));

    const Tavi::Owner<MirelEF::RefCriterion> criterion = CriterionOf<MirelEF::RefCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    const auto* condition = dynamic_cast<const MirelEF::HotlinkedModuleCondition*> (criterion->GetCondition ());
    ASSERT_NE (condition, nullptr);
    EXPECT_EQ (condition->GetRelation (), MirelEF::SpecificReference);
    // The floor has to be part of the condition. By name alone the criterion would also find the
    // core on the second floor.
    EXPECT_EQ (condition->GetFloorNumber (), 1);
    EXPECT_EQ (condition->GetFileName (), UniString ("Bathroom Core"));
    const Tavi::Array<Tavi::Id> firstFloorCore = ElemsWhere ([] (const EDB::GeneralElem& e) {
        const Tavi::ConstRef<PRJ::HotlinkNode> module = ModuleOf (e);
        return module != nullptr && module->GetName () == "Bathroom Core" && module->GetFloor () == 1;
    });
    EXPECT_EQ (firstFloorCore.GetSize (), 5u);   // two walls, a door, the WC and the nested basin
    EXPECT_EQ (Matches (*criterion), firstFloorCore);

    // A clone keeps the module it shows and builds the same criterion.
    const Tavi::Owner<SingleCriteriaItem> clone (row.Clone ());
    EXPECT_EQ (clone->GetPreviewText1 (), row.GetPreviewText1 ());
    EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (clone->CreateCriterion ())), firstFloorCore);

    // This row is not in the list and InitializeArray is not called on it, yet Setup finds entry
    // 2. Code that reads a module list directly from such a row calls InitializeArray first.
    HotlinkedModuleCriteriaListItem again (BuildingEnvironment (), "Module");
    again.SetReferredAttributeGuid (MirelEF::HotlinkedModuleGuid);
    again.Setup (*criterion);
    EXPECT_EQ (again.GetSelected (), 2u);
    EXPECT_EQ (again.GetTrackedIndex (), 3u);
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::Equal);

    // "Is not" the stand-alone canopy: every element outside its three placements.
    driver.ChoosePopupItem (popup, 5);
    ChooseOperator (row, MirelEF::NotEqual);
    const Tavi::Owner<MirelEF::ICriterion> notCanopy (row.CreateCriterion ());
    // The canopy is recognised by its kind and not its name, because one placement spells the name
    // in capitals.
    const Tavi::Array<Tavi::Id> canopy = ElemsWhere ([] (const EDB::GeneralElem& e) {
        const Tavi::ConstRef<PRJ::HotlinkNode> module = ModuleOf (e);
        return module != nullptr && module->GetHotlinkKind () == PRJ::HotlinkNode::StandaloneModule;
    });
    EXPECT_EQ (canopy.GetSize (), 3u);
    // "Is not" also holds for elements that belong to no module, so the expected count is the
    // whole building less three.
    EXPECT_EQ (Matches (*notCanopy).GetSize (), Building ().GetElemCount () - canopy.GetSize ());
    // The row last held entry 2 with Equal, so both the entry and the operator have to change
    // here.
    again.Setup (dynamic_cast<const MirelEF::IAttributedCriterion&> (*notCanopy));
    EXPECT_EQ (again.GetSelected (), 3u);
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::NotEqual);
}

TEST_F (LinkRows, PopupPositionsCountTheSeparator)
{
    HotlinkedModuleCriteriaListItem& row = Add<HotlinkedModuleCriteriaListItem> (MirelEF::HotlinkedModuleGuid);
    DG::TextPopup& popup = *Controls ().textPopup;
    // SetSelected takes the list entry, not the position. Selecting the row then brings the pop-up
    // into line: entry 1 is at position 3.
    row.SetSelected (1);
    Select (row);
    EXPECT_EQ (popup.GetValue (), 3);
    // Moving over an item without choosing it changes the tracked index only. The preview follows
    // that index, so the row shows entry 2 while entry 1 is still selected.
    driver.TrackPopupItems (popup, { 4 });
    EXPECT_EQ (row.GetTrackedIndex (), 3u);
    EXPECT_EQ (row.GetSelected (), 1u);
    EXPECT_EQ (row.GetPreviewText1 (), popup.GetItemText (4));   // list entry 2
    driver.ChoosePopupItem (popup, 1);
    EXPECT_EQ (row.GetSelected (), 0u);
    EXPECT_EQ (row.GetTrackedIndex (), 0u);

    // Entry 0 maps to 0, 1 to 2, 2 to 3 and 7 to 8. The function does not look at the length of a
    // list, so 7 works although the sample project has fewer X-refs.
    for (Tavi::UInt32 index : { 0u, 1u, 2u, 7u })
        EXPECT_EQ (XrefCriteriaListItem::CalculateTrackedIndexFromIndex (index), index == 0 ? 0u : index + 1);
}

TEST_F (LinkRows, ModulePickUpTakesTheElementsModuleOrAnyWithIsNot)
{
    HotlinkedModuleCriteriaListItem row (BuildingEnvironment (), "Module");
    row.SetReferredAttributeGuid (MirelEF::HotlinkedModuleGuid);
    const MirelEF::EvaluationSettings plain;
    const PRJ::ProjectEvaluationSettings settings (Building (), MirelEF::CriteriaEnvironmentType1, &BuildingEnvironment ().GetToolRegistry ());

    // The name in capitals leads to the placement in the detail, the one that was merged into the
    // entry with the normal spelling.
    const Tavi::ConstRef<EDB::GeneralElem> canopySlab = FirstElemWhere ([] (const EDB::GeneralElem& e) {
        const Tavi::ConstRef<PRJ::HotlinkNode> module = ModuleOf (e);
        return module != nullptr && module->GetName () == "ENTRANCE CANOPY";
    });
    EXPECT_TRUE (row.Setup (EDB::ElemPartRef (canopySlab), settings));
    EXPECT_EQ (row.GetSelected (), 3u);   // the detail's placement is the canopy entry
    EXPECT_EQ (row.GetSelectedOperator (), MirelEF::Equal);

    const Tavi::ConstRef<EDB::GeneralElem> outside =
        FirstElemWhere ([] (const EDB::GeneralElem& e) { return ModuleOf (e) == nullptr; });
    EXPECT_TRUE (row.Setup (EDB::ElemPartRef (outside), settings));
    EXPECT_EQ (row.GetSelected (), 0u);
    // An element without a module gives "is not any module", which finds the elements that were
    // placed directly, as the next check confirms.
    EXPECT_EQ (row.GetSelectedOperator (), MirelEF::NotEqual);
    EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (row.CreateCriterion ())),
               ElemsWhere ([] (const EDB::GeneralElem& e) { return ModuleOf (e) == nullptr; }));

    // Without a registered reference attribute nothing is taken.
    HotlinkedModuleCriteriaListItem unregistered (BuildingEnvironment (), "Module");
    // The row is given a pen attribute, which is no reference to a module.
    unregistered.SetReferredAttributeGuid (MirelEF::LinePenGuid);
    // Entry 2 is set first so that an unwanted reset to "any" would show.
    unregistered.SetSelected (2);
    EXPECT_FALSE (unregistered.Setup (EDB::ElemPartRef (canopySlab), plain));
    EXPECT_EQ (unregistered.GetSelected (), 2u);
}

TEST_F (LinkRows, XrefListsEachReferenceOnceAndFindsItsElements)
{
    XrefCriteriaListItem& row = Add<XrefCriteriaListItem> (MirelEF::XrefGuid);
    // The site survey is reachable from two source nodes: listed once.
    const Tavi::Array<XrefCriteriaListItem::XrefData>& xrefs = row.GetXrefList ();
    // "Any" is counted as well, so three entries mean two X-refs.
    ASSERT_EQ (xrefs.GetSize (), 3u);
    // These entries are not in alphabetical order, unlike the modules: Site Survey comes before
    // Neighbour Buildings.
    EXPECT_EQ (xrefs[1].name, UniString ("Site Survey"));
    EXPECT_EQ (xrefs[2].name, UniString ("Neighbour Buildings"));
    DG::TextPopup& popup = *Controls ().textPopup;
    EXPECT_EQ (PopupTexts (popup), (Tavi::Array<UniString> { Res (2312, 3), "---", "Site Survey", "Neighbour Buildings" }));

    driver.ChoosePopupItem (popup, 3);
    EXPECT_EQ (row.GetSelected (), 1u);
    EXPECT_EQ (row.GetPreviewText1 (), UniString ("Site Survey"));
    const Tavi::Owner<MirelEF::RefCriterion> criterion = CriterionOf<MirelEF::RefCriterion> (row);
    ASSERT_NE (criterion, nullptr);
    const auto* condition = dynamic_cast<const MirelEF::XRefCondition*> (criterion->GetCondition ());
    ASSERT_NE (condition, nullptr);
    EXPECT_EQ (condition->GetRelation (), MirelEF::SpecificReference);
    // An X-ref is matched by the GUID of its reference, not by its displayed name.
    EXPECT_EQ (condition->GetGuid (), xrefs[1].guid);
    const PRJ::SourceReferenceRoot& root = Building ().GetProjectData ().GetSourceReferenceRoot ();
    const Tavi::Array<Tavi::Id> fromSurvey = ElemsWhere ([&] (const EDB::GeneralElem& e) {
        const Tavi::Ref<PRJ::SourceNode> node = root.FindNode (Building ().GetElemXRefSource (e.GetId ()));
        // FindNode gives null for an element that came from no X-ref. Comparing the name of the
        // reference, and not the node itself, covers both source nodes of the survey.
        return node != nullptr && node->GetSourceReference ()->GetName () == "Site Survey";
    });
    EXPECT_EQ (fromSurvey.GetSize (), 6u);
    EXPECT_EQ (Matches (*criterion), fromSurvey);

    const Tavi::Owner<SingleCriteriaItem> clone (row.Clone ());
    EXPECT_EQ (Matches (*Tavi::Owner<MirelEF::ICriterion> (clone->CreateCriterion ())), fromSurvey);
    XrefCriteriaListItem again (BuildingEnvironment (), "X-ref");
    again.Setup (*criterion);
    EXPECT_EQ (again.GetSelected (), 1u);
    // Entry 1 has tracked index 2, the same shift as in the module row.
    EXPECT_EQ (again.GetTrackedIndex (), 2u);

    // An X-ref the project no longer has: the row falls back to "any".
    again.Setup (MirelEF::RefCriterion (MirelEF::XRefCondition (MirelEF::SpecificReference, Tavi::Guid::Generate (), 1), MirelEF::XrefGuid));
    EXPECT_EQ (again.GetSelected (), 0u);
    // The operator was Equal after the set-up before, so the lost X-ref leaves the row at "is not
    // any".
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::NotEqual);
    // A criterion of another class leaves it alone.
    again.SetSelected (2);
    again.Setup (MirelEF::IntCriterion (MirelEF::IntCondition (1), MirelEF::XrefGuid));
    EXPECT_EQ (again.GetSelected (), 2u);

    const PRJ::ProjectEvaluationSettings settings (Building (), MirelEF::CriteriaEnvironmentType1, &BuildingEnvironment ().GetToolRegistry ());
    again.SetReferredAttributeGuid (MirelEF::XrefGuid);
    const Tavi::ConstRef<EDB::GeneralElem> neighbour = FirstElemWhere ([&] (const EDB::GeneralElem& e) {
        const Tavi::Ref<PRJ::SourceNode> node = root.FindNode (Building ().GetElemXRefSource (e.GetId ()));
        return node != nullptr && node->GetSourceReference ()->GetName () == "Neighbour Buildings";
    });
    EXPECT_TRUE (again.Setup (EDB::ElemPartRef (neighbour), settings));
    EXPECT_EQ (again.GetSelected (), 2u);
    // The operator was NotEqual until here; picking up from an element that has an X-ref sets it
    // back to Equal.
    EXPECT_EQ (again.GetSelectedOperator (), MirelEF::Equal);
}

// Needs no fixture, since it works on a project of its own and calls the rows directly without any
// controls.
TEST (LinkRowsBadInput, UnnamedDuplicateAndMissingEntriesShowWhatTheyCanAndReadBack)
{
    TestSupport::ProjectBuilder b;
    b.Floor (0, "Ground Floor").Floor (1, "First Floor");
    const auto plan = b.FloorPlan ();
    const auto detail = b.ElemSet (PRJ::ElemSetKind::Detail, "D-01");
    const Tavi::Guid source = b.HotlinkSource ("/modules/x.pln");
    // An empty name on floor 0 is the case most easily taken for "no module", so it checks that
    // the row tells the two apart.
    b.HotlinkElem (*plan, b.HotlinkGroup (b.HotlinkNode ("", 0, PRJ::HotlinkNode::FloorModule, source)));
    b.HotlinkElem (*plan, b.HotlinkGroup (b.HotlinkNode ("Core", 1, PRJ::HotlinkNode::FloorModule, source)));
    // Same source and floor as "Core", but in lower case and placed in a detail: the two must
    // become one entry.
    b.HotlinkElem (*detail, b.HotlinkGroup (b.HotlinkNode ("core", 1, PRJ::HotlinkNode::FloorModule, source)));
    // The first argument is the file and the second the name. This X-ref has neither, the next one
    // only a file.
    b.XRef ("", "");
    b.XRef ("/refs/Plot.dwg", "");
    const Tavi::Ref<PRJ::Project> project = b.Build ();
    const SampleHost::SampleEnvironment environment (project);

    HotlinkedModuleCriteriaListItem modules (environment, "Module");
    // The row was not added to a list, so its modules have to be gathered by hand before the list
    // is read.
    modules.InitializeArray ();
    // The unnamed module and "Core" once for both placements (names compared as file names).
    ASSERT_EQ (modules.GetModuleList ().GetSize (), 3u);
    EXPECT_EQ (modules.GetModuleList ()[1].fileName, "");
    EXPECT_EQ (modules.GetModuleList ()[2].fileName, "Core");
    // The unnamed module on floor 0 reads back as itself, not as "any".
    modules.SetSelected (1);
    const Tavi::Owner<MirelEF::ICriterion> unnamed (modules.CreateCriterion ());
    HotlinkedModuleCriteriaListItem again (environment, "Module");
    again.Setup (dynamic_cast<const MirelEF::IAttributedCriterion&> (*unnamed));
    // Entry 1 and not 0: an empty name together with floor 0 must still count as a specific
    // module.
    EXPECT_EQ (again.GetSelected (), 1u);
    // A selection past the list builds "any module".
    modules.SetSelected (9);
    const Tavi::Owner<MirelEF::ICriterion> past (modules.CreateCriterion ());
    const auto* condition = dynamic_cast<const MirelEF::HotlinkedModuleCondition*> (
        dynamic_cast<const MirelEF::RefCriterion&> (*past).GetCondition ());
    ASSERT_NE (condition, nullptr);
    // The list has entries 0 to 2, so 9 points past its end. The criterion falls back to "any",
    // while the preview stays empty.
    EXPECT_EQ (condition->GetRelation (), MirelEF::AnyReference);
    EXPECT_EQ (modules.GetPreviewText1 (), UniString ());

    // X-refs without a name show their file (with its folder, away from the project's), or
    // their reference's GUID without a file.
    XrefCriteriaListItem xrefs (environment, "X-ref");
    xrefs.InitializeArray ();
    ASSERT_EQ (xrefs.GetXrefList ().GetSize (), 3u);
    EXPECT_EQ (xrefs.GetXrefList ()[1].name, xrefs.GetXrefList ()[1].guid.ToString ());
    EXPECT_EQ (xrefs.GetXrefList ()[2].name, UniString ("/refs/Plot.dwg"));

    // Without a project only the "any" entries are there.
    struct NoProject : SampleHost::SampleEnvironment {
        using SampleEnvironment::SampleEnvironment;
        // The environment is built with a real project, so this override alone makes it look as if
        // there were none. It clears the caller's own reference and returns that same reference.
        Tavi::ConstRef<PRJ::Project>& GetProject (Tavi::ConstRef<PRJ::Project>& p) const override { return p = nullptr; }
    } none (project);
    HotlinkedModuleCriteriaListItem noModules (none, "Module");
    noModules.InitializeArray ();
    // The one entry left is "any", so a row can still be shown and used without a project.
    EXPECT_EQ (noModules.GetModuleList ().GetSize (), 1u);
    XrefCriteriaListItem noXrefs (none, "X-ref");
    noXrefs.InitializeArray ();
    EXPECT_EQ (noXrefs.GetXrefList ().GetSize (), 1u);
}
