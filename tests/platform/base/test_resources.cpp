/*
 * Tests the resource text format and the service that answers from it. ResourceImage parses text
 * into strings, alerts, icons and dialogs, and ResourceService registers such images by module
 * instance and language, hands out cache handles and looks resources up through them. The service
 * is one shared object, so the fixture registers its sample before each test and takes it back
 * afterwards. A failed lookup is observed through a CapturingAssertionReporter.
 */
#include <gtest/gtest.h>

#include "base/Assertions.hpp"
#include "base/Resources.hpp"

using namespace Tavi;

namespace {

// String 2 is quoted as a whole, so its outer spaces stay and its escapes are resolved. String 3
// only begins with a quoted part and is taken literally, quotes included. The jump from 3 to 10
// leaves indexes without a string.
constexpr const char* SampleText = R"(# sample module
[strings 100]
1 = is
2 = "  padded \"quoted\"\n"
3 = "^1" stays plain
10 = sparse index

[alert 7]
title = Store
message = "^1" exists.
button = OK
button = Cancel

[icon 24007]
name = info
size = 20

[dialog 5230]
title = Store Criteria Set
item = 1, button
item = 2, button
)";

// Registers an image under a fresh instance and unregisters it with the test.
class ResourceServiceTest : public ::testing::Test {
protected:
    static constexpr ModuleInstance Instance = 424242;
    ResourceService& service = ResourceService::GetInstance ();

    // A failed ASSERT here keeps the test body from running, so the tests can rely on the image
    // being registered.
    void SetUp () override { ASSERT_EQ (service.RegisterModuleImage (Instance, "en", SampleText), NoError); }
    // The language is reset because it belongs to the shared service and would otherwise carry
    // over into the next test.
    void TearDown () override
    {
        service.UnregisterModuleImage (Instance);
        service.SetLanguage ("en");
    }
};

}  // namespace

TEST (ResourceImage, ParsesEverySectionKind)
{
    ResourceImage image;
    std::string error;
    ASSERT_EQ (image.Parse (SampleText, &error), NoError) << error;
    ASSERT_NE (image.FindString (100, 1), nullptr);
    EXPECT_EQ (*image.FindString (100, 1), "is");
    EXPECT_EQ (*image.FindString (100, 2), "  padded \"quoted\"\n");
    EXPECT_EQ (*image.FindString (100, 3), "\"^1\" stays plain");
    EXPECT_EQ (image.FindString (100, 4), nullptr);
    EXPECT_EQ (image.GetStringIndexes (100), (Array<Int32> { 1, 2, 3, 10 }));
    const AlertResource* alert = image.FindAlert (7);
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->message, "\"^1\" exists.");
    // A repeated button line adds to the list in order instead of replacing the one before.
    EXPECT_EQ (alert->buttons, (Array<UniString> { "OK", "Cancel" }));
    ASSERT_NE (image.FindIcon (24007), nullptr);
    EXPECT_EQ (image.FindIcon (24007)->size, 20);
    const DialogResource* dialog = image.FindDialog (5230);
    ASSERT_NE (dialog, nullptr);
    // The title and the two item lines make three entries, so a repeated key is kept here as well.
    EXPECT_EQ (dialog->entries.GetSize (), 3u);
    EXPECT_EQ (dialog->Get ("title"), "Store Criteria Set");
}

TEST (ResourceImage, RejectsMalformedTextWithItsLineAndKeepsWhatItHad)
{
    struct Case {
        const char* text;
        const char* expectedLine;
    } cases[] = {
        { "[strings 1]\n1 = a\n1 = b\n", "line 3" },            // index twice
        { "[strings 1]\n0 = a\n", "line 2" },                    // indexes start at 1
        { "1 = a\n", "line 1" },                                 // outside a section
        { "[strings 1]\nno equals sign\n", "line 2" },
        { "[table 1]\n", "line 1" },                             // unknown kind
        { "[strings x]\n", "line 1" },
        { "[strings 1\n", "line 1" },
        { "[strings 1]\n1 = \"a\" and \"b\"\n", "line 2" },   // inner quotes unescaped
        { "[strings 1]\n1 = \"bad \\q\"\n", "line 2" },
        { "[alert 1]\ncolour = red\n", "line 2" },
        { "[icon 1]\nsize = -3\n", "line 2" },
        { "[strings 1]\n[strings 1]\n", "line 2" },
    };
    // The image holds a good document before each bad one is parsed, so the final lookup shows
    // that a failed Parse changes nothing.
    for (const Case& c : cases) {
        ResourceImage image;
        ASSERT_EQ (image.Parse ("[strings 9]\n1 = kept\n"), NoError);
        std::string error;
        EXPECT_EQ (image.Parse (c.text, &error), ErrBadFormat) << c.text;
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the line.
        EXPECT_EQ (error.rfind (c.expectedLine, 0), 0u) << c.text << " -> " << error;
        ASSERT_NE (image.FindString (9, 1), nullptr) << c.text;
        EXPECT_EQ (*image.FindString (9, 1), "kept");
    }
}

TEST_F (ResourceServiceTest, OpensCachesWithPositiveHandlesAndAnswersByListAndIndex)
{
    const ResModule first = service.OpenImageCache (Instance);
    const ResModule second = service.OpenImageCache (Instance);
    EXPECT_GT (first, 0);
    EXPECT_GT (second, 0);
    // Two opens of one instance give two handles with lives of their own: releasing the first must
    // leave the second usable.
    EXPECT_NE (first, second);
    EXPECT_EQ (service.OpenImageCache (Instance + 1), NoResModule);   // no image for it

    CapturingAssertionReporter reports;
    // The last two arguments name the caller's source and line. They matter only when something is
    // missing, as no report is expected here.
    EXPECT_EQ (service.GetIndString (first, 100, 1, "Caller", 12), "is");
    ASSERT_NE (service.GetAlert (first, 7, "Caller", 13), nullptr);
    ASSERT_NE (service.GetIcon (first, 24007, "Caller", 14), nullptr);
    ASSERT_NE (service.GetDialog (first, 5230, "Caller", 15), nullptr);
    EXPECT_EQ (reports.GetCount (), 0u);

    service.ReleaseImageCache (first);
    EXPECT_FALSE (service.IsOpen (first));
    EXPECT_TRUE (service.IsOpen (second));
    EXPECT_EQ (service.GetIndString (second, 100, 10, "Caller", 16), "sparse index");
    service.ReleaseImageCache (second);
}

TEST_F (ResourceServiceTest, MissingResourcesAreReportedWithTheCallersLocation)
{
    const ResModule module = service.OpenImageCache (Instance);
    CapturingAssertionReporter reports;
    // A missing string answers with empty text and the other kinds with a null pointer, each with
    // one report, in the order of the calls.
    EXPECT_EQ (service.GetIndString (module, 100, 4, "MirelElemFilterUIMain", 59), "");
    EXPECT_EQ (service.GetIndString (module, 999, 1, "MirelElemFilterUIMain", 59), "");
    EXPECT_EQ (service.GetAlert (module, 8, "Part", 1), nullptr);
    EXPECT_EQ (service.GetIcon (module, 1, "Part", 2), nullptr);
    EXPECT_EQ (service.GetDialog (module, 5, "Part", 4), nullptr);
    // Stops the test on a wrong count, because the lines below index the reports.
    ASSERT_EQ (reports.GetCount (), 5u);
    EXPECT_EQ (reports.GetReports ()[0].sourceFile, "MirelElemFilterUIMain");
    EXPECT_EQ (reports.GetReports ()[0].line, 59);
    EXPECT_EQ (reports.GetReports ()[0].text, "Missing resource string 100/4");
    EXPECT_EQ (reports.GetReports ()[1].text, "Missing resource string 999/1");
    EXPECT_EQ (reports.GetReports ()[2].text, "Missing alert 8");
    EXPECT_EQ (reports.GetReports ()[3].text, "Missing icon 1");
    EXPECT_EQ (reports.GetReports ()[4].text, "Missing dialog 5");
    // The function named is the service's own, while file and line are those passed in by the
    // caller.
    EXPECT_EQ (reports.GetReports ()[4].function, "Tavi::ResourceService::GetDialog");
    EXPECT_EQ (reports.GetReports ()[4].line, 4);

    // A released cache answers nothing, and says so.
    service.ReleaseImageCache (module);
    reports.Clear ();
    // String 100/1 exists in the image, so only the released handle can make this lookup fail.
    EXPECT_EQ (service.GetIndString (module, 100, 1, "Part", 3), "");
    EXPECT_EQ (reports.GetCount (), 1u);
}

TEST_F (ResourceServiceTest, AnswersInTheCurrentLanguageAndFallsBackToEnglish)
{
    ASSERT_EQ (service.RegisterModuleImage (Instance, "de", "[strings 100]\n1 = ist\n"), NoError);
    const ResModule module = service.OpenImageCache (Instance);
    // Set after the cache was opened: the language is looked at on each request and not fixed when
    // the handle is made.
    service.SetLanguage ("de");
    EXPECT_EQ (service.GetIndString (module, 100, 1, "Caller", 1), "ist");
    // No image is registered for fr, so the English one answers.
    service.SetLanguage ("fr");
    EXPECT_EQ (service.GetIndString (module, 100, 1, "Caller", 1), "is");
    service.ReleaseImageCache (module);
}

TEST_F (ResourceServiceTest, BadImageIsNotRegistered)
{
    std::string error;
    // An instance number apart from the fixture's, so the refused image cannot be confused with
    // the registered one.
    EXPECT_EQ (service.RegisterModuleImage (Instance + 7, "en", "[strings 1]\nbroken\n", &error), ErrBadFormat);
    EXPECT_FALSE (error.empty ());
    EXPECT_EQ (service.OpenImageCache (Instance + 7), NoResModule);
}
