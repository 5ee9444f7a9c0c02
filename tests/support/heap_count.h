#pragma once
// Counts heap allocations made by this program: include from exactly one .cpp of a program (a
// benchmark, or a test program of its own) and read AllocationCount() around the work.
//
// What is counted: every block taken from the C heap (malloc, calloc, realloc to a non-zero
// size, the aligned forms), so the C++ operator new (which takes its blocks from malloc here)
// and the libraries that allocate with malloc directly (the physics and navigation libraries)
// are counted alike. The program replaces the heap's entry points and forwards them to the C
// library's own allocator. Sanitizers replace the same entry points, so a program that counts is
// built without them (the benchmarks never have them; a counting test is left out of sanitizer
// builds).

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace heap_count {
inline std::atomic<std::size_t> gAllocations{0};
inline std::size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

// Where allocations come from. With GA_TRACE_ALLOCATIONS=1 in the environment, every allocation
// made while a TraceScope is open prints its call stack to standard error, one block per
// allocation (the benchmark programs export their symbols; pipe through c++filt for names,
// addr2line -i for the frames inlined into the innermost ones).
inline std::atomic<bool> gTracing{false};
inline thread_local bool tPrinting = false;
inline bool TracingWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("GA_TRACE_ALLOCATIONS");
        return v && *v && *v != '0';
    }();
    return wanted;
}
class TraceScope {
  public:
    explicit TraceScope(bool on = true) : on_(on && TracingWanted()) {
        if (on_) gTracing.store(true, std::memory_order_relaxed);
    }
    ~TraceScope() {
        if (on_) gTracing.store(false, std::memory_order_relaxed);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

  private:
    bool on_;
};
inline void PrintAllocationStack(std::size_t bytes) {
    tPrinting = true;  // the stack walk allocates too: those are not traced
    void* frames[40];
    const int n = ::backtrace(frames, 40);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", bytes);
    if (len > 0 && ::write(2, line, static_cast<std::size_t>(len)) < 0) {
        // nothing to do about a closed standard error
    }
    ::backtrace_symbols_fd(frames + 2, n - 2, 2);
    tPrinting = false;
}
inline void Counted(std::size_t bytes) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing.load(std::memory_order_relaxed) && !tPrinting) PrintAllocationStack(bytes);
}
}  // namespace heap_count

// The C library's own allocator, under the names it exports for replacements to forward to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
    heap_count::Counted(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    heap_count::Counted(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n) heap_count::Counted(n);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    heap_count::Counted(n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    void* p = memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
