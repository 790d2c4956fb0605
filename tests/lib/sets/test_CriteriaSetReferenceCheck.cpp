// What a set written in another project refers to that this one lacks: pens, library parts,
// hotlinked modules, element types and IFC types, beside the attributes, stories and
// properties the import tests cover.
#include <gtest/gtest.h>

#include <functional>

#include "CriteriaSetReferenceCheck.hpp"
#include "IFCEntityType.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/CurtainWallTypes.hpp"
#include "model/ElemClasses.hpp"
#include "support/TestEnvironment.hpp"

using namespace CriteriaSetEditor;

namespace {

using RowFactory = std::function<Tavi::Owner<MirelEF::ICriterion> ()>;

// Takes the value in its general form, so that one helper serves pen properties with an IntValue
// and panel names with a StringValue. The operator is Equal throughout.
Tavi::Owner<MirelEF::ICriterion> PropertyRow (const Tavi::Guid& property, const Tavi::DynamicValue& value)
{
    const Property::PropertyQuery builtIn;
    auto condition = MirelEF::PropertyConditionFactory::Create (*builtIn.GetDefinition (property), MirelEF::Equal, value);
    EXPECT_NE (condition, nullptr);
    return Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition);
}

// Pens and IFC types are stored by the same criterion class, and the attribute guid alone tells
// how the number is to be understood: 7 under LinePenGuid is a pen, IfcWall under IFCTypeGuid a
// type.
Tavi::Owner<MirelEF::ICriterion> IntRow (const Tavi::Guid& attribute, Tavi::Int32 value)
{
    return Tavi::NewOwner<MirelEF::IntCriterion> (MirelEF::IntCondition (value), attribute);
}

// A specific reference, which counts as present only when both the file name and the floor match a
// placed module. The case for "any module" needs another kind of reference and so builds its
// criterion itself.
Tavi::Owner<MirelEF::ICriterion> ModuleRow (const char* fileName, Tavi::Int32 floor)
{
    return Tavi::NewOwner<MirelEF::RefCriterion> (MirelEF::HotlinkedModuleCondition (MirelEF::SpecificReference, floor, fileName),
                                                  MirelEF::HotlinkedModuleGuid);
}

Tavi::Owner<MirelEF::ICriterion> ElemTypeRow (const Tavi::Guid& classGuid)
{
    return Tavi::NewOwner<MirelEF::ElemTypeCriterion> (MirelEF::CritToolType (MirelElem::ElemType (classGuid)));
}

// One row per composite, as the list stores rows joined by "and".
Tavi::Owner<MirelEF::CriterionExpression> Expression (const Tavi::Array<RowFactory>& rows)
{
    // The position of a row below this root is what the messages count, starting at 1, so the
    // order of `rows` decides the numbers the tests expect.
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    for (const RowFactory& row : rows) {
        auto composite = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
        // The factory is called here, so each expression gets a criterion of its own to hold. A
        // finished criterion has a single owner and could not be handed out from the table of
        // cases again.
        composite->AddCriterion (row ());
        root->AddCriterion (std::move (composite));
    }
    return Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root));
}

// The small project with a hotlinked module and a curtain wall panel in its library.
Tavi::Owner<PRJ::Project> ProjectWithModuleAndPanel ()
{
    Tavi::Owner<PRJ::Project> project = TestSupport::BuildSmallProject ();
    // The name and the floor 0 are what the module cases are measured against: "CORE.MOD" on floor
    // 0 is found in spite of its case, while "Core.mod" on floor 1 is not.
    EXPECT_TRUE (project->AddHotlinkNode (Tavi::NewRef<PRJ::HotlinkNode> (Tavi::Guid::Generate (), "Core.mod", Tavi::Int16 (0),
                                                                          PRJ::HotlinkNode::FloorModule)));
    // The panel is looked up by its name "Glass Panel"; the generated guid plays no part in the
    // cases. Its subtype marks it as a curtain wall panel.
    EXPECT_TRUE (project->GetProjectData ().GetDefaultLibrarySet ().AddPart (
        PRJ::LibraryPart (Tavi::Guid::Generate (), "Glass Panel", MirelElem::CWPanelSubtypeId)));
    return project;
}

// A class guid that the test projects have no element type for. The message shows the guid itself,
// as there is no name to print.
const Tavi::Guid ForeignClass ("{0C0FFEE0-1234-4321-ABCD-0000000000E1}");

}  // namespace

// Each case puts one row to the check and gives the message expected for it, with cases on both
// sides of a limit where there is one: pen 255 exists and 256 does not. Pen 0 means "none" and is
// not reported. Names and guids appear in the messages, so a change of wording has to be made here
// too.
TEST (CriteriaSetReferenceCheckTest, ReportsPensLibraryPartsModulesElemTypesAndIFCTypesTheProjectLacks)
{
    const struct {
        const char* what;
        RowFactory  row;
        std::string missing;   // empty: the project has it
    } cases[] = {
        { "line pen 7", [] { return IntRow (MirelEF::LinePenGuid, 7); }, "" },
        { "line pen 0 (none)", [] { return IntRow (MirelEF::LinePenGuid, 0); }, "" },
        { "cut fill pen 300", [] { return IntRow (MirelEF::CutFillPenGuid, 300); }, "the pen 300 does not exist in this project's pen set" },
        { "contour pen property 255", [] { return PropertyRow (Property::FloorPlanContourPenPropertyId, Tavi::IntValue (255)); }, "" },
        { "contour pen property 256", [] { return PropertyRow (Property::FloorPlanContourPenPropertyId, Tavi::IntValue (256)); },
          "the pen 256 does not exist in this project's pen set" },
        { "panel in the library", [] { return PropertyRow (Property::ConstructionCWPanelTypePropertyId, Tavi::StringValue ("Glass Panel")); }, "" },
        { "built-in panel", [] { return PropertyRow (Property::ConstructionCWPanelTypePropertyId, Tavi::StringValue (MirelElem::CWGenericPanelTypeId)); }, "" },
        { "panel from elsewhere", [] { return PropertyRow (Property::ConstructionCWPanelTypePropertyId, Tavi::StringValue ("Stone Panel")); },
          "the library part \"Stone Panel\" is not loaded in this project's library" },
        { "placed module, other case", [] { return ModuleRow ("CORE.MOD", 0); }, "" },
        { "module on another floor", [] { return ModuleRow ("Core.mod", 1); }, "the hotlinked module \"Core.mod\" on floor 1 is not placed in this project" },
        { "module from elsewhere", [] { return ModuleRow ("Annex.mod", 0); }, "the hotlinked module \"Annex.mod\" on floor 0 is not placed in this project" },
        { "any module", [] {
              // With AnyReference the file name does not count: "Annex.mod" is not placed in the
              // project, yet nothing is reported.
              return Tavi::Owner<MirelEF::ICriterion> (Tavi::NewOwner<MirelEF::RefCriterion> (
                  MirelEF::HotlinkedModuleCondition (MirelEF::AnyReference, 0, "Annex.mod"), MirelEF::HotlinkedModuleGuid));
          }, "" },
        { "walls", [] { return ElemTypeRow (MirelElem::Wall::GetClassInfo ().GetClassGuid ()); }, "" },
        { "foreign element type", [] { return ElemTypeRow (ForeignClass); },
          "the element type " + ForeignClass.ToString () + " is not available in this project" },
        { "IFC wall", [] { return IntRow (MirelEF::IFCTypeGuid, IfcWall); }, "" },
        { "IFC type object", [] { return IntRow (MirelEF::IFCTypeGuid, IfcTypeObject); },
          "the IFC type " + IFCTypeToString (IfcTypeObject).ToUtf8 () + " is not available in this project's IFC data" },
        { "IFC type unknown to the schema", [] { return IntRow (MirelEF::IFCTypeGuid, 987654); },
          "the IFC type 987654 is not available in this project's IFC data" },
    };
    // One environment serves all cases, since the check only reads from it; the expression is
    // built anew for each.
    const TestSupport::TestEnvironment environment (ProjectWithModuleAndPanel ());
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        // A first row the project has, so that the row number is seen to count.
        const auto expression = Expression ({ [] { return IntRow (MirelEF::LinePenGuid, 1); }, c.row });
        // Pen 300 gives "Row 2: the pen 300 does not exist in this project's pen set" and a line
        // break. A case without a message must give an entirely empty text, which also shows that
        // the first row was accepted.
        EXPECT_EQ (FormatMissingReferences (CheckCriteriaSetReferences (*expression, environment)), c.missing.empty () ? "" : "Row 2: " + c.missing + "\n");
    }
}

// The same three rows are checked twice, each time with less to go by. What cannot be judged is
// left out of the report instead of being called missing.
TEST (CriteriaSetReferenceCheckTest, IFCTypesAndElemTypesNeedTheEnvironmentAndTheFallbackIFCCallbackSaysNothing)
{
    // Row 1 is an IFC type, row 2 an element type and row 3 a pen. The test above shows that the
    // first two are reported when the environment can answer for them.
    const auto expression = Expression ({ [] { return IntRow (MirelEF::IFCTypeGuid, IfcTypeObject); }, [] { return ElemTypeRow (ForeignClass); },
                                          [] { return IntRow (MirelEF::LinePenGuid, 400); } });
    SampleHost::SampleEnvironmentSettings withoutIFC;
    // Without IFC support there is no answer about IFC types, so row 1 drops out. The other two
    // keep the numbers 2 and 3, because rows are counted by position and not by message.
    withoutIFC.ifcSupport = false;
    const TestSupport::TestEnvironment environment (TestSupport::BuildSmallProject (), withoutIFC);
    EXPECT_EQ (FormatMissingReferences (CheckCriteriaSetReferences (*expression, environment)),
               "Row 2: the element type " + ForeignClass.ToString () + " is not available in this project\n"
               "Row 3: the pen 400 does not exist in this project's pen set\n");
    // Without the environment only what the project itself can tell.
    TestSupport::TestEnvironment full;
    // Here the project is passed instead of the environment. The pen set belongs to the project,
    // so row 3 is still reported, while the element type in row 2 now goes unmentioned along with
    // the IFC type.
    EXPECT_EQ (FormatMissingReferences (CheckCriteriaSetReferences (*expression, full.GetProject ())),
               "Row 3: the pen 400 does not exist in this project's pen set\n");
}
