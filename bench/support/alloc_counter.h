#pragma once
// Counts heap allocations made by this program: include from exactly one .cpp of a benchmark
// program (it replaces the global operator new) and read AllocationCount() around the work.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_support {
inline std::atomic<std::size_t> gAllocations{0};
inline std::size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
// The allocations since `before` (a reading of AllocationCount()) per benchmark iteration, as a
// counter: the "allocs/frame" every frame benchmark reports.
inline benchmark::Counter AllocationsPerIteration(const benchmark::State& state, std::size_t before) {
    return benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                              static_cast<double>(state.iterations()));
}
}  // namespace bench_support

void* operator new(std::size_t n) {
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
