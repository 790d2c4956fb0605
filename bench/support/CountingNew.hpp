#pragma once
// Calls of operator new so far in the program. A benchmark that asks for it compiles
// CountingNew.cpp into its program, which replaces the global operator new and delete with
// a counting wrapper around malloc and free.
#include <cstdint>

namespace BenchSupport {

std::uint64_t AllocationCount ();

}  // namespace BenchSupport
