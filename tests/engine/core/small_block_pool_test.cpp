// The per-thread block pool behind routine frames and state records: a freed block is handed out
// again for the next request of its size class on its thread, and only there.

#include "engine/core/small_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

namespace {

using engine::SmallBlockPool;

TEST(SmallBlockPool, AFreedBlockServesTheNextRequestOfItsClassOnItsThread) {
    if (!SmallBlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    void* a = SmallBlockPool::Allocate(100);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    SmallBlockPool::Free(a, 100);
    EXPECT_EQ(SmallBlockPool::Allocate(97), a) << "97 and 100 bytes share a 16-byte class";
    void* b = SmallBlockPool::Allocate(100);
    EXPECT_NE(b, a) << "a block in use is never handed out twice";

    // Another thread has its own lists.
    SmallBlockPool::Free(b, 100);
    void* elsewhere = nullptr;
    std::thread([&] {
        elsewhere = SmallBlockPool::Allocate(100);
        SmallBlockPool::Free(elsewhere, 100);
    }).join();
    EXPECT_NE(elsewhere, b);
    EXPECT_EQ(SmallBlockPool::Allocate(100), b);
    SmallBlockPool::Free(b, 100);
    SmallBlockPool::Free(a, 100);

    // Large requests are plain heap blocks.
    void* big = SmallBlockPool::Allocate(SmallBlockPool::kLargestPooled + 1);
    SmallBlockPool::Free(big, SmallBlockPool::kLargestPooled + 1);
    SmallBlockPool::Free(nullptr, 10);
}

TEST(SmallBlockPool, SharedRecordsLiveAndDieAsUsual) {
    struct Record {
        int value;
        std::shared_ptr<int> alive;
    };
    auto counter = std::make_shared<int>(0);
    {
        auto r = std::allocate_shared<Record>(engine::PoolAllocator<Record>{}, Record{7, counter});
        EXPECT_EQ(r->value, 7);
        EXPECT_EQ(counter.use_count(), 2);
    }
    EXPECT_EQ(counter.use_count(), 1) << "the record was destroyed with its last holder";
}

}  // namespace
