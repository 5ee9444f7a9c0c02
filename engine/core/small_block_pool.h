#pragma once
// SmallBlockPool: per-thread free lists of small heap blocks, by size class, for storage that the
// frame loop makes and drops over and over (the frames of timed routines, state records). A block
// given back goes on its thread's list and is handed out again for the next request of its class,
// so a steady frame loop stops asking the heap once every class holds as many blocks as it ever
// has in use at once. A class that runs dry doubles (it takes as many blocks as it had), so a use
// that creeps up reaches that point after a few rounds.
//
// Contract:
//   - Allocate(n) returns storage for n bytes aligned for any ordinary type (16 bytes);
//     Free(p, n) takes the same n. Requests above kLargestPooled go to the heap directly.
//   - Each thread has its own lists, so nothing is shared and nothing is locked (a world runs on
//     one thread). A block freed on another thread than the one that made it joins that other
//     thread's lists, which is still correct.
//   - Blocks on a list are freed when their thread ends; a block freed after that goes back to
//     the heap.
//   - Under AddressSanitizer every request goes to the heap, so use-after-free stays detectable.

#include <cstddef>
#include <new>

namespace engine {

class SmallBlockPool {
  public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestPooled = 2048;

    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;
    // Makes blocks of the class of `bytes` until this thread's list of it holds at least `count`,
    // so that that many requests of it to come take none from the heap. No effect on sizes above
    // kLargestPooled or under AddressSanitizer.
    static void EnsureFree(std::size_t bytes, std::size_t count);
    // False under AddressSanitizer, where every request goes to the heap.
    static bool pooling();
};

// A standard allocator over the pool, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
