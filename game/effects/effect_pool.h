#pragma once
// EffectPool: the effect clones of one world, kept so that a clone which has switched itself off
// plays the next effect of its template instead of a new clone.
//
// The game's rule for effects is "clone the template, place it, activate it; the game never
// destroys it; the effect switches itself off" (TimedDeactivation). Reusing a finished clone is
// invisible to the game when the clone, once switched off, is again what a new clone would be:
//   - only templates whose every component is a TimedDeactivation, MeshFilter or MeshRenderer are
//     pooled. None of these changes its designer fields during play, and a TimedDeactivation
//     starts its timer afresh on every enabling. A template with any other component is cloned
//     anew on every play, as before;
//   - a clone is reused only when its root is switched off and the clone is still whole: not
//     being destroyed, a root object, and shaped like its template (same children);
//   - before it is activated again, every object of the clone gets back its template's local
//     pose and active flag (the root gets the played position and no rotation, as a new clone).
// A reused clone runs its enable handlers again but not its creation or start handlers, which
// pooled components do not have. Clones destroyed by a scene load drop out of the pool.
//
// The pool belongs to its world (a world system), so worlds on other threads never share it.

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/data/template.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class EffectPool : public engine::WorldSystem {
  public:
    explicit EffectPool(engine::World& world) : world_(world) {}

    // A clone of `effect` at the world position `position`, active: a finished clone of the same
    // template when there is one, a new clone otherwise.
    engine::SceneObject& Play(const std::shared_ptr<engine::data::Template>& effect, const glm::vec3& position);

    // Room for `more` plays of `effect` at once on top of what earlier calls made room for:
    // inactive clones are made until the pool keeps the sum of every call, so that plays clone
    // nothing while no more than that many play at once. A clone made here is a clone as Play
    // would make it, at the origin and switched off, so it is a finished clone to Play. Clones
    // destroyed by a scene load are made again by the next call. Does nothing for a template
    // that is not pooled.
    void Reserve(const std::shared_ptr<engine::data::Template>& effect, std::size_t more);

    // Clones kept for `effect` (finished or playing); for tests and benchmarks.
    std::size_t CloneCount(const engine::data::Template& effect) const;

  private:
    struct Kind {
        std::shared_ptr<engine::data::Template> effect;  // held, so its address names it for good
        bool reusable = false;
        std::size_t reserved = 0;  // the sum of every Reserve
        std::vector<engine::Handle<engine::SceneObject>> clones;
    };

    Kind& KindOf(const std::shared_ptr<engine::data::Template>& effect);

    engine::World& world_;
    std::vector<Kind> kinds_;
};

// Clones an effect template at a world position and activates it (never destroyed by the game),
// through the world's EffectPool: a clone that has switched itself off plays again where that
// cannot be told apart from a new clone. Nothing happens for a null template.
void PlayEffectAt(engine::World& world, const std::shared_ptr<engine::data::Template>& effect,
                  const glm::vec3& position);
