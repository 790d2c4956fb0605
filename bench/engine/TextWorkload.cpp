// The text-heavy workload of bench_evaluate: elements with content texts and names in
// several scripts (some letters of each case, a few texts with invalid UTF-8, a fifth of the
// values missing), and an expression of case-insensitive contains and does-not-contain rows
// on the content text and exact rows on the name, nested and/or groups. Beside it the loop a
// programmer would write by hand: it folds each element's text once with utf8proc, into
// kept storage, and compares with needles folded beforehand.
//
// The tree path is what the engine did for these rows before the prepared form knew them
// (each row folded both texts, with allocations), so prepared / tree is the gain.
#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <utf8proc.h>
#include <vector>

#include "EvaluateSupport.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/AttributedCriterion.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/PreparedExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "engine/SimpleConditions.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"

namespace EvaluateBench {

namespace {

using namespace MirelEF;
using Tavi::NewOwner;
using Tavi::Owner;

struct TextRecord {
    std::optional<std::string> content;
    std::optional<std::string> name;
};

const char* const Words[] = {
    "Straße", "STRASSE", "strasse", "Größe", "GRÖSSE", "Façade", "FAÇADE", "École", "ÉCOLE", "Łódź", "ŁÓDŹ", "Москва", "МОСКВА",
    "Δέλτα", "ΔΈΛΤΑ", "Ångström", "ÅNGSTRÖM", "Core", "CORE", "east", "East", "Hidden", "wall", "Beam", "north", "Ærø", "ÆRØ",
    "Øresund", "panel", "Glas", "Öffnung", "ÖFFNUNG", "Čapek", "level", "roof", "Ψ-Wert",
};
constexpr int WordCount = int (sizeof (Words) / sizeof (Words[0]));

std::vector<TextRecord> GenerateRecords (int count)
{
    Random random (77);
    std::vector<TextRecord> records;
    for (int i = 0; i < count; ++i) {
        TextRecord r;
        if (random.Below (5) != 0) {
            std::string text;
            const int words = random.Between (4, 8);
            for (int w = 0; w < words; ++w) {
                if (w > 0)
                    text += ' ';
                text += Words[random.Below (WordCount)];
            }
            if (random.Below (100) == 0)
                text += "\xff\xfe";   // not UTF-8
            r.content = text;
        }
        if (random.Below (5) != 0)
            r.name = std::string (random.Below (2) == 0 ? "W-" : "S-") + Words[random.Below (WordCount)] + std::to_string (random.Below (1000));
        records.push_back (std::move (r));
    }
    return records;
}

// Folding as a programmer writes it with utf8proc: decompose with the case folded, compose
// and encode, into storage kept from one text to the next; only ASCII letters where the text
// is no UTF-8.
class Folder {
public:
    std::string_view Fold (std::string_view text)
    {
        constexpr auto options = utf8proc_option_t (UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE);
        const auto* p = reinterpret_cast<const utf8proc_uint8_t*> (text.data ());
        utf8proc_ssize_t n = utf8proc_decompose (p, utf8proc_ssize_t (text.size ()), points.data (), utf8proc_ssize_t (points.size ()), options);
        if (n > utf8proc_ssize_t (points.size ())) {
            points.resize (std::size_t (n));
            n = utf8proc_decompose (p, utf8proc_ssize_t (text.size ()), points.data (), utf8proc_ssize_t (points.size ()), options);
        }
        if (n >= 0) {
            const utf8proc_ssize_t bytes = utf8proc_reencode (points.data (), n, options);
            if (bytes >= 0)
                return std::string_view (reinterpret_cast<const char*> (points.data ()), std::size_t (bytes));
        }
        ascii.assign (text);
        for (char& c : ascii)
            if (c >= 'A' && c <= 'Z')
                c = char (c - 'A' + 'a');
        return ascii;
    }

private:
    std::vector<utf8proc_int32_t> points;
    std::string ascii;
};

// The rows: case-insensitive tests on the content text (c) and exact ones on the name (n).
struct Needles {
    std::string strasse, groesse, moskva, facade, eco, lodz, delta, angstrom, hidden, core, east, aero;
    explicit Needles (Folder& f)
        : strasse (f.Fold ("Strasse")), groesse (f.Fold ("GRÖSSE")), moskva (f.Fold ("москва")), facade (f.Fold ("FAÇADE")),
          eco (f.Fold ("éco")), lodz (f.Fold ("ŁÓDŹ")), delta (f.Fold ("delta")), angstrom (f.Fold ("ångström")),
          hidden (f.Fold ("HIDDEN")), core (f.Fold ("core")), east (f.Fold ("EAST")), aero (f.Fold ("ærø"))
    {
    }
};

Owner<ICriterion> Text (const char* value, Int32 operation)
{
    return NewOwner<StringCriterion> (StringSimpleCaseInsensitiveCondition (value, operation), TextContentGuid);
}
Owner<ICriterion> Contains (const char* value) { return Text (value, StringSimpleCondition::Contains); }
Owner<ICriterion> Lacks (const char* value) { return Text (value, StringSimpleCondition::DoesNotContain); }

Owner<ICriterion> Name (CriteriaOperatorEnum op, const char* value)
{
    const auto name = Property::FindBuiltInPropertyDefinition (Property::IdAndCategoriesNamePropertyId);
    return NewOwner<PropertyCriterion> (PropertyCondition (*name, op, Tavi::StringValue (value)));
}


// (c contains "Strasse" or c contains "GRÖSSE" or (c lacks "москва" and c contains "FAÇADE"))
// and ((c contains "éco" and c lacks "ŁÓDŹ") or n begins with "W-" and n contains "ø"
//      or (c contains "delta" or c contains "ångström"))
// and c lacks "HIDDEN"
// and (c lacks "core" or c contains "EAST" or c contains "ærø")
CriterionExpression BuildExpression ()
{
    using C = CompositeCriterion;
    auto root = NewOwner<CompositeCriterion> (C::And);
    root->AddCriterion (Group (C::Or, List (Contains ("Strasse"), Contains ("GRÖSSE"),
                                            Group (C::And, List (Lacks ("москва"), Contains ("FAÇADE"))))));
    root->AddCriterion (Group (C::Or, List (Group (C::And, List (Contains ("éco"), Lacks ("ŁÓDŹ"))),
                                            Group (C::And, List (Name (MirelEF::BeginsWith, "W-"), Name (MirelEF::Contains, "ø"))),
                                            Group (C::Or, List (Contains ("delta"), Contains ("ångström"))))));
    root->AddCriterion (Lacks ("HIDDEN"));
    root->AddCriterion (Group (C::Or, List (Lacks ("core"), Contains ("EAST"), Contains ("ærø"))));
    return CriterionExpression (std::move (root));
}

bool Has (std::string_view text, const std::string& needle)
{
    return text.find (needle) != std::string_view::npos;
}

// The same rule by hand: the content text folded once per element, when first needed. A
// missing content text fails every content row; a missing name fails both name rows.
bool MatchesByHand (const TextRecord& r, const Needles& n, Folder& folder)
{
    if (!r.content)
        return false;
    const std::string_view c = folder.Fold (*r.content);
    const bool nameRows = r.name && r.name->compare (0, 2, "W-") == 0 && r.name->find ("ø") != std::string::npos;
    return (Has (c, n.strasse) || Has (c, n.groesse) || (!Has (c, n.moskva) && Has (c, n.facade))) &&
           ((Has (c, n.eco) && !Has (c, n.lodz)) || nameRows || Has (c, n.delta) || Has (c, n.angstrom)) && !Has (c, n.hidden) &&
           (!Has (c, n.core) || Has (c, n.east) || Has (c, n.aero));
}

}  // namespace

bool ReportTextWorkload (int elementCount, int rounds)
{
    const std::vector<TextRecord> records = GenerateRecords (elementCount);
    std::vector<EDB::GeneralElem> elems;
    for (const TextRecord& r : records) {
        EDB::GeneralElem elem (Tavi::Id::Generate (), MirelElem::Object::GetClassInfo ().GetBaseElemType ());
        if (r.content)
            elem.SetText (EDB::TextKind::Content, *r.content);
        if (r.name)
            elem.SetText (EDB::TextKind::Name, *r.name);
        elems.push_back (std::move (elem));
    }
    const CriterionExpression expression = BuildExpression ();
    const EvaluationSettings settings;
    Folder folder;
    const Needles needles (folder);

    const auto byHand = [&] {
        std::size_t matches = 0;
        for (const TextRecord& r : records)
            matches += MatchesByHand (r, needles, folder) ? 1 : 0;
        return matches;
    };
    const auto prepared = [&] {
        const PreparedExpression ready (expression, settings);
        std::size_t matches = 0;
        for (const EDB::GeneralElem& elem : elems)
            matches += ready.Evaluate (elem) ? 1 : 0;
        return matches;
    };
    // The same range on one thread, in batches.
    EvaluationRangeOptions oneThread;
    oneThread.threadCount = 1;
    const auto range = [&] {
        const PreparedExpression ready (expression, settings);
        return ready.EvaluateRange (elems.data (), elems.size (), nullptr, oneThread).matchCount;
    };
    const auto tree = [&] {
        std::size_t matches = 0;
        for (const EDB::GeneralElem& elem : elems)
            matches += expression.Evaluate (ElemDataGetter (elem), settings) ? 1 : 0;
        return matches;
    };
    const std::size_t expected = byHand ();
    if (prepared () != expected || range () != expected || tree () != expected) {
        std::cerr << "bench_evaluate: text workload: the loop matched " << expected << ", prepared " << prepared () << ", range "
                  << range () << ", tree " << tree () << "\n";
        return false;
    }
    std::size_t sink = 0;
    const double loopTime = MedianSeconds (rounds, [&] { sink += byHand (); });
    const double preparedTime = MedianSeconds (rounds, [&] { sink += prepared (); });
    const double rangeTime = MedianSeconds (rounds, [&] { sink += range (); });
    const double treeTime = MedianSeconds (rounds, [&] { sink += tree (); });
    benchmark::DoNotOptimize (sink);

    // Allocations per element once prepared (the first element grows the fold storage).
    const PreparedExpression ready (expression, settings);
    ready.Evaluate (elems.front ());
    std::uint64_t before = AllocationCount ();
    for (const EDB::GeneralElem& elem : elems)
        sink += ready.Evaluate (elem) ? 1 : 0;
    const std::uint64_t preparedAllocations = AllocationCount () - before;
    // The range: the first batches grow the fold storage, later ones reuse it.
    before = AllocationCount ();
    sink += ready.EvaluateRange (elems.data (), elems.size (), nullptr, oneThread).matchCount;
    const std::uint64_t rangeAllocations = AllocationCount () - before;
    before = AllocationCount ();
    sink += tree ();
    const std::uint64_t treeAllocations = AllocationCount () - before;

    const double count = double (elems.size ());
    std::cout << std::fixed << std::setprecision (1) << "text workload: " << elems.size () << " elements, " << expected
              << " matches; median of " << rounds << " rounds, ns per element:\n"
              << "    hand-written loop (utf8proc, folded once per element)  " << loopTime * 1e9 / count << "\n"
              << "    prepared                                             " << preparedTime * 1e9 / count
              << "   prepared / loop speed: " << 100.0 * loopTime / preparedTime << " %\n"
              << "    prepared, range on one thread                        " << rangeTime * 1e9 / count
              << "   range / loop speed: " << 100.0 * loopTime / rangeTime << " %\n"
              << "    tree (the rows as the engine ran them before)        " << treeTime * 1e9 / count
              << "   prepared is " << std::setprecision (2) << treeTime / preparedTime << "x the tree\n"
              << std::setprecision (2) << "  operator new calls per element: prepared " << double (preparedAllocations) / count << ", range "
              << double (rangeAllocations) / count << ", tree "
              << double (treeAllocations) / count << "\n";
    return true;
}

}  // namespace EvaluateBench
