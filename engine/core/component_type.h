#pragma once
// ComponentType: what the world knows of one component class, made the first time the class is
// registered or added to an object: a dense index, which per-frame hooks the class implements
// (so that the frame loop visits only those components), and which other types a component of
// the class is (so that lookups by type need no dynamic_cast walk). The types asked for may be
// component classes, their bases or interfaces a component implements; each has an index too.
//
// A type is made once per process and never changes, except its answers to "is it a T?", which
// are filled in the first time each pair is asked (atomically: worlds in several threads share
// the types).

#include "engine/core/assert.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
enum ComponentHook : std::uint8_t;

class ComponentType {
  public:
    // More component classes than any program of ours has (the answers to "is it a T?" are kept
    // in a table of this many entries per type).
    static constexpr std::uint32_t kMaxTypes = 1024;

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    // The type of the component class T (made on first use).
    template <class T>
    static const ComponentType& Of();
    // The dense index of any class T a lookup asks for (made on first use).
    template <class T>
    static std::uint32_t IndexOf();
    // `c` as a T, once Is<T> said it is one.
    template <class T>
    static T* Cast(Component* c);

    std::uint32_t index() const { return index_; }
    bool Implements(ComponentHook hook) const { return (hooks_ & hook) != 0; }

    // Whether `c`, a component of exactly this type, is a T (T itself or one of its bases).
    template <class T>
    bool Is(const Component& c) const;

  private:
    ComponentType(std::uint32_t index, std::uint8_t hooks) : index_(index), hooks_(hooks) {}
    static std::uint32_t NextIndex();

    std::uint32_t index_;
    std::uint8_t hooks_;
    // For each other type's index: 0 not asked yet, 1 a component of this type is one, 2 it is not.
    mutable std::array<std::atomic<std::uint8_t>, kMaxTypes> isA_{};
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from Component");
    static const ComponentType type(IndexOf<T>(), Component::HooksOf<T>());
    return type;
}

template <class T>
std::uint32_t ComponentType::IndexOf() {
    static const std::uint32_t index = NextIndex();
    return index;
}

template <class T>
T* ComponentType::Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // an interface beside Component: one cast, for the component found
}

template <class T>
bool ComponentType::Is(const Component& c) const {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        const std::uint32_t asked = IndexOf<std::remove_cv_t<T>>();
        if (asked == index_) return true;
        std::uint8_t known = isA_[asked].load(std::memory_order_relaxed);
        if (known == 0) {
            // Any thread that asks finds the same answer: a race only repeats the cast.
            known = dynamic_cast<const T*>(&c) ? 1 : 2;
            isA_[asked].store(known, std::memory_order_relaxed);
        }
        return known == 1;
    }
}

}  // namespace engine
