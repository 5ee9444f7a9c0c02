#include "game/effects/timed_deactivation.h"

#include "engine/core/scene_object.h"

#include <cmath>

void TimedDeactivation::OnEnabled() {
    const std::uint32_t generation = ++generation_;
    CallLater(After, [this, generation] {
        if (generation == generation_) object().SetActive(false);
    });
}

void TimedDeactivation::RegisterType(engine::data::Registry& r) {
    r.Component<TimedDeactivation>("TimedDeactivation")
        .Field("After", &TimedDeactivation::After)
        .Check([](const TimedDeactivation& t, engine::data::Checker& c) {
            if (!(t.After > 0.0f) || !std::isfinite(t.After)) c.Fail("/After", "a number of seconds above 0");
        });
}
