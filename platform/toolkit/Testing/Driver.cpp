/*
 * Operates panels as a user would and answers the modal requests that arise meanwhile. Actions on
 * items check that the item is visible and enabled, then call its User method inside
 * EventLoop::Dispatch. Answers to modal dialogs, alerts and file dialogs wait in one queue and are
 * used strictly in order; pop-up answers have a queue of their own. Queue an answer before the
 * action that needs it, because the request arrives while that action runs.
 */
#include "toolkit/Testing/Driver.hpp"

namespace DG {
namespace Testing {

namespace {

// Takes the answer kind as an int, so the cases must agree with the enumerator values; anything
// but 0 and 1 is named a file dialog.
const char* KindName (int kind)
{
    switch (kind) {
        case 0: return "a modal dialog";
        case 1: return "an alert";
        default: return "a file dialog";
    }
}

std::string Describe (const Item& item)
{
    return std::string (item.GetTypeName ()) + " #" + std::to_string (item.GetId ()) + " of panel \"" + item.GetPanel ().GetTitle ().ToUtf8 () + "\"";
}

}  // namespace

// Installs the driver as responder and remembers the one before it for the destructor. Nested
// drivers must therefore end in the reverse order of their creation.
Driver::Driver () : previousResponder (EventLoop::Get ().SetModalResponder (this)) {}

Driver::~Driver ()
{
    // What was posted for this session's panels must not run in the next one.
    if (previousResponder == nullptr)
        EventLoop::Get ().DiscardPosted ();
    EventLoop::Get ().SetModalResponder (previousResponder);
}

// ---- answers ----------------------------------------------------------------------------

void Driver::QueueDialogAnswer (std::function<void (ModalDialog&)> answer)
{
    // The function runs later, in AnswerDialog, so whatever it captures by reference must still
    // exist then. It also has to leave the dialog closed.
    Answer a;
    a.kind = AnswerKind::Dialog;
    a.dialog = std::move (answer);
    answers.push_back (std::move (a));
}

void Driver::AcceptNextDialog ()
{
    QueueDialogAnswer ([] (ModalDialog& dialog) { dialog.PostCloseRequest (ModalDialog::Accept); });
}

void Driver::CancelNextDialog ()
{
    QueueDialogAnswer ([] (ModalDialog& dialog) { dialog.PostCloseRequest (ModalDialog::Cancel); });
}

void Driver::AnswerNextAlert (Int32 button)
{
    Answer a;
    a.kind = AnswerKind::Alert;
    // The number is returned from ShowAlert as it is, without a check against the buttons of the
    // alert.
    a.alertButton = button;
    answers.push_back (std::move (a));
}

void Driver::AnswerNextFileDialog (Tavi::Array<Tavi::UniString> paths)
{
    Answer a;
    a.kind = AnswerKind::FileDialog;
    a.files = std::move (paths);
    // Accepting with no paths still makes FileDialog::Invoke return false, since it wants at least
    // one file. A single-selection dialog keeps only the last of several paths.
    a.accept = true;
    answers.push_back (std::move (a));
}

void Driver::CancelNextFileDialog ()
{
    Answer a;
    a.kind = AnswerKind::FileDialog;
    a.accept = false;
    answers.push_back (std::move (a));
}

void Driver::ChooseInNextPopup (Int16 item)
{
    // The entry is tracked before it is chosen, so the pop-up gets a tracking call for it as well
    // as the final choice.
    TrackInNextPopup ({ item }, item);
}

void Driver::TrackInNextPopup (Tavi::Array<Int16> trackedItems, Tavi::Optional<Int16> chosenItem)
{
    // The lists are captured by value because the function outlives this call. The choice is
    // checked only when the pop-up opens, against the entries it has by then.
    popupAnswers.push_back ([this, trackedItems, chosenItem] (PopupControl& popup) {
        Tavi::Array<Int32> values (trackedItems.begin (), trackedItems.end ());
        popup.UserTrackEnter ();
        for (Int32 v : values)
            popup.UserTrack (v);
        // The range test comes first so that IsSeparator and IsItemEnabled are asked only about
        // existing entries. A choice of -1 is refused here and does not mean the last entry.
        if (chosenItem.has_value () && (*chosenItem < 1 || *chosenItem > popup.GetItemCount () || popup.IsSeparator (*chosenItem) ||
                                        !popup.IsItemEnabled (*chosenItem))) {
            // Tracking ends without a choice before the exception leaves, so that each
            // UserTrackEnter has its UserTrackExit.
            popup.UserTrackExit ({});
            throw DriverException ("Pop-up entry " + std::to_string (*chosenItem) + " cannot be chosen in " + Describe (popup) + ".");
        }
        popup.UserTrackExit (chosenItem.has_value () ? Tavi::Optional<Int32> (*chosenItem) : Tavi::Optional<Int32> ());
        (void) this;
    });
}

void Driver::AnswerNextPopup (std::function<void (PopupControl&)> answer)
{
    popupAnswers.push_back (std::move (answer));
}

void Driver::ExpectNoPendingAnswers () const
{
    // Counts what is left in both queues. The destructor does not make this check, so call it
    // explicitly while the driver still exists.
    if (!answers.empty () || !popupAnswers.empty ())
        throw DriverException (std::to_string (answers.size () + popupAnswers.size ()) + " queued answers were not used.");
}

Driver::Answer Driver::TakeAnswer (AnswerKind kind, const std::string& what)
{
    if (answers.empty ())
        throw UnansweredModalException ("No answer is queued for " + what + ".");
    // Only the front answer is considered, and a mismatch leaves it in the queue. If an alert
    // answer is in front and a file dialog comes, the call throws and does not search further
    // back.
    if (answers.front ().kind != kind)
        throw UnansweredModalException ("The next queued answer is for " + std::string (KindName (int (answers.front ().kind))) +
                                        ", but " + what + " came.");
    Answer a = std::move (answers.front ());
    answers.pop_front ();
    return a;
}

void Driver::AnswerDialog (ModalDialog& dialog)
{
    Answer a = TakeAnswer (AnswerKind::Dialog, "the modal dialog \"" + dialog.GetTitle ().ToUtf8 () + "\"");
    // The title is recorded once an answer has been found, so a dialog without one is not listed.
    // Alerts and file dialogs are recorded before the queue is consulted and are listed even when
    // that throws.
    answeredDialogs.push_back (dialog.GetTitle ());
    // This answer has already left the queue, so a dialog or alert that it brings up in turn takes
    // the next one.
    a.dialog (dialog);
    if (dialog.IsOpen ())
        throw DriverException ("The answer to the modal dialog \"" + dialog.GetTitle ().ToUtf8 () + "\" left it open.");
}

Int32 Driver::AnswerAlert (const AlertRequest& alert)
{
    alerts.push_back (alert);
    return TakeAnswer (AnswerKind::Alert, "alert " + std::to_string (alert.alertId)).alertButton;
}

bool Driver::AnswerFileDialog (FileDialog& dialog)
{
    fileDialogTypes.push_back (dialog.GetType ());
    Answer a = TakeAnswer (AnswerKind::FileDialog, "the file dialog \"" + dialog.GetTitle ().ToUtf8 () + "\"");
    if (!a.accept)
        return false;
    for (const Tavi::UniString& path : a.files)
        dialog.SelectFile (path);
    return true;
}

void Driver::TrackPopup (PopupControl& popup)
{
    // A missing pop-up answer is counted and does not throw, unlike a missing answer to a modal
    // request. The pop-up then gets no tracking calls from here.
    if (popupAnswers.empty ()) {
        ++unansweredPopups;
        return;
    }
    // The answer is taken off the queue before it runs, so a further pop-up opened by it gets the
    // answer behind it.
    auto answer = std::move (popupAnswers.front ());
    popupAnswers.pop_front ();
    answer (popup);
}

void Driver::InformationShown (const InformationRequest& request)
{
    informationRequests.push_back (request);
}

// ---- actions ----------------------------------------------------------------------------

void Driver::Act (const std::function<void ()>& action)
{
    // Callers pass lambdas that capture by reference, and PressHotKey reads its result right after
    // the call, so the action must have run by the time Dispatch returns.
    EventLoop::Get ().Dispatch (action);
}

// Throws before anything is dispatched, so a refused action leaves the panel as it was. The action
// word goes into the message: "click" gives "Cannot click the hidden ListBox #5 of panel ...".
void Driver::RequireUsable (const Item& item, const char* action)
{
    if (!item.IsVisible ())
        throw DriverException (std::string ("Cannot ") + action + " the hidden " + Describe (item) + ".");
    if (!item.IsEnabled ())
        throw DriverException (std::string ("Cannot ") + action + " the disabled " + Describe (item) + ".");
}

void Driver::RequireLine (const ListBox& listBox, Int16 line)
{
    // Lines count from 1, so an empty list refuses every line. IsItemEnabled is asked only about a
    // line that exists.
    if (line < 1 || line > listBox.GetItemCount ())
        throw DriverException ("Line " + std::to_string (line) + " does not exist in " + Describe (listBox) + ".");
    if (!listBox.IsItemEnabled (line))
        throw DriverException ("Line " + std::to_string (line) + " is disabled in " + Describe (listBox) + ".");
}

void Driver::ClickListBoxCell (ListBox& listBox, Int16 line, Int16 tabIndex, Tavi::Optional<Int32> xInTabField)
{
    RequireUsable (listBox, "click");
    RequireLine (listBox, line);
    if (tabIndex < 1 || tabIndex > listBox.GetTabFieldCount ())
        throw DriverException ("Tab field " + std::to_string (tabIndex) + " does not exist in " + Describe (listBox) + ".");
    // Without an offset the click lands in the middle of the field: one that begins at 100 and is
    // 60 wide gives 100 + 30 = 130. A given offset counts from the beginning of the field.
    const Int32 x = listBox.GetTabFieldBeginPosition (tabIndex) + xInTabField.value_or (listBox.GetTabFieldWidth (tabIndex) / 2);
    Act ([&] { listBox.UserClick (line, tabIndex, x, false); });
}

void Driver::ClickListBoxAt (ListBox& listBox, Int16 line, Int32 x)
{
    RequireUsable (listBox, "click");
    RequireLine (listBox, line);
    // The tab field follows from x here, whereas ClickListBoxCell derives x from the tab field.
    Act ([&] { listBox.UserClick (line, listBox.GetTabFieldIndexAt (x), x, false); });
}

void Driver::DoubleClickListBoxCell (ListBox& listBox, Int16 line, Int16 tabIndex, Tavi::Optional<Int32> xInTabField)
{
    RequireUsable (listBox, "double-click");
    RequireLine (listBox, line);
    if (tabIndex < 1 || tabIndex > listBox.GetTabFieldCount ())
        throw DriverException ("Tab field " + std::to_string (tabIndex) + " does not exist in " + Describe (listBox) + ".");
    const Int32 x = listBox.GetTabFieldBeginPosition (tabIndex) + xInTabField.value_or (listBox.GetTabFieldWidth (tabIndex) / 2);
    // A double click starts with a click.
    Act ([&] { listBox.UserClick (line, tabIndex, x, false); });
    // The second click is a dispatch of its own and reuses the line, field and x settled before
    // the first.
    Act ([&] { listBox.UserClick (line, tabIndex, x, true); });
}

void Driver::DoubleClickListBoxAt (ListBox& listBox, Int16 line, Int32 x)
{
    RequireUsable (listBox, "double-click");
    RequireLine (listBox, line);
    // The field is looked up once, so both clicks name the same one even if handling the first
    // click changes the tab fields.
    const Int16 tab = listBox.GetTabFieldIndexAt (x);
    Act ([&] { listBox.UserClick (line, tab, x, false); });
    Act ([&] { listBox.UserClick (line, tab, x, true); });
}

void Driver::SelectListBoxLine (ListBox& listBox, Int16 line)
{
    RequireUsable (listBox, "select in");
    RequireLine (listBox, line);
    Act ([&] { listBox.UserSelect (line); });
}

void Driver::ClickListBoxHeader (ListBox& listBox, Int16 headerItem)
{
    RequireUsable (listBox, "click the header of");
    // Only the list box as a whole is checked; the header item is passed on as given.
    Act ([&] { listBox.UserClickHeader (headerItem); });
}

void Driver::ChoosePopUpItem (PopUp& popUp, Int16 item)
{
    RequireUsable (popUp, "choose in");
    if (item < 1 || item > popUp.GetItemCount () || popUp.IsSeparator (item) || !popUp.IsItemEnabled (item))
        throw DriverException ("Entry " + std::to_string (item) + " cannot be chosen in " + Describe (popUp) + ".");
    Act ([&] { popUp.UserSelect (item); });
}

void Driver::ChoosePopupItem (PopupControl& popup, Int16 item)
{
    TrackPopupItems (popup, { item }, item);
}

void Driver::TrackPopupItems (PopupControl& popup, const Tavi::Array<Int16>& trackedItems, Tavi::Optional<Int16> chosenItem)
{
    RequireUsable (popup, "open");
    // The entries are checked before the pop-up is entered, so a refusal does not start tracking,
    // unlike the queued form in TrackInNextPopup.
    if (chosenItem.has_value () &&
        (*chosenItem < 1 || *chosenItem > popup.GetItemCount () || popup.IsSeparator (*chosenItem) || !popup.IsItemEnabled (*chosenItem)))
        throw DriverException ("Entry " + std::to_string (*chosenItem) + " cannot be chosen in " + Describe (popup) + ".");
    // A tracked entry only has to exist; separators and disabled entries may be tracked, though
    // not chosen.
    for (Int16 tracked : trackedItems)
        if (tracked < 1 || tracked > popup.GetItemCount ())
            throw DriverException ("Entry " + std::to_string (tracked) + " does not exist in " + Describe (popup) + ".");
    Act ([&] {
        popup.UserTrackEnter ();
        for (Int16 tracked : trackedItems)
            popup.UserTrack (tracked);
        // An empty chosenItem ends the tracking without a choice.
        popup.UserTrackExit (chosenItem.has_value () ? Tavi::Optional<Int32> (*chosenItem) : Tavi::Optional<Int32> ());
    });
}

void Driver::ChangeUserControlValue (UserControl& control, Int32 value)
{
    RequireUsable (control, "change");
    Act ([&] { control.UserChange (value); });
}

void Driver::TrackUserControlValues (UserControl& control, const Tavi::Array<Int32>& trackedValues, Tavi::Optional<Int32> chosenValue)
{
    RequireUsable (control, "open");
    Act ([&] {
        control.UserTrackEnter ();
        for (Int32 v : trackedValues)
            control.UserTrack (v);
        // The tracked and chosen values go to the control unchecked; an empty chosenValue ends the
        // tracking without one.
        control.UserTrackExit (chosenValue);
    });
}

void Driver::ClickSplitButton (SplitButton& button)
{
    RequireUsable (button, "click");
    Act ([&] { button.UserClick (); });
}

void Driver::ChooseSplitButtonItem (SplitButton& button, Int16 item)
{
    RequireUsable (button, "open");
    if (item < 1 || item > button.GetItemCount () || button.IsSeparator (item) || !button.IsItemEnabled (item))
        throw DriverException ("Entry " + std::to_string (item) + " cannot be chosen in " + Describe (button) + ".");
    Act ([&] { button.UserChoose (item); });
}

void Driver::ChooseFont (FontPopUp& popUp, const Tavi::UniString& family)
{
    RequireUsable (popUp, "choose in");
    bool offered = false;
    // Letter case is ignored in the comparison, and the control then receives the family as the
    // caller spelled it, not as the list has it.
    for (const Tavi::UniString& name : popUp.GetFontNames ())
        offered = offered || name.IsEqual (family, Tavi::CaseSensitivity::CaseInsensitive);
    if (!offered)
        throw DriverException ("The font \"" + family.ToUtf8 () + "\" is not offered by " + Describe (popUp) + ".");
    Act ([&] { popUp.UserChoose (family); });
}

void Driver::TypeText (TextEdit& edit, const Tavi::UniString& text)
{
    RequireUsable (edit, "type into");
    Act ([&] { edit.UserType (text); });
}

void Driver::TypeText (IntEdit& edit, const Tavi::UniString& text)
{
    const auto value = TextToNumber (text, IntegerKind);
    // The range is tested on the double because converting one that does not fit into Int32 is
    // undefined. 3000000000 is refused here, yet it lies within the range that PosIntEdit takes.
    if (!value.has_value () || *value < double (INT32_MIN) || *value > double (INT32_MAX))
        throw DriverException ("\"" + text.ToUtf8 () + "\" is not an integer.");
    EnterValue (edit, Int32 (*value));
}

void Driver::TypeText (PosIntEdit& edit, const Tavi::UniString& text)
{
    const auto value = TextToNumber (text, IntegerKind);
    // Zero is accepted, and the upper limit is 4294967295.
    if (!value.has_value () || *value < 0.0 || *value > double (UINT32_MAX))
        throw DriverException ("\"" + text.ToUtf8 () + "\" is not a positive integer.");
    EnterValue (edit, UInt32 (*value));
}

void Driver::TypeText (RealEdit& edit, const Tavi::UniString& text)
{
    // The value kind of the field decides how the text is read, so a text valid for one field may
    // be refused by another.
    const auto value = TextToNumber (text, edit.GetValueKind ());
    if (!value.has_value ())
        throw DriverException ("\"" + text.ToUtf8 () + "\" is not a number for " + Describe (edit) + ".");
    EnterValue (edit, *value);
}

void Driver::EnterValue (IntEdit& edit, Int32 value)
{
    // The numeric TypeText overloads end in EnterValue, so a text that is not a valid number is
    // reported before a hidden or disabled field is.
    RequireUsable (edit, "type into");
    Act ([&] { edit.UserEnter (value); });
}

void Driver::EnterValue (PosIntEdit& edit, UInt32 value)
{
    RequireUsable (edit, "type into");
    Act ([&] { edit.UserEnter (value); });
}

void Driver::EnterValue (RealEdit& edit, double value)
{
    RequireUsable (edit, "type into");
    Act ([&] { edit.UserEnter (value); });
}

void Driver::PressButton (ButtonItem& button)
{
    RequireUsable (button, "press");
    Act ([&] { button.UserClick (); });
}

void Driver::Toggle (CheckItem& item)
{
    RequireUsable (item, "toggle");
    Act ([&] { item.UserToggle (); });
}

void Driver::SelectRadioButton (RadioButton& button)
{
    RequireUsable (button, "select");
    Act ([&] { button.UserSelect (); });
}

void Driver::SetFocus (Item& item)
{
    RequireUsable (item, "focus");
    Act ([&] { item.SetFocus (); });
}

bool Driver::PressHotKey (Panel& panel, Key::Code key, Key::Modifier modifiers)
{
    // Set inside the dispatched action and returned afterwards. The key goes to the panel and not
    // to an item, so there is no check for a usable item.
    bool processed = false;
    Act ([&] { processed = panel.UserPressHotKey (key, modifiers); });
    return processed;
}

void Driver::Resize (Panel& panel, Int32 dh, Int32 dv)
{
    Act ([&] { panel.UserResize (dh, dv); });
}

void Driver::ChangeScale (Panel& panel, double scale)
{
    Act ([&] { panel.UserChangeScale (scale); });
}

void Driver::Open (Panel& panel)
{
    if (dynamic_cast<ModalDialog*> (&panel) != nullptr)
        throw DriverException ("A modal dialog opens with Invoke, not with the driver.");
    Act ([&] { panel.OpenPanel (); });
}

void Driver::Close (Panel& panel)
{
    Act ([&] {
        // A modal dialog gets a Cancel request. Another panel is asked first and stays open if
        // RequestClose returns false, so the caller cannot take the panel for closed after this
        // call.
        if (auto* modal = dynamic_cast<ModalDialog*> (&panel))
            modal->PostCloseRequest (ModalDialog::Cancel);
        else if (panel.RequestClose (true))
            panel.ClosePanel (true);
    });
}

void Driver::ProcessEvents ()
{
    // The empty action is there for what Dispatch does besides running it.
    Act ([] {});
}

void Driver::Idle ()
{
    EventLoop::Get ().SendIdle ();
}

}  // namespace Testing
}  // namespace DG
