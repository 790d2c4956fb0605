/*
 * Checks that the module's resources cover what the library asks for. One side is a set of
 * hand-kept id lists, the other a regular-expression scan of the source files for ids written as
 * literals; both are looked up in the resource image that the fixture loads. The scanner has its
 * own test on small files written to a temporary directory. A last test checks the placeholders
 * and the number that code expects inside certain texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "MirelElemFilterUIMain.hpp"
#include "base/Resources.hpp"

namespace {

constexpr Tavi::Int64 ModuleInstance = 78;

// Names one string by its list and its index within it. The pair is ordered so that it can be kept
// in a std::set.
struct StringId {
    int list;
    int index;
    // Compares the list first and the index only within the same list, so 2301/154 comes before
    // 2310/1.
    bool operator< (const StringId& o) const { return list != o.list ? list < o.list : index < o.index; }
    bool operator== (const StringId& o) const = default;
};

// Also supplies the keys of ScannedIds::where, so the scanner and the tests that look ids up must
// both go through it.
std::string Describe (const StringId& id)
{
    return std::to_string (id.list) + "/" + std::to_string (id.index);
}

// The strings, alerts and icons the library's rows, handlers, pages and dialogs ask for.
// Where the code builds an id from a table or a helper, a scan cannot see it; this list is
// the record of those.
const std::vector<StringId> UsedStrings = {
    { 2301, 45 }, { 2301, 51 }, { 2301, 54 }, { 2301, 55 }, { 2301, 56 }, { 2301, 62 }, { 2301, 64 },
    { 2301, 66 }, { 2301, 77 }, { 2301, 82 }, { 2301, 154 }, { 2301, 155 }, { 2301, 157 }, { 2301, 186 },
    { 2301, 187 }, { 2301, 188 }, { 2301, 189 }, { 2301, 190 }, { 2301, 217 }, { 2301, 221 }, { 2301, 234 },
    { 2301, 235 }, { 2301, 236 }, { 2301, 237 }, { 2301, 239 }, { 2301, 240 }, { 2301, 241 }, { 2301, 248 },
    { 2302, 1 }, { 2302, 2 }, { 2302, 3 }, { 2302, 7 }, { 2302, 8 }, { 2302, 9 },
    { 2303, 1 }, { 2303, 2 },
    { 2310, 1 }, { 2310, 2 }, { 2310, 3 }, { 2310, 5 }, { 2310, 6 }, { 2310, 7 },
    { 2311, 1 }, { 2311, 2 }, { 2311, 3 }, { 2311, 4 }, { 2311, 5 }, { 2311, 6 }, { 2311, 9 }, { 2311, 10 },
    { 2311, 11 }, { 2311, 12 }, { 2311, 13 }, { 2311, 14 },
    { 2312, 1 }, { 2312, 2 }, { 2312, 3 },
    { 2314, 1 }, { 2314, 2 }, { 2314, 3 }, { 2314, 4 },
    { 2315, 1 }, { 2315, 2 }, { 2315, 3 },
    { 2318, 1 },
    { 2319, 1 }, { 2319, 2 },
    { 2326, 1 }, { 2326, 2 }, { 2326, 3 },
    { 2327, 1 }, { 2327, 2 }, { 2327, 3 }, { 2327, 4 }, { 2327, 5 }, { 2327, 6 }, { 2327, 7 }, { 2327, 8 },
    { 2327, 9 }, { 2327, 10 }, { 2327, 11 },
    { 2328, 1 }, { 2328, 2 }, { 2328, 3 }, { 2328, 4 }, { 2328, 5 }, { 2328, 6 },
    { 5210, 1 }, { 5210, 3 }, { 5210, 4 }, { 5210, 5 }, { 5210, 6 }, { 5210, 7 }, { 5210, 9 }, { 5210, 10 },
    { 5210, 11 }, { 5210, 12 }, { 5210, 13 }, { 5210, 14 }, { 5210, 15 }, { 5210, 16 }, { 5210, 17 }, { 5210, 18 },
    { 5210, 23 }, { 5210, 24 }, { 5210, 25 }, { 5210, 26 }, { 5210, 29 }, { 5210, 30 }, { 5210, 31 }, { 5210, 32 },
    { 5210, 33 }, { 5210, 34 }, { 5210, 39 }, { 5210, 40 }, { 5210, 41 }, { 5210, 45 }, { 5210, 46 }, { 5210, 48 },
    { 5210, 49 }, { 5210, 50 }, { 5210, 52 }, { 5210, 55 }, { 5210, 56 }, { 5210, 57 }, { 5210, 58 }, { 5210, 59 },
    { 5210, 60 }, { 5210, 61 }, { 5210, 62 }, { 5210, 63 }, { 5210, 64 }, { 5210, 66 },
    { 5230, 1 }, { 5230, 2 },
    { 700, 1 }, { 700, 2 },
    { 30501, 3 }, { 30501, 4 }, { 30501, 5 }, { 30501, 8 }, { 30501, 9 },
};
const std::vector<int> UsedAlerts = { 1910, 1911, 1912, 1913, 1914, 1915, 1916, 1917 };
// The scan has no pattern for dialogs, so this list is their only check; a new dialog has to be
// added by hand.
const std::vector<int> UsedDialogs = { 5230, 5240 };
const std::vector<int> UsedIcons = { 24008, 2201, 2202, 2203, 2204, 2900, 2901, 2902, 2903, 2904, 2905, 2906, 2907, 2908,
                                     2909, 2910, 2911, 20174, 27572, 27573, 27574, 24007, 25921, 25922 };

// Resource ids written literally in the library's sources:
//   GetResourceString (list, index), and { list, index } table rows in files that call it;
//   ShowAlert (module, id); DG::Icon (module, id).
struct ScannedIds {
    std::set<StringId> strings;
    std::set<int> alerts;
    std::set<int> icons;
    // Strings are keyed as "2301/154", alerts as "alert 1917" and icons as "icon 24007". The
    // prefixes keep an alert and an icon with the same number apart.
    std::map<std::string, std::string> where;   // id text -> first file that uses it
};

// Reads each .cpp and .hpp file below root as one text and collects the ids the patterns find. Ids
// built from variables or helpers do not match; the hand-kept lists cover those.
ScannedIds ScanSources (const std::filesystem::path& root)
{
    // Matches only when both arguments are plain digits. Spaces and line breaks are allowed
    // between the parts, so a call split over two lines is still found.
    static const std::regex call (R"(GetResourceString\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))");
    // A list of three to five digits and an index of one to three. Many other brace pairs fit this
    // shape too, which is why it is applied only to files that also mention GetResourceString.
    static const std::regex tableRow (R"(\{\s*(\d{3,5})\s*,\s*(\d{1,3})\s*\})");
    // The first argument may be a plain name or end in an empty call. In "ShowAlert
    // (GetLibResModule (), 1917)" the class takes the name, the optional group takes "()", and
    // 1917 is captured. A first argument with commas or nested arguments does not match.
    static const std::regex alert (R"(ShowAlert\s*\(\s*[^,;()]*(?:\(\s*\))?\s*,\s*(\d+)\s*[,)])");
    // Works like the alert pattern, but needs three to five digits followed directly by the
    // closing parenthesis. There is no word boundary, so a longer name that ends in Icon matches
    // as well.
    static const std::regex icon (R"(Icon\s*\(\s*[^,;()]*(?:\(\s*\))?\s*,\s*(\d{3,5})\s*\))");
    ScannedIds ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root)) {
        const std::string extension = entry.path ().extension ().string ();
        if (!entry.is_regular_file () || (extension != ".cpp" && extension != ".hpp"))
            continue;
        std::ifstream file (entry.path ());
        std::stringstream buffer;
        buffer << file.rdbuf ();
        const std::string text = buffer.str ();
        const std::string name = entry.path ().lexically_relative (root).string ();
        // Decided once per file on its full text, so a table counts even if it stands above the
        // first call.
        const bool callsResources = text.find ("GetResourceString") != std::string::npos;
        // Both patterns capture list and index in the same order, so one loop body serves them.
        // The pointer comparison tells which one is running.
        for (const std::regex* pattern : { &call, &tableRow }) {
            if (pattern == &tableRow && !callsResources)
                continue;
            // The iterator refers to text and does not copy it, so the string must outlive the
            // loop. A default-constructed iterator marks the end.
            for (auto it = std::sregex_iterator (text.begin (), text.end (), *pattern); it != std::sregex_iterator (); ++it) {
                const StringId id { std::stoi ((*it)[1]), std::stoi ((*it)[2]) };
                ids.strings.insert (id);
                // emplace leaves an existing entry alone, so the first file met is the one named
                // in a failure message.
                ids.where.emplace (Describe (id), name);
            }
        }
        for (auto it = std::sregex_iterator (text.begin (), text.end (), alert); it != std::sregex_iterator (); ++it) {
            ids.alerts.insert (std::stoi ((*it)[1]));
            ids.where.emplace ("alert " + (*it)[1].str (), name);
        }
        for (auto it = std::sregex_iterator (text.begin (), text.end (), icon); it != std::sregex_iterator (); ++it) {
            ids.icons.insert (std::stoi ((*it)[1]));
            ids.where.emplace ("icon " + (*it)[1].str (), name);
        }
    }
    return ids;
}

// Loads the module before each test and unloads it afterwards, handing the tests the resource
// image to search directly. Lookups on the image return null for a missing id, which lets a test
// name the id itself.
class LibraryResources : public ::testing::Test {
protected:
    void SetUp () override
    {
        MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleLoad);
        // Must follow the load, because the handle that identifies the image exists only from then
        // on.
        image = Tavi::ResourceService::GetInstance ().GetImage (MirelElemFilterUI::GetLibResModule ());
        // A fatal failure here makes GoogleTest skip the test body, which uses image without
        // checking it. TearDown still runs, so the module is unloaded either way.
        ASSERT_NE (image, nullptr) << "the module's resources did not load";
    }
    void TearDown () override { MirelElemFilterUI::ModuleLoadHook (ModuleInstance, MirelElemFilterUI::ModuleUnload); }

    const Tavi::ResourceImage* image = nullptr;
};

}  // namespace

TEST_F (LibraryResources, EveryUsedResourceExistsAndIsNotEmpty)
{
    for (const StringId& id : UsedStrings) {
        const Tavi::UniString* text = image->FindString (id.list, id.index);
        // ASSERT because the next line follows the pointer. The first missing string therefore
        // ends the test, while an empty one is noted and the loop goes on.
        ASSERT_NE (text, nullptr) << "missing resource string " << Describe (id);
        EXPECT_FALSE (text->IsEmpty ()) << "empty resource string " << Describe (id);
    }
    for (int id : UsedAlerts) {
        const Tavi::AlertResource* alert = image->FindAlert (id);
        ASSERT_NE (alert, nullptr) << "missing alert " << id;
        EXPECT_FALSE (alert->message.IsEmpty ()) << "alert " << id;
        EXPECT_FALSE (alert->buttons.IsEmpty ()) << "alert " << id;
    }
    // Only existence is checked for icons, so all missing ones are listed in a single run.
    for (int id : UsedIcons)
        EXPECT_NE (image->FindIcon (id), nullptr) << "missing icon " << id;
    for (int id : UsedDialogs) {
        const Tavi::DialogResource* dialog = image->FindDialog (id);
        ASSERT_NE (dialog, nullptr) << "missing dialog " << id;
        EXPECT_FALSE (dialog->Get ("title").IsEmpty ()) << "dialog " << id;
    }
}

TEST_F (LibraryResources, EveryIdWrittenInTheSourcesExists)
{
    // The directory comes from a macro that the build has to define. The test therefore needs the
    // source tree at run time, not just the built program.
    const ScannedIds scanned = ScanSources (MIREL_LIB_SOURCE_DIR);
    // Failures do not stop the loop, so one run lists every missing id along with a file that uses
    // it. The at calls find their key because the scanner stored one for every id it collected.
    for (const StringId& id : scanned.strings)
        EXPECT_NE (image->FindString (id.list, id.index), nullptr)
            << "missing resource string " << Describe (id) << " used in " << scanned.where.at (Describe (id));
    for (int id : scanned.alerts)
        EXPECT_NE (image->FindAlert (id), nullptr) << "missing alert " << id << " used in " << scanned.where.at ("alert " + std::to_string (id));
    for (int id : scanned.icons)
        EXPECT_NE (image->FindIcon (id), nullptr) << "missing icon " << id << " used in " << scanned.where.at ("icon " + std::to_string (id));
}

// A plain TEST, since scanning needs no loaded module.
TEST (ResourceScan, FindsTheLiteralFormsOfResourceIds)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path () / "mirel_resource_scan";
    std::filesystem::create_directories (dir / "UI");
    // One file with each form the scanner knows, placed in a subdirectory to show that the search
    // is recursive. The two table rows differ in spacing, and both must be found.
    std::ofstream (dir / "UI" / "Row.cpp") << "auto a = MirelElemFilterUI::GetResourceString (2301, 154);\n"
                                              "constexpr Entry table[] = { { 2311, 4 }, {2310,1} };\n"
                                              "DG::ShowAlert (GetLibResModule (), 1917);\n"
                                              "DG::Icon (module, 24007);\n";
    // Without a resource call in the file, brace pairs are sizes and the like, not ids.
    std::ofstream (dir / "Geometry.hpp") << "Rect r = { 1000, 20 };\n";
    const ScannedIds ids = ScanSources (dir);
    // Cleans up before the checks; the results are already in memory, so a failing check leaves no
    // files behind.
    std::filesystem::remove_all (dir);
    // 1000/20 from Geometry.hpp must be absent: it fits the table pattern, but that file never
    // mentions GetResourceString.
    EXPECT_EQ (ids.strings, (std::set<StringId> { { 2301, 154 }, { 2310, 1 }, { 2311, 4 } }));
    EXPECT_EQ (ids.alerts, (std::set<int> { 1917 }));
    EXPECT_EQ (ids.icons, (std::set<int> { 24007 }));
}

TEST_F (LibraryResources, TextsThatCodeFormatsCarryTheirPlaceholders)
{
    // Code puts values into these texts, so a translation or edit that drops the placeholder would
    // lose the value without any error.
    struct Case {
        StringId id;
        const char* placeholder;
    } cases[] = {
        { { 2326, 3 }, "%T" }, { { 5210, 61 }, "%T" }, { { 5210, 62 }, "%T" },
    };
    for (const Case& c : cases)
        EXPECT_TRUE (image->FindString (c.id.list, c.id.index)->Contains (c.placeholder)) << Describe (c.id);
    // The value column's minimum width is read as a number.
    EXPECT_GT (std::stoi (image->FindString (5210, 32)->ToUtf8 ()), 0);
    // The marker ^1 is where the name of the set goes in these three alerts.
    for (int id : { 1911, 1912, 1915 })
        EXPECT_TRUE (image->FindAlert (id)->message.Contains ("^1")) << "alert " << id << " names the set";
}
