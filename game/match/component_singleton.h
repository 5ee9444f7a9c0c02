#pragma once
// ComponentSingleton<T>: one registered component per class, reached as T::Instance().
//
// On creation a component registers itself; a second one created while the first is alive is
// destroyed at once (the component, not its scene object) and the first stays registered.
// The registered component clears the registration when it is destroyed; a registered
// component that has been destroyed reads as none. The registration belongs to the thread (one
// world per thread).

#include "engine/core/component.h"
#include "engine/core/world.h"

template <class T>
class ComponentSingleton : public engine::Component {
  public:
    static T* Instance() { return instance.get(); }

  protected:
    // Writing the registration (rules in the header comment).
    static void SetInstance(T* value) {
        if (!value) {
            instance.reset();
        } else if (!instance) {
            instance = engine::HandleTo(*value);
        } else if (instance.get() != value) {
            value->world().Destroy(*value);
        }
    }

    void OnCreated() override { SetInstance(static_cast<T*>(this)); }
    void OnDestroyed() override {
        if (instance.get() == static_cast<T*>(this)) SetInstance(nullptr);
    }

  private:
    static inline thread_local engine::Handle<T> instance;
};
