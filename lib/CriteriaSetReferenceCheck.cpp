#include "CriteriaSetReferenceCheck.hpp"

#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "engine/RefConditions.hpp"
#include "model/Attributes.hpp"
#include "project/Project.hpp"

namespace CriteriaSetEditor {

namespace {

struct AttributeKind {
    Property::MeasureType measure;
    ADB::AttributeTypeId  typeId;
    const char*           noun;
};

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

class ReferenceChecker {
public:
    explicit ReferenceChecker (const PRJ::Project& project) : project (project), query (project.GetPropertyQuery ()) {}

    void Check (Tavi::USize row, const MirelEF::ICriterion& criterion)
    {
        if (const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (&criterion)) {
            if (property->GetCondition () != nullptr)
                CheckProperty (row, *property->GetCondition ());
            return;
        }
        const auto* attributed = dynamic_cast<const MirelEF::IAttributedCriterion*> (&criterion);
        if (attributed == nullptr)
            return;
        if (const auto* xref = dynamic_cast<const MirelEF::XRefCondition*> (attributed->GetCondition ())) {
            if (xref->GetRelation () == MirelEF::SpecificReference && project.GetProjectData ().GetSourceReferenceRoot ().FindNode (xref->GetGuid ()) == nullptr)
                Add (row, "the external reference " + xref->GetGuid ().ToString () + " does not exist in this project");
        }
    }

    Tavi::Array<MissingReference> TakeResult () { return std::move (result); }

private:
    void Add (Tavi::USize row, std::string text) { result.Push (MissingReference { row, std::move (text) }); }

    void CheckProperty (Tavi::USize row, const MirelEF::PropertyCondition& condition)
    {
        if (query.GetDefinition (condition.GetPropertyGuid ()) == nullptr) {
            Add (row, "the property " + condition.GetPropertyGuid ().ToString () + " is not defined in this project");
            return;
        }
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
                if (story != NoStory && project.GetFloorStructure ().FindFloor (Tavi::Int16 (story)) == nullptr)
                    Add (row, "the story with index " + std::to_string (story) + " does not exist in this project");
                return;
            }
            case Property::MeasureClassification:
                if (value.GetKind () == Tavi::DynamicValue::Kind::Guid && !Tavi::GuidValue::Get (value).IsNull () &&
                    project.GetProjectData ().GetMergedClassificationContainer ().FindItem (Tavi::GuidValue::Get (value)) == nullptr)
                    Add (row, "the classification item " + Tavi::GuidValue::Get (value).ToString () + " does not exist in this project");
                return;
            default: break;
        }
        for (const AttributeKind& kind : AttributeKinds) {
            if (kind.measure != measure)
                continue;
            const Tavi::Int64 index = IndexOf (value);
            if (index > 0 && project.GetAttributeSet ().GetAttribute (kind.typeId, Tavi::AttributeIndex (Tavi::Int32 (index))) == nullptr)
                Add (row, std::string ("the ") + kind.noun + " with index " + std::to_string (index) + " does not exist in this project");
            return;
        }
    }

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
    Tavi::Array<MissingReference> result;
};

}  // namespace

Tavi::Array<MissingReference> CheckCriteriaSetReferences (const MirelEF::CriterionExpression& expression, const PRJ::Project& project)
{
    ReferenceChecker checker (project);
    const MirelEF::CompositeCriterion* root = expression.GetCriterion ();
    if (root == nullptr)
        return {};
    // Rows are counted as the list shows them: the leaves of each composite child in order.
    Tavi::USize row = 0;
    for (const Tavi::Owner<MirelEF::ICriterion>& child : root->GetCriteria ()) {
        const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (child.get ());
        if (composite == nullptr)
            continue;
        for (const MirelEF::SubTreeItem& item : composite->GetSubTreeItems ())
            checker.Check (++row, *item.first);
    }
    return checker.TakeResult ();
}

std::string FormatMissingReferences (const Tavi::Array<MissingReference>& references)
{
    std::string text;
    for (const MissingReference& reference : references)
        text += "Row " + std::to_string (reference.row) + ": " + reference.text + "\n";
    return text;
}

}  // namespace CriteriaSetEditor
