#pragma once
// Handle<T>: a reference to a scene object or a component that reads as empty once its target
// has been destroyed ("a destroyed instance counts as none"). Copying is cheap (one shared count).
//
// Every scene object and component owns one Anchor; destroying the target clears the anchor's
// `alive` flag before the memory goes away, so a handle never dangles. Dereferencing (-> and *)
// a handle that reads as empty is a programmer error: it asserts in builds with assertions.

#include "engine/core/assert.h"

#include <memory>

namespace engine {

struct Anchor {
    bool alive = true;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(std::shared_ptr<Anchor> anchor, T* target) : anchor_(std::move(anchor)), target_(target) {}
    // A handle to a derived type converts to a handle to its base.
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : anchor_(other.anchor()), target_(other.raw()) {}

    T* get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
    // Dereferencing needs a live target: test the handle (or use get()) where it may be gone.
    T* operator->() const {
        GA_ASSERT(get(), "dereferencing a handle whose target is gone (or was never set)");
        return get();
    }
    T& operator*() const {
        GA_ASSERT(get(), "dereferencing a handle whose target is gone (or was never set)");
        return *get();
    }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they refer to the same target (both empty counts as equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    T* raw() const { return target_; }  // the pointer without the liveness check

    void reset() {
        anchor_.reset();
        target_ = nullptr;
    }

  private:
    std::shared_ptr<Anchor> anchor_;
    T* target_ = nullptr;
};

}  // namespace engine
