#pragma once
// A criterion expression made ready for evaluating many elements under one set of
// settings: every criterion's property definition, element field, attribute and comparison
// is looked up once, and the tree becomes a flat list of small tests, each naming the test
// to run next when it holds and when it fails (so and/or short-circuit as in the tree).
// Criteria of kinds it does not know are run through their own Evaluate.
//
// Answers are those of CriterionExpression::Evaluate. Within a composite, tests on element
// fields and types run before those on texts and other property values, and criteria run
// by themselves last; tests have no effects, so the order changes only the speed.
// Evaluation results (the matching parts) are not collected: use the expression for them.
//
// The expression, the settings and what they refer to (project definitions, attribute
// registry) must stay unchanged while the prepared form is used; prepare again after a
// change. Criteria run by themselves keep caches, so, as with the expression, one thread
// at a time evaluates a prepared form.
#include <vector>

#include "base/Ref.hpp"
#include "engine/Criterion.hpp"
#include "engine/Evaluation.hpp"
#include "engine/ValueTests.hpp"
#include "model/PropertyDefinition.hpp"

namespace MirelEF {

class CriterionExpression;
class CritToolType;

class PreparedExpression {
public:
    PreparedExpression (const CriterionExpression& expression, const IEvaluationSettings& settings);
    // A tree that need not be the root of an expression.
    PreparedExpression (const ICriterion& criterion, const IEvaluationSettings& settings);

    bool Evaluate (const EDB::GeneralElem& elem) const { return Run (elem, nullptr); }
    // The sub-group of the getter reaches the criteria that read it.
    bool Evaluate (const IElemDataGetter& elemData) const;

    // The number of tests the expression became.
    Tavi::USize GetStepCount () const { return steps.size (); }

private:
    enum class Kind : Tavi::UInt8 {
        ElemType,        // the tool covers the element's type
        ElemTypeAny,     // one of several tools covers it (rows of one composite)
        // A number field of the element against a number, by the field's source.
        GeometryNumber,
        PenNumber,
        AttributeRefNumber,
        LayerNumber,
        FloorNumber,
        FieldText,       // a text field of the element against a text
        FieldValue,      // a field of the element through the condition
        PropertyValue,   // the property's value as the definition computes it
        Pen,             // a pen of the element through an integer condition
        IntAttribute,    // an integer attribute valid for every element type
        Criterion,       // the criterion's own evaluation
    };

    struct Step {
        Kind kind = Kind::Criterion;
        bool negate = false;
        Tavi::UInt8 fieldSource = 0;
        Tavi::UInt8 fieldKind = 0;
        CriteriaOperatorEnum op = Equal;
        Tavi::UInt32 toolsStart = 0;   // in tools, for ElemTypeAny
        Tavi::UInt32 toolCount = 0;
        Tavi::Int32 onTrue = 0;
        Tavi::Int32 onFalse = 0;
        double number = 0.0;
        bool numberAsRange = false;   // range holds the number test
        ValueTests::NumberRange range;
        const void* subject = nullptr;      // tool, condition or criterion
        const Tavi::UniString* text = nullptr;
        const void* definition = nullptr;   // property definition or attribute
        const Tavi::Array<Tavi::Guid>* classes = nullptr;
    };

    // Targets past the steps: the whole answer.
    static constexpr Tavi::Int32 Accept = -1;
    static constexpr Tavi::Int32 Reject = -2;

    void Prepare (const ICriterion& root);
    Tavi::Int32 Compile (const ICriterion& criterion, Tavi::Int32 onTrue, Tavi::Int32 onFalse);
    Tavi::Int32 AddStep (Step step, Tavi::Int32 onTrue, Tavi::Int32 onFalse);
    // A leaf as a step without its targets; false when the leaf has a fixed answer (given in
    // fixedAnswer).
    bool MakeStep (const ICriterion& criterion, Step& step, bool& fixedAnswer);
    // A rough cost class of a subtree: 0 numbers and types, 1 texts and computed values,
    // 2 criteria evaluated by themselves.
    int CostClass (const ICriterion& criterion);
    bool Run (const EDB::GeneralElem& elem, const IElemDataGetter* elemData) const;
    bool Test (const Step& step, const EDB::GeneralElem& elem, const IElemDataGetter* elemData) const;
    static bool MeetsNumber (const Step& step, double elemValue)
    {
        return step.numberAsRange ? ValueTests::InNumberRange (step.range, elemValue, step.number)
                                  : ValueTests::MeetsNumber (step.op, elemValue, step.number);
    }

    const IEvaluationSettings& settings;
    PropertyEvaluationEnvironment environment;
    const ICriterion* root = nullptr;
    std::vector<Step> steps;
    std::vector<const CritToolType*> tools;
    Tavi::Int32 entry = Reject;
    std::vector<Property::ConstSharedPtr<Property::PropertyDefinition>> definitions;
};

}  // namespace MirelEF
