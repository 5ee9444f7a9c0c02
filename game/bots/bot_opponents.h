#pragma once
// The opponents a bot may aim at: the characters the level builder spawned that the bot's hook
// may catch under the side rules (an enemy's are the player and the allies, an ally's the
// enemies), in play and catchable now, on the ground plane. Reads the game root's list of
// characters, kept sorted into a grid on the ground plane by the world (its cost grows with the
// characters near the bot, not with the crowd): no search of the world, and no allocation once
// the level's characters are all spawned.

#include "engine/core/scene_object.h"

#include <glm/vec3.hpp>

class BotController;

struct Opponent {
    const engine::SceneObject* object = nullptr;  // none: nobody within reach
    float distance = 0.0f;                        // on the ground plane
    glm::vec3 position{0.0f};
};

// The nearest opponent of `bot` within `reach` (world units, on the ground plane).
Opponent NearestOpponentWithin(const BotController& bot, float reach);
