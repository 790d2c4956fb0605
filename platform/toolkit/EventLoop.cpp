#include "toolkit/EventLoop.hpp"

#include <algorithm>

#include "toolkit/Item.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/UserControl.hpp"

namespace DG {

Tavi::UniString AlertRequest::GetMessage () const
{
    if (!text.has_value ())
        return {};
    Tavi::UniString message = text->message;
    for (Tavi::USize i = 0; i < 3; ++i)
        message.ReplaceAll (Tavi::UniString::Printf ("^%d", Int32 (i + 1)), i < parameters.size () ? parameters[i] : Tavi::UniString ());
    return message;
}

IModalResponder::~IModalResponder () = default;

void IModalResponder::TrackPopup (PopupControl&) {}

void IModalResponder::InformationShown (const InformationRequest&) {}

EventLoop& EventLoop::Get ()
{
    static EventLoop loop;
    return loop;
}

void EventLoop::Post (std::function<void ()> callback)
{
    if (!callback)
        return;
    posted.push_back (std::move (callback));
}

void EventLoop::Dispatch (const std::function<void ()>& event)
{
    ++eventDepth;
    try {
        event ();
    } catch (...) {
        --eventDepth;
        throw;
    }
    --eventDepth;
    // The callbacks posted during the event run after it, also inside a nested loop.
    ProcessPosted ();
    PaintPendingItems ();
    // Back in the main loop with nothing left to do: idle time.
    if (eventDepth == 0 && nestingLevel == 0)
        SendIdle ();
}

void EventLoop::ProcessPosted ()
{
    while (!posted.empty ()) {
        std::function<void ()> callback = std::move (posted.front ());
        posted.pop_front ();
        ++eventDepth;
        try {
            callback ();
        } catch (...) {
            --eventDepth;
            throw;
        }
        --eventDepth;
    }
}

void EventLoop::SendIdle ()
{
    ++eventDepth;
    try {
        // Idle handlers may destroy panels, also the one being told or its pages: each is
        // checked to be still there before it is used.
        const auto alive = [] (const Panel* panel) {
            const auto all = Panel::GetAllPanels ();
            return std::find (all.begin (), all.end (), panel) != all.end ();
        };
        for (Panel* panel : Panel::GetAllPanels ()) {
            if (!alive (panel) || panel->GetParentPanel () != nullptr || !panel->IsOpen () || !panel->IsIdleEventEnabled ())
                continue;
            panel->SendIdle ();
            if (!alive (panel))
                continue;
            for (Panel* child : panel->GetChildPanels ())
                if (alive (child) && child->IsOpen ())
                    child->SendIdle ();
        }
    } catch (...) {
        --eventDepth;
        throw;
    }
    --eventDepth;
    ProcessPosted ();
    PaintPendingItems ();
}

IModalResponder* EventLoop::SetModalResponder (IModalResponder* newResponder)
{
    IModalResponder* previous = responder;
    responder = newResponder;
    return previous;
}

IModalResponder& EventLoop::RequireModalResponder (const std::string& what) const
{
    if (responder == nullptr)
        throw UnansweredModalException ("Nobody answers the " + what + ": no modal responder is installed.");
    return *responder;
}

}  // namespace DG
