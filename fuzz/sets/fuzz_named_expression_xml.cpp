// Reads any bytes as one stored criteria set. A refused document leaves the set as it was;
// a set that was read writes a document that reads back to the same document.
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
    FindAndSelect::NamedExpression set ("Untouched", nullptr);
    std::string problem;
    if (NamedExpressionXMLIO::ReadXML (environment, set, ic, &problem) != Tavi::NoError) {
        if (set.GetName () != "Untouched" || set.IsCriterionExpression () || problem.empty ())
            std::abort ();
        return 0;
    }
    Tavi::XMLOChannel first;
    if (NamedExpressionXMLIO::WriteXML (environment, set, first) != Tavi::NoError)
        std::abort ();
    Tavi::XMLIChannel again;
    FindAndSelect::NamedExpression read;
    Tavi::XMLOChannel second;
    if (again.OpenText (first.ToString ()) != Tavi::NoError || NamedExpressionXMLIO::ReadXML (environment, read, again) != Tavi::NoError ||
        NamedExpressionXMLIO::WriteXML (environment, read, second) != Tavi::NoError || second.ToString () != first.ToString ())
        std::abort ();
    return 0;
}
