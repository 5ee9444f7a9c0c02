/*
 * Sums the shares declared across a character's hierarchy and reserves that total in its world,
 * together with its drawing and its effects.
 */
#include "game/character/character_budget.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_scene.h"
#include "engine/tween/tween_system.h"
#include "game/effects/effect_pool.h"
#include "game/match/match_settings.h"

namespace {

CharacterShare SumOver(const engine::SceneObject& object) {
    CharacterShare sum;
    // The cast picks out components that also declare a share; others add nothing. A BotMoveState
    // and a BotRespawnState on one object give 2 + 1 = 3 routines and 1 delayed call.
    for (const auto& component : object.components())
        if (const auto* share = dynamic_cast<const CharacterBudgetShare*>(component.get()))
            sum = sum + share->BudgetShare();
    for (const engine::Placement* child : object.placement().children()) sum = sum + SumOver(child->object());
    return sum;
}

}  // namespace

CharacterShare CharacterBudget(const engine::SceneObject& character) { return SumOver(character); }

void ReserveForCharacter(engine::SceneObject& character) {
    engine::World& world = character.world();
    engine::render::PrepareDrawing(character);
    const CharacterShare budget = CharacterBudget(character);
    world.System<engine::tween::TweenSystem>().Reserve(budget.tweens);
    world.routines().Reserve(budget.routines);
    world.ReserveCalls(budget.delayedCalls);
    const auto settings = MatchSettings();
    // Only the effects depend on the settings; drawing, tweens, routines and calls are already
    // reserved by now.
    if (!settings) return;
    for (const auto* effect : {&settings->ImpactEffect, &settings->DeathEffect})
        if (*effect) world.System<EffectPool>().Reserve(*effect, kEffectsPerCharacter);
}
