#pragma once
// Event sources and observers. Observers are notified from the last attached to the first;
// an observer may detach itself or others while being notified.
#include <algorithm>
#include <vector>

#include "Types.hpp"

namespace Tavi {

template <typename Observer>
class EventSource {
public:
    EventSource () = default;
    EventSource (const EventSource&) {}               // observers are not copied
    EventSource& operator= (const EventSource&) { return *this; }

    void Attach (Observer& observer)
    {
        if (std::find (observers.begin (), observers.end (), &observer) == observers.end ())
            observers.push_back (&observer);
    }
    void Detach (Observer& observer)
    {
        const auto it = std::find (observers.begin (), observers.end (), &observer);
        if (it != observers.end ()) {
            *it = nullptr;                            // compacted after the notification
            if (notifyDepth == 0)
                Compact ();
        }
    }
    bool IsAttached (const Observer& observer) const
    {
        return std::find (observers.begin (), observers.end (), &observer) != observers.end ();
    }
    USize GetObserverCount () const
    {
        return USize (std::count_if (observers.begin (), observers.end (), [] (Observer* o) { return o != nullptr; }));
    }

    // Calls fn(observer) for each observer, last attached first. Observers attached during
    // the notification are not called in it.
    template <typename Fn>
    void NotifyAll (Fn&& fn)
    {
        ++notifyDepth;
        const USize count = observers.size ();
        for (USize i = count; i > 0; --i) {
            Observer* o = i - 1 < observers.size () ? observers[i - 1] : nullptr;
            if (o != nullptr)
                fn (*o);
        }
        --notifyDepth;
        if (notifyDepth == 0)
            Compact ();
    }

private:
    void Compact () { observers.erase (std::remove (observers.begin (), observers.end (), nullptr), observers.end ()); }

    std::vector<Observer*> observers;
    int notifyDepth = 0;
};

}  // namespace Tavi
