/*
 * Checks the listener list behind the ad events: calling order, removal by the token that Add
 * returns, reset, and a right count when several threads change the list at once.
 */
#include "game/ads/static_event.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Nimbo::Analytics::StaticEvent;

TEST(StaticEvent, StartsWithADoNothingListenerAndRunsListenersInOrder) {
    StaticEvent e;
    EXPECT_EQ(e.listenerCount(), 1u);
    e.Invoke();  // never empty
    std::string order;
    const auto a = e.Add([&] { order += "a"; });
    e.Add([&] { order += "b"; });
    e.Invoke();
    e.Remove(a);
    e.Invoke();
    // The first call appends "ab"; with the first listener removed, the second appends only "b".
    EXPECT_EQ(order, "abb");
    e.Reset();
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(StaticEvent, ConcurrentSubscriptionsAreNeverLost) {
    StaticEvent e;
    // The expected total is 1 + 4 * 250 = 1001.
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                e.Add([] {});
                e.Remove(e.Add([] {}));
            }
        });
    for (auto& t : threads) t.join();
    // Each round added two listeners and removed the second.
    EXPECT_EQ(e.listenerCount(), 1u + kThreads * kEach);
}

}  // namespace
