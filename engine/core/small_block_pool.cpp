#include "engine/core/small_block_pool.h"

#include <algorithm>
#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define GA_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GA_POOL_BYPASS 1
#endif
#endif

namespace engine {
namespace {

static_assert(SmallBlockPool::kGranule >= alignof(std::max_align_t),
              "every block starts on a granule, and must be aligned for any object, as operator new's are");
constexpr std::size_t kClasses = SmallBlockPool::kLargestPooled / SmallBlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t bytes) { return (bytes + SmallBlockPool::kGranule - 1) / SmallBlockPool::kGranule - 1; }

// The thread's lists. `ended` is trivially destructible, so it can still be read by a Free that
// runs after the lists' own destructor (a thread-local object destroyed later).
thread_local bool ended = false;

struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> made{};       // blocks taken from the heap, per class
    std::array<std::size_t, kClasses> freeCount{};  // blocks on each list
    ~Lists() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        ended = true;
    }
};

Lists& ThreadLists() {
    thread_local Lists lists;
    return lists;
}

}  // namespace

void* SmallBlockPool::Allocate(std::size_t bytes) {
#ifndef GA_POOL_BYPASS
    if (bytes > 0 && bytes <= kLargestPooled && !ended) {
        const std::size_t c = ClassOf(bytes);
        Lists& lists = ThreadLists();
        FreeBlock*& head = lists.heads[c];
        if (FreeBlock* block = head) {
            head = block->next;
            --lists.freeCount[c];
            return block;
        }
        // Dry: take as many blocks as the class has so far (at least one), so that it grows by
        // doubling like a vector, and a loop whose use of a class creeps up stops asking the heap
        // after a few rounds instead of at every new high.
        const std::size_t n = std::max<std::size_t>(lists.made[c], 1);
        if (n > 1) EnsureFree(bytes, n - 1);
        ++lists.made[c];
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(bytes);
}

void SmallBlockPool::EnsureFree(std::size_t bytes, std::size_t count) {
#ifndef GA_POOL_BYPASS
    if (bytes == 0 || bytes > kLargestPooled || ended) return;
    const std::size_t c = ClassOf(bytes);
    Lists& lists = ThreadLists();
    while (lists.freeCount[c] < count) {
        auto* block = static_cast<FreeBlock*>(::operator new((c + 1) * kGranule));
        block->next = lists.heads[c];
        lists.heads[c] = block;
        ++lists.freeCount[c];
        ++lists.made[c];
    }
#else
    (void)bytes;
    (void)count;
#endif
}

bool SmallBlockPool::pooling() {
#ifdef GA_POOL_BYPASS
    return false;
#else
    return true;
#endif
}

void SmallBlockPool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
#ifndef GA_POOL_BYPASS
    if (bytes > 0 && bytes <= kLargestPooled && !ended) {
        auto* b = static_cast<FreeBlock*>(block);
        Lists& lists = ThreadLists();
        const std::size_t c = ClassOf(bytes);
        b->next = lists.heads[c];
        lists.heads[c] = b;
        ++lists.freeCount[c];
        return;
    }
#endif
    ::operator delete(block);
}

}  // namespace engine
