// Reads any bytes as a criteria set file with the library's reader, as `mirel find` and the
// import read one. A set that is read must evaluate over the sample building to the same
// answers through its prepared form and through the criteria tree, and must write and read
// back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MirelElemFilterUIMain.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "base/XMLChannel.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/Evaluation.hpp"
#include "engine/PreparedExpression.hpp"
#include "model/ToolRegistry.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace {

struct Building {
    Tavi::Owner<MirelElem::ToolRegistry>          registry = MirelElem::ToolRegistry::CreateDefault ();
    Tavi::Ref<PRJ::Project>                       project = SampleHost::BuildSampleBuilding ();
    Tavi::Array<Tavi::ConstRef<EDB::GeneralElem>> elems;
    Tavi::Owner<SampleHost::SampleEnvironment>    environment;

    Building ()
    {
        environment = Tavi::NewOwner<SampleHost::SampleEnvironment> (project);
        // As a host does: the library's module is loaded before the criteria registry starts.
        MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
        SampleHost::StartUpCriteriaRegistry (project);
        // Every fifth element keeps each run short and still meets every kind of element.
        Tavi::USize index = 0;
        project->EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
            if (index++ % 5 == 0)
                elems.Push (elem);
        });
    }
};

const Building& GetBuilding ()
{
    static const Building building;
    return building;
}

std::string ToXML (const FindAndSelect::NamedExpression& set)
{
    Tavi::XMLOChannel oc;
    if (NamedExpressionXMLIO::WriteXML (*GetBuilding ().environment, set, oc) != Tavi::NoError)
        return {};
    return oc.ToString ();
}

struct ReadResult {
    Tavi::Ref<FindAndSelect::NamedExpression> set;   // null when refused
    std::string                               error;
};

ReadResult Read (std::string_view text)
{
    Tavi::XMLIChannel ic;
    if (ic.OpenText (text) != Tavi::NoError)
        return { nullptr, ic.GetErrorText () };
    ReadResult result { Tavi::NewRef<FindAndSelect::NamedExpression> (), {} };
    if (NamedExpressionXMLIO::ReadXML (*GetBuilding ().environment, *result.set, ic, &result.error) != Tavi::NoError)
        result.set = nullptr;
    return result;
}

void Evaluate (const MirelEF::CriterionExpression& expression)
{
    const Building&                        building = GetBuilding ();
    const PRJ::ProjectEvaluationSettings   settings (*building.project, MirelEF::CriteriaEnvironmentType1, building.registry.get ());
    const MirelEF::PreparedExpression      prepared (expression, settings);
    for (const Tavi::ConstRef<EDB::GeneralElem>& elem : building.elems) {
        const MirelEF::ElemDataGetter getter (*elem);
        if (prepared.Evaluate (getter) != expression.Evaluate (getter, settings, nullptr)) {
            std::fprintf (stderr, "prepared and tree evaluation disagree\n");
            std::abort ();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    GetBuilding ();
    const ReadResult read = Read (std::string_view (reinterpret_cast<const char*> (data), size));
    if (read.set == nullptr) {
        if (read.error.empty ())
            std::abort ();   // a refusal says why
        return 0;
    }
    Evaluate (*read.set->GetCriterionExpression ());

    // Reading brings old versions up to date, so from the first written document on the
    // documents are the same.
    const std::string first = ToXML (*read.set);
    if (first.empty ())
        return 0;   // criteria without a condition are not written
    const ReadResult again = Read (first);
    if (again.set == nullptr) {
        std::fprintf (stderr, "written criteria set does not read: %s\n", again.error.c_str ());
        std::abort ();
    }
    const std::string second = ToXML (*again.set);
    const ReadResult third = Read (second);
    if (third.set == nullptr || ToXML (*third.set) != second) {
        std::fprintf (stderr, "written criteria set does not read back to the same document\n");
        std::abort ();
    }
    return 0;
}
