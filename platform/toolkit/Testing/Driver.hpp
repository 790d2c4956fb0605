#pragma once
// The driver acts as the user: it clicks, chooses, tracks, types, presses, toggles,
// resizes, opens and closes, and answers the modal dialogs, alerts, file dialogs and
// pop-ups that the program opens, from queues of answers given in advance. Tests and the
// sample host use it. While a driver lives it is the modal responder; a modal dialog,
// alert or file dialog without a queued answer throws UnansweredModalException.
//
// Every action is one user event: it runs, then the callbacks it posted, then pending
// drawing, then (outside modal dialogs) one round of idle events. Actions on hidden or
// disabled items throw DriverException, as a user could not do them either.
#include <deque>
#include <functional>
#include <typeinfo>

#include "base/Containers.hpp"
#include "base/Exceptions.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/Edits.hpp"
#include "toolkit/EventLoop.hpp"
#include "toolkit/FontPopUp.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"
#include "toolkit/PopUp.hpp"
#include "toolkit/Snapshot.hpp"
#include "toolkit/StandardDialogs.hpp"
#include "toolkit/UserControl.hpp"

namespace DG {
namespace Testing {

class DriverException : public Tavi::Exception {
public:
    explicit DriverException (const std::string& what) : Tavi::Exception (what) {}
};

class Driver : public IModalResponder {
public:
    Driver ();
    // Restores the previous responder; the outermost driver also drops the callbacks
    // still waiting to run.
    ~Driver () override;
    Driver (const Driver&) = delete;
    Driver& operator= (const Driver&) = delete;

    // ---- answers, used in the order they were queued ----
    // The answer acts on the dialog (with this driver) and must close it.
    template <typename D = ModalDialog, typename F>
    void AnswerNextDialog (F&& answer);
    void AcceptNextDialog ();
    void CancelNextDialog ();
    void AnswerNextAlert (Int32 button = 1);
    // Chooses the files and OK; a save dialog takes the first path.
    void AnswerNextFileDialog (Tavi::Array<Tavi::UniString> paths);
    void CancelNextFileDialog ();
    // For pop-ups that the program opens with ShowAndTrack (own queue; an unanswered
    // pop-up closes without a choice and is counted).
    void ChooseInNextPopup (Int16 item);
    void TrackInNextPopup (Tavi::Array<Int16> trackedItems, Tavi::Optional<Int16> chosenItem = {});
    void AnswerNextPopup (std::function<void (PopupControl&)> answer);

    Tavi::USize GetPendingAnswerCount () const { return answers.size (); }
    Tavi::USize GetPendingPopupAnswerCount () const { return popupAnswers.size (); }
    // Throws DriverException when answers were left unused.
    void ExpectNoPendingAnswers () const;

    // ---- what the program showed ----
    const Tavi::Array<AlertRequest>& GetAlerts () const { return alerts; }
    const Tavi::Array<InformationRequest>& GetInformationRequests () const { return informationRequests; }
    // Titles of the modal dialogs answered, in order.
    const Tavi::Array<Tavi::UniString>& GetAnsweredDialogs () const { return answeredDialogs; }
    const Tavi::Array<FileDialog::Type>& GetFileDialogTypes () const { return fileDialogTypes; }
    Int32 GetUnansweredPopupCount () const { return unansweredPopups; }

    // ---- list boxes ----
    // A click into the cell; x is measured from the left of the tab field (its middle by default).
    void ClickListBoxCell (ListBox& listBox, Int16 line, Int16 tabIndex, Tavi::Optional<Int32> xInTabField = {});
    // A click at x measured from the left of the line; the tab field is the one under x.
    void ClickListBoxAt (ListBox& listBox, Int16 line, Int32 x);
    void DoubleClickListBoxCell (ListBox& listBox, Int16 line, Int16 tabIndex, Tavi::Optional<Int32> xInTabField = {});
    void DoubleClickListBoxAt (ListBox& listBox, Int16 line, Int32 x);
    // Selection by keyboard: only the selection changes.
    void SelectListBoxLine (ListBox& listBox, Int16 line);
    void ClickListBoxHeader (ListBox& listBox, Int16 headerItem);

    // ---- pop-ups ----
    void ChoosePopUpItem (PopUp& popUp, Int16 item);
    // Opens the control's pop-up, moves to the entry and chooses it.
    void ChoosePopupItem (PopupControl& popup, Int16 item);
    // Opens the pop-up, moves over the entries and leaves it, choosing the last argument
    // when given (otherwise nothing is chosen and the value stays).
    void TrackPopupItems (PopupControl& popup, const Tavi::Array<Int16>& trackedItems, Tavi::Optional<Int16> chosenItem = {});
    // A user control changed without a pop-up (typed into, a swatch clicked).
    void ChangeUserControlValue (UserControl& control, Int32 value);
    void TrackUserControlValues (UserControl& control, const Tavi::Array<Int32>& trackedValues, Tavi::Optional<Int32> chosenValue = {});
    void ClickSplitButton (SplitButton& button);
    void ChooseSplitButtonItem (SplitButton& button, Int16 item);
    void ChooseFont (FontPopUp& popUp, const Tavi::UniString& family);

    // ---- edits ----
    void TypeText (TextEdit& edit, const Tavi::UniString& text);
    // The text is read as the user's input: an integer, or a number in the edit's unit kind.
    void TypeText (IntEdit& edit, const Tavi::UniString& text);
    void TypeText (PosIntEdit& edit, const Tavi::UniString& text);
    void TypeText (RealEdit& edit, const Tavi::UniString& text);
    void EnterValue (IntEdit& edit, Int32 value);
    void EnterValue (PosIntEdit& edit, UInt32 value);
    void EnterValue (RealEdit& edit, double value);

    // ---- buttons and check items ----
    void PressButton (ButtonItem& button);
    void Toggle (CheckItem& item);
    void SelectRadioButton (RadioButton& button);
    void SetFocus (Item& item);

    // ---- panels ----
    // True when an observer handled the key.
    bool PressHotKey (Panel& panel, Key::Code key, Key::Modifier modifiers = Key::NoModifier);
    void Resize (Panel& panel, Int32 dh, Int32 dv);
    void ChangeScale (Panel& panel, double scale);
    // Opens a tab page or modeless dialog (modal dialogs open with Invoke).
    void Open (Panel& panel);
    // Closes a panel: a modal dialog with cancel, others when their observers agree.
    void Close (Panel& panel);

    // ---- the loop ----
    void ProcessEvents ();
    void Idle ();
    SnapshotNode Snapshot (Panel& panel) const { return TakeSnapshot (panel); }

    // IModalResponder
    void AnswerDialog (ModalDialog& dialog) override;
    Int32 AnswerAlert (const AlertRequest& alert) override;
    bool AnswerFileDialog (FileDialog& dialog) override;
    void TrackPopup (PopupControl& popup) override;
    void InformationShown (const InformationRequest& request) override;

private:
    enum class AnswerKind { Dialog, Alert, FileDialog };
    struct Answer {
        AnswerKind kind;
        std::function<void (ModalDialog&)> dialog;
        Int32 alertButton = 1;
        Tavi::Array<Tavi::UniString> files;
        bool accept = true;
    };

    void QueueDialogAnswer (std::function<void (ModalDialog&)> answer);
    Answer TakeAnswer (AnswerKind kind, const std::string& what);
    void Act (const std::function<void ()>& action);
    static void RequireUsable (const Item& item, const char* action);
    static void RequireLine (const ListBox& listBox, Int16 line);

    IModalResponder* previousResponder;
    std::deque<Answer> answers;
    std::deque<std::function<void (PopupControl&)>> popupAnswers;
    Tavi::Array<AlertRequest> alerts;
    Tavi::Array<InformationRequest> informationRequests;
    Tavi::Array<Tavi::UniString> answeredDialogs;
    Tavi::Array<FileDialog::Type> fileDialogTypes;
    Int32 unansweredPopups = 0;
};

template <typename D, typename F>
void Driver::AnswerNextDialog (F&& answer)
{
    QueueDialogAnswer ([answer = std::forward<F> (answer)] (ModalDialog& dialog) mutable {
        D* typed = dynamic_cast<D*> (&dialog);
        if (typed == nullptr)
            throw DriverException (std::string ("The answer is for another kind of dialog than \"") + dialog.GetTitle ().ToUtf8 () +
                                   "\" (" + dialog.GetTypeName () + ").");
        answer (*typed);
    });
}

}  // namespace Testing
}  // namespace DG
