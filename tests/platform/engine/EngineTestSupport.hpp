#pragma once
// Small fixtures of the engine tests: elements, leaf criteria with a fixed answer, XML
// round trips.
#include <string>

#include "engine/Criterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "model/GeneralElem.hpp"
#include "model/ToolRegistry.hpp"

namespace EngineTest {

inline EDB::GeneralElem MakeElem (const MirelElem::ClassInfo& cls, Tavi::UInt32 variation = 0)
{
    return EDB::GeneralElem (Tavi::Id::Generate (), MirelElem::ElemType (cls.GetClassGuid (), variation));
}

// A leaf that answers a fixed value and counts how often it was asked.
class FixedCriterion : public MirelEF::ICriterion {
public:
    static const Tavi::ClassInfo classInfo;

    explicit FixedCriterion (bool answer = true, std::string name = {}) : answer (answer), name (std::move (name)) {}

    FixedCriterion* Clone () const override { return new FixedCriterion (*this); }
    const Tavi::ClassInfo& GetClassInfo () const override { return classInfo; }
    bool Evaluate (const MirelEF::IElemDataGetter&, const MirelEF::IEvaluationSettings&, MirelEF::EvaluationResults*) const override
    {
        ++evaluations;
        return answer;
    }
    Tavi::GSErrCode Read (Tavi::MemoryIChannel&) override { return Tavi::NoError; }
    Tavi::GSErrCode Write (Tavi::MemoryOChannel&) const override { return Tavi::NoError; }
    Tavi::GSErrCode ReadXML (Tavi::XMLIChannel&, const MirelEF::IXMLIOServices&) override { return Tavi::NoError; }
    Tavi::GSErrCode WriteXML (Tavi::XMLOChannel&, const MirelEF::IXMLIOServices&) const override { return Tavi::NoError; }

    bool answer;
    std::string name;
    mutable int evaluations = 0;
};

inline Tavi::Owner<FixedCriterion> Leaf (const std::string& name, bool answer = true)
{
    return Tavi::NewOwner<FixedCriterion> (answer, name);
}

// The names of the leaves of a composite with their following operators: "A1 B2 C0".
std::string DescribeSubTree (const MirelEF::CompositeCriterion& composite);
// The structure of a tree of fixed leaves: "or(A, and(B, C))".
std::string DescribeTree (const MirelEF::ICriterion& criterion);

// The tool registry of the built-in classes, made once.
const MirelElem::IToolRegistry& DefaultToolRegistry ();

// XML text of an expression, and an expression read back from such a text.
std::string WriteExpressionXML (const MirelEF::CriterionExpression& expression);
Tavi::GSErrCode ReadExpressionXML (const std::string& text, MirelEF::CriterionExpression& expression);

}  // namespace EngineTest
