// Evaluating the 20-criterion expression of the filter workload over 100 000 elements: as a
// tree, in its prepared form, on several threads, and as the loop a programmer would write
// by hand for the same rule over the parsed records; a text-heavy workload of case-folded
// tests beside its own hand-written loop (TextWorkload.cpp); writing and reading large
// expressions.
//
// The elements are generated in code (the same columns and kinds of values as the shared
// workload file, from a fixed seed). A file in that format can be given by --elements=PATH or
// the environment variable MIREL_FILTER_ELEMENTS instead; the shared workload
// (elements-100k.csv) must then match exactly 5 877 elements. Before anything is timed the
// tree, the prepared form, the threads and the loop must agree; otherwise the program fails.
//
// First a report of same-run ratios (the median of --rounds=N rounds, 5 by default), then the
// Google Benchmark cases. --quick makes the report small (for the smoke run of CI).
//
// How the columns become element data:
//   class       the element type (Zone is the zone class)
//   story       the home story (built-in property)
//   layer       the element's layer (an attribute of the project's attribute set); the
//               criterion reads a project text property "Layer Name", computed from the
//               element's layer attribute
//   height      geometry height in metres (built-in property)
//   width       geometry width in metres, read by a project number property "Width"
//               computed by a function of the element
//   area        geometry area (built-in property)
//   name        the element name (built-in property)
//   fire        a project text property "Fire Rating"; no value when empty
//   loadbearing a project bool property "Load-Bearing"
//   pen         the line pen (engine attribute)
//   material    the building material (built-in property)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstring>
#include <iomanip>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "EvaluateSupport.hpp"
#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"
#include "engine/AttributeGuids.hpp"
#include "engine/ColumnCache.hpp"
#include "engine/CriterionExpression.hpp"
#include "engine/ElemTypeCriteria.hpp"
#include "engine/EvaluationPool.hpp"
#include "engine/EngineAttributes.hpp"
#include "engine/PreparedExpression.hpp"
#include "engine/PropertyCondition.hpp"
#include "model/AttributeSet.hpp"
#include "model/Attributes.hpp"
#include "model/BuiltInProperties.hpp"
#include "model/BuiltInPropertyIds.hpp"
#include "model/ElemClasses.hpp"
#include "model/PropertyQuery.hpp"
#include "model/ToolRegistry.hpp"

namespace {

using namespace MirelEF;
using Tavi::NewOwner;
using Tavi::Owner;
using EvaluateBench::MedianSeconds;

constexpr std::size_t ExpectedMatches = 5877;
constexpr const char* SharedWorkloadName = "elements-100k.csv";
constexpr int GeneratedCount = 100000;

std::string elementsPath;   // empty: generated
int rounds = 5;
bool quick = false;
std::string only;   // --only=loop|prepared|oneoff|atonce|reuse|each|tree: that path alone, for a profiler
int onlyPasses = 10;   // --passes=N: how often --only runs its path

// One line of the file, as the plain loop reads it.
struct Record {
    std::string cls;
    int story = 0;
    std::string layer;
    int height = 0;
    int width = 0;
    double area = 0.0;
    std::string name;
    std::string fire;
    bool loadBearing = false;
    int pen = 0;
    int material = 0;
};

bool ParseRecord (const std::string& line, Record& record)
{
    std::vector<std::string> fields;
    std::stringstream stream (line);
    std::string field;
    while (std::getline (stream, field, ','))
        fields.push_back (field);
    if (!line.empty () && line.back () == ',')
        fields.push_back ("");
    if (fields.size () != 12)
        return false;
    try {
        record.cls = fields[1];
        record.story = std::stoi (fields[2]);
        record.layer = fields[3];
        record.height = std::stoi (fields[4]);
        record.width = std::stoi (fields[5]);
        record.area = std::stod (fields[6]);
        record.name = fields[7];
        record.fire = fields[8];
        record.loadBearing = fields[9] == "1";
        record.pen = std::stoi (fields[10]);
        record.material = std::stoi (fields[11]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

const MirelElem::ClassInfo* ClassOf (const std::string& name)
{
    if (name == "Wall") return &MirelElem::Wall::GetClassInfo ();
    if (name == "Slab") return &MirelElem::Slab::GetClassInfo ();
    if (name == "Column") return &MirelElem::Column::GetClassInfo ();
    if (name == "Beam") return &MirelElem::Beam::GetClassInfo ();
    if (name == "Door") return &MirelElem::Door::GetClassInfo ();
    if (name == "Window") return &MirelElem::Window::GetClassInfo ();
    if (name == "Zone") return &MirelElem::Room::GetClassInfo ();
    if (name == "Object") return &MirelElem::Object::GetClassInfo ();
    return nullptr;
}

Property::ConstSharedPtr<Property::PropertyDefinition> Custom (const char* name, Property::ValueType type, Property::MeasureType measure)
{
    return std::make_shared<Property::PropertyDefinition> (Tavi::Guid::Generate (), name, Property::CustomDefinition,
                                                           Property::SingleValueCollectionType, type, measure);
}

// A project property computed from the element, read in place.
Property::ConstSharedPtr<Property::PropertyDefinition> Computed (const char* name, Property::ValueType type, Property::MeasureType measure,
                                                               Property::PropertyDefinition::ViewEvaluator evaluator)
{
    auto definition = std::make_shared<Property::PropertyDefinition> (*Custom (name, type, measure));
    definition->SetViewEvaluator (std::move (evaluator));
    return definition;
}

Property::ValueView LayerNameOf (Tavi::AttributeIndex index, const ADB::AttributeSet* attributes)
{
    const ADB::Layer* layer = attributes != nullptr ? attributes->Get<ADB::Layer> (index) : nullptr;
    return layer != nullptr ? Property::ValueView::Text (layer->GetName ()) : Property::ValueView ();
}

Property::ConstSharedPtr<Property::PropertyDefinition> LayerName ()
{
    auto definition = std::make_shared<Property::PropertyDefinition> (*Custom ("Layer Name", Property::StringValueType, Property::MeasureDefault));
    definition->SetAttributeEvaluator (Property::ElemFieldSource { Property::ElemFieldSource::Layer }, &LayerNameOf);
    return definition;
}

Property::ValueView WidthOf (const Property::IPropertyOwner& owner)
{
    const EDB::GeneralElem* elem = owner.GetElem ();
    const Tavi::Optional<double> width = elem != nullptr ? elem->GetGeometry (EDB::GeometryKind::Width) : Tavi::Optional<double> ();
    return width.has_value () ? Property::ValueView::Real (*width) : Property::ValueView ();
}

// The workload as platform elements, with the project properties and layers it needs.
struct Workload {
    std::vector<Record> records;
    std::vector<EDB::GeneralElem> elems;
    Property::PropertyDefinitionSet definitions;
    ADB::AttributeSet attributes;
    Property::ConstSharedPtr<Property::PropertyDefinition> layer = LayerName ();
    Property::ConstSharedPtr<Property::PropertyDefinition> width =
        Computed ("Width", Property::RealValueType, Property::MeasureLength, &WidthOf);
    Property::ConstSharedPtr<Property::PropertyDefinition> fire = Custom ("Fire Rating", Property::StringValueType, Property::MeasureDefault);
    Property::ConstSharedPtr<Property::PropertyDefinition> loadBearing =
        Custom ("Load-Bearing", Property::BoolValueType, Property::MeasureDefault);
    std::string error;

    Workload ()
    {
        definitions.AddDefinition (layer);
        definitions.AddDefinition (width);
        definitions.AddDefinition (fire);
        definitions.AddDefinition (loadBearing);
    }

    bool Add (Record record)
    {
        const MirelElem::ClassInfo* cls = ClassOf (record.cls);
        if (cls == nullptr)
            return false;
        EDB::GeneralElem elem (Tavi::Id::Generate (), cls->GetBaseElemType ());
        elem.SetFloorIndex (Tavi::Int16 (record.story));
        Tavi::AttributeIndex layerIndex = attributes.FindByName (ADB::LayerTypeId, record.layer);
        if (!layerIndex.IsValid ())
            layerIndex = attributes.AddAttribute (NewOwner<ADB::Layer> (record.layer));
        elem.SetLayer (layerIndex);
        elem.SetGeometry (EDB::GeometryKind::Height, record.height / 1000.0);
        elem.SetGeometry (EDB::GeometryKind::Width, record.width / 1000.0);
        elem.SetGeometry (EDB::GeometryKind::Area, record.area);
        elem.SetText (EDB::TextKind::Name, record.name);
        if (!record.fire.empty ())
            elem.SetValue (fire->GetGuid (), Tavi::StringValue (record.fire));
        elem.SetValue (loadBearing->GetGuid (), Tavi::BoolValue (record.loadBearing));
        elem.SetPen (EDB::PenKind::Line, record.pen);
        elem.SetAttributeRef (EDB::AttributeRefKind::BuildingMaterial, Tavi::AttributeIndex (record.material));
        records.push_back (std::move (record));
        elems.push_back (std::move (elem));
        return true;
    }

    bool Load (const std::string& path)
    {
        std::ifstream file (path);
        if (!file) {
            error = "cannot open " + path;
            return false;
        }
        std::string line;
        std::getline (file, line);   // header
        std::size_t lineNumber = 1;
        while (std::getline (file, line)) {
            ++lineNumber;
            if (line.empty ())
                continue;
            Record record;
            if (!ParseRecord (line, record) || !Add (std::move (record))) {
                error = path + ":" + std::to_string (lineNumber) + ": not an element line";
                return false;
            }
        }
        return true;
    }

    // The columns of the shared workload, drawn evenly over the same ranges.
    void Generate (int count)
    {
        static const char* const classes[] = { "Wall", "Slab", "Column", "Beam", "Door", "Window", "Zone", "Object" };
        static const char* const layers[] = { "X-Hidden", "A-Wall-Ext", "A-Wall-Int", "A-Slab", "I-Furniture", "A-Roof",
                                               "S-Structure-Cores", "S-Structure", "A-Zone", "M-Equipment", "A-Door", "A-Window" };
        static const char* const ratings[] = { "", "REI 30", "REI 60", "REI 90", "REI 120" };
        EvaluateBench::Random random (20261224);
        for (int i = 0; i < count; ++i) {
            Record r;
            r.cls = classes[random.Below (8)];
            r.story = random.Between (0, 3);
            r.layer = layers[random.Below (12)];
            r.height = random.Between (2000, 3999);
            r.width = random.Between (100, 499);
            r.area = random.Between (1, 49999) / 1000.0;
            char name[16];
            std::snprintf (name, sizeof (name), "%c-%05d", r.cls == "Zone" ? 'Z' : r.cls[0], random.Below (100000));
            r.name = name;
            r.fire = ratings[random.Below (5)];
            r.loadBearing = random.Below (100) < 40;
            r.pen = random.Between (1, 255);
            r.material = random.Between (1, 40);
            Add (std::move (r));
        }
    }
};

Workload& GetWorkload ()
{
    static Workload workload;
    static const bool loaded = elementsPath.empty () ? (workload.Generate (quick ? 10000 : GeneratedCount), true) : workload.Load (elementsPath);
    (void) loaded;
    return workload;
}

Owner<ICriterion> PropertyRow (const Property::PropertyDefinition& definition, CriteriaOperatorEnum op, const Tavi::DynamicValue& value)
{
    return NewOwner<PropertyCriterion> (PropertyCondition (definition, op, value));
}

Owner<CompositeCriterion> AnyOf (std::vector<Owner<ICriterion>> criteria)
{
    return EvaluateBench::Group (CompositeCriterion::Or, std::move (criteria));
}

using EvaluateBench::List;

// The expression of the workload's README, built as the criteria list builds it.
CriterionExpression BuildWorkloadExpression (const Workload& w, const MirelElem::IToolRegistry& registry)
{
    using Tavi::AttributeIndexValue;
    using Tavi::IntValue;
    using Tavi::NumValue;
    using Tavi::StringValue;
    const auto builtIn = [] (const Tavi::Guid& id) { return Property::FindBuiltInPropertyDefinition (id); };
    const auto story = builtIn (Property::PositioningHomeStoryPropertyId);
    const auto height = builtIn (Property::GeometryHeightPropertyId);
    const auto area = builtIn (Property::GeometryAreaPropertyId);
    const auto name = builtIn (Property::IdAndCategoriesNamePropertyId);
    const auto material = builtIn (Property::SurfacesBuildingMaterialPropertyId);
    const auto type = [&] (const MirelElem::ClassInfo& cls) {
        return NewOwner<ElemTypeCriterion> (CreateCritToolTypeByElemType (registry, cls.GetBaseElemType ()));
    };
    const auto pen = [] (Int32 value, Int32 operation) { return NewOwner<IntCriterion> (IntCondition (value, operation), LinePenGuid); };

    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    root->AddCriterion (AnyOf (List (type (MirelElem::Wall::GetClassInfo ()), type (MirelElem::Column::GetClassInfo ()),
                                     type (MirelElem::Beam::GetClassInfo ()))));
    root->AddCriterion (AnyOf (List (PropertyRow (*story, Equal, IntValue (1)), PropertyRow (*story, Equal, IntValue (2)),
                                     PropertyRow (*story, Equal, IntValue (3)))));
    auto heightRange = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    heightRange->AddCriterion (PropertyRow (*height, Greater, NumValue (2.5)));
    heightRange->AddCriterion (PropertyRow (*height, LessOrEqual, NumValue (3.8)));
    root->AddCriterion (AnyOf (List (std::move (heightRange), PropertyRow (*w.layer, Contains, StringValue ("Structure")))));
    root->AddCriterion (AnyOf (List (PropertyRow (*name, BeginsWith, StringValue ("W-")), PropertyRow (*w.fire, Equal, StringValue ("REI 90")),
                                     PropertyRow (*w.fire, Equal, StringValue ("REI 120")))));
    root->AddCriterion (AnyOf (List (PropertyRow (*w.loadBearing, Equal, Tavi::BoolValue (true)),
                                     PropertyRow (*w.width, GreaterOrEqual, NumValue (0.3)))));
    root->AddCriterion (AnyOf (List (pen (7, IntCondition::NotEqual))));
    root->AddCriterion (AnyOf (List (PropertyRow (*area, Less, NumValue (40.0)),
                                     PropertyRow (*material, Equal, AttributeIndexValue (Tavi::AttributeIndex (3))))));
    root->AddCriterion (AnyOf (List (PropertyRow (*w.layer, DoesNotContain, StringValue ("Hidden")))));
    root->AddCriterion (AnyOf (List (PropertyRow (*material, GreaterOrEqual, AttributeIndexValue (Tavi::AttributeIndex (2))),
                                     pen (1, IntCondition::Equal))));
    return CriterionExpression (std::move (root));
}

// The rule as a programmer writes it by hand: each group stops at its first true row, the
// whole at the first false group; texts compared as views, so that a class of another
// length is told apart by its length alone.
bool MatchesByHand (const Record& r)
{
    using namespace std::string_view_literals;
    const std::string_view cls = r.cls;
    const std::string_view layer = r.layer;
    const std::string_view fire = r.fire;
    return (cls == "Wall"sv || cls == "Column"sv || cls == "Beam"sv) && (r.story == 1 || r.story == 2 || r.story == 3) &&
           ((r.height > 2500 && r.height <= 3800) || layer.find ("Structure"sv) != std::string_view::npos) &&
           (std::string_view (r.name).substr (0, 2) == "W-"sv || fire == "REI 90"sv || fire == "REI 120"sv) &&
           (r.loadBearing || r.width >= 300) && r.pen != 7 && (r.area < 40 || r.material == 3) &&
           layer.find ("Hidden"sv) == std::string_view::npos && (r.material >= 2 || r.pen == 1);
}

// Not inlined, so that a profiler can measure it on its own.
[[gnu::noinline]] std::size_t CountByHand (const std::vector<Record>& records, std::size_t count)
{
    std::size_t matches = 0;
    for (std::size_t i = 0; i < count; ++i)
        matches += MatchesByHand (records[i]) ? 1 : 0;
    return matches;
}

std::size_t EvaluateAll (const CriterionExpression& expression, const Workload& w, std::size_t count)
{
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &w.definitions, &w.attributes });
    std::size_t matches = 0;
    for (std::size_t i = 0; i < count; ++i)
        matches += expression.Evaluate (ElemDataGetter (w.elems[i]), settings) ? 1 : 0;
    return matches;
}

// The same through the prepared form, made once per run (its making is timed too), over
// the range on the caller's thread.
[[gnu::noinline]] std::size_t EvaluateAllPrepared (const CriterionExpression& expression, const Workload& w, std::size_t count)
{
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &w.definitions, &w.attributes });
    const PreparedExpression prepared (expression, settings);
    EvaluationRangeOptions oneThread;
    oneThread.threadCount = 1;
    return prepared.EvaluateRange (w.elems.data (), count, nullptr, oneThread).matchCount;
}

// The same with the fields the tests read taken from columns kept in the cache: filled in
// this call when the cache is new or the elements changed, else those of an earlier call.
[[gnu::noinline]] std::size_t EvaluateAllWithColumns (const CriterionExpression& expression, const Workload& w, std::size_t count,
                                                      ColumnCache& columns)
{
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &w.definitions, &w.attributes });
    const PreparedExpression prepared (expression, settings);
    EvaluationRangeOptions oneThread;
    oneThread.threadCount = 1;
    return prepared.EvaluateRange (w.elems.data (), count, nullptr, columns, oneThread).matchCount;
}

// A run that starts from an empty cache: as it comes (the first reach of the elements reads
// no column), or filling the columns inside it.
[[gnu::noinline]] std::size_t EvaluateAllOneOff (const CriterionExpression& expression, const Workload& w, std::size_t count,
                                                 ColumnCache::FillWhen when = ColumnCache::FillWhen::SecondUse)
{
    ColumnCache columns (when);
    return EvaluateAllWithColumns (expression, w, count, columns);
}

// The prepared form asked element by element.
[[gnu::noinline]] std::size_t EvaluateEachPrepared (const CriterionExpression& expression, const Workload& w, std::size_t count)
{
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &w.definitions, &w.attributes });
    const PreparedExpression prepared (expression, settings);
    std::size_t matches = 0;
    for (std::size_t i = 0; i < count; ++i)
        matches += prepared.Evaluate (w.elems[i]) ? 1 : 0;
    return matches;
}

const MirelElem::IToolRegistry& GetToolRegistry ()
{
    static const Owner<MirelElem::ToolRegistry> registry = MirelElem::ToolRegistry::CreateDefault ();
    return *registry;
}

void BM_EvaluateExpression (benchmark::State& state)
{
    const Workload& w = GetWorkload ();
    const std::size_t count = std::min<std::size_t> (std::size_t (state.range (0)), w.elems.size ());
    const CriterionExpression expression = BuildWorkloadExpression (w, GetToolRegistry ());
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = EvaluateAll (expression, w, count);
        benchmark::DoNotOptimize (matches);
    }
    state.SetItemsProcessed (Tavi::Int64 (state.iterations () * count));
    state.counters["elements"] = double (count);
    state.counters["matches"] = double (matches);
}
BENCHMARK (BM_EvaluateExpression)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

void BM_EvaluatePreparedExpression (benchmark::State& state)
{
    const Workload& w = GetWorkload ();
    const std::size_t count = std::min<std::size_t> (std::size_t (state.range (0)), w.elems.size ());
    const CriterionExpression expression = BuildWorkloadExpression (w, GetToolRegistry ());
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = EvaluateAllPrepared (expression, w, count);
        benchmark::DoNotOptimize (matches);
    }
    state.SetItemsProcessed (Tavi::Int64 (state.iterations () * count));
    state.counters["elements"] = double (count);
    state.counters["matches"] = double (matches);
}
BENCHMARK (BM_EvaluatePreparedExpression)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);

void BM_HandWrittenLoop (benchmark::State& state)
{
    const Workload& w = GetWorkload ();
    const std::size_t count = std::min<std::size_t> (std::size_t (state.range (0)), w.records.size ());
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = CountByHand (w.records, count);
        benchmark::DoNotOptimize (matches);
    }
    state.SetItemsProcessed (Tavi::Int64 (state.iterations () * count));
    state.counters["matches"] = double (matches);
}
BENCHMARK (BM_HandWrittenLoop)->Arg (100000)->Unit (benchmark::kMillisecond);

// An expression of n criteria: composites of ten rows of mixed kinds.
CriterionExpression BuildLargeExpression (std::size_t n)
{
    const auto height = Property::FindBuiltInPropertyDefinition (Property::GeometryHeightPropertyId);
    auto root = NewOwner<CompositeCriterion> (CompositeCriterion::And);
    Owner<CompositeCriterion> composite;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 10 == 0) {
            if (composite != nullptr)
                root->AddCriterion (std::move (composite));
            composite = NewOwner<CompositeCriterion> (CompositeCriterion::Or);
        }
        switch (i % 4) {
            case 0:  composite->AddCriterion (NewOwner<IntCriterion> (IntCondition (Int32 (i % 255), 1), LinePenGuid)); break;
            case 1:  composite->AddCriterion (PropertyRow (*height, Greater, Tavi::NumValue (double (i) / 1000.0))); break;
            case 2:  composite->AddCriterion (NewOwner<StringCriterion> (StringSimpleCondition ("W-" + std::to_string (i), 2), TextContentGuid)); break;
            default: composite->AddCriterion (NewOwner<ElemTypeCriterion> (CritToolType (MirelElem::Wall::GetClassInfo ().GetBaseElemType ()))); break;
        }
    }
    if (composite != nullptr)
        root->AddCriterion (std::move (composite));
    return CriterionExpression (std::move (root));
}

void BM_WriteReadExpressionXML (benchmark::State& state)
{
    const CriterionExpression expression = BuildLargeExpression (std::size_t (state.range (0)));
    const PlainXMLIOServices services;
    const PlainUpdateServices updates (GetToolRegistry ());
    std::size_t bytes = 0;
    for (auto _ : state) {
        Tavi::XMLOChannel oc;
        if (expression.WriteXML (oc, services) != Tavi::NoError) {
            state.SkipWithError ("writing failed");
            break;
        }
        const std::string text = oc.ToString ();
        bytes = text.size ();
        Tavi::XMLIChannel ic;
        CriterionExpression read;
        if (ic.OpenText (text) != Tavi::NoError || read.ReadXML (ic, services, updates) != Tavi::NoError) {
            state.SkipWithError ("reading failed");
            break;
        }
        benchmark::DoNotOptimize (read.GetCriterion ());
    }
    state.SetItemsProcessed (Tavi::Int64 (state.iterations ()) * state.range (0));
    state.counters["bytes"] = double (bytes);
}
BENCHMARK (BM_WriteReadExpressionXML)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

void BM_WriteReadExpressionBinary (benchmark::State& state)
{
    const CriterionExpression expression = BuildLargeExpression (std::size_t (state.range (0)));
    for (auto _ : state) {
        Tavi::MemoryOChannel oc;
        if (expression.Write (oc) != Tavi::NoError) {
            state.SkipWithError ("writing failed");
            break;
        }
        Tavi::MemoryIChannel ic (oc.GetData ());
        CriterionExpression read;
        if (read.Read (ic) != Tavi::NoError) {
            state.SkipWithError ("reading failed");
            break;
        }
        benchmark::DoNotOptimize (read.GetCriterion ());
    }
    state.SetItemsProcessed (Tavi::Int64 (state.iterations ()) * state.range (0));
}
BENCHMARK (BM_WriteReadExpressionBinary)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

// The workload must load, and the tree, the prepared form and the loop must agree (on the
// shared file also with its known count).
bool CheckWorkload ()
{
    const Workload& w = GetWorkload ();
    if (!w.error.empty ()) {
        std::cerr << "bench_evaluate: " << w.error << "\n";
        return false;
    }
    const CriterionExpression expression = BuildWorkloadExpression (w, GetToolRegistry ());
    const std::size_t engine = EvaluateAll (expression, w, w.elems.size ());
    const std::size_t prepared = EvaluateAllPrepared (expression, w, w.elems.size ());
    const std::size_t each = EvaluateEachPrepared (expression, w, w.elems.size ());
    ColumnCache columns;
    const std::size_t first = EvaluateAllWithColumns (expression, w, w.elems.size (), columns);
    const std::size_t filled = EvaluateAllWithColumns (expression, w, w.elems.size (), columns);
    const std::size_t reused = EvaluateAllWithColumns (expression, w, w.elems.size (), columns);
    const std::size_t byHand = CountByHand (w.records, w.records.size ());
    const bool shared = elementsPath.size () >= std::strlen (SharedWorkloadName) &&
                        elementsPath.compare (elementsPath.size () - std::strlen (SharedWorkloadName), std::string::npos, SharedWorkloadName) == 0;
    const std::size_t atOnce = EvaluateAllOneOff (expression, w, w.elems.size (), ColumnCache::FillWhen::FirstUse);
    if (engine != byHand || prepared != byHand || each != byHand || first != byHand || filled != byHand || reused != byHand || atOnce != byHand ||
        (shared && byHand != ExpectedMatches)) {
        std::cerr << "bench_evaluate: " << engine << " elements matched (prepared: " << prepared << ", element by element: " << each
                  << ", columns first reached: " << first << ", filled: " << filled << ", reused: " << reused << ", filled at once: " << atOnce
                  << ", plain loop: " << byHand << ")";
        if (shared)
            std::cerr << ", expected " << ExpectedMatches;
        std::cerr << "\n";
        return false;
    }
    std::cout << "filter workload: " << w.elems.size () << " elements (" << (elementsPath.empty () ? "generated" : elementsPath) << "), "
              << engine << " matches; elements of " << sizeof (EDB::GeneralElem) << " bytes, records of " << sizeof (Record)
              << " bytes\n";
    return true;
}

EvaluationRangeOptions OnThreads (unsigned threads)
{
    EvaluationRangeOptions options;
    options.threadCount = threads;
    return options;
}

// Writes over more memory than the processor's caches hold, so that the call timed next
// finds none of its data there (else a call would find in the last-level cache what the one
// before it read: the elements after a run over them, but not the loop's records).
void EvictCaches ()
{
    static std::vector<std::uint64_t> room ((std::size_t (96) << 20) / sizeof (std::uint64_t));
    static std::uint64_t pass = 0;
    ++pass;
    for (std::size_t i = 0; i < room.size (); i += 8)
        room[i] = pass;
    benchmark::DoNotOptimize (room.data ());
}

// The median seconds of each call, the calls timed in turn round by round, each after the
// caches were emptied.
std::vector<double> InterleavedMedians (int roundCount, const std::vector<std::function<void ()>>& calls)
{
    std::vector<std::vector<double>> times (calls.size ());
    for (int round = 0; round < roundCount; ++round)
        for (std::size_t c = 0; c < calls.size (); ++c) {
            EvictCaches ();
            const auto start = std::chrono::steady_clock::now ();
            calls[c] ();
            times[c].push_back (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ());
        }
    std::vector<double> medians;
    for (std::vector<double>& t : times) {
        std::sort (t.begin (), t.end ());
        medians.push_back (t[t.size () / 2]);
    }
    return medians;
}

double NanosecondsPer (double seconds, std::size_t count)
{
    return seconds * 1e9 / double (count);
}

// Same-run figures: the loop, the prepared form and the tree, then threads.
bool ReportFilterWorkload ()
{
    const Workload& w = GetWorkload ();
    const std::size_t count = w.elems.size ();
    const CriterionExpression expression = BuildWorkloadExpression (w, GetToolRegistry ());
    std::size_t sink = 0;
    // One cache kept over the rounds, filled before them (on the second reach of the
    // elements): the reuse run finds its columns.
    ColumnCache kept;
    sink += EvaluateAllWithColumns (expression, w, count, kept);
    sink += EvaluateAllWithColumns (expression, w, count, kept);
    const std::size_t filledBefore = kept.GetFilledBlockCount ();
    if (filledBefore == 0) {
        std::cerr << "bench_evaluate: the second run filled no column\n";
        return false;
    }
    // Round by round in turn, so that a change of load weighs on all alike.
    const std::vector<double> medians = InterleavedMedians (
        rounds, { [&] { sink += CountByHand (w.records, count); }, [&] { sink += EvaluateAllPrepared (expression, w, count); },
                  [&] { sink += EvaluateAllOneOff (expression, w, count); }, [&] { sink += EvaluateAllWithColumns (expression, w, count, kept); },
                  [&] { sink += EvaluateEachPrepared (expression, w, count); }, [&] { sink += EvaluateAll (expression, w, count); },
                  [&] { sink += EvaluateAllOneOff (expression, w, count, ColumnCache::FillWhen::FirstUse); } });
    const double loop = medians[0];
    const double prepared = medians[1];
    const double oneOff = medians[2];
    const double reuse = medians[3];
    const double each = medians[4];
    const double tree = medians[5];
    const double atOnce = medians[6];
    benchmark::DoNotOptimize (sink);
    if (kept.GetFilledBlockCount () != filledBefore) {
        std::cerr << "bench_evaluate: the reuse run filled its columns again\n";
        return false;
    }

    // Allocations while evaluating, once prepared (the range allocates nothing on one thread).
    const EvaluationSettings settings (CriteriaEnvironmentType0, nullptr, PropertyEvaluationEnvironment { &w.definitions, &w.attributes });
    const PreparedExpression ready (expression, settings);
    std::uint64_t before = EvaluateBench::AllocationCount ();
    for (const EDB::GeneralElem& elem : w.elems)
        sink += ready.Evaluate (elem) ? 1 : 0;
    const std::uint64_t allocatedEach = EvaluateBench::AllocationCount () - before;
    before = EvaluateBench::AllocationCount ();
    sink += ready.EvaluateRange (w.elems.data (), count, nullptr, OnThreads (1)).matchCount;
    const std::uint64_t allocatedRange = EvaluateBench::AllocationCount () - before;
    before = EvaluateBench::AllocationCount ();
    sink += ready.EvaluateRange (w.elems.data (), count, nullptr, kept, OnThreads (1)).matchCount;
    const std::uint64_t allocatedColumns = EvaluateBench::AllocationCount () - before;

    // Where the time goes: the same two over the first elements only, over and over, so that
    // their memory stays in the processor's caches. The gap left there is work, not waiting.
    const std::size_t cached = std::min<std::size_t> (count, 1024);
    const std::size_t passes = count / cached;
    // Called through a pointer the compiler cannot see through, so that it runs every pass.
    static std::size_t (*volatile countByHand) (const std::vector<Record>&, std::size_t) = CountByHand;
    const double cachedLoop = MedianSeconds (rounds, [&] {
        for (std::size_t pass = 0; pass < passes; ++pass)
            sink += countByHand (w.records, cached);
    });
    const double cachedRange = MedianSeconds (rounds, [&] {
        for (std::size_t pass = 0; pass < passes; ++pass)
            sink += ready.EvaluateRange (w.elems.data (), cached, nullptr, OnThreads (1)).matchCount;
    });

    std::cout << std::fixed << std::setprecision (1);
    std::cout << "  median of " << rounds << " rounds, ns per element:\n"
              << "    hand-written loop (short-circuiting, parsed records)  " << NanosecondsPer (loop, count) << "\n"
              << "    prepared, range on one thread (making it included)   " << NanosecondsPer (prepared, count)
              << "   prepared / loop speed: " << 100.0 * loop / prepared << " %\n"
              << "    columns, one-off (a new cache, as it comes)          " << NanosecondsPer (oneOff, count)
              << "   one-off / loop speed: " << 100.0 * loop / oneOff << " %\n"
              << "    columns, one-off filled at once (making and filling) " << NanosecondsPer (atOnce, count)
              << "   filled at once / loop speed: " << 100.0 * loop / atOnce << " %\n"
              << "    columns, reused (kept from the round before)         " << NanosecondsPer (reuse, count)
              << "   reuse / loop speed: " << 100.0 * loop / reuse << " %\n"
              << "    prepared, element by element                         " << NanosecondsPer (each, count)
              << "   element by element / loop speed: " << 100.0 * loop / each << " %\n"
              << "    tree                                                 " << NanosecondsPer (tree, count)
              << "   tree / loop speed: " << 100.0 * loop / tree << " %\n"
              << "    in cache (the first " << cached << " elements " << passes << " times, the prepared form made once): loop "
              << NanosecondsPer (cachedLoop, cached * passes) << ", range " << NanosecondsPer (cachedRange, cached * passes)
              << "   range / loop speed: " << 100.0 * cachedLoop / cachedRange << " %\n"
              << "  operator new calls while evaluating " << count << " prepared: range " << allocatedRange << ", range with reused columns "
              << allocatedColumns << ", element by element " << allocatedEach << "\n";

    // Threads over a million elements: the workload's elements over and over.
    const std::size_t many = quick ? 200000 : 1000000;
    std::vector<const EDB::GeneralElem*> pointers (many);
    for (std::size_t i = 0; i < many; ++i)
        pointers[i] = &w.elems[i % count];
    std::vector<Tavi::UInt8> single (many);
    std::vector<Tavi::UInt8> several (many);
    const std::size_t singleMatches = ready.EvaluateRange (pointers.data (), many, single.data (), OnThreads (1)).matchCount;
    const unsigned machine = EvaluationPool::GetShared ().GetConcurrency ();
    std::vector<unsigned> counts { 1, 2, 4, 8 };
    if (machine > 8)
        counts.push_back (machine);
    // The same with columns, filled before the timing (reused in every round).
    ColumnCache manyColumns (ColumnCache::FillWhen::FirstUse);
    manyColumns.SetElements (pointers.data (), many);
    if (ready.EvaluateRange (manyColumns, 0, many, nullptr, OnThreads (1)).matchCount != singleMatches) {
        std::cerr << "bench_evaluate: the columns gave other answers\n";
        return false;
    }
    std::cout << "  threads over " << many << " elements (pool of " << machine << "): without columns / with reused columns\n";
    double oneThread = 0.0;
    double oneThreadColumns = 0.0;
    for (const unsigned threads : counts) {
        if (threads > machine)
            break;
        std::size_t matches = 0;
        std::size_t columnMatches = 0;
        std::vector<Tavi::UInt8> byColumns (many);
        const std::vector<double> seconds = InterleavedMedians (
            rounds, { [&] { matches = ready.EvaluateRange (pointers.data (), many, several.data (), OnThreads (threads)).matchCount; },
                      [&] { columnMatches = ready.EvaluateRange (manyColumns, 0, many, byColumns.data (), OnThreads (threads)).matchCount; } });
        if (matches != singleMatches || several != single || columnMatches != singleMatches || byColumns != single) {
            std::cerr << "bench_evaluate: " << threads << " threads gave other answers than one\n";
            return false;
        }
        if (threads == 1) {
            oneThread = seconds[0];
            oneThreadColumns = seconds[1];
        }
        std::cout << "    " << std::setw (2) << threads << " threads  " << std::setprecision (2) << seconds[0] * 1e3 << " ms   speedup "
                  << oneThread / seconds[0] << "   /   " << seconds[1] * 1e3 << " ms   speedup " << oneThreadColumns / seconds[1] << "\n"
                  << std::setprecision (1);
    }
    return true;
}

}  // namespace

int main (int argc, char** argv)
{
    if (const char* fromEnvironment = std::getenv ("MIREL_FILTER_ELEMENTS"))
        elementsPath = fromEnvironment;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind ("--elements=", 0) == 0)
            elementsPath = arg.substr (11);
        else if (arg.rfind ("--rounds=", 0) == 0)
            rounds = std::max (1, std::atoi (arg.c_str () + 9));
        else if (arg == "--quick")
            quick = true;
        else if (arg.rfind ("--only=", 0) == 0)
            only = arg.substr (7);
        else if (arg.rfind ("--passes=", 0) == 0)
            onlyPasses = std::max (1, std::atoi (arg.c_str () + 9));
        else
            rest.push_back (argv[i]);
    }
    if (quick)
        rounds = 1;
    int restCount = int (rest.size ());
    benchmark::Initialize (&restCount, rest.data ());
    InitializeAttributeRegistry ();
    if (!only.empty ()) {
        // Passes (ten, or --passes=N) of one path over the filter workload and nothing else, so
        // that a profiler (perf stat, valgrind --tool=callgrind) counts that path alone.
        const Workload& w = GetWorkload ();
        const CriterionExpression expression = BuildWorkloadExpression (w, GetToolRegistry ());
        std::size_t matches = 0;
        ColumnCache onlyColumns (ColumnCache::FillWhen::FirstUse);
        if (only == "reuse")
            EvaluateAllWithColumns (expression, w, w.elems.size (), onlyColumns);
        for (int i = 0; i < onlyPasses; ++i)
            matches += only == "loop"   ? CountByHand (w.records, w.records.size ())
                       : only == "tree" ? EvaluateAll (expression, w, w.elems.size ())
                       : only == "each" ? EvaluateEachPrepared (expression, w, w.elems.size ())
                       : only == "oneoff" ? EvaluateAllOneOff (expression, w, w.elems.size ())
                       : only == "atonce" ? EvaluateAllOneOff (expression, w, w.elems.size (), ColumnCache::FillWhen::FirstUse)
                       : only == "reuse"  ? EvaluateAllWithColumns (expression, w, w.elems.size (), onlyColumns)
                                        : EvaluateAllPrepared (expression, w, w.elems.size ());
        std::cout << only << ": " << matches / std::size_t (onlyPasses) << " matches\n";
        return 0;
    }
    if (!CheckWorkload () || !ReportFilterWorkload () || !EvaluateBench::ReportTextWorkload (quick ? 5000 : 100000, rounds))
        return 1;
    std::cout.flush ();
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
