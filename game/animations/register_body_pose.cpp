/*
 * Hands the registry to each component, which registers its own fields and checks.
 */
#include "game/animations/register_body_pose.h"

#include "game/animations/body_poser.h"
#include "game/animations/knockout_tumble.h"

void RegisterBodyPoseTypes(engine::data::Registry& r) {
    BodyPoser::RegisterType(r);
    KnockoutTumble::RegisterType(r);
}
