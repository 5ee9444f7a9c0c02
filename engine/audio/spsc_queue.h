#pragma once
// SpscQueue<T, N>: a fixed ring of N slots (N a power of two) between exactly one producer
// thread and one consumer thread, without locks: the game thread pushes mixer commands, the
// audio callback pops them. Neither side waits or allocates; a push into a full ring fails and
// the producer decides what to drop. T must be trivially copyable (it is copied through the
// slots).

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace engine::audio {

template <class T, std::size_t N>
class SpscQueue {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "the capacity is a power of two");
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    // Producer only. False when the ring is full (nothing is written).
    bool TryPush(const T& value) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        slots_[head & (N - 1)] = value;
        head_.store(head + 1, std::memory_order_release);  // publishes the slot
        return true;
    }

    // Consumer only. Empty when nothing is waiting.
    std::optional<T> TryPop() {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return std::nullopt;
        T value = slots_[tail & (N - 1)];
        tail_.store(tail + 1, std::memory_order_release);  // hands the slot back
        return value;
    }

    static constexpr std::size_t capacity() { return N; }

  private:
    // The two counters on their own cache lines, so that the threads do not share one.
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the producer
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the consumer
    alignas(64) std::array<T, N> slots_{};
};

}  // namespace engine::audio
