/*
 * A click in the check list writes straight into the caller's MultipleChoiceData, which tells its
 * own observers; the dialog then redraws its lines from that data, so the list is only a view. In
 * the text dialog the edit control holds the text, and each change event is passed on to
 * observers, who read the text back through the dialog. The OK buttons merely post a close
 * request: there is nothing left to commit, and nothing is rolled back. Both dialogs attach to
 * their controls in the constructor and must detach in the destructor.
 */
#include "toolkit/usercontrols/PopUpDialogs.hpp"

#include <algorithm>

namespace UD {

MultipleChoiceDataObserver::~MultipleChoiceDataObserver () = default;
MultiLineEditPopUpDialogObserver::~MultiLineEditPopUpDialogObserver () = default;

Tavi::USize MultipleChoiceData::AddItem (const Tavi::UniString& text, Tavi::UInt64 value, bool checked)
{
    items.push_back ({ text, value, checked });
    return items.size () - 1;
}

void MultipleChoiceData::SetChecked (Tavi::USize index, bool checked)
{
    MultipleChoiceItem& item = items.at (index);
    // Setting a state the item already has ends here, so observers hear of real changes only, and
    // one that sets the same value again starts no endless round.
    if (item.checked == checked)
        return;
    item.checked = checked;
    observers.NotifyAll ([&] (MultipleChoiceDataObserver& o) { o.MultipleChoiceDataChanged (*this); });
}

Tavi::Array<Tavi::USize> MultipleChoiceData::GetCheckedItems () const
{
    Tavi::Array<Tavi::USize> result;
    for (Tavi::USize i = 0; i < items.size (); ++i)
        if (items[i].checked)
            result.push_back (i);
    return result;
}

// Each item adds 18 to the height, up to 15 items: 3 items give 94, 20 items give 310. The data is
// kept by reference and must outlive the dialog.
MultipleChoicePopUpDialog::MultipleChoicePopUpDialog (const DG::Item& anchor, MultipleChoiceData& data)
    : ModalDialog ("Choose", 220, Int32 (std::min<Tavi::USize> (data.GetItemCount (), 15)) * 18 + 40),
      data (data),
      anchorPanelId (anchor.GetPanelId ()),
      anchorItemId (anchor.GetId ()),
      list (*this, DG::Rect (2, 2, 218, GetClientHeight () - 32)),
      closeButton (*this, DG::Rect (140, GetClientHeight () - 28, 216, GetClientHeight () - 4))
{
    list.SetTabFieldCount (2);
    list.SetTabFieldProperties (1, 0, 20, DG::ListBox::Center);
    list.SetTabFieldProperties (2, 20, list.GetItemWidth ());
    list.Attach (*this);
    closeButton.SetText ("OK");
    closeButton.Attach (*this);
    SetDefaultButton (closeButton);
    Refresh ();
}

MultipleChoicePopUpDialog::~MultipleChoicePopUpDialog ()
{
    list.Detach (*this);
    closeButton.Detach (*this);
}

// Matches the line count to the data first, then rewrites both fields of each line, so it serves
// the first fill as well as later updates. With 5 lines and 3 items, the two bottom lines go.
void MultipleChoicePopUpDialog::Refresh ()
{
    const auto& items = data.GetItems ();
    while (list.GetItemCount () > Int16 (items.size ()))
        list.DeleteItem (DG::ListBox::BottomItem);
    while (list.GetItemCount () < Int16 (items.size ()))
        list.AppendItem ();
    for (Tavi::USize i = 0; i < items.size (); ++i) {
        list.SetTabItemText (Int16 (i + 1), 1, items[i].checked ? "x" : "");
        list.SetTabItemText (Int16 (i + 1), 2, items[i].text);
    }
}

void MultipleChoicePopUpDialog::ListBoxClicked (const DG::ListBoxClickEvent& event)
{
    const Int16 line = event.GetListItem ();
    if (line < 1 || line > Int16 (data.GetItemCount ()))
        return;
    const Tavi::USize index = Tavi::USize (line - 1);
    data.SetChecked (index, !data.IsChecked (index));
    Refresh ();
}

void MultipleChoicePopUpDialog::ButtonClicked (const DG::ButtonClickEvent&)
{
    PostCloseRequest (Accept);
}

MultiLineEditPopUpDialog::MultiLineEditPopUpDialog (const DG::Item& anchor, Int32 width, Int32 height, const Tavi::UniString& text)
    : ModalDialog ("Edit", width, height),
      anchorPanelId (anchor.GetPanelId ()),
      anchorItemId (anchor.GetId ()),
      edit (*this, DG::Rect (2, 2, width - 2, height - 30)),
      closeButton (*this, DG::Rect (width - 80, height - 26, width - 4, height - 4))
{
    // The text is set before the dialog attaches, so the initial text does not reach
    // TextEditChanged as a change.
    edit.SetText (text);
    edit.Attach (*this);
    closeButton.SetText ("OK");
    closeButton.Attach (*this);
    SetDefaultButton (closeButton);
}

MultiLineEditPopUpDialog::~MultiLineEditPopUpDialog ()
{
    edit.Detach (*this);
    closeButton.Detach (*this);
}

Tavi::Array<Tavi::UniString> MultiLineEditPopUpDialog::GetLines () const
{
    std::vector<Tavi::UniString> lines = edit.GetText ().Split ("\n");
    for (Tavi::UniString& line : lines)
        if (line.EndsWith ("\r"))
            line = line.GetSubstring (0, line.GetLength () - 1);
    // Runs after the "\r" is cut off, since a line of just "\r" would not count as empty:
    // "a\r\nb\r\n\r\n" gives "a" and "b".
    while (!lines.empty () && lines.back ().IsEmpty ())
        lines.pop_back ();
    return Tavi::Array<Tavi::UniString> (std::move (lines));
}

void MultiLineEditPopUpDialog::TextEditChanged (const DG::TextEditChangeEvent&)
{
    observers.NotifyAll ([&] (MultiLineEditPopUpDialogObserver& o) { o.MultiLineEditPopUpDialogChanged (*this); });
}

void MultiLineEditPopUpDialog::ButtonClicked (const DG::ButtonClickEvent&)
{
    PostCloseRequest (Accept);
}

}  // namespace UD
