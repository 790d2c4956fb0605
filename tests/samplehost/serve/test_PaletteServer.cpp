// The palette server without a browser: requests over loopback, answered with the snapshot.
#include <filesystem>

#include "ServedSampleBuilding.hpp"

namespace {

using namespace ServeTesting;

constexpr int CriteriaSetMenu = 3;

class PaletteServerTest : public ServedSampleBuilding {
protected:
    json State () { return Get200 ("/api/state"); }
};

// Reads the name of the chosen set out of the pop-up's snapshot. The selected property arrives as
// text and is used directly as the table index; cell 2 holds the entry's text, whose leading
// blanks are cut off.
std::string SelectedSet (const json& state)
{
    const json* popUp = FindNode (state.at ("page"), "PopUp", CriteriaSetPopUp);
    const int selected = std::stoi (popUp->at ("properties").at ("selected").get<std::string> ());
    const std::string text = popUp->at ("table").at (selected).at (2).get<std::string> ();
    return text.substr (text.find_first_not_of (' '));
}

// Control ids and entry numbers as the actions send them. An entry number means something only
// together with its control, so WallEntry and ImportEntry can share the value 5.
constexpr int AddSplitButton = 6;
constexpr int ValueTextEdit = 40;
constexpr int CriteriaList = 46;
constexpr int ElementTypePopup = 17;
constexpr int WallEntry = 5;
constexpr int ImportEntry = 5;

TEST_F (PaletteServerTest, TheStateIsTheTabPageAndAnActionAnswersWithTheFileDialogItOpened)
{
    // Kept until the end of the test, where the page after the cancelled import is compared with
    // it.
    const json state = State ();
    EXPECT_TRUE (state.at ("modal").is_null ());
    EXPECT_EQ (SelectedSet (state), "All Elements");
    ASSERT_NE (FindNode (state.at ("page"), "TabPage"), nullptr);

    // The action is answered while the file dialog is still open, so the snapshot already carries
    // the dialog as its modal part.
    const json open = Act200 ({ { "action", "choose" }, { "item", CriteriaSetMenu }, { "entry", ImportEntry } });
    ASSERT_EQ (open.at ("modal").value ("kind", ""), "file") << open.at ("modal").dump ();
    EXPECT_FALSE (open.at ("modal").at ("save").get<bool> ());
    // While the program waits, only the answer is taken; a name with a folder is refused.
    EXPECT_EQ (Act (json ({ { "action", "choose" }, { "item", CriteriaSetPopUp }, { "entry", 3 } }).dump ()).first, 409);
    // The refused name does not use up the dialog: the next line still finds it waiting.
    EXPECT_EQ (Act (json ({ { "action", "answer-file" }, { "name", "../outside.xml" } }).dump ()).first, 400);
    EXPECT_EQ (State ().at ("modal").value ("kind", ""), "file");

    const json closed = Act200 ({ { "action", "answer-file" }, { "cancel", true } });
    EXPECT_TRUE (closed.at ("modal").is_null ());
    // Comparing the dumped text covers the whole page, so a cancelled import may not alter a
    // single property.
    EXPECT_EQ (closed.at ("page").dump (), state.at ("page").dump ());
}

TEST_F (PaletteServerTest, BadRequestsAreRefusedWithAMessageAndChangeNothing)
{
    const std::string before = State ().at ("page").dump ();
    // 100 * 1024 is 102400 characters of padding. The body around it is well formed, so the
    // refusal with 413 is due to its size.
    const std::string big (100 * 1024, 'x');
    // The statuses fall into groups: 400 for a body that is malformed or does not fit its target,
    // 404 for an item or panel that does not exist, 409 for an action the present state does not
    // allow, and 413 for too much data.
    const struct {
        const char* why;
        std::string body;
        int         status;
    } cases[] = {
        { "malformed", "{\"action\":", 400 },
        { "not an object", "[1,2]", 400 },
        { "no action", "{}", 400 },
        { "unknown action", R"({"action":"explode"})", 400 },
        { "missing item", R"({"action":"press"})", 400 },
        { "unknown item", R"({"action":"press","item":999})", 404 },
        { "unknown panel", R"({"action":"press","panel":77,"item":1})", 404 },
        { "item of another kind", R"({"action":"type","item":2,"text":"a"})", 400 },
        { "entry out of range", R"({"action":"choose","item":2,"entry":999})", 400 },
        { "entry of the wrong type", R"({"action":"choose","item":2,"entry":"3"})", 400 },
        { "disabled menu entry", R"({"action":"choose","item":3,"entry":1})", 409 },
        { "unknown key", R"({"action":"key","key":"F13"})", 400 },
        { "a value for a pop-up control", R"({"action":"value","item":17,"value":1})", 400 },
        { "a font for what is no font pop-up", R"({"action":"font","item":2,"family":"Arial"})", 400 },
        { "answer with no dialog", R"({"action":"answer-dialog","accept":true})", 409 },
        { "oversized", R"({"action":"state","pad":")" + big + "\"}", 413 },
    };
    // Act is used instead of Act200 because a refusal is the expected answer; each one must also
    // carry a non-empty error text.
    for (const auto& c : cases) {
        const auto [status, answer] = Act (c.body);
        EXPECT_EQ (status, c.status) << c.why;
        EXPECT_TRUE (answer.is_object () && answer.contains ("error") && !answer.at ("error").get<std::string> ().empty ()) << c.why;
    }

    // The body would be a good request; what is refused is its content type, with 415.
    const httplib::Result notJson = client->Post ("/api/action", R"({"action":"state"})", "text/plain");
    ASSERT_TRUE (notJson);
    EXPECT_EQ (notJson->status, 415);
    EXPECT_EQ (client->Get ("/no/such/page")->status, 404);
    // The path is one that normally answers 200. The foreign Host header alone leads to 403.
    const httplib::Result foreign = client->Get ("/api/state", httplib::Headers { { "Host", "evil.example:80" } });
    ASSERT_TRUE (foreign);
    EXPECT_EQ (foreign->status, 403);

    EXPECT_EQ (State ().at ("page").dump (), before);
}

TEST_F (PaletteServerTest, AModalDialogWaitsInThePageAndIsAnsweredThere)
{
    const json before = State ();
    const json open = Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } });
    ASSERT_EQ (open.at ("modal").value ("kind", ""), "dialog") << open.at ("modal").dump ();
    const json& dialog = open.at ("modal").at ("panel");
    EXPECT_EQ (dialog.value ("type", ""), "MultiItemSelectionDialog");
    EXPECT_FALSE (dialog.at ("children").empty ());
    // Reading the state leaves the dialog waiting; it takes an answer to close it.
    EXPECT_EQ (State ().at ("modal").value ("kind", ""), "dialog");

    const json closed = Act200 ({ { "action", "answer-dialog" }, { "accept", false } });
    EXPECT_TRUE (closed.at ("modal").is_null ());
    EXPECT_EQ (closed.at ("page").dump (), before.at ("page").dump ());
}

// The rows of the criteria list as the answer shows them: the cells after line and flags.
std::vector<std::vector<std::string>> Rows (const json& state)
{
    std::vector<std::vector<std::string>> rows;
    const json* list = FindNode (state.at ("page"), "SingleSelListBox", CriteriaList);
    // Index 0 is passed over because the entries start at 1, which makes a table index equal to
    // the list box line that a click names.
    for (std::size_t i = 1; i < list->at ("table").size (); ++i) {
        const json& row = list->at ("table").at (i);
        rows.push_back ({ row.at (2).get<std::string> (), row.at (3).get<std::string> (), row.at (4).get<std::string> () });
    }
    return rows;
}

long long Total (const json& state)
{
    return state.at ("counts").at ("total").get<long long> ();
}

using Rows3 = std::vector<std::vector<std::string>>;

TEST_F (PaletteServerTest, AnEditIsUndoneAndRedoneWithTheHotKeysAndItsDrawingIsSent)
{
    const json start = State ();
    // Selects the criteria row first, so that the choice in the type pop-up below applies to it.
    Act200 ({ { "action", "click" }, { "item", CriteriaList }, { "line", 1 }, { "column", 3 } });
    const json walls = Act200 ({ { "action", "choose" }, { "item", ElementTypePopup }, { "entry", WallEntry } });
    EXPECT_EQ (Rows (walls), (Rows3 { { "Element Type", "is", "Wall" } }));
    // The starting row accepts all types, so restricting it to walls has to lower the count.
    ASSERT_LT (Total (walls), Total (start));
    // The handler drew the tool's icon and the type's name in the value cell.
    json expected = json::parse (R"([{"panel":0,"item":46,"line":1,"tab":3,"width":90,"height":18,"description":"Wall","commands":[
        {"kind":"text","rect":[26,2,88,16],"text":"Wall","bold":false,"italic":false,"underline":false,"color":"#141414"},
        {"kind":"icon","rect":[2,2,22,16],"icon":10010,"name":"","disabled":false}]}])");
    // The panel's id is known only at run time, so the 0 in the expected text is replaced by the
    // id of the tab page.
    expected[0]["panel"] = FindNode (walls.at ("page"), "TabPage")->at ("id");
    EXPECT_EQ (walls.at ("drawings"), expected);

    // Both the row and the live count must return to the start; checking the row alone would miss
    // a count that was not refreshed.
    const json undone = Act200 ({ { "action", "key" }, { "key", "Z" }, { "ctrl", true } });
    EXPECT_EQ (Rows (undone), (Rows3 { { "Element Type", "is", "All Types" } }));
    EXPECT_EQ (Total (undone), Total (start));
    const json redone = Act200 ({ { "action", "key" }, { "key", "Y" }, { "ctrl", true } });
    EXPECT_EQ (Rows (redone), Rows (walls));
    EXPECT_EQ (Total (redone), Total (walls));
    // Redo has to send the cell's drawing again, equal to the one the first edit produced.
    EXPECT_EQ (redone.at ("drawings"), expected);
}

TEST_F (PaletteServerTest, AValueTypedIntoARowsEditShowsInItsCellAndChangesTheCount)
{
    // Element ID from the chooser: its group opened, the property added, the dialog accepted.
    const int chooser = Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } }).at ("modal").at ("panel").at ("id");
    const json opened = Act200 ({ { "action", "double-click" }, { "panel", chooser }, { "item", 1 }, { "line", 3 }, { "column", 1 } });
    const json& groups = FindNode (opened.at ("modal").at ("panel"), "SingleSelListBox", 1)->at ("table");
    // Lines start at 1, so 0 can stand for "not found" in the check after the loop.
    int line = 0;
    for (std::size_t i = 1; i < groups.size (); ++i)
        if (groups.at (i).at (2) == "  Element ID")   // indented under its group
            line = int (i);
    ASSERT_NE (line, 0) << groups.dump ();
    // The order matters: the property's line is selected, item 3 adds it to the choice, and item 5
    // accepts the dialog.
    Act200 ({ { "action", "click" }, { "panel", chooser }, { "item", 1 }, { "line", line }, { "column", 1 } });
    Act200 ({ { "action", "press" }, { "panel", chooser }, { "item", 3 } });
    const json added = Act200 ({ { "action", "press" }, { "panel", chooser }, { "item", 5 } });
    ASSERT_TRUE (added.at ("modal").is_null ());
    EXPECT_EQ (Rows (added), (Rows3 { { "Element Type", "is", "All Types" }, { "Element ID", "contains", "" } }));
    // The new row has an empty value, and "contains" with an empty value matches no element here,
    // so the total drops to 0.
    EXPECT_EQ (Total (added), 0);

    const json typed = Act200 ({ { "action", "type" }, { "item", ValueTextEdit }, { "text", "WE-0" } });
    EXPECT_EQ (Rows (typed), (Rows3 { { "Element Type", "is", "All Types" }, { "Element ID", "contains", "WE-0" } }));
    EXPECT_GT (Total (typed), 0);
    // The total must lie strictly between 0 and the number of elements, which shows that the text
    // really filters.
    EXPECT_LT (Total (typed), typed.at ("counts").at ("elements").get<long long> ());
    const json narrower = Act200 ({ { "action", "type" }, { "item", ValueTextEdit }, { "text", "WE-00" } });
    EXPECT_EQ (Rows (narrower).back ().back (), "WE-00");
    // "WE-00" contains "WE-0", so its matches are among the earlier ones; the count must be
    // strictly smaller.
    EXPECT_LT (Total (narrower), Total (typed));

    // The typing is one step: undone, the value is empty again; redone, it is back.
    const json undone = Act200 ({ { "action", "key" }, { "key", "Z" }, { "ctrl", true } });
    // Two type actions were sent, "WE-0" and then "WE-00", but one undo goes back to the empty
    // value and does not stop at "WE-0".
    EXPECT_EQ (Rows (undone), Rows (added));
    EXPECT_EQ (Total (undone), 0);
    const json redone = Act200 ({ { "action", "key" }, { "key", "Y" }, { "ctrl", true } });
    EXPECT_EQ (Rows (redone), Rows (narrower));
    EXPECT_EQ (Total (redone), Total (narrower));
}

TEST_F (PaletteServerTest, ThePagesModulesAndIconsAreServedAndNothingBesideThem)
{
    // In the last two paths %2e stands for a dot and %2f for a slash, so they spell
    // "../CMakeLists.txt" and "icons/../palette.js". They get 404 like a name that does not exist,
    // even though /palette.js itself is served.
    const struct {
        const char* path;
        int         status;
        const char* type;
    } cases[] = {
        { "/", 200, "text/html; charset=utf-8" },
        { "/palette.js", 200, "text/javascript; charset=utf-8" },
        { "/palette-panel.js", 200, "text/javascript; charset=utf-8" },
        { "/palette.css", 200, "text/css; charset=utf-8" },
        { "/icons/10010.svg", 200, "image/svg+xml; charset=utf-8" },
        { "/icons/99.svg", 404, "" },
        { "/no-such-module.js", 404, "" },
        { "/CMakeLists.txt", 404, "" },
        { "/%2e%2e/CMakeLists.txt", 404, "" },
        { "/icons/..%2fpalette.js", 404, "" },
    };
    for (const auto& c : cases) {
        const httplib::Result result = client->Get (c.path);
        ASSERT_TRUE (result) << c.path;
        EXPECT_EQ (result->status, c.status) << c.path;
        // The type and a non-empty body are checked for served files alone; the refused rows leave
        // their type empty.
        if (c.status == 200) {
            EXPECT_EQ (result->get_header_value ("Content-Type"), c.type) << c.path;
            EXPECT_FALSE (result->body.empty ()) << c.path;
        }
    }
}

TEST_F (PaletteServerTest, StoppingWithADialogOpenCancelsItAndEnds)
{
    ASSERT_EQ (Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } }).at ("modal").value ("kind", ""), "dialog");
    // The dialog is deliberately left unanswered: Stop has to end its wait by itself, or this call
    // would not return.
    server->Stop ();
    // A result that converts to false means there was no HTTP answer at all, as opposed to an
    // error status.
    EXPECT_FALSE (client->Get ("/api/state"));
}

}  // namespace
