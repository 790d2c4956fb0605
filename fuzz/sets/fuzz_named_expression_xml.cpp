// Reads any bytes with the library's criteria set readers: one stored set, a container of
// sets, and the import of a criteria set file into a project. A read that succeeds must
// write and read back to the same document; an import that fails must leave the project's
// sets as they were, and one that succeeds must add exactly one set.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ImportCriteriaSetFromXml.hpp"
#include "MirelElemFilterUIMain.hpp"
#include "NamedExpressionXMLIO.hpp"
#include "base/XMLChannel.hpp"
#include "engine/NamedExpression.hpp"
#include "samplehost/SampleBuilding.hpp"
#include "samplehost/SampleEnvironment.hpp"

namespace {

namespace IO = NamedExpressionXMLIO;

struct Host {
    Tavi::Ref<PRJ::Project>                  project;
    const SampleHost::SampleEnvironment*     environment = nullptr;

    Host ()
    {
        MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad);
        project = SampleHost::BuildSampleBuilding ();
        environment = &SampleHost::StartUpCriteriaRegistry (project);
    }
};

Host& GetHost ()
{
    static Host host;
    return host;
}

[[noreturn]] void Fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort ();
}

// Reading brings old versions up to date, so from the first written document on the
// documents are the same. Object is a set or a container; Read and Write its XML functions.
template <typename Object, typename Read, typename Write>
void ReadAndRoundTrip (std::string_view text, Read read, Write write)
{
    const SampleHost::SampleEnvironment& environment = *GetHost ().environment;
    Tavi::XMLIChannel ic;
    if (ic.OpenText (text) != Tavi::NoError)
        return;
    Object object;
    std::string problem;
    if (read (environment, object, ic, &problem) != 0)
        return;
    Tavi::XMLOChannel first;
    if (write (environment, object, first) != 0)
        return;   // a set without an expression is not written
    std::string documents[2];
    std::string previous = first.ToString ();
    for (std::string& document : documents) {
        Tavi::XMLIChannel again;
        Object readAgain;
        Tavi::XMLOChannel oc;
        if (again.OpenText (previous) != Tavi::NoError || read (environment, readAgain, again, nullptr) != 0 ||
            write (environment, readAgain, oc) != 0)
            Fail ("a written document does not read");
        document = previous = oc.ToString ();
    }
    if (documents[0] != documents[1])
        Fail ("a written document does not read back to the same document");
}

void ReadSet (std::string_view text)
{
    ReadAndRoundTrip<FindAndSelect::NamedExpression> (
        text,
        [] (const SampleHost::SampleEnvironment& environment, FindAndSelect::NamedExpression& set, Tavi::XMLIChannel& ic, std::string* problem) {
            return IO::ReadXML (environment, set, ic, problem);
        },
        [] (const SampleHost::SampleEnvironment& environment, const FindAndSelect::NamedExpression& set, Tavi::XMLOChannel& oc) {
            return IO::WriteXML (environment, set, oc);
        });
}

void ReadContainer (std::string_view text)
{
    ReadAndRoundTrip<FindAndSelect::NamedExpressionContainer> (
        text,
        [] (const SampleHost::SampleEnvironment& environment, FindAndSelect::NamedExpressionContainer& container, Tavi::XMLIChannel& ic,
            std::string* problem) {
            const Tavi::Int32 result = IO::ReadContainerXML (environment, container, ic, problem);
            if (result != 0 && !container.IsEmpty ())
                Fail ("a container that failed to read kept sets");
            return result;
        },
        [] (const SampleHost::SampleEnvironment& environment, const FindAndSelect::NamedExpressionContainer& container, Tavi::XMLOChannel& oc) {
            return IO::WriteContainerXML (environment, container, oc);
        });
}

void Import (std::string_view text)
{
    Host& host = GetHost ();
    const Tavi::Ref<FindAndSelect::NamedExpressionContainer>& sets = host.project->GetProjectData ().GetNamedExpressionContainer (false);
    const Tavi::USize before = sets->GetSize ();
    const CriteriaSetEditor::ImportCriteriaSetResult result =
        CriteriaSetEditor::ImportCriteriaSetFromXmlText (text, *host.environment, Tavi::Guid (), Tavi::GenericAny ());
    if (!result.IsOk ()) {
        if (sets->GetSize () != before)
            Fail ("a failed import changed the project's sets");
        if (result.errorCode == 0)
            Fail ("a failed import gives no error code");
        return;
    }
    if (sets->GetSize () != before + 1 || !sets->Contains (result.namedExpression->GetId ()))
        Fail ("an import did not add exactly its set");
    // Keep the project as it was for the next input.
    sets->Delete (result.namedExpression->GetId ());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    GetHost ();
    const std::string_view text (reinterpret_cast<const char*> (data), size);
    ReadSet (text);
    ReadContainer (text);
    Import (text);
    return 0;
}
