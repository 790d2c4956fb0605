// Reads any bytes as a criterion expression holding IFC criteria, in its XML form and in its
// binary form, the way stored criteria sets are read. A read that succeeds must give an
// expression that evaluates over elements with IFC data, and whose written forms read back
// to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CommonAttributes.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/Evaluation.hpp"
#include "model/ToolRegistry.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace {

const MirelElem::IToolRegistry& Registry ()
{
    static const Tavi::Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

// The sample building, with the IFC attributes answering from its IFC data; a few of its
// elements of different kinds (with and without IFC data) are evaluated.
struct Building {
    Tavi::Ref<PRJ::Project> project;
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> elems;

    Building () : project (SampleHost::BuildSampleBuilding ())
    {
        FindAndSelect::RegisterIFCClasses ();
        // As a host does: the library's module is loaded before the criteria registry starts.
        MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
        SampleHost::StartUpCriteriaRegistry (project);
        Tavi::USize index = 0;
        project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            if (index++ % 17 == 0)
                elems.Push (elem);
        });
    }
};

const Building& GetBuilding ()
{
    static const Building building;
    return building;
}

void Exercise (const MirelEF::CriterionExpression& expression)
{
    const MirelEF::EvaluationSettings settings (MirelEF::CriteriaEnvironmentType0, &Registry ());
    MirelEF::EvaluationResults results;
    for (const Tavi::ConstRef<EDB::GeneralElem>& elem : GetBuilding ().elems)
        expression.Evaluate (MirelEF::ElemDataGetter (*elem), settings, &results);
    expression.IsUsableIn (MirelEF::CollisionDetectionEnvironment);
    expression.CollectUsedAttrs ();
}

// The XML document of the expression; empty when it cannot be written (criteria without a
// condition are not).
std::string ToXML (const MirelEF::CriterionExpression& expression)
{
    Tavi::XMLOChannel oc;
    if (expression.WriteXML (oc, MirelEF::PlainXMLIOServices ()) != Tavi::NoError)
        return {};
    return oc.ToString ();
}

// Old versions read into the current ones, so from the first written document on, XML and
// binary forms must read back to the same document.
void RoundTrip (const MirelEF::CriterionExpression& expression)
{
    const std::string first = ToXML (expression);
    if (first.empty ())
        return;
    const MirelEF::PlainUpdateServices updates (Registry ());
    MirelEF::CriterionExpression fromXML;
    Tavi::XMLIChannel ic;
    if (ic.OpenText (first) != Tavi::NoError || fromXML.ReadXML (ic, MirelEF::PlainXMLIOServices (), updates) != Tavi::NoError)
        std::abort ();
    const std::string second = ToXML (fromXML);

    Tavi::MemoryOChannel oc;
    if (fromXML.Write (oc) != Tavi::NoError)
        std::abort ();
    Tavi::MemoryIChannel binary (oc.GetData ());
    MirelEF::CriterionExpression fromBinary;
    if (fromBinary.Read (binary) != Tavi::NoError)
        std::abort ();
    if (ToXML (fromBinary) != second)
        std::abort ();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    GetBuilding ();
    const MirelEF::PlainXMLIOServices services;
    const MirelEF::PlainUpdateServices updates (Registry ());
    Tavi::XMLIChannel ic;
    if (ic.OpenText (std::string_view (reinterpret_cast<const char*> (data), size)) == Tavi::NoError) {
        MirelEF::CriterionExpression expression;
        if (expression.ReadXML (ic, services, updates) == Tavi::NoError) {
            Exercise (expression);
            RoundTrip (expression);
        }
    }

    Tavi::MemoryIChannel binary (data, size);
    MirelEF::CriterionExpression expression;
    if (expression.Read (binary) == Tavi::NoError) {
        Exercise (expression);
        RoundTrip (expression);
    }
    return 0;
}
