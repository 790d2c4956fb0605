// The sample environment: what it answers the library for each environment state, and the
// host services behind its other operations.
#include <cstring>

#include <gtest/gtest.h>


#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/CriteriaList/ElementTypePopupListItem.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Evaluation.hpp"
#include "engine/NamedExpression.hpp"
#include "model/ElemClasses.hpp"
#include "project/HotlinkTextContext.hpp"
#include "samplehost/NameDialog.hpp"
#include "support/TestEnvironment.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/Testing/Driver.hpp"

using Tavi::UniString;
using TestSupport::TestEnvironment;
using CriteriaSetEditor::ElementTypePopupListItem;

namespace {

// Shortens the table below, where the class GUID serves both as the mode and as the expected
// owner.
Tavi::Guid ClassOf (const MirelElem::ClassInfo& info)
{
    return info.GetClassGuid ();
}

}  // namespace

TEST (SampleEnvironment, ToolsAndPopupLayoutOfEveryState)
{
    TestEnvironment env;
    const MirelElem::IToolRegistry& registry = env.Get ().GetToolRegistry ();
    // One row for each environment state. A null mode means that the state is asked about without
    // a class. A null owner skips the ownership check, as for state 14, which has a mode but no
    // common owner.
    struct Case {
        Tavi::Int32 state;
        Tavi::Guid  mode;
        Tavi::Guid  ownerOfAll;   // when set, every tool is a part of this class (or the class itself)
    };
    const Tavi::Guid none;
    const Case cases[] = {
        { 0, none, none },  { 1, none, none }, { 2, none, none }, { 6, none, none }, { 7, none, none }, { 10, none, none },
        { 11, none, none }, { 12, none, none }, { 13, none, none },
        { 3, ClassOf (MirelElem::CurtainWall::GetClassInfo ()), ClassOf (MirelElem::CurtainWall::GetClassInfo ()) },
        { 4, ClassOf (MirelElem::Stair::GetClassInfo ()), ClassOf (MirelElem::Stair::GetClassInfo ()) },
        { 5, ClassOf (MirelElem::Railing::GetClassInfo ()), ClassOf (MirelElem::Railing::GetClassInfo ()) },
        { 8, ClassOf (MirelElem::Beam::GetClassInfo ()), ClassOf (MirelElem::Beam::GetClassInfo ()) },
        { 9, ClassOf (MirelElem::Column::GetClassInfo ()), ClassOf (MirelElem::Column::GetClassInfo ()) },
        { 14, ClassOf (MirelElem::Wall::GetClassInfo ()), none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE ("state " + std::to_string (c.state));
        const auto state = MirelEF::CriteriaEnvironmentState (c.state);
        Tavi::Array<MirelElem::Tool> tools;
        // Tools and layout are asked for with the same state and mode, since the checks below
        // compare one list with the other.
        env.Get ().GetToolsOfState (tools, state, c.mode);
        Tavi::Array<ElementTypePopupListItem> layout;
        env.Get ().GetElementTypePopupLayout (layout, state, c.mode);
        // State 14 may come back without tools. The remaining checks still run on whatever it
        // returns.
        if (c.state != 14) {
            EXPECT_FALSE (tools.IsEmpty ());
        }

        // The layout lists every tool of the state once, grouped by the tool information's
        // pop-up group, with one separator between groups and none at the ends.
        const auto groupOf = [&] (const MirelElem::Tool& tool) {
            MirelElem::ToolInfo info;
            return env.Get ().GetToolInfo (tool, info) ? info.popupGroup : 0;
        };
        Tavi::HashSet<MirelElem::Tool> listed;
        // Holds the groups that a separator has already ended. Adding one a second time fails, so
        // in a layout A, separator, B, separator, A, separator, C the third separator is reported.
        Tavi::HashSet<Tavi::Int32> closedGroups;
        for (Tavi::USize i = 0; i < layout.GetSize (); ++i) {
            if (!layout[i].IsSeperator ()) {
                // Add tells whether the tool was new, so a tool listed twice fails here.
                EXPECT_TRUE (listed.Add (layout[i].GetTool ()));
                // Two tools with no separator between them must belong to the same group.
                if (i > 0 && !layout[i - 1].IsSeperator ()) {
                    EXPECT_EQ (groupOf (layout[i].GetTool ()), groupOf (layout[i - 1].GetTool ()));
                }
                continue;
            }
            EXPECT_GT (i, 0u);
            // These two stop the test before the entry after the separator is used: a separator
            // may be neither last nor followed by another one.
            ASSERT_LT (i + 1, layout.GetSize ());
            ASSERT_FALSE (layout[i + 1].IsSeperator ());
            EXPECT_TRUE (closedGroups.Add (groupOf (layout[i - 1].GetTool ())));   // a group is never split
            // A standard separator introduces a group with a standard tool.
            bool groupHasStandard = false;
            // Looks ahead to the next separator or the end of the list. A single standard tool is
            // enough to make the whole group standard.
            for (Tavi::USize j = i + 1; j < layout.GetSize () && !layout[j].IsSeperator (); ++j) {
                MirelElem::ToolInfo info;
                groupHasStandard = groupHasStandard || (env.Get ().GetToolInfo (layout[j].GetTool (), info) && info.standard);
            }
            EXPECT_EQ (layout[i].IsStandardSeperator (), groupHasStandard);
        }
        // Equal sizes together with the loop below show that both lists hold the same tools. The
        // loop alone would miss a tool that only the layout has.
        EXPECT_EQ (listed.GetSize (), tools.GetSize ());
        for (const MirelElem::Tool& tool : tools)
            EXPECT_TRUE (listed.Contains (tool));
        for (const MirelElem::Tool& tool : tools) {
            MirelElem::ToolInfo info;
            EXPECT_TRUE (env.Get ().GetToolInfo (tool, info));
            EXPECT_FALSE (info.name.IsEmpty ());
            // For states tied to one class, each tool must stand for that class itself or for a
            // part whose owner it is. For state 3, that admits the curtain wall and its frames,
            // but not a wall.
            if (!c.ownerOfAll.IsNull ()) {
                const Tavi::Guid classGuid = registry.GetElemType (tool).GetClassGuid ();
                EXPECT_TRUE (classGuid == c.ownerOfAll || registry.GetOwnerClass (classGuid) == c.ownerOfAll) << info.name;
            }
        }
    }
    // Standard types are a subset of what the unrestricted state offers.
    Tavi::HashSet<MirelElem::ElemType> standard;
    env.Get ().GetStandardElemTypes (standard);
    EXPECT_FALSE (standard.IsEmpty ());
    // The set holds base element types, so the wall is looked up by its base type and not by its
    // class GUID.
    EXPECT_TRUE (standard.Contains (MirelElem::Wall::GetClassInfo ().GetBaseElemType ()));
}

TEST (SampleEnvironment, ProjectTeamProjectAndTexts)
{
    TestEnvironment env;
    const SampleHost::SampleEnvironment& e = env.Get ();
    // The getters take a variable to fill and also return the project. Comparing addresses shows
    // that all three give the project itself and not a copy.
    Tavi::ConstRef<PRJ::Project> project;
    EXPECT_EQ (e.GetProject (project).Get (), &env.GetProject ());
    EXPECT_EQ (e.GetModelProject (project).Get (), &env.GetProject ());
    Tavi::Ref<PRJ::Project> modifiable;
    EXPECT_EQ (e.GetProjectForModification (modifiable).Get (), &env.GetProject ());

    Tavi::Id user;
    EXPECT_EQ (e.GetCurrentUserId (user), env.GetProject ().GetProjectData ().GetTeamProjectState ().GetCurrentUserId ());
    EXPECT_FALSE (user.IsNull ());
    EXPECT_TRUE (e.GetPlexaUserAttributes ().HasPermission (1023));
    EXPECT_FALSE (e.IsPlexaMode ());
    // The state is changed in the project after the environment was made, and the environment must
    // answer with the new values, so it can't keep its own copy.
    env.GetProject ().GetProjectData ().GetTeamProjectState ().SetPlexaMode (true);
    env.GetProject ().GetProjectData ().GetTeamProjectState ().SetPublicContainerState (PRJ::PublicContainerState::ReservedByOther);
    EXPECT_TRUE (e.IsPlexaMode ());
    // ReservedByOther has to reach the library as the number 3.
    EXPECT_EQ (e.GetPublicContainerState (false), 3);
    EXPECT_TRUE (e.IsSharedContainerAvailable (false));
    EXPECT_FALSE (e.IsSharedContainerAvailable (true));

    UniString text;
    EXPECT_TRUE (e.HasGeneralLayerText ());
    EXPECT_EQ (e.GetGeneralLayerText (text), UniString ("General layer"));
    EXPECT_EQ (e.GetFontSizeUnitText (text), UniString ("pt"));
    EXPECT_EQ (e.GetHostResourceString (13001, 16), UniString ("Generic Panel"));
    // An index without a string gives an empty text and not an error.
    EXPECT_EQ (e.GetHostResourceString (13001, 99), UniString ());

    EXPECT_TRUE (e.GetStoryName (env.GetProject (), 1, text));
    EXPECT_EQ (text, UniString ("First Floor"));
    // The offset is added to the story index when it is shown: index 5 becomes "Story 6", and the
    // basement at -1 becomes "0. Basement" further down.
    env.GetProject ().GetFloorStructure ().SetDisplayOffset (1);
    // The result says that the story does not exist, but the text is filled all the same, so a
    // caller has something to show.
    EXPECT_FALSE (e.GetStoryName (env.GetProject (), 5, text));   // no such story
    EXPECT_EQ (text, UniString ("Story 6"));

    const Tavi::Owner<PRJ::HotlinkTextContext> context = e.CreateHotlinkTextContext ();
    // The context sees the offset set above: -1 + 1 gives the 0 before the name.
    EXPECT_EQ (context->ComposeFloorName (-1), UniString ("0. Basement"));
    ASSERT_NE (e.GetAttributeAccess (), nullptr);
    EXPECT_EQ (&e.GetAttributeAccess ()->GetAttributeSet (), &env.GetProject ().GetAttributeSet ());
}

TEST (SampleEnvironment, SelectionAndEvaluationSettingsOfProjectElements)
{
    TestEnvironment env;
    SampleHost::SampleEnvironment& e = env.Get ();
    const Tavi::Ref<EDB::GeneralElem> wall = env.GetProject ().GetFloorPlanElemSet ()->GetElems ()[0];
    EDB::ElemPartRef neig;
    // With nothing selected, the reference comes back without an element.
    EXPECT_FALSE (e.GetLastSelectedNeig (neig).HasElem ());
    // The element is added to selection data 0, while the count below is read through
    // GetSelectionDataIndex, so both must mean the same entry.
    e.GetSelectionForModification ().GetSelectionDataForModification (0).Add (EDB::ElemPartRef (wall));
    EXPECT_EQ (e.GetLastSelectedNeig (neig).GetElemId (), wall->GetId ());
    EXPECT_EQ (e.GetSelection ().GetSelectionData (e.GetSelectionDataIndex ()).GetCount (), 1u);

    Tavi::Owner<MirelEF::IEvaluationSettings> settings;
    // The settings are handed back through the first argument, which replaces what the variable
    // held.
    e.CreateEvaluationSettings (settings, wall, MirelEF::VisualOverrideEnvironment);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->GetEnvironmentType (), MirelEF::VisualOverrideEnvironment);
    EXPECT_EQ (settings->GetToolRegistry (), &e.GetToolRegistry ());
    EXPECT_EQ (settings->GetPropertyEvaluationEnvironment ().floors, &env.GetProject ().GetFloorStructure ());
    // An element of no project, or none at all, gets no settings.
    e.CreateEvaluationSettings (settings, Tavi::NewRef<EDB::GeneralElem> (Tavi::Id::Generate (), wall->GetElemType ()),
                                MirelEF::CriteriaEnvironmentType0);
    EXPECT_EQ (settings, nullptr);
    e.CreateEvaluationSettings (settings, nullptr, MirelEF::CriteriaEnvironmentType0);
    EXPECT_EQ (settings, nullptr);

    e.HandOverExpression (Tavi::NewOwner<MirelEF::CriterionExpression> ());
    // A null expression is ignored: only the first of the two calls adds to the list.
    e.HandOverExpression (nullptr);
    EXPECT_EQ (e.GetHandedOverExpressions ().GetSize (), 1u);
}

TEST (SampleEnvironment, LibraryAndReindexChecks)
{
    // The library has to be filled before Build, since the environment takes over the finished
    // project.
    TestSupport::ProjectBuilder b;
    const auto subtype = b.LibrarySubtype ("Door");
    const auto part = b.LibraryPart ("Door 1", subtype);
    SampleHost::SampleEnvironmentSettings settings;
    // The host's own rule, which turns down a single name. It takes a reference, so the
    // environment has to answer for a null set without calling it, as the last check expects.
    settings.reindexCheck = [] (const FindAndSelect::NamedExpression& set) { return set.GetName () != UniString ("Locked"); };
    TestEnvironment env (b.Build (), std::move (settings));
    const SampleHost::SampleEnvironment& e = env.Get ();
    EXPECT_TRUE (e.IsLibraryPartUsable (*env.GetProject ().GetProjectData ().GetDefaultLibrarySet ().FindPart (part)));
    // This part has a valid subtype, but its GUID is not in the project's library, and that is
    // enough to make it unusable.
    EXPECT_FALSE (e.IsLibraryPartUsable (PRJ::LibraryPart (Tavi::Guid::Generate (), "Elsewhere", subtype)));
    EXPECT_TRUE (e.CanReindexCriteriaSet (Tavi::NewRef<FindAndSelect::NamedExpression> ("Walls", nullptr)));
    EXPECT_FALSE (e.CanReindexCriteriaSet (Tavi::NewRef<FindAndSelect::NamedExpression> ("Locked", nullptr)));
    EXPECT_FALSE (e.CanReindexCriteriaSet (nullptr));
}

TEST (SampleEnvironment, NameDialogIsAnsweredThroughTheToolkit)
{
    TestEnvironment env;
    const SampleHost::SampleEnvironment& e = env.Get ();
    const MirelElem::IToolRegistry& registry = e.GetToolRegistry ();
    const Tavi::Array<MirelElem::Tool> wallTools { registry.GetTool (MirelElem::Wall::GetClassInfo ().GetBaseElemType ()),
                                                   registry.GetTool (MirelElem::Room::GetClassInfo ().GetBaseElemType ()) };
    DG::Testing::Driver driver;
    std::vector<std::string> offered;
    // The answer is queued before the dialog is invoked, because the call returns only when the
    // dialog has been closed. The function then runs while the dialog is open and uses it as a
    // user would.
    driver.AnswerNextDialog<SampleHost::NameDialog> ([&] (SampleHost::NameDialog& dialog) {
        // List lines are counted from 1, so the last line equals the item count.
        for (Tavi::Int16 line = 1; line <= dialog.GetNameList ().GetItemCount (); ++line)
            offered.push_back (dialog.GetNameList ().GetTabItemText (line, 1).ToUtf8 ());
        driver.SelectListBoxLine (dialog.GetNameList (), 1);
        driver.PressButton (dialog.GetOKButton ());
    });
    // The starting text differs from every name offered, so the comparison below shows that the
    // buffer was really written.
    char buffer[1024] = "before";
    EXPECT_EQ (e.InvokeNameDialog (buffer, sizeof (buffer), wallTools, true, true), Tavi::NoError);
    EXPECT_EQ (offered, (std::vector<std::string> { "Lobby", "W-01", "W-02" }));   // zones by name, walls by id
    EXPECT_STREQ (buffer, "Lobby");

    // Each answer serves one dialog, so this cancels the next one and leaves the first result
    // alone.
    driver.CancelNextDialog ();
    EXPECT_EQ (e.InvokeNameDialog (buffer, sizeof (buffer), wallTools, false, false), Tavi::Error);
    EXPECT_STREQ (buffer, "Lobby");   // a cancelled dialog leaves the buffer as it was

    // A name longer than the buffer is cut, never inside a character.
    driver.AnswerNextDialog<SampleHost::NameDialog> ([&] (SampleHost::NameDialog& dialog) {
        // The literal is split because e is a hexadecimal digit: written together, it would be
        // read as part of the escape before it. The two bytes form one UTF-8 character.
        driver.TypeText (dialog.GetNameEdit (), "Stra\xC3\x9F" "e");
        driver.PressButton (dialog.GetOKButton ());
    });
    // Six bytes leave room for five and the terminator. "Stra" takes four and the next character
    // needs two, which makes six, so the cut falls before that character and one byte stays
    // unused.
    char small[6];
    EXPECT_EQ (e.InvokeNameDialog (small, sizeof (small), { SampleHost::ElementIdNamesTool }, false, false), Tavi::NoError);
    EXPECT_STREQ (small, "Stra");
    // Fails if a queued answer was never used, which would mean that an expected dialog did not
    // open.
    driver.ExpectNoPendingAnswers ();
}

TEST (SampleEnvironment, CriteriaListsRegisterAndQuickRefreshFromTheEventLoop)
{
    constexpr DG::ResModule module = 9500;
    constexpr Tavi::Int16 listItem = 5;
    DG::PanelResource resource;
    resource.title = "Criteria";
    resource.width = 600;
    resource.height = 400;
    resource.items.push_back (DG::ItemTemplate { listItem, "ListBox", DG::Rect (10, 10, 590, 390), "" });
    // The panels below are built from this resource by module and number, so it has to be
    // registered before the first of them is constructed.
    DG::RegisterPanelResource (module, 1, resource);

    // The list reads its texts from the library's resources, which the program loaded
    // (ModuleSetup.cpp), as a host does.
    TestEnvironment env;
    // Locals are destroyed in reverse order, so the list goes before the panel and the environment
    // it refers to.
    DG::Testing::Driver driver;
    DG::Panel panel (module, 1);
    // Constructing the list is enough to register it with the environment; no separate call is
    // made.
    CriteriaSetEditor::CriteriaList list (panel, listItem, env.Get (), MirelEF::CriteriaEnvironmentType1);
    ASSERT_EQ (env.Get ().GetRegisteredLists ().GetSize (), 1u);
    EXPECT_EQ (env.Get ().GetRegisteredLists ()[0], &list);

    // The loop's count is remembered and compared with a difference, so that events posted earlier
    // don't matter.
    const Tavi::USize posted = DG::EventLoop::Get ().GetPostedCount ();
    list.QuickRefreshFromEventLoop ();
    list.QuickRefreshFromEventLoop ();   // asked twice, refreshed once
    EXPECT_EQ (DG::EventLoop::Get ().GetPostedCount (), posted + 1);
    // A refresh stays pending until the loop runs. The flag is what a second request can be
    // checked against, and it must be cleared afterwards so that later requests are posted again.
    EXPECT_TRUE (list.IsQuickRefreshPending ());
    driver.ProcessEvents ();
    EXPECT_FALSE (list.IsQuickRefreshPending ());

    // A list destroyed before the loop runs its refresh is neither refreshed nor listed.
    {
        DG::Panel otherPanel (module, 1);
        // Declared after its panel, so it is destroyed first when the block ends. By then its
        // refresh has been requested but not run.
        auto shortLived = Tavi::NewOwner<CriteriaSetEditor::CriteriaList> (otherPanel, listItem, env.Get (),
                                                                          MirelEF::CriteriaEnvironmentType1);
        EXPECT_EQ (env.Get ().GetRegisteredLists ().GetSize (), 2u);
        shortLived->QuickRefreshFromEventLoop ();
    }
    // Runs what the destroyed list left in the loop. The refresh must not reach the list any more,
    // and only the first list may still be registered.
    driver.ProcessEvents ();
    ASSERT_EQ (env.Get ().GetRegisteredLists ().GetSize (), 1u);
    EXPECT_EQ (env.Get ().GetRegisteredLists ()[0], &list);
    DG::UnregisterPanelResources (module);
}
