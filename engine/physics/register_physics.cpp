/*
 * Describes the physics components to the data registry: each field's name, its member pointer
 * and, for numbers, an allowed range. The collider types take their common fields from one helper
 * template, then chain their own sizes onto the builder it returns. The mover also has a check
 * that compares two fields, which separate ranges cannot express.
 */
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
using data::Range;

// Colliders are at most the arena's size: a character's own shape is far smaller, so a mistyped
// size cannot throw it out of the arena.
constexpr Range kOffset{-50, 50, "an offset", "m"};
constexpr Range kCharacterRadius{0.01, 5, "a radius", "m"};
constexpr Range kCharacterHeight{0, 20, "a height", "m"};

// The fields every collider shares.
template <class T, class Builder>
Builder& ColliderFields(Builder& b) {
    // The highest layer is 32 - 1 = 31, the last one effectiveLayer() takes as the collider's own.
    return b.Field("center", &Collider::center, kOffset)
        .Field("layer", &Collider::layer, Range{-1, kLayerCount - 1, "a layer (-1: the object's own)"})
        .Field("isTrigger", &Collider::isTrigger)
        .Field("navigationRole", &Collider::navigationRole);
}

}  // namespace

void RegisterPhysicsTypes(data::Registry& r) {
    auto box = r.Component<BoxCollider>("BoxCollider");
    ColliderFields<BoxCollider>(box).Field("size", &BoxCollider::size, Range{0, 200, "an edge length", "m"});

    auto sphere = r.Component<SphereCollider>("SphereCollider");
    ColliderFields<SphereCollider>(sphere).Field("radius", &SphereCollider::radius, Range{0.01, 50, "a radius", "m"});

    auto capsule = r.Component<CapsuleCollider>("CapsuleCollider");
    ColliderFields<CapsuleCollider>(capsule)
        .Field("radius", &CapsuleCollider::radius, kCharacterRadius)
        .Field("height", &CapsuleCollider::height, kCharacterHeight);

    auto mover = r.Component<CharacterMover>("CharacterMover");
    // The mask's upper limit, 4294967295, equals kAllLayers, so every combination of the 32 layer
    // bits is in range.
    ColliderFields<CharacterMover>(mover)
        .Field("radius", &CharacterMover::radius, kCharacterRadius)
        .Field("height", &CharacterMover::height, kCharacterHeight)
        .Field("skinWidth", &CharacterMover::skinWidth, Range{0, 1, "a skin width", "m"})
        .Field("collisionMask", &CharacterMover::collisionMask, Range{0, 4294967295.0, "a mask of layers"})
        .Check([](const CharacterMover& c, Checker& check) {
            // The negated less-than also fails when either value is NaN. Equal values fail too: a
            // radius of 0.01 with a skin of 0.01 is refused although each is within its range.
            if (!(c.skinWidth < c.radius)) check.Fail("/skinWidth", "a skin of 0 or more, below the radius");
        });

    r.Component<PhysicsSettings>("PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity, Range{-100, 100, "an acceleration", "m/s²"});
}

}  // namespace engine
