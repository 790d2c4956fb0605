// Reads any bytes as a container of stored criteria sets into a container that already
// holds sets. A refused document leaves the container exactly as it was; a container that
// was read holds the old sets and then the new ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSetsSupport.hpp"
#include "NamedExpressionXMLIO.hpp"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const SampleHost::SampleEnvironment& environment = FuzzSets::GetEnvironment ();
    Tavi::XMLIChannel ic;
    if (ic.OpenText (std::string_view (reinterpret_cast<const char*> (data), size)) != Tavi::NoError)
        return 0;
    FindAndSelect::NamedExpressionContainer container;
    container.Add (Tavi::NewRef<FindAndSelect::NamedExpression> ("Existing", nullptr));
    const std::string before = FuzzSets::Describe (container);
    std::string problem;
    if (NamedExpressionXMLIO::ReadContainerXML (environment, container, ic, &problem) != Tavi::NoError) {
        if (FuzzSets::Describe (container) != before || problem.empty ())
            std::abort ();
        return 0;
    }
    if (container.GetSize () == 0 || (*container.begin ())->GetName () != "Existing")
        std::abort ();
    return 0;
}
