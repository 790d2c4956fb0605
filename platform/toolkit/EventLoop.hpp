#pragma once
// The event loop of the user-interface thread: user events are dispatched one at a time,
// callbacks posted during an event run once, after it; idle events come when nothing is
// left to do; modal dialogs and tracked pop-ups run nested loops answered by the modal
// responder (the driver in tests and in the sample host).
#include <deque>
#include <functional>

#include "base/Exceptions.hpp"
#include "toolkit/Forward.hpp"
#include "toolkit/Geometry.hpp"
#include "toolkit/Resources.hpp"

namespace DG {

struct AlertRequest {
    ResModule module = NoResModule;
    Int32 alertId = 0;
    Tavi::Array<Tavi::UniString> parameters;   // ^1, ^2, ^3
    Tavi::Optional<AlertText> text;            // from the resource text provider, when it knows the alert
    // The message with the parameters put in; empty when the text is unknown.
    Tavi::UniString GetMessage () const;
};

struct InformationRequest {
    Int64 helpTextId = 0;
    Int16 helpIndex = 0;
    ResModule module = NoResModule;
    Int16 panelId = 0;
    Int16 itemId = 0;
};

// Whoever acts as the user when the program waits for an answer.
class IModalResponder {
public:
    virtual ~IModalResponder ();
    // Acts on the open dialog; must leave it closed (or throw).
    virtual void AnswerDialog (ModalDialog& dialog) = 0;
    // Returns the button pressed (1-based).
    virtual Int32 AnswerAlert (const AlertRequest& alert) = 0;
    // Selects files (FileDialog::SelectFile) and returns true for OK, false for cancel.
    virtual bool AnswerFileDialog (FileDialog& dialog) = 0;
    // The pop-up was opened for tracking; the default leaves it without a choice.
    virtual void TrackPopup (PopupControl& popup);
    // An information dialog was shown (it needs no answer).
    virtual void InformationShown (const InformationRequest& request);
};

// A modal dialog, alert, file dialog or picker came with nobody to answer it.
class UnansweredModalException : public Tavi::Exception {
public:
    explicit UnansweredModalException (const std::string& what) : Tavi::Exception (what) {}
};

class EventLoop {
public:
    static EventLoop& Get ();

    // Runs the callback once, after the current event; posted outside any event, it runs
    // when the loop next gets control (the next dispatched event or ProcessPosted).
    void Post (std::function<void ()> callback);
    Tavi::USize GetPostedCount () const { return posted.size (); }

    // Runs one user event: the action, then the callbacks posted meanwhile, then the
    // pending drawing of list boxes; back in the main loop (not in a nested one), one
    // round of idle events follows, as the queue is empty then.
    void Dispatch (const std::function<void ()>& event);
    // Runs posted callbacks until none is left (also those they post).
    void ProcessPosted ();
    // Drops the callbacks not run yet (a driver going away takes its session's with it).
    void DiscardPosted () { posted.clear (); }
    // One idle event to every open panel that switched idle events on (and its tab
    // pages), then the callbacks posted by the idle handlers.
    void SendIdle ();

    // Work done in slices while the loop is idle: after the panels' idle events every task
    // runs once per idle round, in the order added, until it returns false or is removed.
    // A task may add and remove tasks (itself included). Ids are never reused.
    using IdleTaskId = Tavi::UInt64;
    IdleTaskId AddIdleTask (std::function<bool ()> task);
    void RemoveIdleTask (IdleTaskId id);
    bool HasIdleTask (IdleTaskId id) const;
    Tavi::USize GetIdleTaskCount () const { return idleTasks.size (); }

    bool IsInsideEvent () const { return eventDepth > 0; }
    Int32 GetNestingLevel () const { return nestingLevel; }

    // The responder in force (not owned); nullptr removes it. Returns the previous one.
    IModalResponder* SetModalResponder (IModalResponder* responder);
    IModalResponder* GetModalResponder () const { return responder; }
    // The responder, or a throw that says what was left unanswered.
    IModalResponder& RequireModalResponder (const std::string& what) const;

private:
    friend class ModalDialog;
    friend class PopupControl;

    struct NestedScope {
        explicit NestedScope (EventLoop& loop) : loop (loop) { ++loop.nestingLevel; }
        ~NestedScope () { --loop.nestingLevel; }
        EventLoop& loop;
    };

    struct IdleTask {
        IdleTaskId id;
        std::function<bool ()> run;
    };
    void RunIdleTasks ();

    std::deque<std::function<void ()>> posted;
    std::deque<IdleTask> idleTasks;
    IdleTaskId nextIdleTaskId = 1;
    Int32 eventDepth = 0;
    Int32 nestingLevel = 0;
    IModalResponder* responder = nullptr;
};


}  // namespace DG
