/*
 * Finds the rows of a criteria set whose references a project cannot resolve and words a message
 * for each. Both public checks lead to one walk over the expression, which numbers the rows and
 * hands each leaf to a checker. The checker picks a test by the dynamic type of the criterion and
 * its condition, looks the reference up in the project and collects what is missing, to be moved
 * out once after the last row. Whatever it does not recognise, or lacks the means to check, goes
 * unreported, so an empty result does not prove that every reference resolves.
 */
#include "CriteriaSetReferenceCheck.hpp"

#include "CriteriaSetEditorEnvironment.hpp"
#include "ICriteriaIFCCallbackInterface.hpp"
#include "IFCEntityType.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/RefConditions.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/Attributes.hpp"
#include "model/CurtainWallTypes.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

namespace {

// Links the measure of a property value to the attribute type its index is looked up in. The noun
// goes straight into the message.
struct AttributeKind {
    Property::MeasureType measure;
    ADB::AttributeTypeId  typeId;
    const char*           noun;
};

// Measures may share a type, as the two fill measures do, but each measure should appear once
// because the lookup stops at its first match. An index measure left out of this table, and
// without a case in CheckProperty, is never reported.
const AttributeKind AttributeKinds[] = {
    { Property::MeasureLayer, ADB::LayerTypeId, "layer" },
    { Property::MeasureLayerCombination, ADB::LayerCombinationTypeId, "layer combination" },
    { Property::MeasureFill, ADB::FillTypeId, "fill" },
    { Property::MeasureCutFill, ADB::FillTypeId, "fill" },
    { Property::MeasureLineType, ADB::LineTypeTypeId, "line type" },
    { Property::MeasureSurface, ADB::SurfaceTypeId, "surface" },
    { Property::MeasureComposite, ADB::CompositeTypeId, "composite" },
    { Property::MeasureProfile, ADB::ProfileTypeId, "profile" },
    { Property::MeasureBuildingMaterial, ADB::BuildingMaterialTypeId, "building material" },
    { Property::MeasureRoomCategory, ADB::RoomCategoryTypeId, "zone category" },
    { Property::MeasurePenSetIndex, ADB::PenTableTypeId, "pen set" },
    { Property::MeasureMEPSystem, ADB::MEPSystemTypeId, "MEP system" },
};

// The attributes whose integer value is a pen number.
const Tavi::Guid PenAttributeGuids[] = {
    MirelEF::DimLinePenGuid, MirelEF::LinePenGuid, MirelEF::SectionLinePenGuid, MirelEF::CutOutlinePenGuid,
    MirelEF::CutFillPenGuid, MirelEF::ZonePenStampGuid, MirelEF::ZoneCoverFillPenGuid,
    MirelEF::ZoneCoverFillBackgroundPenGuid, MirelEF::ZoneContourLinePenGuid,
};

bool IsPenAttribute (const Tavi::Guid& guid)
{
    for (const Tavi::Guid& pen : PenAttributeGuids)
        if (pen == guid)
            return true;
    return false;
}

// What besides the project a check can use; either may be missing.
struct CheckContext {
    // A null registry turns the element type check off; a null callback leaves the set of IFC
    // types empty, which turns that check off.
    const MirelElem::IToolRegistry*                     toolRegistry = nullptr;
    const FindAndSelect::ICriteriaIFCCallbackInterface* ifcCallback = nullptr;
};

// Serves one expression and one project. It keeps a reference to the project, which must outlive
// it, and gathers findings in the order Check is called.
class ReferenceChecker {
public:
    ReferenceChecker (const PRJ::Project& project, const CheckContext& context)
        : project (project), query (project.GetPropertyQuery ()), context (context)
    {
        // The fallback IFC callback knows nothing of the project's IFC data, so it cannot
        // tell what is missing either.
        if (context.ifcCallback != nullptr && !context.ifcCallback->IsDummyInterface ())
            for (IFCType type : context.ifcCallback->GetAllIFCTypes ())
                ifcTypes.Add (Tavi::Int32 (type));
    }

    // The first branch that fits decides and returns, so a row yields at most one message. A new
    // kind of reference needs its own branch here, or its rows pass silently.
    void Check (Tavi::USize row, const MirelEF::ICriterion& criterion)
    {
        if (const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (&criterion)) {
            if (property->GetCondition () != nullptr)
                CheckProperty (row, *property->GetCondition ());
            return;
        }
        if (const auto* elemType = dynamic_cast<const MirelEF::ElemTypeCriterion*> (&criterion)) {
            CheckElemType (row, elemType->GetTool ());
            return;
        }
        if (const auto* subElemType = dynamic_cast<const MirelEF::SubElemTypeCriterion*> (&criterion)) {
            CheckElemType (row, subElemType->GetTool ());
            return;
        }
        const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (&criterion);
        if (attributed == nullptr)
            return;
        // The condition may be null: the casts below then give null as well, and the row ends at
        // the number test without a message.
        const MirelEF::ICondition* condition = attributed->GetCondition ();
        if (const auto* xref = dynamic_cast<const MirelEF::XRefCondition*> (condition)) {
            // Only a specific reference names a node to look for; with other relations the GUID is
            // not consulted.
            if (xref->GetRelation () == MirelEF::SpecificReference && project.GetProjectData ().GetSourceReferenceRoot ().FindNode (xref->GetGuid ()) == nullptr)
                Add (row, "the external reference " + xref->GetGuid ().ToString () + " does not exist in this project");
            return;
        }
        if (const auto* module = dynamic_cast<const MirelEF::HotlinkedModuleCondition*> (condition)) {
            CheckHotlinkedModule (row, *module);
            return;
        }
        const auto* number = dynamic_cast<const MirelEF::IntCondition*> (condition);
        if (number == nullptr)
            return;
        const Tavi::Guid& attributeGuid = attributed->GetAttributeGuid ();
        // Pens and IFC types are both stored as plain integers, so only the attribute GUID tells
        // which lookup applies. Other integer attributes are not references and pass.
        if (IsPenAttribute (attributeGuid))
            CheckPen (row, number->GetValue ());
        else if (attributeGuid == MirelEF::IFCTypeGuid && !ifcTypes.IsEmpty () && number->GetValue () != IFCUndefinedType &&
                 !ifcTypes.Contains (number->GetValue ()))
            AddIFCType (row, number->GetValue ());
    }

    // Moves the findings out, so call it once, after the last Check.
    Tavi::Array<MissingReference> TakeResult () { return std::move (result); }

private:
    void AddIFCType (Tavi::USize row, Tavi::Int32 type)
    {
        // Falls back to the bare number when the type has no name, so that the message still
        // identifies it.
        const std::string name = IFCTypeToString (IFCType (type)).ToUtf8 ();
        Add (row, "the IFC type " + (name.empty () ? std::to_string (type) : name) + " is not available in this project's IFC data");
    }

    void CheckPen (Tavi::USize row, Tavi::Int64 pen)
    {
        // 0 and below stand for "none" or "by the element".
        if (pen > 0 && (pen > ADB::MaxPenIndex || project.GetAttributeSet ().GetPen (Tavi::Int32 (pen)) == nullptr))
            Add (row, "the pen " + std::to_string (pen) + " does not exist in this project's pen set");
    }

    void CheckElemType (Tavi::USize row, const MirelEF::CritToolType& tool)
    {
        // An empty tool names no element type, so there is nothing to look up.
        if (context.toolRegistry == nullptr || tool.IsEmpty () || context.toolRegistry->IsElemClassRegistered (tool.GetElemType ().GetClassGuid ()))
            return;
        Add (row, "the element type " + tool.GetElemType ().GetClassGuid ().ToString () + " is not available in this project");
    }

    void CheckHotlinkedModule (Tavi::USize row, const MirelEF::HotlinkedModuleCondition& module)
    {
        if (module.GetRelation () != MirelEF::SpecificReference)
            return;
        // Floor and name must match on the same node, the name regardless of case: "core" on floor
        // 2 is satisfied by "Core" on floor 2, but not by "Core" on floor 3.
        for (const Tavi::Ref<PRJ::HotlinkNode>& node : project.GetHotlinkNodes ())
            if (node->GetFloor () == module.GetFloorNumber () && node->GetName ().IsEqual (module.GetFileName (), Tavi::CaseSensitivity::CaseInsensitive))
                return;
        Add (row, "the hotlinked module \"" + module.GetFileName ().ToUtf8 () + "\" on floor " + std::to_string (module.GetFloorNumber ()) +
                      " is not placed in this project");
    }

    // Curtain wall frame and panel types name a library part unless they are built in.
    void CheckLibraryPart (Tavi::USize row, const Tavi::DynamicValue& value)
    {
        if (value.GetKind () != Tavi::DynamicValue::Kind::String)
            return;
        const Tavi::UniString& name = Tavi::StringValue::Get (value);
        // Built-in type identifiers are not library parts, so looking them up would report them as
        // missing. A new built-in type has to be added here.
        if (name.IsEmpty () || name == MirelElem::CWInvisibleFrameTypeId || name == MirelElem::CWGenericFrameTypeId ||
            name == MirelElem::CWButtGlazedFrameTypeId || name == MirelElem::CWGenericPanelTypeId)
            return;
        if (project.GetProjectData ().GetDefaultLibrarySet ().FindPartByName (name) == nullptr)
            Add (row, "the library part \"" + name.ToUtf8 () + "\" is not loaded in this project's library");
    }

    void Add (Tavi::USize row, std::string text) { result.Push (MissingReference { row, std::move (text) }); }

    void CheckProperty (Tavi::USize row, const MirelEF::PropertyCondition& condition)
    {
        // Comes before the operator test, so an undefined property is reported even when its
        // operator needs no value.
        if (query.GetDefinition (condition.GetPropertyGuid ()) == nullptr) {
            Add (row, "the property " + condition.GetPropertyGuid ().ToString () + " is not defined in this project");
            return;
        }
        // With such operators the stored value plays no part in the evaluation, so a stale index
        // in it does no harm.
        if (!MirelEF::IsCriteriaOperatorNeedsValueForEvaluation (condition.GetOperator ()))
            return;
        const Tavi::DynamicValue& value = condition.GetValue ();
        if (value.IsUndefined ())
            return;
        const Property::MeasureType measure = condition.GetMeasureType ();
        switch (measure) {
            case Property::MeasureHomeStory:
            case Property::MeasureHomeStoryNumber:
            case Property::MeasureAbsoluteTopLinkStory: {
                const Tavi::Int64 story = StoryOf (value);
                // Zero and negative indices are looked up like any other story; only a value of
                // another kind is skipped.
                if (story != NoStory && project.GetFloorStructure ().FindFloor (Tavi::Int16 (story)) == nullptr)
                    Add (row, "the story with index " + std::to_string (story) + " does not exist in this project");
                return;
            }
            case Property::MeasureClassification:
                // A null GUID names no item and is not reported.
                if (value.GetKind () == Tavi::DynamicValue::Kind::Guid && !Tavi::GuidValue::Get (value).IsNull () &&
                    project.GetProjectData ().GetMergedClassificationContainer ().FindItem (Tavi::GuidValue::Get (value)) == nullptr)
                    Add (row, "the classification item " + Tavi::GuidValue::Get (value).ToString () + " does not exist in this project");
                return;
            case Property::MeasurePen:
                if (value.GetKind () == Tavi::DynamicValue::Kind::Integer || value.GetKind () == Tavi::DynamicValue::Kind::AttributeIndex)
                    CheckPen (row, IndexOf (value));
                return;
            case Property::MeasureCWFrameType:
            case Property::MeasureCWPanelType:
            case Property::MeasureCWAccessory:
            case Property::MeasureCWJunction:
                CheckLibraryPart (row, value);
                return;
            default: break;
        }
        // A layer value with index 7 selects the layer entry, and if the project has no such layer
        // the message reads "the layer with index 7 does not exist in this project". Index 0 or
        // below passes, and a measure without an entry leaves the loop with no message.
        for (const AttributeKind& kind : AttributeKinds) {
            if (kind.measure != measure)
                continue;
            const Tavi::Int64 index = IndexOf (value);
            if (index > 0 && project.GetAttributeSet ().GetAttribute (kind.typeId, Tavi::AttributeIndex (Tavi::Int32 (index))) == nullptr)
                Add (row, std::string ("the ") + kind.noun + " with index " + std::to_string (index) + " does not exist in this project");
            return;
        }
    }

    // Lies outside any real story index. Zero could not mark a missing value here, as it can in
    // IndexOf, because it is a story index itself.
    static constexpr Tavi::Int64 NoStory = INT64_MIN;

    static Tavi::Int64 StoryOf (const Tavi::DynamicValue& value)
    {
        if (value.GetKind () == Tavi::DynamicValue::Kind::Integer)
            return Tavi::IntValue::Get (value);
        if (value.GetKind () == Tavi::DynamicValue::Kind::AttributeIndex)
            return Tavi::AttributeIndexValue::Get (value).ToInt32 ();
        return NoStory;
    }

    // 0 for values that are not attribute indices (and for "none").
    static Tavi::Int64 IndexOf (const Tavi::DynamicValue& value)
    {
        if (value.GetKind () == Tavi::DynamicValue::Kind::AttributeIndex)
            return Tavi::AttributeIndexValue::Get (value).ToInt32 ();
        if (value.GetKind () == Tavi::DynamicValue::Kind::Integer)
            return Tavi::IntValue::Get (value);
        return 0;
    }

    const PRJ::Project&           project;
    const Property::PropertyQuery query;
    const CheckContext            context;
    Tavi::HashSet<Tavi::Int32>    ifcTypes;   // empty: the IFC types cannot be checked
    Tavi::Array<MissingReference> result;
};

// Shared by both public forms; the context alone decides whether element types and IFC types are
// checked.
Tavi::Array<MissingReference> CheckReferences (const MirelEF::CriterionExpression& expression, const PRJ::Project& project, const CheckContext& context)
{
    ReferenceChecker checker (project, context);
    const MirelEF::CompositeCriterion* root = expression.GetCriterion ();
    if (root == nullptr)
        return {};
    // Rows are counted as the list shows them: the leaves of each composite child in order.
    Tavi::USize row = 0;
    for (const Tavi::Owner<MirelEF::ICriterion>& child : root->GetCriteria ()) {
        const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (child.get ());
        // A direct child that is not a composite is neither checked nor counted.
        if (composite == nullptr)
            continue;
        // The number advances for every leaf, with or without a finding, and runs on across
        // composites: if the first has two leaves, the second starts at row 3. Counting only
        // checked leaves would make messages point at the wrong rows.
        for (const MirelEF::SubTreeItem& item : composite->GetSubTreeItems ())
            checker.Check (++row, *item.first);
    }
    return checker.TakeResult ();
}

}  // namespace

Tavi::Array<MissingReference> CheckCriteriaSetReferences (const MirelEF::CriterionExpression& expression, const PRJ::Project& project)
{
    // The empty context switches off the element type and IFC type checks; everything else is
    // checked as in the other form.
    return CheckReferences (expression, project, CheckContext {});
}

Tavi::Array<MissingReference> CheckCriteriaSetReferences (const MirelEF::CriterionExpression& expression,
                                                          const ICriteriaSetEditorEnvironment& environment)
{
    Tavi::ConstRef<PRJ::Project> project;
    environment.GetProject (project);
    // With no project the result is empty, just as when nothing is missing, so a caller that must
    // tell the two apart has to test for the project itself.
    if (project == nullptr)
        return {};
    return CheckReferences (expression, *project, CheckContext { &environment.GetToolRegistry (), environment.GetIFCCallbackInterface () });
}

std::string FormatMissingReferences (const Tavi::Array<MissingReference>& references)
{
    // Every line ends with a line break, the last one too, and no references give an empty text.
    std::string text;
    for (const MissingReference& reference : references)
        text += "Row " + std::to_string (reference.row) + ": " + reference.text + "\n";
    return text;
}

}  // namespace CriteriaSetEditor
