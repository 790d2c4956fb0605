/*
 * Turns criterion trees and a project's stored sets into strings that tests can compare, and
 * builds small wall expressions for them to work on. Describe of an expression hands its root to
 * Describe of a criterion, which calls itself for the children of composites and ends at the
 * leaves. DescribeContainers writes the expressions as XML instead, so it also shows details that
 * the short tree form leaves out. The two builders share Walls and put each group of alternatives
 * into its own "or" below an "and" root.
 */
#include "SetsTestSupport.hpp"

#include "engine/ElemTypeCriteria.hpp"
#include "engine/PropertyConditionUtils.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"

namespace SetsTests {

std::string Describe (const MirelEF::ICriterion& criterion)
{
    if (const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (&criterion)) {
        // An operator other than Or is printed as "and". A composite without children still prints
        // its brackets, as in "or()".
        std::string text = composite->GetOperatorType () == MirelEF::CompositeCriterion::Or ? "or(" : "and(";
        for (Tavi::USize i = 0; i < composite->GetSize (); ++i)
            text += (i > 0 ? "," : "") + Describe (*composite->GetCriterion (i));
        return text + ")";
    }
    if (const auto* type = dynamic_cast<const MirelEF::ElemTypeCriterion*> (&criterion)) {
        // An empty tool prints "*" whatever the lookup gave, and a class that is not built in
        // prints "?", so a null info is not read. A wall prints "type(Wall)", and with operator
        // value 2 "type(Wall not)".
        const MirelElem::ClassInfo* info = MirelElem::FindBuiltInClassInfo (type->GetTool ().GetElemType ().GetClassGuid ());
        return std::string ("type(") + (type->GetTool ().IsEmpty () ? "*" : info != nullptr ? info->GetName () : "?") +
               (type->GetOperator () == 2 ? " not" : "") + ")";
    }
    if (dynamic_cast<const MirelEF::DrawingElementCriterion*> (&criterion) != nullptr)
        return "drawing";
    if (dynamic_cast<const MirelEF::ModelElementCriterion*> (&criterion) != nullptr)
        return "model";
    if (const auto* property = dynamic_cast<const MirelEF::PropertyCriterion*> (&criterion)) {
        const MirelEF::PropertyCondition* condition = property->GetCondition ();
        // A property criterion may have no condition; it gets its own text, since the guid,
        // operator and value below are read from the condition.
        if (condition == nullptr)
            return "prop()";
        return "prop(" + condition->GetPropertyGuid ().ToString () + " " + std::to_string (condition->GetOperator ()) + " " +
               condition->GetValue ().ToDisplayText ().ToUtf8 () + ")";
    }
    // Kinds without a form of their own show just their class name, so two of them with different
    // values look the same here.
    return criterion.GetClassInfo ().GetName ();
}

// An expression without a root gives "none", which differs from an empty root such as "and()".
std::string Describe (const MirelEF::CriterionExpression& expression)
{
    return expression.GetCriterion () != nullptr ? Describe (*expression.GetCriterion ()) : "none";
}

std::string DescribeContainers (const PRJ::Project& project)
{
    std::string text;
    // The private container comes first, and both headings are written even when a container is
    // empty, so a set that moves between them changes the text.
    for (const bool shared : { false, true }) {
        text += shared ? "shared:\n" : "private:\n";
        for (const Tavi::Ref<FindAndSelect::NamedExpression>& set : *project.GetProjectData ().GetNamedExpressionContainer (shared)) {
            Tavi::XMLOChannel oc;
            // A set without an expression leaves the channel empty and shows up as its heading
            // line followed by a blank one.
            if (set->GetCriterionExpression () != nullptr)
                set->GetCriterionExpression ()->WriteXML (oc, MirelEF::PlainXMLIOServices ());
            text += set->GetId ().ToString () + " " + set->GetName ().ToUtf8 () + " " + set->GetUserId ().ToString () +
                    (set->IsClientCreated () ? " client" : "") + "\n" + oc.ToString () + "\n";
        }
    }
    return text;
}

namespace {

// Builds a new tree on each call, because the caller moves it into a root that then owns it.
Tavi::Owner<MirelEF::CompositeCriterion> Walls ()
{
    auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    any->AddCriterion (Tavi::NewOwner<MirelEF::ElemTypeCriterion> (
        MirelEF::CritToolType (MirelElem::ElemType (MirelElem::Wall::GetClassInfo ().GetClassGuid ()))));
    return any;
}

}  // namespace

Tavi::Owner<MirelEF::CriterionExpression> WallsExpression ()
{
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (Walls ());
    return Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root));
}

Tavi::Owner<MirelEF::CriterionExpression> WallsOnLayerExpression (Tavi::Int32 layerIndex)
{
    auto root = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::And);
    root->AddCriterion (Walls ());
    const auto definition = Property::PropertyQuery ().GetDefinition (Property::IdAndCategoriesLayerPropertyId);
    auto any = Tavi::NewOwner<MirelEF::CompositeCriterion> (MirelEF::CompositeCriterion::Or);
    const auto condition = MirelEF::PropertyConditionFactory::Create (*definition, MirelEF::Equal,
                                                                      Tavi::AttributeIndexValue (Tavi::AttributeIndex (layerIndex)));
    any->AddCriterion (Tavi::NewOwner<MirelEF::PropertyCriterion> (*condition));
    // The layer group goes in after the walls. The re-indexing test relies on this: it reads the
    // group as child 1 of the root and the condition as child 0 of that group.
    root->AddCriterion (std::move (any));
    return Tavi::NewOwner<MirelEF::CriterionExpression> (std::move (root));
}

}  // namespace SetsTests
