#pragma once
// TimedDeactivation: an effect object that plays once and then switches itself off. Every time
// the component is enabled (its object activated, or a template clone created) it deactivates
// its object `After` seconds of game time later, unless it has been enabled again meanwhile
// (then the later enabling counts). The game never destroys effect clones: this is what keeps
// them from piling up on screen.

#include "engine/core/component.h"
#include "engine/data/registry.h"

#include <cstdint>

class TimedDeactivation : public engine::Component {
  public:
    float After = 1.0f;  // seconds, above 0 (designer)

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnEnabled() override;

  private:
    std::uint32_t generation_ = 0;  // which enabling the pending call belongs to
};
