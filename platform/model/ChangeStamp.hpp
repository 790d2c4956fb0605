#pragma once
// A number that grows with every change of element data in the process: every change of a
// GeneralElem (its setters, its stored values and texts, copies and moves into it, a move out
// of it, and its end) and every element a project gains or loses. Whoever keeps something
// worked out from elements (columns of their fields, say) keeps the stamp with it and works it
// out again once the stamp differs. It says that something changed, not what: one stamp for
// every element of the process keeps the cost of a change to one increment.
// Making an element (fresh, or as a copy) notes nothing: the memory it takes held no element
// since the last one there ended, and that end was noted, so nothing worked out since can
// stand on it. An element that nothing else can reach yet is filled without a note per field
// either (GeneralElem::Filler); its handing over to a project is noted.
// Storage that ends many elements at once and keeps their memory until it has noted their
// ends may note them once for all (EndElemsNotingLater): no element can be made where they
// were before that note.
#include <atomic>
#include <utility>

#include "base/Types.hpp"

namespace EDB {

namespace Detail {
extern std::atomic<Tavi::UInt64> changeStamp;
// Set while this thread runs an EndElemsNotingLater.
inline thread_local bool endsNotedLater = false;
}

inline Tavi::UInt64 GetChangeStamp ()
{
    return Detail::changeStamp.load (std::memory_order_acquire);
}

inline void NoteElemChange ()
{
    Detail::changeStamp.fetch_add (1, std::memory_order_acq_rel);
}

// The end of an element, as its destructor notes it.
inline void NoteElemEnd ()
{
    if (!Detail::endsNotedLater)
        NoteElemChange ();
}

// Runs end, in which elements end on this thread without noting it: for storage that keeps
// their memory until it notes the change itself.
template <typename End>
void EndElemsNotingLater (End&& end)
{
    struct Restore {
        bool before;
        ~Restore () { Detail::endsNotedLater = before; }
    } restore { std::exchange (Detail::endsNotedLater, true) };
    end ();
}

}  // namespace EDB
