#pragma once
// Event<Args...>: a listener list. Listeners run in subscription order; a listener may
// unsubscribe itself or others while the event runs (removed listeners are skipped).
// The game's events start with one do-nothing listener (`WithNoOpListener`) so raising them
// never finds an empty list.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    static Event WithNoOpListener() {
        Event e;
        e.Subscribe([](Args...) {});
        return e;
    }

    SubscriptionId Subscribe(Listener listener) {
        const SubscriptionId id = ++nextId_;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : listeners_)
            if (entry.id == id) entry.id = 0;
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        // Listeners added while raising run from the next raise on.
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (listeners_[i].id != 0) listeners_[i].fn(args...);
        if (--depth_ == 0) Compact();
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& e : listeners_) n += e.id != 0;
        return n;
    }

    void Clear() {
        for (auto& e : listeners_) e.id = 0;
        if (depth_ == 0) Compact();
    }

  private:
    struct Entry {
        SubscriptionId id;
        Listener fn;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> listeners_;
    SubscriptionId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
