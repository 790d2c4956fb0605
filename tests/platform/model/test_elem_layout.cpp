// The element keeps few pens, geometry values, attribute references and values itself and
// the rest apart: whatever the mix, every accessor must answer as if all were kept by kind
// and in order, through copies and moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/ElemClasses.hpp"
#include "model/GeneralElem.hpp"
#include "support/TaggedText.hpp"

using namespace EDB;
using namespace Tavi;

namespace {

using TestSupport::TaggedText;

// Every pen, geometry value and attribute reference by kind, the owner, the plan and the
// values in order, as text.
std::string Fields (const GeneralElem& elem)
{
    std::string text;
    for (std::size_t k = 0; k < std::size_t (PenKind::Count); ++k)
        if (const Optional<Int32> pen = elem.GetPen (PenKind (k)))
            text += "pen" + std::to_string (k) + "=" + std::to_string (*pen) + " ";
    for (std::size_t k = 0; k < std::size_t (GeometryKind::Count); ++k)
        if (const Optional<double> value = elem.GetGeometry (GeometryKind (k)))
            text += "geo" + std::to_string (k) + "=" + std::to_string (*value) + " ";
    for (std::size_t k = 0; k < std::size_t (AttributeRefKind::Count); ++k)
        if (const Optional<AttributeIndex> index = elem.GetAttributeRef (AttributeRefKind (k)))
            text += "ref" + std::to_string (k) + "=" + std::to_string (index->ToInt32 ()) + " ";
    if (!elem.GetOwnerElemId ().IsNull ())
        text += "owner=" + elem.GetOwnerElemId ().ToString () + " ";
    if (const PlanGeometry* plan = elem.GetPlanGeometry ())
        text += "plan=" + std::to_string (plan->GetThickness ()) + " ";
    return text;
}

std::string Describe (const DynamicValue& value)
{
    return std::to_string (int (value.GetKind ())) + (dynamic_cast<const TaggedText*> (&value) != nullptr ? "t:" : ":") +
           value.ToDisplayText ().ToUtf8 ();
}

std::string Values (const GeneralElem& elem)
{
    std::string text;
    elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue& value) { text += guid.ToString ().substr (1, 8) + "=" + Describe (value) + " "; });
    return text;
}

// Copies and moves give the same fields and values; what was moved from keeps no values.
void ExpectCopiesAndMovesKeep (const GeneralElem& elem)
{
    const std::string fields = Fields (elem);
    const std::string values = Values (elem);
    GeneralElem copy (elem);
    EXPECT_EQ (Fields (copy), fields);
    EXPECT_EQ (Values (copy), values);
    GeneralElem assigned;
    assigned.SetPen (PenKind::Text, 1);
    assigned.SetValue (Guid::Generate (), StringValue ("replaced"));
    assigned = copy;
    EXPECT_EQ (Fields (assigned), fields);
    EXPECT_EQ (Values (assigned), values);
    GeneralElem moved (std::move (copy));
    EXPECT_EQ (Fields (moved), fields);
    EXPECT_EQ (Values (moved), values);
    EXPECT_EQ (Values (copy), "");
    EXPECT_EQ (Fields (copy), "");
    GeneralElem moveAssigned = elem;
    moveAssigned.SetValue (Guid::Generate (), TaggedText ("replaced"));
    moveAssigned = std::move (moved);
    EXPECT_EQ (Fields (moveAssigned), fields);
    EXPECT_EQ (Values (moveAssigned), values);
    // A copy is deep: changing it leaves the original as it was.
    copy = elem;
    copy.SetPen (PenKind::Contour, 99);
    copy.SetGeometry (GeometryKind::Length, 99.0);
    copy.SetAttributeRef (AttributeRefKind::BuildingMaterial, AttributeIndex (99));
    elem.EnumerateValues ([&] (const Guid& guid, const DynamicValue&) { copy.SetValue (guid, IntValue (99)); });
    EXPECT_EQ (Fields (elem), fields);
    EXPECT_EQ (Values (elem), values);
}

}  // namespace

// Kinds set in different orders, again and again, past what the element keeps itself: each
// kind answers its last value and unset kinds answer none, before and after the field
// moves apart.
TEST (GeneralElemLayout, SparseFieldsAnswerByKindThroughEveryOrder)
{
    const std::vector<std::vector<int>> orders {
        { 0 },
        { 3, 1 },                                  // below the first set, within the element
        { 1, 3, 2 },                               // between two: the packed ones shift
        { 10, 0, 10, 5, 0 },                       // set again before and after moving apart
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 },
        { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
    };
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE (::testing::PrintToString (order));
        GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
        std::map<int, int> expected;
        for (std::size_t step = 0; step < order.size (); ++step) {
            const int kind = order[step];
            const int value = int (step) * 10 + kind + 1;
            expected[kind] = value;
            elem.SetPen (PenKind (kind), value);
            elem.SetGeometry (GeometryKind (kind), value / 4.0);
            elem.SetAttributeRef (AttributeRefKind (kind), AttributeIndex (value));
            for (int k = 0; k < int (AttributeRefKind::Count); ++k) {
                const auto it = expected.find (k);
                const bool set = it != expected.end ();
                EXPECT_EQ (elem.GetPen (PenKind (k)), set ? Optional<Int32> (it->second) : Optional<Int32> ()) << "pen " << k;
                EXPECT_EQ (elem.GetGeometry (GeometryKind (k)), set ? Optional<double> (it->second / 4.0) : Optional<double> ()) << "geometry " << k;
                EXPECT_EQ (elem.GetAttributeRef (AttributeRefKind (k)), set ? Optional<AttributeIndex> (AttributeIndex (it->second)) : Optional<AttributeIndex> ())
                    << "reference " << k;
            }
        }
        // The last kinds of pens and geometry values, which references do not have.
        EXPECT_FALSE (elem.GetPen (PenKind::Text).has_value ());
        EXPECT_FALSE (elem.GetGeometry (GeometryKind::FontSize).has_value ());
        ExpectCopiesAndMovesKeep (elem);
    }
}

TEST (GeneralElemLayout, OwnerPlanAndFieldsApartGoWithTheElement)
{
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    elem.SetOwnerElemId (NullId);   // nothing to keep
    EXPECT_TRUE (elem.GetOwnerElemId ().IsNull ());
    EXPECT_EQ (elem.GetPlanGeometry (), nullptr);
    const Id owner = Id::Generate ();
    elem.SetOwnerElemId (owner);
    elem.SetPlanGeometry (PlanGeometry::Line ({ 0, 0 }, { 4, 0 }, 0.3));
    for (int k = 0; k < 5; ++k)
        elem.SetGeometry (GeometryKind (k), k);
    EXPECT_EQ (elem.GetOwnerElemId (), owner);
    ASSERT_NE (elem.GetPlanGeometry (), nullptr);
    EXPECT_EQ (elem.GetPlanGeometry ()->GetThickness (), 0.3);
    ExpectCopiesAndMovesKeep (elem);
    elem.ClearPlanGeometry ();
    EXPECT_EQ (elem.GetPlanGeometry (), nullptr);
    elem.SetOwnerElemId (NullId);
    EXPECT_TRUE (elem.GetOwnerElemId ().IsNull ());
    EXPECT_EQ (elem.GetGeometry (GeometryKind (4)), 4.0);
}

// Values of every class, more than the element keeps itself, set again as other classes (which
// take other room), set from the element's own values, and removed from every place: the
// order stays the order of first setting, and hints find each value wherever it is.
TEST (GeneralElemLayout, ValuesKeepTheirOrderThroughEveryChange)
{
    std::vector<Guid> guids;
    for (int i = 0; i < 10; ++i)
        guids.push_back (Guid::Generate ());
    const std::string longText = "a text long enough to leave the string's own buffer";
    GeneralElem elem (Id::Generate (), MirelElem::Wall::GetClassInfo ().GetBaseElemType ());
    std::vector<std::pair<Guid, std::string>> expected;   // in order
    const auto set = [&] (int i, const DynamicValue& value) {
        const std::string description = Describe (value);
        elem.SetValue (guids[i], value);
        const auto it = std::find_if (expected.begin (), expected.end (), [&] (const auto& e) { return e.first == guids[i]; });
        if (it != expected.end ())
            it->second = description;
        else
            expected.emplace_back (guids[i], description);
    };
    const auto remove = [&] (int i) {
        EXPECT_TRUE (elem.RemoveValue (guids[i]));
        expected.erase (std::find_if (expected.begin (), expected.end (), [&] (const auto& e) { return e.first == guids[i]; }));
    };
    // The element's room is 104 bytes: a flag takes 32, a string 64, a number 40, a value on
    // the heap 24, each with its GUID; it keeps at most 4.
    const std::vector<std::pair<const char*, std::function<void ()>>> steps {
        { "a flag", [&] { set (0, BoolValue (true)); } },
        { "three on the heap: the room is full", [&] { set (2, TaggedText ("tagged")); set (3, TaggedText ("x")); set (1, TaggedText ("y")); } },
        { "past the room: a long string", [&] { set (4, StringValue (longText)); } },
        { "a list and a guid", [&] { set (5, StringListValue ({ "a", UniString (longText) })); set (6, GuidValue (guids[0])); } },
        { "the same class again, on the heap", [&] { set (1, TaggedText ("again")); } },
        { "the same class again, in place", [&] { set (0, BoolValue (false)); } },
        { "the same class again, apart", [&] { set (5, StringListValue ({ "b" })); } },
        { "a larger class: the last in the element goes apart", [&] { set (0, StringValue ("REI 90")); } },
        { "a smaller class: all back in the element", [&] { set (0, BoolValue (true)); } },
        { "a heap one as a number", [&] { set (2, IntValue (5)); } },
        { "back on the heap", [&] { set (2, TaggedText ("now tagged")); } },
        { "a new value from one in the element", [&] { set (7, *elem.GetValue (guids[1])); } },
        { "a new value from one apart", [&] { set (8, *elem.GetValue (guids[5])); } },
        { "values set from themselves", [&] { set (3, *elem.GetValue (guids[3])); set (0, *elem.GetValue (guids[0])); } },
        { "a value set from another of the element", [&] { set (0, *elem.GetValue (guids[4])); } },
        { "removing the first", [&] { remove (0); } },
        { "removing one in the middle", [&] { remove (3); } },
        { "removing one apart", [&] { remove (6); } },
        { "removing the last", [&] { remove (8); } },
        { "new values after removals", [&] { set (9, NumValue (2.5)); set (0, AttributeIndexValue (AttributeIndex (12))); set (6, IntValue ()); } },
        { "removing all", [&] { for (int i : { 1, 2, 4, 5, 7, 9, 0, 6 }) remove (i); } },
        { "a value again", [&] { set (3, StringValue ("again")); } },
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE (name);
        step ();
        std::string text;
        for (std::size_t place = 0; place < expected.size (); ++place) {
            const auto& [guid, description] = expected[place];
            text += guid.ToString ().substr (1, 8) + "=" + description + " ";
            ASSERT_NE (elem.GetValue (guid), nullptr);
            EXPECT_EQ (Describe (*elem.GetValue (guid)), description);
            // From any hint, the value is found and the hint left at its place.
            for (USize from = 0; from <= expected.size (); ++from) {
                USize hint = from;
                ASSERT_EQ (elem.GetValue (guid, hint), elem.GetValue (guid));
                EXPECT_EQ (hint, place);
            }
        }
        EXPECT_EQ (Values (elem), text);
        USize hint = 0;
        EXPECT_EQ (elem.GetValue (Guid::Generate (), hint), nullptr);
        ExpectCopiesAndMovesKeep (elem);
    }
}
