#pragma once
// The counting heap (tests/support/heap_count.h, shared with the tests that count allocations)
// and what benchmarks report of it: include from exactly one .cpp of a benchmark program and read
// AllocationCount() around the work.

#include "heap_count.h"

#include <benchmark/benchmark.h>

namespace bench_support {
using heap_count::AllocationCount;
using heap_count::TraceScope;
using heap_count::TracingWanted;

// The allocations since `before` (a reading of AllocationCount()) per benchmark iteration, as a
// counter: the "allocs/frame" every frame benchmark reports.
inline benchmark::Counter AllocationsPerIteration(const benchmark::State& state, std::size_t before) {
    return benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                              static_cast<double>(state.iterations()));
}
}  // namespace bench_support
