/*
 * Prepares a character's drawing and reserves its tweens, routines, delayed calls and effect
 * clones, called from the start of its hook head.
 */
#include "game/hook/character_budget.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_scene.h"
#include "engine/tween/tween_system.h"
#include "game/hook/catch_outcome.h"
#include "game/hook/effect_pool.h"

void ReserveForCharacter(engine::SceneObject& character) {
    engine::World& world = character.world();
    engine::render::PrepareDrawing(character);
    world.System<engine::tween::TweenSystem>().Reserve(kTweensPerCharacter);
    world.routines().Reserve(kRoutinesPerCharacter);
    world.ReserveCalls(kDelayedCallsPerCharacter);
    const auto settings = MatchSettings();
    // Without settings no effects are known, so only the reservations above are made.
    if (!settings) return;
    for (const auto* effect : {&settings->ImpactEffect, &settings->DeathEffect})
        if (*effect) world.System<EffectPool>().Reserve(*effect, kEffectsPerCharacter);
}
