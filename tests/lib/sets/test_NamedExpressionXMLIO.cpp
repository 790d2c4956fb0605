// Stored criteria sets and containers as XML: layouts, versions, round trips and the
// refusal of bad documents.
#include <gtest/gtest.h>

#include "NamedExpressionXMLIO.hpp"
#include "SetsTestSupport.hpp"
#include "engine/Evaluation.hpp"
#include "project/ProjectEvaluationSettings.hpp"
#include "support/TestEnvironment.hpp"
#include "support/TextReplace.hpp"

using FindAndSelect::NamedExpression;
using FindAndSelect::NamedExpressionContainer;
namespace IO = NamedExpressionXMLIO;

namespace {

using TestSupport::Replace;

// Fixed ids make the written text predictable, so tests can search it for the exact element and
// swap it for a bad one.
const Tavi::Id SetId ("{11111111-2222-3333-4444-555555555555}");
const Tavi::Id UserId ("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Counts the elements of the project that satisfy the expression. Comparing counts before and
// after a round trip shows that a set still works, beyond merely looking the same.
int CountMatches (TestSupport::TestEnvironment& environment, const MirelEF::CriterionExpression& expression)
{
    const PRJ::ProjectEvaluationSettings settings (environment.GetProject (), MirelEF::CriteriaEnvironmentType1,
                                                   &environment.Get ().GetToolRegistry ());
    int matches = 0;
    environment.GetProject ().EnumerateElems ([&] (const PRJ::ElemSet&, const Tavi::ConstRef<EDB::GeneralElem>& elem) {
        if (expression.Evaluate (MirelEF::ElemDataGetter (*elem), settings))
            ++matches;
    });
    return matches;
}

// Yields the valid text that other tests edit. A failed write is recorded as a test failure, but
// the function still returns whatever was written up to then.
std::string WriteSet (TestSupport::TestEnvironment& environment, const NamedExpression& set)
{
    Tavi::XMLOChannel oc;
    EXPECT_EQ (IO::WriteXML (environment, set, oc), 0);
    return oc.ToString ();
}

// Each call builds a new object, yet always with the same SetId and UserId. The test for an id
// used twice depends on that: two sets from here collide in one container whatever their names.
Tavi::Ref<NamedExpression> WallsSet (const char* name = "Walls")
{
    auto set = Tavi::NewRef<NamedExpression> (name, SetsTests::WallsOnLayerExpression (2), UserId);
    set->SetId (SetId);
    return set;
}

}  // namespace

TEST (NamedExpressionXML, ASetComesBackWithItsFieldsAndStillFindsTheSameElements)
{
    TestSupport::TestEnvironment environment;
    // Quotes, an ampersand and angle brackets have meaning in XML, so this name only survives if
    // it is escaped on writing and restored on reading.
    const Tavi::Ref<NamedExpression> written = WallsSet ("Walls on \"Walls\" & <more>");
    const std::string text = WriteSet (environment, *written);

    Tavi::XMLIChannel ic;
    ASSERT_EQ (ic.OpenText (text), 0);
    NamedExpression read;
    ASSERT_EQ (IO::ReadXML (environment, read, ic), 0);
    EXPECT_EQ (read.GetId (), SetId);
    EXPECT_EQ (read.GetName (), written->GetName ());
    EXPECT_EQ (read.GetUserId (), UserId);
    ASSERT_TRUE (read.IsCriterionExpression ());
    // Compares the criteria as text, which shows structure and values. The counts that follow
    // check the behavior, and also that the original finds something at all, since 0 equal to 0
    // would prove nothing.
    EXPECT_EQ (SetsTests::Describe (*read.GetCriterionExpression ()), SetsTests::Describe (*written->GetCriterionExpression ()));
    // The small project's two walls are on layer 2 ("Walls").
    EXPECT_EQ (CountMatches (environment, *written->GetCriterionExpression ()), 2);
    EXPECT_EQ (CountMatches (environment, *read.GetCriterionExpression ()), 2);

    // The owner as files may hold it: any letter case, braces or none, or no owner at all.
    const std::string userIdElement = "<UserId>" + UserId.ToString () + "</UserId>";
    // The first two rows must give the same id as the upper-case form with braces. An empty
    // element and an all-zero id both mean that the set has no owner and are not errors.
    const struct {
        const char* owner;
        Tavi::Id expected;
    } owners[] = {
        { "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", UserId },
        { "{aaaaaaaa-BBBB-cccc-DDDD-eeeeeeeeeeee}", UserId },
        { "", Tavi::NullId },
        { "{00000000-0000-0000-0000-000000000000}", Tavi::NullId },
    };
    for (const auto& o : owners) {
        std::string edited = text;
        // Swaps only the owner element in otherwise valid text. If the writer ever spelled the
        // element differently, find would return npos and replace would throw, so the test cannot
        // pass on unedited text.
        edited.replace (edited.find (userIdElement), userIdElement.size (), std::string ("<UserId>") + o.owner + "</UserId>");
        Tavi::XMLIChannel owned;
        ASSERT_EQ (owned.OpenText (edited), 0);
        NamedExpression withOwner;
        ASSERT_EQ (IO::ReadXML (environment, withOwner, owned), 0) << o.owner;
        EXPECT_EQ (withOwner.GetUserId (), o.expected) << o.owner;
    }
}

TEST (NamedExpressionXML, AnEmptyContainerHoldsVersionObjectPartAndSizeZero)
{
    TestSupport::TestEnvironment environment;
    NamedExpressionContainer empty;
    Tavi::XMLOChannel oc;
    ASSERT_EQ (IO::WriteContainerXML (environment, empty, oc), 0);
    // Pins the layout to the character, including indentation and line ends. The container's id is
    // generated, so it is spliced into the expected text instead of being a constant.
    EXPECT_EQ (oc.ToString (), "<NamedExpressionContainer>\n"
                               "  <ClassVersion Major=\"1\" Minor=\"0\" />\n"
                               "  <ODBObject>\n"
                               "    <ClassVersion Major=\"1\" Minor=\"0\" />\n"
                               "    <Id>" + empty.GetId ().ToString () + "</Id>\n"
                               "  </ODBObject>\n"
                               "  <Size>0</Size>\n"
                               "</NamedExpressionContainer>\n");
    Tavi::XMLIChannel ic;
    ASSERT_EQ (ic.OpenText (oc.ToString ()), 0);
    // Starts with an identity of its own. After reading it must carry the id from the document,
    // which shows that the id is restored and not only the list of sets.
    NamedExpressionContainer read;
    EXPECT_EQ (IO::ReadContainerXML (environment, read, ic), 0);
    EXPECT_TRUE (read.IsEmpty ());
    EXPECT_EQ (read.GetId (), empty.GetId ());
}

TEST (NamedExpressionXML, AContainerComesBackInOrder)
{
    TestSupport::TestEnvironment environment;
    NamedExpressionContainer written;
    // Deliberately not in alphabetical order: a reader or writer that sorted would give "ABC"
    // instead of "BAC".
    for (const char* name : { "B", "A", "C" })
        written.Add (Tavi::NewRef<NamedExpression> (name, SetsTests::WallsExpression (), UserId));
    Tavi::XMLOChannel oc;
    ASSERT_EQ (IO::WriteContainerXML (environment, written, oc), 0);
    Tavi::XMLIChannel ic;
    ASSERT_EQ (ic.OpenText (oc.ToString ()), 0);
    NamedExpressionContainer read;
    ASSERT_EQ (IO::ReadContainerXML (environment, read, ic), 0);
    std::string names;
    // Walks the sets in stored order and collects their names, while also checking that each one
    // kept its id and still finds the two walls.
    for (const Tavi::Ref<NamedExpression>& set : read) {
        names += set->GetName ().ToUtf8 ();
        EXPECT_TRUE (written.Contains (set->GetId ()));
        EXPECT_EQ (CountMatches (environment, *set->GetCriterionExpression ()), 2);
    }
    EXPECT_EQ (names, "BAC");
}

TEST (NamedExpressionXML, VersionsWithoutALayoutAreRefusedOnWriting)
{
    TestSupport::TestEnvironment environment;
    const Tavi::Ref<NamedExpression> set = WallsSet ();
    {
        Tavi::XMLOChannel oc;
        // The version is passed in explicitly here. Major 2 has no layout for a single set,
        // although containers accept higher numbers, so the two version ranges must not be mixed
        // up.
        EXPECT_EQ (IO::Versioned::WriteXML (environment, *set, oc, Tavi::ClassVersion (2, 0)), -7003);
        // A refusal must still close every element it opened, or the channel would be left with an
        // unbalanced document.
        EXPECT_EQ (oc.GetOpenElementCount (), 0u);
        // The refusal comes after the root and the version are written, so the channel holds a
        // well-formed stub. Callers must go by the return code and not by whether there is output.
        EXPECT_EQ (oc.ToString (), "<NamedExpression>\n  <ClassVersion Major=\"2\" Minor=\"0\" />\n</NamedExpression>\n");
    }
    // The values just outside the accepted range: 0 lies below it and 5 above. The next loop
    // writes its two ends, 1 and 4, with success.
    for (const Tavi::UInt8 major : { 0, 5 }) {
        NamedExpressionContainer container;
        Tavi::XMLOChannel oc;
        // The cast makes a failure message show the version as a number; an 8-bit integer usually
        // prints as a character.
        EXPECT_EQ (IO::Versioned::WriteContainerXML (environment, container, oc, Tavi::ClassVersion (major, 0)), -7003) << int (major);
        EXPECT_EQ (oc.GetOpenElementCount (), 0u);
    }
    for (const Tavi::UInt8 major : { 1, 4 }) {
        NamedExpressionContainer container;
        Tavi::XMLOChannel oc;
        EXPECT_EQ (IO::Versioned::WriteContainerXML (environment, container, oc, Tavi::ClassVersion (major, 0)), 0) << int (major);
    }
    // A set without criteria is not written as if it were a criteria set.
    Tavi::XMLOChannel oc;
    EXPECT_EQ (IO::WriteXML (environment, NamedExpression ("Nothing", nullptr), oc), -7003);
    EXPECT_EQ (oc.GetOpenElementCount (), 0u);
}

namespace {

// Builds composites nested to the given depth. For depth 2 the result is open, open, close, close,
// and each level but the innermost holds exactly the next one as its single child.
std::string Nested (int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        // Openings are appended in the same pass as the endings. All levels are alike, so the
        // endings match without being put in reverse order.
        open += "<ClassGuid>{63F4E926-B5B0-430C-9141-61563133EE05}</ClassGuid><CompositeCriterion><ClassVersion Major=\"1\" Minor=\"0\"/>"
                "<OperatorType>2</OperatorType><Size>1</Size>";
        close += "</CompositeCriterion>";
    }
    return open + close;
}

}  // namespace

// Each bad document is refused with a code and a message, and the container it was read
// into keeps exactly what it had.
TEST (NamedExpressionXML, BadDocumentsAreRefusedAndChangeNothing)
{
    TestSupport::TestEnvironment environment;
    const std::string set = WriteSet (environment, *WallsSet ());
    // Everything before the criteria. Closing the root right after it gives a document that is
    // well-formed XML but has no criteria.
    const std::string setStart = set.substr (0, set.find ("<CriterionExpression>"));
    // Built in a lambda that is called at once, so the text can be const while the container and
    // channel used for it disappear.
    const std::string container = [&] {
        NamedExpressionContainer c;
        c.Add (WallsSet ("One"));
        Tavi::XMLOChannel oc;
        IO::WriteContainerXML (environment, c, oc);
        return oc.ToString ();
    }();
    // The container with a second set appended.
    const auto withSecond = [&] (const std::string& second) {
        // The count is raised together with the added set; otherwise the document would be refused
        // for its size and not for the fault in the second set.
        const std::string twice = Replace (container, "<Size>1</Size>", "<Size>2</Size>");
        // Cuts off the last end tag, adds the second set and closes the container again. Searching
        // from the back finds the outermost end tag.
        return twice.substr (0, twice.rfind ("</NamedExpressionContainer>")) + second + "</NamedExpressionContainer>";
    };
    const std::string userIdElement = "<UserId>" + UserId.ToString () + "</UserId>";
    const std::string nameElement = "<Name>Walls</Name>";
    // Each row makes one change to valid text, so the code and message can be traced to it. 5000
    // characters exceed the 1024 byte limit for names, a claimed count of 4294967295 meets a
    // single set, and 100000 nested levels must end in an error code instead of exhausting the
    // stack.
    const struct {
        const char* what;
        bool        asContainer;
        std::string text;
        Tavi::Int32 code;
        const char* problem;   // the start of the message
    } cases[] = {
        { "another root", false, "<Palette/>", Tavi::ErrNotFound, "no criteria set was found" },
        { "no version", false, "<NamedExpression><Name>x</Name></NamedExpression>", Tavi::ErrNotFound, "the criteria set has no format version" },
        { "newer major", false, Replace (set, "<ClassVersion Major=\"1\"", "<ClassVersion Major=\"2\""), -7003,
          "the criteria set was written in a newer format (version 2); this program reads version 1" },
        { "truncated", false, setStart + "</NamedExpression>", Tavi::ErrNotFound, "the criteria of the set cannot be read" },
        { "no name", false, Replace (set, nameElement, ""), Tavi::ErrNotFound, "the criteria set has no <Name>" },
        { "blank name", false, Replace (set, nameElement, "<Name>  </Name>"), -7003, "the criteria set has no name" },
        { "control character", false, Replace (set, nameElement, "<Name>Wal&#x1B;[2Jls</Name>"), -7003,
          "the criteria set's name holds control characters" },
        { "huge name", false, Replace (set, nameElement, "<Name>" + std::string (5000, 'x') + "</Name>"), -7003,
          "the criteria set's name is longer than 1024 bytes" },
        { "invalid owner", false, Replace (set, userIdElement, "<UserId>../../etc/passwd</UserId>"), -7003,
          "the owner of the criteria set is not an id: \"../../etc/passwd\"" },
        { "invalid id", false, Replace (set, "<Id>" + SetId.ToString () + "</Id>", "<Id>12</Id>"), Tavi::ErrBadFormat,
          "the criteria set's identity" },
        { "unknown class", false, Replace (set, "{2DEB09C6-1200-4144-91D9-56E2BF8639B7}", "{01234567-89AB-CDEF-0123-456789ABCDEF}"),
          -7003, "the criteria of the set cannot be read" },
        { "deep nesting", false,
          Replace (set, "<ClassGuid>{2DEB09C6", Nested (100000) + "<ClassGuid>{2DEB09C6"), Tavi::ErrBadFormat,
          "the criteria of the set cannot be read" },
        { "container: newer major", true, Replace (container, "<ClassVersion Major=\"1\"", "<ClassVersion Major=\"5\""), -7003,
          "the criteria set container was written in a newer format (version 5)" },
        { "container: huge count", true, Replace (container, "<Size>1</Size>", "<Size>4294967295</Size>"), Tavi::ErrNotFound,
          "the container says it holds 4294967295 sets, but only 1 follow" },
        { "container: bad second set", true,
          withSecond (Replace (set, nameElement, "<Name></Name>")),
          -7003, "set 2: the criteria set has no name" },
        { "container: id used twice", true,
          withSecond (set),
          -7003, "set 2 (\"Walls\") has the id of another set" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        Tavi::XMLIChannel ic;
        // Opening succeeds for every row, since all texts are well-formed XML. The refusal
        // therefore has to come from the set reader.
        ASSERT_EQ (ic.OpenText (c.text), 0);
        const std::string before = SetsTests::DescribeContainers (environment.GetProject ());
        // The project's own container is the target, so a partial read would show up in the
        // description of the project's containers taken just before.
        NamedExpressionContainer& target = *environment.GetProject ().GetProjectData ().GetNamedExpressionContainer (false);
        std::string problem;
        if (c.asContainer) {
            // The container's identity is checked separately: a reader that took over the
            // document's id before noticing the error would be caught here.
            const Tavi::Id id = target.GetId ();
            EXPECT_EQ (IO::ReadContainerXML (environment, target, ic, &problem), c.code);
            EXPECT_EQ (target.GetId (), id);
        } else {
            // Starts with a known name and without criteria. If the reader filled in fields as it
            // went, a late error would leave the document's name or criteria behind.
            NamedExpression read ("Before", nullptr);
            EXPECT_EQ (IO::ReadXML (environment, read, ic, &problem), c.code);
            EXPECT_EQ (read.GetName (), "Before");
            EXPECT_FALSE (read.IsCriterionExpression ());
        }
        // The table holds only the start of each message, so the wording after it may change
        // without breaking the test.
        EXPECT_EQ (problem.substr (0, std::strlen (c.problem)), c.problem);
        EXPECT_EQ (SetsTests::DescribeContainers (environment.GetProject ()), before);
    }
}
