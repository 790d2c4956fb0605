/*
 * Exercises how an element stores its texts, pens, geometry and values keyed by GUID, and how
 * property definitions read them back. The storage tests fill an element, then copy, move,
 * overwrite or remove, and compare the result by enumeration order, value kind and dynamic class.
 * Two helpers serve the copy and move test: one builds an element from a text count and a GUID
 * list, the other flattens an element into a string, so whole elements compare as text. The last
 * test fills an element, hands a copy of it to an owner and checks that a definition's view and
 * its computed value agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyDefinition.hpp"
#include "support/TaggedText.hpp"

using namespace EDB;
using namespace Tavi;

using TestSupport::TaggedText;

TEST (GeneralElemValues, KeepKindOrderAndClass)
{
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    const Guid a = Guid::Generate (), b = Guid::Generate (), c = Guid::Generate (), d = Guid::Generate ();
    elem.SetValue (a, StringValue ("REI 90"));
    elem.SetValue (b, BoolValue (true));
    elem.SetValue (c, TaggedText ("tagged"));
    elem.SetValue (d, IntValue ());
    // The argument refers to the value stored under this same GUID, so SetValue must not destroy
    // the old value before it has taken the new one.
    elem.SetValue (a, *elem.GetValue (a));   // its own value, set again
    elem.SetValue (b, NumValue (2.5));       // another kind under the same GUID

    EXPECT_EQ (StringValue::Get (*elem.GetValue (a)), "REI 90");
    EXPECT_EQ (elem.GetValue (b)->GetKind (), DynamicValue::Kind::Real);
    // A tagged text can also be read as a plain string value, so only its dynamic type shows that
    // the derived class was kept.
    EXPECT_NE (dynamic_cast<const TaggedText*> (elem.GetValue (c)), nullptr);
    EXPECT_TRUE (elem.GetValue (d)->IsUndefined ());

    const GeneralElem copy (elem);
    EXPECT_NE (dynamic_cast<const TaggedText*> (copy.GetValue (c)), nullptr);
    // Different addresses mean that the copy holds a value of its own and does not share the
    // original's.
    EXPECT_NE (copy.GetValue (c), elem.GetValue (c));

    // Removing keeps the others in the order they were first set.
    EXPECT_TRUE (elem.RemoveValue (b));
    EXPECT_FALSE (elem.RemoveValue (b));
    std::vector<Guid> order;
    elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue&) { order.push_back (guid); });
    // Setting a again did not move it to the end: a replaced value keeps its place.
    EXPECT_EQ (order, (std::vector<Guid> { a, c, d }));
}

namespace {

// Everything the element keeps in its texts and values, in enumeration order.
std::string Contents (const GeneralElem& elem)
{
    // Each entry ends in a semicolon, so counting semicolons counts entries. A text of kind 2
    // holding "again" gives "text 2=again;".
    std::string text;
    for (std::size_t k = 0; k < std::size_t (TextKind::Count); ++k)
        if (const Optional<UniString>& t = elem.GetText (TextKind (k)))
            text += "text " + std::to_string (k) + "=" + t->ToUtf8 () + ";";
    elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue& value) {
        // The suffix makes the loss of the derived class show up in a plain string comparison,
        // where the display text alone might not.
        text += guid.ToString () + "=" + value.ToDisplayText ().ToUtf8 () + (dynamic_cast<const TaggedText*> (&value) ? "(tagged)" : "") + ";";
    });
    return text;
}

// textCount must not exceed TextKind::Count, or the kind computed below wraps under zero. The
// texts are long so that copies and moves deal with heap memory too.
GeneralElem WithTextsAndValues (std::size_t textCount, const std::vector<Guid>& guids)
{
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    // Set from the last kind down, so the first text set is not the first kind.
    for (std::size_t k = 0; k < textCount; ++k)
        elem.SetText (TextKind (std::size_t (TextKind::Count) - 1 - k), UniString::Printf ("text %d, long enough to leave the string's own buffer", int (k)));
    // The classes rotate by index: five GUIDs get the integer 0, a tagged text, a list, the
    // integer 3 and another tagged text.
    for (std::size_t i = 0; i < guids.size (); ++i) {
        if (i % 3 == 1)
            elem.SetValue (guids[i], TaggedText ("tagged"));
        else if (i % 3 == 2)
            elem.SetValue (guids[i], StringListValue ({ "a", "b" }));
        else
            elem.SetValue (guids[i], IntValue (Int64 (i)));
    }
    return elem;
}

}  // namespace

TEST (GeneralElemValues, CopiesAndMovesKeepEveryTextAndValue)
{
    std::vector<Guid> guids;
    for (int i = 0; i < 5; ++i)
        guids.push_back (Guid::Generate ());
    // Nine combinations, among them an element with nothing set and ones with only texts or only
    // values.
    for (const std::size_t texts : { 0u, 1u, 3u }) {
        for (const std::size_t values : { 0u, 1u, 5u }) {
            SCOPED_TRACE (std::to_string (texts) + " texts, " + std::to_string (values) + " values");
            const std::vector<Guid> used (guids.begin (), guids.begin () + std::ptrdiff_t (values));
            GeneralElem elem = WithTextsAndValues (texts, used);
            const std::string expected = Contents (elem);
            // Checks the helper before relying on it: 3 texts and 5 values must give 8 entries, so
            // equal strings below cannot both be missing something.
            EXPECT_EQ (std::count (expected.begin (), expected.end (), ';'), std::ptrdiff_t (texts + values));

            GeneralElem copy (elem);
            EXPECT_EQ (Contents (copy), expected);
            // A deep copy: changing the copy leaves the original as it was.
            copy.SetText (TextKind::Content, "changed");
            // A new GUID adds an entry, while the next step replaces an existing one; neither may
            // reach the original.
            copy.SetValue (Guid::Generate (), BoolValue (true));
            if (values > 0)
                copy.SetValue (used.front (), StringValue ("changed"));
            EXPECT_EQ (Contents (elem), expected);

            // The target now holds more than the source, so assignment has to drop the extra text
            // and value as well as restore the changed ones.
            copy = elem;
            EXPECT_EQ (Contents (copy), expected);
            // A second name for the same object turns the next two assignments into
            // self-assignments. Both the copying and the moving form must leave the contents
            // whole.
            GeneralElem& same = copy;
            copy = same;
            EXPECT_EQ (Contents (copy), expected);
            copy = std::move (same);
            EXPECT_EQ (Contents (copy), expected);

            GeneralElem moved (std::move (copy));
            EXPECT_EQ (Contents (moved), expected);
            EXPECT_EQ (Contents (copy), "");   // left as an element just made
            // The target starts with two texts and a value of its own, none of which may survive
            // the move.
            GeneralElem assigned = WithTextsAndValues (2, { Guid::Generate () });
            assigned = std::move (moved);
            EXPECT_EQ (Contents (assigned), expected);
            EXPECT_EQ (Contents (moved), "");
            // What was moved from takes texts and values again.
            moved.SetText (TextKind::Name, "again");
            moved.SetValue (guids.front (), IntValue (7));
            EXPECT_EQ (Contents (moved), "text 2=again;" + guids.front ().ToString () + "=7;");
        }
    }
}

TEST (GeneralElemValues, RemovingTheFirstKeepsTheOrderAndTheFreedPlacesAreTakenAgain)
{
    GeneralElem elem;
    const Guid a = Guid::Generate (), b = Guid::Generate (), c = Guid::Generate ();
    // Captures the element by reference, so each call lists what it holds at that moment.
    const auto order = [&] {
        std::vector<Guid> guids;
        elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue&) { guids.push_back (guid); });
        return guids;
    };
    elem.SetValue (a, IntValue (1));
    elem.SetValue (b, StringValue ("b"));
    elem.SetValue (c, TaggedText ("c"));
    // The hint is a position in set order: c was set third, so 2 is right and stays unchanged.
    USize hint = 2;
    EXPECT_EQ (StringValue::Get (*elem.GetValue (c, hint)), "c");
    EXPECT_EQ (hint, 2u);
    // Here the hint is wrong, as it still points at c. The lookup must find a anyway and write its
    // position, 0, back.
    EXPECT_EQ (IntValue::Get (*elem.GetValue (a, hint)), 1);
    EXPECT_EQ (hint, 0u);

    EXPECT_TRUE (elem.RemoveValue (a));
    EXPECT_EQ (order (), (std::vector<Guid> { b, c }));
    // With a gone, b has moved from position 1 to 0, so the old hint now happens to fit b.
    EXPECT_EQ (StringValue::Get (*elem.GetValue (b, hint)), "b");
    EXPECT_EQ (hint, 0u);
    EXPECT_NE (dynamic_cast<const TaggedText*> (elem.GetValue (c)), nullptr);
    EXPECT_EQ (elem.GetValue (a, hint), nullptr);

    EXPECT_TRUE (elem.RemoveValue (b));
    EXPECT_TRUE (elem.RemoveValue (c));
    EXPECT_EQ (order (), std::vector<Guid> {});
    EXPECT_EQ (elem.GetValue (c), nullptr);
    // A hint past the end of an empty element must give null and not be used as an index.
    hint = 5;
    EXPECT_EQ (elem.GetValue (c, hint), nullptr);
    EXPECT_FALSE (elem.RemoveValue (c));

    // Order follows the new calls, c before a, and not the order from before the removals.
    elem.SetValue (c, IntValue (3));
    elem.SetValue (a, IntValue (1));
    EXPECT_EQ (order (), (std::vector<Guid> { c, a }));
}

TEST (GeneralElemValues, AMovedInValueIsTakenAsItsClass)
{
    GeneralElem elem;
    const Guid a = Guid::Generate (), b = Guid::Generate ();
    StringListValue items ({ "one", "two" });
    elem.SetValue (a, std::move (items));
    TaggedText tagged ("tagged");
    elem.SetValue (b, std::move (tagged));
    EXPECT_EQ (StringListValue::Get (*elem.GetValue (a)), (std::vector<UniString> { "one", "two" }));
    EXPECT_NE (dynamic_cast<const TaggedText*> (elem.GetValue (b)), nullptr);
    // Set again under a GUID it has, in both ways.
    StringValue text ("text");
    elem.SetValue (a, std::move (text));
    elem.SetValue (b, IntValue (2));
    EXPECT_EQ (StringValue::Get (*elem.GetValue (a)), "text");
    EXPECT_EQ (IntValue::Get (*elem.GetValue (b)), 2);
}

TEST (GeneralElemFields, UnsetFieldsHaveNoValueAndTextsStayPut)
{
    GeneralElem elem;
    EXPECT_FALSE (elem.GetPen (PenKind::Text).has_value ());
    EXPECT_FALSE (elem.GetGeometry (GeometryKind::FontSize).has_value ());
    EXPECT_FALSE (elem.GetAttributeRef (AttributeRefKind::MEPSystem).has_value ());
    EXPECT_FALSE (elem.GetText (TextKind::DrawingId).has_value ());
    // Zero is a real setting for a pen, a size or an attribute index, so unset has to be told
    // apart from it by the empty optional.
    elem.SetPen (PenKind::Text, 0);
    elem.SetGeometry (GeometryKind::FontSize, 0.0);
    elem.SetAttributeRef (AttributeRefKind::MEPSystem, AttributeIndex (0));
    EXPECT_EQ (elem.GetPen (PenKind::Text), 0);
    EXPECT_EQ (elem.GetGeometry (GeometryKind::FontSize), 0.0);
    EXPECT_EQ (elem.GetAttributeRef (AttributeRefKind::MEPSystem), AttributeIndex (0));
    EXPECT_FALSE (elem.GetPen (PenKind::Contour).has_value ());

    elem.SetText (TextKind::Name, "W-001");
    // This reference is held while all other kinds of text are set. If adding texts moved the
    // stored ones, the check at the end would read a dangling reference.
    const Optional<UniString>& name = elem.GetText (TextKind::Name);
    for (std::size_t k = 0; k < std::size_t (TextKind::Count); ++k)
        if (TextKind (k) != TextKind::Name)
            elem.SetText (TextKind (k), "other");
    EXPECT_EQ (*name, "W-001");
}

TEST (PropertyValueView, GivesTheValueTheDefinitionComputes)
{
    using namespace Property;
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    elem.SetText (TextKind::Name, "W-7");
    elem.SetGeometry (GeometryKind::Height, 3.1);
    elem.SetFloorIndex (2);
    // The owner gets a copy of the element, so the fields have to be set before this point; later
    // changes to elem would not reach it.
    const ElemPropertyOwner owner (Tavi::NewRef<GeneralElem> (elem));

    struct Case {
        Guid id;
        DynamicValue::Kind kind;
        bool defined;
    };
    // Present and defined are separate: the unset length still gives a view and a value of kind
    // Real, but an undefined one. The segment count is expected to be defined although nothing
    // here sets it.
    for (const Case& c : { Case { IdAndCategoriesNamePropertyId, DynamicValue::Kind::String, true },
                           Case { GeometryHeightPropertyId, DynamicValue::Kind::Real, true },
                           Case { GeometryLengthPropertyId, DynamicValue::Kind::Real, false },   // unset field: default
                           Case { PositioningHomeStoryPropertyId, DynamicValue::Kind::Integer, true },
                           Case { GeometrySegmentCountPropertyId, DynamicValue::Kind::Integer, true } }) {
        SCOPED_TRACE (c.id.ToString ());
        const auto definition = FindBuiltInPropertyDefinition (c.id);
        ASSERT_NE (definition, nullptr);
        const ValueView view = definition->GetValueView (owner);
        const Owner<DynamicValue> value = definition->GetValue (owner);
        ASSERT_TRUE (view.IsPresent ());
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (view.GetKind (), c.kind);
        EXPECT_EQ (value->GetKind (), c.kind);
        EXPECT_EQ (view.IsDefined (), c.defined);
        EXPECT_EQ (value->IsUndefined (), !c.defined);
    }
    double number = 0.0;
    ASSERT_TRUE (FindBuiltInPropertyDefinition (GeometryHeightPropertyId)->GetValueView (owner).ToNumber (number));
    EXPECT_EQ (number, 3.1);
    // The view is a temporary that ends with this statement, so the text pointer must refer to
    // something that outlives it.
    const UniString* name = FindBuiltInPropertyDefinition (IdAndCategoriesNamePropertyId)->GetValueView (owner).GetText ();
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (*name, "W-7");
    // ToNumber also serves an integer property: story 2 arrives as 2.0.
    ASSERT_TRUE (FindBuiltInPropertyDefinition (PositioningHomeStoryPropertyId)->GetValueView (owner).ToNumber (number));
    EXPECT_EQ (number, 2.0);
}
