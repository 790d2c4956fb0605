// What `mirel show` prints under a set's rows: how many elements the whole expression
// admits and how many each composite admits on its own, counted as the list counts them
// live (at once here: a command line has no idle time).
#include "UI/CriteriaList/CompositeCriteriaItem.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"
#include "samplehost/commands/Command.hpp"

namespace SampleHost {

namespace {

std::string CountText (const Tavi::Optional<Tavi::USize>& count)
{
    return count ? CountOf (*count, "element") : std::string ("cannot be counted");
}

}  // namespace

void PrintMatchCounts (CriteriaSetEditor::CriteriaList& list, std::ostream& out)
{
    CriteriaSetEditor::LiveMatchCounter counter (list);
    counter.CountNow ();
    const CriteriaSetEditor::MatchCounts* counts = counter.GetCounts ();
    if (counts == nullptr)
        return;
    out << "  matches: " << (counts->total ? std::to_string (*counts->total) + " of " + CountOf (counts->elementCount, "element")
                                           : std::string ("none, the expression is incomplete"))
        << "\n";
    const Tavi::Array<CriteriaSetEditor::CompositeCriteriaItem*>& composites = list.GetGroup ().EnumerateItems ();
    for (Tavi::USize i = 0; i < counts->composites.size (); ++i)
        out << "    composite " << i + 1 << (i < composites.size () && !composites[i]->KeepWhenStoringCriteria () ? " (left out)" : "")
            << " on its own: " << CountText (counts->composites[i]) << "\n";
}

}  // namespace SampleHost
