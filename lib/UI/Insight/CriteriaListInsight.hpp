#pragma once
// Undo and redo, and live match counts where the host wants them, for every criteria list
// of the process: the host registers a factory once (CriteriaList's external observer
// hook) and each list made from then on gets its history and counter, which live exactly
// as long as the list.
#include "base/Ref.hpp"
#include "UI/CriteriaList/CriteriaList.hpp"

namespace CriteriaSetEditor {

class CriteriaListHistory;
class LiveMatchCounter;

class CriteriaListInsight : public CriteriaList::IExternalObserver {
public:
    CriteriaListInsight (CriteriaList& list, bool liveCounts);
    ~CriteriaListInsight () override;

    CriteriaListHistory& GetHistory () { return *history; }
    // Null when the factory made the list without live counts.
    LiveMatchCounter* GetCounter () { return counter.get (); }

    // The insight of a list made while a factory was registered; null otherwise.
    static CriteriaListInsight* Find (const CriteriaList& list);

private:
    const CriteriaList& list;
    Tavi::Owner<CriteriaListHistory> history;
    Tavi::Owner<LiveMatchCounter> counter;
};

class CriteriaListInsightFactory : public CriteriaList::IExternalObserverFactory {
public:
    // Registers itself; unregisters when it goes (lists made before keep their insight).
    explicit CriteriaListInsightFactory (bool liveCounts = true);
    ~CriteriaListInsightFactory () override;
    CriteriaListInsightFactory (const CriteriaListInsightFactory&) = delete;
    CriteriaListInsightFactory& operator= (const CriteriaListInsightFactory&) = delete;

    Tavi::Owner<CriteriaList::IExternalObserver> CreateObserver (CriteriaList& list) override;

private:
    bool liveCounts;
};

}  // namespace CriteriaSetEditor
