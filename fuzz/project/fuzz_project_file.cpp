// Fuzz target of the project file loader. Any input must be refused with a message or
// loaded; a loaded project must write out and load back to the same text, and what `mirel`
// does with a project (its summary, the matches of its stored criteria sets) must run on it.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "MirelElemFilterUIMain.hpp"
#include "samplehost/CommandLine.hpp"
#include "samplehost/ProjectFile.hpp"
#include "samplehost/SampleEnvironment.hpp"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);
    SampleHost::ProjectFileLoadResult result = SampleHost::LoadProjectFromText (text, "fuzz");
    if (!result.IsOk ()) {
        if (!result.error || result.error->message.empty ())
            std::abort ();   // a refusal must say why
        return 0;
    }
    const std::string written = SampleHost::WriteProjectToText (*result.project);
    const SampleHost::ProjectFileLoadResult again = SampleHost::LoadProjectFromText (written, "fuzz-rewritten");
    if (!again.IsOk ()) {
        std::fprintf (stderr, "written project does not load: %s\n", again.error->ToString ().c_str ());
        std::abort ();
    }
    if (SampleHost::WriteProjectToText (*again.project) != written) {
        std::fprintf (stderr, "written project does not read back to the same text\n");
        std::abort ();
    }

    const Tavi::Ref<PRJ::Project> project (std::move (result.project));
    // As a host does: the library's module is loaded before the criteria registry starts.
    static const bool moduleLoaded = (MirelElemFilterUI::ModuleLoadHook (1, MirelElemFilterUI::ModuleLoad), true);
    (void) moduleLoaded;
    SampleHost::StartUpCriteriaRegistry (project);
    std::ostringstream out;
    SampleHost::PrintProjectSummary (*project, out);
    for (const auto& set : SampleHost::StoredSets (*project))
        SampleHost::PrintMatches (*project, *set, out, 3);
    return 0;
}
