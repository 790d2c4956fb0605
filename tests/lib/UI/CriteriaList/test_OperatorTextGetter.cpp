/*
 * Compares the text that each getter kind gives for an operator with the string resource listed
 * for it, and checks how a kind is chosen for a property definition. One table drives the text
 * check through the default, length and number getters. The choice goes from collection, value and
 * measure numbers to a kind, and from the kind to a getter, where the kind None means a null
 * getter.
 */
#include <set>

#include <gtest/gtest.h>

#include "MirelElemFilterUIMain.hpp"
#include "UI/CriteriaList/OperatorTextGetter.hpp"

using namespace CriteriaSetEditor;
using MirelEF::CriteriaOperatorEnum;
using MirelElemFilterUI::GetResourceString;

namespace {

// One operator with the list and index of the resource string expected from each getter kind. Only
// operators 0 and 1 have a default entry that differs: 0 reads entry 4 of list 2311 by default,
// but entry 1 of list 2310 for length and number.
struct TextCase {
    int op;
    int defaultList, defaultIndex;
    int lengthList, lengthIndex;
    int numberList, numberIndex;
};

// Operator -> (default, length, number) resource entries.
const TextCase TextCases[] = {
    { 0, 2311, 4, 2310, 1, 2310, 1 },     { 1, 2311, 5, 2310, 5, 2310, 5 },
    { 2, 2310, 2, 2310, 2, 2310, 2 },     { 3, 2310, 3, 2310, 3, 2310, 3 },
    { 4, 2310, 6, 2310, 6, 2310, 6 },     { 5, 2310, 7, 2310, 7, 2310, 7 },
    { 6, 2311, 1, 2311, 1, 2311, 1 },     { 7, 2311, 6, 2311, 6, 2311, 6 },
    { 8, 2311, 2, 2311, 2, 2311, 2 },     { 9, 2311, 3, 2311, 3, 2311, 3 },
    { 10, 2311, 9, 2311, 9, 2311, 9 },    { 11, 2311, 10, 2311, 10, 2311, 10 },
    { 12, 2311, 11, 2311, 11, 2311, 11 }, { 13, 2311, 12, 2311, 12, 2311, 12 },
    { 14, 2311, 13, 2311, 13, 2311, 13 }, { 15, 2311, 14, 2311, 14, 2311, 14 },
    { 16, 2328, 1, 2328, 1, 2328, 1 },    { 17, 2328, 2, 2328, 2, 2328, 2 },
    { 18, 2328, 3, 2328, 3, 2328, 3 },    { 19, 2328, 4, 2328, 4, 2328, 4 },
    { 20, 2328, 5, 2328, 5, 2328, 5 },    { 21, 2328, 6, 2328, 6, 2328, 6 },
};

}  // namespace

TEST (OperatorTextGetter, EveryOperatorReadsItsResourceInEachKind)
{
    const auto def = GetDefaultOperatorTextGetter ();
    const auto length = GetLengthOperatorTextGetter ();
    const auto number = GetNumberOperatorTextGetter ();
    for (const TextCase& c : TextCases) {
        const auto op = CriteriaOperatorEnum (c.op);
        SCOPED_TRACE (c.op);
        EXPECT_EQ (def->GetText (op), GetResourceString (c.defaultList, c.defaultIndex));
        EXPECT_EQ (length->GetText (op), GetResourceString (c.lengthList, c.lengthIndex));
        EXPECT_EQ (number->GetText (op), GetResourceString (c.numberList, c.numberIndex));
    }
    // The kinds really differ where the table says so.
    EXPECT_NE (def->GetText (MirelEF::NotEqual), number->GetText (MirelEF::NotEqual));
}

TEST (OperatorTextGetter, ClonesKeepTheirKind)
{
    const auto length = GetLengthOperatorTextGetter ();
    const Tavi::Owner<OperatorTextGetter> clone (length->Clone ());
    // The type is checked as well as the text because the length and number entries are the same
    // for every operator in the table, so the text alone could not show a clone of the wrong kind.
    EXPECT_NE (dynamic_cast<LengthOperatorTextGetter*> (clone.get ()), nullptr);
    EXPECT_EQ (clone->GetText (MirelEF::Equal), GetResourceString (2310, 1));
    const Tavi::Owner<OperatorTextGetter> number (GetNumberOperatorTextGetter ()->Clone ());
    EXPECT_NE (dynamic_cast<NumberOperatorTextGetter*> (number.get ()), nullptr);
}

TEST (OperatorTextGetter, OperatorOutOfRangeIsALogicErrorOfEveryKind)
{
    const Tavi::Owner<OperatorTextGetter> getters[] = {
        GetDefaultOperatorTextGetter (), GetLengthOperatorTextGetter (), GetNumberOperatorTextGetter ()
    };
    for (const auto& getter : getters) {
        // 22 is the first number after the table's last operator, 21; -1 lies below the range and
        // 1000 far above it.
        for (int op : { 22, -1, 1000 }) {
            try {
                getter->GetText (CriteriaOperatorEnum (op));
                // Reached only if GetText returns. The failure is not fatal, so the remaining
                // operators and getters are still tried.
                ADD_FAILURE () << "no exception for operator " << op;
            } catch (const Tavi::LogicErrorException& e) {
                EXPECT_STREQ (e.what (), "Unknown operator for this operatorTextGetter!");
                EXPECT_EQ (e.GetCode (), -7003);
                EXPECT_EQ (e.GetSourceFile (), "OperatorTextGetter");
                EXPECT_EQ (e.GetLine (), 66);
            }
        }
    }
}

TEST (OperatorTextGetter, SelectionForAPropertyDefinition)
{
    using Kind = OperatorTextGetterKind;
    struct Case {
        int collection, value, measure;
        Kind expected;
    };
    // The same measure can lead to different kinds: with value 1, measure 14 gives None in
    // collection 1 but Default in collection 2. Both rows of collection 3 give Default although
    // their values and measures differ, while collections 0 and 4 give None.
    const Case cases[] = {
        { 1, 2, 0, Kind::Number },   { 1, 3, 0, Kind::Default },  { 1, 5, 99, Kind::Default },
        { 1, 6, 0, Kind::None },     { 1, 1, 2, Kind::Number },   { 1, 1, 7, Kind::Number },
        { 1, 1, 8, Kind::Default },  { 1, 1, 13, Kind::Default }, { 1, 1, 14, Kind::None },
        { 1, 1, 15, Kind::Number },  { 1, 1, 17, Kind::Number },  { 1, 1, 20, Kind::Default },
        { 1, 1, 22, Kind::None },    { 1, 1, 42, Kind::Default }, { 1, 1, 50, Kind::Number },
        { 1, 1, 51, Kind::None },    { 1, 1, 56, Kind::Number },  { 1, 1, 57, Kind::None },
        { 2, 1, 2, Kind::Number },   { 2, 1, 11, Kind::None },    { 2, 1, 14, Kind::Default },
        { 2, 1, 27, Kind::Default }, { 2, 1, 30, Kind::Default }, { 2, 1, 31, Kind::None },
        { 2, 2, 3, Kind::Number },   { 2, 2, 4, Kind::Length },   { 2, 2, 5, Kind::None },
        { 2, 2, 31, Kind::Default }, { 2, 3, 0, Kind::Default },  { 2, 4, 0, Kind::None },
        { 3, 0, 0, Kind::Default },  { 3, 9, 9, Kind::Default },  { 0, 1, 2, Kind::None },
        { 4, 2, 0, Kind::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ (SelectOperatorTextGetterKind (c.collection, c.value, c.measure), c.expected)
            << c.collection << "/" << c.value << "/" << c.measure;

    // Every measure id of the by-measure lists, and every id around them (0 to 60), for
    // the value types that choose by measure.
    struct ByMeasure {
        int collection, value;
        std::set<int> number, length, defaults;
    };
    const ByMeasure byMeasure[] = {
        { 1, 1, { 2, 7, 15, 16, 17, 50, 52, 53, 54, 55, 56 }, {}, { 8, 9, 10, 11, 12, 13, 20, 21, 23, 25, 39, 42 } },
        { 2, 1, { 2, 7 }, {}, { 8, 9, 10, 14, 21, 23, 27, 28, 29, 30, 39, 42 } },
        { 2, 2, { 3 }, { 4 }, { 31 } },
    };
    for (const ByMeasure& table : byMeasure)
        for (int measure = 0; measure <= 60; ++measure) {
            // The sets of a row share no id, so the order of the lookups does not matter. For
            // collection 2 with value 2, measure 3 gives Number, 4 Length, 31 Default and 30,
            // found in no set, None.
            const Kind expected = table.number.count (measure) != 0    ? Kind::Number
                                  : table.length.count (measure) != 0  ? Kind::Length
                                  : table.defaults.count (measure) != 0 ? Kind::Default
                                                                        : Kind::None;
            EXPECT_EQ (SelectOperatorTextGetterKind (table.collection, table.value, measure), expected)
                << table.collection << "/" << table.value << "/" << measure;
        }

    // Having no getter is an ordinary result, not an error: a null definition and the kind None
    // both give null, so a caller has to test the pointer before asking for a text.
    EXPECT_EQ (GetOperatorTextGetterForProperty (nullptr), nullptr);
    EXPECT_EQ (CreateOperatorTextGetter (Kind::None), nullptr);
    EXPECT_NE (dynamic_cast<LengthOperatorTextGetter*> (CreateOperatorTextGetter (Kind::Length).get ()), nullptr);
}
