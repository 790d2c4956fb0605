// A value typed into a row's on-tab edit, as the list shows it: the row's cells are drawn
// again at once and the change of the row's criterion is announced once, whatever edit the
// row uses (text, pen number, length).
#include <functional>

#include "RegisteredRows.hpp"
#include "UI/CriteriaList/CriteriaColumnIds.hpp"
#include "UI/CriteriaList/CriteriaListObserver.hpp"
#include "UI/CriteriaList/PenCriteriaListItem.hpp"
#include "UI/CriteriaList/TextCriteriaListItem.hpp"
#include "UI/CriteriaList/WallRefLineOffsetCriteriaListItem.hpp"
#include "engine/AttributeGuids.hpp"
#include "toolkit/Edits.hpp"

using namespace CriteriaSetEditor;
using namespace RegistryTests;

namespace {

class TypedValues : public RegisteredRows, public CriteriaListObserver {
protected:
    TypedValues () { list->Attach (*this); }
    ~TypedValues () override { list->Detach (*this); }
    void ListContentChanged () override { ++announced; }

    // The texts of the row's cells, as the list box holds them now (nothing redrawn first).
    std::string Shown (const SingleCriteriaItem& row)
    {
        const Tavi::Int16 line = list->SearchItem (row);
        std::string shown;
        for (Tavi::Int16 column = NameColumn; column <= Lines ().GetTabFieldCount (); ++column)
            shown += Lines ().GetTabItemText (line, column).ToUtf8 () + "|";
        return shown;
    }

    int announced = 0;
};

}  // namespace

TEST_F (TypedValues, TheRowIsShownAgainAndItsChangeAnnouncedOnce)
{
    struct Case {
        const char* what;
        std::function<SingleCriteriaItem& ()> add;
        std::function<void (const char*)> type;
        const char* value;
        const char* shows;
    };
    const Case cases[] = {
        { "text", [this] () -> SingleCriteriaItem& { return Add<TextCriteriaListItem> (MirelEF::TextContentGuid); },
          [this] (const char* v) { driver.TypeText (*Controls ().textEdit, v); }, "Sill", "Sill" },
        { "pen", [this] () -> SingleCriteriaItem& { return Add<PenCriteriaListItem> (MirelEF::LinePenGuid); },
          [this] (const char* v) { driver.TypeText (*Controls ().posIntEdit, v); }, "91", "91" },
        { "length", [this] () -> SingleCriteriaItem& { return Add<WallRefLineOffsetCriteriaListItem> (MirelEF::WallRefLineOffsetGuid); },
          [this] (const char* v) { driver.TypeText (*Controls ().lengthEdit, v); }, "0.2", "0.200" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        SingleCriteriaItem& row = c.add ();
        const std::string before = Shown (row);
        announced = 0;
        c.type (c.value);
        const std::string after = Shown (row);
        EXPECT_NE (after, before);
        EXPECT_NE (after.find (std::string ("|") + c.shows), std::string::npos) << after;
        EXPECT_EQ (announced, 1);
        // The same value again changes nothing and is not announced.
        c.type (c.value);
        EXPECT_EQ (Shown (row), after);
        EXPECT_EQ (announced, 1);
    }
}
