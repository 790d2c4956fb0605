// The plan of the palette over loopback: it agrees with the live count and with the why-not
// answer element by element, and refuses bad requests with a message, changing nothing.
#include <filesystem>

#include "ServedSampleBuilding.hpp"

namespace {

using namespace ServeTesting;

// Adds choosing a set by name to the served building, so the tests do not depend on the set's
// position in the pop-up.
class PlanRoutesTest : public ServedSampleBuilding {
protected:
    // Chooses the stored set in the strip, as the page does.
    json ChooseStoredSet (const std::string& name)
    {
        const json state = Get200 ("/api/state");
        const json* popUp = FindNode (state.at ("page"), "PopUp", CriteriaSetPopUp);
        EXPECT_NE (popUp, nullptr);
        const json& table = popUp->at ("table");
        // The table index is sent back unchanged as the entry number; it starts at 1, like the
        // entries.
        for (std::size_t entry = 1; entry < table.size (); ++entry) {
            const std::string text = table.at (entry).at (2).get<std::string> ();
            const std::size_t start = text.find_first_not_of (' ');
            // The npos test must come first: for an empty or blank text, substr would throw
            // out_of_range.
            if (start != std::string::npos && text.substr (start) == name)
                return Act200 ({ { "action", "choose" }, { "item", CriteriaSetPopUp }, { "entry", entry } });
        }
        ADD_FAILURE () << "no stored set " << name;
        return json ();
    }
};

TEST_F (PlanRoutesTest, ThePlanAgreesWithTheCountAndWithTheAnswerForEachElement)
{
    // Without a story in the query the plan is that of the ground floor. This answer is taken
    // before a set is chosen and also supplies the story list for the loop below.
    const json all = Get200 ("/api/plan");
    EXPECT_EQ (all.at ("story").at ("name"), "Ground Floor");
    ASSERT_EQ (all.at ("stories").size (), 4u);
    EXPECT_TRUE (all.at ("ready").get<bool> ());
    EXPECT_GT (all.at ("elements").get<int> (), 40);
    EXPECT_EQ (all.at ("matching"), all.at ("elements")) << "all types: everything on the plan matches";

    const json state = ChooseStoredSet ("Exterior Walls");
    const int total = state.at ("counts").at ("total").get<int> ();
    int matchingOnPlans = 0;
    for (const json& story : all.at ("stories")) {
        const json plan = Get200 ("/api/plan?story=" + std::to_string (story.at ("index").get<int> ()));
        // The story descriptions come from the first answer, so this also shows that choosing a
        // set leaves them unchanged.
        EXPECT_EQ (plan.at ("story"), story);
        int matching = 0;
        for (const json& item : plan.at ("items")) {
            // rfind with position 0 tests for a prefix: a label starting with "Wall WE-" counts as
            // exterior, one starting with "Wall MW-" does not.
            const bool exterior = item.at ("label").get<std::string> ().rfind ("Wall WE-", 0) == 0;
            EXPECT_EQ (item.at ("matches").get<bool> (), exterior) << item.at ("label");
            const json why = Get200 ("/api/plan/why?element=" + item.at ("id").get<std::string> ());
            EXPECT_EQ (why.at ("matches"), item.at ("matches")) << item.at ("label") << ": " << why.at ("summary");
            EXPECT_EQ (why.at ("label"), item.at ("label"));
            // Counted from the labels, not from the server's flags, so the comparison with the
            // plan's own matching number is independent of them.
            matching += exterior ? 1 : 0;
        }
        EXPECT_EQ (plan.at ("matching").get<int> (), matching) << story;
        EXPECT_EQ (matching, 4) << "four exterior walls on " << story;
        matchingOnPlans += matching;
    }
    // The exterior walls are all on the plans; the count is of the whole project.
    EXPECT_EQ (matchingOnPlans, total);

    // A wall of the module is on the layer the set leaves out: the answer names the row.
    const json first = Get200 ("/api/plan?story=1");
    int moduleWalls = 0;
    for (const json& item : first.at ("items")) {
        if (item.at ("label").get<std::string> ().rfind ("Wall MW-", 0) != 0)
            continue;
        ++moduleWalls;
        const json why = Get200 ("/api/plan/why?element=" + item.at ("id").get<std::string> ());
        EXPECT_FALSE (why.at ("matches").get<bool> ());
        EXPECT_NE (why.at ("summary").get<std::string> ().find ("does not match"), std::string::npos) << why.dump ();
        // One failed row that names the layer is enough; other rows of the set may match or fail.
        bool layerRowFailed = false;
        for (const json& row : why.at ("rows"))
            layerRowFailed = layerRowFailed || (!row.at ("matched").get<bool> () && row.at ("row").get<std::string> ().find ("Layer") != std::string::npos);
        EXPECT_TRUE (layerRowFailed) << why.dump ();
    }
    // Without this count the loop would also pass if no module wall were found.
    EXPECT_EQ (moduleWalls, 2);
}

TEST_F (PlanRoutesTest, BadRequestsAreRefusedWithAMessageAndChangeNothing)
{
    // Both the page and a plan are kept as text, since a refused plan request must leave either
    // unchanged.
    const std::string page = Get200 ("/api/state").at ("page").dump ();
    const std::string plan = Get200 ("/api/plan?story=1").dump ();
    // 400 is for a parameter that is missing, repeated or unreadable, 404 for a well-formed one
    // that names nothing. So story 7 gives 404, while 99999999999, too large for a 32-bit integer,
    // gives 400. %7B and %7D are the braces around the id.
    const struct {
        const char* why;
        std::string path;
        int         status;
    } cases[] = {
        { "story not a number", "/api/plan?story=first", 400 },
        { "story out of range", "/api/plan?story=99999999999", 400 },
        { "story that is not there", "/api/plan?story=7", 404 },
        { "story given twice", "/api/plan?story=0&story=1", 400 },
        { "no element", "/api/plan/why", 400 },
        { "element not an id", "/api/plan/why?element=WE-009", 400 },
        { "element that is not there", "/api/plan/why?element=%7B00000000-0000-4000-8000-0000000000AA%7D", 404 },
        { "element given twice", "/api/plan/why?element=a&element=b", 400 },
    };
    for (const auto& c : cases) {
        const auto [status, answer] = Get (c.path);
        EXPECT_EQ (status, c.status) << c.why;
        EXPECT_TRUE (answer.is_object () && answer.contains ("error") && !answer.at ("error").get<std::string> ().empty ()) << c.why;
    }
    const httplib::Result foreign = client->Get ("/api/plan", httplib::Headers { { "Host", "evil.example:80" } });
    ASSERT_TRUE (foreign);
    EXPECT_EQ (foreign->status, 403);

    EXPECT_EQ (Get200 ("/api/state").at ("page").dump (), page);
    EXPECT_EQ (Get200 ("/api/plan?story=1").dump (), plan);
}

}  // namespace

namespace {

TEST_F (PlanRoutesTest, ThePlanIsAnsweredWhileADialogWaitsInThePage)
{
    // Taken before the dialog opens, as the measure for the same request while it waits.
    const json plan = Get200 ("/api/plan?story=0");
    const std::string before = plan.dump ();
    constexpr int AddSplitButton = 6;
    const json open = Act200 ({ { "action", "choose" }, { "item", AddSplitButton }, { "entry", 1 } });
    ASSERT_EQ (open.at ("modal").value ("kind", ""), "dialog");
    // The plan request is answered in full and not refused with a conflict, and the text is the
    // same as before.
    EXPECT_EQ (Get200 ("/api/plan?story=0").dump (), before);
    // The answer for an element, as the plan shows it.
    const json& item = plan.at ("items").at (0);
    const json why = Get200 ("/api/plan/why?element=" + item.at ("id").get<std::string> ());
    EXPECT_EQ (why.at ("matches"), item.at ("matches")) << why.dump ();
    // Act200 expects success, so the dialog must still have been waiting after the plan requests;
    // cancelling it clears the modal part.
    EXPECT_TRUE (Act200 ({ { "action", "answer-dialog" }, { "accept", false } }).at ("modal").is_null ());
}

}  // namespace
