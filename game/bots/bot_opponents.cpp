#include "game/bots/bot_opponents.h"

#include "game/bots/bot_controller.h"
#include "game/hook/hook_victim.h"
#include "game/match/game_root.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

Opponent NearestOpponentWithin(const BotController& bot, float reach) {
    Opponent best;
    const GameRoot* root = GameRoot::Instance();
    if (!root) return best;
    const glm::vec3 at = bot.placement().position();
    for (const auto& handle : root->Characters) {
        const engine::SceneObject* o = handle.get();
        if (!o || o == &bot.object() || !o->activeInHierarchy()) continue;
        const bool opponent =
            bot.IsAlliace ? o->CompareTag("Enemy") : (o->CompareTag("Player") || o->CompareTag("Allies"));
        if (!opponent || !IsCatchableNow(*o)) continue;
        const glm::vec3 p = o->placement().position();
        const float distance = glm::length(glm::vec2(p.x - at.x, p.z - at.z));
        if (distance <= reach && (!best.object || distance < best.distance)) best = {o, distance, p};
    }
    return best;
}
