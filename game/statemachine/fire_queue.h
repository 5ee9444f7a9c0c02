#pragma once
// FireQueue: the first-in-first-out queue of triggers a machine drains in Fire. A ring over a
// vector: it grows when full and keeps its storage, so steady-state firing never allocates
// (std::deque allocates and frees a block every few hundred pushes, even when never more than
// one element is queued).

#include <cstddef>
#include <vector>
#include "engine/core/assert.h"

namespace OrrinStateMachine::detail {

template <class T>
class FireQueue {
  public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void push(T value) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = value;
        ++count_;
    }

    T front() const {
        GA_ASSERT(count_ > 0, "the queue is empty");
        return ring_[head_];
    }

    void pop() {
        GA_ASSERT(count_ > 0, "the queue is empty");
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }

    void clear() {
        head_ = 0;
        count_ = 0;
    }

  private:
    void Grow() {
        std::vector<T> bigger;
        bigger.reserve(ring_.empty() ? 8 : ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) bigger.push_back(ring_[(head_ + i) % ring_.size()]);
        bigger.resize(bigger.capacity());
        ring_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace OrrinStateMachine::detail
