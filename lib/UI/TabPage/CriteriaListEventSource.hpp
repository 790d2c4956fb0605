#pragma once
// What the list part tells the tab page and the criteria set part.
#include "base/Events.hpp"
#include "base/Guid.hpp"

namespace CriteriaSetEditor {

class CriteriaListTabPagePartObserver {
public:
    virtual ~CriteriaListTabPagePartObserver ();
    virtual void ListContentChanged () {}
    // Given the mode the list was in before the change.
    virtual void SubElemEditModeChanged (Tavi::Guid /*previousMode*/) {}
};

class CriteriaListEventSource {
public:
    virtual ~CriteriaListEventSource ();
    void AttachObserver (CriteriaListTabPagePartObserver& observer) { observers.Attach (observer); }
    void DetachObserver (CriteriaListTabPagePartObserver& observer) { observers.Detach (observer); }

protected:
    // Last attached first.
    template <typename Fn>
    void NotifyObservers (Fn&& fn)
    {
        observers.NotifyAll (std::forward<Fn> (fn));
    }

private:
    Tavi::EventSource<CriteriaListTabPagePartObserver> observers;
};

}  // namespace CriteriaSetEditor
