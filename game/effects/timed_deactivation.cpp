/*
 * Switches an effect's object off after a delay, with a counter that makes calls left over from
 * earlier enablings harmless.
 */
#include "game/effects/timed_deactivation.h"

#include "engine/core/scene_object.h"

#include <cmath>

void TimedDeactivation::OnEnabled() {
    const std::uint32_t generation = ++generation_;
    CallLater(After, [this, generation] {
        // Enabled twice in a row, the first call holds 1 against a counter of 2 and does nothing.
        if (generation == generation_) object().SetActive(false);
    });
}

void TimedDeactivation::RegisterType(engine::data::Registry& r) {
    r.Component<TimedDeactivation>("TimedDeactivation")
        .Field("After", &TimedDeactivation::After, engine::data::Range{0.01, 3600, "a duration", "s"});
}
