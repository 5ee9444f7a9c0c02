#include "game/character/character_budget.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_scene.h"
#include "engine/tween/tween_system.h"
#include "game/effects/effect_pool.h"
#include "game/match/match_settings.h"

void ReserveForCharacter(engine::SceneObject& character) {
    engine::World& world = character.world();
    engine::render::PrepareDrawing(character);
    world.System<engine::tween::TweenSystem>().Reserve(kTweensPerCharacter);
    world.routines().Reserve(kRoutinesPerCharacter);
    world.ReserveCalls(kDelayedCallsPerCharacter);
    const auto settings = MatchSettings();
    if (!settings) return;
    for (const auto* effect : {&settings->ImpactEffect, &settings->DeathEffect})
        if (*effect) world.System<EffectPool>().Reserve(*effect, kEffectsPerCharacter);
}
