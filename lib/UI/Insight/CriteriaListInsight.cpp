/*
 * Ties a history and an optional match counter to each criteria list that asks the registered
 * factory for an observer. A static map from list address to insight lets Find reach them from the
 * list alone.
 */
#include "UI/Insight/CriteriaListInsight.hpp"

#include <unordered_map>

#include "UI/Insight/CriteriaListHistory.hpp"
#include "UI/Insight/LiveMatchCounter.hpp"

namespace CriteriaSetEditor {

namespace {

std::unordered_map<const CriteriaList*, CriteriaListInsight*>& Insights ()
{
    static std::unordered_map<const CriteriaList*, CriteriaListInsight*> insights;
    return insights;
}

}  // namespace

CriteriaListInsight::CriteriaListInsight (CriteriaList& list, bool liveCounts)
    : list (list),
      history (Tavi::NewOwner<CriteriaListHistory> (list)),
      counter (liveCounts ? Tavi::NewOwner<LiveMatchCounter> (list) : nullptr)
{
    // The members are built by now, so Find does not return an insight without its history.
    Insights ()[&list] = this;
}

// The entry goes before the members do, so a lookup during their destruction finds nothing; the
// counter is then destroyed before the history.
CriteriaListInsight::~CriteriaListInsight ()
{
    Insights ().erase (&list);
}

CriteriaListInsight* CriteriaListInsight::Find (const CriteriaList& list)
{
    const auto found = Insights ().find (&list);
    return found != Insights ().end () ? found->second : nullptr;
}

CriteriaListInsightFactory::CriteriaListInsightFactory (bool liveCounts) : liveCounts (liveCounts)
{
    CriteriaList::RegisterExternalObserverFactory (*this);
}

CriteriaListInsightFactory::~CriteriaListInsightFactory ()
{
    CriteriaList::UnregisterExternalObserverFactory (*this);
}

Tavi::Owner<CriteriaList::IExternalObserver> CriteriaListInsightFactory::CreateObserver (CriteriaList& list)
{
    return Tavi::NewOwner<CriteriaListInsight> (list, liveCounts);
}

}  // namespace CriteriaSetEditor
