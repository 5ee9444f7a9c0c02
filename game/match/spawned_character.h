#pragma once
// What the level builder needs of a spawned character's controller. The player's and the bots'
// controllers implement these; they sit above the match library (they reach the game root), so
// the builder knows them only through this seam.

#include "game/settings/settings.h"

#include <glm/vec3.hpp>

#include <memory>

// A bot's controller: the builder hands it its score record (the bot shows the nick name on
// its label) and the point it respawns at.
class SpawnedBot {
  public:
    virtual void SetData(std::shared_ptr<CharacterData> data) = 0;
    virtual void SetSpawnPoint(const glm::vec3& position) = 0;

  protected:
    ~SpawnedBot() = default;
};

// The player's controller: the builder hands it its score record and its respawn point, and
// registers the record with the leaderboard.
class SpawnedPlayer {
  public:
    virtual void SetCharacterData(std::shared_ptr<CharacterData> data) = 0;
    virtual const std::shared_ptr<CharacterData>& GetCharacterData() const = 0;
    virtual void SetSpawnPoint(const glm::vec3& position) = 0;

  protected:
    ~SpawnedPlayer() = default;
};
