// Writing and reading stored criteria sets goes through these channels; both must grow
// linearly with the number of objects.
#include <benchmark/benchmark.h>

#include "base/MemoryChannel.hpp"
#include "base/XMLChannel.hpp"

namespace {

using namespace Tavi;

const ClassInfo RowClass ("Row", "{6F1B0C3E-2A4D-4E5F-8899-AABBCCDDEEFF}", ClassVersion (1, 0));

std::string WriteRows (Int64 count)
{
    XMLOChannel oc;
    XMLTag list (oc, "Rows");
    oc.Write ("Size", UInt64 (count));
    for (Int64 i = 0; i < count; ++i) {
        XMLTag row (oc, "Row");
        oc.WriteVersion (RowClass);
        oc.Write ("Type", Int32 (i));
        oc.Write ("Value", UniString ("Wall"));
        oc.Write ("Limit", double (i) * 0.5);
    }
    list.End ();
    return oc.ToString ();
}

void XMLWrite (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (WriteRows (state.range (0)));
    state.SetComplexityN (state.range (0));
}

void XMLRead (benchmark::State& state)
{
    const std::string text = WriteRows (state.range (0));
    for (auto _ : state) {
        XMLIChannel ic;
        ic.OpenText (text);
        XMLITag list (ic, "Rows");
        UInt64 size = 0;
        ic.Read ("Size", size);
        for (UInt64 i = 0; i < size; ++i) {
            XMLITag row (ic, "Row");
            ClassVersion version;
            Int32 type = 0;
            UniString value;
            double limit = 0;
            ic.ReadVersion (version);
            ic.Read ("Type", type);
            ic.Read ("Value", value);
            ic.Read ("Limit", limit);
            benchmark::DoNotOptimize (limit);
        }
    }
    state.SetComplexityN (state.range (0));
}

void BinaryRoundTrip (benchmark::State& state)
{
    for (auto _ : state) {
        MemoryOChannel oc;
        for (Int64 i = 0; i < state.range (0); ++i) {
            OFrame frame (oc, RowClass);
            oc.Write (Int32 (i));
            oc.Write (UniString ("Wall"));
        }
        MemoryIChannel ic (oc.GetData ());
        while (!ic.IsAtEnd ()) {
            IFrame frame (ic, RowClass);
            Int32 type = 0;
            UniString value;
            ic.Read (type);
            ic.Read (value);
            benchmark::DoNotOptimize (type);
        }
    }
    state.SetComplexityN (state.range (0));
}

}  // namespace

BENCHMARK (XMLWrite)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);
BENCHMARK (XMLRead)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);
BENCHMARK (BinaryRoundTrip)->RangeMultiplier (8)->Range (8, 4096)->Complexity (benchmark::oN);

BENCHMARK_MAIN ();
