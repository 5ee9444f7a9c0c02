#pragma once
// The characters of a match as the level builder spawned them: every scene object with a player
// or bot controller, its side, its score record, and whether it is in play (its body shown).

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "game/settings/settings.h"

#include <memory>
#include <vector>

class HookVictim;

namespace app {

enum class Side { Player, Allies, Enemies };

struct MatchCharacter {
    engine::SceneObject* object = nullptr;
    engine::Handle<HookVictim> victim;
    std::shared_ptr<CharacterData> data;  // none before the level builder gave it one
    Side side = Side::Enemies;
};

// In creation order.
std::vector<MatchCharacter> FindMatchCharacters(engine::World& world);

// Its body is shown: it is not knocked out.
bool BodyShown(const MatchCharacter& character);

}  // namespace app
