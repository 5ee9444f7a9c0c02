#include "engine/physics/register_physics.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {
namespace {

using data::Checker;

// The fields every collider shares.
template <class T, class Builder>
Builder& ColliderFields(Builder& b) {
    return b.Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("navigationRole", &Collider::navigationRole)
        .Check([](const T& c, Checker& check) {
            if (c.layer < -1 || c.layer >= kLayerCount) check.Fail("/layer", "a layer 0..31, or -1 for the object's");
        });
}

void CheckCapsule(const CapsuleCollider& c, Checker& check) {
    if (!(c.radius > 0.0f)) check.Fail("/radius", "a radius above 0");
    if (!(c.height >= 0.0f)) check.Fail("/height", "a height of 0 or more");
}

}  // namespace

void RegisterPhysicsTypes(data::Registry& r) {
    auto box = r.Component<BoxCollider>("BoxCollider");
    ColliderFields<BoxCollider>(box).Field("size", &BoxCollider::size).Check([](const BoxCollider& c, Checker& check) {
        if (!(c.size.x >= 0.0f && c.size.y >= 0.0f && c.size.z >= 0.0f))
            check.Fail("/size", "edge lengths of 0 or more");
    });

    auto sphere = r.Component<SphereCollider>("SphereCollider");
    ColliderFields<SphereCollider>(sphere)
        .Field("radius", &SphereCollider::radius)
        .Check([](const SphereCollider& c, Checker& check) {
            if (!(c.radius > 0.0f)) check.Fail("/radius", "a radius above 0");
        });

    auto capsule = r.Component<CapsuleCollider>("CapsuleCollider");
    ColliderFields<CapsuleCollider>(capsule)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Check([](const CapsuleCollider& c, Checker& check) { CheckCapsule(c, check); });

    auto mover = r.Component<CharacterMover>("CharacterMover");
    ColliderFields<CharacterMover>(mover)
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("skinWidth", &CharacterMover::skinWidth)
        .Field("collisionMask", &CharacterMover::collisionMask)
        .Check([](const CharacterMover& c, Checker& check) {
            CheckCapsule(c, check);
            if (!(c.skinWidth >= 0.0f && c.skinWidth < c.radius))
                check.Fail("/skinWidth", "a skin of 0 or more, below the radius");
        });

    r.Component<PhysicsSettings>("PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity)
        .Check([](const PhysicsSettings& s, Checker& check) {
            if (!(std::isfinite(s.gravity.x) && std::isfinite(s.gravity.y) && std::isfinite(s.gravity.z)))
                check.Fail("/gravity", "a finite vector");
        });
}

}  // namespace engine
