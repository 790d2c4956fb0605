#pragma once
// The host's story selection dialog: the stories of the floor structure, highest first, as
// "display number. name"; the current story is selected when the dialog opens. Accepting
// it needs a chosen story.
#include <functional>

#include "base/UniString.hpp"
#include "model/FloorStructure.hpp"
#include "toolkit/Buttons.hpp"
#include "toolkit/ListBox.hpp"
#include "toolkit/Panel.hpp"

namespace EDB {
class Selection;
}

namespace OrvanUserInterface {

class SelectStoryDialog : public DG::ModalDialog, public DG::ButtonObserver {
public:
    // Answers a story's name (false when the story has none of its own; the text is then
    // what the host shows instead).
    using StoryNameFunction = std::function<bool (Tavi::Int16 storyIndex, Tavi::UniString& name)>;

    // Dialog type 0 lists every story. The selection is where the dialog was asked from; the
    // stand-in reads nothing of it. showRelative, preferredStory and allowNone are accepted
    // as the host's dialog takes them; the stand-in only lists stories.
    SelectStoryDialog (Tavi::Int32 dialogType, const EDB::FloorStructure* floors, const EDB::Selection& selection,
                       Tavi::Int16 currentStory, StoryNameFunction storyName, bool showRelative = false,
                       Tavi::Optional<Tavi::Int16> preferredStory = {}, bool allowNone = false);
    ~SelectStoryDialog () override;
    const char* GetTypeName () const override { return "SelectStoryDialog"; }

    // The chosen story; EDB::InvalidFloorNumber when none is chosen.
    Tavi::Int16 GetSelectedStoryIdx () const;
    // The list line of a story; 0 when the dialog does not list it.
    Tavi::Int16 FindStoryLine (Tavi::Int16 storyIndex) const;

    DG::SingleSelListBox& GetStoryList () { return stories; }
    DG::Button& GetOKButton () { return okButton; }
    DG::Button& GetCancelButton () { return cancelButton; }

    void ButtonClicked (const DG::ButtonClickEvent& event) override;

private:
    Tavi::Array<Tavi::Int16> storyOfLine;
    DG::SingleSelListBox     stories;
    DG::Button               okButton;
    DG::Button               cancelButton;
};

}  // namespace OrvanUserInterface
