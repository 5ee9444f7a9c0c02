#pragma once
// SDKInit: sits in the start-up scene and, when created, initialises the tween facility with
// recycling of all tweens, safe mode (a tween whose target is destroyed stops silently) and the
// facility's default logging. It must be created before the first tween starts, so the
// start-up scene (build index 0) is required to hold one.

#include "engine/core/component.h"
#include "engine/data/registry.h"

class SDKInit : public engine::Component {
  public:
    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;
};

// Registers SDKInit and requires it in the start-up scene.
void RegisterSdkTypes(engine::data::Registry& r);
