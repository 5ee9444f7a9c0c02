#pragma once
// ComponentSingleton<T>: one registered component per class and world, reached as T::Instance()
// (the registration of the thread's current world, engine/core/world_context.h).
//
// On creation a component registers itself in its world; a second one created while the first is
// alive is destroyed at once (the component, not its scene object) and the first stays
// registered. The registered component clears the registration when it is destroyed; a
// registered component that has been destroyed reads as none.

#include "engine/core/component.h"
#include "engine/core/world.h"

template <class T>
class ComponentSingleton : public engine::Component {
  public:
    static T* Instance() {
        const Registration* r = engine::CurrentContext().FindSlot<Registration>();
        return r ? r->instance.get() : nullptr;
    }

  protected:
    // Writing the registration of `value`'s world (rules in the header comment).
    void SetInstance(T* value) {
        engine::Handle<T>& instance = Registered();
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
        if (Registered().get() == static_cast<T*>(this)) SetInstance(nullptr);
    }

  private:
    struct Registration {
        engine::Handle<T> instance;
    };
    engine::Handle<T>& Registered() { return world().context().template Slot<Registration>().instance; }
};
