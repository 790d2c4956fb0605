/*
 * Renders criterion trees as compact strings and converts criterion expressions to and from XML
 * text in memory. Writing and reading both go through the plain IO services, while reading also
 * takes update services built on one shared default tool registry.
 */
#include "EngineTestSupport.hpp"

#include "base/XMLChannel.hpp"
#include "engine/IOServices.hpp"
#include "model/ToolRegistry.hpp"

namespace EngineTest {

const Tavi::ClassInfo FixedCriterion::classInfo ("FixedCriterion", "{0F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E}", Tavi::ClassVersion (1, 0));

std::string DescribeSubTree (const MirelEF::CompositeCriterion& composite)
{
    std::string text;
    for (const auto& [criterion, op] : composite.GetSubTreeItems ()) {
        if (!text.empty ())
            text += ' ';
        // Every item must be a FixedCriterion, as the cast is unchecked; name "A" with op 1 gives
        // "A1".
        text += static_cast<const FixedCriterion&> (*criterion).name + std::to_string (op);
    }
    return text;
}

std::string DescribeTree (const MirelEF::ICriterion& criterion)
{
    const auto* composite = dynamic_cast<const MirelEF::CompositeCriterion*> (&criterion);
    // Anything not composite ends the recursion and must be a FixedCriterion. An Or over A and B
    // yields "or(A, B)"; an empty one yields "or()".
    if (composite == nullptr)
        return static_cast<const FixedCriterion&> (criterion).name;
    std::string text = composite->GetOperatorType () == MirelEF::CompositeCriterion::Or ? "or(" : "and(";
    for (Tavi::USize i = 0; i < composite->GetSize (); ++i) {
        if (i > 0)
            text += ", ";
        text += DescribeTree (*composite->GetCriterion (i));
    }
    return text + ")";
}

const MirelElem::IToolRegistry& DefaultToolRegistry ()
{
    // Built on the first call and then reused, so the returned reference outlives the call.
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

std::string WriteExpressionXML (const MirelEF::CriterionExpression& expression)
{
    Tavi::XMLOChannel oc;
    const MirelEF::PlainXMLIOServices services;
    // Failure becomes an empty string; the error code is dropped.
    if (expression.WriteXML (oc, services) != Tavi::NoError)
        return {};
    return oc.ToString ();
}

Tavi::GSErrCode ReadExpressionXML (const std::string& text, MirelEF::CriterionExpression& expression)
{
    Tavi::XMLIChannel ic;
    const Tavi::GSErrCode err = ic.OpenText (text);
    // Text that cannot be opened leaves the expression untouched.
    if (err != Tavi::NoError)
        return err;
    const MirelEF::PlainXMLIOServices services;
    const MirelEF::PlainUpdateServices updates (DefaultToolRegistry ());
    return expression.ReadXML (ic, services, updates);
}

}  // namespace EngineTest
