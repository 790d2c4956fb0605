/*
 * Fills a list from the floor array, back to front, and records the story index of each line in
 * storyOfLine. Line n belongs to storyOfLine[n - 1], and both the selection and the line lookup go
 * through that array, so it must grow in step with the list. OK closes the dialog only when the
 * selected line leads to a story; Cancel closes it regardless.
 */
#include "toolkit/usercontrols/SelectStoryDialog.hpp"

namespace OrvanUserInterface {

SelectStoryDialog::SelectStoryDialog (Tavi::Int32 /*dialogType*/, const EDB::FloorStructure* floors, const EDB::Selection& /*selection*/,
                                      Tavi::Int16 currentStory, StoryNameFunction storyName, bool /*showRelative*/,
                                      Tavi::Optional<Tavi::Int16> /*preferredStory*/, bool /*allowNone*/)
    : ModalDialog ("Select Story", 300, 320),
      stories (*this, DG::Rect (10, 10, 290, 270)),
      okButton (*this, DG::Rect (210, 285, 290, 310)),
      cancelButton (*this, DG::Rect (120, 285, 200, 310))
{
    stories.SetTabFieldCount (1);
    stories.SetTabFieldProperties (1, 0, stories.GetItemWidth ());
    okButton.SetText ("OK");
    cancelButton.SetText ("Cancel");
    okButton.Attach (*this);
    SetDefaultButton (okButton);
    cancelButton.Attach (*this);
    // The buttons are already set up here, so without floors the dialog opens with an empty list
    // and can still be cancelled.
    if (floors == nullptr)
        return;
    const Tavi::Array<EDB::Floor>& all = floors->GetFloors ();
    // The index is unsigned, so the loop counts from the size down to 1 and reads i - 1; it never
    // steps below zero and does nothing for an empty array.
    for (Tavi::USize i = all.GetSize (); i > 0; --i) {
        const EDB::Floor& floor = all[i - 1];
        // The floor's own name is the default, which the callback may overwrite. Its answer is not
        // looked at, only the text it leaves.
        Tavi::UniString name = floor.name;
        if (storyName)
            storyName (floor.index, name);
        stories.AppendItem ();
        const Tavi::Int16 line = stories.GetItemCount ();
        stories.SetTabItemText (line, 1, Tavi::UniString::Printf ("%d. %T", floors->FloorNumberToDisplayNumber (floor.index), name));
        storyOfLine.Push (floor.index);
        if (floor.index == currentStory)
            stories.SelectItem (line);
    }
}

SelectStoryDialog::~SelectStoryDialog ()
{
    okButton.Detach (*this);
    cancelButton.Detach (*this);
}

Tavi::Int16 SelectStoryDialog::GetSelectedStoryIdx () const
{
    const Tavi::Int16 line = stories.GetSelectedItem ();
    // A line outside 1 to the number of recorded stories, such as 0, has no entry and gives
    // InvalidFloorNumber.
    return line >= 1 && Tavi::USize (line) <= storyOfLine.GetSize () ? storyOfLine[Tavi::USize (line - 1)] : EDB::InvalidFloorNumber;
}

Tavi::Int16 SelectStoryDialog::FindStoryLine (Tavi::Int16 storyIndex) const
{
    for (Tavi::USize i = 0; i < storyOfLine.GetSize (); ++i)
        if (storyOfLine[i] == storyIndex)
            return Tavi::Int16 (i + 1);
    return 0;
}

void SelectStoryDialog::ButtonClicked (const DG::ButtonClickEvent& event)
{
    if (event.GetSource () == &okButton) {
        if (GetSelectedStoryIdx () != EDB::InvalidFloorNumber)
            PostCloseRequest (Accept);
    } else if (event.GetSource () == &cancelButton) {
        PostCloseRequest (Cancel);
    }
}

}  // namespace OrvanUserInterface
