#include "engine/core/small_block_pool.h"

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

static_assert(SmallBlockPool::kGranule >= alignof(std::max_align_t));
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
        FreeBlock*& head = ThreadLists().heads[c];
        if (FreeBlock* block = head) {
            head = block->next;
            return block;
        }
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(bytes);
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
        FreeBlock*& head = ThreadLists().heads[ClassOf(bytes)];
        b->next = head;
        head = b;
        return;
    }
#endif
    ::operator delete(block);
}

}  // namespace engine
