/*
 * Exercises the event loop through the test driver: posted callbacks, nested loops of modal
 * dialogs, queued answers, idle events and idle tasks. A modal call blocks in a nested loop, so
 * its answer is queued with the driver first and used up while the call runs. After a driver
 * action the loop runs the posted callbacks and then, with its queue empty, one idle round. The
 * loop is shared by the tests, as are the registered panel resources and the text provider, so
 * each test removes what it added.
 */
#include <gtest/gtest.h>

#include "base/Ref.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/StandardDialogs.hpp"
#include "toolkit/Testing/Driver.hpp"

using namespace DG;

namespace {

// A name dialog: OK closes accepting, Cancel cancelling; OK is enabled only with a name.
class NameDialog : public ModalDialog, public ButtonObserver, public TextEditBaseObserver {
public:
    Button ok { *this, Rect (10, 60, 70, 80) };
    Button cancel { *this, Rect (80, 60, 140, 80) };
    TextEdit name { *this, Rect (10, 10, 190, 30) };
    // Starts at -1, which no nesting level can be, so a dialog whose buttons were never clicked
    // can be told from one that ran at level 0.
    Int32 nestingSeenWhileOpen = -1;

    NameDialog () : ModalDialog ("Name", 200, 100)
    {
        ok.Attach (*this);
        cancel.Attach (*this);
        name.Attach (*this);
        // The name starts empty and no text event has arrived yet, so the disabled state must be
        // set here; later TextEditChanged keeps it in step.
        ok.Disable ();
    }
    ~NameDialog () override
    {
        // The destructor body runs before the buttons and the edit are destroyed, so they are
        // still there to detach from.
        ok.Detach (*this);
        cancel.Detach (*this);
        name.Detach (*this);
    }
    void ButtonClicked (const ButtonClickEvent& e) override
    {
        // Read during the click, while Invoke is still on the stack. The outermost loop is level
        // 0, so a single open modal gives 1.
        nestingSeenWhileOpen = EventLoop::Get ().GetNestingLevel ();
        // The close is only requested here, so the click handler can finish first. The address of
        // the source tells the buttons apart: anything but OK cancels.
        PostCloseRequest (e.GetSource () == &ok ? Accept : Cancel);
    }
    void TextEditChanged (const TextEditChangeEvent&) override { ok.SetStatus (!name.GetText ().IsEmpty ()); }
};

struct Recorder : PanelObserver, ButtonObserver {
    Tavi::Array<Tavi::UniString> log;
    void PanelOpened (const PanelOpenEvent&) override { log.push_back ("opened"); }
    void PanelClosed (const PanelCloseEvent&) override { log.push_back ("closed"); }
    void PanelIdle (const PanelIdleEvent& e) override { log.push_back ("idle " + e.GetSource ()->GetTitle ()); }
    void PanelResized (const PanelResizeEvent& e) override
    {
        log.push_back (Tavi::UniString::Printf ("resized %d %d", e.GetHorizontalChange (), e.GetVerticalChange ()));
    }
    void PanelResizeExited (const PanelResizeEvent&) override { log.push_back ("resize exited"); }
    void PanelScaleChanged (const PanelScaleChangeEvent& e) override { log.push_back (Tavi::UniString::Printf ("scale %.2f", e.GetNewScale ())); }
    void PanelHotkeyPressed (const PanelHotKeyEvent& e, bool& processed) override
    {
        // Logged before the answer is given, so a key that the observer declines still appears in
        // the log.
        log.push_back (Tavi::UniString::Printf ("hot key %d", Int32 (e.GetKeyId ())));
        processed = handleKeys;
    }
    void ButtonClicked (const ButtonClickEvent&) override
    {
        log.push_back ("click begins");
        // The callback must run after "click ends", not inside Post. It captures this, so the
        // recorder has to live until the loop has run it.
        EventLoop::Get ().Post ([this] { log.push_back ("posted"); });
        log.push_back ("click ends");
    }
    bool handleKeys = true;
};

}  // namespace

TEST (EventLoop, APostedCallbackRunsOnceAfterTheCurrentEvent)
{
    Testing::Driver driver;
    Panel panel ("Palette", 100, 100);
    Button button (panel, Rect (0, 0, 10, 10));
    Recorder recorder;
    button.Attach (recorder);

    driver.PressButton (button);
    // PressButton returns only after the posted callback has run; no extra call is needed to see
    // "posted".
    EXPECT_EQ (recorder.log, (Tavi::Array<Tavi::UniString> { "click begins", "click ends", "posted" }));
    driver.ProcessEvents ();
    driver.Idle ();
    EXPECT_EQ (recorder.log.size (), 3u) << "the callback ran only once";

    // Posted outside any event: it waits for the loop.
    Int32 runs = 0;
    EventLoop::Get ().Post ([&] { ++runs; });
    EXPECT_EQ (runs, 0);
    driver.ProcessEvents ();
    EXPECT_EQ (runs, 1);
    button.Detach (recorder);
}

TEST (EventLoop, AModalDialogIsAnsweredByTheDriverInsideANestedLoop)
{
    Testing::Driver driver;
    NameDialog dialog;
    Recorder recorder;
    dialog.Attach (recorder);
    // Queued before Invoke, because Invoke does not return until something closes the dialog. The
    // callback runs inside the nested loop, with the dialog open.
    driver.AnswerNextDialog<NameDialog> ([&] (NameDialog& d) {
        EXPECT_TRUE (d.IsOpen ());
        EXPECT_THROW (driver.PressButton (d.ok), Testing::DriverException) << "OK is disabled without a name";
        // Typing a name sends the text event that enables OK, so the same press that threw a
        // moment ago now works.
        driver.TypeText (d.name, "Walls");
        driver.PressButton (d.ok);
    });
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_EQ (dialog.name.GetText (), "Walls");
    EXPECT_EQ (dialog.nestingSeenWhileOpen, 1);
    // The level is back to 0, so the nested loop has been left completely.
    EXPECT_EQ (EventLoop::Get ().GetNestingLevel (), 0);
    EXPECT_EQ (recorder.log, (Tavi::Array<Tavi::UniString> { "opened", "closed" }));
    EXPECT_EQ (driver.GetAnsweredDialogs (), Tavi::Array<Tavi::UniString> { "Name" });

    // The same dialog again, cancelled.
    driver.AnswerNextDialog<NameDialog> ([&] (NameDialog& d) { driver.PressButton (d.cancel); });
    EXPECT_FALSE (dialog.Invoke ());
    dialog.Detach (recorder);
}

TEST (EventLoop, AnUnansweredModalFailsClearlyInsteadOfWaiting)
{
    // The dialog is created before there is a driver, so the first Invoke finds nobody to answer.
    // It has to throw, as waiting would hang the test run.
    NameDialog dialog;
    // No responder at all.
    EXPECT_THROW (dialog.Invoke (), UnansweredModalException);
    EXPECT_FALSE (dialog.IsOpen ());

    Testing::Driver driver;
    EXPECT_THROW (dialog.Invoke (), UnansweredModalException);
    EXPECT_FALSE (dialog.IsOpen ()) << "the dialog is closed cancelled";

    // An answer that leaves the dialog open is an error too.
    driver.AnswerNextDialog ([] (ModalDialog&) {});
    EXPECT_THROW (dialog.Invoke (), Testing::DriverException);

    // Answers are used in order: an alert answer does not answer a file dialog.
    driver.AnswerNextAlert ();
    FileDialog save (FileDialog::Save);
    EXPECT_THROW (save.Invoke (), UnansweredModalException);
    // The alert answer is still queued after the file dialog failed: an answer of the wrong kind
    // is not used up. ExpectNoPendingAnswers turns such leftovers into an error.
    EXPECT_EQ (driver.GetPendingAnswerCount (), 1u);
    EXPECT_THROW (driver.ExpectNoPendingAnswers (), Testing::DriverException);
}

TEST (EventLoop, FileDialogsAndAlertsTakeTheQueuedAnswers)
{
    Testing::Driver driver;
    struct Texts : IResourceTextProvider {
        Tavi::Optional<AlertText> GetAlert (ResModule, Int32 id) const override
        {
            // Only alert 1911 has a text; the module is ignored, so the 7 passed below has no
            // effect.
            if (id != 1911)
                return {};
            return AlertText { "Store", "The name \"^1\" belongs to a default set.", { "OK" } };
        }
    } texts;
    // The provider is a local object, so the previous one is kept and put back before this one
    // goes out of scope.
    IResourceTextProvider* previous = SetResourceTextProvider (&texts);

    driver.AnswerNextAlert (1);
    // The result is the queued button number 1. The marker ^1 in the text is replaced by the first
    // parameter, "All Elements".
    EXPECT_EQ (ShowAlert (7, 1911, "All Elements"), 1);
    ASSERT_EQ (driver.GetAlerts ().size (), 1u);
    EXPECT_EQ (driver.GetAlerts ()[0].GetMessage (), "The name \"All Elements\" belongs to a default set.");
    EXPECT_EQ (driver.GetAlerts ()[0].parameters, Tavi::Array<Tavi::UniString> { "All Elements" });

    FileDialog open (FileDialog::OpenFile);
    open.AddFilter (FileTypeFilter::XML ());
    open.SetMultipleSelection (true);
    driver.AnswerNextFileDialog ({ "/tmp/a.xml", "/tmp/b.XML" });
    ASSERT_TRUE (open.Invoke ());
    EXPECT_EQ (open.GetSelectedFiles (), (Tavi::Array<Tavi::UniString> { "/tmp/a.xml", "/tmp/b.XML" }));
    // Selected files are counted from 0, so index 1 is "/tmp/b.XML", and the filter accepts its
    // extension in capitals.
    EXPECT_TRUE (open.GetFilters ()[0].Accepts (open.GetSelectedFile (1)));
    EXPECT_FALSE (open.GetFilters ()[0].Accepts ("/tmp/a.txt"));

    FileDialog save (FileDialog::Save);
    driver.CancelNextFileDialog ();
    EXPECT_FALSE (save.Invoke ());
    // The cancelled dialog is recorded too, in the order of opening.
    EXPECT_EQ (driver.GetFileDialogTypes (), (Tavi::Array<FileDialog::Type> { FileDialog::OpenFile, FileDialog::Save }));

    // The information dialog needs no queued answer; the driver just records the request, with the
    // first argument as its help text id.
    ShowInformationDialogWithHelpLink (12, 3, 7, 1, 5);
    ASSERT_EQ (driver.GetInformationRequests ().size (), 1u);
    EXPECT_EQ (driver.GetInformationRequests ()[0].helpTextId, 12);
    SetResourceTextProvider (previous);
}

TEST (EventLoop, IdleEventsReachOnlyOpenDialogsThatAskForThemAndTheirTabPages)
{
    Testing::Driver driver;
    ModelessDialog dialog ("Find", 300, 200);
    TabControl tabs (dialog, Rect (0, 0, 300, 200));
    PanelResource resource;
    resource.title = "Criteria";
    resource.width = 300;
    resource.height = 180;
    // The page is built from this resource, found by the pair 42 and 5205, so it must be
    // registered before the page is created. Its title appears later in "idle Criteria".
    RegisterPanelResource (42, 5205, resource);
    TabPage page (tabs, 1, 42, 5205);
    ModelessDialog other ("Other", 100, 100);
    Recorder dialogLog, pageLog, otherLog;
    dialog.Attach (dialogLog);
    page.Attach (pageLog);
    other.Attach (otherLog);

    // Only the page asks for idle events, yet the dialog gets them as well, because the request is
    // passed up to it.
    page.EnableIdleEvent ();
    EXPECT_TRUE (dialog.IsIdleEventEnabled ()) << "a tab page asks its dialog";
    // This dialog is open but never asks for idle events. Its log ends up with "opened" alone,
    // which shows that being open is not enough.
    other.BeginEventProcessing ();
    driver.Idle ();
    EXPECT_TRUE (pageLog.log.empty ()) << "not open yet";
    // Opening is a user event; the empty queue after it brings the first idle event.
    driver.Open (dialog);
    EXPECT_TRUE (page.IsOpen ());
    EXPECT_EQ (pageLog.log, (Tavi::Array<Tavi::UniString> { "opened", "idle Criteria" }));
    EXPECT_EQ (dialogLog.log, (Tavi::Array<Tavi::UniString> { "opened", "idle Find" }));
    driver.Idle ();
    // The log held "opened" and one idle entry; this round adds exactly one more, making 3.
    EXPECT_EQ (pageLog.log.size (), 3u);
    EXPECT_EQ (otherLog.log, (Tavi::Array<Tavi::UniString> { "opened" })) << "idle events were not switched on";
    EXPECT_EQ (page.GetParentDialog (), &dialog);

    // Closing the dialog closes its pages too, and their own observers are told.
    driver.Close (dialog);
    EXPECT_FALSE (page.IsOpen ());
    EXPECT_EQ (pageLog.log.back (), "closed");
    dialog.Detach (dialogLog);
    page.Detach (pageLog);
    other.Detach (otherLog);
    UnregisterPanelResources (42);
}

TEST (EventLoop, AnIdleHandlerMayDestroyATabPage)
{
    // The first page drops the second one while idle: the second gets no idle event.
    Testing::Driver driver;
    ModelessDialog dialog ("Find", 300, 200);
    TabControl tabs (dialog, Rect (0, 0, 300, 200));
    PanelResource resource;
    resource.title = "Page";
    resource.width = 300;
    resource.height = 180;
    RegisterPanelResource (43, 5205, resource);
    TabPage first (tabs, 1, 43, 5205);
    // Held by an owner, unlike the first page, so that a handler can destroy it in the middle of
    // an idle round.
    auto second = Tavi::NewOwner<TabPage> (tabs, 2, 43, 5205);
    struct Dropper : PanelObserver {
        // Points to the owner rather than to the page, so the handler can both destroy the page
        // and leave the owner empty.
        Tavi::Owner<TabPage>* page = nullptr;
        int idle = 0;
        void PanelIdle (const PanelIdleEvent&) override
        {
            ++idle;
            // The loop is still going through the pages when this one disappears, so it must not
            // touch it afterwards. In the next round the owner is already empty and the reset has
            // nothing to destroy.
            page->reset ();
        }
    } dropper;
    dropper.page = &second;
    first.Attach (dropper);
    first.EnableIdleEvent ();
    second->EnableIdleEvent ();

    driver.Open (dialog);
    EXPECT_EQ (second, nullptr);
    // Opening the dialog already brings one idle round; the explicit Idle below makes it 2, so the
    // first page keeps its events after the other is gone.
    EXPECT_EQ (dropper.idle, 1);
    driver.Idle ();
    EXPECT_EQ (dropper.idle, 2);
    first.Detach (dropper);
    UnregisterPanelResources (43);
}

TEST (EventLoop, HotKeysResizeAndScaleReachPanelObservers)
{
    Testing::Driver driver;
    Panel page ("Page", 200, 100);
    Recorder recorder;
    page.Attach (recorder);
    // The returned id is what the observer receives with the key and what UnregisterHotKey takes.
    const Int16 key = page.RegisterHotKey (Key::Delete);
    EXPECT_TRUE (driver.PressHotKey (page, Key::Delete));
    EXPECT_FALSE (driver.PressHotKey (page, Key::Delete, Key::Shift)) << "other modifiers are another key";
    // The observer still logs the key but reports it as not handled, so the driver returns false.
    // That makes two "hot key" entries in the log; the press with Shift and the one after
    // unregistering add none.
    recorder.handleKeys = false;
    EXPECT_FALSE (driver.PressHotKey (page, Key::Delete)) << "the handled flag comes from the observer";
    page.UnregisterHotKey (key);
    EXPECT_FALSE (driver.PressHotKey (page, Key::Delete));

    // The numbers are changes, not sizes: 200 + 30 = 230 wide and 100 - 10 = 90 high. The end of
    // the resize arrives as an event of its own.
    driver.Resize (page, 30, -10);
    EXPECT_EQ (page.GetClientWidth (), 230);
    EXPECT_EQ (page.GetClientHeight (), 90);
    driver.ChangeScale (page, 1.5);
    EXPECT_EQ (recorder.log, (Tavi::Array<Tavi::UniString> { Tavi::UniString::Printf ("hot key %d", Int32 (key)),
                                                              Tavi::UniString::Printf ("hot key %d", Int32 (key)), "resized 30 -10",
                                                              "resize exited", "scale 1.50" }));
    page.Detach (recorder);
}

TEST (EventLoop, IdleTasksRunOncePerIdleRoundOutsideNestedLoopsUntilTheyAreDone)
{
    Testing::Driver driver;
    EventLoop& loop = EventLoop::Get ();
    Tavi::Array<Tavi::UniString> log;
    // Counts down across the whole test: Idle uses 3, opening the host uses 2 and the button press
    // uses 1.
    int slicesLeft = 3;
    EventLoop::IdleTaskId added = 0;
    // An idle task returns true to be called again in the next round and false to be removed.
    const EventLoop::IdleTaskId slices = loop.AddIdleTask ([&] {
        log.push_back (Tavi::UniString::Printf ("slice %d", slicesLeft));
        // A task added while the round runs waits for the next round.
        if (slicesLeft == 3)
            added = loop.AddIdleTask ([&] {
                log.push_back ("added");
                return false;
            });
        // The count is lowered before the test, so the runs at 3 and 2 return true and the run at
        // 1 reaches 0 and returns false.
        return --slicesLeft > 0;
    });
    EXPECT_TRUE (loop.HasIdleTask (slices));
    driver.Idle ();
    EXPECT_EQ (log, (Tavi::Array<Tavi::UniString> { "slice 3" }));

    // A modal dialog's nested loop sends no idle events; the round after the event does.
    NameDialog dialog;
    // Queued now but used only when the button below invokes the dialog.
    driver.AnswerNextDialog<NameDialog> ([&] (NameDialog& d) {
        driver.TypeText (d.name, "A");
        driver.PressButton (d.ok);
    });
    ModelessDialog host ("Host", 100, 100);
    Button open (host, Rect (0, 0, 50, 20));
    struct Opener : ButtonObserver {
        NameDialog& dialog;
        explicit Opener (NameDialog& d) : dialog (d) {}
        void ButtonClicked (const ButtonClickEvent&) override { dialog.Invoke (); }
    } opener (dialog);
    open.Attach (opener);
    // Opening the host is a user event, so one idle round follows it: the second slice, then the
    // task added during the first round.
    driver.Open (host);
    EXPECT_EQ (log, (Tavi::Array<Tavi::UniString> { "slice 3", "slice 2", "added" }));
    log.clear ();
    // The click handler runs the whole dialog inside this one event. Typing and pressing OK in it
    // bring no idle round; the slice runs once the click is over.
    driver.PressButton (open);
    open.Detach (opener);
    EXPECT_EQ (log, (Tavi::Array<Tavi::UniString> { "slice 1" })) << "one round after the dialog's event, none inside it";
    EXPECT_FALSE (loop.HasIdleTask (slices)) << "a task that returns false is removed";
    EXPECT_FALSE (loop.HasIdleTask (added));

    // A task removed by another task of the same round does not run in it.
    EventLoop::IdleTaskId second = 0;
    const EventLoop::IdleTaskId first = loop.AddIdleTask ([&] {
        // The first task was added earlier and so runs earlier. The round has to check that a task
        // is still registered just before calling it, or "second" would be logged.
        loop.RemoveIdleTask (second);
        return true;
    });
    second = loop.AddIdleTask ([&] {
        log.push_back ("second");
        return true;
    });
    log.clear ();
    driver.Idle ();
    EXPECT_TRUE (log.empty ());
    loop.RemoveIdleTask (first);
    // The two earlier tasks ended themselves and these two were removed, so the shared loop keeps
    // no callback that refers to the locals of this test.
    EXPECT_EQ (loop.GetIdleTaskCount (), 0u);
}
