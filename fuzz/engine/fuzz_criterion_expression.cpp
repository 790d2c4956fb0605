// Reads any bytes as a criterion expression, in its XML form and in its binary form, the
// way stored criteria sets are read. A read that succeeds must give an expression that
// evaluates, and that writes and reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/Evaluation.hpp"
#include "model/ElemClasses.hpp"
#include "model/ToolRegistry.hpp"

namespace {

const MirelElem::IToolRegistry& Registry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

void Exercise (const MirelEF::CriterionExpression& expression)
{
    const MirelEF::EvaluationSettings settings (MirelEF::CriteriaEnvironmentType0, &Registry ());
    EDB::GeneralElem wall (Tavi::Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    wall.SetPen (EDB::PenKind::Line, 7);
    wall.SetText (EDB::TextKind::Content, "W-01");
    const EDB::GeneralElem freeShape (Tavi::Id::Generate (), MirelElem::FreeShape::GetClassInfo ().GetBaseElemType ());
    MirelEF::EvaluationResults results;
    expression.Evaluate (MirelEF::ElemDataGetter (wall), settings, &results);
    expression.Evaluate (MirelEF::ElemDataGetter (freeShape), settings, &results);
    expression.IsUsableIn (MirelEF::CollisionDetectionEnvironment);
    expression.CollectUsedAttrs ();
}

// Writes and reads the expression twice: reading brings tools up to date, so from the
// first XML read on, the documents must be identical.
void RoundTripXML (const MirelEF::CriterionExpression& expression)
{
    const MirelEF::PlainXMLIOServices services;
    const MirelEF::PlainUpdateServices updates (Registry ());
    Tavi::XMLOChannel first;
    if (expression.WriteXML (first, services) != Tavi::NoError)
        return;   // criteria without a condition are not written
    std::string previous = first.ToString ();
    std::string documents[2];
    for (std::string& document : documents) {
        Tavi::XMLIChannel ic;
        MirelEF::CriterionExpression again;
        Tavi::XMLOChannel oc;
        if (ic.OpenText (previous) != Tavi::NoError || again.ReadXML (ic, services, updates) != Tavi::NoError ||
            again.WriteXML (oc, services) != Tavi::NoError)
            std::abort ();
        document = previous = oc.ToString ();
    }
    if (documents[0] != documents[1])
        std::abort ();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (MirelEF::InitializeAttributeRegistry (), true);
    (void) initialized;

    const MirelEF::PlainXMLIOServices services;
    const MirelEF::PlainUpdateServices updates (Registry ());
    Tavi::XMLIChannel ic;
    if (ic.OpenText (std::string_view (reinterpret_cast<const char*> (data), size)) == Tavi::NoError) {
        MirelEF::CriterionExpression expression;
        if (expression.ReadXML (ic, services, updates) == Tavi::NoError) {
            Exercise (expression);
            RoundTripXML (expression);
        }
    }

    Tavi::MemoryIChannel binary (data, size);
    MirelEF::CriterionExpression expression;
    if (expression.Read (binary) == Tavi::NoError) {
        Exercise (expression);
        RoundTripXML (expression);
    }
    return 0;
}
