#pragma once
// An event without arguments that belongs to a class rather than to an instance. It starts with
// one listener that does nothing, so raising it never finds it empty; listeners run in
// subscription order.
//
// The listener list is immutable once published: subscribing or unsubscribing builds a new list
// and swaps it in with compare-and-exchange, retried until no other change slipped in between,
// so a change is never lost. Raising runs the list that is published at that moment.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Nimbo::Analytics {

class StaticEvent {
  public:
    using Listener = std::function<void()>;
    using SubscriptionId = std::uint64_t;

    StaticEvent() { Reset(); }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    SubscriptionId Add(Listener listener) {
        const SubscriptionId id = nextId_.fetch_add(1) + 1;
        Update([&](List& list) { list.push_back({id, listener}); });
        return id;
    }
    void Remove(SubscriptionId id) {
        Update([&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }
    void Invoke() const {
        const auto snapshot = listeners_.load();
        for (const Entry& e : *snapshot) e.fn();
    }
    std::size_t listenerCount() const { return listeners_.load()->size(); }
    // Back to the single do-nothing listener.
    void Reset() {
        listeners_.store(std::make_shared<const List>(List{{0, [] {}}}));
    }

  private:
    struct Entry {
        SubscriptionId id;
        Listener fn;
    };
    using List = std::vector<Entry>;

    template <class F>
    void Update(F change) {
        auto current = listeners_.load();
        while (true) {
            List next = *current;
            change(next);
            auto published = std::make_shared<const List>(std::move(next));
            if (listeners_.compare_exchange_weak(current, published)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> listeners_;
    std::atomic<SubscriptionId> nextId_{0};
};

}  // namespace Nimbo::Analytics
