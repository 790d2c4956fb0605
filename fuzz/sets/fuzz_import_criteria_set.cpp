// Imports any bytes as a criteria set file into a project. A refused file adds nothing to
// either container; an imported set is the user's, has a fresh id and a name no other set of
// the user has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSetsSupport.hpp"
#include "ImportCriteriaSetFromXml.hpp"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    SampleHost::SampleEnvironment& environment = FuzzSets::GetEnvironment ();
    PRJ::ProjectData& projectData = environment.GetProjectRef ()->GetProjectData ();
    FindAndSelect::NamedExpressionContainer& privateSets = *projectData.GetNamedExpressionContainer (false);
    const std::string before = FuzzSets::Describe (privateSets) + FuzzSets::Describe (*projectData.GetNamedExpressionContainer (true));

    const CriteriaSetEditor::ImportCriteriaSetResult result = CriteriaSetEditor::ImportCriteriaSetFromXmlText (
        std::string_view (reinterpret_cast<const char*> (data), size), environment, Tavi::NullGuid, Tavi::GenericAny ());
    if (!result.IsOk ()) {
        if (result.errorCode == 0 || result.errorText.empty () ||
            FuzzSets::Describe (privateSets) + FuzzSets::Describe (*projectData.GetNamedExpressionContainer (true)) != before)
            std::abort ();
        return 0;
    }
    Tavi::Id user;
    environment.GetCurrentUserId (user);
    const FindAndSelect::NamedExpression& set = *result.namedExpression;
    if (set.GetUserId () != user || !privateSets.Contains (set.GetId ()) || privateSets.GetSize () != 2)
        std::abort ();
    int sameName = 0;
    for (const Tavi::Ref<FindAndSelect::NamedExpression>& other : privateSets)
        sameName += other->GetName ().IsEqual (set.GetName (), Tavi::CaseSensitivity::CaseInsensitive) ? 1 : 0;
    if (sameName != 1)
        std::abort ();
    // Back to the one stored set for the next input.
    privateSets.Delete (set.GetId ());
    return 0;
}
