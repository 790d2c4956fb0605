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
        RunIdleTasks ();
    } catch (...) {
        --eventDepth;
        throw;
    }
    --eventDepth;
    ProcessPosted ();
    PaintPendingItems ();
}

EventLoop::IdleTaskId EventLoop::AddIdleTask (std::function<bool ()> task)
{
    if (!task)
        return 0;
    const IdleTaskId id = nextIdleTaskId++;
    idleTasks.push_back ({ id, std::move (task) });
    return id;
}

void EventLoop::RemoveIdleTask (IdleTaskId id)
{
    std::erase_if (idleTasks, [id] (const IdleTask& task) { return task.id == id; });
}

bool EventLoop::HasIdleTask (IdleTaskId id) const
{
    return std::any_of (idleTasks.begin (), idleTasks.end (), [id] (const IdleTask& task) { return task.id == id; });
}

void EventLoop::RunIdleTasks ()
{
    // Tasks added during the round wait for the next one; removed ones are skipped.
    Tavi::Array<IdleTaskId> round;
    for (const IdleTask& task : idleTasks)
        round.push_back (task.id);
    for (const IdleTaskId id : round) {
        const auto it = std::find_if (idleTasks.begin (), idleTasks.end (), [id] (const IdleTask& task) { return task.id == id; });
        if (it == idleTasks.end ())
            continue;
        // The task may change the list of tasks while it runs: it runs from a copy.
        const std::function<bool ()> run = it->run;
        if (!run ())
            RemoveIdleTask (id);
    }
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
